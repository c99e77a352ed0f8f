#include "app/production/subdialog/frame_placement.h"

#include "app/controls/dialog_floating_content.h"

#include <QLayout>

namespace quorvik::app {

void FitFrame(DialogFloatingContent& frame, bool& placed)
{
    // A hidden dialog's layouts are not told that its parts changed size; they are asked again here.
    if (QWidget* body = frame.Content()) {
        if (body->layout())
            body->layout()->invalidate();
        body->updateGeometry();
    }
    if (frame.layout())
        frame.layout()->invalidate();
    frame.adjustSize();
    const QWidget* pane = frame.parentWidget();
    if (!pane)
        return;
    // On a small screen a dialog gives its grids less room rather than putting its buttons out of reach.
    const QSize least = frame.minimumSizeHint().expandedTo(frame.minimumSize());
    frame.resize(std::min(frame.width(), std::max(least.width(), pane->width())),
                 std::min(frame.height(), std::max(least.height(), pane->height())));
    if (placed)
        return;
    placed = true;
    frame.move(std::max(0, (pane->width() - frame.width()) / 2), std::max(0, (pane->height() - frame.height()) / 2));
}

} // namespace quorvik::app
