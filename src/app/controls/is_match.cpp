#include "app/controls/is_match.h"

namespace quorvik::app {
namespace {

QString expressionOf(const QString& pattern)
{
    QString expression;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('?'))
            expression += QStringLiteral("[^\\n]");
        else if (c == QLatin1Char('*'))
            expression += QStringLiteral("[^\\n]*");
        else
            expression += QRegularExpression::escape(QString(c));
    }
    return expression;
}

} // namespace

WildcardPattern::WildcardPattern(const QString& pattern) : _expression(expressionOf(pattern))
{
    _expression.optimize();
}

} // namespace quorvik::app
