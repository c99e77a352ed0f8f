<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name></name>
    <message id="AnnotationElement__DeleteAnnotation">
        <source>Delete note</source>
        <translation>注釈を削除</translation>
    </message>
    <message id="StationBorder__CreatePort">
        <source>Add port</source>
        <translation>ポートを追加</translation>
    </message>
    <message id="StationBorder__DeleteStation">
        <source>Delete station</source>
        <translation>ステーションを削除</translation>
    </message>
    <message id="StationBorder__EditHyperlink">
        <source>Edit links…</source>
        <translation>リンクを編集…</translation>
    </message>
    <message id="StationElement__StaticTransDeleteMessage">
        <source>This station cannot be deleted: a static transport uses one of its ports. Take the port out of that transport's stops first.</source>
        <translation>このステーションは削除できません。定期搬送がそのポートを使っています。先にその定期搬送の停止位置からポートを外してください。</translation>
    </message>
    <message id="StationElement__DeletePortMessage">
        <source>The arcs and ports that belong to it will be deleted too. Delete?</source>
        <translation>これにつながるアークとポートも削除されます。削除しますか？</translation>
    </message>
    <message id="StationElement__AddPort_NoMoreSpaceError">
        <source>This station has no free place for another port. Make the station larger, or delete a port it no longer needs.</source>
        <translation>このステーションには、これ以上ポートを置く場所がありません。ステーションを大きくするか、不要なポートを削除してください。</translation>
    </message>
    <message id="StationElement__DeleteSelectedAllMessage">
        <source>Delete all selected elements?</source>
        <translation>選択したすべての要素を削除しますか？</translation>
    </message>
    <message id="NodeElement__AgentDeleteMessage">
        <source>This cannot be deleted: it lies on arcs in the scope of application of the agent named below. In the agent designer, select that agent and remove those arcs from its scope of application first.</source>
        <translation>削除できません。下に示すエージェントの適用範囲のアークに含まれています。先にエージェント設計でそのエージェントを選び、適用範囲からそのアークを削除してください。</translation>
    </message>
    <message id="NodeElement__StaticTransDeleteMessage">
        <source>This node cannot be changed: a static transport runs through it. Take it out of that transport's stops and routes first.</source>
        <translation>このノードは変更できません。定期搬送の経路に含まれています。先にその定期搬送の停止位置と経路から外してください。</translation>
    </message>
    <message id="NodeElement__MergeMessage">
        <source>Merge node {0} into node {1}?</source>
        <translation>ノード {0} をノード {1} に統合しますか？</translation>
    </message>
    <message id="NodeEllipse__DeleteNode">
        <source>Delete node</source>
        <translation>ノードを削除</translation>
    </message>
    <message id="PortElement__StaticTransDeleteMessage">
        <source>This port cannot be deleted: a static transport uses it as a stop. Take it out of that transport's stops first.</source>
        <translation>このポートは削除できません。定期搬送の停止位置として使われています。先にその定期搬送の停止位置から外してください。</translation>
    </message>
    <message id="PortElement__AgentDeleteMessage">
        <source>This port cannot be deleted: it lies on arcs in the scope of application of the agent named below. In the agent designer, select that agent and remove those arcs from its scope of application first.</source>
        <translation>このポートは削除できません。下に示すエージェントの適用範囲のアークに含まれています。先にエージェント設計でそのエージェントを選び、適用範囲からそのアークを削除してください。</translation>
    </message>
    <message id="PortBorder__PortNode_ReSearch">
        <source>Find the path link again</source>
        <translation>経路へのリンクを再検索</translation>
    </message>
    <message id="PortBorder__DeletePort">
        <source>Delete port</source>
        <translation>ポートを削除</translation>
    </message>
    <message id="ArcLinkElement__Arc_RouteSplit">
        <source>Split at a new node</source>
        <translation>新しいノードで分割</translation>
    </message>
    <message id="ArcLinkElement__DeleteLink">
        <source>Delete arc</source>
        <translation>アークを削除</translation>
    </message>
</context>
</TS>
