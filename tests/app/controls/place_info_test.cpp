/*
 * Checks the value rules of PlaceInfo: how a position is split, how typed texts are accepted or
 * refused, and how names, colours and copies come out. The texts go in through setters and are
 * read back as optional numbers, with refusals kept as errors under the property's name.
 */
#include "app/controls/place_info.h"

#include <gtest/gtest.h>

namespace quorvik::app {
namespace {

TEST(PlaceInfo, SplitsPositionsTowardZero)
{
    PlaceInfo place(ItemType::Node, QStringLiteral("N"));
    place.SetX2(2.75);
    EXPECT_EQ(place.X, 2);
    EXPECT_DOUBLE_EQ(place.DX, 0.75);
    // Both parts keep the sign, so X + DX gives the position back: -2 + -0.75 = -2.75. Rounding
    // down would give -3 and 0.25 instead.
    place.SetX2(-2.75);
    EXPECT_EQ(place.X, -2);
    EXPECT_DOUBLE_EQ(place.DX, -0.75);
}

TEST(PlaceInfo, CheckedTextsMarkRefusalsAndKeepTheOldValue)
{
    PlaceInfo place(ItemType::Port, QStringLiteral("P"));
    place.SetTotalCapacity(QStringLiteral("0"));
    EXPECT_EQ(place.TotalCapacityValue(), 0);
    // Zero is a valid capacity, a negative one is not: the text is refused and the earlier 0
    // stays.
    place.SetTotalCapacity(QStringLiteral("-1"));
    EXPECT_EQ(place.TotalCapacityValue(), 0);
    EXPECT_TRUE(place.GetErrors(QStringLiteral("TotalCapacity")));
    // A blank text is accepted as "no value". It empties the field and also lifts the error left
    // by "-1".
    place.SetTotalCapacity(QStringLiteral(" "));
    EXPECT_FALSE(place.TotalCapacityValue());
    EXPECT_FALSE(place.HasErrors());

    // Here zero is refused, unlike for the capacity, whereas the speed limit below even takes a
    // negative number.
    place.SetParallelProcessing(QStringLiteral("0"));
    EXPECT_TRUE(place.GetErrors(QStringLiteral("ParallelProcessing")));
    place.SetSpeedLimit(QStringLiteral("-0.5"));
    EXPECT_EQ(place.SpeedLimitValue(), -0.5);
    place.SetSpeedLimit(QStringLiteral("fast"));
    EXPECT_TRUE(place.GetErrors(QStringLiteral("SpeedLimit")));
    EXPECT_EQ(place.SpeedLimitValue(), -0.5);

    QStringList changed;
    const auto connection = place.PropertyChanged.Connect([&](const QString& name) { changed << name; });
    place.SetStandby(QStringLiteral("many"));
    // A refused text is announced like a change, once and under the property's name, although the
    // number stays at 0.
    EXPECT_EQ(changed, QStringList{QStringLiteral("Standby")});
    EXPECT_EQ(place.StandbyCount(), 0);
}

TEST(PlaceInfo, ColoursNamesAndCopies)
{
    PlaceInfo link(ItemType::PortNode, QStringLiteral("L"));
    EXPECT_EQ(link.bgColor, Argb{});
    EXPECT_EQ(link.fgColor, Argb{});
    PlaceInfo note(ItemType::Annotation, QStringLiteral("A"));
    EXPECT_EQ(note.fgColor, DefaultBgColor::Annotation);

    PlaceInfo from(ItemType::Node, QStringLiteral("N1"));
    PlaceInfo to(ItemType::Node, QStringLiteral("N2"));
    PlaceInfo arc(ItemType::Arc, QStringLiteral("AR1"));
    arc.Source = &from;
    arc.Destination = &to;
    // For an arc, NodeName gives the destination alone and ArcName gives both ends.
    EXPECT_EQ(arc.NodeName(), QStringLiteral("AR1(\u2192N2)"));
    EXPECT_EQ(arc.ArcName(), QStringLiteral("AR1(N1\u2192N2)"));
    PlaceInfo described(ItemType::Node, QStringLiteral("N3"), QStringLiteral("Dock"));
    // With a description, Name2 shows it with the name in brackets, while NodeName shows the
    // description by itself.
    EXPECT_EQ(described.Name2(), QStringLiteral("Dock(N3)"));
    EXPECT_EQ(described.NodeName(), QStringLiteral("Dock"));

    arc.SetCapacity(QStringLiteral("4"));
    const auto same = arc.Clone();
    EXPECT_EQ(same->Name(), QStringLiteral("AR1"));
    EXPECT_EQ(same->CapacityValue(), 4);
    EXPECT_FALSE(arc.Changed(*same));
    // The new name goes to the copy and the original keeps its own. A different name is enough for
    // Changed to report a difference.
    const auto renamed = arc.Clone(QStringLiteral("AR2"));
    EXPECT_EQ(renamed->Name(), QStringLiteral("AR2"));
    EXPECT_EQ(arc.Name(), QStringLiteral("AR1"));
    EXPECT_TRUE(arc.Changed(*renamed));
}

} // namespace
} // namespace quorvik::app
