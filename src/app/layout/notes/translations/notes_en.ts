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
    <message id="LayoutBackgroundDialog__Title">
        <source>Floor picture</source>
        <translation>Floor picture</translation>
    </message>
    <message id="LayoutBackgroundDialog__Ratio">
        <source>Pixels per unit</source>
        <translation>Pixels per unit</translation>
    </message>
    <message id="LayoutBackgroundDialog__Left">
        <source>Left offset</source>
        <translation>Left offset</translation>
    </message>
    <message id="LayoutBackgroundDialog__Upper">
        <source>Top offset</source>
        <translation>Top offset</translation>
    </message>
    <message id="LayoutBackgroundDialog__Opacity">
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message id="LayoutBackgroundDialog__Change">
        <source>Choose picture…</source>
        <translation>Choose picture…</translation>
    </message>
    <message id="LayoutBackgroundDialog__Delete">
        <source>Remove picture</source>
        <translation>Remove picture</translation>
    </message>
    <message id="LayoutBackgroundDialog__Up">
        <source>Increase</source>
        <translation>Increase</translation>
    </message>
    <message id="LayoutBackgroundDialog__Down">
        <source>Decrease</source>
        <translation>Decrease</translation>
    </message>
    <message id="LayoutBackgroundDialog__PickTitle">
        <source>Choose a picture of the floor</source>
        <translation>Choose a picture of the floor</translation>
    </message>
    <message id="LayoutBackgroundDialog__PickFilter">
        <source>Pictures</source>
        <translation>Pictures</translation>
    </message>
    <message id="AboutDialog__Title">
        <source>About</source>
        <translation>About</translation>
    </message>
</context>
</TS>
