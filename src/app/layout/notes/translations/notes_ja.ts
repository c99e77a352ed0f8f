<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name></name>
    <message id="AnnotationAttributeDialog__Title">
        <source>Note</source>
        <translation>注釈</translation>
    </message>
    <message id="AnnotationAttributeDialog__Text">
        <source>Text</source>
        <translation>テキスト</translation>
    </message>
    <message id="AnnotationAttributeDialog__ShowIcon">
        <source>Show an icon</source>
        <translation>アイコンを表示</translation>
    </message>
    <message id="AnnotationAttributeDialog__FontSize">
        <source>Font size</source>
        <translation>文字サイズ</translation>
    </message>
    <message id="AnnotationAttributeDialog__FontColor">
        <source>Text colour</source>
        <translation>文字色</translation>
    </message>
    <message id="AnnotationAttributeDialog__Background">
        <source>Background</source>
        <translation>背景色</translation>
    </message>
</context>
</TS>
