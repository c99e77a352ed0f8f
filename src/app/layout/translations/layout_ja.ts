<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name></name>
    <message id="LayoutPane__LayoutName_ToolTip">
        <source>Layout properties</source>
        <translation>レイアウトのプロパティ</translation>
    </message>
    <message id="LayoutPane__ButtonRefresh_ToolTip">
        <source>Fit the floor into the view</source>
        <translation>フロア全体を表示</translation>
    </message>
    <message id="LayoutCanvas__CreateStation">
        <source>Create station</source>
        <translation>ステーションを作成</translation>
    </message>
    <message id="LayoutCanvas__DuplicateStation">
        <source>Duplicate selection</source>
        <translation>選択した要素を複製</translation>
    </message>
    <message id="LayoutCanvas__CreateNode">
        <source>Create node</source>
        <translation>ノードを作成</translation>
    </message>
    <message id="LayoutCanvas__HideGrid">
        <source>Hide grid</source>
        <translation>グリッドを隠す</translation>
    </message>
    <message id="LayoutCanvas__ShowGrid">
        <source>Show grid</source>
        <translation>グリッドを表示</translation>
    </message>
    <message id="LayoutCanvas__NotAlignGrid">
        <source>Do not snap to grid</source>
        <translation>グリッドに合わせない</translation>
    </message>
    <message id="LayoutCanvas__AlignGrid">
        <source>Snap to grid</source>
        <translation>グリッドに合わせる</translation>
    </message>
    <message id="LayoutPane__Menu_HideImage">
        <source>Hide background picture</source>
        <translation>背景画像を隠す</translation>
    </message>
    <message id="LayoutPane__Menu_ShowImage">
        <source>Show background picture</source>
        <translation>背景画像を表示</translation>
    </message>
    <message id="LayoutCanvas__Annotation">
        <source>Add note</source>
        <translation>注釈を追加</translation>
    </message>
    <message id="LayoutPane__Menu_Background">
        <source>Background picture...</source>
        <translation>背景画像...</translation>
    </message>
    <message id="LayoutCanvas__ScaleUp">
        <source>Larger names</source>
        <translation>名前を大きく</translation>
    </message>
    <message id="LayoutCanvas__ScaleDown">
        <source>Smaller names</source>
        <translation>名前を小さく</translation>
    </message>
    <message id="LayoutCanvas__ModuleOperation">
        <source>Open module</source>
        <translation>モジュールを開く</translation>
    </message>
    <message id="StationElement__AddPort_NoMoreSpaceError">
        <source>This station has no free place for another port. Make the station larger, or delete a port it no longer needs.</source>
        <translation>このステーションには、これ以上ポートを置く場所がありません。ステーションを大きくするか、不要なポートを削除してください。</translation>
    </message>
    <message id="StationElement__DeleteSelectedAllMessage">
        <source>Delete all selected elements?</source>
        <translation>選択したすべての要素を削除しますか？</translation>
    </message>
    <message id="LayoutPane__InfoStation">
        <source>Station</source>
        <translation>ステーション</translation>
    </message>
</context>
</TS>
