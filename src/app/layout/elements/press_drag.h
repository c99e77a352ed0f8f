#pragma once

#include <QPointF>

#include <optional>

namespace quorvik::app {

/// A left-button press on a view that may become a drag, followed in screen pixels so that the steps do not depend
/// on the view's zoom or on the view moving under the pointer.
class PressDrag
{
public:
    struct Step
    {
        QPointF translation;
        /// The first move of the press: the drag begins with it.
        bool first = false;
    };

    void Press(QPointF screen)
    {
        _pressed = true;
        _started = false;
        _last = screen;
    }

    bool IsPressed() const { return _pressed; }

    /// The step since the press or the last move; none while nothing is pressed.
    std::optional<Step> Move(QPointF screen)
    {
        if (!_pressed)
            return std::nullopt;
        const bool first = !_started;
        _started = true;
        const QPointF translation = screen - _last;
        _last = screen;
        return Step{translation, first};
    }

    /// Follows a move of the pointer: `started` on the first step of a drag, then `moved` with each step.
    template <class Started, class Moved>
    void Follow(QPointF screen, Started started, Moved moved)
    {
        const std::optional<Step> step = Move(screen);
        if (!step)
            return;
        if (step->first)
            started();
        moved(step->translation);
    }

    /// Ends the press; true when it had become a drag.
    bool Release()
    {
        const bool dragged = _pressed && _started;
        _pressed = false;
        _started = false;
        return dragged;
    }

private:
    QPointF _last;
    bool _pressed = false;
    bool _started = false;
};

} // namespace quorvik::app
