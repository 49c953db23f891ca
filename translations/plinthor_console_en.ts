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
</context>
</TS>
