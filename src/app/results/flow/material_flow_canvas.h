#pragma once

#include <QPointer>
#include <QWidget>

namespace quorvik::app {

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
    /// The row whose panel lies under a point, or null.
    StationChartItem* RowAt(QPointF point) const;
    /// The drawn flow line under a point, the one drawn last first, or null.
    ProductionChartItem* FlowLineAt(QPointF point) const;
    /// The top left of a row's panel.
    static QPointF RowOrigin(const StationChartItem& row);
    ProductionChartItem* HoveredLine() const { return _hovered; }
    /// Forgets the line under the pointer, whose item is about to go.
    void ForgetHovered() { _hovered = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void paintRows(QPainter& painter) const;
    void paintFlowLines(QPainter& painter) const;
    void hover(QPointF point, QPoint global);

    MaterialFlowDialog& _dialog;
    ProductionChartItem* _hovered = nullptr;
    StationChartItem* _pressed = nullptr;
    QPoint _pressedAt;
    bool _dragging = false;
};

} // namespace quorvik::app
