#pragma once

namespace quorvik::app {

class DialogFloatingContent;

/// Sizes a sub-dialog's frame to what its body needs and, the first time (`placed` false), centres it in its pane.
void FitFrame(DialogFloatingContent& frame, bool& placed);

} // namespace quorvik::app
