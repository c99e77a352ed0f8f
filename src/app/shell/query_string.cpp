/*
 * Reads the parameters of a launch link and derives from them the formatting locale and the
 * interface language. The constructor fills the optional members; a parameter that is missing or
 * has no value stays unset, and the two getters then fall back to the other culture and at last to
 * the application's own setting.
 */
#include "app/shell/query_string.h"

#include "app/controls/texts.h"

#include <QLocale>
#include <QStringList>

namespace quorvik::app {

QueryString::QueryString(const QString& query)
{
    struct Key
    {
        const char* name;
        std::optional<QString> QueryString::*member;
    };
    // "culture" is tried before "uiculture", so the order of the keys matters.
    const Key keys[] = {
        {"service", &QueryString::Service},     {"feature", &QueryString::Feature}, {"culture", &QueryString::Culture},
        {"uiculture", &QueryString::UICulture}, {"url", &QueryString::Url},         {"mode", &QueryString::Mode},
    };
    if (query.isEmpty())
        return;
    for (const QString& piece : query.mid(1).split(QLatin1Char('&'))) {
        for (const Key& key : keys) {
            const QLatin1String name(key.name);
            // The key and the sign after it, and at least one character of value.
            if (piece.startsWith(name) && piece.size() > name.size() + 1) {
                // For "culture=ja-JP", 13 characters with a name of 7, the value starts at 8 and
                // is "ja-JP". A repeated key overwrites the earlier value.
                this->*key.member = piece.mid(name.size() + 1);
                break;
            }
        }
    }
}

QString QueryString::FormattingCulture() const
{
    if (Culture && Culture->size() == 5)
        return *Culture;
    if (UICulture && UICulture->size() == 5)
        return *UICulture;
    return QLocale().bcp47Name();
}

QString QueryString::InterfaceLanguage() const
{
    QString language;
    if (UICulture && UICulture->size() >= 2)
        language = *UICulture;
    else if (Culture && Culture->size() >= 2)
        language = *Culture;
    else
        language = Texts::Current();
    // The first usable value decides: a UICulture of "fr-FR" gives "en-US" even beside a Culture
    // of "ja-JP".
    return language.left(2) == QLatin1String("ja") ? QStringLiteral("ja-JP") : QStringLiteral("en-US");
}

} // namespace quorvik::app
