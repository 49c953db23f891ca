<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="tr_TR">
<context>
    <name>Cli</name>
    <message>
        <source>%1: %2 (bkz. %1 --help)
</source>
        <translation>%1: %2 (see %1 --help)
</translation>
    </message>
    <message>
        <source>PLINTHOR: karate maçı skor tablosu.</source>
        <translation>PLINTHOR: karate bout scoreboard.</translation>
    </message>
    <message>
        <source>Bu yardımı gösterir ve çıkar.</source>
        <translation>Show this help and exit.</translation>
    </message>
    <message>
        <source>Sürümü gösterir ve çıkar.</source>
        <translation>Show the version and exit.</translation>
    </message>
    <message>
        <source>Skor tablosunun monitörü: 0 platformun listesindeki ilkidir (varsayılan 1, ikincisi).</source>
        <translation>Monitor of the scoreboard: 0 is the first in the platform&apos;s list (default 1, the second).</translation>
    </message>
    <message>
        <source>Web görünümünü bu TCP portunda sunar, 1 ile 65535 arası (verilmezse kapalı).</source>
        <translation>Serve the web view on this TCP port, 1 to 65535 (off without it).</translation>
    </message>
    <message>
        <source>Web görünümünü yalnız bu IPv4 ya da IPv6 adresinde sunar (varsayılan: her arayüz). --web-port ister.</source>
        <translation>Serve the web view on this IPv4 or IPv6 address only (default: every interface). Needs --web-port.</translation>
    </message>
    <message>
        <source>ADRES</source>
        <translation>ADDRESS</translation>
    </message>
    <message>
        <source>Turnuva listesini (bir CSV dosyası) başlarken &quot;Maç listesi&quot; gibi yükler; kayıtlı bir listenin üzerine yeniden yüklenir, sonuçlar korunur.</source>
        <translation>Load the tournament list (a CSV file) at start, as &quot;Maç listesi&quot; does; over a saved list it is loaded again, results kept.</translation>
    </message>
    <message>
        <source>DOSYA</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>Salonun bu adresteki MQTT sunucusuna, verilen ya da varsayılan portla (1883; TLS ile 8883) yayın yapar. Bir minder adı ister (--mat ya da ayarlar).</source>
        <translation>Publish to the hall&apos;s MQTT broker at this address, with its port or the default one (1883; 8883 with TLS). Needs a mat name (--mat or the settings).</translation>
    </message>
    <message>
        <source>SUNUCU[:PORT]</source>
        <translation>HOST[:PORT]</translation>
    </message>
    <message>
        <source>Bu minderin salondaki adı: A-Z a-z 0-9 _ - içinden 1 ile 32 karakter.</source>
        <translation>This mat&apos;s name at the hall: 1 to 32 of A-Z a-z 0-9 _ -.</translation>
    </message>
    <message>
        <source>AD</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>Bir minder yerine salonun görünümünü penceresiz çalıştırır: sunucudaki her minder bir bakışta ve her sonuç tek dosyada, web görünümünde. --broker ve --web-port ister.</source>
        <translation>Run the hall&apos;s view instead of a mat, without windows: every mat from the broker at a glance and every result in one file, on the web view. Needs --broker and --web-port.</translation>
    </message>
    <message>
        <source>bilinmeyen seçenek &apos;%1&apos;</source>
        <translation>unknown option &apos;%1&apos;</translation>
    </message>
    <message>
        <source>beklenmeyen argüman &apos;%1&apos;</source>
        <translation>unexpected argument &apos;%1&apos;</translation>
    </message>
    <message>
        <source>%1 birden çok kez verildi</source>
        <translation>%1 given more than once</translation>
    </message>
    <message>
        <source>--board-screen 0 ya da büyük bir monitör numarası ister, &apos;%1&apos; değil</source>
        <translation>--board-screen needs a monitor number from 0 up, not &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--web-port 1 ile 65535 arası bir port ister, &apos;%1&apos; değil</source>
        <translation>--web-port needs a port from 1 to 65535, not &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--web-bind, --web-port ister</source>
        <translation>--web-bind needs --web-port</translation>
    </message>
    <message>
        <source>--web-bind bir IPv4 ya da IPv6 adresi ister, &apos;%1&apos; değil</source>
        <translation>--web-bind needs an IPv4 or IPv6 address, not &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--broker SUNUCU ya da SUNUCU:PORT ister (port 1 ile 65535 arası), &apos;%1&apos; değil</source>
        <translation>--broker needs HOST or HOST:PORT (a port from 1 to 65535), not &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--mat A-Z a-z harfleri, rakamlar, _ ve - içinden 1 ile 32 karakter ister, &apos;%1&apos; değil</source>
        <translation>--mat needs 1 to 32 of the letters A-Z a-z, digits, _ and -, not &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--hall ile %1 birlikte kullanılamaz</source>
        <translation>--hall and %1 do not go together</translation>
    </message>
    <message>
        <source>--hall, --broker ister</source>
        <translation>--hall needs --broker</translation>
    </message>
    <message>
        <source>--hall, --web-port ister</source>
        <translation>--hall needs --web-port</translation>
    </message>
    <message>
        <source>plinthor: salon başlatılamıyor: %1
</source>
        <translation>plinthor: the hall cannot start: %1
</translation>
    </message>
    <message>
        <source>PLINTHOR salonu: %1, sunucu %2, dosyalar %3 içinde
</source>
        <translation>PLINTHOR hall: %1, broker %2, files in %3
</translation>
    </message>
    <message>
        <source>%1: salonun klasörü %2 başka bir PLINTHOR salonu tarafından kullanılıyor
</source>
        <translation>%1: the hall&apos;s folder %2 is in use by another PLINTHOR hall
</translation>
    </message>
    <message>
        <source>%1: veri klasörü %2 başka bir PLINTHOR tarafından kullanılıyor
</source>
        <translation>%1: the data folder %2 is in use by another PLINTHOR
</translation>
    </message>
    <message>
        <source>Veri klasörü kullanımda:
%1

Bu klasörde başka bir PLINTHOR çalışıyor. Açık olan pencereyi kullanın; ikinci bir kopya hiçbir dosyaya dokunmadan kapanır.</source>
        <translation>The data folder is in use:
%1

Another PLINTHOR is running on this folder. Use the window that is open; a second copy closes without touching any file.</translation>
    </message>
    <message>
        <source>%1: %2 klasörü kilitlenemedi (%3); ikinci bir kopyaya karşı korunmuyor
</source>
        <translation>%1: the folder %2 could not be locked (%3); it is not guarded against a second copy
</translation>
    </message>
</context>
<context>
    <name>Core</name>
    <message>
        <source>KIRMIZI</source>
        <translation>RED</translation>
    </message>
    <message>
        <source>MAVİ</source>
        <translation>BLUE</translation>
    </message>
    <message>
        <source>bir nesne değil</source>
        <translation>is not an object</translation>
    </message>
    <message>
        <source>bir metin değil</source>
        <translation>is not a text</translation>
    </message>
    <message>
        <source>doğru ya da yanlış değil</source>
        <translation>is not true or false</translation>
    </message>
    <message>
        <source>aralıkta bir tam sayı değil</source>
        <translation>is not a whole number in range</translation>
    </message>
    <message>
        <source>bir saat evresi değil</source>
        <translation>is not a clock phase</translation>
    </message>
    <message>
        <source>bir saat rengi değil</source>
        <translation>is not a clock colour</translation>
    </message>
    <message>
        <source>beş lamba içermiyor</source>
        <translation>does not hold five lamps</translation>
    </message>
    <message>
        <source>MAÇ %1</source>
        <translation>BOUT %1</translation>
    </message>
</context>
<context>
    <name>Hall</name>
    <message>
        <source>MQTT istemcisi yapılamadı</source>
        <translation>The MQTT client could not be made</translation>
    </message>
    <message>
        <source>CA dosyası kullanılamıyor: %1</source>
        <translation>The CA file cannot be used: %1</translation>
    </message>
    <message>
        <source>%1:%2 yanıt vermedi (%3 sn)</source>
        <translation>%1:%2 did not answer (%3 s)</translation>
    </message>
    <message>
        <source>web portu %1: %2</source>
        <translation>web port %1: %2</translation>
    </message>
    <message>
        <source>Sonuç %1 içine kaydedilemiyor: %2 (%3)</source>
        <translation>Cannot log the result in %1: %2 (%3)</translation>
    </message>
    <message>
        <source>açılamıyor</source>
        <translation>cannot open it</translation>
    </message>
    <message>
        <source>boyutu okunamıyor</source>
        <translation>cannot read its size</translation>
    </message>
    <message>
        <source>yarım kalmış satır tamamlanamıyor</source>
        <translation>cannot end a line cut short</translation>
    </message>
</context>
<context>
    <name>List</name>
    <message>
        <source>Bu dosya bir maç listesi değil: %1</source>
        <translation>This file is not a bout list: %1</translation>
    </message>
    <message>
        <source>“Kırmızı” (Aka, Red)</source>
        <translation>“Kırmızı” (Aka, Red)</translation>
    </message>
    <message>
        <source>“Mavi” (Ao, Blue)</source>
        <translation>“Mavi” (Ao, Blue)</translation>
    </message>
    <message>
        <source>başlık satırında %1 ve %2 sütunları yok.</source>
        <translation>the header row has no %1 and %2 columns.</translation>
    </message>
    <message>
        <source>başlık satırında %1 sütunu yok.</source>
        <translation>the header row has no %1 column.</translation>
    </message>
    <message>
        <source>bir tırnak (&quot;) açılmış ama kapanmamış (satır %1).</source>
        <translation>a quote (&quot;) is opened but never closed (line %1).</translation>
    </message>
    <message>
        <source>çok fazla alan var (en çok %1).</source>
        <translation>there are too many fields (at most %1).</translation>
    </message>
    <message>
        <source>dosya çok büyük (en çok %1 MB).</source>
        <translation>the file is too large (at most %1 MB).</translation>
    </message>
    <message>
        <source>dosya boş.</source>
        <translation>the file is empty.</translation>
    </message>
    <message>
        <source>“%1” sütunu iki kez var (%2. ve %3. sütun).</source>
        <translation>the “%1” column is there twice (columns %2 and %3).</translation>
    </message>
    <message>
        <source>çok fazla satır var (en çok %1 maç).</source>
        <translation>there are too many rows (at most %1 bouts).</translation>
    </message>
    <message>
        <source>Kırmızı adı boş</source>
        <translation>Red&apos;s name is empty</translation>
    </message>
    <message>
        <source>Mavi adı boş</source>
        <translation>Blue&apos;s name is empty</translation>
    </message>
    <message>
        <source>maç numarası “%1” geçersiz (1–%2 arası bir sayı olmalı)</source>
        <translation>bout number “%1” is not valid (it must be a number from 1 to %2)</translation>
    </message>
    <message>
        <source>maç numarası %1 daha önce var (satır %2)</source>
        <translation>bout number %1 is there already (line %2)</translation>
    </message>
    <message>
        <source>maç numarası boş; sırası olan %1 başka bir maçın numarası (satır %2)</source>
        <translation>no bout number; its position, %1, is another bout&apos;s number (line %2)</translation>
    </message>
    <message>
        <source>Dosya bulunamadı: %1</source>
        <translation>File not found: %1</translation>
    </message>
    <message>
        <source>bir klasör.</source>
        <translation>it is a folder.</translation>
    </message>
    <message>
        <source>sıradan bir dosya değil.</source>
        <translation>it is not a regular file.</translation>
    </message>
    <message>
        <source>Dosya açılamadı: %1 (%2)</source>
        <translation>The file cannot be opened: %1 (%2)</translation>
    </message>
    <message>
        <source>Dosya okunamadı: %1 (%2)</source>
        <translation>The file cannot be read: %1 (%2)</translation>
    </message>
    <message>
        <source>UTF-16 olarak kaydedilmiş; elektronik tabloda “CSV” olarak kaydedin.</source>
        <translation>it is saved as UTF-16; save it as “CSV” in the spreadsheet.</translation>
    </message>
    <message>
        <source>bir Excel ya da sıkıştırılmış belge dosyası; elektronik tabloda “CSV” olarak kaydedin.</source>
        <translation>it is an Excel or compressed document file; save it as “CSV” in the spreadsheet.</translation>
    </message>
    <message>
        <source>metin değil, ikili veri içeriyor (satır %1).</source>
        <translation>it is not text, it holds binary data (line %1).</translation>
    </message>
    <message>
        <source>UTF-8 olarak işaretli ama geçerli UTF-8 değil (satır %1).</source>
        <translation>it is marked as UTF-8 but is not valid UTF-8 (line %1).</translation>
    </message>
    <message>
        <source>UTF-8 değil, Windows-1254 (Türkçe) olarak da okunamıyor: 0x%1 baytı tanımsız (satır %2).</source>
        <translation>it is not UTF-8 and cannot be read as Windows-1254 (Turkish) either: byte 0x%1 is undefined (line %2).</translation>
    </message>
    <message>
        <source>süre “%1” okunamadı (dakika: 2, 2:30, 00:02:30 ya da 2,5; sıfırdan büyük, 100 dakikadan kısa)</source>
        <translation>duration “%1” cannot be read (minutes: 2, 2:30, 00:02:30 or 2.5; more than zero, under 100 minutes)</translation>
    </message>
    <message>
        <source>süre “%1” okunamadı: tam saniye değil</source>
        <translation>duration “%1” cannot be read: not whole seconds</translation>
    </message>
</context>
<context>
    <name>Mat</name>
    <message>
        <source>Kesilen maç geri yüklendi: sürdürmek için D E V A M</source>
        <translation>The interrupted bout was restored: R E S U M E to go on</translation>
    </message>
    <message>
        <source>Bildirilmemiş sonuç geri yüklendi</source>
        <translation>A result not yet announced was restored</translation>
    </message>
    <message>
        <source>Eski sonuç dosyası %1 olarak saklandı; yeni results.csv başladı</source>
        <translation>The old results file was kept as %1; a new results.csv was started</translation>
    </message>
    <message>
        <source>Listede yüklenecek maç yok.</source>
        <translation>There is no bout in the list to load.</translation>
    </message>
    <message>
        <source>Maç sürerken listeden maç yüklenemez.</source>
        <translation>No bout can be loaded from the list while a bout runs.</translation>
    </message>
    <message>
        <source>Bildirilmemiş bir sonuç var: önce galibi ilan edin.</source>
        <translation>A result is not announced yet: declare the winner first.</translation>
    </message>
    <message>
        <source>Maç %1 oynandı; sonucu kaydedildi.</source>
        <translation>Bout %1 was played; its result is logged.</translation>
    </message>
    <message>
        <source>Maç listesi yüklenmedi (F5).</source>
        <translation>No bout list is loaded (F5).</translation>
    </message>
    <message>
        <source>Listede bekleyen maç kalmadı.</source>
        <translation>No bout is left waiting in the list.</translation>
    </message>
    <message>
        <source>Maç listesi okunamadı (%1) ve kenara alınamadı (%2)</source>
        <translation>The bout list could not be read (%1) nor set aside (%2)</translation>
    </message>
    <message>
        <source>Maç listesi okunamadı (%1); %2 olarak saklandı</source>
        <translation>The bout list could not be read (%1); it was kept as %2</translation>
    </message>
    <message>
        <source>Skor tablosu tarayıcıda: %1</source>
        <translation>Scoreboard in the browser: %1</translation>
    </message>
    <message>
        <source>Salon: bağlanıyor…</source>
        <translation>Hall: connecting…</translation>
    </message>
    <message>
        <source>Salon: bağlı</source>
        <translation>Hall: connected</translation>
    </message>
    <message>
        <source>Salon: bağlantı yok</source>
        <translation>Hall: no connection</translation>
    </message>
    <message>
        <source>Salon: sunucu yanıt vermiyor</source>
        <translation>Hall: the broker does not answer</translation>
    </message>
    <message>
        <source>Salon: şifre reddedildi</source>
        <translation>Hall: password refused</translation>
    </message>
    <message>
        <source>Salon: bu minder adına yazma izni yok</source>
        <translation>Hall: no permission to write as this mat</translation>
    </message>
    <message>
        <source>Salon: TLS bağlantısı kurulamadı</source>
        <translation>Hall: TLS connection failed</translation>
    </message>
    <message numerus="yes">
        <source>%1 — %n sonuç gönderiliyor</source>
        <translation>
            <numerusform>%1 — %n result being sent</numerusform>
            <numerusform>%1 — %n results being sent</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 — %n sonuç bekliyor</source>
        <translation>
            <numerusform>%1 — %n result waiting</numerusform>
            <numerusform>%1 — %n results waiting</numerusform>
        </translation>
    </message>
    <message>
        <source>Minder %1, salon sunucusu %2
%3</source>
        <translation>Mat %1, hall broker %2
%3</translation>
    </message>
    <message>
        <source>Salon: minder adı yok</source>
        <translation>Hall: no mat name</translation>
    </message>
    <message>
        <source>Salon sunucusuna bağlanmak için Ayarlar&apos;da minder adını girin.</source>
        <translation>Enter the mat&apos;s name in Settings to connect to the hall&apos;s broker.</translation>
    </message>
    <message>
        <source>%1 bir metin değil</source>
        <translation>%1 is not a text</translation>
    </message>
    <message>
        <source>%1, %2 ile %3 arası bir sayı değil</source>
        <translation>%1 is not a number from %2 to %3</translation>
    </message>
    <message>
        <source>%1 doğru ya da yanlış değil</source>
        <translation>%1 is not true or false</translation>
    </message>
    <message>
        <source>%1 bir liste değil</source>
        <translation>%1 is not a list</translation>
    </message>
    <message>
        <source>%1 metin olmayan bir şey içeriyor</source>
        <translation>%1 holds something that is not a text</translation>
    </message>
    <message>
        <source>bir satır nesne değil</source>
        <translation>a row is not an object</translation>
    </message>
    <message>
        <source>bir galip ne kırmızı ne mavi</source>
        <translation>a winner is neither red nor blue</translation>
    </message>
    <message>
        <source>bir sonuç bilinen bir yolla belirlenmemiş</source>
        <translation>a result was decided in no known way</translation>
    </message>
    <message>
        <source>bozuk</source>
        <translation>it is damaged</translation>
    </message>
    <message>
        <source>kayıtlı bir liste değil</source>
        <translation>it is not a saved list</translation>
    </message>
    <message>
        <source>programın başka bir sürümüyle kaydedilmiş</source>
        <translation>it was saved by another version of the program</translation>
    </message>
    <message>
        <source>ayırıcı tek karakter değil</source>
        <translation>separator is not one character</translation>
    </message>
    <message>
        <source>kodlama bilinmiyor</source>
        <translation>encoding is unknown</translation>
    </message>
    <message>
        <source>bouts bir liste değil</source>
        <translation>bouts is not a list</translation>
    </message>
    <message>
        <source>bir maçın durumu bilinmiyor</source>
        <translation>a bout&apos;s state is unknown</translation>
    </message>
    <message>
        <source>biten bir maçın sonucu yok</source>
        <translation>a done bout has no result</translation>
    </message>
    <message>
        <source>bir maç numarası iki kez var</source>
        <translation>a bout number is there twice</translation>
    </message>
    <message>
        <source>iki maç birden minderde</source>
        <translation>two bouts are on the mat</translation>
    </message>
    <message>
        <source>Bu dosyada maç numarası yok: kaydedilmiş sonuçların üstüne yüklenemez. Liste değişmedi.</source>
        <translation>This file has no bout numbers: it cannot be loaded over the logged results. The list is unchanged.</translation>
    </message>
    <message>
        <source>bekliyor</source>
        <translation>waiting</translation>
    </message>
    <message>
        <source>minderde</source>
        <translation>on the mat</translation>
    </message>
    <message>
        <source>berabere</source>
        <translation>draw</translation>
    </message>
    <message>
        <source>%1 · ÇAKIŞMA</source>
        <translation>%1 · CONFLICT</translation>
    </message>
    <message>
        <source>maçı tutarsız: %1</source>
        <translation>its bout makes no sense: %1</translation>
    </message>
    <message>
        <source>çok büyük</source>
        <translation>it is too large</translation>
    </message>
    <message>
        <source>Ayarlar dosyası yalnız sahibine açılamadı (%1): %2</source>
        <translation>The settings file could not be made readable by its owner only (%1): %2</translation>
    </message>
    <message>
        <source>Ayarlar kaydedilemedi: %1</source>
        <translation>The settings could not be saved: %1</translation>
    </message>
    <message>
        <source>Turnuva organizasyon komitesi</source>
        <translation>Tournament organising committee</translation>
    </message>
    <message>
        <source>Maç süresi (dakika)</source>
        <translation>Bout time (minutes)</translation>
    </message>
    <message>
        <source>Maç süresi (saniye)</source>
        <translation>Bout time (seconds)</translation>
    </message>
    <message>
        <source>Ek süre (dakika)</source>
        <translation>Extra time (minutes)</translation>
    </message>
    <message>
        <source>Ek süre (saniye)</source>
        <translation>Extra time (seconds)</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; geçerli bir tam sayı değil</source>
        <translation>%1: &apos;%2&apos; is not a valid integer value</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; geçerli bir süre değil: eksi olamaz</source>
        <translation>%1: &apos;%2&apos; is not a valid duration: it must not be negative</translation>
    </message>
    <message>
        <source>%1: &apos;%2:%3&apos; geçerli bir süre değil: saniye olarak sayılamayacak kadar uzun</source>
        <translation>%1: &apos;%2:%3&apos; is not a valid duration: it is too long to count in seconds</translation>
    </message>
    <message>
        <source>Ek süre</source>
        <translation>Extra time</translation>
    </message>
    <message>
        <source>Maç süresi</source>
        <translation>Bout time</translation>
    </message>
    <message>
        <source>refused bir liste değil</source>
        <translation>refused is not a list</translation>
    </message>
    <message>
        <source>dosyanın okunmayan satırları sırasında değil</source>
        <translation>the file&apos;s rows that were not read are out of order</translation>
    </message>
    <message>
        <source>Web: %1 portu kullanımda</source>
        <translation>Web: port %1 in use</translation>
    </message>
    <message>
        <source>Web: %1 portu açılamadı</source>
        <translation>Web: port %1 cannot be opened</translation>
    </message>
    <message>
        <source>Web görünümü %1 portunda açılamadı: %2</source>
        <translation>The web view could not be opened on port %1: %2</translation>
    </message>
    <message>
        <source>port başka bir program tarafından kullanılıyor</source>
        <translation>another program is using the port</translation>
    </message>
    <message>
        <source>Sonuç salon için %1 içinde sıraya alınamıyor: %2</source>
        <translation>Result cannot be queued for the hall in %1: %2</translation>
    </message>
    <message>
        <source>Maç listesi %1 içine kaydedilemiyor: %2</source>
        <translation>Bout list cannot be saved to %1: %2</translation>
    </message>
    <message>
        <source>Salon için sonuç kuyruğu %1 açılamıyor: %2</source>
        <translation>The results queue for the hall %1 cannot be opened: %2</translation>
    </message>
    <message>
        <source>Bilinmeyen komut: %1.</source>
        <translation>Unknown command: %1.</translation>
    </message>
    <message>
        <source>Bu komutu veremezsiniz: %1.</source>
        <translation>You may not give this command: %1.</translation>
    </message>
    <message>
        <source>%1 komutunda %2 eksik.</source>
        <translation>%2 is missing from command %1.</translation>
    </message>
    <message>
        <source>%1 komutunda %2 geçersiz.</source>
        <translation>%2 is not valid in command %1.</translation>
    </message>
    <message>
        <source>%1 komutunda bilinmeyen %2.</source>
        <translation>Unknown %2 in command %1.</translation>
    </message>
</context>
<context>
    <name>Store</name>
    <message>
        <source>bir dosya değil</source>
        <translation>it is not a file</translation>
    </message>
    <message>
        <source>çok büyük</source>
        <translation>it is too large</translation>
    </message>
    <message>
        <source>okunamıyor (%1)</source>
        <translation>it cannot be read (%1)</translation>
    </message>
    <message>
        <source>boş</source>
        <translation>it is empty</translation>
    </message>
    <message>
        <source>bozuk</source>
        <translation>it is damaged</translation>
    </message>
    <message>
        <source>kayıtlı bir maç değil</source>
        <translation>it is not a saved bout</translation>
    </message>
    <message>
        <source>programın başka bir sürümüyle kaydedilmiş</source>
        <translation>it was saved by another version of the program</translation>
    </message>
    <message>
        <source>içinde maç yok</source>
        <translation>it holds no bout</translation>
    </message>
    <message>
        <source>Kayıtlı maç geri yüklenemedi (%1); %2 olarak saklandı.</source>
        <translation>The saved bout could not be restored (%1); it was kept as %2.</translation>
    </message>
    <message>
        <source>Kayıtlı maç geri yüklenemedi (%1) ve kenara alınamadı (%2); %3 kaldırılana dek maç kaydedilmeyecek.</source>
        <translation>The saved bout could not be restored (%1) nor moved aside (%2); the bout will not be saved until %3 is moved away.</translation>
    </message>
    <message>
        <source>Maç kaydedilemiyor: %1</source>
        <translation>Cannot save the bout: %1</translation>
    </message>
    <message>
        <source>Maç kaydedilemiyor: %1 yolda duruyor (%2) ve kenara alınamıyor (%3)</source>
        <translation>Cannot save the bout: %1 is in the way (%2) and cannot be moved aside (%3)</translation>
    </message>
    <message>
        <source>Maç %1 içine kaydedilemiyor: %2</source>
        <translation>Cannot save the bout in %1: %2</translation>
    </message>
    <message>
        <source>Maç kaydedilemiyor: bir nesne değil</source>
        <translation>Cannot save the bout: it is not an object</translation>
    </message>
    <message>
        <source>Maç kaydedilemiyor: bir JSON nesnesi değil</source>
        <translation>Cannot save the bout: it is not a JSON object</translation>
    </message>
    <message>
        <source>%1 klasörü diske işlenemiyor: %2</source>
        <translation>cannot sync the folder %1: %2</translation>
    </message>
    <message>
        <source>programın verileri için klasör yok (HOME tanımlı mı?)</source>
        <translation>no folder for the program&apos;s data (is HOME set?)</translation>
    </message>
    <message>
        <source>%1 bir klasör değil</source>
        <translation>%1 is not a folder</translation>
    </message>
    <message>
        <source>%1 klasörü oluşturulamıyor: %2</source>
        <translation>cannot create the folder %1: %2</translation>
    </message>
    <message>
        <source>%1 klasörü oluşturulamıyor</source>
        <translation>cannot create the folder %1</translation>
    </message>
    <message>
        <source>kenara alınmış dosya zaten çok fazla</source>
        <translation>too many files set aside already</translation>
    </message>
    <message>
        <source>%1 içinde dosya oluşturulamıyor: %2</source>
        <translation>cannot create a file in %1: %2</translation>
    </message>
    <message>
        <source>yeni dosya yazılamıyor</source>
        <translation>cannot write the new file</translation>
    </message>
    <message>
        <source>yeni dosya diske işlenemiyor</source>
        <translation>cannot sync the new file</translation>
    </message>
    <message>
        <source>yeni dosyaya ad verilemiyor</source>
        <translation>cannot name the new file</translation>
    </message>
    <message>
        <source>yeni dosya kapatılamıyor</source>
        <translation>cannot close the new file</translation>
    </message>
    <message>
        <source>yeni dosya yerine konamıyor</source>
        <translation>cannot put the new file in place</translation>
    </message>
    <message>
        <source>%1 okunamayacak kadar büyük</source>
        <translation>%1 is too large to read</translation>
    </message>
    <message>
        <source>%1 bozuk ve kenara alınamıyor (%2)</source>
        <translation>%1 is damaged and cannot be moved aside (%2)</translation>
    </message>
    <message>
        <source>sonuç kuyruğu açık değil</source>
        <translation>the outbox is not open</translation>
    </message>
    <message>
        <source>Sonuç kaydedilemiyor: %1</source>
        <translation>Cannot log the result: %1</translation>
    </message>
    <message>
        <source>Sonuç %1 içine kaydedilemiyor: %2</source>
        <translation>Cannot log the result in %1: %2</translation>
    </message>
    <message>
        <source>Sonuç %1 içine kaydedilemiyor: %2 (%3)</source>
        <translation>Cannot log the result in %1: %2 (%3)</translation>
    </message>
    <message>
        <source>boyutu okunamıyor</source>
        <translation>cannot read its size</translation>
    </message>
    <message>
        <source>okunamıyor</source>
        <translation>cannot read it</translation>
    </message>
    <message>
        <source>Sonuç kaydedilemiyor: %1 başka sütunlar içeriyor ve kenara alınamıyor (%2)</source>
        <translation>Cannot log the result: %1 has other columns and cannot be moved aside (%2)</translation>
    </message>
    <message>
        <source>yazılamıyor</source>
        <translation>cannot write</translation>
    </message>
    <message>
        <source>diske işlenemiyor</source>
        <translation>cannot sync</translation>
    </message>
</context>
</TS>
