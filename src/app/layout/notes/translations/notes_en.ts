<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="AnnotationAttributeDialog__Title">
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message id="AnnotationAttributeDialog__Text">
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message id="AnnotationAttributeDialog__ShowIcon">
        <source>Show an icon</source>
        <translation>Show an icon</translation>
    </message>
    <message id="AnnotationAttributeDialog__FontSize">
        <source>Font size</source>
        <translation>Font size</translation>
    </message>
    <message id="AnnotationAttributeDialog__FontColor">
        <source>Text colour</source>
        <translation>Text colour</translation>
    </message>
    <message id="AnnotationAttributeDialog__Background">
        <source>Background</source>
        <translation>Background</translation>
    </message>
</context>
</TS>
