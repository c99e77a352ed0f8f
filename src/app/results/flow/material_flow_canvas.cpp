/*
 * Paints the material-flow chart from the lists held by the dialog and turns mouse events into
 * calls on it. Painting goes from the station rows up through shapes, flow lines, asset lines and
 * the slider line, with the shifted station column on top. Hit tests follow that picture: they
 * search lines from the last painted back, and chartPoint first undoes the column's shift. The
 * mouse handlers share the pressed row and the dragging flag for moving a row, and the two hovered
 * pointers for tooltips.
 */
#include "app/results/flow/material_flow_canvas.h"

#include "app/controls/tasks.h"
#include "app/results/flow/asset_chart_item.h"
#include "app/results/flow/material_flow_dialog.h"
#include "app/results/flow/station_name_lines.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QToolTip>

#include <cmath>

namespace quorvik::app {

using G = MaterialFlowGeometry;

namespace {

const QColor MIDNIGHT_BLUE = QColor::fromRgba(0xFF191970);
const QColor RATE_COLOR = QColor::fromRgba(0xFFFF9966);
const QColor RING_COLOR = QColor::fromRgba(0xFFB0C4DE);
const QColor STRIP_COLOR = QColor::fromRgba(0xFF404040);
const QColor BLACK_WHITE_GROUND = QColor::fromRgba(0xFF202020);

/// The distance from a point to a segment.
double distance(QPointF p, QPointF a, QPointF b)
{
    // The point is projected onto the segment and the projection held between its ends. For p (13,
    // 4) and a segment from (0, 0) to (10, 0), length is the squared 100, t is 130 / 100 held to
    // 1, and the distance to (10, 0) is 5. A segment of no length counts as its first point, which
    // avoids dividing by zero.
    const QPointF ab = b - a;
    const double length = QPointF::dotProduct(ab, ab);
    const double t = length == 0 ? 0 : std::clamp(QPointF::dotProduct(p - a, ab) / length, 0.0, 1.0);
    const QPointF nearest = a + t * ab;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

} // namespace

MaterialFlowCanvas::MaterialFlowCanvas(MaterialFlowDialog& dialog) : QWidget(&dialog), _dialog(dialog)
{
    setMouseTracking(true);
    // Qt does not clear the background of an opaque widget, so paintEvent has to fill the whole
    // area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    UpdateExtent();
}

void MaterialFlowCanvas::UpdateExtent()
{
    setFixedSize(G::CHART_GRID_WIDTH + 2 * G::CHART_GRID_MARGIN, _dialog.MaxCanvasChartHeight + G::CHART_GRID_MARGIN);
    update();
}

void MaterialFlowCanvas::SetColumnShift(double shift)
{
    // An unchanged shift costs no repaint.
    if (shift == _columnShift)
        return;
    _columnShift = shift;
    update();
}

QPointF MaterialFlowCanvas::chartPoint(QPointF point) const
{
    // The station column is painted _columnShift to the right of its place, over the chart. A
    // point on it is moved back so that it meets the row or name seen there: with a shift of 300,
    // x = 310 becomes 10. Points right of the column are already chart coordinates.
    if (_columnShift > 0 && point.x() < _columnShift + G::TimeLeft(true))
        return {point.x() - _columnShift, point.y()};
    return point;
}

QPointF MaterialFlowCanvas::RowOrigin(const StationChartItem& row)
{
    // Rows are stacked by their index, one grid height plus one margin apart, so giving a row
    // another index moves both its picture and its hit area.
    return {G::CHART_GRID_MARGIN,
            G::CHART_GRID_MARGIN + row.Index() * double(G::STATION_GRID_HEIGHT + G::STATION_GRID_MARGIN)};
}

StationChartItem* MaterialFlowCanvas::RowAt(QPointF point) const
{
    // The gaps between rows belong to no row, so the result can be null and callers have to check
    // it.
    for (const auto& row : _dialog.StationChartItemList)
        if (row->GetGrid(RowOrigin(*row)).contains(point))
            return row.get();
    return nullptr;
}

ProductionChartItem* MaterialFlowCanvas::FlowLineAt(QPointF point) const
{
    const auto& lines = _dialog.ChartCanvasChildren();
    // Lines are searched in reverse painting order, so where several cross, the one on top is
    // found.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        const auto& points = (*line)->LinePoints();
        // Thin lines can be hit from 3 pixels away, thick ones across their full width: a
        // thickness of 2 reaches 3, a thickness of 10 reaches 5.
        const double reach = std::max(3.0, (*line)->StrokeThickness() / 2.0);
        // A line with a single point has no segment to measure; it is painted as a dot, so the
        // distance to its centre decides.
        if (points.size() == 1 && std::hypot(point.x() - points[0].x(), point.y() - points[0].y()) <= reach)
            return *line;
        for (std::size_t i = 1; i < points.size(); ++i)
            if (distance(point, points[i - 1], points[i]) <= reach)
                return *line;
    }
    return nullptr;
}

AssetChartItem* MaterialFlowCanvas::AssetLineAt(QPointF point) const
{
    const auto& lines = _dialog.AssetCanvasChildren();
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        // The test runs over the full set of points, not the reduced one used for painting; both
        // trace the same line.
        const auto& points = (*line)->LinePoints();
        for (std::size_t i = 1; i < points.size(); ++i)
            if (distance(point, points[i - 1], points[i]) <= 3)
                return *line;
    }
    return nullptr;
}

void MaterialFlowCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The black-and-white chart draws its lines white and light grey, so it stands on a dark ground.
    painter.fillRect(rect(), _dialog.BlackWhiteChecked() ? BLACK_WHITE_GROUND : palette().color(QPalette::Base));
    // Rows come first so that everything else lies over them. They and the shapes are painted
    // before antialiasing is switched on, which keeps their straight edges sharp.
    paintRows(painter);
    painter.setPen(Qt::NoPen);
    for (const ChartShape& shape : _dialog.StationShapes())
        if (shape.Fill)
            painter.fillRect(shape.Rect, *shape.Fill);
    painter.setRenderHint(QPainter::Antialiasing);
    paintFlowLines(painter);
    for (const AssetChartItem* line : _dialog.AssetCanvasChildren()) {
        QPen pen(line->LineColor(), line->StrokeThickness());
        pen.setDashPattern({6, 1});
        painter.setPen(pen);
        // Stroked segment by segment: as one path, a line that goes back and forth between the lanes all day
        // crosses itself thousands of times and takes seconds to fill.
        const auto& points = line->PaintedPoints();
        for (std::size_t i = 1; i < points.size(); ++i)
            painter.drawLine(points[i - 1], points[i]);
    }
    if (const auto& line = _dialog.SliderLine()) {
        painter.setPen(QPen(Qt::red, G::SLIDERLINE_THICKNESS));
        painter.drawLine(*line);
    }
    // With the chart scrolled sideways, the station panels are painted a second time at the
    // shifted place. This comes last because the fill must cover the lines that run beneath the
    // column.
    if (_columnShift > 0) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        // The translation lets the panels use their ordinary origins; chartPoint is its
        // counterpart for the mouse.
        painter.translate(_columnShift, 0);
        painter.fillRect(QRectF(0, 0, G::TimeLeft(true), height()),
                         _dialog.BlackWhiteChecked() ? BLACK_WHITE_GROUND : palette().color(QPalette::Base));
        QFont font = painter.font();
        font.setPixelSize(12);
        painter.setFont(font);
        for (const auto& row : _dialog.StationChartItemList)
            if (row->ViewGridVisible())
                paintPanel(painter, *row, RowOrigin(*row));
    }
}

void MaterialFlowCanvas::paintRows(QPainter& painter) const
{
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    for (const auto& row : _dialog.StationChartItemList) {
        const QPointF origin = RowOrigin(*row);
        const QRectF strip = row->StationLineRect(origin);
        // A row may have no strip to draw, but its panel is decided separately below.
        if (!strip.isEmpty()) {
            painter.fillRect(strip, STRIP_COLOR);
            painter.setPen(QPen(MIDNIGHT_BLUE, 1));
            painter.drawLine(strip.topLeft(), strip.topRight());
            painter.drawLine(strip.bottomLeft(), strip.bottomRight());
        }
        if (row->ViewGridVisible())
            paintPanel(painter, *row, origin);
    }
}

// Paints a row's station panel: shaded ground, rate ring, rate figure and name. The text uses the
// painter's current font, so the caller has to set it first; both callers choose 12 pixels, and so
// the wrapping of the name is the same in place and shifted.
void MaterialFlowCanvas::paintPanel(QPainter& painter, const StationChartItem& row, QPointF origin) const
{
    const QRectF panel = row.ViewGridRect(origin);
    QLinearGradient shade(panel.topLeft(), panel.bottomLeft());
    shade.setColorAt(0, Qt::black);
    shade.setColorAt(0.5, QColor::fromRgba(0xFF708090));
    shade.setColorAt(1, Qt::black);
    painter.fillRect(panel, shade);
    painter.setPen(QPen(MIDNIGHT_BLUE, 1));
    // Half a pixel inwards puts the one-pixel outline on whole pixels and inside the panel.
    painter.drawRect(panel.adjusted(0.5, 0.5, -0.5, -0.5));

    // The operation rate: a ring that fills clockwise from the top, and its figure in the middle.
    constexpr int ring = StationChartItem::OPERATION_RATE_WIDTH - 10;
    // Centres the ring in the row's height; the 10 added back is what the ring is smaller than its
    // column.
    const double ringTop = (row.GridHeight() - StationChartItem::OPERATION_RATE_WIDTH + 10) / 2;
    // The box shrinks by 2.5 on each side, half the pen's width of 5, so the stroke stays within
    // the ring's square.
    const QRectF ringBox = QRectF(origin + QPointF(5, ringTop), QSizeF(ring, ring)).adjusted(2.5, 2.5, -2.5, -2.5);
    // Saving and restoring confines the smoothing to the ring.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(RING_COLOR, 5));
    painter.drawEllipse(ringBox);
    painter.setPen(QPen(RATE_COLOR, 5, Qt::SolidLine, Qt::FlatCap));
    // Qt measures arcs in sixteenths of a degree, from three o'clock and anticlockwise. The start
    // of 90 degrees is therefore the top, and the negative span runs clockwise: a rate of 25 gives
    // -1440, a quarter turn.
    painter.drawArc(ringBox, 90 * 16, -qRound(row.ViewRadialProgressBarValue() / 100 * 360 * 16));
    painter.restore();
    painter.setPen(RATE_COLOR);
    painter.drawText(QRectF(origin + QPointF(row.ViewOperationRateLeft() + 5, 19 + 3), QSizeF(45, 16)),
                     Qt::AlignLeft | Qt::AlignVCenter, row.ViewOperationRate());
    painter.setPen(Qt::white);
    const QRectF nameBox = nameCell(row, origin);
    const QStringList lines = StationNameLines(row.ViewName(), painter.font(), nameBox.size());
    // The lines stand as one block in the middle of the cell.
    const double spacing = painter.fontMetrics().lineSpacing();
    // Starts half the block's height above the middle: two lines spaced 15 begin 15 above it.
    double top = nameBox.center().y() - spacing * static_cast<double>(lines.size()) / 2;
    for (const QString& line : lines) {
        painter.drawText(QRectF(nameBox.left(), top, nameBox.width(), spacing), Qt::AlignLeft | Qt::AlignVCenter, line);
        top += spacing;
    }
}

QRectF MaterialFlowCanvas::nameCell(const StationChartItem& row, QPointF origin)
{
    // Painting and the tooltip test both take the cell from here, so the tooltip answers exactly
    // where the name stands.
    return {origin + QPointF(StationChartItem::OPERATION_RATE_WIDTH + 5, 3),
            QSizeF(G::STATION_GRID_WIDTH - StationChartItem::OPERATION_RATE_WIDTH - 5, row.GridHeight() - 6)};
}

bool MaterialFlowCanvas::event(QEvent* event)
{
    // A name cut short in its cell is told whole by its tooltip.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QPointF at = chartPoint(help->pos());
        // The row is null between rows, and a row without a visible panel shows no name; both fall
        // through to the default handling.
        StationChartItem* row = RowAt(at);
        if (row && row->ViewGridVisible() && nameCell(*row, RowOrigin(*row)).contains(at)) {
            // The name is converted from plain text so that the tooltip does not read any of its
            // characters as markup.
            QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(row->ViewName()), this);
            return true;
        }
    }
    return QWidget::event(event);
}

void MaterialFlowCanvas::paintFlowLines(QPainter& painter) const
{
    for (const ProductionChartItem* line : _dialog.ChartCanvasChildren()) {
        const auto& points = line->LinePoints();
        // A polyline of one point would not show, so it becomes a filled circle as wide as the
        // line.
        if (points.size() == 1) {
            const double width = line->StrokeThickness();
            painter.setPen(Qt::NoPen);
            painter.setBrush(line->LineColor());
            painter.drawEllipse(QRectF(points[0] - QPointF(width / 2, width / 2), QSizeF(width, width)));
            // The brush is reset because the shifted panels are painted later with the same
            // painter; a brush left over would fill their outline and ring.
            painter.setBrush(Qt::NoBrush);
            continue;
        }
        painter.setPen(QPen(line->StrokeColor(), line->StrokeThickness(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(points.data(), static_cast<int>(points.size()));
    }
}

void MaterialFlowCanvas::hover(QPointF point, QPoint global)
{
    // A flow line takes precedence, as the asset lines are looked at only when none is under the
    // pointer. At most one of the two is therefore hovered after a move.
    ProductionChartItem* line = FlowLineAt(point);
    AssetChartItem* asset = line ? nullptr : AssetLineAt(point);
    if (asset != _hoveredAsset) {
        // The old line is told of the exit before the new one is entered, so their markings do not
        // overlap.
        if (_hoveredAsset)
            _hoveredAsset->Polyline_PointerExited();
        _hoveredAsset = asset;
        if (asset) {
            asset->Polyline_PointerEntered(point.x(), point.y());
            QToolTip::showText(global, Qt::convertFromPlainText(asset->ToolTip()), this);
        }
    }
    if (line == _hovered)
        return;
    if (_hovered)
        _hovered->Polyline_PointerExited();
    _hovered = line;
    // The tooltip is hidden only if neither kind of line is under the pointer; in passing from a
    // flow line to an asset line, the asset's text has just been shown above and must stay.
    if (line) {
        line->Polyline_PointerEntered(point.x(), point.y());
        QToolTip::showText(global, Qt::convertFromPlainText(line->ToolTip()), this);
    } else if (!asset)
        QToolTip::hideText();
    update();
}

void MaterialFlowCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // A press outside the rows leaves _pressed null, which rules out a drag until the next
        // press.
        _pressed = RowAt(chartPoint(event->position()));
        _pressedAt = event->position().toPoint();
        _dragging = false;
    }
    QWidget::mousePressEvent(event);
}

void MaterialFlowCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = chartPoint(event->position());
    // The dialog hears of each move, during a drag as well, in chart coordinates.
    _dialog.CanvasGrid_PointerMoved(at);
    if (_pressed && (event->buttons() & Qt::LeftButton)) {
        // The drag begins once the pointer has travelled the platform's drag distance, counted as
        // across plus down: with a distance of 10, 6 across and 4 down suffice. A shorter movement
        // remains a click, and the dialog is told of the start once.
        if (!_dragging &&
            (event->position().toPoint() - _pressedAt).manhattanLength() >= QApplication::startDragDistance()) {
            _dragging = true;
            _dialog.Station_DragStarting(*_pressed);
            setCursor(Qt::DragMoveCursor);
        }
        if (_dragging) {
            // The caption of a row being moved.
            QToolTip::showText(event->globalPosition().toPoint(), QStringLiteral("Move"), this);
            // Hovering is skipped while a row is dragged, as a line's tooltip would replace the
            // caption.
            return;
        }
    }
    hover(at, event->globalPosition().toPoint());
}

void MaterialFlowCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && _dragging) {
        // The drag state and cursor are reset before the drop is handed over, so they are clean
        // even if the release is outside the rows, where no drop is made.
        _dragging = false;
        _pressed = nullptr;
        unsetCursor();
        QToolTip::hideText();
        if (StationChartItem* target = RowAt(chartPoint(event->position())))
            Tasks::Spawn(&_dialog, _dialog.Station_Drop(target));
        return;
    }
    // Reached without a drag; forgetting the row keeps a later move from starting one.
    _pressed = nullptr;
    QWidget::mouseReleaseEvent(event);
}

void MaterialFlowCanvas::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu concerns a row, so a request elsewhere on the chart is left unanswered.
    if (StationChartItem* row = RowAt(chartPoint(event->pos())))
        _dialog.Station_RightTapped(*row, event->globalPos());
}

void MaterialFlowCanvas::leaveEvent(QEvent* event)
{
    // No further move arrives once the pointer is outside, so the exits that hover would have made
    // are made here.
    if (_hovered)
        _hovered->Polyline_PointerExited();
    if (_hoveredAsset)
        _hoveredAsset->Polyline_PointerExited();
    ForgetHovered();
    update();
    QWidget::leaveEvent(event);
}

} // namespace quorvik::app
