#pragma once

#include <QList>
#include <QString>

class QTextCursor;

namespace quorvik::app {

/// One piece of a note's text: plain text, or a web address that the note shows as a link. The static operations
/// cut a text into such pieces and lay them out as runs of a text document.
class TextBlockHyperLink
{
public:
    enum class Attr
    {
        normalString = 0,
        URI = 1,
    };

    /// The web addresses found in a note: the plain or secure scheme, a host of at least two labels and an optional
    /// path; case does not matter.
    static const QString& AddressPattern();

    /// The pieces of `text`, in order; an empty text has none.
    static QList<TextBlockHyperLink> CreateHyperLinkList(const QString& text);
    /// Appends the pieces of `text` to `list`: the text between the matches of `pattern` as plain pieces, each match
    /// as an address.
    static void splitRegex(const QString& text, const QString& pattern, QList<TextBlockHyperLink>& list);
    /// Appends one run per piece at the cursor; an address becomes a link to itself, unless it is not an absolute
    /// address, when it stays plain.
    static void FillHyperLinks(QTextCursor& cursor, const QList<TextBlockHyperLink>& pieces);

    QString String;
    Attr Attribute = Attr::normalString;

    bool operator==(const TextBlockHyperLink&) const = default;
};

} // namespace quorvik::app
