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

TEST_P(LinkedShares, EachCutTakesItsShareOfTheProfiles)
{
    const SharedCycle& cycle = GetParam();
    runToTheEnd(line(cycle));
    EXPECT_EQ(result->BaseResult->Production, cycle.Windows);
    EXPECT_EQ(result->BaseResult->Period, cycle.Period);
    int cuts = 0;
    double cutting = 0;
    for (int place = 0; place < cycle.SawPlaces; ++place) {
        cuts += made("Saw", place);
        cutting += spans("Saw", place)["Working"];
    }
    EXPECT_EQ(cuts, cycle.Cuts);
    EXPECT_EQ(cutting, cycle.Cuts * cycle.CutSeconds) << "each cut as long as one";
    EXPECT_EQ(made("Extruder"), cycle.Extrusions);
}

/// An odd goal of windows, two profiles a cycle and a cut of one, then three sills of 10 s at the extruder, which is
/// not linked. The seventh window needs only half the fourth extrusion, and the extruder, held back for the saw to take
/// what it made, must still be free for the sills: as above, a pair every 95 s, the fourth extrusion from 285 s cut
/// from 290 s to 335 s, when the saw leaves the linked work, and the sills from then until 365 s.
TEST_F(LinkedShares, AnExtruderHeldForItsSawIsFreeForOtherWorkOnceTheGoalIsCut)
{
    const SharedCycle cycle{"", 2, 1, 45, 1, 7, 0, 0, 0};
    runToTheEnd(drawing(cycle)
                    .Flow("Sill flow", "Sill")
                    .Step("Extrude sill", "Extruder", 10)
                    .Plan({{"Window profile", 7}, {"Sill", 3}})
                    .Json());
    EXPECT_EQ(result->BaseResult->Production, 10);
    EXPECT_EQ(result->BaseResult->Period, 365);
    EXPECT_EQ(made("Saw"), 7);
}

/// The extruder fails 10 s into its third profile, at 110 s, while the saw cuts that profile from 105 s to 150 s, and
/// is repaired by 170 s. It takes its resume step of 5 s and extrudes the 20 s left until 195 s, within the linked work
/// it began; the saw has cut that profile already, and gets no second one. The fourth profile, extruded from 195 s,
/// is cut from 200 s to 245 s, before the next failure at 170 + 110 = 280 s. The saw never fails, so a resume step of
/// its own changes nothing.
TEST_F(LinkedShares, AnExtruderResumesItsLinkedWorkAfterTheResumeStepOfAFailure)
{
    const nlohmann::json resumeStep = {{"condition", 6}, {"operation", 2}, {"worktime", 5}, {"assignments", "0"}};
    const nlohmann::json withStep = {{"toolingActivities", {resumeStep}}};
    for (const bool sawHasTheStep : {false, true}) {
        SCOPED_TRACE(sawHasTheStep);
        const SharedCycle cycle{"", 1, 1, 45, 1, 4, 0, 0, 0};
        runToTheEnd(drawing(cycle, withStep, sawHasTheStep ? withStep : nlohmann::json::object())
                        .Station("Extruder", {{"mtbf", "110"}, {"mttr", "60"}})
                        .Plan({{"Window profile", cycle.Windows}})
                        .Json());
        EXPECT_EQ(result->BaseResult->Production, 4);
        EXPECT_EQ(result->BaseResult->Period, 245);
        EXPECT_EQ(result->BaseResult->Setuptime, 5);
        EXPECT_EQ(made("Saw"), 4);
        EXPECT_EQ(made("Extruder"), 4) << "the third extrusion is one execution, in two stretches";
        EXPECT_EQ(spans("Extruder")["Working"], 4 * 30) << "the third extrusion in two stretches, 10 s and 20 s";
        EXPECT_EQ(spans("Saw")["Working"], 4 * 45);
    }
}

/// Three profiles an extrusion, one a cut, eight windows; the extruder fails 45 s after each repair of 20 s, also while
/// it waits, and takes a resume step of 5 s. The first two extrusions, from 0 and 140 s, give three cuts each, the last
/// until 280 s; the third makes the two profiles still wanted from 280 s and fails at 305 s, while the saw cuts its
/// first from 285 s. Repaired at 325 s, it takes its step until 330 s, when the saw is done; the saw, which found no
/// call while the step ran, is called again as the extruder takes its profile up again. The extruder has worked 25 s at
/// that profile, far more than the 5 s that the saw keeps behind it: the last cut from 330 s to 375 s. Counting only
/// the stretch it takes up, the saw waited until 335 s.
TEST_F(LinkedShares, AnExtruderBackFromItsResumeStepCallsItsSawForTheProfilesLeft)
{
    const nlohmann::json withStep = {
        {"toolingActivities", {{{"condition", 6}, {"operation", 2}, {"worktime", 5}, {"assignments", "0"}}}}};
    const SharedCycle cycle{"", 3, 1, 45, 1, 8, 0, 0, 0};
    runToTheEnd(drawing(cycle, withStep)
                    .Station("Extruder", {{"mtbf", "45"}, {"mttr", "20"}})
                    .Plan({{"Window profile", cycle.Windows}})
                    .Json());
    EXPECT_EQ(result->BaseResult->Production, 8);
    EXPECT_EQ(result->BaseResult->Period, 375);
    EXPECT_EQ(result->BaseResult->Setuptime, 5);
    EXPECT_EQ(made("Saw"), 8);
    EXPECT_EQ(spans("Saw")["Working"], 8 * 45);
}

/// Two profiles an extrusion, one a cut at each place of the saw; the extruder fails at 120 s, 20 s into its third
/// extrusion, and is repaired by 150 s. Each pair is cut 5 s behind its extrusion: from 5 s, 55 s, 105 s and, after the
/// third extrusion's last 10 s from 150 s, 165 s. Counting the stretch until the failure as worked as soon as it
/// began, a cut began with the third extrusion, at 100 s.
TEST_F(LinkedShares, ASawKeepsItsDelayBehindAnExtrusionThatAFailureCuts)
{
    const SharedCycle cycle{"", 2, 1, 45, 2, 8, 0, 0, 0};
    runToTheEnd(drawing(cycle)
                    .Station("Extruder", {{"mtbf", "120"}, {"mttr", "30"}})
                    .Plan({{"Window profile", cycle.Windows}})
                    .Json());
    EXPECT_EQ(result->BaseResult->Production, 8);
    EXPECT_EQ(result->BaseResult->Period, 210);
    std::vector<double> cuts;
    for (const auto& [layout, byPart] : result->FlowLogs)
        for (const auto& [id, logs] : byPart)
            for (const models::PartFlowLog& log : logs)
                if (log.Stations.back() == "Saw"_sym)
                    cuts.push_back(log.StartWorkTimes.back().value_or(-1));
    std::sort(cuts.begin(), cuts.end());
    EXPECT_EQ(cuts, (std::vector<double>{5, 5, 55, 55, 105, 105, 165, 165}));
}

/// The extruder fails 10 s into its third profile, at 110 s, and is repaired by 170 s; the saw cuts that profile from
/// 105 s to 150 s, so that the window is finished while its material is still being extruded, until 190 s. The
/// material is logged with the others, leading to its profile: before, it was left out of the flow log, and the
/// profile came from nothing.
TEST_F(LinkedShares, TheMaterialOfAProfileCutBeforeItsExtrusionEndsIsLoggedAsLeadingToIt)
{
    const SharedCycle cycle{"", 1, 1, 45, 1, 4, 0, 0, 0};
    runToTheEnd(
        drawing(cycle).Station("Extruder", {{"mtbf", "110"}, {"mttr", "60"}}).Plan({{"Window profile", 4}}).Json());
    std::vector<std::vector<double>> extruded; // begun, ended, left
    int intoProfiles = 0;
    for (const auto& [layout, byPart] : result->FlowLogs)
        for (const auto& [id, logs] : byPart)
            for (const models::PartFlowLog& log : logs)
                if (log.Stations.back() == "Extruder"_sym) {
                    extruded.push_back({log.StartWorkTimes.back().value_or(-1), log.EndWorkTimes.back().value_or(-1),
                                        log.DepartureTimes.back().value_or(-1)});
                    intoProfiles += log.NextPersonalId.IsEmpty() ? 0 : 1;
                }
    std::sort(extruded.begin(), extruded.end());
    EXPECT_EQ(extruded,
              (std::vector<std::vector<double>>{{0, 30, 30}, {50, 80, 80}, {100, 190, 190}, {190, 220, 220}}));
    EXPECT_EQ(intoProfiles, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Cycles, LinkedShares,
    testing::Values(
        // The saw cuts the first profile of each pair from 5 s after the extruder begins until 50 s and the second
        // at once after it, until 95 s; only then is it free to be linked to the next extrusion, which begins with
        // it. A pair every 95 s: the eighth profile is cut by 3 x 95 + 95 = 380 s.
        SharedCycle{"TwoProfilesACycleOneACut", 2, 1, 45, 1, 8, 380, 8, 4},
        // Each place takes one profile of the pair, and both cut from 5 s to 50 s; the extruder, whose partners
        // have all left, begins the next pair at 50 s: the last pair begins at 150 s and is cut by 200 s.
        SharedCycle{"TwoProfilesACycleAtTwoPlaces", 2, 1, 45, 2, 8, 200, 8, 4},
        // A saw of 20 s cuts the first profile from 5 s to 25 s and the second from 25 s to 45 s, while the
        // extruder, done at 30 s, has begun nothing: the next pair begins when the saw is free, at 45 s. The
        // fourth pair, begun at 135 s, is cut by 135 + 5 + 2 x 20 = 180 s.
        SharedCycle{"TwoProfilesACycleAtAFastSaw", 2, 1, 20, 1, 8, 180, 8, 4},
        // Three profiles where a cut takes two: the third is no cut of its own and waits for the next extrusion,
        // whose first cut takes it with one of its own. The first window is cut from 5 s to 50 s and, the next,
        // from 55 s to 100 s.
        SharedCycle{"ThreeProfilesACycleTwoACut", 3, 2, 45, 1, 2, 100, 2, 2},
        // The same for eight windows, 16 profiles out of six extrusions of three: an extrusion that finds a profile
        // left gives two cuts, the next one. The extrusions begin at 0, 50, 145, 195, 290 and 340 s, each when the
        // saw is done with the last; the cuts end at 50, 100, 145, 195, 245, 290, 340 and 390 s.
        SharedCycle{"ThreeProfilesACycleTwoACutCarriesTheThird", 3, 2, 45, 1, 8, 390, 8, 6}),
    [](const testing::TestParamInfo<SharedCycle>& info) { return info.param.Name; });

} // namespace
} // namespace quorvik::engine::proof
