/*
 * Builds the display name from fixed constants by zero-padding the version's four parts.
 */
#include "app/shell/about.h"

#include <QStringList>

namespace quorvik::app {

namespace {

constexpr const char* APPLICATION_TITLE = "Quorvik";
constexpr const char* APPLICATION_VERSION = "1.0.0.0";
constexpr const char* APPLICATION_COMPANY = "Quorvik";

QString padded(const QString& number, int width)
{
    return number.rightJustified(width, QLatin1Char('0'));
}

} // namespace

// Product reads Title and Version, so both must stay declared before it in the class.
About::About()
    : Title(APPLICATION_TITLE), Version(APPLICATION_VERSION), Company(APPLICATION_COMPANY),
      Product(ProductText(Title, Version))
{
}

QString About::ProductText(const QString& title, const QString& version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return title + QStringLiteral(" (..)");
    // Padding never shortens a part: "2.13.4.1250" gives V02R13.004.1250.
    return QStringLiteral("%1 (V%2R%3.%4.%5)")
        .arg(title, padded(parts[0], 2), padded(parts[1], 2), padded(parts[2], 3), padded(parts[3], 3));
}

} // namespace quorvik::app
