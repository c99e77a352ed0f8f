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
    <message id="ExTextBoxControl__Restore">
        <source>Restore the original value</source>
        <translation>元の値に戻す</translation>
    </message>
</context>
</TS>
