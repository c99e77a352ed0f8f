#include "app/controls/list_rules.h"

#include "app/controls/desktop.h"

#include <QSet>

namespace quorvik::app {

NameCheck CheckUniqueName(const QString& name, const QStringList& otherNames)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return NameCheck::Blank;
    if (otherNames.contains(trimmed, Qt::CaseSensitive))
        return NameCheck::Duplicate;
    return NameCheck::Accepted;
}

QString FirstFreeName(const QString& prefix, const QStringList& existingNames)
{
    const QSet<QString> taken(existingNames.begin(), existingNames.end());
    for (qint64 number = 1;; ++number) {
        QString candidate = prefix + QString::number(number);
        if (!taken.contains(candidate))
            return candidate;
    }
}

QStringList ClipboardText::Lines(const QString& text)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << line;
            line.clear();
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

QStringList ClipboardText::Cells(const QString& line)
{
    return line.split(QLatin1Char('\t'), Qt::KeepEmptyParts);
}

QString ClipboardText::WithCrLf(const QString& text)
{
    QString result;
    result.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            result += QStringLiteral("\r\n");
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            result += QStringLiteral("\r\n");
        } else {
            result += c;
        }
    }
    return result;
}

void ClipboardText::Write(const QString& text)
{
    Desktop::Current().SetClipboardText(WithCrLf(text));
}

} // namespace quorvik::app
