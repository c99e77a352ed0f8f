/*
 * Asks for a single name in a small modal box and hands it back to a coroutine. ShowAsync fills
 * the box from the public texts, opens the dialog without blocking and waits for it to finish. The
 * button handlers record which button was pressed before they close the dialog, and Text takes up
 * what was typed.
 */
#include "app/production/subdialog/preset_name_edit_dialog.h"

#include "app/controls/texts.h"
#include "app/controls/theme.h"

#include <QCoro/QCoroSignal>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvik::app {
namespace {

constexpr int NAME_BOX_WIDTH = 280;

} // namespace

PresetNameEditDialog::PresetNameEditDialog(QWidget* parent) : QDialog(parent)
{
    // The object name differs from the class name, so a lookup or style rule that goes by name has
    // to use this one.
    setObjectName(QStringLiteral("DisplayNameEditDialog"));
    setWindowTitle(Texts::Get("PresetNameEditDialog__Title"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Spacing::LARGE, Spacing::LARGE, Spacing::LARGE, Spacing::LARGE);
    layout->setSpacing(Spacing::LARGE);
    NameBox = new QLineEdit(this);
    NameBox->setObjectName(QStringLiteral("NameBox"));
    NameBox->setMinimumWidth(NAME_BOX_WIDTH);
    NameBox->installEventFilter(this);
    layout->addWidget(NameBox);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(Spacing::MEDIUM);
    buttons->addStretch();
    PrimaryButton = new QPushButton(Texts::Get("BulkSettingPresetDialog__Button_Apply"), this);
    PrimaryButton->setObjectName(QStringLiteral("PrimaryButton"));
    // Enter in the name box presses this button without moving the focus, so no FocusOut has
    // updated Text by then.
    PrimaryButton->setDefault(true);
    SecondaryButton = new QPushButton(Texts::Get("BulkSettingPresetDialog__Button_Cancel"), this);
    SecondaryButton->setObjectName(QStringLiteral("SecondaryButton"));
    buttons->addWidget(PrimaryButton);
    buttons->addWidget(SecondaryButton);
    layout->addLayout(buttons);

    connect(PrimaryButton, &QPushButton::clicked, this, [this] {
        ContentDialog_PrimaryButtonClick();
        // The name typed last counts even when the box still has the focus.
        Text = NameBox->text();
        // Set before accept(), which emits finished: ShowAsync wakes on that signal and reads
        // _result.
        _result = Result::Primary;
        accept();
    });
    connect(SecondaryButton, &QPushButton::clicked, this, [this] {
        ContentDialog_SecondaryButtonClick();
        _result = Result::Secondary;
        reject();
    });
}

PresetNameEditDialog::~PresetNameEditDialog() = default;

void PresetNameEditDialog::UpdateBindings()
{
    NameBox->setPlaceholderText(PlaceholderText);
    NameBox->setText(Text);
}

bool PresetNameEditDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Text may take the typed name even when the user then cancels, so a caller has to go by the
    // result and not by Text alone.
    if (watched == NameBox && event->type() == QEvent::FocusOut)
        Text = NameBox->text();
    return QDialog::eventFilter(watched, event);
}

QCoro::Task<PresetNameEditDialog::Result> PresetNameEditDialog::ShowAsync()
{
    // Escape closes the dialog without either button handler, and the result then stays None
    // instead of repeating the last answer.
    _result = Result::None;
    UpdateBindings();
    open();
    // The dialog has to outlive this wait, because _result is read from it afterwards.
    co_await qCoro(this, &QDialog::finished);
    co_return _result;
}

} // namespace quorvik::app
