<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name></name>
    <message id="MsgDialog__Ok">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="MsgDialog__Cancel">
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message id="MsgDialog__Yes">
        <source>Yes</source>
        <translation>はい</translation>
    </message>
    <message id="MsgDialog__No">
        <source>No</source>
        <translation>いいえ</translation>
    </message>
    <message id="MsgDialog__Close">
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message id="MsgDialog__CopyClipboard">
        <source>Copy to clipboard</source>
        <translation>クリップボードにコピー</translation>
    </message>
    <message id="ExTextBoxControl__ExpectsPositiveInteger">
        <source>Enter a whole number of 0 or more.</source>
        <translation>0 以上の整数を入力してください。</translation>
    </message>
    <message id="ExTextBoxControl__ExpectsInteger">
        <source>Enter a whole number.</source>
        <translation>整数を入力してください。</translation>
    </message>
    <message id="ExTextBoxControl__ExpectsIntegerWithin">
        <source>Enter a whole number from {0} to {1}.</source>
        <translation>{0} から {1} までの整数を入力してください。</translation>
    </message>
    <message id="ExTextBoxControl__ExpectsPositiveDecimal">
        <source>Enter a number of 0 or more.</source>
        <translation>0 以上の数値を入力してください。</translation>
    </message>
    <message id="ExTextBoxControl__ExpectsDecimal">
        <source>Enter a number.</source>
        <translation>数値を入力してください。</translation>
    </message>
    <message id="ExTextBoxControl__ExpectsBoolean">
        <source>Enter true or false.</source>
        <translation>true または false を入力してください。</translation>
    </message>
    <message id="ExTextBoxControl__ExpectsTime">
        <source>Enter a time of day as H:mm, such as 8:30.</source>
        <translation>時刻を H:mm の形で入力してください（例: 8:30）。</translation>
    </message>
    <message id="ExTextBoxControl__ExpectsSecond">
        <source>Enter a time of day as H:mm:ss, such as 8:30:00.</source>
        <translation>時刻を H:mm:ss の形で入力してください（例: 8:30:00）。</translation>
    </message>
    <message id="ExTextBoxControl__ExpectsTime24">
        <source>Enter hours and minutes as h:mm, such as 30:15.</source>
        <translation>時間と分を h:mm の形で入力してください（例: 30:15）。</translation>
    </message>
    <message id="ExTextBoxControl__ExpectsTime48">
        <source>Enter hours up to 47 and minutes as h:mm, such as 30:15.</source>
        <translation>47 以下の時間と分を h:mm の形で入力してください（例: 30:15）。</translation>
    </message>
    <message id="ExTextBoxControl__ExpectsText">
        <source>Enter a value: this field cannot be empty.</source>
        <translation>値を入力してください。この欄は空にできません。</translation>
    </message>
    <message id="ExTextBoxControl__GivenBack">
        <source>“{0}” was not taken. {1}</source>
        <translation>「{0}」は受け付けられませんでした。{1}</translation>
    </message>
    <message id="ExTextBoxControl__Restore">
        <source>Restore the original value</source>
        <translation>元の値に戻す</translation>
    </message>
    <message id="ExDataGridFilterDialog__OneCharacter">
        <source>? stands for any one character</source>
        <translation>? は任意の 1 文字</translation>
    </message>
    <message id="ExDataGridFilterDialog__String">
        <source>* stands for any run of characters</source>
        <translation>* は任意の文字列</translation>
    </message>
    <message id="ColumnHeadersFilter__Clear">
        <source>Clear all filters</source>
        <translation>すべてのフィルターをクリア</translation>
    </message>
    <message id="ColumnHeadersFilter__SortAtoZ">
        <source>Sort A to Z</source>
        <translation>昇順に並べ替え</translation>
    </message>
    <message id="ColumnHeadersFilter__SortZtoA">
        <source>Sort Z to A</source>
        <translation>降順に並べ替え</translation>
    </message>
    <message id="ColumnHeadersFilter__Contains">
        <source>Contains</source>
        <translation>含む</translation>
    </message>
    <message id="ColumnHeadersFilter__NotContains">
        <source>Does not contain</source>
        <translation>含まない</translation>
    </message>
    <message id="ExDataGrid__FilterButton">
        <source>Filter and sort this column</source>
        <translation>この列を絞り込み・並べ替え</translation>
    </message>
    <message id="DialogFloatingContent__Close">
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message id="RowTable__New">
        <source>New</source>
        <translation>新規</translation>
    </message>
    <message id="RowTable__Up">
        <source>Move up</source>
        <translation>上へ移動</translation>
    </message>
    <message id="RowTable__Down">
        <source>Move down</source>
        <translation>下へ移動</translation>
    </message>
    <message id="RowTable__Delete">
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message id="RowTable__Refused">
        <source>This value was not accepted</source>
        <translation>この値は受け付けられません</translation>
    </message>
    <message id="AbstractAttributeSubDialog__Fold">
        <source>Fold or unfold the working-hour groups below</source>
        <translation>下位の勤務体系を折りたたむ・展開する</translation>
    </message>
    <message id="ComboBoxColorPicker__Transparent">
        <source>Transparent</source>
        <translation>透明</translation>
    </message>
    <message id="FilePick__ExportedFiles">
        <source>Exported files</source>
        <translation>エクスポートしたファイル</translation>
    </message>
</context>
</TS>
