<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name></name>
    <message id="ProcessPane__FitToContent">
        <source>Fit the diagram to the view</source>
        <translation>図を画面に合わせる</translation>
    </message>
    <message id="ProcessPane__UpperLeftPoint">
        <source>Upper left corner of the view, in diagram coordinates</source>
        <translation>表示範囲の左上（図の座標）</translation>
    </message>
    <message id="ProcessPane__BottomRightPoint">
        <source>Lower right corner of the view, in diagram coordinates</source>
        <translation>表示範囲の右下（図の座標）</translation>
    </message>
    <message id="ProcessPane__Zoom">
        <source>Zoom</source>
        <translation>拡大率</translation>
    </message>
    <message id="ProcessPane__HideProductionProcessList">
        <source>Hide the production process list</source>
        <translation>生産工程の一覧を隠す</translation>
    </message>
    <message id="ProcessPane__ShowProductionProcessList">
        <source>Show the production process list</source>
        <translation>生産工程の一覧を表示</translation>
    </message>
    <message id="ProcessPane__CreateProcess">
        <source>New production process</source>
        <translation>生産工程を新規作成</translation>
    </message>
    <message id="StationElement__DeleteSelectedAllMessage">
        <source>Delete all selected elements?</source>
        <translation>選択したすべての要素を削除しますか？</translation>
    </message>
    <message id="LinkElement__ConnectToDifferentProductionProcess">
        <source>Link to the other production process</source>
        <translation>別の生産工程へ接続</translation>
    </message>
    <message id="LinkElement__ConnectAsProductionProcess">
        <source>Join into {0}</source>
        <translation>{0} に統合して接続</translation>
    </message>
    <message id="LinkElement__CreateHere">
        <source>Insert a process here</source>
        <translation>ここに工程を挿入</translation>
    </message>
    <message id="LinkElement__DeleteLink">
        <source>Delete the link</source>
        <translation>接続を削除</translation>
    </message>
    <message id="ProcessPane__Associate">
        <source>Associate with the selected stations</source>
        <translation>選択したステーションに割り当てる</translation>
    </message>
    <message id="ProcessPane__Disassociate">
        <source>Remove from all stations</source>
        <translation>すべてのステーションから割り当てを外す</translation>
    </message>
    <message id="ProcessPane__CreateBefore">
        <source>New process before</source>
        <translation>前に工程を追加</translation>
    </message>
    <message id="ProcessPane__CreateAfter">
        <source>New process after</source>
        <translation>後に工程を追加</translation>
    </message>
    <message id="ProcessPane__DeleteProcess">
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message id="ProcessPane__SelectTheRelevantElementWorkFromHere">
        <source>Select this and all following processes</source>
        <translation>この工程以降をすべて選択</translation>
    </message>
    <message id="ProcessPane__SelectAllElementOperations">
        <source>Select all processes</source>
        <translation>すべての工程を選択</translation>
    </message>
    <message id="ProcessPane__EditHyperlink">
        <source>Edit links…</source>
        <translation>リンクを編集…</translation>
    </message>
    <message id="ProcessPane__ShowMaterialFlowWithSelectedElementWork">
        <source>Material flow of the selected processes</source>
        <translation>選択した工程のマテリアルフロー</translation>
    </message>
    <message id="ProcessPane__HyperlinkNotOpened">
        <source>This link is not a web address and was not opened.</source>
        <translation>このリンクはWebアドレスではないため開きませんでした。</translation>
    </message>
    <message id="EditHyperlinkDialog__Title">
        <source>Links</source>
        <translation>リンク</translation>
    </message>
    <message id="EditHyperlinkDialog__Address">
        <source>Address</source>
        <translation>アドレス</translation>
    </message>
    <message id="EditHyperlinkDialog__Name">
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message id="EditHyperlinkDialog__Hint">
        <source>Right-click to add, move or delete a link.</source>
        <translation>右クリックでリンクを追加・移動・削除します。</translation>
    </message>
    <message id="EditHyperlinkDialog__New">
        <source>New link</source>
        <translation>新しいリンク</translation>
    </message>
    <message id="EditHyperlinkDialog__MoveUp">
        <source>Move up</source>
        <translation>上へ移動</translation>
    </message>
    <message id="EditHyperlinkDialog__MoveDown">
        <source>Move down</source>
        <translation>下へ移動</translation>
    </message>
    <message id="EditHyperlinkDialog__Delete">
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message id="ProcessElement__ToolTip">
        <source>Double-click to edit the process.
Hold the A key (or Alt) and drag it onto a station of the floor plan to have the station perform it;
drag it there again to take it away. Where the desktop moves windows with Alt-drag, use the A key.</source>
        <translation>ダブルクリックで工程を編集します。
A キー（または Alt キー）を押したままフロアのステーションへドラッグすると、そのステーションがこの工程を行います。
もう一度ドラッグすると外れます。Alt キーでのドラッグがウィンドウの移動になるデスクトップでは A キーを使ってください。</translation>
    </message>
    <message id="ProcessPane__EmptyHint">
        <source>Right-click here to add a production process; a double-click on one of its processes edits it.</source>
        <translation>ここを右クリックして生産工程を追加します。工程をダブルクリックすると編集できます。</translation>
    </message>
</context>
</TS>
