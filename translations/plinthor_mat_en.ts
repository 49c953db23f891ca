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
</context>
</TS>
