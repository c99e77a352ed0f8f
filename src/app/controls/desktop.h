#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>
#include <utility>

class QDialog;
class QFileDialog;
class QWidget;

namespace quorvik::app {

/// A message box: its text and up to three buttons. An empty button text means the button is not shown. A box may
/// also have a heading and a list of labelled values, which are shown aligned under the text.
struct MessageBox
{
    enum class Button
    {
        None,
        Primary,
        Secondary,
        Close,
    };

    QString text;
    QString primary;
    QString secondary;
    QString close;
    Button defaultButton = Button::None;
    QString title;
    /// Label and value, one row each.
    QList<std::pair<QString, QString>> fields;
};

/// What the user chose in a file or folder picker.
struct FilePick
{
    QString title;
    /// Name filters in Qt's form, e.g. "Pictures (*.png *.jpg)".
    QStringList filters;
    QString suggestedName;
};

/// The name filter of the files of one extension that the application exports, named in the user's language.
QString ExportedFilesFilter(const QString& extension);

/// Everything the application asks of the desktop around it: message boxes, file pickers, the clipboard, the URL
/// launcher, notifications and the settings store. Widgets ask through Desktop::Current(), and a test installs its
/// own answers in place of the system's.
class Desktop
{
public:
    virtual ~Desktop() = default;

    /// The desktop in use; the system's until another is installed.
    static Desktop& Current();
    /// Installs a desktop and returns the one it replaces (null for the system's own).
    static std::unique_ptr<Desktop> Install(std::unique_ptr<Desktop> desktop);

    // The arguments are taken by reference and used before the first wait: GCC 12 destroys a temporary that is passed
    // by value to a coroutine inside a co_await twice.

    /// Shows a modal message box over `parent` and completes with the button that closed it; None when it was
    /// dismissed with Escape. The text is shown as plain text.
    virtual QCoro::Task<MessageBox::Button> Ask(QWidget* parent, const MessageBox& box) = 0;
    /// A passing notification that needs no answer.
    virtual void Notify(QWidget* parent, const QString& text) = 0;

    /// Complete with the chosen path, or an empty text when the user cancelled.
    virtual QCoro::Task<QString> PickFileToOpen(QWidget* parent, const FilePick& pick) = 0;
    virtual QCoro::Task<QString> PickFileToSave(QWidget* parent, const FilePick& pick) = 0;
    virtual QCoro::Task<QString> PickFolder(QWidget* parent, const FilePick& pick) = 0;

    virtual QString ClipboardText() = 0;
    virtual void SetClipboardText(const QString& text) = 0;

    /// Opens a web address or a file in the program the desktop chooses. False when none could.
    virtual bool OpenUrl(const QUrl& url) = 0;

    virtual QVariant Setting(const QString& key, const QVariant& fallback = {}) = 0;
    virtual void SetSetting(const QString& key, const QVariant& value) = 0;
    virtual void RemoveSetting(const QString& key) = 0;
};

/// Opens `dialog` window-modal, completes with its result when it is done, and then deletes it. The dialog must not
/// delete itself on close: the end of the wait is queued to the dialog, and would go with it.
QCoro::Task<int> OpenDialog(QDialog* dialog);

/// The desktop of the machine the program runs on.
class SystemDesktop final : public Desktop
{
public:
    QCoro::Task<MessageBox::Button> Ask(QWidget* parent, const MessageBox& box) override;
    void Notify(QWidget* parent, const QString& text) override;
    QCoro::Task<QString> PickFileToOpen(QWidget* parent, const FilePick& pick) override;
    QCoro::Task<QString> PickFileToSave(QWidget* parent, const FilePick& pick) override;
    QCoro::Task<QString> PickFolder(QWidget* parent, const FilePick& pick) override;
    QString ClipboardText() override;
    void SetClipboardText(const QString& text) override;
    bool OpenUrl(const QUrl& url) override;
    QVariant Setting(const QString& key, const QVariant& fallback) override;
    void SetSetting(const QString& key, const QVariant& value) override;
    void RemoveSetting(const QString& key) override;

private:
    QCoro::Task<QString> pick(QFileDialog* dialog);

    /// Where the last picker was left; a picker starts there, or in the home folder, never where the program started.
    QString _lastFolder;
};

} // namespace quorvik::app
