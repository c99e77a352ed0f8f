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
    <message id="LayoutBackgroundDialog__Title">
        <source>Floor picture</source>
        <translation>背景画像</translation>
    </message>
    <message id="LayoutBackgroundDialog__Ratio">
        <source>Pixels per unit</source>
        <translation>単位あたりのピクセル</translation>
    </message>
    <message id="LayoutBackgroundDialog__Left">
        <source>Left offset</source>
        <translation>左位置</translation>
    </message>
    <message id="LayoutBackgroundDialog__Upper">
        <source>Top offset</source>
        <translation>上位置</translation>
    </message>
    <message id="LayoutBackgroundDialog__Opacity">
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message id="LayoutBackgroundDialog__Change">
        <source>Choose picture…</source>
        <translation>画像を選択…</translation>
    </message>
    <message id="LayoutBackgroundDialog__Delete">
        <source>Remove picture</source>
        <translation>画像を削除</translation>
    </message>
    <message id="LayoutBackgroundDialog__Up">
        <source>Increase</source>
        <translation>増やす</translation>
    </message>
    <message id="LayoutBackgroundDialog__Down">
        <source>Decrease</source>
        <translation>減らす</translation>
    </message>
    <message id="LayoutBackgroundDialog__PickTitle">
        <source>Choose a picture of the floor</source>
        <translation>レイアウトの画像を選択</translation>
    </message>
    <message id="LayoutBackgroundDialog__PickFilter">
        <source>Pictures</source>
        <translation>画像</translation>
    </message>
    <message id="AboutDialog__Title">
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
</context>
</TS>
