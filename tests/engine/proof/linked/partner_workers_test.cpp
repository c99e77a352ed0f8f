#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"
#include "engine/proof/linked/linked_shares.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// The extruder, the saw and the drill behind it are all linked, 5 s apart; the saw cuts two blanks of each profile,
/// which the drill drills one at a time, and one operator runs the extruder and the drill, 12 m apart. The operator
/// extrudes the first profile from 0 to 30 s, the saw cuts it from 5 to 50 s, and the operator, at the drill by 42 s,
/// drills from 42 to 62 s and, at once, the second blank until 82 s: only then is the linked work over. He is back
/// at the extruder by 94 s for the second profile, until 124 s, cut from 99 to 144 s, and at the drill by 136 s, done
/// at 176 s. Had the extruder begun its second profile when the drill was done with its first blank, the operator
/// would have gone to it, and it would have waited for the saw, which waited for the drill, which waited for him.
TEST_F(LinkedShares, ALinkedChainWithOneOperatorAtBothEndsWaitsForItsLastPartner)
{
    runToTheEnd(profileChain(true).Json());
    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(result->BaseResult->Period, 176);
    EXPECT_EQ(made("Extruder"), 2);
    EXPECT_EQ(made("Saw"), 2);
    EXPECT_EQ(made("Drill"), 4);
    EXPECT_EQ(spans("Drill")["Working"], 4 * 20);
    EXPECT_EQ(AssetSpans(*result)["Moving"], 3 * 12);
}

/// The extruder makes two profiles, one for each place of the saw, which cuts each into a blank for the drill; all
/// three are linked, the partners `delay` behind, and an operator runs the saw, and a drill hand stands by, 6 m apart.
/// The drill's work is run as `drilling` says.
FactoryDrawing sawAndDrill(const char* delay, const char* drilling)
{
    const nlohmann::json link = {{"properties", {{{"type", "DOUBLE"}, {"name", "DELAYTIME"}, {"value", delay}}}}};
    return std::move(FactoryDrawing("Profile shop")
                         .Member("Line link", "ConnectPipeMachine", 1, link)
                         .Member("Operator", "Worker_Standard")
                         .Member("Drill hand", "Worker_Standard")
                         .Flow("Profile flow", "Drilled blank")
                         .Step("Extrude profiles", "Extruder", 30)
                         .Activity({{"assignments", "0"}})
                         .To("Saw blank", 1, 2)
                         .Step("Saw blank", "Saw", 45)
                         .Activity({{"assignments", "0,1"}})
                         .Station("Saw", {{"parallel", 2}})
                         .Step("Drill blank", "Drill", 20)
                         .Activity({{"assignments", drilling}})
                         .Plan({{"Drilled blank", 2}}));
}

/// The operator runs the drill too. The drill joins the linked work of the saw's second place, which waits for the
/// operator while he cuts at the first. That cut done, he goes to the second place, not to the drill, which could
/// begin only after the second place had. With a delay of 5 s: the extrusion from 0 to 30 s, the cuts from 5 s to 50 s
/// and to 95 s, the walk to the drill, and the blanks from 101 s to 121 s and to 141 s. With partners that wait until
/// the work before them has ended: the cuts from 30 s to 75 s and to 120 s, the blanks from 126 s to 146 s and to
/// 166 s. Sent to the drill, he waited there for a cut that he alone could make.
TEST_F(LinkedShares, ALinkedPartnerGetsNoWorkerThatItsOpenerStillWaitsFor)
{
    for (const auto& [delay, period] : {std::pair{"5", 141.0}, std::pair{"-1", 166.0}}) {
        SCOPED_TRACE(delay);
        runToTheEnd(sawAndDrill(delay, "0,1").Json());
        EXPECT_EQ(result->BaseResult->Production, 2);
        EXPECT_EQ(result->BaseResult->Period, period);
        EXPECT_EQ(made("Saw", 0), 1);
        EXPECT_EQ(made("Saw", 1), 1);
        EXPECT_EQ(made("Drill"), 2);
        EXPECT_EQ(AssetSpans(*result)["Moving"], 6);
    }
}

/// The operator or the drill hand may run the drill. The operator cuts at the first place from 5 s to 50 s and at the
/// second from 50 s to 95 s, and the drill hand, who could not help at the saw, drills each blank 5 s behind its cut:
/// the run is over with the second cut, at 95 s, and nobody walks. Held back from the drill like the operator, the
/// drill hand came only once the second place had begun, and the blanks waited.
TEST_F(LinkedShares, ALinkedPartnerStillGetsAWorkerThatItsOpenerDoesNotTake)
{
    runToTheEnd(sawAndDrill("5", "0,1,2").Json());
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 95);
    EXPECT_EQ(made("Saw", 0), 1);
    EXPECT_EQ(made("Saw", 1), 1);
    EXPECT_EQ(made("Drill"), 2);
    EXPECT_EQ(spans("Drill")["Working"], 2 * 20);
    EXPECT_EQ(AssetSpans(*result)["Moving"], 0);
}

/// The drill hand also runs a press, busy with a bracket until 60 s, while the operator is free at 50 s, his first cut
/// done. He goes to the second place of the saw and cuts there from 50 s to 95 s; the drill hand, at the drill 6 m on
/// by 66 s, drills the blanks from 66 s to 86 s and to 106 s. Sent to the drill, whose other hand was busy, the
/// operator waited there for a cut that he alone could make, and the line stood still.
TEST_F(LinkedShares, ALinkedPartnerWhoseOwnHandIsBusyIsNotSentTheWorkerItsOpenerWaitsFor)
{
    runToTheEnd(sawAndDrill("5", "0,1,2")
                    .Flow("Bracket flow", "Pressed bracket")
                    .Step("Press bracket", "Press", 60)
                    .Activity({{"assignments", "2"}})
                    .Plan({{"Drilled blank", 2}, {"Pressed bracket", 1}})
                    .Json());
    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_EQ(result->BaseResult->Period, 106);
    EXPECT_EQ(made("Saw", 0), 1);
    EXPECT_EQ(made("Saw", 1), 1);
    EXPECT_EQ(made("Drill"), 2);
    EXPECT_EQ(spans("Drill")["Working"], 2 * 20);
    EXPECT_EQ(AssetSpans(*result)["Moving"], 6);
}

/// The same, and the drill sets up in 5 s before each work, by the operator or the drill hand. The operator sets it up
/// from 6 s to 11 s, when the extruder begins, is back at the saw by 17 s and cuts at the first place until 62 s.
/// Worked plainly, the drill hand, back from the press, drills a blank from 67 s, 5 s behind the cut at the second
/// place, sets up again from 87 s and drills the other from 92 s to 112 s. Where the drill's work goes to the worker
/// who set it up, the drill hand may not take it, and the operator is not sent to it while the saw's second place,
/// which it follows, waits for him: he cuts there from 62 s to 107 s, is at the drill by 113 s, drills until 133 s,
/// sets up again and drills the other blank from 138 s to 158 s. Sent to the drill at 62 s as its kept worker, he
/// waited there for the second place, which waited for him, and no blank was ever drilled.
TEST_F(LinkedShares, AWorkerKeptForALinkedPartnerThatHeSetUpIsLeftToItsOpenerFirst)
{
    for (const auto& [behaviour, period] : {std::pair{"", 112.0}, std::pair{"A:SA", 158.0}}) {
        SCOPED_TRACE(behaviour);
        nlohmann::json drilling = {{"toolingActivities", {setUpBeforeEachWork("0,1,2")}}};
        if (*behaviour)
            drilling["workerBehavior"] = behaviour;
        runToTheEnd(sawAndDrill("5", "0,1,2")
                        .Activity(drilling)
                        .Flow("Bracket flow", "Pressed bracket")
                        .Step("Press bracket", "Press", 60)
                        .Activity({{"assignments", "2"}})
                        .Plan({{"Drilled blank", 2}, {"Pressed bracket", 1}})
                        .Json());
        EXPECT_EQ(result->BaseResult->Production, 3);
        EXPECT_EQ(result->BaseResult->Period, period);
        EXPECT_EQ(result->BaseResult->Setuptime, 2 * 5);
        EXPECT_EQ(made("Drill"), 2);
        EXPECT_EQ(spans("Drill")["Working"], 2 * 20);
        EXPECT_EQ(AssetSpans(*result)["Moving"], 3 * 6);
    }
}

/// A packer is linked behind the drill, and the operator carries what the drill hands on unlinked: a drilled blank lies
/// there at the start. The drill joins the linked work of the saw's second place, which waits for the operator. The
/// stocked blank is no work of the drill's, so he carries it first, as a transport goes before station work: from the
/// saw to the drill by 6 s, to the packer by 12 s and back to the saw by 24 s. He cuts at the two places from 24 s to
/// 69 s and to 114 s, and, at the drill by 120 s, drills the blanks until 140 s and 160 s. Before, the carry was held
/// back as though it were the drill's own work, the transport's first run being taken for the drill's first unit, and
/// he carried the blank only after the cuts.
TEST_F(LinkedShares, AWorkerThatALinkedOpenerWaitsForStillCarriesFromItsPartnersStation)
{
    runToTheEnd(withStock(sawAndDrill("5", "0,1")
                              .Step("Pack blank", "Packer", 10)
                              .Activity({{"assignments", "0"}})
                              .Transport("Drill blank", "Pack blank", {{"assignments", "1"}})
                              .Plan({{"Drilled blank", 3}})
                              .Json(),
                          "Shop:2", "outputStock", "Drill blank out"));
    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_EQ(result->BaseResult->Period, 160);
    EXPECT_EQ(made("Drill"), 2);
    EXPECT_EQ(made("Packer"), 3);
    EXPECT_EQ(AssetSpans(*result)["Moving"], 6 + 6 + 12 + 6);
    EXPECT_EQ(spans("Saw", 0)["Working"], 45);
    EXPECT_EQ(spans("Saw", 0)["Idling/WaitingWorkers"], 24 - 5) << "from the end of the extruder's delay";
}

/// Gives the shift of every hand one break, between the seconds given.
void breakTheShift(nlohmann::json& project, int begins, int ends)
{
    constexpr long long ticksPerSecond = 10'000'000;
    project["masters"]["worktimes"] = {
        {{"name", "Shift"},
         {"times",
          {{{"begin", 0}, {"end", begins * ticksPerSecond}, {"behaviorOnTerminate", 0}},
           {{"begin", ends * ticksPerSecond}, {"end", 3600 * ticksPerSecond}, {"behaviorOnTerminate", 0}}}}}};
    project["masters"]["workingHourGroups"][0]["worktime"] = 0;
}

/// The operator runs the saw and the drill, as above, and the shift of both hands breaks for 30 s: the line goes on
/// where the break cut it, 30 s later. Cut at the first place at 20 s, 15 s into it, he cuts on from 50 s to 80 s, at
/// the second place until 125 s, and drills the blanks from 131 s to 151 s and to 171 s. Cut at the drill at 110 s, 9 s
/// into the first blank, he drills on from 140 s to 151 s and the second blank until 171 s: back from the break, he
/// turns to the work that it cut, whether the linked work that it belongs to waits for him or has begun.
TEST_F(LinkedShares, ABreakThatCutsTheOperatorOfALinkedChainHoldsItBackByItsLength)
{
    for (const int breakAt : {20, 110}) {
        SCOPED_TRACE(breakAt);
        nlohmann::json project = sawAndDrill("5", "0,1").Json();
        breakTheShift(project, breakAt, breakAt + 30);
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 2);
        EXPECT_EQ(result->BaseResult->Period, 171);
        EXPECT_EQ(made("Saw", 0), 1);
        EXPECT_EQ(made("Saw", 1), 1);
        EXPECT_EQ(made("Drill"), 2);
        EXPECT_EQ(spans("Drill")["Working"], 2 * 20);
        EXPECT_EQ(AssetSpans(*result)["Moving"], 6);
    }
}

/// The operator or the drill hand may run the drill, and the drill hand drills both blanks while the operator cuts at
/// the second place, 5 s behind him, done by 95 s without a break. The shift of both hands breaks from 55 s to 70 s:
/// the operator 5 s into that cut, and the drill hand as he was to begin. The saw has worked its 5 s when the break
/// comes, so the drill begins once its hand is back, at 70 s, while the saw cuts its last 40 s: the blanks from 70 s to
/// 90 s and to 110 s, the line held back by the break alone. Counting the cut as not worked at all while it waited to
/// go on, the drill waited another 5 s behind the saw taking it up again, and the run ended at 115 s.
TEST_F(LinkedShares, APartnerWhoseDelayIsOverWhenABreakComesBeginsAsSoonAsItsHandIsBack)
{
    nlohmann::json project = sawAndDrill("5", "0,1,2").Json();
    breakTheShift(project, 55, 70);
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 110);
    EXPECT_EQ(made("Drill"), 2);
    EXPECT_EQ(spans("Drill")["Working"], 2 * 20);
    EXPECT_EQ(spans("Drill")["Idling/WaitingWorkers"], 70 - 55) << "its hand on his break";
    EXPECT_EQ(spans("Saw", 1)["Working"], 45);
}

} // namespace
} // namespace quorvik::engine::proof
