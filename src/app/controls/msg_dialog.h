#pragma once

#include "app/controls/desktop.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace quorvik::app {

/// The message boxes of the whole interface. Each variant takes its text by id, shows one modal box through the
/// desktop seam and completes with the user's answer. Boxes asked for while one is open wait their turn and are
/// shown one after another; IsOpend stays true until the last has closed, so that code which may fire at any moment
/// (a close request, a timer, a clipboard action) can hold back.
///
/// "Detail" in a variant means: when `message` is present, the body is the id's text, a line break and the message;
/// else the id's text alone. Texts are shown as plain text, since they carry project and server data.
class MsgDialog
{
public:
    enum class Result
    {
        Ok = 0,
        Yes = 1,
        No = 2,
        Cancel = 3,
    };

    /// A box is open or waiting to be shown, or someone said so with DialogOpen.
    static bool IsOpend();
    static void SetIsOpend(bool open);
    static void DialogOpen() { SetIsOpend(true); }
    static void DialogClose() { SetIsOpend(false); }

    /// A text with its detail and a Close button. Always Ok.
    static QCoro::Task<Result> SimpleDialog(QWidget* parent, const QString& messageResource,
                                            const std::optional<QString>& message = std::nullopt);
    /// OK and Cancel; Ok only when OK closed it.
    static QCoro::Task<Result> OkCancelDialog(QWidget* parent, const QString& messageResource);
    /// The id's text as a pattern filled with "{0}", "{1}" ...; without a list the text stays as it is.
    static QCoro::Task<Result> OkCancelDialog(QWidget* parent, const QString& messageResource,
                                              const std::optional<QStringList>& additionMessages);
    /// OK and Cancel for a choice whose OK loses work: Enter presses Cancel, so that a habit does not choose.
    static QCoro::Task<Result> OkCancelDialogDefaultCancel(QWidget* parent, const QString& messageResource);
    /// The same with the id's text as a pattern filled with "{0}", "{1}" ...
    static QCoro::Task<Result> OkCancelDialogDefaultCancel(QWidget* parent, const QString& messageResource,
                                                           const QStringList& additionMessages);
    /// Yes and No; No also for Escape.
    static QCoro::Task<Result> YesNoDialog(QWidget* parent, const QString& messageResource);
    /// Yes, No and Cancel; Cancel also for Escape.
    static QCoro::Task<Result> YesNoCancelDialog(QWidget* parent, const QString& messageResource);
    /// A ready text (not an id) with an OK button. Always Ok.
    static QCoro::Task<Result> SummaryDialog(QWidget* parent, const QString& message);
    /// A ready report under a heading, with its labelled values aligned below the message, and an OK button.
    static QCoro::Task<Result> SummaryDialog(QWidget* parent, const QString& title, const QString& message,
                                             const QList<std::pair<QString, QString>>& fields);
    /// A text with its detail, a button that copies `copyMessage` to the clipboard and closes, and Close. Always Ok.
    static QCoro::Task<Result> SimpleCopyDialog(QWidget* parent, const QString& messageResource,
                                                const std::optional<QString>& message,
                                                const std::optional<QString>& copyMessage);

    /// A passing notification with the id's text and its detail; it does not count as an open box.
    static void Toast(QWidget* parent, const QString& messageResource, const std::optional<QString>& message);
    /// Puts a text on the clipboard; nothing without one.
    static void CopyCommand(const std::optional<QString>& text);
    static QString GetString(const QString& key);

private:
    static QCoro::Task<MessageBox::Button> show(QWidget* parent, const MessageBox& box);
    static QCoro::Task<Result> okCancel(QWidget* parent, QString text, MessageBox::Button defaultButton);
};

namespace detail {

/// Lets waiting message boxes know that the open one has closed.
class MessageTurn : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void released();
};

} // namespace detail
} // namespace quorvik::app
