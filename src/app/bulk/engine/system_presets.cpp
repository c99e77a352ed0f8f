/*
 * Supplies one fixed XML text of named presets, each a display name with the node paths it
 * selects. A path names members from the root down, with Project first and a slash between
 * segments, which is a form ResolveNodePathTexts can split. Apart from Stations, which adds the
 * name of the layout above, the paths of a preset share one parent. Nothing here checks a path
 * against the project tree, so a member renamed in the model must be renamed here too.
 * ResolveNodePaths stops at the last segment it finds: with Stations unknown,
 * Project/Layouts/Stations/X would give the Layouts node.
 */
#include "app/bulk/engine/preset_factory.h"

namespace quorvik::app {

// The presets that come with the application: the grids an engineer reaches for first.
const std::string& PresetFactory::SystemPreset()
{
    // Built once, on the first call; C++ makes the initialization of a local static safe across
    // threads. The XML declaration has to be the very first characters of the document, so no line
    // break or space may slip in after the opening parenthesis. Quotes need no escaping in the raw
    // literal, which ends at the first closing parenthesis followed by xml and a quote.
    static const std::string xml = R"xml(<?xml version="1.0" encoding="utf-8"?>
<SystemPresets>
  <PresetItem>
    <DisplayName>Stations</DisplayName>
    <NodePathList>
      <SelectedNodePath>Project/Layouts/Name</SelectedNodePath>
      <SelectedNodePath>Project/Layouts/Stations/Name</SelectedNodePath>
      <SelectedNodePath>Project/Layouts/Stations/X</SelectedNodePath>
      <SelectedNodePath>Project/Layouts/Stations/Y</SelectedNodePath>
      <SelectedNodePath>Project/Layouts/Stations/Parallel</SelectedNodePath>
      <SelectedNodePath>Project/Layouts/Stations/InputBufferSize</SelectedNodePath>
      <SelectedNodePath>Project/Layouts/Stations/OutputBufferSize</SelectedNodePath>
      <SelectedNodePath>Project/Layouts/Stations/WorkingHourGroup</SelectedNodePath>
    </NodePathList>
  </PresetItem>
  <PresetItem>
    <DisplayName>Station activities</DisplayName>
    <NodePathList>
      <SelectedNodePath>Project/StationActivities/Station</SelectedNodePath>
      <SelectedNodePath>Project/StationActivities/Product</SelectedNodePath>
      <SelectedNodePath>Project/StationActivities/Process</SelectedNodePath>
      <SelectedNodePath>Project/StationActivities/Headcount</SelectedNodePath>
      <SelectedNodePath>Project/StationActivities/Worktime</SelectedNodePath>
      <SelectedNodePath>Project/StationActivities/Dispersion</SelectedNodePath>
      <SelectedNodePath>Project/StationActivities/Defectives</SelectedNodePath>
    </NodePathList>
  </PresetItem>
  <PresetItem>
    <DisplayName>Transport activities</DisplayName>
    <NodePathList>
      <SelectedNodePath>Project/TransportActivities/Product</SelectedNodePath>
      <SelectedNodePath>Project/TransportActivities/Station</SelectedNodePath>
      <SelectedNodePath>Project/TransportActivities/Process</SelectedNodePath>
      <SelectedNodePath>Project/TransportActivities/NextStation</SelectedNodePath>
      <SelectedNodePath>Project/TransportActivities/NextProcess</SelectedNodePath>
      <SelectedNodePath>Project/TransportActivities/TransferTime</SelectedNodePath>
      <SelectedNodePath>Project/TransportActivities/Headcount</SelectedNodePath>
    </NodePathList>
  </PresetItem>
  <PresetItem>
    <DisplayName>Members</DisplayName>
    <NodePathList>
      <SelectedNodePath>Project/Assets/Members/Name</SelectedNodePath>
      <SelectedNodePath>Project/Assets/Members/WorkingHourGroup</SelectedNodePath>
      <SelectedNodePath>Project/Assets/Members/Agent</SelectedNodePath>
      <SelectedNodePath>Project/Assets/Members/Count</SelectedNodePath>
    </NodePathList>
  </PresetItem>
  <PresetItem>
    <DisplayName>Toolings</DisplayName>
    <NodePathList>
      <SelectedNodePath>Project/Assets/Toolings/Name</SelectedNodePath>
      <SelectedNodePath>Project/Assets/Toolings/Stock</SelectedNodePath>
      <SelectedNodePath>Project/Assets/Toolings/SetTime</SelectedNodePath>
      <SelectedNodePath>Project/Assets/Toolings/ReleaseTime</SelectedNodePath>
      <SelectedNodePath>Project/Assets/Toolings/Life</SelectedNodePath>
      <SelectedNodePath>Project/Assets/Toolings/Unit</SelectedNodePath>
      <SelectedNodePath>Project/Assets/Toolings/Policy</SelectedNodePath>
    </NodePathList>
  </PresetItem>
  <PresetItem>
    <DisplayName>Orders</DisplayName>
    <NodePathList>
      <SelectedNodePath>Project/RenderingCondition/ProductionSchedules/Orders/Product</SelectedNodePath>
      <SelectedNodePath>Project/RenderingCondition/ProductionSchedules/Orders/Lotsize</SelectedNodePath>
      <SelectedNodePath>Project/RenderingCondition/ProductionSchedules/Orders/DeliveryTime</SelectedNodePath>
    </NodePathList>
  </PresetItem>
</SystemPresets>
)xml";
    // The reference points to the static string, so it stays valid across calls until static
    // objects are destroyed at program exit.
    return xml;
}

} // namespace quorvik::app
