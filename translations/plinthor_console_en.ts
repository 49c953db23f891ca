<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="tr_TR">
<context>
    <name>Platform</name>
    <message>
        <source>Bilinmeyen hata</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>düz bir dosya değil</source>
        <translation>not a plain file</translation>
    </message>
    <message>
        <source>dosya açılamıyor</source>
        <translation>the file cannot be opened</translation>
    </message>
    <message>
        <source>bir wave dosyası değil</source>
        <translation>not a wave file</translation>
    </message>
    <message>
        <source>biçim bölümü bozuk</source>
        <translation>damaged format chunk</translation>
    </message>
    <message>
        <source>biçim bölümü eksik</source>
        <translation>truncated format chunk</translation>
    </message>
    <message>
        <source>düz 8 ya da 16 bit PCM ses değil</source>
        <translation>not plain 8- or 16-bit PCM audio</translation>
    </message>
    <message>
        <source>ses verisinden önce biçim yok</source>
        <translation>no format before the sound data</translation>
    </message>
    <message>
        <source>ses verisi yok</source>
        <translation>no sound data</translation>
    </message>
</context>
<context>
    <name>Scoreboard</name>
    <message>
        <source>CEZA</source>
        <translation>FOULS</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Amblem</source>
        <translation>Emblem</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>Dosya bulunamadı.</source>
        <translation>File not found.</translation>
    </message>
    <message>
        <source>Bu bir dosya değil.</source>
        <translation>This is not a file.</translation>
    </message>
    <message>
        <source>Dosya çok büyük: %1 MB (en çok %2 MB).</source>
        <translation>The file is too large: %1 MB (at most %2 MB).</translation>
    </message>
    <message>
        <source>Dosya okunamadı: %1</source>
        <translation>The file could not be read: %1</translation>
    </message>
    <message>
        <source>Dosya çok büyük (en çok %1 MB).</source>
        <translation>The file is too large (at most %1 MB).</translation>
    </message>
    <message>
        <source>Bu dosya bir resim değil (ya da biçimi okunamıyor).</source>
        <translation>This file is not a picture (or its format cannot be read).</translation>
    </message>
    <message>
        <source>Resmin boyutu okunamadı.</source>
        <translation>The picture&apos;s size could not be read.</translation>
    </message>
    <message>
        <source>Resim çok büyük: %1 × %2 piksel (en çok %3 × %3).</source>
        <translation>The picture is too large: %1 × %2 pixels (at most %3 × %3).</translation>
    </message>
    <message>
        <source>Resim bozuk ya da eksik: %1</source>
        <translation>The picture is damaged or incomplete: %1</translation>
    </message>
    <message>
        <source>Yerleşik resim</source>
        <translation>Built-in picture</translation>
    </message>
    <message>
        <source>%1 (açılamadı; yerleşik resim gösteriliyor)</source>
        <translation>%1 (could not be opened; the built-in picture is shown)</translation>
    </message>
    <message>
        <source>Ayarlar</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Seç…</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <source>kapalı</source>
        <translation>off</translation>
    </message>
    <message>
        <source>8 puan fark maçı bitirir</source>
        <translation>A lead of 8 points ends the bout</translation>
    </message>
    <message>
        <source>Sistemin dili</source>
        <translation>System language</translation>
    </message>
    <message>
        <source>Dil, program yeniden açıldığında değişir.</source>
        <translation>The language changes when the program is started again.</translation>
    </message>
    <message>
        <source>1883; TLS ile 8883</source>
        <translation>1883; 8883 with TLS</translation>
    </message>
    <message>
        <source>ör. Minder_1</source>
        <translation>e.g. Mat_1</translation>
    </message>
    <message>
        <source>yok</source>
        <translation>none</translation>
    </message>
    <message>
        <source>yok: TLS kapalı</source>
        <translation>none: TLS off</translation>
    </message>
    <message>
        <source>CA dosyası seç</source>
        <translation>Choose CA file</translation>
    </message>
    <message>
        <source>Sertifikalar (*.crt *.pem);;Tüm dosyalar (*)</source>
        <translation>Certificates (*.crt *.pem);;All files (*)</translation>
    </message>
    <message>
        <source>Kurum adı</source>
        <translation>Organisation</translation>
    </message>
    <message>
        <source>Skor tablosu ekranı</source>
        <translation>Scoreboard monitor</translation>
    </message>
    <message>
        <source>Web portu (boş: kapalı)</source>
        <translation>Web port (empty: off)</translation>
    </message>
    <message>
        <source>Kural</source>
        <translation>Rule</translation>
    </message>
    <message>
        <source>Dil</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Salon sunucusu (boş: kapalı)</source>
        <translation>Hall server (empty: off)</translation>
    </message>
    <message>
        <source>Salon sunucusu portu</source>
        <translation>Hall server port</translation>
    </message>
    <message>
        <source>Minder adı</source>
        <translation>Mat name</translation>
    </message>
    <message>
        <source>Salon kullanıcı adı</source>
        <translation>Hall user name</translation>
    </message>
    <message>
        <source>Salon şifresi</source>
        <translation>Hall password</translation>
    </message>
    <message>
        <source>Salon CA dosyası (TLS)</source>
        <translation>Hall CA file (TLS)</translation>
    </message>
    <message>
        <source>Tamam</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>İptal</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Varsayılana dön</source>
        <translation>Restore defaults</translation>
    </message>
    <message>
        <source>%1: bağlı değil</source>
        <translation>%1: not connected</translation>
    </message>
    <message>
        <source>Amblem seçilmedi (%1): %2</source>
        <translation>Emblem not chosen (%1): %2</translation>
    </message>
    <message>
        <source>Logo seçilmedi (%1): %2</source>
        <translation>Logo not chosen (%1): %2</translation>
    </message>
    <message>
        <source>Amblem seç</source>
        <translation>Choose emblem</translation>
    </message>
    <message>
        <source>Logo seç</source>
        <translation>Choose logo</translation>
    </message>
    <message>
        <source>Resimler (*.png *.jpg *.jpeg *.bmp *.gif);;Tüm dosyalar (*)</source>
        <translation>Pictures (*.png *.jpg *.jpeg *.bmp *.gif);;All files (*)</translation>
    </message>
    <message>
        <source>Web portu 1 ile 65535 arasında bir sayı olmalı (boş: kapalı).</source>
        <translation>The web port must be a number from 1 to 65535 (empty: off).</translation>
    </message>
    <message>
        <source>Salon sunucusu bir ad (ör. salon.local) ya da IP adresi olmalı (boş: kapalı).</source>
        <translation>The hall server must be a name (e.g. hall.local) or an IP address (empty: off).</translation>
    </message>
    <message>
        <source>Salon sunucusu portu 1 ile 65535 arasında bir sayı olmalı (boş: 1883, TLS ile 8883).</source>
        <translation>The hall server port must be a number from 1 to 65535 (empty: 1883, 8883 with TLS).</translation>
    </message>
    <message>
        <source>Minder adı 1 ile %1 karakter olmalı: A-Z, a-z, rakam, _ ve -.</source>
        <translation>The mat name must be 1 to %1 characters: A-Z, a-z, digits, _ and -.</translation>
    </message>
    <message>
        <source>Salon CA dosyası okunamıyor: %1</source>
        <translation>The hall CA file cannot be read: %1</translation>
    </message>
    <message>
        <source>Sonuç sonraki maça kadar kalsın</source>
        <translation>Keep the result until the next bout</translation>
    </message>
    <message>
        <source>Listesiz maçlarda da ilan edilen sonuç, konsol yeniden etkin olunca silinmez; sonraki maç başlayınca veya Scoreboard Temizle ile gider.</source>
        <translation>Without a list too, a declared result is not wiped when the console is activated again; it goes when the next bout starts or with Scoreboard Temizle.</translation>
    </message>
    <message>
        <source>Sonuç</source>
        <translation>Result</translation>
    </message>
</context>
<context>
    <name>TfrmList</name>
    <message>
        <source>Maç listesi</source>
        <translation>Bout list</translation>
    </message>
    <message>
        <source>Dosya aç...</source>
        <translation>Open file...</translation>
    </message>
    <message>
        <source>Sonraki maç (F7)</source>
        <translation>Next bout (F7)</translation>
    </message>
    <message>
        <source>Seçili maçı yükle</source>
        <translation>Load selected bout</translation>
    </message>
    <message>
        <source>Çakışma: sonucu koru</source>
        <translation>Conflict: keep the result</translation>
    </message>
    <message>
        <source>Çakışma: dosyadakini al</source>
        <translation>Conflict: take the file&apos;s</translation>
    </message>
    <message>
        <source>Sonuçları kaydet...</source>
        <translation>Save results...</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Kategori</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>Kırmızı</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Kulüp</source>
        <translation>Club</translation>
    </message>
    <message>
        <source>Mavi</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Süre</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Durum</source>
        <translation>State</translation>
    </message>
    <message>
        <source>CSV (*.csv *.txt);;Tüm dosyalar (*)</source>
        <translation>CSV (*.csv *.txt);;All files (*)</translation>
    </message>
    <message>
        <source>Yüklenmedi: %1</source>
        <translation>Not loaded: %1</translation>
    </message>
    <message>
        <source>Satır %1 atlandı: %2</source>
        <translation>Line %1 skipped: %2</translation>
    </message>
    <message>
        <source>Sonuçları kaydet</source>
        <translation>Save results</translation>
    </message>
    <message>
        <source>Sonuçlar listenin kendi dosyasının üstüne yazılmaz: başka bir ad seçin.</source>
        <translation>The results are never written over the list&apos;s own file: choose another name.</translation>
    </message>
    <message>
        <source>Sonuçlar kaydedilemedi: %1</source>
        <translation>The results could not be saved: %1</translation>
    </message>
    <message>
        <source>Sonuçlar kaydedildi: %1</source>
        <translation>Results saved: %1</translation>
    </message>
    <message>
        <source>Dosyada artık: %1 – %2</source>
        <translation>Now in the file: %1 – %2</translation>
    </message>
    <message>
        <source>Liste yüklenmedi: Dosya aç... ile organizasyonun CSV dosyasını seçin.</source>
        <translation>No list loaded: choose the organisers&apos; CSV file with Open file...</translation>
    </message>
    <message numerus="yes">
        <source>%1 · %n maç, %2 bitti</source>
        <translation>
            <numerusform>%1 · %n bout, %2 done</numerusform>
            <numerusform>%1 · %n bouts, %2 done</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 maç eklendi, %2 güncellendi, %3 sonuçlu ya da minderdeki maç korundu, %4 maç çıkarıldı, %5 çakışma.</source>
        <translation>Bouts added: %1, updated: %2, kept with a result or on the mat: %3, removed: %4; conflicts: %5.</translation>
    </message>
    <message>
        <source>Satır %1 atlandı.</source>
        <translation>Line %1 left out.</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>Yönetim Konsolu</source>
        <translation>Operator Console</translation>
    </message>
    <message>
        <source>Doğrulama hatası (formMain, pencere henüz yerleştirilmedi)</source>
        <translation>Assertion failure (formMain, window not yet placed)</translation>
    </message>
    <message>
        <source>Doğrulama hatası (formMain, pencere gösterilmiyor)</source>
        <translation>Assertion failure (formMain, window not shown)</translation>
    </message>
    <message>
        <source>B A Ş L A T</source>
        <translation>S T A R T</translation>
    </message>
    <message>
        <source>D U R D U R</source>
        <translation>S T O P</translation>
    </message>
    <message>
        <source>D E V A M</source>
        <translation>R E S U M E</translation>
    </message>
    <message>
        <source>BAŞLAT</source>
        <translation>START</translation>
    </message>
    <message>
        <source>DURDUR</source>
        <translation>STOP</translation>
    </message>
    <message>
        <source>Karate maçı sürüyor</source>
        <translation>Karate bout in progress</translation>
    </message>
    <message>
        <source>CEZA</source>
        <translation>FOULS</translation>
    </message>
    <message>
        <source>Scoreboard Aç / Kapa</source>
        <translation>Scoreboard On / Off</translation>
    </message>
    <message>
        <source>Maçı Bitir</source>
        <translation>End Bout</translation>
    </message>
    <message>
        <source>GALİBİ İLAN ET</source>
        <translation>DECLARE WINNER</translation>
    </message>
    <message>
        <source>Saniye Ekle</source>
        <translation>Add a second</translation>
    </message>
    <message>
        <source>Saniye Çıkar</source>
        <translation>Take off a second</translation>
    </message>
    <message>
        <source>KIRMIZI GALİP İLAN ET</source>
        <translation>DECLARE RED WINNER</translation>
    </message>
    <message>
        <source>MAVİ GALİP İLAN ET</source>
        <translation>DECLARE BLUE WINNER</translation>
    </message>
    <message>
        <source>Scoreboard Temizle</source>
        <translation>Clear Scoreboard</translation>
    </message>
    <message>
        <source>Maç listesi</source>
        <translation>Bout list</translation>
    </message>
    <message>
        <source>Sonraki maç</source>
        <translation>Next bout</translation>
    </message>
    <message>
        <source>Tuş: %1 (Ctrl+%1 geri alır)</source>
        <translation>Key: %1 (Ctrl+%1 takes back)</translation>
    </message>
    <message>
        <source>Tuş: %1 (Ctrl+%1 cezayı düşürür)</source>
        <translation>Key: %1 (Ctrl+%1 lowers the penalty)</translation>
    </message>
    <message>
        <source>Tuş: %1</source>
        <translation>Key: %1</translation>
    </message>
    <message>
        <source>Tuş: isim kutusunda Enter</source>
        <translation>Key: Enter in the name box</translation>
    </message>
    <message>
        <source>Kırmızı Taraf</source>
        <translation>Red Side</translation>
    </message>
    <message>
        <source>Pano Güncelle</source>
        <translation>Update Board</translation>
    </message>
    <message>
        <source>Mavi Taraf</source>
        <translation>Blue Side</translation>
    </message>
    <message>
        <source>Süre</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Ek Süre</source>
        <translation>Extra</translation>
    </message>
    <message>
        <source>Maç sonrası skor düzenle</source>
        <translation>Edit score after bout</translation>
    </message>
    <message>
        <source>Karate maç skor tablosu</source>
        <translation>Karate scoreboard</translation>
    </message>
    <message>
        <source>Turnuva organizasyon komitesi</source>
        <translation>Tournament organising committee</translation>
    </message>
    <message>
        <source>%1 ses dosyası çalınamıyor: %2.</source>
        <translation>The sound file %1 cannot be played: %2.</translation>
    </message>
    <message>
        <source>Ses yok</source>
        <translation>Silent</translation>
    </message>
    <message>
        <source>Ses aygıtı bulunamadı: sesli uyarılar çalınmayacak.</source>
        <translation>No sound device found: the sound cues will not be played.</translation>
    </message>
    <message>
        <source>Ayarlar: F9 ya da durum çubuğuna çift tıklama</source>
        <translation>Settings: F9 or a double click on the status bar</translation>
    </message>
    <message>
        <source>Kırmızıya senshu verir ya da geri alır</source>
        <translation>Gives red senshu, or takes it back</translation>
    </message>
    <message>
        <source>Kırmızıya Yuko: 1 puan</source>
        <translation>Yuko for red: 1 point</translation>
    </message>
    <message>
        <source>Kırmızıya Waza-ari: 2 puan</source>
        <translation>Waza-ari for red: 2 points</translation>
    </message>
    <message>
        <source>Kırmızıya Ippon: 3 puan</source>
        <translation>Ippon for red: 3 points</translation>
    </message>
    <message>
        <source>Kırmızının cezasını bir basamak artırır</source>
        <translation>Raises red&apos;s penalty by one step</translation>
    </message>
    <message>
        <source>Kırmızıya C1 cezası</source>
        <translation>C1 penalty for red</translation>
    </message>
    <message>
        <source>Kırmızıya C2 cezası</source>
        <translation>C2 penalty for red</translation>
    </message>
    <message>
        <source>Kırmızıya C3 cezası</source>
        <translation>C3 penalty for red</translation>
    </message>
    <message>
        <source>Kırmızıya HC cezası</source>
        <translation>HC penalty for red</translation>
    </message>
    <message>
        <source>Kırmızıya H cezası</source>
        <translation>H penalty for red</translation>
    </message>
    <message>
        <source>Kırmızının VR işaretini açar ya da kapatır</source>
        <translation>Turns red&apos;s VR mark on or off</translation>
    </message>
    <message>
        <source>Maviye senshu verir ya da geri alır</source>
        <translation>Gives blue senshu, or takes it back</translation>
    </message>
    <message>
        <source>Maviye Yuko: 1 puan</source>
        <translation>Yuko for blue: 1 point</translation>
    </message>
    <message>
        <source>Maviye Waza-ari: 2 puan</source>
        <translation>Waza-ari for blue: 2 points</translation>
    </message>
    <message>
        <source>Maviye Ippon: 3 puan</source>
        <translation>Ippon for blue: 3 points</translation>
    </message>
    <message>
        <source>Mavinin cezasını bir basamak artırır</source>
        <translation>Raises blue&apos;s penalty by one step</translation>
    </message>
    <message>
        <source>Maviye C1 cezası</source>
        <translation>C1 penalty for blue</translation>
    </message>
    <message>
        <source>Maviye C2 cezası</source>
        <translation>C2 penalty for blue</translation>
    </message>
    <message>
        <source>Maviye C3 cezası</source>
        <translation>C3 penalty for blue</translation>
    </message>
    <message>
        <source>Maviye HC cezası</source>
        <translation>HC penalty for blue</translation>
    </message>
    <message>
        <source>Maviye H cezası</source>
        <translation>H penalty for blue</translation>
    </message>
    <message>
        <source>Mavinin VR işaretini açar ya da kapatır</source>
        <translation>Turns blue&apos;s VR mark on or off</translation>
    </message>
    <message>
        <source>Maçı başlatır, durdurur ya da sürdürür</source>
        <translation>Starts, pauses or carries on the bout</translation>
    </message>
    <message>
        <source>Ek süreyi başlatır ya da durdurur</source>
        <translation>Starts or stops the extra time</translation>
    </message>
    <message>
        <source>Skor tablosu penceresini gösterir ya da gizler</source>
        <translation>Shows or hides the scoreboard window</translation>
    </message>
    <message>
        <source>Maçı hemen bitirir; yalnız Ctrl ile</source>
        <translation>Ends the bout at once; with Ctrl only</translation>
    </message>
    <message>
        <source>Galibi skora göre ilan eder</source>
        <translation>Declares the winner by the score</translation>
    </message>
    <message>
        <source>Kırmızıyı galip ilan eder</source>
        <translation>Declares red the winner</translation>
    </message>
    <message>
        <source>Maviyi galip ilan eder</source>
        <translation>Declares blue the winner</translation>
    </message>
    <message>
        <source>Skor tablosunu temizler; isimler AKA ve AO olur</source>
        <translation>Clears the scoreboard; the names become AKA and AO</translation>
    </message>
    <message>
        <source>Maç listesini açar (maçlar arasında)</source>
        <translation>Opens the bout list (between bouts)</translation>
    </message>
    <message>
        <source>Listeden sıradaki maçı yükler (maçlar arasında)</source>
        <translation>Loads the next bout of the list (between bouts)</translation>
    </message>
    <message>
        <source>Bu tuş kartını açar</source>
        <translation>Opens this key card</translation>
    </message>
    <message>
        <source>Ayarları açar</source>
        <translation>Opens the settings</translation>
    </message>
    <message>
        <source>İsim kutusunda: ismi skor tablosuna gönderir</source>
        <translation>In a name box: sends the name to the scoreboard</translation>
    </message>
    <message>
        <source>Kutudan çıkar; tuşlar yeniden düğmelerindir</source>
        <translation>Leaves the box; the keys work the buttons again</translation>
    </message>
    <message>
        <source>Skor tablosunda: konsolun isim kutusuna döner</source>
        <translation>On the scoreboard: goes back to the console&apos;s name box</translation>
    </message>
    <message>
        <source>Konsolu kapatır; maç sürerken önce sorar</source>
        <translation>Closes the console; asks first during a bout</translation>
    </message>
    <message>
        <source>PLINTHOR tuş kartı</source>
        <translation>PLINTHOR key card</translation>
    </message>
    <message>
        <source>Tuş</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Ne yapar</source>
        <translation>What it does</translation>
    </message>
    <message>
        <source>Yazarken (isim ve süre kutularında) tuşlar yazar; Esc ya da Enter kutudan çıkar.</source>
        <translation>While typing (in the name and duration boxes) the keys type; Esc or Enter leaves the box.</translation>
    </message>
    <message>
        <source>Tuş kartı</source>
        <translation>Key card</translation>
    </message>
    <message>
        <source>Yazdır…</source>
        <translation>Print…</translation>
    </message>
    <message>
        <source>Kaydet…</source>
        <translation>Save…</translation>
    </message>
    <message>
        <source>Tuş kartını kaydet</source>
        <translation>Save the key card</translation>
    </message>
    <message>
        <source>HTML (*.html)</source>
        <translation>HTML (*.html)</translation>
    </message>
    <message>
        <source>Tuş kartı kaydedilemedi: %1</source>
        <translation>The key card could not be saved: %1</translation>
    </message>
    <message>
        <source>Maçı Bitir yalnız Ctrl ile çalışır: Ctrl basılıyken tıklayın ya da Ctrl+End</source>
        <translation>Maçı Bitir works with Ctrl only: click with Ctrl held, or Ctrl+End</translation>
    </message>
    <message>
        <source>Sıradaki maç %1: %2 – %3 (F7)</source>
        <translation>Next bout %1: %2 – %3 (F7)</translation>
    </message>
    <message>
        <source>Maç sürüyor: durdurmak için Space</source>
        <translation>The bout is running: Space pauses it</translation>
    </message>
    <message>
        <source>Kesilen maç geri yüklendi ve duruyor: sürdürmek için D E V A M (Space)</source>
        <translation>The interrupted bout was restored and is paused: R E S U M E (Space) carries it on</translation>
    </message>
    <message>
        <source>Maç durdu: sürdürmek için D E V A M (Space)</source>
        <translation>The bout is paused: R E S U M E (Space) carries it on</translation>
    </message>
    <message>
        <source>8 puan fark: galibi ilan edin (F8, F6 ya da F10)</source>
        <translation>A lead of 8 points: declare the winner (F8, F6 or F10)</translation>
    </message>
    <message>
        <source>Maç bitirildi: galibi ilan edin (F8, F6 ya da F10)</source>
        <translation>The bout was ended: declare the winner (F8, F6 or F10)</translation>
    </message>
    <message>
        <source>Süre bitti: galibi ilan edin (F8, F6 ya da F10)</source>
        <translation>Time is up: declare the winner (F8, F6 or F10)</translation>
    </message>
    <message>
        <source>Sonuç ilan edildi. %1</source>
        <translation>The result is declared. %1</translation>
    </message>
    <message>
        <source>Sonuç ilan edildi. Sonraki maç için isimleri yazıp B A Ş L A T (Space)</source>
        <translation>The result is declared. For the next bout type the names, then S T A R T (Space)</translation>
    </message>
    <message>
        <source>Maç %1 hazır: başlatmak için B A Ş L A T (Space)</source>
        <translation>Bout %1 is ready: S T A R T (Space) starts it</translation>
    </message>
    <message>
        <source>Maça hazır: başlatmak için B A Ş L A T (Space); tuşlar için F1</source>
        <translation>Ready: S T A R T (Space) starts the bout; F1 shows the keys</translation>
    </message>
    <message>
        <source>Maç sürüyor. Konsol kapatılsın mı?
Maç kaydedildi; program yeniden açılınca durdurulmuş olarak geri gelir.</source>
        <translation>A bout is in progress. Close the console?
The bout is saved; it comes back paused when the program starts again.</translation>
    </message>
    <message>
        <source>Kapat</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Maça dön</source>
        <translation>Back to the bout</translation>
    </message>
    <message>
        <source>Ctrl+%1 geri alır</source>
        <translation>Ctrl+%1 takes it back</translation>
    </message>
    <message>
        <source>Ctrl+%1 cezayı düşürür</source>
        <translation>Ctrl+%1 lowers the penalty</translation>
    </message>
</context>
</TS>
