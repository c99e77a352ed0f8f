<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name></name>
    <message id="LayoutCanvas__Grid">
        <source>Show or hide the grid</source>
        <translation>グリッドの表示切替</translation>
    </message>
    <message id="LayoutPane__Menu_ShowInventoryAsShape">
        <source>Buffers as labels or as piles</source>
        <translation>在庫の表示切替（数値／図形）</translation>
    </message>
    <message id="StationElement__ToolTip_Initial">
        <source>Parts in the buffers (input, in work, output)</source>
        <translation>バッファ内の部品数（入力、作業中、出力）</translation>
    </message>
    <message id="StationElement__ToolTip_PartsViewSample">
        <source>Parts by process: process(part): count</source>
        <translation>工程別の部品数：工程(部品)：個数</translation>
    </message>
    <message id="StationElement__ToolTip_Status">
        <source>Status: </source>
        <translation>状態：</translation>
    </message>
    <message id="StationElement__ToolTip_Total">
        <source>Total</source>
        <translation>合計</translation>
    </message>
</context>
</TS>
