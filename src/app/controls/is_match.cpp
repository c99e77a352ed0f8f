#include "app/controls/is_match.h"

namespace quorvik::app {
namespace {

QString expressionOf(const QString& pattern)
{
    QString expression;
    QString literal;
    // Literal runs are escaped whole: a character outside the basic plane is two UTF-16 units, and escaping each
    // half alone would leave an expression that never matches.
    auto flush = [&] {
        expression += QRegularExpression::escape(literal);
        literal.clear();
    };
    for (const QChar c : pattern) {
        if (c == QLatin1Char('?')) {
            flush();
            expression += QStringLiteral("[^\\n]");
        } else if (c == QLatin1Char('*')) {
            flush();
            expression += QStringLiteral("[^\\n]*");
        } else
            literal += c;
    }
    flush();
    return expression;
}

} // namespace

WildcardPattern::WildcardPattern(const QString& pattern) : _expression(expressionOf(pattern))
{
    _expression.optimize();
}

} // namespace quorvik::app
