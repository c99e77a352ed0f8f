#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"
#include "models/results/status_names.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof::idle {
namespace {

/// Which of the idle units of a station takes an arriving part. Every idle unit tries to choose its work the moment
/// the part arrives, in the order of the units, and each such choice ends at once, in the calendar's lane of choices.
/// The calendar puts a new event in front of the one of the same time that its binary search meets first, so the
/// choices end in another order than they began, and that order depends on what else waits in the lane: the first to
/// end takes the part, and the others find nothing left.
class IdleUnits : public FactoryRunTest
{
protected:
    IdleUnits() : FactoryRunTest("idle-units") {}

    /// A saw that cuts a bar in `sawing` seconds, and a bench of `units` places side by side that deburrs one in
    /// `deburring` seconds; `bars` bars.
    static nlohmann::json sawAndBench(double sawing, int units, double deburring, int bars)
    {
        return FactoryDrawing("Saw and deburring bench")
            .Flow("Flow", "Deburred bar")
            .Step("Saw bar", "Saw", sawing)
            .Step("Deburr bar", "Bench", deburring)
            .Station("Bench", {{"parallel", units}})
            .Plan({{"Deburred bar", bars}})
            .Json();
    }

    /// The units of the bench in the order in which they began their works.
    std::vector<int> takers(int units) const
    {
        std::vector<std::pair<double, int>> starts;
        for (int unit = 0; unit < units; ++unit) {
            double clock = 0;
            for (const models::StatusInfo& record :
                 result->Summary.StationStatuses.At(Symbol("Bench")).Statuses[unit]) {
                if (models::STATION_STATUS_NAMES.at(record.Status) == "Working") {
                    for (int work = 0; work < record.ExecutedNumber; ++work)
                        starts.emplace_back(clock + work * record.SpanTime / record.ExecutedNumber, unit);
                }
                clock += record.SpanTime;
            }
        }
        std::sort(starts.begin(), starts.end());
        std::vector<int> order;
        for (const auto& [start, unit] : starts)
            order.push_back(unit);
        return order;
    }
};

/// The saw is three times slower than one place of the bench, so every bar finds all places idle. While the saw
/// has bars to cut, its own choice of the next one waits in the lane at the same time: the places' choices go in
/// front of it as 0; 1, 0; 1, 2, 0; 1, 3, 2, 0, and place 1 takes the bar. The sixth bar is the saw's last, the lane
/// holds only the places' choices, 1, 0; 2, 1, 0; 2, 3, 1, 0, and of three or four places place 2 takes it.
TEST_F(IdleUnits, ABarThatFindsEveryPlaceIdleGoesToThePlaceWhoseChoiceEndsFirst)
{
    const struct
    {
        int Units;
        std::vector<int> Takers;
    } cases[] = {{2, {1, 1, 1, 1, 1, 1}}, {3, {1, 1, 1, 1, 1, 2}}, {4, {1, 1, 1, 1, 1, 2}}};
    for (const auto& [units, expected] : cases) {
        runToTheEnd(sawAndBench(30, units, 10, 6));
        EXPECT_EQ(result->BaseResult->Production, 6) << units;
        EXPECT_EQ(takers(units), expected) << units;
    }
}

/// A bar every 10 s for three places of 30 s. The first finds all three idle and goes to place 1, as above; the
/// second finds places 0 and 2 idle, whose choices go in front of the saw's as 2, 0, and place 2 takes it; the third
/// goes to place 0. From then on each place comes free as the next bar arrives, and the bars are dealt in that turn.
TEST_F(IdleUnits, BarsThatFindSomePlacesBusyGoToTheIdleOnesInTheSameTurn)
{
    runToTheEnd(sawAndBench(10, 3, 30, 9));
    EXPECT_EQ(result->BaseResult->Production, 9);
    EXPECT_EQ(takers(3), (std::vector<int>{1, 2, 0, 1, 2, 0, 1, 2, 0}));
}

} // namespace
} // namespace quorvik::engine::proof::idle
