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

} // namespace
} // namespace quorvik::engine::proof
