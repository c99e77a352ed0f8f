/*
 * Draws the material-flow chart in layers: station rows, asset lines, row sections, operation
 * rates, flow lines and the slider line. DrawChart runs the steps in a fixed order, because the
 * rows made first give the other layers their vertical positions and set the height the slider
 * line reaches. The child lists hold plain pointers to items owned by the dictionaries, so they
 * are emptied before their owners. Later slider moves replace just the slider line and scroll the
 * view to it.
 */
#include "app/results/flow/material_flow_dialog.h"

#include "app/playback/graph_tool.h"
#include "app/results/flow/chart_constants.h"
#include "app/results/flow/material_flow_canvas.h"
#include "app/run/knead_rendering_result.h"
#include "models/document/assets/agent.h"
#include "models/document/assets/assets.h"
#include "models/document/assets/member.h"
#include "models/document/masters/working_hours.h"
#include "models/document/project.h"
#include "models/results/summary_result.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace quorvik::app {

void MaterialFlowDialog::DrawChart()
{
    _canvas->ForgetHovered();
    _stationShapes.clear();
    _chartChildren.clear();
    _assetChildren.clear();
    _sliderLine.reset();
    SetupChart();
    // The rows have to exist before the steps below: asset and flow lines look up their lanes in
    // StationChartItemList, and AllPortDic is refilled here too.
    DrawStations();
    DrawAssets();
    DrawSection(StationChartItemList, ExpandChecked());
    DrawOperationRate();
    DrawChartCanvas();
    DrawSliderLineCanvas();
    _textStartTime->setText(QString::fromStdString(DurationText(static_cast<long long>(std::trunc(StartTime)))));
    _textEndTime->setText(QString::fromStdString(DurationText(static_cast<long long>(std::trunc(EndTime)))));
    _canvas->UpdateExtent();
    keepStationColumn();
    emit Drawn();
}

void MaterialFlowDialog::SetupChart()
{
    _startTimeLeft = StationChecked() ? STATION_GRID_WIDTH - 10 : 0;
    _textStartTime->setContentsMargins(_startTimeLeft, 0, 0, 0);
}

void MaterialFlowDialog::DrawAssets()
{
    _canvas->ForgetHovered();
    _assetChildren.clear();
    _sliderLine.reset();
    DrawSliderLineCanvas();
    // With assets unticked, or without a result or project, _assetChildren stays empty; items left
    // in AssetChartItemDic are no longer listed for drawing.
    if (!AssetsChecked() || !MyResult || !MyProject) {
        _canvas->update();
        return;
    }
    AssetChartItemDic.clear();
    const auto& statuses = MyResult->Summary().AssetStatuses;
    int colour = 0;
    for (const auto& [key, entry] : AllAssetDic) {
        // An asset without a status in the run's summary gets no line.
        const Ptr<const models::AssetInfo> assetInfo = statuses.Find(entry->Id);
        if (!assetInfo)
            continue;
        const std::string name(entry->Name.Text());
        auto item = std::make_shared<AssetChartItem>(*entry, GetAssetMemberInfo(MyProject->Assets().Members(), name),
                                                     *assetInfo, this);
        // A hidden asset is dropped before the counter moves: with three assets and the second
        // hidden, the first takes colour 0 and the third colour 1.
        if (std::find(HideAssetList.begin(), HideAssetList.end(), name) != HideAssetList.end())
            continue;
        // Only the lines drawn take a colour.
        item->SetLineInfo(BlackWhiteChecked() ? QColor::fromRgba(0xFFDCDCDC)
                                              : GraphTool::GetMaterialFlowCustomColor(colour),
                          LINE_THICKNESS);
        item->CreateLinePoints(StationChartItemList, StartTime, EndTime, AllPortDic, StationChecked());
        _assetChildren.push_back(item.get());
        ++colour;
        AssetChartItemDic.emplace_back(key, std::move(item));
    }
    _canvas->update();
}

void MaterialFlowDialog::DrawChartCanvas()
{
    GraphTool::MaterialFlowCustomColorIndex = 0;
    _canvas->ForgetHovered();
    _chartChildren.clear();
    if (MaterialChecked()) {
        // Positions count from 0 over the dictionary and both bounds are inclusive; a bound of 0
        // or less sets no limit. The interval counts from the first item in range, so start 2, end
        // 8 and interval 3 draw positions 2, 5 and 8.
        int i = 0;
        int k = 0;
        bool draw = true;
        for (auto& [key, item] : ProductionChartItemDic) {
            const int position = i++;
            if (ChartStartLineNo > 0 && position < ChartStartLineNo)
                continue;
            if (ChartEndLineNo > 0 && position > ChartEndLineNo)
                continue;
            if (ChartInterval > 0)
                draw = k++ % ChartInterval == 0;
            if (draw) {
                item->CreateLinePoints(StationChartItemList, StartTime, EndTime, StationChecked(), ExpandChecked());
                // An item without points, for example one whose stations are filtered out, is not
                // listed and does not count towards the limit below.
                if (item->Draw(BlackWhiteChecked()))
                    _chartChildren.push_back(item.get());
            }
            // The check follows the insertion, so the loop ends once 1001 lines are listed.
            if (_chartChildren.size() > 1000)
                break;
        }
    }
    _canvas->update();
}

void MaterialFlowDialog::DrawSliderLineCanvas()
{
    if (!MyResult)
        return;
    // The column's width, when it is shown, and the margin are added to the axis position. The
    // line's lower end is the height that DrawStations worked out, so the rows have to be built
    // first.
    const double x = PositionXFromTime(StartTime, EndTime, SliderTime, StationChecked()) +
                     (StationChecked() ? STATION_GRID_WIDTH + STATION_GRID_MARGIN : STATION_GRID_MARGIN);
    _sliderLine = QLineF(x, STATION_GRID_MARGIN, x, MaxCanvasChartHeight);
    _canvas->update();
}

// The first member with the name wins. A missing agent or group becomes an empty string, while no
// matching member at all gives nullopt, so callers can tell the two apart.
std::optional<AssetMemberInfo> MaterialFlowDialog::GetAssetMemberInfo(const models::ObjectList<models::Member>& members,
                                                                      const std::string& name)
{
    for (const auto& member : members) {
        if (member->Name() != name)
            continue;
        const Ptr<models::Agent> agent = member->Agent();
        const Ptr<models::WorkingHourGroup> group = member->WorkingHourGroup();
        return AssetMemberInfo(agent ? agent->Name().value_or(std::string()) : std::string(),
                               member->Name().value_or(std::string()),
                               group ? group->Name().value_or(std::string()) : std::string());
    }
    return std::nullopt;
}

void MaterialFlowDialog::OnSliderTimeChange(double time)
{
    // The time is kept even while the dialog is hidden, so that the next draw puts the line in the
    // right place.
    SliderTime = time;
    if (MyResult && Frame().isVisible()) {
        DrawSliderLineCanvas();
        showSliderLine();
    }
}

void MaterialFlowDialog::showSliderLine()
{
    if (!_sliderLine)
        return;
    // The cockpit's time is what ties the chart to the rest of the window: where the view is too narrow for the whole
    // time axis, it shows the stretch about that time rather than always the window's start, with a little of the
    // chart on each side of the line.
    constexpr int ROOM = 40;
    QScrollBar* bar = _scroll->horizontalScrollBar();
    const int shown = _scroll->viewport()->width();
    const int x = static_cast<int>(std::lround(_sliderLine->x1()));
    // The stations' column stays at the view's left, over the chart.
    const int covered = StationChecked() ? static_cast<int>(chartLeft()) : 0;
    if (x - ROOM < bar->value() + covered || x + ROOM > bar->value() + shown)
        bar->setValue(x + ROOM - shown);
}

void MaterialFlowDialog::keepStationColumn()
{
    // Shifting the column by the scroll offset cancels the scrolling: at an offset of 120 it moves
    // 120 to the right and so stays at the view's left.
    _canvas->SetColumnShift(StationChecked() ? _scroll->horizontalScrollBar()->value() : 0);
}

void MaterialFlowDialog::DiscardRenderingResults()
{
    // The plain pointers go before the dictionaries that own their items. The flow items drop
    // their log pointers as well, since those point into the result being discarded.
    _canvas->ForgetHovered();
    _chartChildren.clear();
    _assetChildren.clear();
    for (auto& [key, item] : ProductionChartItemDic)
        item->ClearFlowLogList();
    ProductionChartItemDic.clear();
    AssetChartItemDic.clear();
    AllPortDic.clear();
    AllAssetDic.clear();
    _canvas->update();
}

} // namespace quorvik::app
