#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A grinder of one or two units grinds a pin in 20 s, and dresses its wheel as often as the process says: "3:10" is
/// 10 s after every third pin that unit grinds. A set-up, where there is one, comes before a unit's first pin.
nlohmann::json grinders(int units, int pins, const std::string& frequency, double setup)
{
    return FactoryDrawing("Grinding")
        .Station("Grinder", {{"parallel", units}})
        .Flow("Pin flow", "Pin")
        .Step("Grind pin", "Grinder", 20)
        .Process({{"frequency", frequency}, {"setup", setup}})
        .Plan({{"Pin", pins}})
        .Json();
}

using FrequentWorks = DrawnFactory;

/// Worked out pin by pin:
/// - ten pins on one unit: dressed after the 3rd, 6th and 9th, 200 + 30 s; nine: the run ends with the ninth pin, at
///   180 + 20 s, before the dressing after it;
/// - two units grind five pins each side by side, each dressed once, by 100 + 10 s;
/// - "3:10,5:7": 10 s after the 3rd, 6th and 9th and 7 s after the 5th; the 7 s after the 10th come after the end;
/// - "0:10" is never due;
/// - a set-up of 15 s before the first pin of each unit comes on top; "1:5" is after every pin but the last.
TEST_F(FrequentWorks, AWheelIsDressedAfterEveryNPinsItsUnitGrinds)
{
    struct Case
    {
        int Units;
        int Pins;
        const char* Frequency;
        double SetUp;
        double Period;
        int SetUps;
        double SetUpTime;
        std::vector<double> Starts;
    };
    for (const Case& given : {
             Case{1, 10, "3:10", 0, 230, 3, 30, {0, 20, 40, 70, 90, 110, 140, 160, 180, 210}},
             Case{1, 9, "3:10", 0, 200, 2, 20, {0, 20, 40, 70, 90, 110, 140, 160, 180}},
             Case{2, 10, "3:10", 0, 110, 2, 20, {0, 0, 20, 20, 40, 40, 70, 70, 90, 90}},
             Case{1, 10, "3:10,5:7", 0, 237, 4, 37, {0, 20, 40, 70, 90, 117, 147, 167, 187, 217}},
             Case{1, 10, "0:10", 0, 200, 0, 0, {0, 20, 40, 60, 80, 100, 120, 140, 160, 180}},
             Case{1, 10, "3:10", 15, 245, 4, 45, {15, 35, 55, 85, 105, 125, 155, 175, 195, 225}},
             Case{2, 10, "3:10", 15, 125, 4, 50, {15, 15, 35, 35, 55, 55, 85, 85, 105, 105}},
             Case{1, 4, "1:5", 0, 95, 3, 15, {0, 25, 50, 75}},
         }) {
        SCOPED_TRACE(std::to_string(given.Units) + " units, " + std::to_string(given.Pins) + " pins, " +
                     given.Frequency + ", set-up " + std::to_string(given.SetUp));
        runToTheEnd(grinders(given.Units, given.Pins, given.Frequency, given.SetUp));
        EXPECT_EQ(result->BaseResult->Production, given.Pins);
        EXPECT_EQ(result->BaseResult->Period, given.Period);
        EXPECT_EQ(result->BaseResult->ExecCountOfSetup, given.SetUps);
        EXPECT_EQ(result->BaseResult->Setuptime, given.SetUpTime);
        EXPECT_EQ(StartsAt(*result, "Grinder"), given.Starts);
        for (int unit = 0; unit < given.Units; ++unit) {
            EXPECT_EQ(made("Grinder", unit), given.Pins / given.Units);
            EXPECT_EQ(spans("Grinder", unit)["Maintenance"], given.SetUpTime / given.Units);
        }
    }
}

/// Worked lot by lot, a lot counts all its pins at once, and the wheel is dressed after each lot that took its count
/// past a multiple of the frequency; lots of five take 100 s. "3:10": past 3 after the first lot and past 6 and 9
/// after the second, so 300 + 20 s; "7:10" after the second alone; "5:10" after the first and the second, which
/// end on 5 and 10. Lots of three with "2:10": past 2 and past 4 and 6, so 180 + 20 s; lots of two with "1:10" after
/// each lot but the last, 120 + 20 s. The one order of a lot's size is copied until the goal of three lots is
/// covered.
TEST_F(FrequentWorks, WorkedLotByLotTheWheelIsDressedAfterEachLotThatPassesTheFrequency)
{
    struct Case
    {
        const char* Frequency;
        int Lot;
        double Period;
        int SetUps;
    };
    for (const Case& given : {Case{"3:10", 5, 320, 2}, Case{"7:10", 5, 310, 1}, Case{"5:10", 5, 320, 2},
                              Case{"2:10", 3, 200, 2}, Case{"1:10", 2, 140, 2}}) {
        SCOPED_TRACE(std::string(given.Frequency) + " in lots of " + std::to_string(given.Lot));
        nlohmann::json project = grinders(1, 3 * given.Lot, given.Frequency, 0);
        project["renderingCondition"]["productionSchedules"][0]["orders"][0]["lotsize"] = given.Lot;
        project["desc"] = "$$BATCH_PROCESSING_FOR_EACH_ORDER";
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 3 * given.Lot);
        EXPECT_EQ(result->BaseResult->Period, given.Period);
        EXPECT_EQ(result->BaseResult->ExecCountOfSetup, given.SetUps);
        EXPECT_EQ(result->BaseResult->Setuptime, 10 * given.SetUps);
    }
}

} // namespace
} // namespace quorvik::engine::proof
