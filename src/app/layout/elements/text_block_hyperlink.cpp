/*
 * Cuts a note's text into plain and address pieces and writes them to a text document as formatted
 * runs. CreateHyperLinkList feeds the address pattern to splitRegex, and FillHyperLinks takes the
 * resulting list; joined in order, the pieces give back the whole text.
 */
#include "app/layout/elements/text_block_hyperlink.h"

#include <QRegularExpression>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QUrl>

namespace quorvik::app {

const QString& TextBlockHyperLink::AddressPattern()
{
    // The path class lists only capital letters and relies on the case-insensitive option that
    // splitRegex sets.
    static const QString pattern = QStringLiteral(R"(http(s)?://([\w-]+\.)+[\w-]+(/[A-Z0-9\-.,_/?%&=]*)?)");
    return pattern;
}

QList<TextBlockHyperLink> TextBlockHyperLink::CreateHyperLinkList(const QString& text)
{
    QList<TextBlockHyperLink> list;
    splitRegex(text, AddressPattern(), list);
    return list;
}

void TextBlockHyperLink::splitRegex(const QString& text, const QString& pattern, QList<TextBlockHyperLink>& list)
{
    // Word characters are those of every script, as in a note written in any language.
    const QRegularExpression address(pattern, QRegularExpression::CaseInsensitiveOption |
                                                  QRegularExpression::UseUnicodePropertiesOption);
    qsizetype from = 0;
    // An empty match would leave the position where it is and loop for ever, so it ends the
    // search.
    for (QRegularExpressionMatch match = address.match(text, from); match.hasMatch() && match.capturedLength() > 0;
         match = address.match(text, from)) {
        // In a text of 19 characters with a match from 4 to 15, the pieces are 0 to 4, 4 to 15 and
        // 15 to 19.
        if (match.capturedStart() > from)
            list.append({text.mid(from, match.capturedStart() - from), Attr::normalString});
        list.append({match.captured(), Attr::URI});
        from = match.capturedEnd();
    }
    if (from < text.size())
        list.append({text.mid(from), Attr::normalString});
}

void TextBlockHyperLink::FillHyperLinks(QTextCursor& cursor, const QList<TextBlockHyperLink>& pieces)
{
    const QTextCharFormat plain = cursor.charFormat();
    for (const TextBlockHyperLink& piece : pieces) {
        // Line breaks of the note become line breaks of the block, whichever convention the text uses.
        QString text = piece.String;
        // The pair is replaced first; otherwise its carriage return would become a second line
        // break.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const QUrl url(piece.String, QUrl::StrictMode);
        if (piece.Attribute == Attr::URI && url.isValid() && !url.isRelative()) {
            QTextCharFormat link = plain;
            link.setAnchor(true);
            link.setAnchorHref(url.toString());
            link.setFontUnderline(true);
            link.setForeground(QColor(0, 102, 204));
            cursor.insertText(text, link);
        } else {
            cursor.insertText(text, plain);
        }
    }
    // Text inserted later at the cursor does not take on the look of a closing link.
    cursor.setCharFormat(plain);
}

} // namespace quorvik::app
