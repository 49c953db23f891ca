<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="tr_TR">
<context>
    <name>Web</name>
    <message>
        <source>BAĞLANTI YOK</source>
        <translation>NO CONNECTION</translation>
    </message>
    <message>
        <source>CEZA</source>
        <translation>FOULS</translation>
    </message>
    <message>
        <source>MAÇ %1</source>
        <translation>BOUT %1</translation>
    </message>
    <message>
        <source>Sıradaki %1</source>
        <translation>Next %1</translation>
    </message>
    <message>
        <source>Henüz mat yok</source>
        <translation>No mats yet</translation>
    </message>
    <message>
        <source>PLINTHOR — Salon</source>
        <translation>PLINTHOR — Hall</translation>
    </message>
    <message>
        <source>PLINTHOR yayın şeridi</source>
        <translation>PLINTHOR overlay</translation>
    </message>
    <message>
        <source>Salon sunucusuna bağlantı yok</source>
        <translation>No connection to the hall&apos;s broker</translation>
    </message>
    <message>
        <source>Minder bağlı değil</source>
        <translation>Mat not connected</translation>
    </message>
    <message>
        <source>KAYIT YAPILAMIYOR: %1</source>
        <translation>CANNOT SAVE: %1</translation>
    </message>
</context>
</TS>
