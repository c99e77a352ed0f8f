#include "app/controls/desktop.h"

#include "app/controls/theme.h"

#include <QClipboard>
#include <QCoro/QCoroSignal>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

namespace quorvik::app {
namespace {

std::unique_ptr<Desktop>& installedDesktop()
{
    static std::unique_ptr<Desktop> desktop;
    return desktop;
}

constexpr int NOTIFICATION_MILLISECONDS = 6000;

QCoro::Task<QString> runFileDialog(QFileDialog* dialog)
{
    QPointer<QFileDialog> guard(dialog);
    const int result = co_await OpenDialog(dialog);
    // The dialog is deleted later, so its choice can still be read.
    if (!guard || result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        co_return QString();
    co_return dialog->selectedFiles().front();
}

QFileDialog* fileDialog(QWidget* parent, const FilePick& pick, const QString& startFolder)
{
    auto* dialog = new QFileDialog(parent, pick.title);
    dialog->setDirectory(startFolder.isEmpty() || !QDir(startFolder).exists() ? QDir::homePath() : startFolder);
    if (!pick.filters.isEmpty())
        dialog->setNameFilters(pick.filters);
    if (!pick.suggestedName.isEmpty())
        dialog->selectFile(pick.suggestedName);
    return dialog;
}

} // namespace

Desktop& Desktop::Current()
{
    auto& desktop = installedDesktop();
    if (!desktop)
        desktop = std::make_unique<SystemDesktop>();
    return *desktop;
}

QCoro::Task<int> OpenDialog(QDialog* dialog)
{
    QPointer<QDialog> guard(dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    auto finished = qCoro(dialog, &QDialog::finished);
    dialog->open();
    const int result = co_await std::move(finished);
    if (guard)
        guard->deleteLater();
    co_return result;
}

std::unique_ptr<Desktop> Desktop::Install(std::unique_ptr<Desktop> desktop)
{
    return std::exchange(installedDesktop(), std::move(desktop));
}

QCoro::Task<MessageBox::Button> SystemDesktop::Ask(QWidget* parent, const MessageBox& box)
{
    auto* dialog = new QMessageBox(parent);
    dialog->setTextFormat(Qt::PlainText);
    dialog->setText(box.text);
    dialog->setIcon(QMessageBox::NoIcon);

    QPushButton* primary = box.primary.isEmpty() ? nullptr : dialog->addButton(box.primary, QMessageBox::AcceptRole);
    QPushButton* secondary =
        box.secondary.isEmpty() ? nullptr : dialog->addButton(box.secondary, QMessageBox::DestructiveRole);
    QPushButton* close = box.close.isEmpty() ? nullptr : dialog->addButton(box.close, QMessageBox::RejectRole);
    // Escape must report no button, whatever buttons the box has.
    dialog->setEscapeButton(static_cast<QAbstractButton*>(nullptr));
    switch (box.defaultButton) {
    case MessageBox::Button::Primary:
        dialog->setDefaultButton(primary);
        break;
    case MessageBox::Button::Secondary:
        dialog->setDefaultButton(secondary);
        break;
    case MessageBox::Button::Close:
        dialog->setDefaultButton(close);
        break;
    case MessageBox::Button::None:
        break;
    }

    QAbstractButton* clicked = nullptr;
    QObject::connect(dialog, &QMessageBox::buttonClicked, dialog,
                     [&clicked](QAbstractButton* button) { clicked = button; });
    co_await OpenDialog(dialog);
    if (clicked != nullptr && clicked == primary)
        co_return MessageBox::Button::Primary;
    if (clicked != nullptr && clicked == secondary)
        co_return MessageBox::Button::Secondary;
    if (clicked != nullptr && clicked == close)
        co_return MessageBox::Button::Close;
    co_return MessageBox::Button::None;
}

void SystemDesktop::Notify(QWidget* parent, const QString& text)
{
    // A small frameless note in the corner of the window; it goes by itself.
    QWidget* window = parent != nullptr ? parent->window() : QApplication::activeWindow();
    auto* note = new QLabel(window, window != nullptr ? Qt::ToolTip : Qt::ToolTip | Qt::WindowStaysOnTopHint);
    note->setTextFormat(Qt::PlainText);
    note->setText(text);
    note->setWordWrap(true);
    note->setMargin(Spacing::LARGE);
    note->setMaximumWidth(420);
    note->adjustSize();
    if (window != nullptr) {
        const QRect frame = window->geometry();
        note->move(frame.right() - note->width() - Spacing::SECTION,
                   frame.bottom() - note->height() - Spacing::SECTION);
    }
    note->setAttribute(Qt::WA_DeleteOnClose);
    note->show();
    QTimer::singleShot(NOTIFICATION_MILLISECONDS, note, &QWidget::close);
}

QCoro::Task<QString> SystemDesktop::PickFileToOpen(QWidget* parent, const FilePick& pick)
{
    QFileDialog* dialog = fileDialog(parent, pick, _lastFolder);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    co_return co_await this->pick(dialog);
}

QCoro::Task<QString> SystemDesktop::PickFileToSave(QWidget* parent, const FilePick& pick)
{
    QFileDialog* dialog = fileDialog(parent, pick, _lastFolder);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    co_return co_await this->pick(dialog);
}

QCoro::Task<QString> SystemDesktop::PickFolder(QWidget* parent, const FilePick& pick)
{
    QFileDialog* dialog = fileDialog(parent, pick, _lastFolder);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    co_return co_await this->pick(dialog);
}

QCoro::Task<QString> SystemDesktop::pick(QFileDialog* dialog)
{
    const QString picked = co_await runFileDialog(dialog);
    if (!picked.isEmpty())
        _lastFolder = QFileInfo(picked).absolutePath();
    co_return picked;
}

QString SystemDesktop::ClipboardText()
{
    return QGuiApplication::clipboard()->text();
}

void SystemDesktop::SetClipboardText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

bool SystemDesktop::OpenUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

QVariant SystemDesktop::Setting(const QString& key, const QVariant& fallback)
{
    return QSettings().value(key, fallback);
}

void SystemDesktop::SetSetting(const QString& key, const QVariant& value)
{
    QSettings().setValue(key, value);
}

void SystemDesktop::RemoveSetting(const QString& key)
{
    QSettings().remove(key);
}

} // namespace quorvik::app
