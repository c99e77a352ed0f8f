/*
 * Checks the random draws, the time and collection helpers and the message texts that the engine
 * builds on. The random tests seed the generator with Randomizer::CreateInstance before they draw,
 * because each draw moves the generator on and the values depend on both the seed and the number
 * of draws before. The other tests work on literals and local containers.
 */
#include "engine/support/collection_tools.h"
#include "engine/support/randomizer.h"
#include "engine/support/resources.h"
#include "engine/support/time_tools.h"
#include "support/errors.h"

#include <future>

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

using enum DistributionType;
using testing::ElementsAre;

// Takes its values from the current generator, so two calls give the same list only if the same
// seed is set before each.
List<double> draw(int count, DistributionType type, double mean, double variation)
{
    List<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(RandomExtensions::Next(type, mean, variation));
    return values;
}

double meanOf(const List<double>& values)
{
    return std::accumulate(values.begin(), values.end(), 0.0) / values.Count();
}

TEST(Random, OneSeedGivesOneSequenceOnEveryThread)
{
    // Seeds and draws on the thread that calls it. The extra draws without spread must leave the
    // generator alone, or the two sequences would drift apart after the first of them.
    const auto mixedValues = [](bool withFixedValues) {
        Randomizer::CreateInstance(7);
        List<double> values;
        for (int i = 0; i < 1000; ++i) {
            if (withFixedValues) {
                EXPECT_EQ(RandomExtensions::Next(Uniform, 5, 0), 5);
            }
            // The distribution types with the values 0 to 4 take turns, 200 draws each.
            values.push_back(RandomExtensions::Next(static_cast<DistributionType>(i % 5), 10, 2));
        }
        return values;
    };
    // The async policy forces a second thread, which may draw while this one does; the lists agree
    // only if neither disturbs the other's generator.
    auto other = std::async(std::launch::async, mixedValues, true);
    EXPECT_EQ(mixedValues(false), other.get());
}

TEST(Random, DistributionsHaveTheirMeansAndRanges)
{
    Randomizer::CreateInstance(1);
    const List<double> uniform = draw(100'000, Uniform, 10, 2);
    EXPECT_NEAR(meanOf(uniform), 10, 0.02);
    EXPECT_GE(std::ranges::min(uniform), 8);
    EXPECT_LT(std::ranges::max(uniform), 12);
    EXPECT_NEAR(meanOf(draw(20'000, Uniform, 1, 3)), 2, 0.05) << "negative values are drawn again";
    EXPECT_NEAR(meanOf(draw(20'000, Wald, 10, 40)), 10, 0.2);

    for (const DistributionType type : {Gaussian, Exponential}) {
        const List<double> values = draw(20'000, type, 10, 2);
        EXPECT_NEAR(meanOf(values), 10, 0.3);
        // Holds for tenths alone: 10.3 gives 103 / 10 and passes, 10.34 gives 10.3 and fails.
        EXPECT_TRUE(std::ranges::all_of(values, [](double value) { return value == std::round(value * 10) / 10; }));
    }

    List<double> beta(20'000);
    std::ranges::generate(beta, [] { return RandomExtensions::NextBeta(Randomizer::Instance()); });
    EXPECT_NEAR(meanOf(beta), 2.0 / 7, 0.005);
}

TEST(Random, OnlyAValueWithoutSpreadIsDrawnWithoutTheGenerator)
{
    // Returns the number that follows one draw from a fresh seed. If it equals the first number of
    // that seed, the draw used none.
    const auto drawnAfter = [](DistributionType type, double mean, double variation) {
        Randomizer::CreateInstance(3);
        RandomExtensions::Next(type, mean, variation);
        return Randomizer::Instance().NextDouble();
    };
    const double untouched = drawnAfter(Uniform, 5, 0);
    EXPECT_EQ(drawnAfter(Gaussian, 5, -1), untouched);
    EXPECT_EQ(drawnAfter(Wald, 5, 0), untouched);
    EXPECT_NE(drawnAfter(Exponential, 5, 0), untouched) << "an exponential has no spread to give";

    Randomizer::CreateInstance(3);
    const List<double> uniform = draw(20, Uniform, 5, 4);
    Randomizer::CreateInstance(3);
    // The same seed and parameters give the same 20 values, so a Poisson time is drawn as a
    // uniform one.
    EXPECT_EQ(draw(20, Poisson, 5, 4), uniform);
}

TEST(Random, HopelessParametersEnd)
{
    Randomizer::CreateInstance(1);
    EXPECT_EQ(RandomExtensions::Next(Exponential, 0, 0), 0);
    // The range -6 to -4 holds no value that could be kept, so drawing again has to give up, with
    // 0.
    EXPECT_EQ(RandomExtensions::Next(Uniform, -5, 1), 0);
    EXPECT_EQ(RandomExtensions::Next(Gaussian, -100, 1), 0);
    EXPECT_THAT(test::ErrorOf([] { RandomExtensions::Next(Wald, 0, 1.5); }), testing::EndsWith("mean: 0, shape: 1.5."));
}

TEST(TimeTools, OnlyTheTotalOfATimeTextMustNotBeNegative)
{
    // Two fields are hours and minutes, a third adds seconds and a fourth puts days in front.
    // Fields may be negative or too large: 1:-30 is 3600 - 1800. A readable total below 0 is still
    // handed out, as -3600, while an unreadable text gives -1; both return false.
    const std::pair<const char*, double> cases[] = {
        {" 8 : 30 ", 30600}, {"1:-30", 1800}, {"30:90", 113400}, {"0:0:5", 5}, {"1:0:0:0", 86400},
        {"-1:00", -3600},    {"1.5:00", -1},  {"8", -1},         {"::", -1},   {"1:2:3:4:5", -1},
    };
    for (const auto& [text, expected] : cases) {
        double seconds = 0;
        EXPECT_EQ(Tools::TryTimeConversion(text, seconds), expected >= 0) << text;
        EXPECT_EQ(seconds, expected) << text;
    }
}

TEST(TimeTools, ZonesWrapAtMidnightAndForgiveRounding)
{
    // From 22:00 to 6:00 the zone runs over midnight, so 1:00 lies inside and 12:00 outside.
    EXPECT_TRUE(Tools::InTimeZone(3600, 79200, 21600));
    EXPECT_FALSE(Tools::InTimeZone(43200, 79200, 21600));
    // A time a hair before a border counts as on it: inside at the start, already outside at the
    // end. InJustTimeZone takes in the end as well.
    EXPECT_TRUE(Tools::InTimeZone(100 - 0.00005, 100, 200));
    EXPECT_FALSE(Tools::InTimeZone(200 - 0.00005, 100, 200));
    EXPECT_TRUE(Tools::InJustTimeZone(200 + 0.00005, 100, 200));
    EXPECT_TRUE(Tools::InTimeZone(5, 100, 100));

    double days = 0;
    // 172800.5 s is two days of 86400 s and half a second; a negative time is left as it is.
    EXPECT_EQ(Tools::ReviseUnderDay(172800.5, days), 0.5);
    EXPECT_EQ(days, 2);
    EXPECT_EQ(Tools::ReviseUnderDay(-5), -5);
}

TEST(TimeTools, AZoneGoesBeforeTheEqualOneThatTheSearchMeets)
{
    struct Zone
    {
        double Start;
        char Name;
    };
    List<Zone> zones{{5, 'a'}, {5, 'b'}, {5, 'c'}};
    Tools::InsertToSortedList({5, 'n'}, zones);
    // Among three equal starts the search meets index 1 first, so the order becomes a, n, b, c.
    EXPECT_EQ(zones[1].Name, 'n');
}

TEST(CollectionTools, KeysComeWithTheirFirstValueAndGoWithTheirLast)
{
    SlotMap<int, SlotSet<int>> sets;
    Tools::AddToDictionary(1, 10, sets);
    Tools::AddToDictionary(1, 10, sets);
    EXPECT_TRUE(Tools::Contains(1, 10, sets));
    EXPECT_FALSE(Tools::GetDictionaryValue(2, sets));
    // The second add of 10 changed nothing, so one removal empties the set and takes key 1 with
    // it.
    Tools::RemoveFromDictionary(1, 10, sets);
    EXPECT_TRUE(sets.IsEmpty());

    SlotMap<int, SlotMap<int, int>> values;
    SlotMap<int, SlotMap<int, List<int>>> lists;
    for (int value : {7, 8}) {
        Tools::AddToDoubleKeyDictionary(1, 2, value, values);
        Tools::AddToDoubleKeyDictionary(1, 2, value, lists);
    }
    // A plain value under both keys stays the first one given, while a list gathers both.
    EXPECT_EQ(*Tools::GetDoubleKeyDictionaryValue(1, 2, values), 7);
    EXPECT_THAT(*Tools::GetDoubleKeyDictionaryValue(1, 2, lists), ElementsAre(7, 8));
    EXPECT_FALSE(Tools::GetDoubleKeyDictionaryValue(3, 2, lists));
}

TEST(Resources, PlaceholdersAreFilled)
{
    EXPECT_EQ(FormatMessage(ErrorResources::WarnZeroBuffersize, "Input", "Saw"_sym),
              "* Warnning : Input buffer size of Station\"Saw\" is zero.");
}

} // namespace
} // namespace quorvik::engine
