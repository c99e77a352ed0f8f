#pragma once

#include "app/bulk/viewer/bulk_setting_rows.h"

#include <functional>
#include <vector>

namespace quorvik::models {
class Layout;
class Node;
class Project;
class Station;
} // namespace quorvik::models

namespace quorvik::app {

/// Writes checked placement rows into the layout that the floor plan shows and into the stations' initial
/// states: existing elements are found through their rows and may be renamed, new rows make new stations,
/// modules and nodes at the ends of the layout's lists, and the elements of deleted rows go.
class PlacementUpdate
{
public:
    /// How the floor plan removes a station, and a node with its arcs.
    struct Removal
    {
        std::function<void(models::Station&)> deleteStation;
        std::function<void(models::Node&)> deleteNode;
    };

    PlacementUpdate(models::Project& project, models::Layout& layout) : _project(project), _layout(layout) {}

    void Write(const std::vector<PlacementRow>& rows, std::vector<PlacementRow>& deletedRows, const Removal& removal);

private:
    void writeRow(BulkSetting_Placement& row, class PlacementWriter& writer);

    models::Project& _project;
    models::Layout& _layout;
};

} // namespace quorvik::app
