/*
 * Draws three small widgets with QPainter: a track with two thumbs that selects a range, a round
 * gauge and a sample mark for a chart's key. In the selector, mouse positions become whole values
 * through valueAt and pass through the two range setters, which keep the start at or below the
 * end, repaint and emit ValueChanged. A drag sends ThumbDragStarted first, then value changes and
 * PointerMoved, and ThumbDragCompleted last. The gauge and the key only show what they are given.
 */
#include "app/playback/cockpit_widgets.h"

#include "app/controls/theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quorvik::app {

namespace {
constexpr int THUMB_RADIUS = 7;
constexpr int SELECTOR_HEIGHT = 24;
} // namespace

ApertureSelector::ApertureSelector(QWidget* parent) : QWidget(parent), _foreground(0xDC, 0xDC, 0xDC)
{
    // Without tracking, Qt sends moves only while a button is down, and PointerMoved would not
    // fire for a hovering pointer.
    setMouseTracking(true);
    setFixedSize(sizeHint());
}

QSize ApertureSelector::sizeHint() const
{
    // One radius is left at each end so that a thumb at MINIMUM or MAXIMUM is not cut off.
    return {TRACK_WIDTH + 2 * THUMB_RADIUS, SELECTOR_HEIGHT};
}

double ApertureSelector::xOf(double value) const
{
    return THUMB_RADIUS + (value - MINIMUM) / (MAXIMUM - MINIMUM) * TRACK_WIDTH;
}

// The inverse of xOf, but rounded to whole values and clamped, so a pointer beyond either end of
// the track gives that end.
double ApertureSelector::valueAt(double x) const
{
    const double value = MINIMUM + (x - THUMB_RADIUS) / TRACK_WIDTH * (MAXIMUM - MINIMUM);
    return std::clamp(std::round(value), MINIMUM, MAXIMUM);
}

// The other thumb is the limit, so the two can meet but not cross. An unchanged value emits
// nothing, which keeps two linked controls from setting each other without end.
void ApertureSelector::SetRangeStart(double value)
{
    value = std::clamp(value, MINIMUM, _end);
    if (value == _start)
        return;
    _start = value;
    update();
    emit ValueChanged();
}

void ApertureSelector::SetRangeEnd(double value)
{
    value = std::clamp(value, _start, MAXIMUM);
    if (value == _end)
        return;
    _end = value;
    update();
    emit ValueChanged();
}

void ApertureSelector::SetForeground(const QColor& color)
{
    _foreground = color;
    update();
}

// Both are widths in pixels, measured inward from the ends of the track; zero or less draws no
// shade.
void ApertureSelector::SetShadows(double left, double right)
{
    _leftShadow = left;
    _rightShadow = right;
    update();
}

void ApertureSelector::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double middle = height() / 2.0;
    const QRectF track(THUMB_RADIUS, middle - 3, TRACK_WIDTH, 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ThemeColor::BORDER);
    painter.drawRoundedRect(track, 3, 3);
    painter.setBrush(_foreground);
    painter.drawRect(QRectF(xOf(_start), middle - 3, xOf(_end) - xOf(_start), 6));
    QColor shade(0, 0, 0, 40);
    painter.setBrush(shade);
    if (_leftShadow > 0)
        painter.drawRect(QRectF(THUMB_RADIUS, 0, _leftShadow, height()));
    if (_rightShadow > 0)
        painter.drawRect(QRectF(THUMB_RADIUS + TRACK_WIDTH - _rightShadow, 0, _rightShadow, height()));
    // The thumbs come last so that the shades do not cover them. Their radius of 6 plus half the
    // pen is 6.75, which stays inside THUMB_RADIUS.
    painter.setPen(QPen(ThemeColor::ACCENT, 1.5));
    painter.setBrush(ThemeColor::BASE);
    for (const double value : {_start, _end})
        painter.drawEllipse(QPointF(xOf(value), middle), THUMB_RADIUS - 1, THUMB_RADIUS - 1);
}

void ApertureSelector::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const double x = event->position().x();
    // 1 stands for the start thumb, 2 for the end thumb and 0 for none; the nearer one is taken.
    // With both at MAXIMUM the end has no room left, so the start is taken.
    _dragged = std::abs(x - xOf(_start)) <= std::abs(x - xOf(_end)) ? 1 : 2;
    // Two thumbs on one spot: the one that can still move in the pointer's direction is taken later.
    if (_start == _end)
        _dragged = _end >= MAXIMUM ? 1 : 2;
    emit ThumbDragStarted();
    // The press is handled as a move too, so the thumb jumps to the pointer at once, after
    // ThumbDragStarted has gone out.
    mouseMoveEvent(event);
}

void ApertureSelector::mouseMoveEvent(QMouseEvent* event)
{
    if (_dragged != 0) {
        const double value = valueAt(event->position().x());
        if (_dragged == 1)
            SetRangeStart(std::min(value, _end));
        else
            SetRangeEnd(std::max(value, _start));
    }
    emit PointerMoved();
}

void ApertureSelector::mouseReleaseEvent(QMouseEvent*)
{
    if (_dragged == 0)
        return;
    _dragged = 0;
    emit ThumbDragCompleted();
}

RadialGauge::RadialGauge(const QColor& color, QWidget* parent) : QWidget(parent), _color(color)
{
    setMinimumSize(sizeHint());
}

// The value is kept as given and limited only when painted: 130 fills the arc but still reads 130,
// while NaN reads 0 with an empty arc.
void RadialGauge::SetValue(double value)
{
    _value = value;
    update();
}

void RadialGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height()) - 8.0;
    const QRectF ring((width() - side) / 2, (height() - side) / 2, side, side);
    // The scale runs clockwise through three quarters of the circle, from the lower left.
    constexpr int START = 225 * 16;
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so a
    // negative span runs clockwise. A value of 50 gives -2160, or 135 degrees, and ends at the
    // top.
    constexpr int SPAN = -270 * 16;
    painter.setPen(QPen(ThemeColor::BORDER, 6, Qt::SolidLine, Qt::FlatCap));
    painter.drawArc(ring, START, SPAN);
    const double shown = std::isfinite(_value) ? std::clamp(_value, 0.0, 100.0) : 0.0;
    painter.setPen(QPen(_color, 6, Qt::SolidLine, Qt::FlatCap));
    painter.drawArc(ring, START, static_cast<int>(SPAN * shown / 100.0));
    painter.setPen(ThemeColor::TEXT);
    QFont font = painter.font();
    font.setPixelSize(std::max(9, static_cast<int>(side / 4)));
    painter.setFont(font);
    painter.drawText(ring, Qt::AlignCenter, QString::number(std::isfinite(_value) ? std::trunc(_value) : 0, 'f', 0));
}

ChartKey::ChartKey(Look look, const QColor& color, QWidget* parent) : QWidget(parent), _look(look), _color(color)
{
    setFixedSize(sizeHint());
}

void ChartKey::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(1, 2, -1, -2);
    switch (_look) {
    case Look::Line:
        painter.setPen(QPen(_color, 2.0));
        painter.drawLine(QPointF(area.left(), area.center().y()), QPointF(area.right(), area.center().y()));
        break;
    // Two lines share one mark, 1 wide near the top and 2 wide near the bottom.
    case Look::ThinAndThick:
        painter.setPen(QPen(_color, 1.0));
        painter.drawLine(QPointF(area.left(), area.top() + 1), QPointF(area.right(), area.top() + 1));
        painter.setPen(QPen(_color, 2.0));
        painter.drawLine(QPointF(area.left(), area.bottom() - 1), QPointF(area.right(), area.bottom() - 1));
        break;
    case Look::Thin:
        painter.setPen(QPen(_color, 1.0));
        painter.drawLine(QPointF(area.left(), area.center().y()), QPointF(area.right(), area.center().y()));
        break;
    case Look::Thick:
        painter.setPen(QPen(_color, 2.0));
        painter.drawLine(QPointF(area.left(), area.center().y()), QPointF(area.right(), area.center().y()));
        break;
    case Look::Band:
        painter.fillRect(area, _color);
        break;
    }
}

} // namespace quorvik::app
