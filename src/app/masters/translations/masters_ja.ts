<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name></name>
    <message id="ProductMasterDialog__Title">
        <source>Products</source>
        <translation>製品マスタ</translation>
    </message>
    <message id="ProductMasterDialog__Column_Name">
        <source>Product</source>
        <translation>製品名</translation>
    </message>
    <message id="ProductMasterDialog__Column_Desc">
        <source>Description</source>
        <translation>説明</translation>
    </message>
    <message id="ProductMasterDialog__GridTip">
        <source>Right-click to add or delete a product</source>
        <translation>右クリックで製品を追加・削除します</translation>
    </message>
    <message id="ProductMasterDialog__Product_Add">
        <source>New product</source>
        <translation>製品を追加</translation>
    </message>
    <message id="ProductMasterDialog__Product_Del">
        <source>Delete product</source>
        <translation>製品を削除</translation>
    </message>
    <message id="MasterGrid__DragRow">
        <source>Drag a row number to move the row</source>
        <translation>行番号をドラッグして行を移動します</translation>
    </message>
    <message id="ToolingMaster__Title">
        <source>Toolings</source>
        <translation>治工具マスタ</translation>
    </message>
    <message id="ToolingMaster__Column_Name">
        <source>Tooling</source>
        <translation>治工具名</translation>
    </message>
    <message id="ToolingMaster__Column_Quantity">
        <source>Stock</source>
        <translation>在庫数</translation>
    </message>
    <message id="ToolingMaster__Column_SetTime">
        <source>Set time (s)</source>
        <translation>段取時間 (秒)</translation>
    </message>
    <message id="ToolingMaster__Column_ReleaseTime">
        <source>Release time (s)</source>
        <translation>解除時間 (秒)</translation>
    </message>
    <message id="ToolingMaster__Column_Life">
        <source>Life</source>
        <translation>寿命</translation>
    </message>
    <message id="ToolingMaster__Column_LifeUnit">
        <source>Life unit</source>
        <translation>寿命単位</translation>
    </message>
    <message id="ToolingMaster__Column_UsagePolicy">
        <source>Usage policy</source>
        <translation>使用方針</translation>
    </message>
    <message id="ToolingMaster__GridTip">
        <source>Right-click to add, move or delete a tooling</source>
        <translation>右クリックで治工具を追加・移動・削除します</translation>
    </message>
    <message id="ToolingMaster__LifeSelect_Hours">
        <source>Hours</source>
        <translation>時間</translation>
    </message>
    <message id="ToolingMaster__LifeSelect_Count">
        <source>Counts</source>
        <translation>回数</translation>
    </message>
    <message id="ToolingMaster__UsagePolicySelect_Shorter">
        <source>Shorter life first</source>
        <translation>残寿命の短い順</translation>
    </message>
    <message id="ToolingMaster__UsagePolicySelect_Longer">
        <source>Longer life first</source>
        <translation>残寿命の長い順</translation>
    </message>
    <message id="ToolingMaster__Menu_New">
        <source>New tooling</source>
        <translation>治工具を追加</translation>
    </message>
    <message id="ToolingMaster__Menu_MoveUp">
        <source>Move up</source>
        <translation>上へ移動</translation>
    </message>
    <message id="ToolingMaster__Menu_MoveDown">
        <source>Move down</source>
        <translation>下へ移動</translation>
    </message>
    <message id="ToolingMaster__Menu_Delete">
        <source>Delete tooling</source>
        <translation>治工具を削除</translation>
    </message>
</context>
</TS>
