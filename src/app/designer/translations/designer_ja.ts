<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name></name>
    <message id="AgentDesignerDialog__Title">
        <source>Agent designer</source>
        <translation>エージェント設計</translation>
    </message>
    <message id="AgentDesignerDialog__Agents">
        <source>Agents</source>
        <translation>エージェント</translation>
    </message>
    <message id="AgentDesignerDialog__Properties">
        <source>Properties</source>
        <translation>プロパティ</translation>
    </message>
    <message id="AgentDesignerDialog__ColumnName">
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message id="AgentDesignerDialog__ColumnAgentModel">
        <source>Agent model</source>
        <translation>エージェントモデル</translation>
    </message>
    <message id="AgentDesignerDialog__TabAsset">
        <source>Members</source>
        <translation>メンバー</translation>
    </message>
    <message id="AgentDesignerDialog__TabParameter">
        <source>Parameters</source>
        <translation>パラメタ</translation>
    </message>
    <message id="AgentDesignerDialog__Agent_Add">
        <source>Add agent</source>
        <translation>エージェントを追加</translation>
    </message>
    <message id="AgentDesignerDialog__Agent_MoveUp">
        <source>Move up</source>
        <translation>上へ移動</translation>
    </message>
    <message id="AgentDesignerDialog__Agent_MoveDown">
        <source>Move down</source>
        <translation>下へ移動</translation>
    </message>
    <message id="AgentDesignerDialog__Agent_Delete">
        <source>Delete agent</source>
        <translation>エージェントを削除</translation>
    </message>
    <message id="AgentDesignerDialog__AssetColumnName">
        <source>Member name</source>
        <translation>メンバー名</translation>
    </message>
    <message id="AgentDesignerDialog__AssetColumnPersonnelNumber">
        <source>Count</source>
        <translation>人数</translation>
    </message>
    <message id="AgentDesignerDialog__AssetColumnIcon">
        <source>Icon</source>
        <translation>アイコン</translation>
    </message>
    <message id="AgentDesignerDialog__AssetGroupLabel">
        <source>Working-hour group</source>
        <translation>勤務体系</translation>
    </message>
    <message id="AgentDesignerDialog__AssetIconTip">
        <source>Click to show the next icon</source>
        <translation>クリックで次のアイコンに切り替え</translation>
    </message>
    <message id="AgentDesignerDialog__AssetGridHint">
        <source>Right-click to add a member of this agent</source>
        <translation>右クリックでこのエージェントのメンバーを追加します</translation>
    </message>
    <message id="AgentDesignerDialog__Asset_Add">
        <source>Add member</source>
        <translation>メンバーを追加</translation>
    </message>
    <message id="AgentDesignerDialog__Asset_MoveUp">
        <source>Move up</source>
        <translation>上へ移動</translation>
    </message>
    <message id="AgentDesignerDialog__Asset_MoveDown">
        <source>Move down</source>
        <translation>下へ移動</translation>
    </message>
    <message id="AgentDesignerDialog__Asset_MoveForwardToGroup">
        <source>Move to previous group</source>
        <translation>前の勤務体系へ移動</translation>
    </message>
    <message id="AgentDesignerDialog__Asset_MoveToBackwardGroup">
        <source>Move to next group</source>
        <translation>次の勤務体系へ移動</translation>
    </message>
    <message id="AgentDesignerDialog__Asset_Delete">
        <source>Delete member</source>
        <translation>メンバーを削除</translation>
    </message>
    <message id="AgentDesignerDialog__BoolValueTip">
        <source>Click to switch between true and false</source>
        <translation>クリックで true と false を切り替え</translation>
    </message>
    <message id="AgentDesignerDialog__PropertyColumnName">
        <source>Property</source>
        <translation>プロパティ</translation>
    </message>
    <message id="AgentDesignerDialog__PropertyColumnValue">
        <source>Value</source>
        <translation>値</translation>
    </message>
    <message id="AgentDesignerDialog__ScopeOfApplication">
        <source>Scope of application</source>
        <translation>適用範囲</translation>
    </message>
    <message id="AgentDesignerDialog__ScopeTileTip">
        <source>Click to select this arc; selected arcs can be deleted from the scope</source>
        <translation>クリックでアークを選択（選択したアークは適用範囲から削除できます）</translation>
    </message>
    <message id="AgentDesignerDialog__Scope_AddAll">
        <source>Add all arcs</source>
        <translation>全アークを追加</translation>
    </message>
    <message id="AgentDesignerDialog__Scope_AddAllTip">
        <source>Make every arc of the floor plan the scope of application</source>
        <translation>レイアウトの全アークを適用範囲にします</translation>
    </message>
    <message id="AgentDesignerDialog__Scope_AddSelect">
        <source>Add selected arcs</source>
        <translation>選択アークを追加</translation>
    </message>
    <message id="AgentDesignerDialog__Scope_AddSelectTip">
        <source>Add the arcs selected on the floor plan to the scope</source>
        <translation>レイアウトで選択したアークを適用範囲に追加します</translation>
    </message>
    <message id="AgentDesignerDialog__Scope_Delete">
        <source>Delete selected</source>
        <translation>選択を削除</translation>
    </message>
    <message id="AgentDesignerDialog__Scope_DeleteTip">
        <source>Remove the selected arcs from the scope</source>
        <translation>選択したアークを適用範囲から削除します</translation>
    </message>
    <message id="AgentDesignerDialog__FunctionUnit">
        <source>Function units</source>
        <translation>機能ユニット</translation>
    </message>
    <message id="AgentDesignerDialog__FunctionUnit_None">
        <source>No function units to set: add arcs to the scope of application first.</source>
        <translation>設定できる機能ユニットはありません。先に適用範囲へアークを追加してください。</translation>
    </message>
    <message id="AgentDesignerDialog__FunctionUnitColumnPlace">
        <source>Port / node</source>
        <translation>ポート／ノード</translation>
    </message>
    <message id="AgentDesignerDialog__FunctionUnitColumnUnit">
        <source>Function unit</source>
        <translation>機能ユニット</translation>
    </message>
    <message id="AgentDesignerDialog__FunctionUnit_Undefined">
        <source>Undefined</source>
        <translation>未定義</translation>
    </message>
    <message id="AgentDesignerDialog__FunctionUnit_ChangeMessage">
        <source>The settings made for the current choice will be deleted. Change it anyway?</source>
        <translation>現在の選択で設定した内容は削除されます。変更してよろしいですか？</translation>
    </message>
    <message id="AgentDesignerDialog__FunctionUnit_Parameter_Add">
        <source>Add row</source>
        <translation>行を追加</translation>
    </message>
    <message id="AgentDesignerDialog__FunctionUnit_Parameter_MoveUp">
        <source>Move up</source>
        <translation>上へ移動</translation>
    </message>
    <message id="AgentDesignerDialog__FunctionUnit_Parameter_MoveDown">
        <source>Move down</source>
        <translation>下へ移動</translation>
    </message>
    <message id="AgentDesignerDialog__FunctionUnit_Parameter_Delete">
        <source>Delete row</source>
        <translation>行を削除</translation>
    </message>
    <message id="AgentDesignerDialog__InteractivePassageTable_Add">
        <source>Add row</source>
        <translation>行を追加</translation>
    </message>
    <message id="AgentDesignerDialog__InteractivePassageTable_MoveUp">
        <source>Move up</source>
        <translation>上へ移動</translation>
    </message>
    <message id="AgentDesignerDialog__InteractivePassageTable_MoveDown">
        <source>Move down</source>
        <translation>下へ移動</translation>
    </message>
    <message id="AgentDesignerDialog__InteractivePassageTable_Delete">
        <source>Delete row</source>
        <translation>行を削除</translation>
    </message>
    <message id="AgentDesignerDialog__Validate_ErrorMessage">
        <source>The value is not valid.</source>
        <translation>入力値が正しくありません。</translation>
    </message>
    <message id="AgentDesignerDialog__Validate_ZeroErrorMessage">
        <source>Enter a number of 1 or more.</source>
        <translation>1以上の数値を入力してください。</translation>
    </message>
    <message id="AgentDesignerDialog__Validate_EmptyMessage">
        <source>Enter a name.</source>
        <translation>名称を入力してください。</translation>
    </message>
    <message id="WorkingHourGroupSelectDialog__Title">
        <source>Add members</source>
        <translation>メンバーの追加</translation>
    </message>
    <message id="WorkingHourGroupSelectDialog__Note">
        <source>Tick the working-hour groups in which a new member is to be added.</source>
        <translation>新しいメンバーを追加する勤務体系を選んでください。</translation>
    </message>
    <message id="WorkingHourGroupSelectDialog__Select">
        <source>Add</source>
        <translation>追加</translation>
    </message>
</context>
</TS>
