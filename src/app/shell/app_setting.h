#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvik::app {

/// What the application remembers between launches: the servers used, the user name and the error log.
///
/// A missing value, or one of another type, reads as its default.
class AppSetting
{
public:
    enum class SupportLanguage
    {
        English = 0,
        Japanese = 1
    };

    static QString ServerUrl();
    static void SetServerUrl(const QString& url);
    /// The servers signed in to, in the order of first use; absent before the first.
    static std::optional<QStringList> ServerUrls();
    static void SetServerUrls(const std::optional<QStringList>& urls);
    static QString UserName();
    static void SetUserName(const QString& name);
    static bool IsRememberUserName();
    static void SetIsRememberUserName(bool remember);
    /// Chosen on the settings page; English when nothing, or nothing known, is stored.
    static SupportLanguage Language();
    static void SetLanguage(SupportLanguage language);
    /// The language a start begins with ("en" or "ja"): the one chosen on the settings page, else the system's. A
    /// launch link that names a language decides over both.
    static QString StartLanguage();
    /// The logged errors, oldest first. Writing keeps only what fits (ExceptionLog::StoredEntries).
    static std::optional<QStringList> ErrorLog();
    static void SetErrorLog(const std::optional<QStringList>& entries);

    /// A list as one JSON array of strings.
    static QString SerializeStrings(const QStringList& strings);
    /// Absent unless the text is a JSON array of strings.
    static std::optional<QStringList> DeserializeStrings(const QString& text);

    static QString LanguageName(SupportLanguage language);

private:
    static QString text(const char* key);
    static void setText(const char* key, const QString& value);
    static std::optional<QStringList> list(const char* key);
    static void setList(const char* key, const std::optional<QStringList>& strings);
};

} // namespace quorvik::app
