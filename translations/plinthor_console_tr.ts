<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr" sourcelanguage="tr_TR">
<context>
    <name>TfrmList</name>
    <message numerus="yes">
        <source>%1 · %n maç, %2 bitti</source>
        <translation>
            <numerusform>%1 · %n maç, %2 bitti</numerusform>
        </translation>
    </message>
</context>
</TS>
