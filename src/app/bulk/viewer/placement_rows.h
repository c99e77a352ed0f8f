#pragma once

#include "app/bulk/viewer/bulk_setting_rows.h"

#include <QString>

#include <set>
#include <vector>

namespace quorvik::models {
class DocumentObject;
class Layout;
class Node;
class Project;
class Station;
} // namespace quorvik::models

namespace quorvik::app {

/// The rules of the viewer's placement rows, over the document. Colours are shown by the name of the colour
/// picker's first entry of the same opaque colour; position, size and buffer numbers as the user's locale writes
/// them; a working-hour group as its position among the masters, ":" and its name; toolings as "name,True" or
/// "name,False" joined by ":".
namespace PlacementRows {

/// The colour name of a station or node; empty when no named colour matches.
QString ColorNameOf(const models::DocumentObject& element);
/// The document's colour text of a colour name: "255,R,G,B", ",255,255,255" for "Transparent", empty for an
/// unknown name.
QString GetColorPatternFromName(const QString& name);
bool IsColorName(const QString& name);

/// The rows of a layout: each station, with one more row for each further initial inventory right below it,
/// then each node.
std::vector<PlacementRow> Build(const models::Project& project, const models::Layout& layout);

} // namespace PlacementRows

/// Writes checked placement rows into their elements and the stations' initial states. One writer serves one
/// update: the first row of a station empties the station's initial toolings, and all its rows then add to them.
class PlacementWriter
{
public:
    explicit PlacementWriter(models::Project& project) : _project(project) {}

    void SetStationParam(models::Station& station, const BulkSetting_Placement& row);
    void SetModuleParam(models::Station& station, const BulkSetting_Placement& row);
    void SetNodeParam(models::Node& node, const BulkSetting_Placement& row) const;

private:
    void writeShape(models::Station& station, const BulkSetting_Placement& row) const;
    void writeInventories(models::Station& station, const BulkSetting_Placement& row);

    models::Project& _project;
    std::set<const models::Station*> _toolingsEmptied;
};

} // namespace quorvik::app
