/*
 * Lets the user tick working-hour groups and turns each ticked row into a new member of the
 * project that links the active agent to that group. The constructor builds an empty frame;
 * Initialization fills the rows and has to run each time the dialog opens. Select and close leave
 * by the same steps: hide this dialog, bring back the agent designer, return the keyboard.
 * ActiveAgent has to be set by the opener before Select is pressed.
 */
#include "app/designer/working_hour_group_select_dialog.h"

#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/designer/models/abstract_agent_model.h"
#include "app/designer/models/working_hour_group_select_layout.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"
#include "models/document/document.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvik::app {

namespace {

constexpr int SELECT_DIALOG_WIDTH = 360;

} // namespace

WorkingHourGroupSelectDialog::WorkingHourGroupSelectDialog(QWidget* pane) : AbstractAttributeSubDialog(pane)
{
    SetUpFrame({.titleId = QStringLiteral("WorkingHourGroupSelectDialog__Title")}, [this] { CloseWindow(); });
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    WorkingHourGroupSelectBorder = new QFrame(this);
    WorkingHourGroupSelectBorder->setObjectName(QStringLiteral("WorkingHourGroupSelectBorder"));
    // The fixed width also becomes the minimum width, which the layout helper reads when it
    // centres the dialog.
    WorkingHourGroupSelectBorder->setFixedWidth(SELECT_DIALOG_WIDTH);
    outer->addWidget(WorkingHourGroupSelectBorder);
    auto* layout = new QVBoxLayout(WorkingHourGroupSelectBorder);
    layout->setContentsMargins(Spacing::LARGE, Spacing::MEDIUM, Spacing::LARGE, Spacing::MEDIUM);
    layout->setSpacing(Spacing::MEDIUM);
    auto* note = new QLabel(Texts::Get("WorkingHourGroupSelectDialog__Note"), WorkingHourGroupSelectBorder);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* scroll = new QScrollArea(WorkingHourGroupSelectBorder);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::StyledPanel);
    WorkingHoursGroupGrid = new QWidget;
    WorkingHoursGroupGrid->setObjectName(QStringLiteral("WorkingHoursGroupGrid"));
    // The grid is made without a parent because setWidget gives the scroll area its ownership.
    scroll->setWidget(WorkingHoursGroupGrid);
    layout->addWidget(scroll, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    SelectButton = new QPushButton(Texts::Get("WorkingHourGroupSelectDialog__Select"), WorkingHourGroupSelectBorder);
    SelectButton->setObjectName(QStringLiteral("SelectButton"));
    SelectButton->setDefault(true);
    buttons->addWidget(SelectButton);
    layout->addLayout(buttons);
    connect(SelectButton, &QPushButton::clicked, this, [this] { SelectButton_Click(); });
}

void WorkingHourGroupSelectDialog::Initialization()
{
    // Opened in place of the agent designer, which gets the keyboard back on closing.
    if (ProjectPane* pane = QVKServiceEx::GetParent<ProjectPane>(this))
        Frame().KeepKeyboardFrom(pane->Hosted(QStringLiteral("MyAgentDesigner")));
    // The order matters: the rows decide the fixed heights, adjustSize then fits the frame to
    // them, and centring comes last.
    WorkingHourGroupSelectLayout::Initialization(*this, *WorkingHoursGroupGrid, *WorkingHourGroupSelectBorder);
    Frame().adjustSize();
    WorkingHourGroupSelectLayout::Centre(*this, *WorkingHourGroupSelectBorder);
}

void WorkingHourGroupSelectDialog::SelectButton_Click()
{
    ProjectPane* pane = QVKServiceEx::GetParent<ProjectPane>(this);
    if (!pane)
        return;
    models::Project& project = *pane->MyProject();
    // Without an agent no member is made, but the dialog still closes below.
    if (ActiveAgent)
        for (const auto& row : Rows()) {
            // A row counts when it has a tick box, the box is ticked and a group belongs to it.
            if (!row->chk || !row->chk->isChecked() || !row->whg)
                continue;
            // Every ticked row gets a member object of its own, so three ticks add three members
            // that share the agent and differ in their group.
            auto member = MakeRef<models::Member>(std::string("Untitled"));
            member->SetAgent(ActiveAgent);
            member->SetWorkingHourGroup(row->whg);
            member->SetIcon(AbstractAgentModel::GetFirstIconData(project));
            project.Assets().Members().Add(member);
        }
    // The null arguments close this dialog, as there is no agent or other subject to show; the
    // keyboard goes back last, after the designer has been toggled.
    pane->ToggleWorkingHourGroupSelect(nullptr, nullptr);
    pane->ToggleAgentDesigner();
    Frame().GiveKeyboardBack();
}

// Leaves without reading the rows, so the ticks are dropped and the project stays as it was.
void WorkingHourGroupSelectDialog::CloseWindow()
{
    ProjectPane* pane = QVKServiceEx::GetParent<ProjectPane>(this);
    if (!pane)
        return;
    pane->ToggleWorkingHourGroupSelect(nullptr, nullptr);
    pane->ToggleAgentDesigner();
    Frame().GiveKeyboardBack();
}

} // namespace quorvik::app
