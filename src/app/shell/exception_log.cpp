/*
 * Turns an error into text, adds it to a bounded log in the settings and hands that log out
 * through the clipboard. ErrorText::Of reads the exception; Set formats it with ToString, trims
 * the list with AdjustLogsSize, stores it and shows a toast. Lists run from oldest to newest
 * throughout, and trimming relies on that order.
 */
#include "app/shell/exception_log.h"

#include "app/controls/desktop.h"
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/shell/about.h"
#include "app/shell/app_setting.h"
#include "models/document/project.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace quorvik::app {

namespace {

const QString LINE_END = QStringLiteral("\r\n");

QString typeName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter. If demangling
    // fails, the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return QString::fromUtf8(status == 0 && demangled ? demangled.get() : type.name());
}

struct Described
{
    QString fullText;
    QString message;
    std::exception_ptr nested;
};

// An exception_ptr can only be inspected by rethrowing it, so `error` must not be null. typeid on
// the caught reference gives the thrown type, not std::exception; anything not derived from
// std::exception becomes "unknown error".
Described describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        Described described;
        described.message = QString::fromUtf8(exception.what());
        described.fullText = typeName(typeid(exception)) + QStringLiteral(": ") + described.message;
        if (const auto* nested = dynamic_cast<const std::nested_exception*>(&exception))
            described.nested = nested->nested_ptr();
        return described;
    } catch (...) {
        return {QStringLiteral("unknown error"), QStringLiteral("unknown error"), nullptr};
    }
}

} // namespace

ErrorText ErrorText::Of(std::exception_ptr error)
{
    const Described described = describe(error);
    ErrorText text{described.fullText, described.message, std::nullopt, std::nullopt};
    // The nested pointer is null when there is no cause, and null must not reach `describe`. One
    // level is followed: the cause of the cause is not logged.
    if (described.nested)
        text.innerText = describe(described.nested).fullText;
    return text;
}

QString ExceptionLog::Substring(const QString& piece, const QString& entry)
{
    // An entry of 9,950 characters leaves 10,000 - 9,950 - 10 = 40 for the next piece. When the
    // patch is what gets cut, the entry stands at 9,990; its line end, LOG_SUFFIX and the final
    // line end add 2 + 6 + 2, giving exactly 10,000, which AdjustLogsSize still accepts.
    const qsizetype room = LOG_MAX_LENGTH - entry.size() - 10;
    if (room <= 0)
        return {};
    return piece.left(room);
}

QString ExceptionLog::ToString(const ErrorText& error, models::Project* project)
{
    QString entry;
    // Earlier lines get the room first, so the order of the calls below is an order of importance;
    // the patch, which can be long, comes last.
    const auto addLine = [&](const QString& text) { entry += Substring(text, entry) + LINE_END; };
    const About about;

    addLine(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    addLine(about.Title + QStringLiteral(" v") + about.Version);
    if (project) {
        const auto id = project->Id();
        addLine(QStringLiteral("ProjectId : ") + (id ? QString::number(*id) : QStringLiteral("-")));
        addLine(QStringLiteral("ProjectName : ") + QString::fromStdString(project->Name().value_or("")));
    }
    addLine({});
    addLine(error.fullText);
    if (error.stackTrace) {
        // The trace is kept whole up to its last characters, which say where it happened.
        entry += LINE_END + error.stackTrace->right(STACK_TRACE_MAX_LENGTH) + LINE_END;
    }
    if (error.innerText) {
        addLine({});
        addLine(*error.innerText);
    }
    if (project) {
        addLine({});
        QString patch;
        try {
            patch = QString::fromStdString(project->CreatePatchDoc().value_or(""));
        } catch (const std::exception& failure) {
            // The project may be what failed; the log must still be written.
            patch = QString::fromUtf8(failure.what());
        }
        addLine(patch);
    }
    entry += LOG_SUFFIX + LINE_END;
    return entry;
}

QStringList ExceptionLog::AdjustLogsSize(QStringList entries)
{
    while (entries.size() > MAX_ENTRIES)
        entries.removeFirst();
    qsizetype total = 0;
    qsizetype first = entries.size();
    // Walks back from the newest entry and stops at the first that does not fit, so the kept
    // entries have no gap. With sizes 6,000, 3,000 and 5,000, the last two make 8,000 and the
    // oldest is dropped.
    while (first > 0 && total + entries[first - 1].size() <= LOG_MAX_LENGTH) {
        total += entries[first - 1].size();
        --first;
    }
    entries.erase(entries.begin(), entries.begin() + first);
    return entries;
}

QStringList ExceptionLog::StoredEntries(const QStringList& entries)
{
    QStringList stored;
    qsizetype total = 0;
    for (qsizetype index = entries.size() - 1; index >= 0; --index) {
        const QString& entry = entries[index];
        if (entry.isNull())
            continue;
        if (total + entry.size() > STORED_MAX_LENGTH) {
            if (stored.isEmpty())
                stored.prepend(entry.left(STORED_MAX_LENGTH));
            // Stopping here, rather than trying older and shorter entries, keeps the stored log
            // contiguous.
            break;
        }
        total += entry.size();
        stored.prepend(entry);
    }
    return stored;
}

void ExceptionLog::Set(const ErrorText& error, models::Project* project)
{
    QStringList entries = AppSetting::ErrorLog().value_or(QStringList());
    entries.append(ToString(error, project));
    AppSetting::SetErrorLog(AdjustLogsSize(entries));
    MsgDialog::Toast(nullptr, QStringLiteral("App__UnhandledExceptionMessage"), error.message);
}

void ExceptionLog::GetAll_Clipboard()
{
    const std::optional<QString> text = AllText();
    if (!text)
        return;
    Desktop::Current().SetClipboardText(*text);
    // The text is already on the clipboard, so an open dialog suppresses just the notice. The
    // lambda captures nothing because its closure is gone before the coroutine ends.
    if (!MsgDialog::IsOpend())
        Tasks::Spawn(qApp, []() -> QCoro::Task<> {
            co_await MsgDialog::SimpleDialog(nullptr, QStringLiteral("ExceptionLog__GetAll_Clipboard"));
        }());
}

std::optional<QString> ExceptionLog::AllText()
{
    const std::optional<QStringList> entries = AppSetting::ErrorLog();
    if (!entries)
        return std::nullopt;
    return entries->join(QString());
}

} // namespace quorvik::app
