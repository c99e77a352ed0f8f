<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="ProductMasterDialog__Title">
        <source>Products</source>
        <translation>Products</translation>
    </message>
    <message id="ProductMasterDialog__Column_Name">
        <source>Product</source>
        <translation>Product</translation>
    </message>
    <message id="ProductMasterDialog__Column_Desc">
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message id="ProductMasterDialog__GridTip">
        <source>Right-click to add or delete a product</source>
        <translation>Right-click to add or delete a product</translation>
    </message>
    <message id="ProductMasterDialog__Product_Add">
        <source>New product</source>
        <translation>New product</translation>
    </message>
    <message id="ProductMasterDialog__Product_Del">
        <source>Delete product</source>
        <translation>Delete product</translation>
    </message>
    <message id="MasterGrid__DragRow">
        <source>Drag a row number to move the row</source>
        <translation>Drag a row number to move the row</translation>
    </message>
    <message id="ToolingMaster__Title">
        <source>Toolings</source>
        <translation>Toolings</translation>
    </message>
    <message id="ToolingMaster__Column_Name">
        <source>Tooling</source>
        <translation>Tooling</translation>
    </message>
    <message id="ToolingMaster__Column_Quantity">
        <source>Stock</source>
        <translation>Stock</translation>
    </message>
    <message id="ToolingMaster__Column_SetTime">
        <source>Set time (s)</source>
        <translation>Set time (s)</translation>
    </message>
    <message id="ToolingMaster__Column_ReleaseTime">
        <source>Release time (s)</source>
        <translation>Release time (s)</translation>
    </message>
    <message id="ToolingMaster__Column_Life">
        <source>Life</source>
        <translation>Life</translation>
    </message>
    <message id="ToolingMaster__Column_LifeUnit">
        <source>Life unit</source>
        <translation>Life unit</translation>
    </message>
    <message id="ToolingMaster__Column_UsagePolicy">
        <source>Usage policy</source>
        <translation>Usage policy</translation>
    </message>
    <message id="ToolingMaster__GridTip">
        <source>Right-click to add, move or delete a tooling</source>
        <translation>Right-click to add, move or delete a tooling</translation>
    </message>
    <message id="ToolingMaster__LifeSelect_Hours">
        <source>Hours</source>
        <translation>Hours</translation>
    </message>
    <message id="ToolingMaster__LifeSelect_Count">
        <source>Counts</source>
        <translation>Counts</translation>
    </message>
    <message id="ToolingMaster__UsagePolicySelect_Shorter">
        <source>Shorter life first</source>
        <translation>Shorter life first</translation>
    </message>
    <message id="ToolingMaster__UsagePolicySelect_Longer">
        <source>Longer life first</source>
        <translation>Longer life first</translation>
    </message>
    <message id="ToolingMaster__Menu_New">
        <source>New tooling</source>
        <translation>New tooling</translation>
    </message>
    <message id="ToolingMaster__Menu_MoveUp">
        <source>Move up</source>
        <translation>Move up</translation>
    </message>
    <message id="ToolingMaster__Menu_MoveDown">
        <source>Move down</source>
        <translation>Move down</translation>
    </message>
    <message id="ToolingMaster__Menu_Delete">
        <source>Delete tooling</source>
        <translation>Delete tooling</translation>
    </message>
</context>
</TS>
