<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="Greeting">
        <source>Hello</source>
        <translation>Hello</translation>
    </message>
    <message id="OnlyEnglish">
        <source>Only in English</source>
        <translation>Only in English</translation>
    </message>
</context>
</TS>
