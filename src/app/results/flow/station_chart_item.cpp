/*
 * Turns simulated station logs into the geometry of a material-flow chart: rectangles for statuses
 * and buffers, and a panel and strip for each lane. The time and lane functions at the top supply
 * the coordinates for the rest, so shapes from different sections line up. A section finds its
 * lane by matching its log's id against the lane's TargetId, which the lane's constructor leaves
 * empty, so TargetId has to be set before shapes are requested. The start, duration and buffer
 * maximums of a section are likewise filled in after construction, and they must be in place
 * before its shapes or the lane's operation rate are computed.
 */
#include "app/results/flow/station_chart_item.h"

#include "app/run/knead_rendering_result.h"
#include "base/rounding.h"
#include "models/document/layouts/station.h"
#include "models/results/logs.h"

#include <algorithm>

namespace quorvik::app {

using G = MaterialFlowGeometry;

// The result is measured from the window's start and leaves out TimeLeft, which callers add when
// they need a chart position. With the station column shown the width is 1060, so time 25 in a
// window from 0 to 100 gives 265.
double MaterialFlowGeometry::PositionXFromTime(double startTime, double endTime, double time, bool station)
{
    const double span = endTime - startTime;
    // An empty window would divide by zero below, so every time maps to 0.
    if (span == 0)
        return 0;
    if (startTime > time)
        time = startTime;
    else if (time > endTime)
        time = endTime;
    return (time - startTime) * (TimeWidth(station) / span);
}

// Lanes repeat every 65 units: the lane with index 2 has its top at 130 and its middle at 160.
std::optional<double> MaterialFlowGeometry::PositionYFromStation(const StationChartItems& lanes,
                                                                 const std::string& stationId, bool center)
{
    const StationChartItem* lane = GetStationGridDicIndex(lanes, stationId);
    if (!lane)
        return std::nullopt;
    const double top = lane->Index() * (STATION_GRID_HEIGHT + STATION_GRID_MARGIN);
    return center ? top + STATION_GRID_HEIGHT * 0.5 : top;
}

StationChartItem* MaterialFlowGeometry::GetStationGridDicIndex(const StationChartItems& lanes,
                                                               const std::string& stationId)
{
    for (const auto& lane : lanes)
        if (lane->TargetId == stationId)
            return lane.get();
    return nullptr;
}

// Sections

const QColor SectionChartItem::WorkBoxInfo::WorkingBrush = QColor::fromRgba(0xFF8080E0);
const QColor SectionChartItem::WorkBoxInfo::WaitBrush = QColor::fromRgba(0xFFF08080);
const QColor SectionChartItem::WorkBoxInfo::MaintenanceBrush = QColor::fromRgba(0xFFFFFF00);
const QColor SectionChartItem::WorkBoxInfo::DayOffBrush = QColor::fromRgba(0xFF696969);
const QColor SectionChartItem::WorkBoxInfo::RestingBrush = QColor::fromRgba(0xFFC0C0C0);

namespace {

const QColor BUFFER_GRAY = QColor::fromRgba(0xFF808080);

// A status not listed here gets no fill, so its box keeps its place and size but is left empty.
std::optional<QColor> workBoxFill(Constants::StationLogStatus status)
{
    using S = Constants::StationLogStatus;
    switch (status) {
    case S::Working:
        return SectionChartItem::WorkBoxInfo::WorkingBrush;
    case S::Idling:
        return SectionChartItem::WorkBoxInfo::WaitBrush;
    case S::Maintenance:
        return SectionChartItem::WorkBoxInfo::MaintenanceBrush;
    case S::Resting:
        return SectionChartItem::WorkBoxInfo::RestingBrush;
    case S::DayOff:
        return SectionChartItem::WorkBoxInfo::DayOffBrush;
    default:
        return std::nullopt;
    }
}

/// The height of a buffer bar at its fullest.
constexpr int BUFFER_HEIGHT = (G::STATION_GRID_HEIGHT - G::CHART_BORDER_HEIGHT) / 2 - G::CHART_GRID_MARGIN;

} // namespace

// Height comes before width in the parameters, while QRectF takes width first. The border is built
// once here, so later changes to X, Y, Height or Width do not move it.
SectionChartItem::WorkBoxInfo::WorkBoxInfo(Constants::StationLogStatus status, double x, double y, double height,
                                           double width)
    : X(x), Y(y), Height(height), Width(width), _border{QRectF(x, y, width, height), workBoxFill(status)}
{
}

// Both logs are kept as pointers, so they must outlive the section.
SectionChartItem::SectionChartItem(Ptr<models::Station> station, const StatusRow& statusLog,
                                   const models::StaticItemLog& itemLog)
    : WorkStatus(static_cast<Constants::StationLogStatus>(itemLog.Status)), _station(station), _statusLog(&statusLog),
      _itemLog(&itemLog)
{
}

int SectionChartItem::GetFrontBufInventory() const
{
    return _itemLog->FrontBufInventory;
}

int SectionChartItem::GetWorkInBufInventory() const
{
    return _itemLog->WorkInBufInventory;
}

int SectionChartItem::GetBackBufInventory() const
{
    return _itemLog->BackBufInventory;
}

// x1 and x2 are clamped to the window and exclude the left offset x0. With the station column, a
// window from 0 to 100 and a section from 25 to 75 give x0 = 155, x1 = 265 and x2 = 795, so the
// box starts at 420. A section whose id matches no lane gets top 0, the same as lane 0.
SectionChartItem::Span SectionChartItem::span(const StationChartItems& lanes, double start, double end,
                                              bool station) const
{
    const std::string id(_itemLog->Id.Text());
    return {G::TimeLeft(station), G::PositionXFromTime(start, end, StartTime, station),
            G::PositionXFromTime(start, end, StartTime + WorkTime, station),
            G::PositionYFromStation(lanes, id, false).value_or(0)};
}

std::optional<ChartShape> SectionChartItem::CreateBorder(const StationChartItems& lanes, double start, double end,
                                                         bool station, bool expand)
{
    const Span s = span(lanes, start, end, station);
    // The base line ignores the section's own times: it spans the whole window, 2 units thick
    // around the lane's middle plus 5.
    if (!expand) {
        const std::string id(_itemLog->Id.Text());
        const auto centre = G::PositionYFromStation(lanes, id, true);
        const double top = G::CHART_GRID_MARGIN + centre.value_or(0) - G::LINE_THICKNESS / 2;
        return ChartShape{QRectF(s.x0, top, G::PositionXFromTime(start, end, end, station), G::LINE_THICKNESS),
                          BUFFER_GRAY};
    }
    // The ratio is slightly below 1 (about 0.87 with the station column, 0.996 without) and widens
    // each box by that fraction of a unit.
    const double ratio = (G::CHART_GRID_WIDTH - s.x0) / G::CHART_GRID_WIDTH;
    double width = 0;
    // An end of 0 means there is no time window to scale by, so the box runs to the right edge.
    // Otherwise a section with no visible width is stretched to the window's end if it finishes
    // before that end, and gives no box if it does not.
    if (end == 0)
        width = G::TimeWidth(station) - s.x1 + ratio;
    else if (s.x2 > s.x1)
        width = s.x2 - s.x1 + ratio;
    else if (s.x2 == s.x1 && end > StartTime + WorkTime)
        width = G::PositionXFromTime(start, end, end, station) - s.x1 + ratio;
    else
        return std::nullopt;
    // The offset of 27 puts the box at 27 to 43 within the lane, between the input bar, which ends
    // at 23, and the output bar, which starts at 47.
    WorkBox.emplace(WorkStatus, s.x1 + s.x0, s.top + G::CHART_GRID_MARGIN + 22, G::CHART_BORDER_HEIGHT, width);
    return WorkBox->GetBorder();
}

std::optional<ChartShape> SectionChartItem::bufferBar(const StationChartItems& lanes, double start, double end,
                                                      bool station, bool expand, int level, int maximum,
                                                      bool front) const
{
    if (!expand)
        return std::nullopt;
    const Span s = span(lanes, start, end, station);
    if (!(s.x2 > s.x1))
        return std::nullopt;
    // A maximum of 0 gives no bar instead of a division by zero. At a maximum of 10, a level of 5
    // is 8.5 high, half of the full 17.
    const double scale = maximum == 0 ? 0 : static_cast<double>(BUFFER_HEIGHT) / maximum;
    const double height = level * scale;
    if (height == 0)
        return std::nullopt;
    const double ratio = (G::CHART_GRID_WIDTH - s.x0) / G::CHART_GRID_WIDTH;
    // The input bar grows upwards onto the work box, the output bar downwards from it.
    const double top =
        front ? s.top + BUFFER_HEIGHT - height + G::CHART_GRID_MARGIN + 1
              : s.top + BUFFER_HEIGHT + G::CHART_BORDER_HEIGHT + 2 * (G::CHART_BORDER_MARGIN + G::CHART_GRID_MARGIN);
    return ChartShape{QRectF(s.x1 + s.x0, top, s.x2 - s.x1 + ratio, height), BUFFER_GRAY};
}

std::optional<ChartShape> SectionChartItem::CreateFrontBuffer(const StationChartItems& lanes, double start, double end,
                                                              bool station, bool expand) const
{
    return bufferBar(lanes, start, end, station, expand, _itemLog->FrontBufInventory, MaxFrontBufInventor, true);
}

std::optional<ChartShape> SectionChartItem::CreateBackBuffer(const StationChartItems& lanes, double start, double end,
                                                             bool station, bool expand) const
{
    return bufferBar(lanes, start, end, station, expand, _itemLog->BackBufInventory, MaxBackBufInventor, false);
}

// Lanes

StationChartItem::StationChartItem(int index, Ptr<models::Station> station, int gridHeight, int gridWidth,
                                   MaterialFlowDialog* dialog)
    : _index(index), _station(station), _gridHeight(gridHeight), _gridWidth(gridWidth), _dialog(dialog)
{
    // The station must not be null. With a description the tooltip reads "description(name)",
    // otherwise just the name.
    const auto& desc = station->Desc();
    const QString name = QString::fromStdString(station->Name().value_or(std::string()));
    _viewName = desc ? QString::fromStdString(*desc) : name;
    const QString label = desc ? QStringLiteral("%1(%2)").arg(QString::fromStdString(*desc), name) : name;
    _tag = Tag{QStringLiteral("Station"), station, label};
}

// The lane takes ownership of the section.
void StationChartItem::AddSectionChartItem(std::unique_ptr<SectionChartItem> section)
{
    _sections.push_back(std::move(section));
}

void StationChartItem::CreateStationLine(double start, double end, bool station, bool expand)
{
    if (!expand) {
        _lineHeight = 0;
        _lineWidth = 0;
        _lineMarginBottom = 0;
        return;
    }
    _lineHeight = G::STATION_GRID_HEIGHT;
    // As for the work box, an end of 0 gives the full width.
    _lineWidth = end == 0 ? G::TimeWidth(station) : G::PositionXFromTime(start, end, end, station);
    _lineMarginBottom = STATION_MARGIN;
}

void StationChartItem::CalcOperationRate(double total, double start, double end)
{
    // The first section may have begun before the window and the last may run past it: only the time inside counts.
    double working = 0;
    // A section from 90 to 120 in a window from 100 to 200 adds 20. The outer max keeps sections
    // wholly outside the window from subtracting time. Overlapping working sections would each
    // count in full.
    for (const auto& section : _sections)
        if (section->WorkStatus == Constants::StationLogStatus::Working)
            working += std::max(0.0, std::min(end, section->StartTime + section->WorkTime) -
                                         std::max(start, section->StartTime));
    const double rate = total == 0 ? 0 : RoundHalfEven(working / total * 100, 2);
    // The ring keeps two decimals while the text shows one.
    _progress = rate;
    _viewOperationRate = QString::number(rate, 'f', 1);
    // The text's length picks its left edge: "5.0" has 3 characters, "20.0" has 4 and "100.0" has
    // 5, and longer text starts further left.
    switch (_viewOperationRate.size()) {
    case 3:
        _viewOperationRateLeft = 17;
        break;
    case 4:
        _viewOperationRateLeft = 14;
        break;
    case 5:
        _viewOperationRateLeft = 10;
        break;
    default:
        _viewOperationRateLeft = 18;
    }
}

QRectF StationChartItem::ViewGridRect(QPointF origin) const
{
    if (!ViewGridVisible())
        return {};
    return {origin, QSizeF(_gridWidth, _gridHeight)};
}

QRectF StationChartItem::StationLineRect(QPointF origin) const
{
    return {origin + QPointF(_gridWidth, 0), QSizeF(_lineWidth, _lineHeight)};
}

QRectF StationChartItem::GetGrid(QPointF origin) const
{
    // QRectF::united ignores a null rectangle, so a hidden panel leaves just the strip, and a
    // collapsed strip of zero size leaves just the panel.
    return ViewGridRect(origin).united(StationLineRect(origin));
}

} // namespace quorvik::app
