#pragma once

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace quorvik::app {

/// Makes the row of a dialog's Update button, its default, and its Cancel button, at the row's right end and `spacing`
/// apart. The buttons are named "UpdateButton" and "CancelButton" and show the texts of `updateId` and `cancelId`.
QHBoxLayout* MakeUpdateCancelRow(QWidget* parent, const char* updateId, const char* cancelId, QPushButton*& update,
                                 QPushButton*& cancel, int spacing);

} // namespace quorvik::app
