#include "app/results/flow/station_name_lines.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace quorvik::testing {
namespace {

/// The label cell of a row: what is left of the station column beside the rate ring.
const QSizeF CELL(85, 54);

QFont chartFont()
{
    QFont font;
    font.setPixelSize(12);
    return font;
}

TEST(StationNameLinesTest, ANameThatFitsStandsWholeOnOneLine)
{
    EXPECT_EQ(app::StationNameLines(QStringLiteral("Saw"), chartFont(), CELL), QStringList{QStringLiteral("Saw")});
    EXPECT_TRUE(app::StationNameLines(QString(), chartFont(), CELL).isEmpty());
}

TEST(StationNameLinesTest, LongNamesTakeTheLinesTheCellHoldsAndStayApart)
{
    const QFontMetricsF metrics(chartFont());
    const qsizetype room = static_cast<qsizetype>(CELL.height() / metrics.lineSpacing());
    // Pairs of stations that differ only at their end, in either language, with and without spaces.
    const std::pair<QString, QString> pairs[] = {
        {QStringLiteral("Door panel machining centre 1"), QStringLiteral("Door panel machining centre 2")},
        {QStringLiteral("Automatic double-sided edge banding and profiling machine north"),
         QStringLiteral("Automatic double-sided edge banding and profiling machine south")},
        {QStringLiteral("ドアパネル穴あけ加工機第一ライン西側"),
         QStringLiteral("ドアパネル穴あけ加工機第一ライン東側")},
    };
    for (const auto& [first, second] : pairs) {
        const QStringList a = app::StationNameLines(first, chartFont(), CELL);
        const QStringList b = app::StationNameLines(second, chartFont(), CELL);
        EXPECT_NE(a, b) << first.toStdString();
        for (const auto& [name, lines] : {std::pair{first, a}, std::pair{second, b}}) {
            EXPECT_GE(lines.size(), 2) << name.toStdString();
            EXPECT_LE(lines.size(), room) << name.toStdString();
            for (const QString& line : lines)
                EXPECT_LE(metrics.horizontalAdvance(line), CELL.width()) << line.toStdString();
            // The end of the name is always there.
            EXPECT_EQ(lines.back().right(1), name.right(1)) << name.toStdString();
        }
    }
    // A name the cell holds in full loses nothing.
    const QString two = QStringLiteral("Door panel machining centre 1");
    EXPECT_EQ(app::StationNameLines(two, chartFont(), CELL).join(QLatin1Char(' ')), two);
}

} // namespace
} // namespace quorvik::testing
