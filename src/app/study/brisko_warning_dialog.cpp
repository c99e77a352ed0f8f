/*
 * Shows the warnings of a line study in a read-only box and lets the user go on or give up. The
 * constructor builds the controls and fills the box through SetWarnings, which can be called again
 * to replace the list. OK closes just this dialog, while Cancel closes the study as well; both end
 * in CloseWindow, which asks the project pane to take the dialog away.
 */
#include "app/study/brisko_warning_dialog.h"

#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/production/subdialog/frame_placement.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"
#include "app/study/brisko_main_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvik::app {

namespace {

constexpr int WARNING_BOX_WIDTH = 560;
constexpr int WARNING_BOX_HEIGHT = 220;

} // namespace

BriskoWarningDialog::BriskoWarningDialog(BriskoMainDialog* study, const std::vector<std::string>& warnings,
                                         QWidget* pane)
    : AbstractDialog(pane), MyBriskoMainDialog(study)
{
    SetUpFrame({.titleId = QStringLiteral("BriskoWarningDialog__Title")}, [this] { CloseWindow(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Spacing::LARGE, Spacing::MEDIUM, Spacing::LARGE, Spacing::LARGE);
    layout->setSpacing(Spacing::MEDIUM);
    auto* intro = new QLabel(Texts::Get("BriskoWarningDialog__Message"), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    // Plain text: the warnings carry the project's names.
    WarningsTextBox = new QPlainTextEdit(this);
    WarningsTextBox->setObjectName(QStringLiteral("WarningsTextBox"));
    WarningsTextBox->setReadOnly(true);
    WarningsTextBox->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    WarningsTextBox->setMinimumSize(WARNING_BOX_WIDTH, WARNING_BOX_HEIGHT);
    // The stretch factor gives the extra height of a taller dialog to the text box.
    layout->addWidget(WarningsTextBox, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OkButton = new QPushButton(Texts::Get("BriskoWarningDialog__OkButton"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setDefault(true);
    CancelButton = new QPushButton(Texts::Get("BriskoWarningDialog__CancelButton"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    connect(OkButton, &QPushButton::clicked, this, [this] { OkButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    // Must follow the creation of the text box, which SetWarnings writes to without a check.
    SetWarnings(warnings);
}

void BriskoWarningDialog::SetWarnings(const std::vector<std::string>& warnings)
{
    QStringList lines;
    for (const std::string& warning : warnings)
        lines.append(QString::fromStdString(warning));
    // Replaces the whole text, so warnings from an earlier call do not pile up.
    WarningsTextBox->setPlainText(lines.join(QLatin1Char('\n')));
    FitFrame(Frame(), _placed);
}

void BriskoWarningDialog::OkButton_Click()
{
    // The study is left untouched and goes on without the structures listed.
    CloseWindow();
}

void BriskoWarningDialog::CancelButton_Click()
{
    // The study closes only when it is open, so that a cancel never opens it.
    if (MyBriskoMainDialog)
        MyBriskoMainDialog->CloseWindow();
    CloseWindow();
}

void BriskoWarningDialog::CloseWindow()
{
    // The empty list goes with the request to hide, which has no warnings to show. Without a pane
    // nothing happens.
    if (ProjectPane* pane = QVKServiceEx::GetParent<ProjectPane>(this))
        pane->ToggleBriskoWarning(false, {});
}

} // namespace quorvik::app
