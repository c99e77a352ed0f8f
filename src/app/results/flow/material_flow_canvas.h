#pragma once

#include <QPointer>
#include <QWidget>

namespace quorvik::app {

class AssetChartItem;
class MaterialFlowDialog;
class ProductionChartItem;
class StationChartItem;

/// The drawing surface of the material-flow chart: the station rows with their sections, the flow lines and the
/// time line, painted from the dialog's plain data in one widget. It passes the pointer on to the dialog: the
/// readout, the flow line under the pointer, the row menu and the dragging of rows.
class MaterialFlowCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit MaterialFlowCanvas(MaterialFlowDialog& dialog);

    /// Resizes to the chart's rows.
    void UpdateExtent();
    /// Keeps the stations' column at the left of the view when the chart is scrolled sideways by `shift`: it is
    /// drawn there, over the chart, and the pointer there is over it.
    void SetColumnShift(double shift);
    /// The row whose panel lies under a point, or null.
    StationChartItem* RowAt(QPointF point) const;
    /// The drawn flow line under a point, the one drawn last first, or null.
    ProductionChartItem* FlowLineAt(QPointF point) const;
    /// The top left of a row's panel.
    static QPointF RowOrigin(const StationChartItem& row);
    /// The drawn asset line under a point, or null.
    AssetChartItem* AssetLineAt(QPointF point) const;
    ProductionChartItem* HoveredLine() const { return _hovered; }
    /// Forgets the lines and the row under the pointer, whose items are about to go.
    void ForgetHovered()
    {
        _hovered = nullptr;
        _hoveredAsset = nullptr;
        _pressed = nullptr;
        _dragging = false;
    }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    /// The cell in which a row writes its station's name.
    static QRectF nameCell(const StationChartItem& row, QPointF origin);
    void paintRows(QPainter& painter) const;
    /// A row's panel in the stations' column: its operation rate and its station's name.
    void paintPanel(QPainter& painter, const StationChartItem& row, QPointF origin) const;
    /// The point of the chart under a point of the widget, which over the kept column is a point of that column.
    QPointF chartPoint(QPointF point) const;
    void paintFlowLines(QPainter& painter) const;
    void hover(QPointF point, QPoint global);

    MaterialFlowDialog& _dialog;
    ProductionChartItem* _hovered = nullptr;
    AssetChartItem* _hoveredAsset = nullptr;
    StationChartItem* _pressed = nullptr;
    QPoint _pressedAt;
    bool _dragging = false;
    double _columnShift = 0;
};

} // namespace quorvik::app
