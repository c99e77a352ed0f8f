/*
 * Shows a working position and stores it in the active station or tooling activity when the dialog
 * closes. SetPosition holds the coordinates and shows them, ResetButton_Click empties them, and
 * CloseWindow writes whatever is held at that moment. There is no way to leave without writing, so
 * a reset takes effect on closing.
 */
#include "app/production/subdialog/working_position_dialog.h"

#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/production/subdialog/frame_placement.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"
#include "models/document/document.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace quorvik::app {
namespace {

// The frame has a fixed size, so a longer hint has to wrap within it.
constexpr int POSITION_BORDER_WIDTH = 260;
constexpr int POSITION_BORDER_HEIGHT = 90;

} // namespace

WorkingPositionDialog::WorkingPositionDialog(QWidget* pane) : FloatingDialogBase(pane)
{
    SetUpFrame({.titleId = QStringLiteral("WorkingPositionDialog__Title")}, [this] { CloseWindow(); });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    WorkingPositionBorder = new QFrame(this);
    WorkingPositionBorder->setObjectName(QStringLiteral("WorkingPositionBorder"));
    WorkingPositionBorder->setFixedSize(POSITION_BORDER_WIDTH, POSITION_BORDER_HEIGHT);
    outer->addWidget(WorkingPositionBorder);

    auto* grid = new QGridLayout(WorkingPositionBorder);
    grid->setContentsMargins(Spacing::LARGE, Spacing::MEDIUM, Spacing::LARGE, Spacing::MEDIUM);
    grid->setHorizontalSpacing(Spacing::MEDIUM);
    auto* hint = new QLabel(Texts::Get("WorkingPositionDialog__Hint"), WorkingPositionBorder);
    hint->setWordWrap(true);
    grid->addWidget(hint, 0, 0, 1, 3);
    grid->addWidget(new QLabel(Texts::Get("WorkingPositionDialog__Position"), WorkingPositionBorder), 1, 0);
    Position = new QLabel(WorkingPositionBorder);
    Position->setObjectName(QStringLiteral("Position"));
    Position->setTextFormat(Qt::PlainText);
    Position->setMinimumWidth(80);
    grid->addWidget(Position, 1, 1);
    ResetButton = new QPushButton(Texts::Get("WorkingPositionDialog__Reset"), WorkingPositionBorder);
    ResetButton->setObjectName(QStringLiteral("ResetButton"));
    ResetButton->setToolTip(Texts::Get("WorkingPositionDialog__ResetTip"));
    grid->addWidget(ResetButton, 1, 2);
    grid->setColumnStretch(1, 1);
    connect(ResetButton, &QPushButton::clicked, this, [this] { ResetButton_Click(); });
}

WorkingPositionDialog::~WorkingPositionDialog() = default;

// Rounds to whole numbers, halves away from zero: 12.6 and -3.5 give "13,-4". QString::number
// ignores the locale, so 1234 gets no separator that could be confused with the comma between the
// two values.
QString WorkingPositionDialog::PositionText(double x, double y)
{
    // Whole numbers without group separators, as the stored position is read back.
    auto whole = [](double value) { return QString::number(static_cast<qint64>(std::round(value))); };
    return whole(x) + QLatin1Char(',') + whole(y);
}

// A position needs both coordinates. If one is missing the label stays blank, and CloseWindow
// stores no position.
void WorkingPositionDialog::SetPosition(std::optional<double> x, std::optional<double> y)
{
    PositionX = x;
    PositionY = y;
    Position->setText(x && y ? PositionText(*x, *y) : QString());
}

void WorkingPositionDialog::ResetButton_Click()
{
    SetPosition(std::nullopt, std::nullopt);
}

// The frame is fitted on the first showing; later ones skip it. The flag is set before the call,
// so a further show event during the fitting does not repeat it.
void WorkingPositionDialog::showEvent(QShowEvent* event)
{
    FloatingDialogBase::showEvent(event);
    if (!_loaded) {
        _loaded = true;
        WorkingPositionDialog_Loaded();
    }
}

void WorkingPositionDialog::WorkingPositionDialog_Loaded()
{
    FitFrame(Frame(), _placed);
}

// A station activity takes precedence if both kinds are active, and without a pane nothing is
// written or closed.
void WorkingPositionDialog::CloseWindow()
{
    ProjectPane* owner = QVKServiceEx::GetParent<ProjectPane>(this);
    if (!owner)
        return;
    const std::optional<std::string> text =
        PositionX && PositionY ? std::optional(PositionText(*PositionX, *PositionY).toStdString()) : std::nullopt;
    // Held in locals, so that ToggleActivity gets the same activities that were written, whatever
    // the toggle before it does to the pane's own pointers.
    const Ptr<models::StationActivity> station = owner->ActiveStationActivity;
    const Ptr<models::ToolingActivity> tooling = owner->ActiveToolingActivity;
    if (station)
        station->SetPosition(text);
    else if (tooling)
        tooling->SetPosition(text);
    owner->ToggleWorkingPosition(nullptr, nullptr, nullptr);
    owner->ToggleActivity(false, nullptr, station, tooling, nullptr);
    Frame().GiveKeyboardBack();
}

} // namespace quorvik::app
