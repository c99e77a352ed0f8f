#include "base/errors.h"
#include "models/results/part_log_series.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvik::models {
namespace {

DynamicItemLog part(int serial, double x, Symbol owner)
{
    DynamicItemLog entry;
    entry.Id = "disc"_sym;
    entry.Name = "Brake disc"_sym;
    entry.LayoutId = "Hall"_sym;
    entry.X = x;
    entry.Y = 0.5;
    entry.Owner = owner;
    entry.PersonalId = serial;
    return entry;
}

/// Records the instants and checks that every one of them reads back as it was recorded, in any order of reading.
void expectReadsBack(const std::vector<PartLog>& instants)
{
    PartLogSeries series;
    for (const PartLog& instant : instants) {
        PartLog& log = series.Add(instant.Time);
        for (const DynamicItemLog& entry : instant.Parts)
            log.Parts.push_back(entry);
    }
    ASSERT_EQ(series.Count(), static_cast<int>(instants.size()));

    const auto expectSame = [&](const PartLog& read, int index) {
        const PartLog& recorded = instants[static_cast<std::size_t>(index)];
        EXPECT_EQ(read.Time, recorded.Time);
        ASSERT_EQ(read.Parts.Count(), recorded.Parts.Count()) << "at instant " << index;
        for (int entry = 0; entry < recorded.Parts.Count(); ++entry)
            EXPECT_TRUE(IsSameEntry(read.Parts[entry], recorded.Parts[entry]))
                << "instant " << index << " entry " << entry;
    };
    int index = 0;
    series.ForEach([&](const PartLog& read) { expectSame(read, index++); });
    EXPECT_EQ(index, series.Count());
    // Backwards, by jumps and one by one: a reader rebuilds from a key or goes on from where it stood.
    PartLogSeries::Reader reader(series);
    for (int back = series.Count() - 1; back >= 0; back -= 3)
        expectSame(reader.MoveTo(back), back);
    for (int forth = 0; forth < series.Count(); forth += 1 + forth % 5)
        expectSame(reader.MoveTo(forth), forth);
    for (int at = 0; at < series.Count(); ++at)
        expectSame(series.At(at), at);
}

TEST(PartLogSeriesTest, EveryInstantReadsBackAsRecordedWhateverChangedBetween)
{
    const Symbol saw = "Saw"_sym;
    const Symbol drill = "Drill"_sym;
    std::vector<PartLog> instants;
    PartLog current(0);
    for (int serial = 0; serial < 200; ++serial)
        current.Parts.push_back(part(serial, 1.0, saw));
    instants.push_back(current);
    for (int step = 1; step < 300; ++step) {
        current.Time = step * 1.5;
        List<DynamicItemLog>& parts = current.Parts;
        switch (step % 6) {
        case 0: // one part moves on
            parts[step % parts.Count()].Owner = drill;
            parts[step % parts.Count()].X += 2.25;
            break;
        case 1: // the first leaves
            parts.RemoveAt(0);
            break;
        case 2: // a new one comes in the middle, where a freed place is taken again
            parts.InsertAt(parts.Count() / 2, part(1000 + step, 1.0, saw));
            break;
        case 3: // zero and minus zero are not the same coordinate
            parts[3].X = parts[3].X == 0.0 && !std::signbit(parts[3].X) ? -0.0 : 0.0;
            break;
        case 4: // a part under way has no holder
            parts.back().Owner = Symbol();
            break;
        default: // several change at once, and two entries are alike
            for (int at = 10; at < 40; ++at)
                parts[at].Y += 1;
            parts.push_back(parts[0]);
            break;
        }
        instants.push_back(current);
    }
    // The plant empties, and fills again.
    instants.emplace_back(500.0);
    PartLog refilled(501.0);
    refilled.Parts.push_back(part(1, 3.0, drill));
    instants.push_back(refilled);
    expectReadsBack(instants);
}

TEST(PartLogSeriesTest, EachInstantReadsBackFieldByField)
{
    // Two discs at the saw; the first goes to the drill and a third comes under way, turned; the second leaves at
    // the same time; the plant empties; the second comes back.
    const auto disc = [](int serial, double x, const char* owner) {
        DynamicItemLog entry = part(serial, x, owner ? Symbol(owner) : Symbol());
        entry.Name = Symbol("Disc " + std::to_string(serial));
        return entry;
    };
    PartLogSeries series;
    series.Add(0).Parts = {disc(1, 1.0, "Saw"), disc(2, 1.0, "Saw")};
    DynamicItemLog turned = disc(3, -0.0, nullptr);
    turned.Angle = 90;
    turned.Status = 3;
    series.Add(2.5).Parts = {disc(1, 4.25, "Drill"), disc(2, 1.0, "Saw"), turned};
    series.Add(2.5).Parts = {disc(1, 4.25, "Drill"), turned};
    series.Add(7);
    series.Add(8).Parts = {disc(2, 1.0, "Saw")};

    struct Expected
    {
        int serial;
        double x;
        const char* owner;
        std::optional<double> angle;
        std::optional<int> status;
    };
    const std::vector<std::pair<double, std::vector<Expected>>> instants = {
        {0, {{1, 1.0, "Saw", {}, {}}, {2, 1.0, "Saw", {}, {}}}},
        {2.5, {{1, 4.25, "Drill", {}, {}}, {2, 1.0, "Saw", {}, {}}, {3, -0.0, nullptr, 90, 3}}},
        {2.5, {{1, 4.25, "Drill", {}, {}}, {3, -0.0, nullptr, 90, 3}}},
        {7, {}},
        {8, {{2, 1.0, "Saw", {}, {}}}},
    };
    ASSERT_EQ(series.Count(), 5);
    // Read backwards first, so that each instant is rebuilt from a key and then onward from the one before.
    PartLogSeries::Reader reader(series);
    for (const int index : {4, 3, 2, 1, 0, 1, 2, 3, 4}) {
        SCOPED_TRACE(index);
        const PartLog& read = reader.MoveTo(index);
        const auto& [time, parts] = instants[static_cast<std::size_t>(index)];
        EXPECT_EQ(read.Time, time);
        ASSERT_EQ(read.Parts.Count(), static_cast<int>(parts.size()));
        for (std::size_t at = 0; at < parts.size(); ++at) {
            const DynamicItemLog& entry = read.Parts[static_cast<int>(at)];
            const Expected& expected = parts[at];
            EXPECT_EQ(entry.Id, "disc"_sym);
            EXPECT_EQ(entry.Name, Symbol("Disc " + std::to_string(expected.serial)));
            EXPECT_EQ(entry.LayoutId, "Hall"_sym);
            EXPECT_EQ(entry.PersonalId.Number(), expected.serial);
            EXPECT_EQ(entry.X, expected.x);
            EXPECT_EQ(std::signbit(entry.X), std::signbit(expected.x));
            EXPECT_EQ(entry.Y, 0.5);
            EXPECT_EQ(entry.Owner, expected.owner ? Symbol(expected.owner) : Symbol());
            EXPECT_EQ(entry.Angle, expected.angle);
            EXPECT_EQ(entry.Status, expected.status);
        }
    }
}

TEST(PartLogSeriesTest, AnInstantInWhichFewPartsMovedKeepsOnlyThem)
{
    // 1,000 parts in front of the saw, of which one at a time goes to the drill: the series keeps the first picture
    // and each part once more where it moved, not 1,000 parts a thousand times over.
    constexpr int PARTS = 1000;
    PartLogSeries series;
    std::vector<Symbol> owners(PARTS, "Saw"_sym);
    for (int instant = 0; instant < PARTS; ++instant) {
        owners[static_cast<std::size_t>(instant)] = "Drill"_sym;
        PartLog& log = series.Add(instant);
        for (int serial = 0; serial < PARTS; ++serial)
            log.Parts.push_back(part(serial, 1.0, owners[static_cast<std::size_t>(serial)]));
    }
    EXPECT_LT(series.KeptEntries(), std::size_t{3 * PARTS});
    EXPECT_EQ(series.At(PARTS / 2).Parts[PARTS / 2].Owner, "Drill"_sym);
    EXPECT_EQ(series.At(PARTS / 2).Parts[PARTS / 2 + 1].Owner, "Saw"_sym);
}

TEST(PartLogSeriesTest, ReadingOutsideTheSeriesThrows)
{
    PartLogSeries series;
    EXPECT_THROW(series.Back(), InvalidOperationError);
    EXPECT_THROW(series.At(0), IndexError);
    series.Add(1.0);
    EXPECT_THROW(series.At(1), IndexError);
    EXPECT_THROW(series.TimeAt(-1), IndexError);
    EXPECT_TRUE(series.At(0).Parts.IsEmpty());
}

} // namespace
} // namespace quorvik::models
