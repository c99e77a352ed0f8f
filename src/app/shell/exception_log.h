#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

namespace quorvik::models {
class Project;
}

namespace quorvik::app {

/// What an error says about itself, gathered once so that the log can be written without rethrowing.
struct ErrorText
{
    /// Its type and message.
    QString fullText;
    QString message;
    std::optional<QString> stackTrace;
    /// The full text of the error that caused it, if one was nested in it.
    std::optional<QString> innerText;

    static ErrorText Of(std::exception_ptr error);
};

/// The log of unhandled errors, kept in the settings and copied to the clipboard with Ctrl+E.
class ExceptionLog
{
public:
    /// The bound of one entry while it is built, and of the entries kept in the list.
    static constexpr int LOG_MAX_LENGTH = 10000;
    /// A stack trace keeps its last characters.
    static constexpr int STACK_TRACE_MAX_LENGTH = 500;
    static constexpr int MAX_ENTRIES = 10;
    /// What the settings store of the log.
    static constexpr int STORED_MAX_LENGTH = 3000;
    static inline const QString LOG_SUFFIX = QStringLiteral("--\r\n\r\n");

    /// Logs the error with the project in use and tells the user with a toast.
    static void Set(const ErrorText& error, models::Project* project);
    /// One entry: when, which build, which project, the error and the project's unsaved changes.
    static QString ToString(const ErrorText& error, models::Project* project);
    /// Keeps the newest ten entries, and of those the newest that fit together into LOG_MAX_LENGTH.
    static QStringList AdjustLogsSize(QStringList entries);
    /// The piece cut to the room that the entry being built has left.
    static QString Substring(const QString& piece, const QString& entry);
    /// The entries that the settings keep: the newest that fit into STORED_MAX_LENGTH, oldest first. A newest entry
    /// that is too long by itself is kept cut to that length, so that the latest error is never lost.
    static QStringList StoredEntries(const QStringList& entries);
    /// Puts the whole log on the clipboard and says so.
    static void GetAll_Clipboard();
    /// The whole log as one text, oldest entry first; absent when nothing is logged.
    static std::optional<QString> AllText();
};

} // namespace quorvik::app
