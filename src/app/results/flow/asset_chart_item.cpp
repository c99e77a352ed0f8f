/*
 * Turns the status log of one asset into its line on the material flow chart, with the texts shown
 * under the pointer and arrows on the floor plan. CreateLinePoints must run first: it walks the
 * statuses twice, once for the line and its tooltip stretches and once for the moves between
 * selected stations, and keeps the time window it used. ToolTipAt searches those results on the
 * same scale. Entering the line with the pointer sets the tooltip and draws an arrow for each
 * recorded pair of stations; leaving removes the arrows.
 */
#include "app/results/flow/asset_chart_item.h"

#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"
#include "app/playback/member_asset_element.h"
#include "app/results/flow/material_flow_dialog.h"
#include "app/results/flow/material_flow_link_elements.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"
#include "base/rounding.h"
#include "models/document/layouts/port.h"
#include "models/document/layouts/station.h"
#include "models/results/logs.h"
#include "models/results/summary_result.h"

#include <algorithm>
#include <cmath>

namespace quorvik::app {

using G = MaterialFlowGeometry;

namespace {

/// A span of seconds rounded up to a whole second, as a time of day.
QString spanText(double seconds)
{
    return QString::fromStdString(ClockOfDayText(static_cast<long long>(TolerantCeiling(seconds))));
}

// The two ends may come in either order, as a move can go up or down the chart.
bool between(double y, double a, double b, double reach)
{
    return std::min(a, b) - reach <= y && y <= std::max(a, b) + reach;
}

// Builds "agent.member(group): status begin - end". Both ends are rounded up on their own, so a
// span from 10.2 lasting 0.5 seconds reads as 11 to 11. Without member information the names are
// empty but the punctuation stays.
QString message(const std::optional<AssetMemberInfo>& info, int status, double begin, double length)
{
    // A member edited away after the run leaves its asset without names.
    const auto name = [&](const std::string AssetMemberInfo::*field) {
        return info ? QString::fromStdString((*info).*field) : QString();
    };
    return name(&AssetMemberInfo::AgentName) + QStringLiteral(".") + name(&AssetMemberInfo::MemberName) +
           QStringLiteral("(") + name(&AssetMemberInfo::WorkingHourGroupName) + QStringLiteral("): ") +
           Constants::GetAssetLogStatus(status) + QStringLiteral(" ") + spanText(begin) + QStringLiteral(" - ") +
           spanText(begin + length);
}

} // namespace

QString AssetChartItem::PolylineTooltipInfo::Message() const
{
    // TotalSpanTime serves as the beginning of the span, counted from the start of the log, and
    // SpanTime as its length.
    return message(MemberInfo, Status, TotalSpanTime, SpanTime);
}

// Tests the box around each pair of neighbouring points, widened by the line thickness. The points
// must run from left to right, since x is not sorted as y is. Fewer than two points never match.
std::optional<QString> AssetChartItem::PolylineTooltipInfo::ToolTipMessage(double x, double y) const
{
    constexpr double r = G::LINE_THICKNESS;
    for (std::size_t i = 1; i < PointList.size(); ++i) {
        const QPointF& a = PointList[i - 1];
        const QPointF& b = PointList[i];
        if (a.x() - r <= x && x <= b.x() + r && between(y, a.y(), b.y(), r))
            return Message();
    }
    return std::nullopt;
}

long long AssetChartItem::MoveSlices::Count() const
{
    // A started second counts as a whole slice: from 10 to 12.5 gives 3. An empty or reversed span
    // gives 0, which leaves ToolTipAt nothing to search.
    return End > From ? static_cast<long long>(std::ceil(End - From)) : 0;
}

// Keeps the addresses of the log and the asset information, so both must outlive this item. The
// dialog may be null: all stations then count as selected and no arrows are drawn.
AssetChartItem::AssetChartItem(const models::DynamicItemLog& asset, std::optional<AssetMemberInfo> memberInfo,
                               const models::AssetInfo& assetInfo, MaterialFlowDialog* dialog)
    : _asset(&asset), _memberInfo(std::move(memberInfo)), _assetInfo(&assetInfo), _dialog(dialog)
{
}

const List<models::StatusInfo>& AssetChartItem::StatusInfoList() const
{
    return _assetInfo->Statuses;
}

void AssetChartItem::SetLineInfo(QColor color, int width)
{
    _lineColor = color;
    _strokeThickness = width;
}

// Returns the point by value, so that the caller can hand the same point to a tooltip stretch
// however the list grows later.
QPointF AssetChartItem::AddPoint(double x, double y)
{
    _linePoints.emplace_back(x, y);
    return _linePoints.back();
}

// Records a change of station once per direction: A, B, A, B leaves A to B and B to A. The search
// also lets both walks of CreateLinePoints call this without doubling a pair. Staying at the same
// station records nothing.
void AssetChartItem::arriveAt(std::optional<std::string>& previous, const std::string& station)
{
    if (previous && *previous != station) {
        const std::pair<std::string, std::string> move{*previous, station};
        if (std::find(_stationMoveList.begin(), _stationMoveList.end(), move) == _stationMoveList.end())
            _stationMoveList.push_back(move);
    }
    previous = station;
}

void AssetChartItem::CreateLinePoints(const StationChartItems& lanes, double start, double end,
                                      const StationOrder::PortDic& ports, bool station)
{
    _linePoints.clear();
    _paintedPoints.clear();
    _tooltipInfoList.clear();
    _moves.clear();
    // Kept for ToolTipAt, which has to convert times with the same window and margin as the points
    // made here.
    _start = start;
    _end = end;
    _station = station;
    const double x0 = G::TimeLeft(station);
    const double diff = end - start;
    const auto X = [&](double t) { return G::PositionXFromTime(start, end, t, station); };
    // None for a station without a lane; the walks then leave out its points, stretches and moves.
    const auto Y = [&](const std::string& name) -> std::optional<double> {
        const auto y = G::PositionYFromStation(lanes, name, true);
        return y ? std::optional<double>(G::CHART_GRID_MARGIN + *y) : std::nullopt;
    };
    // A place may be a port, which is drawn on the lane of its parent station. A place that is not
    // a known port, or whose port has no parent, is taken as the station name itself.
    const auto stationOf = [&](Symbol place) {
        const std::string text(place.Text());
        const auto port = ports.find(text);
        if (port != ports.end() && port->second && port->second->Parent())
            return port->second->Parent()->Name().value_or(std::string());
        return text;
    };
    const std::optional<List<std::string>> selection = _dialog ? _dialog->GetSelectStationNameList() : std::nullopt;
    // Having no selection, or an empty one, means that all stations are shown.
    const auto selected = [&](const std::string& name) {
        return !selection || selection->empty() ||
               std::find(selection->begin(), selection->end(), name) != selection->end();
    };
    const auto entry = [&](double begin, double length, int code) {
        return PolylineTooltipInfo{_memberInfo,
                                   std::string(_asset->Id.Text()),
                                   std::string(_asset->Name.Text()),
                                   diff,
                                   begin,
                                   length,
                                   code,
                                   station,
                                   {}};
    };
    const auto& states = StatusInfoList();
    const int count = states.Count();

    // The line: along the lane of each place, and across between the lanes of a move.
    double t = 0;
    std::optional<std::string> previous;
    for (int i = 0; i < count; ++i) {
        const models::StatusInfo& state = states[i];
        const double s = state.SpanTime;
        const double from = std::max(start, t);
        // True for a status that ends at or before the window's start. With start 100 and t 90, a
        // length of 10 is skipped, while a length of 11 is drawn from 100 on.
        const bool before = start > t && !(t + s > start);
        if (!before && !state.Place.IsAbsent()) {
            const std::string here = stationOf(state.Place);
            arriveAt(previous, here);
            if (const auto y = Y(here); y && selected(here)) {
                // A place held for no time adds a point but no tooltip stretch. At time 0 the line
                // is first anchored at the left edge.
                if (s == 0) {
                    if (t == 0)
                        AddPoint(x0, *y);
                    AddPoint(X(t) + x0, *y);
                } else {
                    // The same two points go into the line and into the stretch, so the tooltip
                    // area lies on the drawn lane.
                    PolylineTooltipInfo stretch = entry(t, s, state.Status);
                    stretch.AddPoint(AddPoint(X(from) + x0, *y));
                    stretch.AddPoint(AddPoint(X(t + s) + x0, *y));
                    _tooltipInfoList.push_back(std::move(stretch));
                }
            }
        } else if (!before && s != 0 && previous && i + 1 < count && !states[i + 1].Place.IsAbsent()) {
            // Time without a place, between two known places, gets a sloping stretch from one lane
            // to the other. It goes into the tooltips alone and adds no points to the line.
            const auto fromY = Y(*previous);
            const auto toY = Y(stationOf(states[i + 1].Place));
            if (fromY && toY) {
                PolylineTooltipInfo stretch = entry(t, s, state.Status);
                stretch.AddPoint({X(from) + x0, *fromY});
                stretch.AddPoint({X(t + s) + x0, *toY});
                _tooltipInfoList.push_back(std::move(stretch));
            }
        }
        // Runs for skipped statuses too, as t has to stay the sum of all spans before the next
        // status.
        t += s;
    }

    // The moves, second by second, from the last selected station to the next.
    t = 0;
    // Time under way since the last place, held apart from t so that the next place can close the
    // move. With t at 40 and 5 seconds of moving, the move runs from 40 to 45.
    double moving = 0;
    // Without this the last place of the first walk would be taken as the departure for the first
    // place of the second, recording a move that never happened.
    previous.reset();
    std::optional<std::string> lastSelected;
    for (int i = 0; i < count; ++i) {
        const models::StatusInfo& state = states[i];
        const double s = state.SpanTime;
        if (state.Place.IsAbsent()) {
            if (Constants::GetAssetLogStatus(state.Status) == QStringLiteral("Moving"))
                moving += s;
            continue;
        }
        double from = t;
        if (start > t) {
            if (i + 1 < count && t + states[i + 1].SpanTime > start)
                from = start;
            else {
                t += s;
                continue;
            }
        }
        const std::string here = stationOf(state.Place);
        arriveAt(previous, here);
        const bool isSelected = selected(here);
        if (moving != 0 && lastSelected && isSelected)
            if (const auto fromY = Y(*lastSelected), toY = Y(here); fromY && toY)
                _moves.push_back({_memberInfo, from, t + moving, s == 0 ? 3 : state.Status, *fromY, *toY});
        if (moving == 0)
            t += s;
        else {
            t += moving;
            moving = 0;
        }
        // A station outside the selection leaves lastSelected as it was, so a later move starts
        // from the lane of the last selected one.
        if (isSelected)
            lastSelected = here;
    }
    // A point that carries on along its lane from the one before, in the same direction, adds nothing to the picture.
    for (const QPointF& point : _linePoints) {
        // Takes two earlier points on the lane, so the start of a run is kept and just its end is
        // moved on: x of 10, 20 and 30 on one lane becomes 10 and 30. A step backwards is kept as
        // a point of its own.
        const std::size_t count = _paintedPoints.size();
        if (count >= 2 && _paintedPoints[count - 1].y() == point.y() && _paintedPoints[count - 2].y() == point.y() &&
            _paintedPoints[count - 2].x() <= _paintedPoints[count - 1].x() &&
            _paintedPoints[count - 1].x() <= point.x())
            _paintedPoints.back() = point;
        else
            _paintedPoints.push_back(point);
    }
}

// Stretches are asked before moves, so where both lie under the pointer the stretch's text wins.
std::optional<QString> AssetChartItem::ToolTipAt(double x, double y) const
{
    for (const auto& stretch : _tooltipInfoList)
        if (auto text = stretch.ToolTipMessage(x, y))
            return text;
    constexpr double r = G::LINE_THICKNESS;
    const double x0 = G::TimeLeft(_station);
    const auto X = [&](double t) { return G::PositionXFromTime(_start, _end, t, _station) + x0; };
    for (const MoveSlices& move : _moves) {
        if (!between(y, move.FromY, move.ToY, r))
            continue;
        // The slices lie side by side: the first one whose right end reaches the pointer is the only candidate.
        long long low = 0;
        // Starting at the count, one past the last slice, lets the search end there when the
        // pointer lies right of the move.
        long long high = move.Count();
        while (low < high) {
            const long long middle = (low + high) / 2;
            // Halving relies on positions growing with time. For a move from 40 to 45 and a
            // pointer at 42.3, leaving the reach aside, the range 0 to 5 narrows to slice 2, whose
            // text covers 42 to 43.
            if (X(move.From + middle + 1) + r >= x)
                high = middle;
            else
                low = middle + 1;
        }
        // The search settled the right end alone; this rules out a pointer past the last slice or
        // left of the slice found.
        if (low < move.Count() && X(move.From + low) - r <= x)
            return message(move.MemberInfo, move.Status, move.From + low, 1);
    }
    return std::nullopt;
}

// Where nothing lies under the pointer the earlier tooltip stays. The arrows added here remain
// until Polyline_PointerExited is called.
void AssetChartItem::Polyline_PointerEntered(double x, double y)
{
    if (auto text = ToolTipAt(x, y))
        _toolTip = *text;
    ProjectPane* pane = _dialog ? QVKServiceEx::GetParent<ProjectPane>(_dialog) : nullptr;
    LayoutPane* layout = pane ? pane->MyLayoutPane() : nullptr;
    if (!layout || !layout->LayoutCanvas)
        return;
    for (const auto& [from, to] : _stationMoveList) {
        StationElement* source = layout->GetStationElement(from);
        StationElement* destination = layout->GetStationElement(to);
        // A station in the log may have no element on the floor plan; its arrows are left out.
        if (!source || !destination)
            continue;
        auto* arrow = new MaterialFlowStationLinkElement(source, destination, _lineColor);
        arrow->setParentItem(layout->LayoutCanvas);
        _stationLinks.emplace_back(arrow);
    }
}

void AssetChartItem::Polyline_PointerExited()
{
    // The guarded pointers turn null if an arrow was already destroyed elsewhere, and deleting
    // null does nothing.
    for (const QPointer<QObject>& link : _stationLinks)
        delete link.data();
    _stationLinks.clear();
}

} // namespace quorvik::app
