<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="AnnotationElement__DeleteAnnotation">
        <source>Delete note</source>
        <translation>Delete note</translation>
    </message>
    <message id="StationBorder__CreatePort">
        <source>Add port</source>
        <translation>Add port</translation>
    </message>
    <message id="StationBorder__DeleteStation">
        <source>Delete station</source>
        <translation>Delete station</translation>
    </message>
    <message id="StationBorder__EditHyperlink">
        <source>Edit links…</source>
        <translation>Edit links…</translation>
    </message>
    <message id="StationElement__StaticTransDeleteMessage">
        <source>This station cannot be deleted: a static transport uses one of its ports. Take the port out of that transport's stops first.</source>
        <translation>This station cannot be deleted: a static transport uses one of its ports. Take the port out of that transport's stops first.</translation>
    </message>
    <message id="StationElement__DeletePortMessage">
        <source>The arcs and ports that belong to it will be deleted too. Delete?</source>
        <translation>The arcs and ports that belong to it will be deleted too. Delete?</translation>
    </message>
    <message id="StationElement__AddPort_NoMoreSpaceError">
        <source>This station has no free place for another port. Make the station larger, or delete a port it no longer needs.</source>
        <translation>This station has no free place for another port. Make the station larger, or delete a port it no longer needs.</translation>
    </message>
    <message id="StationElement__DeleteSelectedAllMessage">
        <source>Delete all selected elements?</source>
        <translation>Delete all selected elements?</translation>
    </message>
    <message id="NodeElement__AgentDeleteMessage">
        <source>This cannot be deleted: it lies on arcs in the scope of application of the agent named below. In the agent designer, select that agent and remove those arcs from its scope of application first.</source>
        <translation>This cannot be deleted: it lies on arcs in the scope of application of the agent named below. In the agent designer, select that agent and remove those arcs from its scope of application first.</translation>
    </message>
    <message id="NodeElement__StaticTransDeleteMessage">
        <source>This node cannot be changed: a static transport runs through it. Take it out of that transport's stops and routes first.</source>
        <translation>This node cannot be changed: a static transport runs through it. Take it out of that transport's stops and routes first.</translation>
    </message>
    <message id="NodeElement__MergeMessage">
        <source>Merge node {0} into node {1}?</source>
        <translation>Merge node {0} into node {1}?</translation>
    </message>
    <message id="NodeEllipse__DeleteNode">
        <source>Delete node</source>
        <translation>Delete node</translation>
    </message>
    <message id="PortElement__StaticTransDeleteMessage">
        <source>This port cannot be deleted: a static transport uses it as a stop. Take it out of that transport's stops first.</source>
        <translation>This port cannot be deleted: a static transport uses it as a stop. Take it out of that transport's stops first.</translation>
    </message>
    <message id="PortElement__AgentDeleteMessage">
        <source>This port cannot be deleted: it lies on arcs in the scope of application of the agent named below. In the agent designer, select that agent and remove those arcs from its scope of application first.</source>
        <translation>This port cannot be deleted: it lies on arcs in the scope of application of the agent named below. In the agent designer, select that agent and remove those arcs from its scope of application first.</translation>
    </message>
    <message id="PortBorder__PortNode_ReSearch">
        <source>Find the path link again</source>
        <translation>Find the path link again</translation>
    </message>
    <message id="PortBorder__DeletePort">
        <source>Delete port</source>
        <translation>Delete port</translation>
    </message>
    <message id="ArcLinkElement__Arc_RouteSplit">
        <source>Split at a new node</source>
        <translation>Split at a new node</translation>
    </message>
    <message id="ArcLinkElement__DeleteLink">
        <source>Delete arc</source>
        <translation>Delete arc</translation>
    </message>
</context>
</TS>
