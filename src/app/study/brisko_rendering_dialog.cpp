/*
 * Collects the number of runs and an optional seed for a line study and hands them to the study
 * dialog, which does the running. The constructor builds the controls, wires their signals and
 * only then sets the starting values, so that switching Auto on there already goes through its
 * handler. Execute stops with a message at the first box that holds no whole number; otherwise it
 * drops the old statistics and starts the runs. Closing goes through the project pane.
 */
#include "app/study/brisko_rendering_dialog.h"

#include "app/controls/ex_text_box.h"
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/production/subdialog/frame_placement.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"
#include "app/study/brisko_main_dialog.h"
#include "base/number_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace quorvik::app {

namespace {

constexpr int SETTING_BOX_WIDTH = 120;

} // namespace

BriskoRenderingDialog::BriskoRenderingDialog(BriskoMainDialog* study, QWidget* pane)
    : AbstractDialog(pane), MyBriskoMainDialog(study)
{
    SetUpFrame({.titleId = QStringLiteral("BriskoRenderingDialog__Title")}, [this] { CloseWindow(); });
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(Spacing::LARGE, Spacing::MEDIUM, Spacing::LARGE, Spacing::LARGE);
    grid->setHorizontalSpacing(Spacing::MEDIUM);
    grid->setVerticalSpacing(Spacing::SMALL);

    grid->addWidget(new QLabel(Texts::Get("BriskoRenderingDialog__NumberOfRendering"), this), 0, 0);
    Setting_NumberOfRendering = new ExTextBoxControl(this);
    Setting_NumberOfRendering->setObjectName(QStringLiteral("Setting_NumberOfRendering"));
    Setting_NumberOfRendering->SetValidation(ValidationType::PositiveInteger);
    Setting_NumberOfRendering->SetBlankAllowed(false);
    Setting_NumberOfRendering->setFixedWidth(SETTING_BOX_WIDTH);
    grid->addWidget(Setting_NumberOfRendering, 0, 1);

    auto* pattern = new QLabel(Texts::Get("BriskoRenderingDialog__DispersionPattern"), this);
    pattern->setToolTip(Texts::Get("BriskoRenderingDialog__DispersionPatternToolTip"));
    grid->addWidget(pattern, 1, 0);
    Setting_DispersionPattern = new ExTextBoxControl(this);
    Setting_DispersionPattern->setObjectName(QStringLiteral("Setting_DispersionPattern"));
    Setting_DispersionPattern->SetValidation(ValidationType::Integer);
    Setting_DispersionPattern->setToolTip(Texts::Get("BriskoRenderingDialog__DispersionPatternToolTip"));
    Setting_DispersionPattern->setFixedWidth(SETTING_BOX_WIDTH);
    grid->addWidget(Setting_DispersionPattern, 1, 1);
    Setting_DispersionPatternAuto = new QCheckBox(Texts::Get("BriskoRenderingDialog__DispersionPatternAuto"), this);
    Setting_DispersionPatternAuto->setObjectName(QStringLiteral("Setting_DispersionPatternAuto"));
    grid->addWidget(Setting_DispersionPatternAuto, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ExecuteButton = new QPushButton(Texts::Get("BriskoRenderingDialog__ExecuteButton"), this);
    ExecuteButton->setObjectName(QStringLiteral("ExecuteButton"));
    ExecuteButton->setDefault(true);
    buttons->addWidget(ExecuteButton);
    grid->addLayout(buttons, 2, 0, 1, 3);

    // Connected before the starting values are set below: a new check box is unchecked, so
    // setChecked(true) emits toggled and the seed box starts out disabled.
    connect(Setting_DispersionPatternAuto, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            Setting_DispersionPatternAuto_Checked();
        else
            Setting_DispersionPatternAuto_Unchecked();
    });
    // The handler is a coroutine that waits for its message dialogs, so the click spawns it as a
    // task instead of calling it like a plain slot.
    connect(ExecuteButton, &QPushButton::clicked, this, [this] { Tasks::Spawn(this, ExecuteButton_Click()); });

    Setting_NumberOfRendering->SetText(QStringLiteral("1"));
    Setting_DispersionPattern->SetText(QString());
    Setting_DispersionPatternAuto->setChecked(true);
    FitFrame(Frame(), _placed);
}

void BriskoRenderingDialog::Setting_DispersionPatternAuto_Checked()
{
    Setting_DispersionPattern->setEnabled(false);
    // The text must be saved before the next line clears it, or switching Auto off would have
    // nothing to give back.
    PreviousDispersionPattern = Setting_DispersionPattern->Text();
    Setting_DispersionPattern->SetText(QString());
}

void BriskoRenderingDialog::Setting_DispersionPatternAuto_Unchecked()
{
    Setting_DispersionPattern->setEnabled(true);
    Setting_DispersionPattern->SetText(PreviousDispersionPattern);
}

std::optional<int> BriskoRenderingDialog::ReadInt32(const QString& text)
{
    // QString's trimmed takes blanks off both ends only: " 12 " gives 12, while a blank between
    // two digits stays in the text.
    return TryParseInt(text.trimmed().toStdString());
}

QCoro::Task<> BriskoRenderingDialog::ExecuteButton_Click()
{
    const std::optional<int> count = ReadInt32(Setting_NumberOfRendering->LiveText());
    if (!count) {
        auto telling =
            MsgDialog::SimpleDialog(this, QStringLiteral("BriskoRenderingDialog__IncorrectFormatNumberOfRendering"));
        co_await Tasks::Guard(this, std::move(telling));
        co_return;
    }
    // Stays empty while Auto is on, which tells the study that no seed was chosen. With Auto off
    // and "12" in the box it becomes 12.
    std::optional<int> seed;
    if (Setting_DispersionPatternAuto->checkState() == Qt::Unchecked) {
        seed = ReadInt32(Setting_DispersionPattern->LiveText());
        if (!seed) {
            auto telling = MsgDialog::SimpleDialog(
                this, QStringLiteral("BriskoRenderingDialog__IncorrectFormatDispersionPattern"));
            co_await Tasks::Guard(this, std::move(telling));
            co_return;
        }
    }
    // The QPointer turns null when the study dialog is destroyed, and then there is nothing left
    // to run. Both inputs have been read by now, so a mistyped number leaves the earlier
    // statistics in place.
    if (!MyBriskoMainDialog)
        co_return;
    // A new study starts with empty statistics.
    MyBriskoMainDialog->BriskoResult.reset();
    // The task is spawned on the study dialog, not on this one, because the runs belong to the
    // study.
    Tasks::Spawn(MyBriskoMainDialog, MyBriskoMainDialog->ExecuteRenderings(*count, seed));
}

void BriskoRenderingDialog::CloseWindow()
{
    // The pane does the closing, through the same toggle call with false; without a pane the call
    // does nothing.
    if (ProjectPane* pane = QVKServiceEx::GetParent<ProjectPane>(this))
        pane->ToggleBriskoRendering(false);
}

} // namespace quorvik::app
