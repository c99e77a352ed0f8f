<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name></name>
    <message id="StationAttributePane__Title">
        <source>Station</source>
        <translation>ステーション</translation>
    </message>
    <message id="StationAttributePane__Name">
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message id="StationAttributePane__Desc">
        <source>Label</source>
        <translation>表示名</translation>
    </message>
    <message id="StationAttributePane__Parallel">
        <source>Parallel</source>
        <translation>並列数</translation>
    </message>
    <message id="StationAttributePane__WorkingHourGroup">
        <source>Working-hour
group</source>
        <translation>勤務体系</translation>
    </message>
    <message id="StationAttributePane__DefaultGroup">
        <source>Default</source>
        <translation>既定</translation>
    </message>
    <message id="StationAttributePane__Color">
        <source>Colour</source>
        <translation>色</translation>
    </message>
    <message id="StationAttributePane__BufferSizes">
        <source>Buffers</source>
        <translation>バッファ</translation>
    </message>
    <message id="StationAttributePane__TotalBufferSize">
        <source>Total</source>
        <translation>合計</translation>
    </message>
    <message id="StationAttributePane__InputBufferSize">
        <source>Input</source>
        <translation>入力</translation>
    </message>
    <message id="StationAttributePane__OutputBufferSize">
        <source>Output</source>
        <translation>出力</translation>
    </message>
    <message id="StationAttributePane__InputParts">
        <source>Parts in</source>
        <translation>入力部品</translation>
    </message>
    <message id="StationAttributePane__OutputParts">
        <source>Parts out</source>
        <translation>出力部品</translation>
    </message>
    <message id="StationAttributePane__PartId">
        <source>Id</source>
        <translation>ID</translation>
    </message>
    <message id="StationAttributePane__PartName">
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message id="StationAttributePane__Initial">
        <source>Stock</source>
        <translation>初期在庫</translation>
    </message>
    <message id="StationAttributePane__BufferSize">
        <source>Buffer</source>
        <translation>バッファ</translation>
    </message>
    <message id="StationAttributePane__Toolings">
        <source>Toolings set up at the start</source>
        <translation>開始時に段取り済みの治具</translation>
    </message>
    <message id="StationAttributePane__ToolingName">
        <source>Tooling</source>
        <translation>治具</translation>
    </message>
    <message id="StationAttributePane__ColumnErrorTip">
        <source>These numbers do not fit the station's buffers.</source>
        <translation>この列の数値がステーションのバッファに収まりません。</translation>
    </message>
    <message id="PointAttributeDialog__Name">
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message id="PointAttributeDialog__Color">
        <source>Colour</source>
        <translation>色</translation>
    </message>
    <message id="PointAttributeDialog__Update">
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message id="PointAttributeDialog__Cancel">
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message id="NodeAttributeDialog__Title">
        <source>Node</source>
        <translation>ノード</translation>
    </message>
    <message id="PortAttributeDialog__Title">
        <source>Port</source>
        <translation>ポート</translation>
    </message>
    <message id="ArcAttributeDialog__Title">
        <source>Arc</source>
        <translation>アーク</translation>
    </message>
    <message id="ArcAttributeDialog__Name">
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message id="ArcAttributeDialog__Route">
        <source>Route</source>
        <translation>経路</translation>
    </message>
    <message id="ArcAttributeDialog__Color">
        <source>Colour</source>
        <translation>色</translation>
    </message>
    <message id="ArcAttributeDialog__Limit">
        <source>Speed limit</source>
        <translation>制限速度</translation>
    </message>
    <message id="LayoutAttributeDialog__Title">
        <source>Layout</source>
        <translation>レイアウト</translation>
    </message>
    <message id="LayoutAttributeDialog__Name">
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message id="LayoutAttributeDialog__Description">
        <source>Description</source>
        <translation>説明</translation>
    </message>
    <message id="LayoutAttributeDialog__Size">
        <source>Size (cells)</source>
        <translation>サイズ（グリッド）</translation>
    </message>
    <message id="LayoutAttributeDialog__Unit">
        <source>Unit</source>
        <translation>単位</translation>
    </message>
    <message id="LayoutAttributeDialog__GridSize">
        <source>Grid size</source>
        <translation>グリッドサイズ</translation>
    </message>
    <message id="LayoutAttributeDialog__FontHeight">
        <source>Font height</source>
        <translation>文字の高さ</translation>
    </message>
</context>
</TS>
