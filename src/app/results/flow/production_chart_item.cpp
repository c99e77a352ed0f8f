/*
 * Turns a chain of part flow logs into a line across the station lanes, and shows a tooltip and
 * arrows when the line is pointed at. CreateRelationFlowLogGroup gathers items that end in the
 * same personal id into a group with one colour; it should run before the first CreateLinePoints,
 * which takes over the group's colour. CreateLinePoints works out the points and tooltip data
 * together, and Draw then picks the stroke. Items share ownership of their group, while the group
 * points back with plain pointers, so it must not be used once its items are gone.
 */
#include "app/results/flow/production_chart_item.h"

#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"
#include "app/playback/graph_tool.h"
#include "app/process/process_element.h"
#include "app/process/process_pane.h"
#include "app/results/flow/material_flow_dialog.h"
#include "app/results/flow/material_flow_link_elements.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"
#include "models/document/activities/station_activity.h"
#include "models/document/layouts/station.h"
#include "models/document/processes/in_out.h"
#include "models/document/processes/process.h"
#include "models/document/project.h"
#include "models/results/logs.h"
#include "models/results/summary_result.h"

#include <QGraphicsScene>

#include <algorithm>
#include <cmath>

namespace quorvik::app {

using G = MaterialFlowGeometry;

namespace {

QString text(Symbol symbol)
{
    // The length is passed explicitly, so the symbol's text need not end in a null character.
    return QString::fromUtf8(symbol.Text().data(), static_cast<qsizetype>(symbol.Text().size()));
}

QString clock(const std::optional<double>& time)
{
    // The fraction is cut off, not rounded, and a missing time counts as 0.
    return QString::fromStdString(ClockOfDayText(static_cast<long long>(std::trunc(time.value_or(0)))));
}

bool inList(const std::optional<List<std::string>>& list, const std::string& value)
{
    // An absent list contains nothing. Callers therefore ask emptyList first, or a missing
    // selection would filter out everything.
    return list && std::find(list->begin(), list->end(), value) != list->end();
}

bool emptyList(const std::optional<List<std::string>>& list)
{
    // An absent and an empty selection mean the same here: no filter.
    return !list || list->empty();
}

} // namespace

// Tooltips

std::optional<QString> ProductionChartItem::PolylineTooltipInfo::ToolTipMessage(double x, double y) const
{
    constexpr double r = G::LINE_THICKNESS;
    // Starting at 1 pairs each point with the one before it, so a visit with fewer than two points
    // gives no message.
    for (std::size_t i = 1; i < PointList.size(); ++i) {
        const QPointF& a = PointList[i - 1];
        const QPointF& b = PointList[i];
        // The test uses the box around the segment, widened by r, rather than the distance to the
        // line. With r = 2, a segment from (10, 20) to (50, 60) answers for x from 8 to 52 and y
        // from 18 to 62. It relies on the second point lying to the right of and below the first,
        // as the detailed view's points do when the times ascend.
        if (a.x() - r <= x && x <= b.x() + r && a.y() - r <= y && y <= b.y() + r)
            // A missing time reads 00:00:00 and keeps its line break, even the last.
            return ProductName + QStringLiteral("\n") + ProcessName + QStringLiteral(", ") + StationName +
                   QStringLiteral("\n") + clock(ArrivedTime) + QStringLiteral("\n") + clock(StartWorkTime) +
                   QStringLiteral("\n") + clock(EndWorkTime) + QStringLiteral("\n") + clock(DepartureTime) +
                   (DepartureTime ? QString() : QStringLiteral("\n"));
    }
    return std::nullopt;
}

// Items

ProductionChartItem::ProductionChartItem(int key, const models::PartFlowLog& firstLog,
                                         const models::SummaryResult& summary, MaterialFlowDialog* dialog)
    : _flowLogList{&firstLog}, _relationPersonalIds{firstLog.PersonalId.Text()}, _groupId(key), _summary(&summary),
      _dialog(dialog)
{
}

// Logs have to be added in flow order, because EndPersonalId reads the last one. Just the pointer
// is stored, so the log must outlive its use here.
void ProductionChartItem::AddFlowLog(const models::PartFlowLog& log)
{
    _flowLogList.push_back(&log);
    _relationPersonalIds.push_back(log.PersonalId.Text());
}

// Runs at the first CreateLinePoints. The group has to be set by then for its colour and thickness
// to be taken over; without a group the item's own values stand.
void ProductionChartItem::initialize()
{
    _linePoints.clear();
    _tooltipInfoList.clear();
    if (_group) {
        _lineColor = _group->LineColor();
        _strokeThickness = _group->StrokeThickness();
    }
    _stroke = _lineColor;
    _initialized = true;
}

// Returning the stored point lets the caller put the very same coordinates into the tooltip data,
// so that the hit test matches the drawn line.
QPointF ProductionChartItem::AddPoint(double x, double y)
{
    _linePoints.emplace_back(x, y);
    return _linePoints.back();
}

void ProductionChartItem::CreateLinePoints(const StationChartItems& lanes, double start, double end, bool viewStation,
                                           bool isDetail)
{
    if (!_initialized)
        initialize();
    const double diff = end - start;
    const std::optional<List<std::string>> stations = _dialog ? _dialog->GetSelectStationNameList() : std::nullopt;
    const std::optional<List<std::string>> processes = _dialog ? _dialog->GetSelectProcessNameList() : std::nullopt;
    // Points and tooltip data are rebuilt together on each call, since the window, the lanes or
    // the selection may have changed.
    _linePoints.clear();
    _tooltipInfoList.clear();
    const double x0 = G::TimeLeft(viewStation);
    auto X = [&](double t) { return G::PositionXFromTime(start, end, t, viewStation) + x0; };
    for (const models::PartFlowLog* log : _flowLogList) {
        // The process filter judges the log as a whole: if one of its processes is selected, its
        // visits go on to the station filter, including those for other processes.
        if (!emptyList(processes) && std::none_of(log->Processes.begin(), log->Processes.end(), [&](Symbol process) {
                return inList(processes, std::string(process.Text()));
            }))
            continue;
        for (int i = 0; i < log->Stations.Count(); ++i) {
            const std::string station(log->Stations[i].Text());
            // The station filter works visit by visit. A skipped station leaves no point, so the
            // line runs straight from the visit before it to the one after.
            if (!emptyList(stations) && !inList(stations, station))
                continue;
            const auto lane = G::PositionYFromStation(lanes, station, !isDetail);
            // A station without a lane, such as one left out of the order, has no height to draw
            // at.
            if (!lane)
                continue;
            // The time lists may be shorter than the station list; an index past their end reads
            // as a missing time.
            auto at = [&](const List<std::optional<double>>& times) {
                return i < times.Count() ? times[i] : std::nullopt;
            };
            PolylineTooltipInfo info{i < log->Products.Count() ? text(log->Products[i]) : QString(),
                                     i < log->Processes.Count()
                                         ? QString::fromStdString(GetProcessName(std::string(log->Processes[i].Text())))
                                         : QString(),
                                     QString::fromStdString(station),
                                     diff,
                                     at(log->ArrivedTimes),
                                     at(log->StartWorkTimes),
                                     at(log->EndWorkTimes),
                                     at(log->DepartureTimes),
                                     viewStation,
                                     isDetail,
                                     {}};
            const double top = G::CHART_GRID_MARGIN + *lane;
            if (isDetail) {
                // The four marks go down the lane: arrival at its top, start and end of work at
                // the edges of the centred border, departure at the bottom. If the lane were 60
                // high and the border 20, the gap would be 20 and the marks would stand at 0, 20,
                // 40 and 60 below the top.
                constexpr int gap = (G::STATION_GRID_HEIGHT - G::CHART_BORDER_HEIGHT) / 2;
                const std::pair<std::optional<double>, double> marks[] = {
                    {info.ArrivedTime, top},
                    {info.StartWorkTime, top + gap},
                    {info.EndWorkTime, top + gap + G::CHART_BORDER_HEIGHT},
                    {info.DepartureTime, top + G::STATION_GRID_HEIGHT}};
                // A missing time adds no point, and the line joins the marks on either side of it
                // directly.
                for (const auto& [time, y] : marks)
                    if (time)
                        info.AddPoint(AddPoint(X(*time), y));
            } else if (info.ArrivedTime)
                info.AddPoint(AddPoint(X(*info.ArrivedTime), top));
            // The visit is stored even when it has no point, so readers of the list have to expect
            // an empty PointList.
            _tooltipInfoList.push_back(std::move(info));
        }
    }
}

// Needs CreateLinePoints to have run. False tells the caller that there is nothing to show, and
// the item is then left out of the chart's children.
bool ProductionChartItem::Draw(bool white)
{
    if (_linePoints.empty())
        return false;
    // White applies just to a line of two or more points; a single point keeps the item's colour.
    _stroke = _linePoints.size() > 1 && white ? QColor(Qt::white) : _lineColor;
    return true;
}

Ptr<const models::ProcessInfo> ProductionChartItem::GetProcessInfo(const std::string& key) const
{
    std::vector<std::string> parts;
    // Splits the key at its dots: "A.P1" gives "A" and "P1", and ".P1" gives an empty part and
    // "P1". Even an empty key yields one part, so parts[0] exists in the loop below.
    for (std::size_t from = 0;;) {
        const std::size_t point = key.find('.', from);
        parts.push_back(key.substr(from, point == std::string::npos ? std::string::npos : point - from));
        if (point == std::string::npos)
            break;
        from = point + 1;
    }
    for (const auto& process : _summary->Processes) {
        if (parts.size() == 2) {
            // With two parts, the first is the product and the second the process id; an empty
            // product matches any. The first matching entry wins.
            if ((parts[0].empty() || process->ProductName.Text() == parts[0]) && process->Id.Text() == parts[1])
                return Ptr<const models::ProcessInfo>(process.Get());
        } else if (process->Id.Text() == parts[0])
            return Ptr<const models::ProcessInfo>(process.Get());
    }
    return {};
}

std::string ProductionChartItem::GetProcessName(const std::string& key) const
{
    // No matching entry gives an empty name, which the tooltip then shows as blank.
    const auto info = GetProcessInfo(key);
    return info ? std::string(info->Name.Text()) : std::string();
}

std::string ProductionChartItem::GetProductName(const std::string& key) const
{
    const auto info = GetProcessInfo(key);
    return info ? std::string(info->ProductName.Text()) : std::string();
}

void ProductionChartItem::SetLineInfo(QColor color, int width)
{
    // These values hold until initialize runs; an item with a group takes the group's colour and
    // thickness there.
    _lineColor = color;
    _stroke = color;
    _strokeThickness = width;
}

bool ProductionChartItem::ExistRelationPersonalId(const std::string& id) const
{
    return std::find(_relationPersonalIds.begin(), _relationPersonalIds.end(), id) != _relationPersonalIds.end();
}

std::string ProductionChartItem::EndPersonalId() const
{
    if (_flowLogList.empty())
        return {};
    // The id that the last log leads to, or that log's own id where nothing follows. Logs P1 to P2
    // and P2 to P3 give P3; if the second had no successor, the result would be P2. Groups are
    // matched by this value.
    const models::PartFlowLog* last = _flowLogList.back();
    return last->NextPersonalId.IsAbsent() ? last->PersonalId.Text() : last->NextPersonalId.Text();
}

void ProductionChartItem::SetProductionChartItemGroup(std::shared_ptr<ProductionChartItemGroup> group)
{
    _group = std::move(group);
}

void ProductionChartItem::Polyline_PointerEntered(double x, double y)
{
    // The whole group is thickened, not just the line under the pointer, so that related flows
    // stand out together.
    if (_group)
        _group->SetLineStrokeThickness(G::LINE_THICKNESS * 4);
    if (_dialog && _dialog->ExpandChecked()) {
        // In the expanded view each visit has its own segments; the first visit that answers for
        // the position supplies the text.
        for (const auto& info : _tooltipInfoList)
            if (const auto message = info.ToolTipMessage(x, y)) {
                _toolTip = *message;
                break;
            }
    } else {
        // In the collapsed view a visit has at most one point, so the pointer lies between two
        // neighbouring visits and the text names both.
        for (std::size_t i = 1; i < _tooltipInfoList.size(); ++i) {
            const auto& previous = _tooltipInfoList[i - 1];
            const auto& current = _tooltipInfoList[i];
            // A visit without an arrival time has no point, and front() must not be called on its
            // empty list.
            if (previous.PointList.empty() || current.PointList.empty())
                continue;
            const QPointF p = previous.PointList.front();
            const QPointF c = current.PointList.front();
            if (!(p.x() - 2 <= x && x <= c.x() + 2 && p.y() <= y && y <= c.y()))
                continue;
            // Time spent at the earlier station, with both times cut to whole numbers before
            // subtracting: arrival 10.9 and departure 75.2 give 75 - 10 = 65. A missing time
            // counts as 0.
            const long long dwell = static_cast<long long>(std::trunc(previous.DepartureTime.value_or(0))) -
                                    static_cast<long long>(std::trunc(previous.ArrivedTime.value_or(0)));
            _toolTip = previous.ProductName + QStringLiteral("\n") + previous.ProcessName + QStringLiteral(", ") +
                       previous.StationName + QStringLiteral("\n<< ") + QString::fromStdString(ClockOfDayText(dwell)) +
                       QStringLiteral(" >>\n") + current.ProcessName + QStringLiteral(", ") + current.StationName;
            break;
        }
    }
    if (_group && _dialog)
        if (ProjectPane* pane = QVKServiceEx::GetParent<ProjectPane>(_dialog))
            _group->DrawMaterialFlowLinkElements(pane->MyLayoutPane(), pane->MyProcessPane(), *pane->MyProject(),
                                                 *_dialog);
}

void ProductionChartItem::Polyline_PointerExited()
{
    // Undoes what entering did to the group: the usual thickness returns and the arrows go.
    if (_group) {
        _group->SetLineStrokeThickness(G::LINE_THICKNESS);
        _group->RemoveMaterialFlowLinkElements();
    }
}

// Groups

ProductionChartItemGroup::ProductionChartItemGroup(int width, QColor color, ProductionChartItem& first)
    : _personalId(first.EndPersonalId()), _strokeThickness(width), _lineColor(color), _items{&first}
{
}

void ProductionChartItemGroup::Add(ProductionChartItem& item, const std::shared_ptr<ProductionChartItemGroup>& self)
{
    // The group cannot make a shared pointer to itself here, so the caller passes the one that
    // owns it.
    item.SetProductionChartItemGroup(self);
    // The constructor has already listed the first item; for that one, Add just sets the link back
    // to the group.
    if (std::find(_items.begin(), _items.end(), &item) == _items.end())
        _items.push_back(&item);
}

bool ProductionChartItemGroup::MatchRelationNextPersonalId(const ProductionChartItem& item) const
{
    // The group's id is fixed by its first item and does not change as others join.
    return item.EndPersonalId() == _personalId;
}

void ProductionChartItemGroup::CreateMaterialFlowLinkElements(const models::Project& project)
{
    // Both lists start empty again, so a repeated call does not double the pairs already recorded.
    _processParams.emplace();
    _stationParams.emplace();
    for (const ProductionChartItem* item : _items)
        for (const models::PartFlowLog* log : item->FlowLogList())
            for (int i = 0; i < log->Stations.Count() && i < log->NextStations.Count(); ++i) {
                const std::string next(log->NextStations[i].Text());
                // An empty next station marks the end of the way, and no arrow leaves from there.
                if (next.empty())
                    continue;
                const std::string station(log->Stations[i].Text());
                _stationParams->push_back({station, next, _lineColor});
                for (const auto& activity : project.StationActivities()) {
                    const Ptr<models::Process> process = activity->Process();
                    // Looks for activities at this station whose process occurs in the log, and
                    // follows their outputs. If S1 runs P1, whose output goes to P2, a visit from
                    // S1 to S2 records the station pair S1, S2 and the process pair P1, P2.
                    if (!activity->Station() || !process || activity->Station()->Name() != station)
                        continue;
                    const std::string id = process->Id().value_or(std::string());
                    if (std::none_of(log->Processes.begin(), log->Processes.end(),
                                     [&](Symbol p) { return p.Text() == id; }))
                        continue;
                    for (const auto& output : process->Outputs())
                        if (const Ptr<models::Process> destination = output->Destination())
                            _processParams->push_back({id, destination->Id().value_or(std::string()), _lineColor});
                }
            }
}

void ProductionChartItemGroup::DrawMaterialFlowLinkElements(LayoutPane* layoutPane, ProcessPane* processPane,
                                                            const models::Project& project,
                                                            const MaterialFlowDialog& dialog)
{
    // Old arrows go first, so that entering the line again does not stack new ones on top of them.
    RemoveMaterialFlowLinkElements();
    if (!_processParams || !_stationParams) {
        CreateMaterialFlowLinkElements(project);
        return;
    }
    const auto processes = dialog.GetSelectProcessNameList();
    const auto stations = dialog.GetSelectStationNameList();
    if (processPane && processPane->ProcessCanvas())
        for (const auto& params : *_processParams) {
            // With a selection, both ends have to be in it: for P1 and P2 selected, the arrow from
            // P1 to P2 is drawn and the one from P2 to P3 is not.
            if (!emptyList(processes) &&
                !(inList(processes, params.SourceElement) && inList(processes, params.DestElement)))
                continue;
            ProcessElement* from =
                processPane->GetProcessElement(QVKServiceEx::FindProcessFromId(project, params.SourceElement));
            ProcessElement* to =
                processPane->GetProcessElement(QVKServiceEx::FindProcessFromId(project, params.DestElement));
            // Either end may have no element on the diagram, and an arrow needs both.
            if (!from || !to)
                continue;
            auto* arrow = new MaterialFlowProcessLinkElement(from, to, params.LineColor);
            // The scene takes ownership of the arrow; the link kept below is a QPointer, which
            // turns null if the scene deletes it first.
            processPane->ProcessCanvas()->addItem(arrow);
            _processLinks.emplace_back(arrow);
        }
    if (layoutPane && layoutPane->LayoutCanvas)
        for (const auto& params : *_stationParams) {
            if (!emptyList(stations) &&
                !(inList(stations, params.SourceElement) && inList(stations, params.DestElement)))
                continue;
            StationElement* from = layoutPane->GetStationElement(params.SourceElement);
            StationElement* to = layoutPane->GetStationElement(params.DestElement);
            if (!from || !to)
                continue;
            auto* arrow = new MaterialFlowStationLinkElement(from, to, params.LineColor);
            // The parent item takes ownership and brings the arrow into its own scene, so no
            // addItem is needed.
            arrow->setParentItem(layoutPane->LayoutCanvas);
            _stationLinks.emplace_back(arrow);
        }
}

void ProductionChartItemGroup::RemoveMaterialFlowLinkElements()
{
    for (auto& links : {&_processLinks, &_stationLinks}) {
        // An arrow already destroyed with its scene or parent leaves a null pointer, and deleting
        // that does nothing. Deleting a live one also takes it out of its scene.
        for (const QPointer<QObject>& link : *links)
            delete link.data();
        links->clear();
    }
}

void ProductionChartItemGroup::SetLineStrokeThickness(int width)
{
    for (ProductionChartItem* item : _items)
        item->SetLineStrokeThickness(width);
}

// Each item joins the first group with the same end id or starts a new one. Items ending in P3, P5
// and P3 give two groups, the first and third item sharing one. The order of the dictionary
// therefore decides which group takes which colour.
std::vector<std::shared_ptr<ProductionChartItemGroup>> CreateRelationFlowLogGroup(ProductionChartItemDic& items,
                                                                                  const models::Project& project)
{
    std::vector<std::shared_ptr<ProductionChartItemGroup>> groups;
    for (auto& [key, item] : items) {
        const auto match = std::find_if(groups.begin(), groups.end(),
                                        [&](const auto& group) { return group->MatchRelationNextPersonalId(*item); });
        if (match != groups.end()) {
            (*match)->Add(*item, *match);
            continue;
        }
        // A colour is drawn just for a new group, so items that join an existing one do not use up
        // the next colour.
        auto group = std::make_shared<ProductionChartItemGroup>(G::LINE_THICKNESS,
                                                                GraphTool::GetNextMaterialFlowCustomColor(), *item);
        group->Add(*item, group);
        groups.push_back(std::move(group));
    }
    // The arrow pairs are recorded in a second loop, because a group has its full set of items
    // once the first loop is done.
    for (const auto& group : groups)
        group->CreateMaterialFlowLinkElements(project);
    return groups;
}

} // namespace quorvik::app
