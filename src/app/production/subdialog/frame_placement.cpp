#include "app/production/subdialog/frame_placement.h"

#include "app/controls/dialog_floating_content.h"

namespace quorvik::app {

void FitFrame(DialogFloatingContent& frame, bool& placed)
{
    frame.adjustSize();
    const QWidget* pane = frame.parentWidget();
    if (placed || !pane)
        return;
    placed = true;
    frame.move(std::max(0, (pane->width() - frame.width()) / 2), std::max(0, (pane->height() - frame.height()) / 2));
}

} // namespace quorvik::app
