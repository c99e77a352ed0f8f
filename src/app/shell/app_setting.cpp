#include "app/shell/app_setting.h"

#include "app/controls/desktop.h"
#include "app/shell/exception_log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

namespace quorvik::app {

namespace {

QVariant stored(const char* key)
{
    return Desktop::Current().Setting(QString::fromLatin1(key), {});
}

} // namespace

QString AppSetting::text(const char* key)
{
    const QVariant value = stored(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

void AppSetting::setText(const char* key, const QString& value)
{
    Desktop::Current().SetSetting(QString::fromLatin1(key), value);
}

std::optional<QStringList> AppSetting::list(const char* key)
{
    const QVariant value = stored(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return DeserializeStrings(value.toString());
}

void AppSetting::setList(const char* key, const std::optional<QStringList>& strings)
{
    if (strings)
        Desktop::Current().SetSetting(QString::fromLatin1(key), SerializeStrings(*strings));
    else
        Desktop::Current().RemoveSetting(QString::fromLatin1(key));
}

QString AppSetting::ServerUrl()
{
    return text("ServerUrl");
}

void AppSetting::SetServerUrl(const QString& url)
{
    setText("ServerUrl", url);
}

std::optional<QStringList> AppSetting::ServerUrls()
{
    return list("ServerUrls");
}

void AppSetting::SetServerUrls(const std::optional<QStringList>& urls)
{
    setList("ServerUrls", urls);
}

QString AppSetting::UserName()
{
    return text("UserName");
}

void AppSetting::SetUserName(const QString& name)
{
    setText("UserName", name);
}

bool AppSetting::IsRememberUserName()
{
    const QVariant value = stored("IsRememberUserName");
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // A settings file keeps every value as text.
    return value.typeId() == QMetaType::QString && value.toString() == QLatin1String("true");
}

void AppSetting::SetIsRememberUserName(bool remember)
{
    Desktop::Current().SetSetting(QStringLiteral("IsRememberUserName"), remember);
}

QString AppSetting::LanguageName(SupportLanguage language)
{
    return language == SupportLanguage::Japanese ? QStringLiteral("Japanese") : QStringLiteral("English");
}

AppSetting::SupportLanguage AppSetting::Language()
{
    return text("Language") == QLatin1String("Japanese") ? SupportLanguage::Japanese : SupportLanguage::English;
}

void AppSetting::SetLanguage(SupportLanguage language)
{
    setText("Language", LanguageName(language));
}

QString AppSetting::StartLanguage()
{
    const QString stored = text("Language");
    if (stored == LanguageName(SupportLanguage::Japanese))
        return QStringLiteral("ja");
    if (stored == LanguageName(SupportLanguage::English))
        return QStringLiteral("en");
    return QLocale::system().uiLanguages().value(0).startsWith(QLatin1String("ja")) ? QStringLiteral("ja")
                                                                                    : QStringLiteral("en");
}

std::optional<QStringList> AppSetting::ErrorLog()
{
    return list("ErrorLog");
}

void AppSetting::SetErrorLog(const std::optional<QStringList>& entries)
{
    if (entries)
        setList("ErrorLog", ExceptionLog::StoredEntries(*entries));
    else
        setList("ErrorLog", std::nullopt);
}

QString AppSetting::SerializeStrings(const QStringList& strings)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(strings)).toJson(QJsonDocument::Compact));
}

std::optional<QStringList> AppSetting::DeserializeStrings(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QStringList strings;
    for (const QJsonValue& value : document.array()) {
        if (!value.isString())
            return std::nullopt;
        strings.append(value.toString());
    }
    return strings;
}

} // namespace quorvik::app
