/*
 * Draws stacked columns with QCustomPlot and finds the piece under the mouse. SetData keeps the
 * input, computes the segments as plain numbers and builds one bar object per series from the same
 * values. Mouse events of the plot arrive through an event filter, are turned from pixels into
 * axis coordinates and are matched against those segments, not against the drawn bars. Segments
 * and bars must therefore follow the same stacking rules.
 */
#include "app/controls/column_chart.h"

#include "app/controls/input_text.h"
#include "app/controls/theme.h"

#include <QMouseEvent>
#include <QToolTip>
#include <QVBoxLayout>
#include <qcustomplot.h>

namespace quorvik::app {

// Each category starts again at height 0. Values 2, 0 and 3 give the pieces 0 to 2 for series 0
// and 2 to 5 for series 2, so a segment's place in the list is not its series index.
std::vector<ColumnSegment> StackColumns(const std::vector<ColumnSeries>& series, int categories)
{
    std::vector<ColumnSegment> segments;
    for (int category = 0; category < categories; ++category) {
        double height = 0;
        for (std::size_t s = 0; s < series.size(); ++s) {
            const auto& values = series[s].values;
            // A series with fewer values than categories counts as 0 for the rest.
            const double value =
                static_cast<std::size_t>(category) < values.size() ? values[static_cast<std::size_t>(category)] : 0;
            // Written as a negation so that NaN is skipped too; it would otherwise spoil every
            // height above it.
            if (!(value > 0))
                continue;
            segments.push_back({category, static_cast<int>(s), height, height + value});
            height += value;
        }
    }
    return segments;
}

std::optional<ColumnSegment> HitColumn(const std::vector<ColumnSegment>& segments, double x, double y, double width)
{
    // Both ends are inclusive and the first match wins, so a point on the border of two pieces
    // belongs to the lower one. With width 0.6, category 2 reaches from 1.7 to 2.3.
    for (const ColumnSegment& segment : segments)
        if (std::abs(x - segment.category) <= width / 2 && y >= segment.bottom && y <= segment.top)
            return segment;
    return std::nullopt;
}

StackedColumnChart::StackedColumnChart(QWidget* parent) : QWidget(parent), _plot(new QCustomPlot(this))
{
    _plot->setBackground(palette().base());
    _plot->legend->setVisible(true);
    _plot->legend->setBorderPen(QPen(ThemeColor::BORDER));
    _plot->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
    _plot->xAxis->grid()->setVisible(false);
    _plot->yAxis->grid()->setPen(QPen(QColor(0xe3, 0xe6, 0xea)));
    // Without tracking, move events arrive only while a button is held, and hovering would not
    // work.
    _plot->setMouseTracking(true);
    _plot->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_plot);
}

void StackedColumnChart::SetValueLabel(const QString& label)
{
    _plot->yAxis->setLabel(label);
}

void StackedColumnChart::SetData(const QStringList& categories, const std::vector<ColumnSeries>& series)
{
    _categories = categories;
    _series = series;
    _segments = StackColumns(series, static_cast<int>(categories.size()));
    _hovered.reset();
    // This deletes the bar objects, so the raw pointers in _bars have to be dropped with them.
    _plot->clearPlottables();
    _bars.clear();

    QCPBars* below = nullptr;
    for (const ColumnSeries& one : series) {
        // The plot that owns the axes also owns the new bars.
        auto* bars = new QCPBars(_plot->xAxis, _plot->yAxis);
        bars->setName(one.name);
        bars->setWidth(COLUMN_WIDTH);
        bars->setPen(QPen(one.color.darker(130)));
        bars->setBrush(one.color);
        bars->setStackingGap(0);
        QVector<double> keys;
        QVector<double> values;
        for (int category = 0; category < categories.size(); ++category) {
            keys << category;
            const auto at = static_cast<std::size_t>(category);
            // The same cut as in StackColumns; a negative value would be drawn below the axis,
            // where no segment exists.
            values << (at < one.values.size() && one.values[at] > 0 ? one.values[at] : 0);
        }
        bars->setData(keys, values);
        if (below != nullptr)
            bars->moveAbove(below);
        below = bars;
        _bars.push_back(bars);
    }

    auto ticker = QSharedPointer<QCPAxisTickerText>::create();
    for (int category = 0; category < categories.size(); ++category)
        ticker->addTick(category, categories[category]);
    _plot->xAxis->setTicker(ticker);
    // Half a unit on each side gives the outer columns room: three categories span -0.5 to 2.5.
    // Without categories the range still has a width.
    _plot->xAxis->setRange(-0.5, std::max<double>(0.5, categories.size() - 0.5));
    double top = 0;
    for (const ColumnSegment& segment : _segments)
        top = std::max(top, segment.top);
    // Leaves 30 percent free above the tallest column, so 10 gives an axis up to 13. With nothing
    // to draw, 1 avoids an empty range.
    _plot->yAxis->setRange(0, top > 0 ? top * 1.3 : 1);
    _plot->replot();
}

std::optional<ColumnSegment> StackedColumnChart::SegmentAt(QPointF pixel) const
{
    return HitColumn(_segments, _plot->xAxis->pixelToCoord(pixel.x()), _plot->yAxis->pixelToCoord(pixel.y()),
                     COLUMN_WIDTH);
}

void StackedColumnChart::hover(const std::optional<ColumnSegment>& segment, QPoint global)
{
    // Moves within one piece end here, without a repaint or a second signal.
    if (segment == _hovered)
        return;
    _hovered = segment;
    for (std::size_t s = 0; s < _bars.size(); ++s) {
        // A bar object has one brush for all its categories, so the hovered series lights up
        // across the whole chart.
        const bool lit = segment && segment->series == static_cast<int>(s);
        _bars[s]->setBrush(lit ? _series[s].color.lighter(120) : _series[s].color);
    }
    // Queued, so that quick successive changes share one repaint.
    _plot->replot(QCustomPlot::rpQueuedReplot);
    if (segment)
        QToolTip::showText(global,
                           HoverText ? HoverText(*segment)
                                     : QStringLiteral("%1 / %2: %3")
                                           .arg(_categories.value(segment->category),
                                                _series[static_cast<std::size_t>(segment->series)].name,
                                                LocaleDoubleText(segment->Value())),
                           _plot);
    else
        QToolTip::hideText();
    Q_EMIT HoveredChanged(segment);
}

bool StackedColumnChart::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _plot) {
        if (event->type() == QEvent::MouseMove) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            hover(SegmentAt(mouse->position()), mouse->globalPosition().toPoint());
        } else if (event->type() == QEvent::Leave)
            hover(std::nullopt, QPoint());
        else if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (const auto segment = SegmentAt(mouse->position()))
                Q_EMIT SegmentClicked(*segment);
        }
    }
    // The event is observed and not consumed, so the plot still handles it.
    return QWidget::eventFilter(watched, event);
}

} // namespace quorvik::app
