<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name></name>
    <message id="BulkSettingsDialog__DisplayMode_ReadOnly">
        <source>Read only: another grid is being edited</source>
        <translation>閲覧のみ：別の表を編集中です</translation>
    </message>
    <message id="BulkSettingsDialog__DisplayMode_Writing">
        <source>Editing</source>
        <translation>編集中</translation>
    </message>
    <message id="BulkSettingsDialog__DefaultErrorMessage">
        <source>The value could not be set.</source>
        <translation>値を設定できませんでした。</translation>
    </message>
    <message id="BulkSettingsDialog__InputFailed_EmptyErrorMessage">
        <source>A value is required.</source>
        <translation>値を入力してください。</translation>
    </message>
    <message id="BulkSettingsDialog__InputFailed_ConvertErrorMessage">
        <source>The value does not fit this column.</source>
        <translation>この列に合わない値です。</translation>
    </message>
    <message id="BulkSettingsDialog__InputFailed_NoReferencedDataMessage">
        <source>No object of that name exists.</source>
        <translation>その名前の対象がありません。</translation>
    </message>
    <message id="BulkSettingsDialog__InputFailed_ColorFormatErrorMessage">
        <source>Enter a colour as four whole numbers separated by commas (A,R,G,B).</source>
        <translation>色はカンマで区切った4つの整数 (A,R,G,B) で入力してください。</translation>
    </message>
    <message id="BulkSettingsDialog__InputFailed_FormatErrorMessage">
        <source>Enter the kind and the name separated by a colon, as in Port:P1.</source>
        <translation>種類と名前をコロンで区切って入力してください（例 Port:P1）。</translation>
    </message>
    <message id="BulkSettingsDialog__InputFailed_KeyNotFoundMessage">
        <source>The name was not found.</source>
        <translation>名前が見つかりません。</translation>
    </message>
    <message id="BulkSettingsDialog__InputFailed_TypeNotFoundMessage">
        <source>This column cannot refer to that kind of object.</source>
        <translation>この列はその種類の対象を参照できません。</translation>
    </message>
    <message id="BulkSettingsDialog__InputFailed_ThereIsNoDataMessage">
        <source>There is no object to set the value on.</source>
        <translation>値を設定する対象がありません。</translation>
    </message>
    <message id="BulkSettingsDialog__InputAlert_ThisWordIsUsedMessage">
        <source>This name is already used on a layout.</source>
        <translation>この名前はレイアウトで既に使われています。</translation>
    </message>
    <message id="BulkSettingsDialog__ImportFailed_DontChangeValueMessage">
        <source>This column is read only; its value must not change.</source>
        <translation>この列は読み取り専用のため、値を変更できません。</translation>
    </message>
    <message id="BulkSettingsDialog__ProcessingFailed_ErrorMessage">
        <source>The operation failed.</source>
        <translation>処理に失敗しました。</translation>
    </message>
    <message id="BulkSettingsDialog__ProductRegistered_ErrorMessage">
        <source>A product of that name is already registered.</source>
        <translation>同じ名前の製品が既に登録されています。</translation>
    </message>
    <message id="BulkSettingsDialog__DataGetFailed_ErrorMessage">
        <source>The data could not be read.</source>
        <translation>データを取得できませんでした。</translation>
    </message>
    <message id="BulkSettingsDialog__AddFailed_ErrorMessage">
        <source>The row could not be added.</source>
        <translation>行を追加できませんでした。</translation>
    </message>
    <message id="BulkSettingsDialog__ExportFailed_ErrorMessage">
        <source>There is nothing to copy.</source>
        <translation>コピーするデータがありません。</translation>
    </message>
    <message id="BulkSettingsDialog__Export_Done">
        <source>Copied to the clipboard.</source>
        <translation>クリップボードにコピーしました。</translation>
    </message>
    <message id="BulkSettingsDialog__Import_Done">
        <source>The pasted text was loaded.</source>
        <translation>貼り付けたテキストを読み込みました。</translation>
    </message>
    <message id="BulkSettingsDialog__Preset_Stations">
        <source>Stations</source>
        <translation>ステーション</translation>
    </message>
    <message id="BulkSettingsDialog__Preset_StationActivities">
        <source>Station activities</source>
        <translation>ステーションアクティビティ</translation>
    </message>
    <message id="BulkSettingsDialog__Preset_TransportActivities">
        <source>Transport activities</source>
        <translation>搬送アクティビティ</translation>
    </message>
    <message id="BulkSettingsDialog__Preset_Members">
        <source>Members</source>
        <translation>メンバー</translation>
    </message>
    <message id="BulkSettingsDialog__Preset_Toolings">
        <source>Toolings</source>
        <translation>治具</translation>
    </message>
    <message id="BulkSettingsDialog__Preset_Orders">
        <source>Orders</source>
        <translation>オーダー</translation>
    </message>
    <message id="BulkSettingsDialog__Preset_Import">
        <source>Import</source>
        <translation>貼り付け</translation>
    </message>
    <message id="BulkSettingsDialog__InputFailed_NotAValidValue">
        <source>"{0}" is not a valid {1}.</source>
        <translation>「{0}」は{1}として読めません。</translation>
    </message>
    <message id="BulkSettingsDialog__ValueKind_Boolean">
        <source>Boolean</source>
        <translation>真偽値 (True/False)</translation>
    </message>
    <message id="BulkSettingsDialog__ValueKind_Int32">
        <source>Int32</source>
        <translation>整数</translation>
    </message>
    <message id="BulkSettingsDialog__ValueKind_Int64">
        <source>Int64</source>
        <translation>整数</translation>
    </message>
    <message id="BulkSettingsDialog__ValueKind_Double">
        <source>Double</source>
        <translation>数値</translation>
    </message>
    <message id="BulkSettingsDialog__ValueKind_DateTime">
        <source>DateTime</source>
        <translation>日時 (年/月/日 時:分:秒)</translation>
    </message>
</context>
</TS>
