#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A furnace on a night shift split by a break after midnight, 22:00 to 2:00 and 2:30 to 6:00, both pieces ended by
/// the finish mode `mode`; a charge takes 45 minutes and twelve are wanted. The run begins at midnight, inside the
/// piece that began at 22:00 the evening before. With `shafts`, two shafts are wanted as well, of 19,000 s a charge.
nlohmann::json furnaceOnASplitNight(int mode, bool shafts = false)
{
    FactoryDrawing drawing("Furnace on a split night", "Hardening shop");
    drawing.Flow("Gear flow", "Hardened gear").Step("Harden gear", "Furnace", 2700);
    if (shafts)
        drawing.Flow("Shaft flow", "Hardened shaft").Step("Harden shaft", "Furnace", 19000);
    std::vector<PlannedLot> lots{{"Hardened gear", 12}};
    if (shafts)
        lots.push_back({"Hardened shaft", 2});
    nlohmann::json project = drawing.Station("Furnace", {{"workingHourGroup", 0}}).Plan(lots).Json();
    project["masters"]["worktimes"] = {{{"name", "Split night"}}};
    project["masters"]["workingHourGroups"] = {{{"name", "Night crew"}, {"worktime", 0}}};
    project["renderingCondition"]["renderingParameters"]["period"] = 604800;
    project["masters"]["worktimes"][0]["times"] = {
        {{"begin", ticksAt(22)}, {"end", ticksAt(26)}, {"behaviorOnTerminate", mode}},
        {{"begin", ticksAt(26.5)}, {"end", ticksAt(30)}, {"behaviorOnTerminate", mode}}};
    return project;
}

using NightShift = DrawnFactory;

/// Charges at 0, 2,700 and 5,400 s; the third runs into the break at 2:00 (7,200 s), the eighth into the morning's
/// end at 6:00 (21,600 s), and the night after begins at 22:00 (79,200 s). By the finish mode:
/// - stopping at the end and going on after it: the third has 900 s left after the break, to 9,900 s, and the fourth
///   to the eighth follow; the eighth has 1,800 s left at 22:00, to 81,000 s, and the last four end by 91,800 s;
/// - starting nothing that cannot be finished before the end: the furnace waits 1,800 s before the break and the
///   third begins at 2:30 (9,000 s); the seventh, due at 19,800 s, waits for the next night; the twelfth, due at
///   92,700 s, cannot end before the second break at 93,600 s and waits, and begins at 95,400 s: 98,100 s, with
///   4,500 s of waiting;
/// - going on until the job is done: the third ends 900 s into the break, the eighth 900 s into the day off, at
///   22,500 s, and the last four from 22:00 end at 90,000 s;
/// - handing the job over, with nobody to take it, is the first case for a station alone.
/// The day off between the nights is 57,600 s, less what a job goes on into it; each break 1,800 s, less the same.
TEST_F(NightShift, TheFinishModeOfEachPieceOfANightDecidesWhereItsChargesGo)
{
    struct Case
    {
        int Mode;
        double Period;
        std::map<std::string, double> Spans;
        std::vector<double> Starts;
    };
    const Case cases[] = {
        {0,
         91800,
         {{"DayOff", 57600}, {"Resting", 1800}, {"Working", 32400}},
         {0, 2700, 5400, 9900, 12600, 15300, 18000, 20700, 81000, 83700, 86400, 89100}},
        {1,
         98100,
         {{"DayOff", 57600}, {"Idling/UnfulfilledFinishCondition", 4500}, {"Resting", 3600}, {"Working", 32400}},
         {0, 2700, 9000, 11700, 14400, 17100, 79200, 81900, 84600, 87300, 90000, 95400}},
        {2,
         90000,
         {{"DayOff", 56700}, {"Resting", 900}, {"Working", 32400}},
         {0, 2700, 5400, 9000, 11700, 14400, 17100, 19800, 79200, 81900, 84600, 87300}},
        {3,
         91800,
         {{"DayOff", 57600}, {"Resting", 1800}, {"Working", 32400}},
         {0, 2700, 5400, 9900, 12600, 15300, 18000, 20700, 81000, 83700, 86400, 89100}},
    };
    for (const Case& night : cases) {
        SCOPED_TRACE(night.Mode);
        runToTheEnd(furnaceOnASplitNight(night.Mode));
        EXPECT_EQ(result->BaseResult->Production, 12);
        EXPECT_EQ(result->BaseResult->Period, night.Period);
        EXPECT_EQ(spans("Furnace"), night.Spans);
        EXPECT_EQ(StartsAt(*result, "Furnace"), night.Starts);
    }
}

/// A charge of five hours, starting nothing that cannot be finished before the end, fits in neither piece of the
/// night, of four hours and of three and a half: the furnace never begins one, and the account names the charge and
/// why it waits, whether the period ends in the night, at midnight after a week, or in the day off, at 8:00.
TEST_F(NightShift, AChargeLongerThanEveryPieceOfTheNightIsToldWithItsLength)
{
    for (const auto& [period, told] :
         {std::pair{604800, "Furnace waits with Harden gear of Hardened gear, which takes 18000 s"},
          std::pair{633600,
                    "Furnace stands in DayOff with Harden gear of Hardened gear waiting, which takes 18000 s"}}) {
        SCOPED_TRACE(period);
        nlohmann::json project = furnaceOnASplitNight(1);
        project["stationActivities"][0]["worktime"] = 18000;
        project["renderingCondition"]["renderingParameters"]["period"] = period;
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 0);
        expectTold({"Goals not met: Hardened gear 0 of 12.",
                    std::string("Waiting at the end: ") + told +
                        " and may begin only where it can end before the working time does."});
    }
}

/// With shafts to harden as well, whose charges fit in no piece of the night either, the furnace may wait with one
/// charge or the other: the account names neither.
TEST_F(NightShift, AFurnaceThatMayWaitWithEitherOfTwoChargesNamesNeither)
{
    for (const auto& [period, told] : {std::pair{604800, "Furnace waits for UnfulfilledFinishCondition."},
                                       std::pair{633600, "Furnace stands in DayOff with work waiting."}}) {
        SCOPED_TRACE(period);
        nlohmann::json project = furnaceOnASplitNight(1, true);
        project["stationActivities"][0]["worktime"] = 18000;
        project["renderingCondition"]["renderingParameters"]["period"] = period;
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 0);
        expectTold({"Goals not met: Hardened gear 0 of 12; Hardened shaft 0 of 2.",
                    std::string("Waiting at the end: ") + told});
    }
}

} // namespace
} // namespace quorvik::engine::proof
