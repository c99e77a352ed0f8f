/*
 * Asks for one line of text in a modal dialog and hands the answer to a coroutine. A caller sets
 * the text or the hint first, awaits ShowAsync, and reads Text when the result is true. The text
 * is not checked, so OK on an empty box also gives true.
 */
#include "app/shell/project_name_dialog.h"

#include "app/controls/texts.h"
#include "app/controls/theme.h"

#include <QCoro/QCoroSignal>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvik::app {

ProjectNameDialog::ProjectNameDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ProjectNameDialog"));
    setWindowTitle(Texts::Get("ProjectNameDialog__Title"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Spacing::LARGE, Spacing::LARGE, Spacing::LARGE, Spacing::LARGE);
    layout->setSpacing(Spacing::MEDIUM);
    // The title alone is not enough: some window managers draw none, and the eye goes to the box.
    _prompt = new QLabel(Texts::Get("ProjectNameDialog__Title"));
    _prompt->setObjectName(QStringLiteral("TextBlock_Prompt"));
    _text = new QLineEdit;
    _text->setObjectName(QStringLiteral("TextBox_Name"));
    _text->setMinimumWidth(320);
    _prompt->setBuddy(_text);
    layout->addWidget(_prompt);
    layout->addWidget(_text);
    auto* buttons = new QDialogButtonBox;
    // The role, not the caption, decides whether the button box emits accepted or rejected.
    QPushButton* ok = buttons->addButton(Texts::Get("MsgDialog__Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("PrimaryButton"));
    // Lets Enter in the text box press OK.
    ok->setDefault(true);
    buttons->addButton(Texts::Get("MsgDialog__Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("SecondaryButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString ProjectNameDialog::Text() const
{
    return _text->text();
}

void ProjectNameDialog::SetText(const QString& text)
{
    _text->setText(text);
}

QString ProjectNameDialog::PlaceholderText() const
{
    return _text->placeholderText();
}

void ProjectNameDialog::SetPlaceholderText(const QString& text)
{
    _text->setPlaceholderText(text);
}

// open() returns at once, unlike exec(), so no nested event loop runs and the coroutine waits
// instead.
QCoro::Task<bool> ProjectNameDialog::ShowAsync()
{
    open();
    _text->setFocus();
    // Text set beforehand is selected, so typing replaces it.
    _text->selectAll();
    // finished comes after both accept and reject; waiting for accepted alone would never resume
    // after Cancel or Escape.
    const int result = co_await qCoro(this, &QDialog::finished);
    co_return result == QDialog::Accepted;
}

} // namespace quorvik::app
