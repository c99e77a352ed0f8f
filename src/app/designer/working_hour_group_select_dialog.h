#pragma once

#include "app/controls/dialog_bases.h"
#include "base/ptr.h"

class QFrame;
class QPushButton;

namespace quorvik::models {
class Agent;
} // namespace quorvik::models

namespace quorvik::app {

/// Adds members to an agent in bulk: one "Untitled" member for every working-hour group that the user ticks. It
/// stands in for the agent designer while it is open, and brings the designer back when it closes.
class WorkingHourGroupSelectDialog : public AbstractAttributeSubDialog
{
    Q_OBJECT

public:
    explicit WorkingHourGroupSelectDialog(QWidget* pane);

    /// Builds the group rows afresh from the project and centres the dialog.
    void Initialization();
    void SelectButton_Click();
    void CloseWindow();

    /// The agent the new members go to.
    Ptr<models::Agent> ActiveAgent;

private:
    QFrame* WorkingHourGroupSelectBorder = nullptr;
    QWidget* WorkingHoursGroupGrid = nullptr;
    QPushButton* SelectButton = nullptr;
};

} // namespace quorvik::app
