/*
 * Applies placement rows to the document in three passes: empty the initial inventories of
 * stations the rows already point to, write each row, then remove the elements of deleted rows.
 * Writing stores the element it makes or finds back in the row, and the removal pass compares
 * those pointers to see what is still shown. Row order counts too, because an inventory row looks
 * its station up by name.
 */
#include "app/bulk/viewer/placement_update.h"

#include "app/bulk/viewer/placement_rows.h"
#include "models/document/document.h"

#include <algorithm>

namespace quorvik::app {

void PlacementUpdate::Write(const std::vector<PlacementRow>& rows, std::vector<PlacementRow>& deletedRows,
                            const Removal& removal)
{
    // The rows rebuild the initial inventories of the stations they show.
    for (const Ref<models::StationStatus>& status : _project.RenderingCondition().StationStatus()) {
        // The status's station is tested first: a row for a new element has none yet, so a status
        // without a station would otherwise match it, null against null.
        const bool shown = std::ranges::any_of(rows, [&](const PlacementRow& row) {
            return status->Station() && row->ProjectElement == status->Station();
        });
        if (shown)
            status->Inventories().Clear();
    }
    PlacementWriter writer(_project);
    for (const PlacementRow& row : rows)
        writeRow(*row, writer);
    // A deleted inventory row takes only its stock away: its station goes once no row shows it any more.
    std::vector<const models::DocumentObject*> removed;
    for (const PlacementRow& row : deletedRows) {
        const models::DocumentObject* element = row->ProjectElement.Get();
        const bool shown =
            std::ranges::any_of(rows, [&](const PlacementRow& kept) { return kept->ProjectElement.Get() == element; });
        // A row that never got an element has nothing to remove. A station with three deleted rows
        // is removed once, at the first; the list holds addresses for comparison only.
        if (!element || shown || std::ranges::find(removed, element) != removed.end())
            continue;
        removed.push_back(element);
        if (auto* station = dynamic_cast<models::Station*>(row->ProjectElement.Get()))
            removal.deleteStation(*station);
        else if (auto* node = dynamic_cast<models::Node*>(row->ProjectElement.Get()))
            removal.deleteNode(*node);
    }
    deletedRows.clear();
}

void PlacementUpdate::writeRow(BulkSetting_Placement& row, PlacementWriter& writer)
{
    const std::string id = row.Id.toStdString();
    if (row.ProjectElement) {
        if (auto* station = dynamic_cast<models::Station*>(row.ProjectElement.Get())) {
            // Stations and modules share one class, so the type text picks the setter; a type that
            // does not fit the element changes nothing.
            if (row.Type == QLatin1String("Station")) {
                station->SetName(id);
                writer.SetStationParam(*station, row);
            } else if (row.Type == QLatin1String("Module")) {
                station->SetName(id);
                writer.SetModuleParam(*station, row);
            }
        } else if (auto* node = dynamic_cast<models::Node*>(row.ProjectElement.Get());
                   node && row.Type == QLatin1String("Node")) {
            node->SetName(id);
            writer.SetNodeParam(*node, row);
        }
        return;
    }
    if (row.Type == QLatin1String("Station")) {
        Ptr<models::Station> station;
        // With all five cells filled, a row "S1" makes a new station; a later "S1" row with an
        // empty X is then looked up by name instead.
        if (!row.X.isEmpty() && !row.Y.isEmpty() && !row.H.isEmpty() && !row.V.isEmpty() && !row.Color.isEmpty()) {
            auto made = MakeRef<models::Station>(id);
            _layout.Stations().Add(made);
            station = made;
        } else {
            // An inventory row of a station that an earlier row made or that the layout has.
            station = _layout.Stations().FindIf([&](const Ref<models::Station>& s) { return s->Name() == id; });
            if (!station)
                return;
        }
        row.ProjectElement = station;
        writer.SetStationParam(*station, row);
    } else if (row.Type == QLatin1String("Node")) {
        auto node = MakeRef<models::Node>(id);
        writer.SetNodeParam(*node, row);
        row.ProjectElement = node;
        _layout.Nodes().Add(node);
    } else if (row.Type == QLatin1String("Module")) {
        auto station = MakeRef<models::Station>(id);
        writer.SetModuleParam(*station, row);
        row.ProjectElement = station;
        _layout.Stations().Add(station);
    }
}

} // namespace quorvik::app
