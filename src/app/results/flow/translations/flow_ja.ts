<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name></name>
    <message id="AssetsSelectDialog__Title">
        <source>Assets to show</source>
        <translation>表示するアセット</translation>
    </message>
    <message id="AssetsSelectDialog__Groups">
        <source>Working-hour groups</source>
        <translation>稼働グループ</translation>
    </message>
    <message id="AssetsSelectDialog__GroupsToolTip">
        <source>The members are listed by their working-hour group</source>
        <translation>メンバーを稼働グループごとに表示します</translation>
    </message>
    <message id="AssetsSelectDialog__Members">
        <source>Members</source>
        <translation>メンバー</translation>
    </message>
    <message id="AssetsSelectDialog__MembersToolTip">
        <source>Ticked members have their movements drawn; right-click to tick or untick the whole group</source>
        <translation>チェックしたメンバーの移動を表示します。右クリックでグループ全体を選択・解除できます</translation>
    </message>
    <message id="AssetsSelectDialog__Apply">
        <source>Apply</source>
        <translation>適用</translation>
    </message>
    <message id="AssetsSelectDialog__ApplyToolTip">
        <source>Draw the ticked members' movements in the material flow</source>
        <translation>チェックしたメンバーの移動をマテリアルフローに表示します</translation>
    </message>
    <message id="AssetsSelectDialog_Menu_SelectAll">
        <source>Select all</source>
        <translation>すべて選択</translation>
    </message>
    <message id="AssetsSelectDialog_Menu_DeselectAll">
        <source>Deselect all</source>
        <translation>すべて解除</translation>
    </message>
    <message id="MaterialFlowDialog__Assets">
        <source>Assets</source>
        <translation>アセット</translation>
    </message>
    <message id="MaterialFlowDialog__AssetsToolTip">
        <source>Draw the assets' movements</source>
        <translation>アセットの移動を表示</translation>
    </message>
    <message id="MaterialFlowDialog__Bitmap">
        <source>Save picture</source>
        <translation>画像を保存</translation>
    </message>
    <message id="MaterialFlowDialog__BitmapFailed">
        <source>The picture could not be saved.</source>
        <translation>画像を保存できませんでした。</translation>
    </message>
    <message id="MaterialFlowDialog__BitmapTitle">
        <source>Save the material flow as a picture</source>
        <translation>マテリアルフローを画像として保存</translation>
    </message>
    <message id="MaterialFlowDialog__BitmapToolTip">
        <source>Save the chart as a PNG picture</source>
        <translation>チャートを PNG 画像として保存</translation>
    </message>
    <message id="MaterialFlowDialog__BlackWhite">
        <source>Black and white</source>
        <translation>白黒</translation>
    </message>
    <message id="MaterialFlowDialog__BlackWhiteToolTip">
        <source>Draw flows and assets without their colours</source>
        <translation>フローとアセットを色なしで表示</translation>
    </message>
    <message id="MaterialFlowDialog__Expand">
        <source>Expand</source>
        <translation>展開</translation>
    </message>
    <message id="MaterialFlowDialog__ExpandToolTip">
        <source>Show work boxes and buffer levels in every row</source>
        <translation>各行に作業と在庫量を表示</translation>
    </message>
    <message id="MaterialFlowDialog__Material">
        <source>Flows</source>
        <translation>フロー</translation>
    </message>
    <message id="MaterialFlowDialog__MaterialToolTip">
        <source>Draw the product flows</source>
        <translation>製品のフローを表示</translation>
    </message>
    <message id="MaterialFlowDialog__Progress">
        <source>Flows shown</source>
        <translation>表示フロー</translation>
    </message>
    <message id="MaterialFlowDialog__ProgressPlaceholder">
        <source>first,last,step</source>
        <translation>開始,終了,間隔</translation>
    </message>
    <message id="MaterialFlowDialog__ProgressToolTip">
        <source>Draw the flows from first to last, every step-th one; press Enter</source>
        <translation>開始から終了まで間隔ごとにフローを表示（Enter で反映）</translation>
    </message>
    <message id="MaterialFlowDialog__SelectAssets">
        <source>Choose the assets to draw</source>
        <translation>表示するアセットを選択</translation>
    </message>
    <message id="MaterialFlowDialog__Station">
        <source>Stations</source>
        <translation>ステーション</translation>
    </message>
    <message id="MaterialFlowDialog__StationToolTip">
        <source>Show each station's operation rate and name left of its row</source>
        <translation>各行の左にステーションの稼働率と名前を表示</translation>
    </message>
    <message id="MaterialFlowDialog__Title">
        <source>Material flow</source>
        <translation>マテリアルフロー</translation>
    </message>
    <message id="MaterialFlow__Hide">
        <source>Hide</source>
        <translation>非表示</translation>
    </message>
    <message id="MaterialFlow__MoveDown">
        <source>Move down</source>
        <translation>下へ移動</translation>
    </message>
    <message id="MaterialFlow__MoveReset">
        <source>Reset order</source>
        <translation>並び順をリセット</translation>
    </message>
    <message id="MaterialFlow__MoveUp">
        <source>Move up</source>
        <translation>上へ移動</translation>
    </message>
</context>
</TS>
