/*
 * Checks how a row picks one of its routing candidates by text and what it then reports about the
 * choice. A test fills Candidate first and calls SetText next, because the text is looked up among
 * the candidates present at that moment; Distance, DistanceString and Path are read afterwards.
 * Where notifications matter, a listener collects the property names and the list is compared
 * whole, so order and repeats count as well.
 */
#include "app/controls/texts.h"
#include "app/production/subdialog/routing_info.h"

#include <gtest/gtest.h>

namespace quorvik::app {
namespace {

// Takes the cell count before the cell size, the reverse of Routing's own order; with the default
// size of 1 the distance equals the count.
Routing route(const char* text, double cells, double cellSize = 1, std::vector<QPointF> path = {})
{
    return Routing(cellSize, {}, QString::fromLatin1(text), cells, std::move(path));
}

TEST(RoutingInfo, ARowWithoutCandidatesHasNoChoiceAndNoDistance)
{
    RoutingInfo row(models::UnitOfLength::m, QStringLiteral(" F1.P1 "));
    QStringList heard;
    const Connection listening = row.PropertyChanged.Connect([&](const QString& name) { heard << name; });
    row.SetText(QStringLiteral("N1-N2"));
    EXPECT_FALSE(row.Text());
    EXPECT_EQ(row.Distance(), 0);
    EXPECT_EQ(row.DistanceString(), QString());
    EXPECT_FALSE(row.CandidateVisibility());
    EXPECT_EQ(heard, QStringList({"CandidateVisibility"}));

    row.SetName(QStringLiteral(" N2 "));
    EXPECT_EQ(row.Name(), QStringLiteral("N2"));
}

TEST(RoutingInfo, ATextChoosesItsCandidateAndAnyOtherTheFirst)
{
    RoutingInfo row(models::UnitOfLength::m, QString());
    row.Candidate = {route("A-B", 4), route("A-C-B", 6)};
    QStringList heard;
    const Connection listening = row.PropertyChanged.Connect([&](const QString& name) { heard << name; });

    row.SetText(QString());
    EXPECT_EQ(row.Text(), QStringLiteral("A-B")) << "empty chooses the first when nothing is chosen";
    EXPECT_EQ(heard, QStringList({"Text", "Distance", "DistanceString", "CandidateVisibility"}));
    row.SetText(QStringLiteral("A-C-B"));
    EXPECT_EQ(row.Distance(), 6);
    row.SetText(QString());
    EXPECT_EQ(row.Text(), QStringLiteral("A-C-B")) << "empty keeps a choice";
    row.SetText(QStringLiteral("Z"));
    EXPECT_EQ(row.Text(), QStringLiteral("A-B"));
    row.SetText(std::nullopt);
    EXPECT_FALSE(row.Text());
    EXPECT_EQ(row.Selected().Text, QString());
    EXPECT_FALSE(row.Path());
}

TEST(RoutingInfo, TheDistanceIsCellsTimesCellSizeWithTheUnit)
{
    RoutingInfo row(models::UnitOfLength::m, QString());
    // Twelve cells of 0.5 give 6, printed without decimals; three such cells below give 1.5.
    row.Candidate = {route("A-B", 12, 0.5, {{0, 0}, {6, 0}})};
    row.SetText(QString());
    EXPECT_EQ(row.Distance(), 6);
    EXPECT_EQ(row.DistanceString(), QStringLiteral("6m"));
    EXPECT_EQ(row.Path()->size(), 2u);

    RoutingInfo millimetres(models::UnitOfLength::mm, QString());
    millimetres.Candidate = {route("A-B", 3, 0.5)};
    millimetres.SetText(QString());
    EXPECT_EQ(millimetres.DistanceString(), QStringLiteral("1.5mm"));
}

TEST(RoutingInfo, ClearingForgetsTheCandidatesButKeepsTheChoice)
{
    RoutingInfo row(models::UnitOfLength::m, QString());
    row.Candidate = {route("A-B", 4)};
    row.SetText(QString());
    // An empty vector still counts as present, which is what the check after Clear asks about.
    row.RouteItems = std::vector<Ptr<models::PathPoint>>();
    QStringList heard;
    const Connection listening = row.PropertyChanged.Connect([&](const QString& name) { heard << name; });
    row.Clear();
    EXPECT_TRUE(row.Candidate.empty());
    EXPECT_EQ(row.Text(), QStringLiteral("A-B"));
    EXPECT_TRUE(row.RouteItems);
    EXPECT_EQ(row.Distance(), 0);
    // Clear raises a single notification with an empty name instead of one per property.
    EXPECT_EQ(heard, QStringList({QString()}));
}

} // namespace
} // namespace quorvik::app
