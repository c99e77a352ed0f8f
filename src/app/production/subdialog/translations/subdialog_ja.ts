<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name></name>
    <message id="TransportActivityControlDialog__Title">
        <source>Static transport</source>
        <translation>定期搬送</translation>
    </message>
    <message id="TransportActivityControlDialog__Assignment">
        <source>Assigned:</source>
        <translation>担当:</translation>
    </message>
    <message id="TransportActivityControlDialog__Column_TransportWork_Location">
        <source>Stop</source>
        <translation>停止位置</translation>
    </message>
    <message id="TransportActivityControlDialog__TransportWork_OperationText1">
        <source>Load {0} / {1} s</source>
        <translation>積込 {0} / {1} 秒</translation>
    </message>
    <message id="TransportActivityControlDialog__TransportWork_OperationText2">
        <source>Unload {0} / {1} s</source>
        <translation>荷降 {0} / {1} 秒</translation>
    </message>
    <message id="TransportActivityControlDialog__Location">
        <source>Stop:</source>
        <translation>停止位置:</translation>
    </message>
    <message id="TransportActivityControlDialog__Material">
        <source>Material:</source>
        <translation>搬送物:</translation>
    </message>
    <message id="TransportActivityControlDialog__LoadQuantity">
        <source>Load quantity</source>
        <translation>積込数</translation>
    </message>
    <message id="TransportActivityControlDialog__LoadTime">
        <source>Load time (s)</source>
        <translation>積込時間 (秒)</translation>
    </message>
    <message id="TransportActivityControlDialog__UnloadQuantity">
        <source>Unload quantity</source>
        <translation>荷降数</translation>
    </message>
    <message id="TransportActivityControlDialog__UnloadTime">
        <source>Unload time (s)</source>
        <translation>荷降時間 (秒)</translation>
    </message>
    <message id="TransportActivityControlDialog__Routing">
        <source>Stops and routes…</source>
        <translation>停止位置と経路…</translation>
    </message>
    <message id="TransportActivityControlDialog__RoutingTip">
        <source>Choose the stops of the transport and the routes between them</source>
        <translation>搬送の停止位置と経路を選択します</translation>
    </message>
    <message id="TransportActivityControlDialog__Materials">
        <source>Materials…</source>
        <translation>搬送物…</translation>
    </message>
    <message id="TransportActivityControlDialog__MaterialsTip">
        <source>Choose the parts and products that the transport carries</source>
        <translation>搬送する部品と製品を選択します</translation>
    </message>
    <message id="TransportMaterialDialog__Title">
        <source>Transport materials</source>
        <translation>搬送物</translation>
    </message>
    <message id="TransportMaterialDialog__Available">
        <source>Parts and products</source>
        <translation>部品と製品</translation>
    </message>
    <message id="TransportMaterialDialog__Carried">
        <source>Carried, in this order</source>
        <translation>搬送物 (この順)</translation>
    </message>
    <message id="TransportMaterialDialog__Column_Material">
        <source>Material</source>
        <translation>搬送物</translation>
    </message>
    <message id="TransportMaterialDialog__Select">
        <source>Add →</source>
        <translation>追加 →</translation>
    </message>
    <message id="TransportMaterialDialog__SelectTip">
        <source>Carry the selected parts, after the selected material</source>
        <translation>選択した部品を、選択中の搬送物の後に追加します</translation>
    </message>
    <message id="TransportMaterialDialog__Deselect">
        <source>← Remove</source>
        <translation>← 削除</translation>
    </message>
    <message id="TransportMaterialDialog__DeselectTip">
        <source>Stop carrying the selected materials</source>
        <translation>選択した搬送物を外します</translation>
    </message>
    <message id="TransportMaterialDialog__Update">
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message id="TransportMaterialDialog__Cancel">
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message id="TransportWorkDialog__Title">
        <source>Stops and routes</source>
        <translation>停止位置と経路</translation>
    </message>
    <message id="TransportWorkDialog__Locations">
        <source>Ports and nodes</source>
        <translation>ポートとノード</translation>
    </message>
    <message id="TransportWorkDialog__Stops">
        <source>Stops, in visiting order</source>
        <translation>停止位置 (巡回順)</translation>
    </message>
    <message id="TransportWorkDialog__Select">
        <source>Add →</source>
        <translation>追加 →</translation>
    </message>
    <message id="TransportWorkDialog__SelectTip">
        <source>Add the selected locations as stops, after the selected stop</source>
        <translation>選択した位置を、選択中の停止位置の後に追加します</translation>
    </message>
    <message id="TransportWorkDialog__Deselect">
        <source>← Remove</source>
        <translation>← 削除</translation>
    </message>
    <message id="TransportWorkDialog__DeselectTip">
        <source>Remove the selected stops</source>
        <translation>選択した停止位置を削除します</translation>
    </message>
    <message id="TransportWorkDialog__Column_Location">
        <source>Stop</source>
        <translation>停止位置</translation>
    </message>
    <message id="TransportWorkDialog__Column_Route">
        <source>Route to the next stop</source>
        <translation>次の停止位置への経路</translation>
    </message>
    <message id="TransportWorkDialog__Column_Distance">
        <source>Distance</source>
        <translation>距離</translation>
    </message>
    <message id="TransportWorkDialog__RouteTip">
        <source>The route from this stop to the next</source>
        <translation>この停止位置から次への経路</translation>
    </message>
    <message id="TransportWorkDialog__TotalDistance">
        <source>Total distance: {0}</source>
        <translation>総距離: {0}</translation>
    </message>
    <message id="TransportWorkDialog__MoveUp">
        <source>Move up</source>
        <translation>上へ移動</translation>
    </message>
    <message id="WorkingHourGroupMaster__Menu_MoveDown">
        <source>Move down</source>
        <translation>下へ移動</translation>
    </message>
    <message id="TransportWorkDialog__Update">
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message id="TransportWorkDialog__Cancel">
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message id="WorkingPositionDialog__Title">
        <source>Working position</source>
        <translation>作業位置</translation>
    </message>
    <message id="WorkingPositionDialog__Hint">
        <source>Click on the floor plan where the work is done.</source>
        <translation>作業する位置をレイアウト上でクリックしてください。</translation>
    </message>
    <message id="WorkingPositionDialog__Position">
        <source>Offset:</source>
        <translation>オフセット:</translation>
    </message>
    <message id="WorkingPositionDialog__Reset">
        <source>Reset</source>
        <translation>リセット</translation>
    </message>
    <message id="WorkingPositionDialog__ResetTip">
        <source>Clear the working position</source>
        <translation>作業位置をクリアします</translation>
    </message>
    <message id="AssetsAssignmentsDialog__Title">
        <source>Assignments</source>
        <translation>割り当て</translation>
    </message>
    <message id="AssetsAssignmentsDialog__Groups">
        <source>Working-hour groups</source>
        <translation>勤務体系</translation>
    </message>
    <message id="AssetsAssignmentsDialog__Members">
        <source>Members</source>
        <translation>メンバー</translation>
    </message>
    <message id="AssetsAssignmentsDialog__NoGroup">
        <source>The project has no working-hour group yet. Add one under Masters › Working hours, then give it members in the Agent designer.</source>
        <translation>勤務体系がまだありません。勤務体系マスタで追加し、エージェント設計でメンバーを加えてください。</translation>
    </message>
    <message id="AssetsAssignmentsDialog__NoMember">
        <source>This working-hour group has no member yet. Give it members in the Agent designer.</source>
        <translation>この勤務体系にはまだメンバーがいません。エージェント設計でメンバーを加えてください。</translation>
    </message>
    <message id="AssetsAssignmentsDialog__NumberOfWorkers">
        <source>Workers</source>
        <translation>作業者数</translation>
    </message>
    <message id="AssetsAssignmentsDialog__Plus">
        <source>One more worker</source>
        <translation>作業者を1人増やします</translation>
    </message>
    <message id="AssetsAssignmentsDialog__Minus">
        <source>One worker less</source>
        <translation>作業者を1人減らします</translation>
    </message>
    <message id="AssetsAssignmentsDialog__Behavior">
        <source>Behaviour</source>
        <translation>作業者の行動</translation>
    </message>
    <message id="AssetsAssignmentsDialog__BehaviorText">
        <source>Further text of the behaviour</source>
        <translation>行動の追加テキスト</translation>
    </message>
    <message id="AssetsAssignmentsDialog__Update">
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message id="AssetsAssignmentsDialog__Cancel">
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message id="ContentDialog__Confirm_Title">
        <source>Confirm</source>
        <translation>確認</translation>
    </message>
    <message id="ContentDialog__Alert_MeetsTheNumberOfWorkers">
        <source>The selected working-hour groups and members have fewer workers than the activity needs. Tick more of them, or lower the number of workers.</source>
        <translation>選択した勤務体系とメンバーの人数が、必要な作業者数に足りません。選択を増やすか、作業者数を減らしてください。</translation>
    </message>
    <message id="BulkSettingPresetDialog__Button_Apply">
        <source>Apply</source>
        <translation>適用</translation>
    </message>
    <message id="BulkSettingPresetDialog__Button_Cancel">
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message id="PresetNameEditDialog__Title">
        <source>Preset name</source>
        <translation>プリセット名</translation>
    </message>
    <message id="ProductIndividualDialog__Title">
        <source>Product variants</source>
        <translation>製品別設定</translation>
    </message>
    <message id="ProductIndividualDialog__Parts">
        <source>Parts</source>
        <translation>部品</translation>
    </message>
    <message id="ProductIndividualDialog__Property">
        <source>Properties</source>
        <translation>プロパティ</translation>
    </message>
    <message id="ProductIndividualDialog__ProductionProcess">
        <source>Production process</source>
        <translation>生産工程</translation>
    </message>
    <message id="ProductIndividualDialog__Process">
        <source>Process</source>
        <translation>工程</translation>
    </message>
    <message id="ProductIndividualDialog__Product">
        <source>Product</source>
        <translation>製品</translation>
    </message>
    <message id="ProductIndividualDialog__PartsFilter">
        <source>Part</source>
        <translation>部品</translation>
    </message>
    <message id="ProductIndividualDialog__PropertyType">
        <source>Property</source>
        <translation>プロパティ</translation>
    </message>
    <message id="ProductIndividualDialog__Property_WorkTime">
        <source>Work time</source>
        <translation>作業時間</translation>
    </message>
    <message id="ProductIndividualDialog__Property_Setup">
        <source>Setup time</source>
        <translation>段取時間</translation>
    </message>
    <message id="ProductIndividualDialog__Property_Frequency">
        <source>Frequency</source>
        <translation>頻度</translation>
    </message>
    <message id="ProductIndividualDialog__Property_Col_Process">
        <source>Process</source>
        <translation>工程</translation>
    </message>
    <message id="ProductIndividualDialog__Property_Col_Default">
        <source>Default</source>
        <translation>標準</translation>
    </message>
    <message id="ProductIndividualDialog__Property_Click_Default">
        <source>Reset to default</source>
        <translation>標準値に戻す</translation>
    </message>
    <message id="ProductIndividualDialog__Parts_Col_Process">
        <source>Process</source>
        <translation>工程</translation>
    </message>
    <message id="ProductIndividualDialog__Parts_Col_Output">
        <source>To / from</source>
        <translation>搬送先・元</translation>
    </message>
    <message id="ProductIndividualDialog__Parts_Col_Default">
        <source>Default</source>
        <translation>標準</translation>
    </message>
    <message id="ProductIndividualDialog__Parts_Col_Id">
        <source>Part ID</source>
        <translation>部品ID</translation>
    </message>
    <message id="ProductIndividualDialog__Parts_Col_Name">
        <source>Part name</source>
        <translation>部品名</translation>
    </message>
    <message id="ProductIndividualDialog__Parts_Col_Quantity">
        <source>Quantity</source>
        <translation>数量</translation>
    </message>
    <message id="ProductIndividualDialog__Parts_Click_Default">
        <source>Reset to default</source>
        <translation>標準値に戻す</translation>
    </message>
</context>
</TS>
