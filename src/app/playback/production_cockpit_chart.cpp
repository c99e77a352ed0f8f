/*
 * Draws the cockpit's chart from the extracted status rows and shades the part of it after the
 * selected time. MakePlotModel rebuilds the graphs from nothing for the current window: stock
 * bands first, then the rate lines, then production, with separate value axes for the three. The
 * tooltip finds the production line by its title, and the shadow turns the selected time into
 * pixels with the same side room that the dialog's LINE_ROOM sets.
 */
#include "app/playback/production_cockpit_dialog.h"

#include <QMouseEvent>
#include <QToolTip>
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

namespace quorvik::app {

namespace {

const QString PRODUCTION_TITLE = QStringLiteral("Production");

/// A line may reach into the room about its scales; the chart's own edges still bound it.
class LineGraph : public QCPGraph
{
public:
    using QCPGraph::QCPGraph;

protected:
    // With the usual clipping to the axis rectangle, a thick line running along 0 or 100 would
    // lose half its width.
    QRect clipRect() const override { return mParentPlot->viewport(); }
};

// Both ways of making the graph register it with the plot, which owns it; clearGraphs deletes it,
// so callers must not keep the pointer over a rebuild.
QCPGraph* lineGraph(QCustomPlot* plot, QCPAxis* valueAxis, const QString& title, const QColor& color, double width,
                    const CockpitSeries::Line& points)
{
    // The bands, which have no line, keep to the scales.
    auto* graph = width > 0 ? new LineGraph(plot->xAxis, valueAxis) : plot->addGraph(plot->xAxis, valueAxis);
    graph->setName(title);
    graph->setPen(QPen(color, width));
    QVector<double> keys, values;
    keys.reserve(static_cast<qsizetype>(points.size()));
    values.reserve(static_cast<qsizetype>(points.size()));
    for (const CockpitSeries::Point& point : points) {
        keys << point.x;
        values << point.y;
    }
    // The last argument tells the plot that the keys are already sorted. The points must therefore
    // come in ascending x, or lookups and drawing go wrong.
    graph->setData(keys, values, true);
    return graph;
}

} // namespace

void ProductionCockpitDialog::MakePlotModel()
{
    _plot->clearGraphs();
    const double a = GetApertureStartTime();
    const double b = GetApertureEndTime();
    static const StatusRows NO_ROWS;
    const StatusRows& rows = _result && _result->ExtractedStatusLogs ? *_result->ExtractedStatusLogs : NO_ROWS;
    QCPAxis* rates = _plot->yAxis;
    QCPAxis* production = _plot->yAxis2;
    QCPAxis* stock = _plot->axisRect()->axis(QCPAxis::atRight, 1);
    // An empty window still gets an axis one second wide, as a range needs a width. The same holds
    // for the production scale below, which ends at 1 while nothing has been produced.
    _plot->xAxis->setRange(a, b > a ? b : a + 1);
    rates->setRange(0, 100);
    const int lastCount = rows.empty() ? 0 : rows.back().Production.value_or(0);
    production->setRange(0, lastCount == 0 ? 1 : lastCount);
    // The old graphs are already gone, so this replot shows an empty chart.
    if (!(b > a) || rows.empty()) {
        _plot->replot();
        return;
    }

    // Graphs are painted in the order they are added, so the bands lie beneath the lines that
    // follow.
    for (const CockpitSeries::Band& band : CockpitSeries::AddDataPoint_Buffer(rows, b, NowStationArgb)) {
        QCPGraph* lower = lineGraph(_plot, stock, QString(), Qt::transparent, 0, band.lower);
        lower->setPen(Qt::NoPen);
        QCPGraph* upper = lineGraph(_plot, stock, QString::fromStdString(band.title), Qt::transparent, 0, band.upper);
        upper->setPen(Qt::NoPen);
        upper->setBrush(QColor(band.r, band.g, band.b, band.a));
        // A band is the fill between two graphs without pens. The lower one has to exist before
        // the upper one can refer to it.
        upper->setChannelFillGraph(lower);
    }
    lineGraph(_plot, rates, QStringLiteral("Operation Rate of Stations"), STATIONS_COLOR, 1.0,
              CockpitSeries::AddDataPoint_OperationRate(rows, a, b, CockpitSeries::GetRateOfStations,
                                                        SMOOTHING_DIVISIONS, SMOOTHING_BUCKETS));
    lineGraph(_plot, rates, QStringLiteral("Operation Rate Total of Stations"), STATIONS_COLOR, 2.0,
              CockpitSeries::AddDataPoint_OperationRateTotalOfStations(rows, a, b));
    lineGraph(_plot, rates, QStringLiteral("Operation Rate of Assets"), ASSETS_COLOR, 1.0,
              CockpitSeries::AddDataPoint_OperationRate(rows, a, b, CockpitSeries::GetRateOfAssets, SMOOTHING_DIVISIONS,
                                                        SMOOTHING_BUCKETS));
    lineGraph(_plot, rates, QStringLiteral("Operation Rate Total of Assets"), ASSETS_COLOR, 2.0,
              CockpitSeries::AddDataPoint_OperationRateTotalOfAssets(rows, a, b));
    lineGraph(_plot, production, PRODUCTION_TITLE, PRODUCTION_COLOR, 2.0,
              CockpitSeries::AddDataPoint_Production(rows, b));
    // The stock scale has no fixed range and is fitted to the bands, which must have been added by
    // now.
    stock->rescale();
    _plot->replot();
}

void ProductionCockpitDialog::Model_TrackerChanged(QMouseEvent* event)
{
    // Only the production line tells its value.
    for (int i = 0; i < _plot->graphCount(); ++i) {
        QCPGraph* graph = _plot->graph(i);
        if (graph->name() != PRODUCTION_TITLE)
            continue;
        if (graph->selectTest(event->position(), false) < 6) {
            const double key = _plot->xAxis->pixelToCoord(event->position().x());
            // Finds the point just before the cursor, without interpolating: between points at 10
            // and 20, a cursor at 14 tells the value at 10.
            const auto found = graph->data()->findBegin(key);
            if (found != graph->data()->constEnd()) {
                QToolTip::showText(event->globalPosition().toPoint(), QString::number(found->value, 'f', 0), _plot);
                return;
            }
        }
    }
    QToolTip::hideText();
}

// With 400 pixels for a window from 0 to 100 and 75 selected, the shadow is 400 * 25 / 100 = 100
// wide. A window without a length has no shadow, which also avoids dividing by zero.
double ProductionCockpitDialog::PlotRightShadowWidth() const
{
    const double a = GetApertureStartTime();
    const double b = GetApertureEndTime();
    if (!(b > a))
        return 0;
    return std::max(0.0, timeWidth() * (b - _selectedTime) / (b - a));
}

// The plot's width less the room on both sides; a plot narrower than that counts as 0.
double ProductionCockpitDialog::timeWidth() const
{
    return std::max(0, _plot->width() - 2 * LINE_ROOM);
}

void ProductionCockpitDialog::placeRightShadow()
{
    // The shadow begins where the selected time is drawn and takes in the room after the window's end as well.
    const double width = PlotRightShadowWidth();
    _plotRightShadow->setVisible(width > 0);
    // The left edge comes from the time, the right edge is the plot's own. In the example of 400
    // and 100 the shadow starts at LINE_ROOM + 300.
    const int left = static_cast<int>(std::lround(LINE_ROOM + timeWidth() - width));
    _plotRightShadow->setGeometry(left, 0, _plot->width() - left, _plot->height());
}

} // namespace quorvik::app
