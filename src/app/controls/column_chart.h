#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QCustomPlot;
class QCPBars;

namespace quorvik::app {

/// One series of a stacked column chart: a value per category, drawn in one colour.
struct ColumnSeries
{
    QString name;
    QColor color;
    std::vector<double> values;
};

/// One drawn piece of a column: a series' value on one category, between two heights.
struct ColumnSegment
{
    int category = 0;
    int series = 0;
    double bottom = 0;
    double top = 0;

    double Value() const { return top - bottom; }
    friend bool operator==(const ColumnSegment&, const ColumnSegment&) = default;
};

/// Stacks the series in order over each category, the first at the bottom. Values of 0 or less give no segment.
std::vector<ColumnSegment> StackColumns(const std::vector<ColumnSeries>& series, int categories);

/// The segment under a point of the chart's plane: `x` on the category axis (category i is centred on i) and `y` on
/// the value axis; columns are `width` wide.
std::optional<ColumnSegment> HitColumn(const std::vector<ColumnSegment>& segments, double x, double y, double width);

/// A stacked column chart with a legend: hovering a piece highlights it and tells its series and value; clicking
/// one reports it.
class StackedColumnChart : public QWidget
{
    Q_OBJECT

public:
    static constexpr double COLUMN_WIDTH = 0.6;

    explicit StackedColumnChart(QWidget* parent = nullptr);

    void SetData(const QStringList& categories, const std::vector<ColumnSeries>& series);
    void SetValueLabel(const QString& label);
    const std::vector<ColumnSegment>& Segments() const { return _segments; }
    std::optional<ColumnSegment> Hovered() const { return _hovered; }
    QCustomPlot* Plot() const { return _plot; }

    /// The text shown while a segment is hovered; without one, its category, series and value.
    std::function<QString(const ColumnSegment&)> HoverText;

    /// The segment under a pixel of the plot, if any.
    std::optional<ColumnSegment> SegmentAt(QPointF pixel) const;

Q_SIGNALS:
    void HoveredChanged(std::optional<quorvik::app::ColumnSegment> segment);
    void SegmentClicked(quorvik::app::ColumnSegment segment);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hover(const std::optional<ColumnSegment>& segment, QPoint global);

    QCustomPlot* _plot;
    QStringList _categories;
    std::vector<ColumnSeries> _series;
    std::vector<ColumnSegment> _segments;
    std::vector<QCPBars*> _bars;
    std::optional<ColumnSegment> _hovered;
};

} // namespace quorvik::app
