#pragma once

#include <QRegularExpression>
#include <QString>

namespace quorvik::app {

/// A column filter's pattern: "?" stands for one character and "*" for any run of characters (neither crosses a
/// line feed); everything else is literal and case counts. A text matches when it contains a matching piece.
/// Compile once per filtering pass and test each row against it.
class WildcardPattern
{
public:
    explicit WildcardPattern(const QString& pattern);

    bool Matches(const QString& text) const { return _expression.match(text).hasMatch(); }

private:
    QRegularExpression _expression;
};

struct IsMatch
{
    static bool ContainsCheck(const QString& text, const QString& pattern)
    {
        return WildcardPattern(pattern).Matches(text);
    }
};

} // namespace quorvik::app
