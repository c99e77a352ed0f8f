#include "engine/proof/drawings.h"
#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"
#include "support/factory_builder.h"

#include "models/document/document.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A lathe that turns pins and a drill that drills flanges, 6 m apart from centre to centre, 60 s a piece and five
/// of each; both need `headcount` operators of one crew of `operators`, who walk at 1 m/s.
nlohmann::json crewForTwoMachines(int headcount, int operators)
{
    const nlohmann::json crew = {{"assignments", ":0"}, {"headcount", headcount}};
    return twoMachinesApart("Crew shop", {"Pin lathe", "Pin flow", "Pin", "Turn pin", 60, 5},
                            {"Flange drill", "Flange flow", "Flange", "Drill flange", 60, 5}, "Operator", operators,
                            crew);
}

using Crews = DrawnFactory;

/// Two operators and both machines wanting two: the crew works one machine at a time and walks 6 s between them,
/// always to the machine that has waited, so ten jobs and nine walks, 654 s. Each operator works 600 s and walks
/// 54 s; the machine served first stands idle for its last 66 s, and the two wait for the crew 2 x 654 - 600 - 66 s.
/// A third operator changes nothing: four would be needed for both at once, so at every change one of the pair
/// walks over to the one who stayed (two walk the first time), ten walks in all.
TEST_F(Crews, ACrewOfTwoWorksOneMachineAtATimeWhenEachWantsBoth)
{
    runToTheEnd(crewForTwoMachines(2, 2));
    EXPECT_EQ(result->BaseResult->Production, 10);
    EXPECT_EQ(result->BaseResult->Period, 654);
    for (auto operatorSpans : assetsSpans()) {
        EXPECT_EQ(operatorSpans["Working"], 600);
        EXPECT_EQ(operatorSpans["Moving"], 54);
    }
    auto lathe = spans("Pin lathe");
    auto drill = spans("Flange drill");
    EXPECT_EQ(lathe["Working"], 300);
    EXPECT_EQ(drill["Working"], 300);
    EXPECT_EQ(lathe["Idling/WaitingWorkers"] + drill["Idling/WaitingWorkers"], 2 * 654 - 600 - 66);
    EXPECT_EQ(lathe["Idling/NoInputPartsRequired"] + drill["Idling/NoInputPartsRequired"], 66);

    runToTheEnd(crewForTwoMachines(2, 3));
    EXPECT_EQ(result->BaseResult->Period, 654);
    double worked = 0;
    double walked = 0;
    for (auto operatorSpans : assetsSpans()) {
        worked += operatorSpans["Working"];
        walked += operatorSpans["Moving"];
    }
    EXPECT_EQ(worked, 1200);
    EXPECT_EQ(walked, 10 * 6);
}

/// A crew that can never make up the headcount, and a crew member of whom there are none. An activity whose
/// assigned teams and members have no device at all is built without assignment, so with no operator each machine
/// works alone, 300 s. One operator for machines wanting two starts nothing: nothing is left that can happen at the
/// very start, and the run says so, naming what was made, what waits for workers, and how many each work wants of
/// how many it has.
TEST_F(Crews, AMissingCrewIsNoCrewAndAShortCrewStartsNothing)
{
    runToTheEnd(crewForTwoMachines(1, 0));
    EXPECT_EQ(result->BaseResult->Production, 10);
    EXPECT_EQ(result->BaseResult->Period, 300);

    runToAStandstill(crewForTwoMachines(2, 1));
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_EQ(spans("Pin lathe")["Working"], 0);
    const std::string message = result->Message.value_or("");
    for (const char* said : {"standstill at 0 s", "Pin 0 of 5; Flange 0 of 5.",
                             "Waiting: Pin lathe waits for workers, 2 wanted at once for Turn pin of Pin and 1 "
                             "assigned; Flange drill waits for workers, 2 wanted at once for Drill flange of Flange "
                             "and 1 assigned."})
        EXPECT_NE(message.find(said), std::string::npos) << said << " in " << message;
    // The conversion has warned of both activities already.
    const auto warned = result->Warnnings.Find("WarnInvalidAssignmentOnStA"_sym);
    ASSERT_TRUE(warned);
    ASSERT_EQ(warned->Count(), 2);
    const std::string crew = "  Assignment=\"2 wanted at once, 1 assigned\"";
    EXPECT_EQ((*warned)[0], "* Warnning : Invalid Assignment, Station=\"Flange drill\", Product=\"Flange\", "
                            "Process=\"Drill flange\"," +
                                crew);
    EXPECT_EQ((*warned)[1],
              "* Warnning : Invalid Assignment, Station=\"Pin lathe\", Product=\"Pin\", Process=\"Turn pin\"," + crew);

    // Two operators are enough, and the conversion finds nothing to warn of.
    runToTheEnd(crewForTwoMachines(2, 2));
    EXPECT_FALSE(result->Warnnings.Find("WarnInvalidAssignmentOnStA"_sym));
}

} // namespace
} // namespace quorvik::engine::proof
