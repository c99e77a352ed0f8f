<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="AssetsSelectDialog__Title">
        <source>Assets to show</source>
        <translation>Assets to show</translation>
    </message>
    <message id="AssetsSelectDialog__Groups">
        <source>Working-hour groups</source>
        <translation>Working-hour groups</translation>
    </message>
    <message id="AssetsSelectDialog__GroupsToolTip">
        <source>The members are listed by their working-hour group</source>
        <translation>The members are listed by their working-hour group</translation>
    </message>
    <message id="AssetsSelectDialog__Members">
        <source>Members</source>
        <translation>Members</translation>
    </message>
    <message id="AssetsSelectDialog__MembersToolTip">
        <source>Ticked members have their movements drawn; right-click to tick or untick the whole group</source>
        <translation>Ticked members have their movements drawn; right-click to tick or untick the whole group</translation>
    </message>
    <message id="AssetsSelectDialog__Apply">
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message id="AssetsSelectDialog__ApplyToolTip">
        <source>Draw the ticked members' movements in the material flow</source>
        <translation>Draw the ticked members' movements in the material flow</translation>
    </message>
    <message id="AssetsSelectDialog_Menu_SelectAll">
        <source>Select all</source>
        <translation>Select all</translation>
    </message>
    <message id="AssetsSelectDialog_Menu_DeselectAll">
        <source>Deselect all</source>
        <translation>Deselect all</translation>
    </message>
    <message id="MaterialFlowDialog__Assets">
        <source>Assets</source>
        <translation>Assets</translation>
    </message>
    <message id="MaterialFlowDialog__AssetsToolTip">
        <source>Draw the assets' movements</source>
        <translation>Draw the assets' movements</translation>
    </message>
    <message id="MaterialFlowDialog__Bitmap">
        <source>Save picture</source>
        <translation>Save picture</translation>
    </message>
    <message id="MaterialFlowDialog__BitmapFailed">
        <source>The picture could not be saved.</source>
        <translation>The picture could not be saved.</translation>
    </message>
    <message id="MaterialFlowDialog__BitmapTitle">
        <source>Save the material flow as a picture</source>
        <translation>Save the material flow as a picture</translation>
    </message>
    <message id="MaterialFlowDialog__BitmapToolTip">
        <source>Save the chart as a PNG picture</source>
        <translation>Save the chart as a PNG picture</translation>
    </message>
    <message id="MaterialFlowDialog__BlackWhite">
        <source>Black and white</source>
        <translation>Black and white</translation>
    </message>
    <message id="MaterialFlowDialog__BlackWhiteToolTip">
        <source>Draw flows and assets without their colours</source>
        <translation>Draw flows and assets without their colours</translation>
    </message>
    <message id="MaterialFlowDialog__Expand">
        <source>Expand</source>
        <translation>Expand</translation>
    </message>
    <message id="MaterialFlowDialog__ExpandToolTip">
        <source>Show work boxes and buffer levels in every row</source>
        <translation>Show work boxes and buffer levels in every row</translation>
    </message>
    <message id="MaterialFlowDialog__Material">
        <source>Flows</source>
        <translation>Flows</translation>
    </message>
    <message id="MaterialFlowDialog__MaterialToolTip">
        <source>Draw the product flows</source>
        <translation>Draw the product flows</translation>
    </message>
    <message id="MaterialFlowDialog__Progress">
        <source>Flows shown</source>
        <translation>Flows shown</translation>
    </message>
    <message id="MaterialFlowDialog__ProgressPlaceholder">
        <source>first,last,step</source>
        <translation>first,last,step</translation>
    </message>
    <message id="MaterialFlowDialog__ProgressToolTip">
        <source>Draw the flows from first to last, every step-th one; press Enter</source>
        <translation>Draw the flows from first to last, every step-th one; press Enter</translation>
    </message>
    <message id="MaterialFlowDialog__SelectAssets">
        <source>Choose the assets to draw</source>
        <translation>Choose the assets to draw</translation>
    </message>
    <message id="MaterialFlowDialog__Station">
        <source>Stations</source>
        <translation>Stations</translation>
    </message>
    <message id="MaterialFlowDialog__StationToolTip">
        <source>Show each station's operation rate and name left of its row</source>
        <translation>Show each station's operation rate and name left of its row</translation>
    </message>
    <message id="MaterialFlowDialog__Title">
        <source>Material flow</source>
        <translation>Material flow</translation>
    </message>
    <message id="MaterialFlow__Hide">
        <source>Hide</source>
        <translation>Hide</translation>
    </message>
    <message id="MaterialFlow__MoveDown">
        <source>Move down</source>
        <translation>Move down</translation>
    </message>
    <message id="MaterialFlow__MoveReset">
        <source>Reset order</source>
        <translation>Reset order</translation>
    </message>
    <message id="MaterialFlow__MoveUp">
        <source>Move up</source>
        <translation>Move up</translation>
    </message>
</context>
</TS>
