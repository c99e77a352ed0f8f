#pragma once

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace quorvik::app {

/// Makes the row of a sub-dialog's Update button, its default, and its Cancel button, at its right end. The buttons are
/// named "UpdateButton" and "CancelButton" and show the texts of `updateId` and `cancelId`.
QHBoxLayout* MakeUpdateCancelRow(QWidget* parent, const char* updateId, const char* cancelId, QPushButton*& update,
                                 QPushButton*& cancel);

} // namespace quorvik::app
