/*
 * Builds the station rows from the run's status rows and turns them into shapes for the canvas.
 * DrawStations makes one lane per station and one section per status row, each section lasting
 * until the station's next one or the window's end. DrawSection and DrawOperationRate then work on
 * the finished lanes, so they have to follow it. On the way DrawStations also collects the assets
 * and sets the chart's height, which the asset lines and the slider line rely on.
 */
#include "app/results/flow/material_flow_canvas.h"
#include "app/results/flow/material_flow_dialog.h"
#include "app/run/knead_rendering_result.h"
#include "models/document/activities/station_activity.h"
#include "models/document/layouts/station.h"
#include "models/document/project.h"
#include "models/results/logs.h"

#include <algorithm>
#include <map>

namespace quorvik::app {

namespace {

// Largest front and back buffer stock of one station over the run; both start at 0, so a station
// with empty buffers has maxima of 0.
struct BufferMaxima
{
    int front = 0;
    int back = 0;
};

/// The station of the first activity on a station of that name, or none.
Ptr<models::Station> activityStation(const models::Project& project, const std::string& name)
{
    // An activity may have no station, hence the check before its name is compared.
    for (const auto& activity : project.StationActivities())
        if (const Ptr<models::Station> station = activity->Station(); station && station->Name() == name)
            return station;
    return {};
}

} // namespace

void MaterialFlowDialog::DrawStations()
{
    _canvas->ForgetHovered();
    // The rows go, and the dragged and dropped ones with them.
    DragStation = nullptr;
    DropStation = nullptr;
    StationChartItemList.clear();
    _rows = MyResult ? MyResult->ExtractedStatusLogs : nullptr;
    static const std::vector<StatusRow> NO_ROWS;
    const std::vector<StatusRow>& rows = _rows ? *_rows : NO_ROWS;

    // The maxima need a pass of their own before any section is made, because even a station's
    // first section carries the largest stock of the whole run.
    std::map<std::string, BufferMaxima> maxima;
    for (const StatusRow& row : rows)
        for (const models::StaticItemLog* entry : row.Stations) {
            BufferMaxima& m = maxima[std::string(entry->Id.Text())];
            m.front = std::max(m.front, entry->FrontBufInventory);
            m.back = std::max(m.back, entry->BackBufInventory);
        }

    // The order decides which stations get a lane and at which index, so it has to be fresh before
    // the loop below.
    Set_StationOrderDic_and_AllPortDic();

    const bool station = StationChecked();
    auto addSection = [&](StationChartItem& lane, const StatusRow& row, const models::StaticItemLog& entry) {
        auto section = std::make_unique<SectionChartItem>(lane.Station(), row, entry);
        // A new section first runs to the window's end and is cut when the station's next row
        // arrives. With an end of 100 and rows at 0, 30 and 120, the lengths become 30, 70 and 0.
        section->StartTime = row.Time;
        // A row at or after the window's end gives a section of no length rather than a negative one.
        section->WorkTime = std::max(0.0, EndTime - row.Time);
        const BufferMaxima& m = maxima[lane.TargetId];
        section->MaxFrontBufInventor = m.front;
        section->MaxBackBufInventor = m.back;
        lane.AddSectionChartItem(std::move(section));
    };
    // Every row lists every station, so the lanes are found by name rather than by walking them.
    std::map<std::string, StationChartItem*> lanesById;
    for (const StatusRow& row : rows) {
        for (const models::StaticItemLog* entry : row.Stations) {
            const std::string id(entry->Id.Text());
            // A station that the order leaves out gets no lane, though its stock was counted
            // above.
            if (!StationOrderDic.contains(id))
                continue;
            if (const auto found = lanesById.find(id); found != lanesById.end()) {
                StationChartItem* lane = found->second;
                SectionChartItem& last = *lane->Sections().back();
                // The previous section now ends where this row starts, but never beyond the
                // window's end. A lane in lanesById has at least one section, so back() is valid.
                last.WorkTime = std::max(0.0, std::min(row.Time, EndTime) - last.StartTime);
                addSection(*lane, row, *entry);
                continue;
            }
            const Ptr<models::Station> projectStation =
                MyProject ? activityStation(*MyProject, id) : Ptr<models::Station>();
            // A station that no activity of the project uses gets no lane; it is not remembered,
            // so it is looked up again at the next row.
            if (!projectStation)
                continue;
            auto lane = std::make_unique<StationChartItem>(StationOrderDic.at(id), projectStation,
                                                           station ? STATION_GRID_HEIGHT : 0,
                                                           station ? STATION_GRID_WIDTH : 0, this);
            lane->TargetId = id;
            addSection(*lane, row, *entry);
            // The plain pointer stays valid after the move, because the list takes over the
            // unique_ptr and the lane itself does not change its address.
            lanesById.emplace(id, lane.get());
            StationChartItemList.push_back(std::move(lane));
        }
        for (const models::DynamicItemLog* asset : row.Assets) {
            if (!asset)
                continue;
            const std::string id(asset->Id.Text());
            // The first log seen for an id is kept as the asset's entry. The list is not emptied
            // here, so entries from earlier draws stay until DiscardRenderingResults.
            if (std::none_of(AllAssetDic.begin(), AllAssetDic.end(),
                             [&](const auto& entry) { return entry.first == id; }))
                AllAssetDic.emplace_back(id, asset);
        }
    }

    // The canvas reaches down to the lowest row, which stands at its order index, gaps included.
    int highest = -1;
    for (const auto& lane : StationChartItemList)
        highest = std::max(highest, lane->Index());
    // With lanes at indexes 0 and 2 the height covers three rows; without lanes, highest stays -1
    // and the height is 0.
    MaxCanvasChartHeight = (STATION_GRID_MARGIN + STATION_GRID_HEIGHT) * (highest + 1);
    _canvas->UpdateExtent();
}

void MaterialFlowDialog::DrawSection(const StationChartItems& lanes, bool expand)
{
    // The shapes are made anew from the sections, so this can run again on the same lanes without
    // doubling them.
    _stationShapes.clear();
    const bool station = StationChecked();
    for (const auto& lane : lanes) {
        lane->CreateStationLine(StartTime, EndTime, station, expand);
        for (const auto& section : lane->Sections()) {
            addStationShape(section->CreateBorder(lanes, StartTime, EndTime, station, expand));
            addStationShape(section->CreateFrontBuffer(lanes, StartTime, EndTime, station, expand));
            addStationShape(section->CreateBackBuffer(lanes, StartTime, EndTime, station, expand));
        }
    }
    _canvas->update();
}

void MaterialFlowDialog::addStationShape(const std::optional<ChartShape>& shape)
{
    // A section may have no border or buffer to show; such an empty result adds nothing.
    if (shape)
        _stationShapes.push_back(*shape);
}

void MaterialFlowDialog::DrawOperationRate()
{
    // The window's length is passed along with its bounds, so the rates refer to the visible
    // window and have to be worked out again when it changes.
    for (const auto& lane : StationChartItemList)
        lane->CalcOperationRate(EndTime - StartTime, StartTime, EndTime);
    _canvas->update();
}

} // namespace quorvik::app
