#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A lathe turns two shafts, 100 s each, each wanting two of Ann, Bob and Cid, each of a team of their own. Ann works
/// from 0 to 150 s and from 250 s on, Bob from 0 to 150 s only, Cid all along; their shifts end by the finish mode
/// `mode`. The period is an hour. With `mill`, each shaft is then milled in 50 s, by Ann alone.
nlohmann::json crewWhoseShiftsEnd(int mode, bool mill = false)
{
    FactoryDrawing drawing("Crew on shifts", "Turnery");
    drawing.Member("Ann", "Worker_Standard")
        .Member("Bob", "Worker_Standard")
        .Member("Cid", "Worker_Standard")
        .Flow("Shaft flow", "Shaft")
        .Step("Turn shaft", "Lathe", 100)
        .Activity({{"assignments", ":0,:1,:2"}, {"headcount", 2}});
    if (mill)
        drawing.Step("Mill shaft", "Mill", 50).Activity({{"assignments", ":0"}});
    nlohmann::json project = drawing.Plan({{"Shaft", 2}}).Json();
    const auto piece = [mode](long long begin, long long end) {
        return nlohmann::json{
            {"begin", begin * TICKS_PER_SECOND}, {"end", end * TICKS_PER_SECOND}, {"behaviorOnTerminate", mode}};
    };
    project["masters"]["worktimes"] = {{{"name", "Ann's"}, {"times", {piece(0, 150), piece(250, 28800)}}},
                                       {{"name", "Bob's"}, {"times", {piece(0, 150)}}},
                                       {{"name", "Cid's"}, {"times", {piece(0, 28800)}}}};
    project["masters"]["workingHourGroups"] = {{{"name", "Fitters"}, {"worktime", 0}},
                                               {{"name", "Turners"}, {"worktime", 1}},
                                               {{"name", "Millers"}, {"worktime", 2}}};
    project["assets"]["members"][1]["workingHourGroup"] = 1;
    project["assets"]["members"][2]["workingHourGroup"] = 2;
    project["renderingCondition"]["renderingParameters"]["period"] = 3600;
    return project;
}

using BrokenOffCrews = DrawnFactory;

/// Ann and Bob, the first two of the assignment, turn the first shaft and 50 s of the second, which their shifts break
/// off at 150 s.
/// - Stopping at the end and going on after it, the shaft waits for the two who broke it off: Ann comes back at
///   250 s and waits at the lathe with it, but Bob is off until the next day. Cid, there all along, may not take his
///   place. The period ends with one shaft made, and the account names Bob as the one the lathe waits for.
/// - Handing the job over, Cid takes it up at once but wants a second, who is Ann at 250 s: the two finish it by
///   300 s.
TEST_F(BrokenOffCrews, AShaftBrokenOffByItsCrewWaitsForThemOrIsHandedOver)
{
    runToTheEnd(crewWhoseShiftsEnd(0));
    EXPECT_EQ(result->BaseResult->Production, 1);
    EXPECT_EQ(result->BaseResult->Period, 3600);
    EXPECT_EQ(spans("Lathe"), (std::map<std::string, double>{{"Idling/WaitingWorkers", 3450}, {"Working", 150}}));
    EXPECT_EQ(assetsSpans().at(2), (std::map<std::string, double>{{"Idling", 3600}}));
    expectTold({"The period ended at 3600 s, before the run's goals were met.", "Goals not met: Shaft 1 of 2.",
                "Waiting at the end: Lathe waits for Bob, who broke off its work."});

    runToTheEnd(crewWhoseShiftsEnd(3));
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 300);
    EXPECT_EQ(StartsAt(*result, "Lathe"), (std::vector<double>{0, 100}));
    EXPECT_EQ(spans("Lathe"), (std::map<std::string, double>{{"Idling/WaitingWorkers", 100}, {"Working", 200}}));
    EXPECT_EQ(assetsSpans().at(2), (std::map<std::string, double>{{"Idling", 250}, {"Working", 50}}));
}

/// The same crew stopping at the end of their shifts, with the mill after the lathe. The first shaft comes to the mill
/// at 100 s, while Ann turns the second with Bob; back at 250 s, she goes back to the shaft that she broke off before
/// she takes up other work, and waits there for Bob, off until the next day. The mill waits for her to the end and
/// mills nothing, and the account says why.
TEST_F(BrokenOffCrews, AStationWhoseWorkerIsKeptForAShaftBrokenOffAtTheLatheIsToldSo)
{
    runToTheEnd(crewWhoseShiftsEnd(0, true));
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_EQ(spans("Mill")["Idling/WaitingWorkers"], 3500);
    expectTold(
        {"Goals not met: Shaft 0 of 2.",
         "Waiting at the end: Lathe waits for Bob, who broke off its work; Mill waits for Ann, who must first go "
         "back to the work broken off at Lathe."});
}

} // namespace
} // namespace quorvik::engine::proof
