<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name></name>
    <message id="ProcessAttributePane__Title">
        <source>Process</source>
        <translation>工程</translation>
    </message>
    <message id="ProcessAttributePane__Name">
        <source>Name</source>
        <translation>工程名</translation>
    </message>
    <message id="ProcessAttributePane__Worktime">
        <source>Work time (s)</source>
        <translation>作業時間（秒）</translation>
    </message>
    <message id="ProcessAttributePane__Setup">
        <source>Set-up time (s)</source>
        <translation>段取り時間（秒）</translation>
    </message>
    <message id="ProcessAttributePane__FrequencyExpects">
        <source>Enter items every:seconds separated by commas, such as 10:60,100:600: a minute of work every 10 parts and ten minutes every 100.</source>
        <translation>「個数:秒」を「,」で区切って入力してください。例: 10:60,100:600 は 10 個ごとに 1 分、100 個ごとに 10 分の作業を加えます。</translation>
    </message>
    <message id="ProcessAttributePane__Frequency">
        <source>Frequency</source>
        <translation>頻度</translation>
    </message>
    <message id="ProcessAttributePane__Final">
        <source>Final process</source>
        <translation>最終工程</translation>
    </message>
    <message id="ProcessAttributePane__Inputs">
        <source>Parts taken in</source>
        <translation>投入部品</translation>
    </message>
    <message id="ProcessAttributePane__Outputs">
        <source>Parts given out</source>
        <translation>払出部品</translation>
    </message>
    <message id="ProcessAttributePane__Grid_Id">
        <source>Part id</source>
        <translation>部品ID</translation>
    </message>
    <message id="ProcessAttributePane__Grid_Name">
        <source>Part name</source>
        <translation>部品名</translation>
    </message>
    <message id="ProcessAttributePane__Grid_Quantity">
        <source>Quantity</source>
        <translation>数量</translation>
    </message>
    <message id="ProcessAttributePane__Grid_Production">
        <source>Made</source>
        <translation>生産数</translation>
    </message>
    <message id="ProcessAttributePane__Process_InputGrid_LocalIn">
        <source>Own inputs</source>
        <translation>自工程の投入</translation>
    </message>
    <message id="ProcessAttributePane__Process_OutputGrid_LocalOut">
        <source>Own outputs</source>
        <translation>自工程の払出</translation>
    </message>
    <message id="ProcessAttributePane__Process_OutputGrid_FinalProduction">
        <source>Final product</source>
        <translation>最終製品</translation>
    </message>
    <message id="ProcessAttributePane__Process_InputGrid_AddIOPart">
        <source>Add input part</source>
        <translation>投入部品を追加</translation>
    </message>
    <message id="ProcessAttributePane__Process_InputGrid_DeleteIOPart">
        <source>Delete input part</source>
        <translation>投入部品を削除</translation>
    </message>
    <message id="ProcessAttributePane__Process_OutputGrid_AddIOPart">
        <source>Add output part</source>
        <translation>払出部品を追加</translation>
    </message>
    <message id="ProcessAttributePane__Process_OutputGrid_DeleteIOPart">
        <source>Delete output part</source>
        <translation>払出部品を削除</translation>
    </message>
</context>
</TS>
