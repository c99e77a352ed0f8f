#pragma once

#include "app/results/flow/chart_constants.h"
#include "base/ptr.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvik::models {
class Station;
struct StaticItemLog;
} // namespace quorvik::models

namespace quorvik::app {

class MaterialFlowDialog;
class StationChartItem;
struct StatusRow;

/// The lanes of a material-flow chart, in the order they were made.
using StationChartItems = std::vector<std::unique_ptr<StationChartItem>>;

/// A rectangle of the chart and its fill; one without a fill is left empty.
struct ChartShape
{
    QRectF Rect;
    std::optional<QColor> Fill;
};

/// Where time and lanes lie on the material-flow chart. Every canvas of the chart shares these coordinates: time
/// runs from left to right after the station column, and lane i takes the band from 65 × i to 65 × i + 60.
struct MaterialFlowGeometry
{
    static constexpr int LINE_THICKNESS = 2;
    static constexpr int SLIDERLINE_THICKNESS = 3;
    static constexpr int STATION_GRID_HEIGHT = 60;
    static constexpr int STATION_GRID_WIDTH = 150;
    static constexpr int STATION_GRID_MARGIN = 5;
    static constexpr int CHART_GRID_WIDTH = 1215;
    static constexpr int CHART_GRID_MARGIN = 5;
    static constexpr int CHART_BORDER_HEIGHT = 16;
    static constexpr int CHART_BORDER_MARGIN = 2;

    /// The width that the time window is spread over.
    static double TimeWidth(bool station)
    {
        return CHART_GRID_WIDTH - CHART_GRID_MARGIN - (station ? STATION_GRID_WIDTH : 0);
    }
    /// Where time zero lies on the chart.
    static double TimeLeft(bool station) { return CHART_GRID_MARGIN + (station ? STATION_GRID_WIDTH : 0); }

    /// The x of a time, from the window's start; a time outside the window sits at its edge.
    static double PositionXFromTime(double startTime, double endTime, double time, bool station);
    /// The top (or with `center` the middle) of the lane of a station; none when it has no lane.
    static std::optional<double> PositionYFromStation(const StationChartItems& lanes, const std::string& stationId,
                                                      bool center);
    /// The first lane of a station, or null.
    static StationChartItem* GetStationGridDicIndex(const StationChartItems& lanes, const std::string& stationId);
};

/// One section of a lane: a stretch of time in which a station kept the status of one log entry. It gives a work box
/// coloured by the status and, in the expanded chart, bars for the input and output buffers.
class SectionChartItem
{
public:
    /// The box of a section's status.
    class WorkBoxInfo
    {
    public:
        static const QColor WorkingBrush;
        static const QColor WaitBrush;
        static const QColor MaintenanceBrush;
        static const QColor DayOffBrush;
        static const QColor RestingBrush;

        WorkBoxInfo(Constants::StationLogStatus status, double x, double y, double height, double width);

        const ChartShape& GetBorder() const { return _border; }
        double X;
        double Y;
        double Height;
        double Width;

    private:
        ChartShape _border;
    };

    static constexpr double STATION_MARGIN = MaterialFlowGeometry::STATION_GRID_HEIGHT / 10;

    SectionChartItem(Ptr<models::Station> station, const StatusRow& statusLog, const models::StaticItemLog& itemLog);

    Ptr<models::Station> Station() const { return _station; }
    const StatusRow& GetStatusLog() const { return *_statusLog; }
    const models::StaticItemLog& GetItemLog() const { return *_itemLog; }

    int GetFrontBufInventory() const;
    int GetWorkInBufInventory() const;
    int GetBackBufInventory() const;

    /// The work box (expanded) or the lane's base line (not expanded).
    std::optional<ChartShape> CreateBorder(const StationChartItems& lanes, double start, double end, bool station,
                                           bool expand);
    std::optional<ChartShape> CreateFrontBuffer(const StationChartItems& lanes, double start, double end, bool station,
                                                bool expand) const;
    std::optional<ChartShape> CreateBackBuffer(const StationChartItems& lanes, double start, double end, bool station,
                                               bool expand) const;

    Constants::StationLogStatus WorkStatus;
    int FlowLogNumber = 0;
    int MaxFrontBufInventor = 0;
    int MaxBackBufInventor = 0;
    double StartTime = 0;
    double WorkTime = 0;
    std::optional<WorkBoxInfo> WorkBox;

private:
    struct Span
    {
        double x0;
        double x1;
        double x2;
        double top;
    };
    Span span(const StationChartItems& lanes, double start, double end, bool station) const;
    std::optional<ChartShape> bufferBar(const StationChartItems& lanes, double start, double end, bool station,
                                        bool expand, int level, int maximum, bool front) const;

    Ptr<models::Station> _station;
    const StatusRow* _statusLog;
    const models::StaticItemLog* _itemLog;
};

/// One lane of the material-flow chart: the panel with a station's operation rate and name, and the strip along the
/// time axis that holds its sections. The chart paints it from the values set here.
class StationChartItem
{
public:
    /// What the lane stands for, for its tooltip and menus.
    struct Tag
    {
        QString ElementType;
        Ptr<models::Station> Object;
        QString ToolTip;
    };

    static constexpr int OPERATION_RATE_WIDTH = 60;
    static constexpr double STATION_MARGIN = MaterialFlowGeometry::STATION_GRID_HEIGHT / 10;

    StationChartItem(int index, Ptr<models::Station> station, int gridHeight, int gridWidth,
                     MaterialFlowDialog* dialog);

    void AddSectionChartItem(std::unique_ptr<SectionChartItem> section);
    /// Sizes the strip along the time axis.
    void CreateStationLine(double start, double end, bool station, bool expand);
    /// The share of `total` spent working within the window from `start` to `end`, on the ring and as a number.
    void CalcOperationRate(double total, double start, double end);

    int Index() const { return _index; }
    Ptr<models::Station> Station() const { return _station; }
    const std::vector<std::unique_ptr<SectionChartItem>>& Sections() const { return _sections; }
    const Tag& TagItem() const { return _tag; }
    void SetTagItem(Tag tag) { _tag = std::move(tag); }
    std::string TargetId;
    double WorkingRate = 0;
    MaterialFlowDialog* ParentDialog() const { return _dialog; }

    int GridHeight() const { return _gridHeight; }
    int GridWidth() const { return _gridWidth; }
    /// Whether the left panel shows.
    bool ViewGridVisible() const { return _gridHeight != 0 && _gridWidth != 0; }
    /// The station's description, or its name.
    const QString& ViewName() const { return _viewName; }
    const QString& ViewOperationRate() const { return _viewOperationRate; }
    /// The left of the rate's text on its panel, which keeps it centred on the ring.
    double ViewOperationRateLeft() const { return _viewOperationRateLeft; }
    double ViewRadialProgressBarValue() const { return _progress; }
    /// The strip's size and its bottom margin.
    double StationLineHeight() const { return _lineHeight; }
    double StationLineWidth() const { return _lineWidth; }
    double StationLineMarginBottom() const { return _lineMarginBottom; }

    /// The lane's whole panel, left panel and strip, with its top left at `origin`.
    QRectF GetGrid(QPointF origin) const;
    /// The left panel (empty when it is hidden) and the strip.
    QRectF ViewGridRect(QPointF origin) const;
    QRectF StationLineRect(QPointF origin) const;

private:
    int _index;
    Ptr<models::Station> _station;
    int _gridHeight;
    int _gridWidth;
    MaterialFlowDialog* _dialog;
    std::vector<std::unique_ptr<SectionChartItem>> _sections;
    Tag _tag;
    QString _viewName;
    QString _viewOperationRate = QStringLiteral("0.0");
    double _viewOperationRateLeft = 17;
    double _progress = 0;
    double _lineHeight = 0;
    double _lineWidth = 0;
    double _lineMarginBottom = 0;
};

} // namespace quorvik::app
