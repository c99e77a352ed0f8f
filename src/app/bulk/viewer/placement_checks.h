#pragma once

#include "app/bulk/viewer/bulk_setting_rows.h"

#include <QString>

#include <vector>

namespace quorvik::models {
class DocumentObject;
class Project;
} // namespace quorvik::models

namespace quorvik::app {

/// What a placement row breaks, as the cross-row check answers it.
enum class PlacementCheckCode
{
    Ok = 0,
    DuplicatedId = 1,
    Invalid = 2,
};

/// The checks that the placement tab's rows pass before they are written. A failing check marks the boxes of the
/// cells concerned; nothing changes the project.
class PlacementChecks
{
public:
    PlacementChecks(const models::Project& project, const std::vector<PlacementRow>& rows)
        : _project(project), _rows(rows)
    {
    }

    /// The rules one row satisfies alone: cell texts, type, which cells may be empty, colour and working group.
    bool SingleCheck_Placement(BulkSetting_Placement& row) const;
    /// Duplicate ids, buffer sizes, inventory and tooling texts.
    PlacementCheckCode MultipleCheck_Placement(BulkSetting_Placement& row) const;

    /// Whether the type text suits the row's element: an existing element keeps its kind, a new row chooses.
    static bool CheckPlacement_Type(Ptr<const models::DocumentObject> element, const QString& type);
    /// Whether a row of type "Station" with this id has its position, size and colour.
    bool CheckPlacement_SameStation(const QString& id) const;
    /// Empty, or a working-hour group's position among the masters, ":" and its name.
    bool CheckPlacement_WorkingGroup(const QString& text) const;

private:
    bool inventoryHolds(const QString& text, bool output, bool& markCell) const;
    bool toolingHolds(const BulkSetting_Placement& row) const;

    const models::Project& _project;
    const std::vector<PlacementRow>& _rows;
};

} // namespace quorvik::app
