<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr" sourcelanguage="tr_TR">
<context>
    <name>Mat</name>
    <message numerus="yes">
        <source>%1 — %n sonuç gönderiliyor</source>
        <translation>
            <numerusform>%1 — %n sonuç gönderiliyor</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 — %n sonuç bekliyor</source>
        <translation>
            <numerusform>%1 — %n sonuç bekliyor</numerusform>
        </translation>
    </message>
</context>
</TS>
