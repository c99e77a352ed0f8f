/*
 * Builds small synchronized lines from a controller, member stations and their products, then
 * checks when parts move on and which tokens and arcs bring that about. Some tests simulate the
 * workshop and read finish times or the state of the run. Others call the controller's guards and
 * timing methods directly, or compare arcs, without running anything. The members of a line share
 * one controller, and its start time, set when a cycle begins and cleared when it ends, is what
 * the tact is measured from.
 */
#include "engine/elements/production/stations/sync_station.h"
#include "engine/elements/production/stations/synchronize_controller.h"
#include "engine/elements/production/work_units/sync_work_unit.h"
#include "engine/elements/production/work_units/workshop.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_kernel.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "models/results/rendering_result.h"

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

using testing::ElementsAre;

// Inheriting from Workshop lets a test build its factory with unqualified calls. A test that needs
// a second, independent factory creates a local Workshop instead.
class SyncLine : public testing::Test, protected Workshop
{
protected:
    /// Each member makes its own product in its own cycle time.
    SynchronizeController& addLine(double tactTime, List<double> cycleTimes, int goal)
    {
        SynchronizeController& line = AddLine("Line", tactTime);
        // Station and product share the name, so Finishes("M1") gives the results of the first
        // member.
        for (int index = 0; index < cycleTimes.Count(); ++index) {
            const std::string name = fmt::format("M{}", index + 1);
            AddProduct(name, AddSyncStation(name, line), cycleTimes[index], goal);
        }
        return line;
    }
};

TEST_F(SyncLine, MembersSendTheirPartsOnTogetherAtTheTactOrWhenTheSlowestIsDone)
{
    // With a tact of 60, a slowest cycle of 50 is stretched to the tact (60, 120), while one of 70
    // overruns it and sets the pace itself (70, 140).
    const struct
    {
        double SlowCycle;
        List<double> Finishes;
    } cases[] = {{50, {60, 120}}, {70, {70, 140}}};
    for (const auto& [slowCycle, finishes] : cases) {
        // Each case gets its own workshop, so stations, products and finish times do not carry
        // over from the case before.
        Workshop shop;
        SynchronizeController& line = shop.AddLine("Line", 60);
        shop.AddProduct("Quick", shop.AddSyncStation("Quick", line), 20, 2);
        shop.AddProduct("Slow", shop.AddSyncStation("Slow", line), slowCycle, 2);
        shop.Simulate();
        // Quick needs 20, yet it must show the same finishes as Slow, because its part waits for
        // the common release.
        EXPECT_EQ(shop.Finishes("Quick"), finishes) << slowCycle;
        EXPECT_EQ(shop.Finishes("Slow"), finishes) << slowCycle;
    }
}

TEST_F(SyncLine, AMemberWithoutWorkDoesNotHoldTheLineUp)
{
    // Idle gets no product, so nothing would ever finish if the line waited for a part from it. M1
    // works 10 of each 30 and still releases at the tact: 30, 60 and 90.
    SynchronizeController& line = addLine(30, {10}, 3);
    AddSyncStation("Idle", line);
    Simulate();
    EXPECT_THAT(Finishes("M1"), ElementsAre(30, 60, 90));
}

TEST_F(SyncLine, AMemberThatCannotSendItsPartOnStopsTheLineAndCountsThePartOnce)
{
    SynchronizeController& line = AddLine("Line", 20);
    // With Back at 0 the cut blank cannot go on to the Bench, which leaves the cutter blocked
    // after its first part.
    SyncStation& cutter = AddSyncStation("Cutter", line, {.Back = 0});
    AddSyncStation("Idle", line);
    AddGoal("P", 1);
    AddProcess("P", "Cut", cutter, 10, {}, {Link("Blank", "Cut", "Finish")});
    AddProcess("P", "Finish", AddStation("Bench"), 10, {Link("Blank", "Cut", "Finish")});
    Simulate();

    // InRun gives the station that took part in the simulation; the tokens and counts are read
    // there and not from cutter.
    const SyncStation& run = InRun(cutter);
    EXPECT_EQ(run.WorkedPlace()->Count(), 1);
    // The part is still in the worked place, but it already counts as output. It must stay at 1
    // however often the blocked release is tried again.
    EXPECT_EQ(run.CountOutput({}), 1);
    const SynchronizeController& controller = *run.Controller();
    EXPECT_EQ(controller.FinishSynchPlace()->GetKeyTokens(cutter.Id())->Count(), 1);
    EXPECT_EQ(controller.ReleasedPlace()->Tokens().Count(), 1);
    EXPECT_EQ(Timeline(cutter), "0 Cut, 10 Idling");
}

TEST_F(SyncLine, APartThatComesBackToTheMemberIsCountedAgain)
{
    // Both processes run on the only member, so the blank passes through it twice. Each pass takes
    // one tact of 20, giving a finish at 40 and an output of 2, one for each pass.
    SyncStation& press = AddSyncStation("Press", AddLine("Line", 20));
    AddGoal("P", 1);
    AddProcess("P", "Cut", press, 10, {}, {Link("Blank", "Cut", "Trim")});
    AddProcess("P", "Trim", press, 10, {Link("Blank", "Cut", "Trim")});
    Simulate();
    EXPECT_THAT(Finishes("P"), ElementsAre(40));
    EXPECT_EQ(InRun(press).CountOutput({}), 2);
}

TEST_F(SyncLine, APartThatLeavesGoesEvenWhileAnotherIsBlocked)
{
    SyncStation& press = AddSyncStation("Press", AddLine("Line", 20), {.Back = 0});
    AddProduct("P", press, 10, 2);
    Prepare();
    // The chip is put in after Prepare and before Simulate, so the run starts with it already on
    // the out side, where it has no way on. The goal is 2, so a line that kept moving would show a
    // second finish after the one at 20.
    press.SetPlaceStocks("Chip"_sym, "Chip"_sym, 0, 1, "P"_sym, StockArea::Out, 0);
    Simulate();
    // The product has gone into the sink; the chip holds the line up for good.
    EXPECT_THAT(Finishes("P"), ElementsAre(20));
    EXPECT_EQ(InRun(press).WorkedPlace()->Count(), 1);
    EXPECT_EQ(InRun(press).WorkedPlace()->Tokens().front()->Name(), "Chip");
    EXPECT_EQ(InRun(press).Model().PartTokens().Count(), 1);
}

TEST_F(SyncLine, AMemberIsJoinedToItsControllerByArcsNamedForBoth)
{
    SynchronizeController& line = AddLine("C", 60);
    SyncStation& member = AddSyncStation("S1", line);
    // An arc name is made of the controller's name, the direction, a number and this suffix with
    // the member's id, which keeps the arcs of several members of one controller apart.
    const std::string suffix = "." + member.Id().Text();
    const WorkUnit& unit = member.Unit();
    CpnTransition& routing = *member.RoutingTransition();

    // These checks go by position in the arc lists, so adding or reordering arcs in the unit or
    // the station shifts the indexes even when the names stay right.
    EXPECT_EQ(unit.SetProcessTransition()->OutArcs()[1]->Name().Text(), "C.outarc.0" + suffix);
    EXPECT_EQ(unit.WorkingTransition()->OutArcs()[3]->Name().Text(), "C.outarc.1" + suffix);
    EXPECT_EQ(routing.OutArcs()[5]->Name().Text(), "C.outarc.2" + suffix);
    EXPECT_EQ(member.ReadySetProcessPlace()->GetInpArc(line.EndSyncTransition()->Name())->Name().Text(),
              "C.outarc.3" + suffix);
    EXPECT_EQ(routing.InpArcs()[1]->Name().Text(), "C.inarc.0" + suffix);
    // One arc serves two transitions: the working transition and the routing transition both list
    // it as input, and the restrainted place finds it under the routing transition's name.
    EXPECT_EQ(unit.WorkingTransition()->InpArcs()[3], routing.InpArcs()[1]);
    EXPECT_EQ(line.RestraintedPlace()->GetOutArc(routing.Name()), routing.InpArcs()[1]);

    // The station's own net has the arc for parts that pass straight through, and the unit has no stop branch.
    EXPECT_EQ(member.ReceiveTransition()->OutArcs()[2]->Head(), member.RoutedPlace());
    EXPECT_EQ(unit.Transitions().Count(), 4);
    // The token is there as soon as the member is built, since neither Prepare nor Simulate has
    // been called.
    EXPECT_EQ(unit.WaitSetProcessPlace()->Tokens().front()->Name(), member.Id());
}

TEST_F(SyncLine, TheFirstMemberToStartSetsTheCycleTimeAndTheRestOfTheTactIsWaited)
{
    SynchronizeController& line = AddLine("Line", 60);
    line.SetStartTime(0);
    // The second call must change nothing. A start at 0 is already a running cycle, because the
    // value for no cycle is -1.
    line.SetStartTime(40);
    EXPECT_EQ(line.StartTime(), 0);

    // The first line keeps its start at 0, so a start at 100 needs a new controller.
    Workshop shop;
    SynchronizeController& paced = shop.AddLine("Line", 60);
    paced.SetStartTime(100);
    // The cycle lasts until 100 + 60 = 160, which leaves 30 at time 130. At 170 the tact has
    // passed and the wait is 0, not -10.
    EXPECT_EQ(paced.WaitTime(130), 30);
    EXPECT_EQ(paced.WaitTime(170), 0);
}

TEST_F(SyncLine, TheCycleStartsAndEndsOnlyWhenEveryMemberIsIn)
{
    SynchronizeController& line = AddLine("Line", 60);
    List<Ref<CpnToken>> tokens;
    // The tokens carry the members' ids, which is how each one can be matched to its station again
    // below.
    for (const std::string_view name : {"A", "B", "C"})
        tokens.push_back(MakeRef<CpnToken>(AddSyncStation(name, line).Id(), 0, CpnTokenType::Any));
    line.SetStartTime(100);

    CpnTransition& start = *line.StartSyncTransition();
    CpnTransition& end = *line.EndSyncTransition();
    for (int index = 0; index < 2; ++index) {
        line.RestraintedPlace()->Add(tokens[index], false);
        line.ReleasedPlace()->Add(tokens[index], false);
    }
    // Two of the three members are in, so both guards must refuse.
    EXPECT_EQ(line.StartSynchronizeGuard(start, 130), CpnGuardCode::DisableStartFiring);
    EXPECT_EQ(line.EndSynchronizeGuard(end, 130), CpnGuardCode::DisableStartFiring);

    line.RestraintedPlace()->Add(tokens[2], false);
    line.ReleasedPlace()->Add(tokens[2], false);
    // An enabling guard also prepares the firing: it sets the firing time to the rest of the tact,
    // 100 + 60 - 130 = 30, and puts all three tokens on the transition's first output arc.
    ASSERT_EQ(line.StartSynchronizeGuard(start, 130), CpnGuardCode::EnableStartFiring);
    EXPECT_EQ(start.FiringTime(), 30);
    EXPECT_EQ(start.OutArcs()[0]->Target().Count(), 3);

    // Ending adds no wait and resets the start time to -1, so that the next cycle can set its own.
    ASSERT_EQ(line.EndSynchronizeGuard(end, 150), CpnGuardCode::EnableStartFiring);
    EXPECT_EQ(end.FiringTime(), 0);
    EXPECT_EQ(line.StartTime(), -1);
    for (int index = 0; index < 3; ++index) {
        const SyncStation& member = *line.Members()[index];
        // Each member's arc must carry that member's own token; a mix-up would make the wrong
        // station ready.
        EXPECT_THAT(member.ReadySetProcessPlace()->GetInpArc(end.Name())->Target(), ElementsAre(tokens[index]));
    }
}

TEST_F(SyncLine, RunsOnClonesAgreeAndLeaveTheTemplateAlone)
{
    SynchronizeController& line = addLine(60, {20, 50}, 2);
    Prepare();
    for (int run = 0; run < 2; ++run) {
        models::RenderingResult result(models::ExecMode::Minimum);
        const auto clone = Model().Clone(result);
        ASSERT_EQ(clone->SyncControllers().Count(), 1);
        const SynchronizeController& copy = *clone->SyncControllers()[0];
        EXPECT_NE(&copy, &line);
        // The copied members must point to the copied controller, and a lookup by id must find the
        // same copied station. A link back to the template would let one run change the next.
        EXPECT_EQ(copy.Members()[1]->Controller().Get(), &copy);
        EXPECT_EQ(clone->GetSyncStation(copy.Members()[1]->Id()), copy.Members()[1]);
        CpnKernel(*clone, 0.0).Simulate({}, [](double) {});
        // Two parts at a tact of 60 end at 120 in both runs, which would differ if the first run
        // left state behind.
        EXPECT_EQ(clone->Period(), 120);
    }
    EXPECT_EQ(line.StartTime(), -1);
    EXPECT_EQ(line.Members()[0]->CountOutput({}), 0);
    EXPECT_EQ(line.Members()[0]->Unit().WaitSetProcessPlace()->Tokens().Count(), 1);
}

} // namespace
} // namespace quorvik::engine
