#pragma once

#include <QWidget>

namespace quorvik::app {

/// A two-thumb selector of a window within 0 to 100, on a track 200 pixels wide; the parts outside the window
/// are shaded while a thumb is dragged.
class ApertureSelector : public QWidget
{
    Q_OBJECT

public:
    static constexpr double MINIMUM = 0;
    static constexpr double MAXIMUM = 100;
    static constexpr int TRACK_WIDTH = 200;

    explicit ApertureSelector(QWidget* parent = nullptr);

    double Minimum() const { return MINIMUM; }
    double Maximum() const { return MAXIMUM; }
    double RangeStart() const { return _start; }
    double RangeEnd() const { return _end; }
    /// Each change is told through ValueChanged.
    void SetRangeStart(double value);
    void SetRangeEnd(double value);
    void SetForeground(const QColor& color);
    QColor Foreground() const { return _foreground; }
    /// The shaded widths beside the window, in pixels.
    double LeftShadowWidth() const { return _leftShadow; }
    double RightShadowWidth() const { return _rightShadow; }
    void SetShadows(double left, double right);

    QSize sizeHint() const override;

signals:
    void ValueChanged();
    void ThumbDragStarted();
    void ThumbDragCompleted();
    void PointerMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double valueAt(double x) const;
    double xOf(double value) const;

    double _start = MINIMUM;
    double _end = MAXIMUM;
    QColor _foreground;
    double _leftShadow = 0;
    double _rightShadow = 0;
    /// 0: none, 1: the left thumb, 2: the right thumb.
    int _dragged = 0;
};

/// A round gauge of a percentage, 0 to 100, with its value in the middle.
class RadialGauge : public QWidget
{
    Q_OBJECT

public:
    explicit RadialGauge(const QColor& color, QWidget* parent = nullptr);

    double Value() const { return _value; }
    void SetValue(double value);

    QSize sizeHint() const override { return {72, 72}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _color;
    double _value = 0;
};

/// A small sample of how the chart draws one of its series, set beside the figure that belongs to it, so that the
/// plot, which shows no legend of its own, can be read against the figures.
class ChartKey : public QWidget
{
    Q_OBJECT

public:
    enum class Look
    {
        /// A line as the chart draws it.
        Line,
        /// A thin and a thick line of one colour: a share at each moment and the rate so far.
        ThinAndThick,
        /// The thin line alone: a share at each moment.
        Thin,
        /// The thick line alone: the rate so far.
        Thick,
        /// A filled band, as the buffers are stacked.
        Band,
    };

    ChartKey(Look look, const QColor& color, QWidget* parent = nullptr);

    Look KeyLook() const { return _look; }
    QColor Color() const { return _color; }

    QSize sizeHint() const override { return {22, 14}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look _look;
    QColor _color;
};

} // namespace quorvik::app
