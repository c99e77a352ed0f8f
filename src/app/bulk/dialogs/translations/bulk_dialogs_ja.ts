<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name></name>
    <message id="BulkSettingPresetDialog__Title">
        <source>Bulk settings</source>
        <translation>一括設定</translation>
    </message>
    <message id="BulkSettingPresetDialog__ProjectTree">
        <source>Project items</source>
        <translation>プロジェクトの項目</translation>
    </message>
    <message id="BulkSettingPresetDialog__Presets">
        <source>Presets</source>
        <translation>プリセット</translation>
    </message>
    <message id="BulkSettingPresetDialog__PresetsTip">
        <source>Click a preset to show its items; double-click one of your own to rename it</source>
        <translation>クリックで項目を表示、自作のプリセットはダブルクリックで名前を変更</translation>
    </message>
    <message id="BulkSettingPresetDialog__DefaultPresetTip">
        <source>A preset that comes with the application</source>
        <translation>標準のプリセット</translation>
    </message>
    <message id="BulkSettingPresetDialog__UserPresetTip">
        <source>Your preset; double-click to rename it</source>
        <translation>ユーザーのプリセット (ダブルクリックで名前を変更)</translation>
    </message>
    <message id="BulkSettingPresetDialog__Overwrite">
        <source>Overwrite</source>
        <translation>上書き保存</translation>
    </message>
    <message id="BulkSettingPresetDialog__OverwriteTip">
        <source>Store the ticked items in this preset</source>
        <translation>チェックした項目をこのプリセットに保存</translation>
    </message>
    <message id="BulkSettingPresetDialog__SaveAs">
        <source>Save as new</source>
        <translation>新規保存</translation>
    </message>
    <message id="BulkSettingPresetDialog__SaveAsTip">
        <source>Keep the ticked items as a new preset</source>
        <translation>チェックした項目を新しいプリセットとして保存</translation>
    </message>
    <message id="BulkSettingPresetDialog__Delete">
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message id="BulkSettingPresetDialog__DeleteTip">
        <source>Delete this preset</source>
        <translation>このプリセットを削除</translation>
    </message>
    <message id="BulkSettingPresetDialog__Import">
        <source>Paste</source>
        <translation>貼り付け</translation>
    </message>
    <message id="BulkSettingPresetDialog__ImportTip">
        <source>Open a grid with the table copied to the clipboard</source>
        <translation>クリップボードの表を一覧で開く</translation>
    </message>
    <message id="BulkSettingPresetDialog__Open">
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message id="BulkSettingPresetDialog__OpenTip">
        <source>Open a grid of the ticked items</source>
        <translation>チェックした項目を一覧で開く</translation>
    </message>
    <message id="BulkSettingsDialog__Title">
        <source>Bulk settings:</source>
        <translation>一括設定:</translation>
    </message>
    <message id="BulkSettingsDialog__Alert_AddDone">
        <source>A row was added.</source>
        <translation>行を追加しました。</translation>
    </message>
    <message id="BulkSettingsDialog__Alert_BeingEdited">
        <source>This grid is being edited. Apply or cancel its changes first.</source>
        <translation>この一覧は編集中です。先に変更を適用するか取り消してください。</translation>
    </message>
    <message id="BulkSettingsDialog__Alert_DiscardRowEdits">
        <source>The changes to the row were undone.</source>
        <translation>行の変更を元に戻しました。</translation>
    </message>
    <message id="BulkSettingsDialog__Alert_SelectEditMode">
        <source>Another grid is being edited. Apply or cancel its changes first.</source>
        <translation>別の一覧が編集中です。先にその変更を適用するか取り消してください。</translation>
    </message>
    <message id="BulkSettingsDialog__Button_Apply">
        <source>Apply</source>
        <translation>適用</translation>
    </message>
    <message id="BulkSettingsDialog__Button_ApplyTip">
        <source>Write the changes into the project</source>
        <translation>変更をプロジェクトに反映</translation>
    </message>
    <message id="BulkSettingsDialog__Button_Cancel">
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message id="BulkSettingsDialog__Button_CancelTip">
        <source>Discard the changes</source>
        <translation>変更を破棄</translation>
    </message>
    <message id="BulkSettingsDialog__Button_Export">
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message id="BulkSettingsDialog__Button_ExportTip">
        <source>Copy every row to the clipboard, to edit and paste back</source>
        <translation>全行をクリップボードにコピー (編集して貼り付けできます)</translation>
    </message>
    <message id="BulkSettingsDialog__DeleteFailed_ErrorMessage">
        <source>The row could not be deleted.</source>
        <translation>行を削除できませんでした。</translation>
    </message>
    <message id="BulkSettingsDialog__MenuFlyoutItem_Add">
        <source>Add row</source>
        <translation>行を追加</translation>
    </message>
    <message id="BulkSettingsDialog__MenuFlyoutItem_Delete">
        <source>Delete row</source>
        <translation>行を削除</translation>
    </message>
    <message id="BulkSettingsDialog__RecordCount_Display">
        <source>Shown: </source>
        <translation>表示: </translation>
    </message>
    <message id="BulkSettingsDialog__RecordCount_Filtered">
        <source>Filtered: </source>
        <translation>抽出: </translation>
    </message>
    <message id="BulkSettingsDialog__RecordCount_All">
        <source>All: </source>
        <translation>全件: </translation>
    </message>
    <message id="ContentDialog__Alert_DiscardEditedData">
        <source>The changes will be discarded. Continue?</source>
        <translation>変更内容は破棄されます。よろしいですか?</translation>
    </message>
    <message id="MsgDialog__BulkSettingsImportResults_Alert_CancelProcessing">
        <source>The paste was cancelled.</source>
        <translation>貼り付けを中止しました。</translation>
    </message>
    <message id="MsgDialog__BulkSettingsImportResults_ResultsTitle">
        <source>Paste checks</source>
        <translation>貼り付けのチェック結果</translation>
    </message>
    <message id="MsgDialog__BulkSettingsImportResults_OK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="MsgDialog__BulkSettingsImportResults_NG">
        <source>Failed</source>
        <translation>NG</translation>
    </message>
    <message id="MsgDialog__BulkSettingsImportResults_PJFormatCheck">
        <source>Text format</source>
        <translation>テキスト形式</translation>
    </message>
    <message id="MsgDialog__BulkSettingsImportResults_PJInfoCheckSum">
        <source>Checksum</source>
        <translation>チェックサム</translation>
    </message>
    <message id="MsgDialog__BulkSettingsImportResults_RowFomatAndMandatoryCheck">
        <source>Rows and required values</source>
        <translation>行の形式と必須項目</translation>
    </message>
    <message id="MsgDialog__BulkSettingsImportResults_ErrorItem">
        <source>Item</source>
        <translation>項目</translation>
    </message>
    <message id="MsgDialog__BulkSettingsImportResults_InputValue">
        <source>Value</source>
        <translation>入力値</translation>
    </message>
    <message id="MsgDialog__BulkSettingsImportResults_ErrorContents">
        <source>Error</source>
        <translation>エラー内容</translation>
    </message>
</context>
</TS>
