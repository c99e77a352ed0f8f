/*
 * Puts a work station or a station set into a chosen state and asks it directly about room, stock,
 * transport, schedules and reports, without running the clock. The fixture describes the shop,
 * Prepare readies its model, and stock is laid in after that, since its parts are matched to
 * processes and goals. Parts routed from the saw to the bench change the state of both stations,
 * which several tests rely on. The last test leaves stations aside and checks, through random
 * changes, the shared count that sets of target orders keep of those that hold orders.
 */
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/schedule.h"
#include "engine/elements/production/stations/station_set.h"
#include "engine/elements/production/work_units/work.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/production/work_units/workshop.h"
#include "engine/elements/records/historical_data.h"
#include "engine/elements/transport/devices/maintenance_time.h"
#include "engine/elements/transport/paths/port.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "models/results/summary_result.h"
#include "support/errors.h"

#include <gmock/gmock.h>

#include <array>
#include <random>
#include <vector>

namespace quorvik::engine {
namespace {

using testing::ElementsAre;

/// A saw makes the parts "A" and "B", and a bench fits two and three of them into a "P". Nothing runs.
class StationTest : public testing::Test, protected Workshop
{
protected:
    // The member initialisers below have added both stations before this body places processes on
    // them.
    StationTest()
    {
        // Four products need 8 "B" and 12 "A". "B" is listed first on both sides, and later tests
        // reach the links by that position: index 0 is "B" and index 1 is "A".
        AddGoal("P", 4);
        cutting = AddProcess("P", "Cut", saw, 10, {}, {Link("B", "Cut", "Fit", 2), Link("A", "Cut", "Fit", 3)});
        AddProcess("P", "Fit", bench, 20, {Link("B", "Cut", "Fit", 2), Link("A", "Cut", "Fit", 3)});
    }

    // The hop marks the stock as coming from "Cut" and meant for "Fit", as if the saw had made it.
    void stockFront(Symbol part, int count) { bench.CreateFrontInitialInventory(part, part, count, 0, {hop}); }
    void stockBack(Station& station, Symbol part, int count)
    {
        station.CreateBackInitialInventory(part, part, count, 0, {hop});
    }

    // A quantity of -1 asks for no set amount, and a goal number of 0 puts no ceiling on what goes
    // to the bench, so that its room alone decides.
    Station::Works transportOf(Symbol part, int quantity, int goalNumber) const
    {
        return {MakeRef<Work>(Work{part, part, quantity, 0.0, {{bench.Id(), goalNumber}}})};
    }

    // The symbols come before the hop, which is built from two of them: members are initialised in
    // the order of their declaration.
    const Symbol a = "A"_sym;
    const Symbol b = "B"_sym;
    const Symbol cut = "Cut"_sym;
    const Symbol fit = "Fit"_sym;
    const ProcessPair hop{cut, fit};
    WorkStation& saw = AddStation("Saw");
    // The front holds 12 parts and the station 20 in all, with no size given for the back. The
    // expected rooms in the tests are worked out from these numbers.
    WorkStation& bench = AddStation("Bench", {.Total = 20, .Front = 12, .Units = 2});
    Ptr<Placement> cutting;
};

TEST_F(StationTest, AWorkStationNeedsAUnit)
{
    for (const int units : {0, -1})
        EXPECT_THROW(AddStation("Nothing", {.Units = units}), ArgumentError) << units;
}

TEST_F(StationTest, AWorkStationTiesEachOfItsUnitsToItsOwnNet)
{
    // Counts the arcs on the station's transitions whose names begin with the station's own id,
    // leaving out arcs on the same transitions that are named after something else.
    const auto countOwn = [&](std::string_view kind, const auto& arcsOf) {
        const std::string prefix = bench.Id().Text() + std::string(kind);
        int count = 0;
        for (const Ptr<CpnTransition> transition : bench.Transitions()) {
            for (const auto& arc : arcsOf(*transition))
                count += arc->Name().Text().starts_with(prefix) ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(bench.Places().Count(), 13);
    // The last of the 13 places bears the number 12, so the numbers in the names follow the
    // positions in the list.
    EXPECT_EQ(bench.Places()[12]->Name().Text(), bench.Id().Text() + ".plc.12");
    EXPECT_EQ(bench.Transitions().Count(), 8);
    EXPECT_EQ(countOwn(".outarc.", [](const CpnTransition& transition) { return transition.OutArcs(); }), 16);
    EXPECT_EQ(countOwn(".inarc.", [](const CpnTransition& transition) { return transition.InpArcs(); }), 8);
    // Each unit has a place for devices that come to work and one for those that come for maintenance.
    EXPECT_EQ(bench.GrabWorkerTransition()->OutArcs().Count(), 4);
    EXPECT_EQ(bench.ReleaseWorkerTransition()->InpArcs().Count(), 4);
    // The station itself has no transition for working; its units have one each.
    EXPECT_FALSE(bench.WorkingTransition());
}

TEST_F(StationTest, PartsOnTheirWayTakeRoomForRoutingButNotAtTheDoor)
{
    Prepare();
    stockFront(a, 9);
    // Five "B" wait behind the saw, but nine "A" in a front of twelve leave room for 12 - 9 = 3,
    // so three are loaded and the other two stay.
    stockBack(saw, b, 5);
    Station::TokenList loaded;
    saw.SetWorksRouting(cut, fit, transportOf(b, -1, 0), loaded);

    const Buffer& buffer = bench.Buffer();
    EXPECT_EQ(loaded.Count(), 3);
    EXPECT_EQ(bench.CountAptpMyParts(), 12);
    EXPECT_EQ(buffer.GetFreeSpace(a), 0);
    EXPECT_FALSE(buffer.HasFreeSpace(a));
    // The three routed parts are not in front yet, so the door still has room for three. It takes
    // three parts together, but not four, since 9 + 4 is over twelve.
    EXPECT_EQ(buffer.CalculateFreeSpaceInFront(a), 3);
    EXPECT_TRUE(buffer.IsEnabledReceive(a, 3, 3));
    EXPECT_FALSE(buffer.IsEnabledReceive(a, 1, 4));
}

TEST_F(StationTest, AKeptAnswerAboutRoomFollowsEveryChangeOfTheStock)
{
    Prepare();
    stockFront(a, 9);
    stockBack(saw, b, 5);
    // Asks for the kept answer first and then for a fresh one, so an answer kept too long shows up
    // as a difference between the two.
    const auto expectRoom = [&](Symbol part, bool hasRoom) {
        EXPECT_EQ(bench.HasBufferFreeSpaceKept(part), hasRoom) << part;
        EXPECT_EQ(bench.HasBufferFreeSpace(part), hasRoom) << part;
    };
    expectRoom(a, true);

    // Three parts routed to the bench fill its front of twelve.
    Station::TokenList loaded;
    saw.SetWorksRouting(cut, fit, transportOf(b, -1, 0), loaded);
    expectRoom(a, false);
    expectRoom(b, false);

    // A part leaving its input place makes room again, until a size of its own for the part is tighter.
    CpnPlace& received = *bench.ReceivedPlace();
    // Eight "A" in front and three "B" on their way make eleven of twelve.
    received.Remove(*received.Tokens().front());
    expectRoom(a, true);
    // Eight "A" already fill a size of eight, so "A" has no room, while "B" may still take the
    // twelfth place.
    bench.SetBufferSizePerParts(a, 8, true);
    expectRoom(a, false);
    expectRoom(b, true);
}

TEST_F(StationTest, AStationCountsItsUnitsGoingOutOfOrderAndBackButNotTheirOtherChanges)
{
    Prepare();
    WorkUnit& unit = *bench.WorkUnits()[1];
    ASSERT_TRUE(bench.CountsReceptionChanges());
    // Counted from here, so that changes made while preparing do not matter.
    const std::uint64_t start = bench.ReceptionChanges();
    const auto expectCounted = [&](std::uint64_t count, std::string_view step) {
        EXPECT_EQ(bench.ReceptionChanges() - start, count) << step;
    };

    unit.StartIdling(1, {}, WaitReasonCode::InsufficientInputParts);
    unit.StartResting(2);
    expectCounted(0, "idling, then resting");
    // Going out of order counts once. Repairing leaves the unit out of order and adds nothing, and
    // the return to idling is the second change.
    unit.StartFailure(3);
    expectCounted(1, "failing");
    unit.StartRepairing(4);
    expectCounted(1, "repaired, still out of order");
    unit.StartIdling(5, {}, WaitReasonCode::InsufficientInputParts);
    expectCounted(2, "back in order");
    EXPECT_TRUE(bench.IsEnableStartWorking());
}

TEST_F(StationTest, APartMayHaveATighterSizeOfItsOwn)
{
    Prepare();
    bench.SetBufferSizePerParts(a, 2, true);
    // A size of -1 does not lift the size of two set before it. Three "A" in a size of two then
    // give a room of 0 and not of -1.
    bench.SetBufferSizePerParts(a, -1, true);
    stockFront(a, 3);

    const Buffer& buffer = bench.Buffer();
    EXPECT_EQ(buffer.CalculateFreeSpaceInFront(a), 0);
    EXPECT_FALSE(buffer.IsEnabledReceive(a));
    // "B" has no size of its own and gets what is left of the front, 12 - 3 = 9. The size of "A"
    // was set for the front, so its back stays unlimited.
    EXPECT_EQ(buffer.GetFreeSpace(b), 9);
    EXPECT_EQ(buffer.CalculateFreeSpaceInBack(a), Buffer::UNLIMITED);
}

TEST_F(StationTest, EachPartCountsAgainstItsOwnSizeAndAllTogetherAgainstTheRoomForAll)
{
    Prepare();
    bench.SetBufferSizePerParts(a, 2, true);
    bench.SetBufferSizePerParts(b, 1, true);
    stockFront(a, 1);

    // Parts sent here: one more A in A's two, one B in B's one, beside others up to the front's twelve.
    const Buffer& buffer = bench.Buffer();
    // The first number counts parts of the same kind and the second the parts of all kinds, these
    // included.
    EXPECT_TRUE(buffer.HasFreeSpace(a, 1, 1));
    EXPECT_TRUE(buffer.HasFreeSpace(b, 1, 2));
    EXPECT_TRUE(buffer.HasFreeSpace(b, 1, 11));
    EXPECT_FALSE(buffer.HasFreeSpace(b, 1, 12)) << "with the A in front, thirteen parts in a front of twelve";
    EXPECT_FALSE(buffer.HasFreeSpace(a, 2, 2)) << "three A in a size of two";
    // Parts taken in at one instant, before these: they are not in front yet, but their room is theirs.
    EXPECT_EQ(buffer.CalculateFreeSpaceInFront(b, 1, 0), 1);
    // Here the number of all parts comes before that of the same kind, the reverse of the order in
    // HasFreeSpace. Eleven taken in and the one in front fill the twelve places; five taken in
    // leave six, of which "A" may use the one left in its size.
    EXPECT_EQ(buffer.CalculateFreeSpaceInFront(b, 11, 0), 0);
    EXPECT_EQ(buffer.CalculateFreeSpaceInFront(a, 1, 1), 0);
    EXPECT_EQ(buffer.CalculateFreeSpaceInFront(a, 5, 0), 1);
}

TEST_F(StationTest, AFullStationReceivesNothingButMayStillMoveAPartToItsBack)
{
    Prepare();
    stockFront(a, 12);
    // Asked without a part, the buffer looks at the total: twelve of twenty are there, though the
    // front is full. Eight more behind the machine make twenty, and the answer turns.
    EXPECT_TRUE(bench.Buffer().IsEnabledReceive());
    bench.CreateBackInitialInventory(b, b, 8, 0, {});
    EXPECT_FALSE(bench.Buffer().IsEnabledReceive());
    // Moving a part from the machine to the back leaves the total as it is, so a full station can
    // still end its work.
    EXPECT_TRUE(bench.Buffer().IsEnableEndProcess(a));
}

TEST_F(StationTest, ATransportTakesNoMoreThanItsGoalNumberAndAnnouncesWhatItCounts)
{
    Prepare();
    const Station::Works works = transportOf(a, 3, 2);
    // With nothing behind the saw there is no answer at all, which is not the same as the false
    // given below once there is stock.
    EXPECT_EQ(saw.IsSatisfyLoadPartCount(cut, fit, transportOf(a, -1, 9)), std::nullopt);
    stockBack(saw, a, 5);
    EXPECT_EQ(saw.GetEnableLoadingCount(transportOf(a, 2, 2)), 2);
    EXPECT_EQ(saw.IsSatisfyLoadPartCount(cut, fit, works), false);
    // Asking has a lasting effect: the two "A" that may go are now announced to the bench.
    EXPECT_THAT(bench.sortedUnloadParts(), ElementsAre(std::pair(a, 2)));

    Station::TokenList loaded;
    // The second call routes nothing more, because two parts are on their way already and the goal
    // number is two.
    saw.SetWorksRouting(cut, fit, works, loaded);
    saw.SetWorksRouting(cut, fit, works, loaded);
    EXPECT_EQ(loaded.Count(), 2);
    EXPECT_EQ(bench.CountRoutedMyParts(a), 2);
    // Five less the two routed leaves three, well below the goal number of nine.
    EXPECT_EQ(saw.GetLoadPartMaxCount(cut, fit, transportOf(a, -1, 9)), 3);
    // The three parts left unrouted, two of which were announced already: each is announced once.
    EXPECT_THAT(bench.sortedUnloadParts(), ElementsAre(std::pair(a, 3)));

    // With two routed to it, its front of twelve has room for ten: not for eleven announced, but for the three that
    // a call of a set quantity of three puts down of them, the rest waiting on board for a later call.
    EXPECT_TRUE(bench.IsSatisfyInputCapacity(works));
    bench.AddUnloadParts(a, 8);
    EXPECT_FALSE(bench.IsSatisfyInputCapacity(transportOf(a, -1, 9)));
    EXPECT_TRUE(bench.IsSatisfyInputCapacity(works));
    EXPECT_EQ(bench.CountCallUnloadParts(works), 3);
}

TEST_F(StationTest, AnIncompleteSetAsksForMore)
{
    Prepare();
    // Starts at a value that the call has to overwrite.
    int lag = -1;
    EXPECT_EQ(bench.GetInputPartsMinRate(fit), -1);
    stockFront(b, 6);
    // Six "B" are enough for three sets, but there is no "A" at all, so no set is begun. Four "A"
    // are one full set and one part over, and the answer becomes true.
    EXPECT_FALSE(bench.IsRequiredProcPart(fit, a, lag));
    EXPECT_EQ(lag, 3);
    stockFront(a, 4);
    EXPECT_TRUE(bench.IsRequiredProcPart(fit, a, lag));
    EXPECT_EQ(lag, 3);

    double work = -1;
    bench.CalcTransferValue(transportOf(a, 1, 1), SelectType::LW, work);
    // One work of "Fit" takes 20 s.
    EXPECT_EQ(work, 20);

    // An input of which none is needed has no sets to count.
    Model().Pbom().InquireInputs(fit)[1]->Quantity = 0;
    EXPECT_FALSE(bench.IsRequiredProcPart(fit, a, lag));
    EXPECT_EQ(bench.GetInputPartsMinRate(fit), 3);
}

TEST_F(StationTest, OnlyTheRequiredPartOfAStockBelongsToItsProcess)
{
    Prepare();
    EXPECT_EQ(bench.CreateFrontInitialInventory(b, b, 10, 0, {hop}), "P");
    const auto& tokens = bench.ReceivedPlace()->Tokens();
    // The goal of four needs 4 * 2 = 8 "B". The eighth token, at index 7, is still tied to "Fit",
    // and the ninth is surplus that belongs to no process. The count for the hop is therefore 8
    // and not 10.
    EXPECT_EQ(tokens[7]->ProcessId(), fit);
    EXPECT_EQ(tokens[8]->ProcessId(), "");
    EXPECT_EQ(Model().Pbom().InquirePartActuralCount(cut, fit, b), 8);
}

TEST_F(StationTest, FinishedStockIsBookedTowardsTheGoal)
{
    Prepare();
    bench.CreateBackInitialInventory("P"_sym, "P"_sym, 10, 0, {{fit, ""_sym}});
    // Ten finished pieces are offered for a goal of four. Four are booked as production of both
    // the station and the product, and the other six stay behind the station.
    EXPECT_EQ(bench.Production(), 4);
    EXPECT_EQ(Model().Pbom().InquireProduct("P"_sym)->ActualProduction(), 4);
    EXPECT_EQ(bench.RoutedPlace()->Count(), 6);
}

TEST_F(StationTest, AShareOfAWorkIsRoundedUpWithoutOvershooting)
{
    Prepare();
    // Index 0 is "B", now 25 a work. A share of 7/25 should give 7 of them, but 7.0 / 25 * 25
    // comes out slightly above 7 in floating point, so plain rounding up would give 8. For "A", 3
    // * 7/25 = 0.84 becomes 1.
    Model().Pbom().InquireOutputs(cut)[0]->Quantity = 25;
    WorkInfo work;
    work.ProcessId = cut;
    work.ProcessRate = 7.0 / 25;
    saw.GetProcessParam(0, work);
    // "Cut" has no input parts, yet its work is given a token to work on. It is kept here because
    // the outputs are checked against it.
    const Ref<CpnToken> blank = work.InputPartTokens.First();
    // The token is marked as being worked on and the work's figures are brought up to date before
    // the conversion, which takes both.
    saw.UpdateTokensStatus(work, 0, TokenWorkState::Work, true);
    work.UpdateProcessInfo();

    CpnTransition& working = *UnitOf(saw).WorkingTransition();
    Station::TokenList prepared;
    saw.ConvertInputsToOutputs(working.InpArc(0), working.OutArc(0), 10, true, {}, prepared, work, nullptr);
    const auto& outputs = working.OutArc(0).Target();
    EXPECT_EQ(outputs.Count(), 7 + 1);
    // The first output carries the token it was made from, and that token is no longer in the
    // input place.
    EXPECT_THAT(outputs.front()->Tokens().value(), ElementsAre(Ref<IToken>(blank)));
    EXPECT_TRUE(saw.ReceivedPlace()->IsEmpty());
}

TEST_F(StationTest, InBatchesOneTokenCarriesTheWholeRelease)
{
    Model().SetIsBatchProcessingForEachOrder(true);
    Prepare();
    // 2 * 1.5 = 3 pieces are released as one token with a quantity of 3. The batch setting is made
    // before the model is prepared.
    bench.InputPlanParts(fit, {Link("B", "Cut", "Fit", 2)}, 1.5, 0, 0, "ANY"_sym, false);
    ASSERT_EQ(bench.ReceivedPlace()->Tokens().Count(), 1);
    EXPECT_EQ(bench.ReceivedPlace()->Tokens().front()->Quantity(), 3);
}

TEST_F(StationTest, AllOrNoneOfThePlacementsFollowASequence)
{
    AddProduct("Q", saw, 5, 1);
    Prepare();
    // With neither "Cut" nor "Q" under a sequence the check passes. Putting one of the two under
    // it is what raises the error, which names the station.
    saw.CheckSequencer();
    cutting->SetSelectCondition(cut, {"SQ,1,1"}, false);
    EXPECT_EQ(test::ErrorOf([&] { saw.CheckSequencer(); }),
              "Please input Behavior(SQ) to the all StationActivity.\r\nStation : Saw");
}

TEST_F(StationTest, AScheduleThatIsWorkedOffIsInNobodysWay)
{
    WorkStation& jig = AddStation("Jig", {.Front = 1});
    Placement& placement = AddProduct("Q", jig, 5, 1);
    Prepare();
    PrdInstruction& scheduled = *Model().Plan().Item(1);
    // Order 1 is the one for "Q", and the jig now has it in its schedule. Order 0, for "P", is
    // noted as scheduled for "Fit" on the next line.
    jig.InsertWorkPlanToSchedule(0, scheduled, *Model().Pbom().Item("Q"_sym), placement, {});
    Model().Plan().Item(0)->AddToScheduledProcessIds(fit, 50);
    // The jig's open plan conflicts with "Fit" of order 0 but not with "Q" of order 1, the work it
    // stands for. Executable plans are likewise counted for the order asked about.
    EXPECT_TRUE(jig.HasWorkPlanConflict(saw, fit, 0));
    EXPECT_FALSE(jig.HasWorkPlanConflict(saw, "Q"_sym, 1));
    EXPECT_EQ(jig.CountExecutableWorkPlans(0, {}), 0);
    EXPECT_EQ(jig.CountExecutableWorkPlans(1, {}), 1);

    // A completed plan no longer counts, so the conflict disappears although the plan was not
    // taken out.
    jig.GetNextWorkPlan()->OrderWorkPlans().front()->SetIsCompleted(true);
    EXPECT_FALSE(jig.HasWorkPlanConflict(saw, fit, 0));
}

TEST_F(StationTest, AScheduledWorkWaitsForTheUnitsOfTheOtherStationsThatCanDoIt)
{
    StationSet& dryer = AddStationSet("Dryer");
    Placement& drying = AddProduct("Q", dryer, 5, 1);
    Prepare();
    CpnTransition& waiter = *UnitOf(saw).SetProcessTransition();
    // The plan lies in the saw's schedule, but the placement is the bench's. The saw's transition
    // must therefore be entered with the bench's units, to be tried again when one of those moves
    // on.
    saw.InsertWorkPlanToSchedule(0, *Model().Plan().Item(0), *Model().Pbom().Item(fit),
                                 Model().Pbom().GetIndexPlacement(fit, bench, 0), {});
    saw.WaitUntilExecuteNextOrderWorkPlan(waiter);
    EXPECT_THAT(bench.WorkUnits()[1]->SetProcessTransition()->RestartTransitions(), ElementsAre(&waiter));

    // A station set has no units to wait for.
    bench.InsertWorkPlanToSchedule(0, *Model().Plan().Item(1), *Model().Pbom().Item("Q"_sym), drying, {});
    EXPECT_NO_THROW(bench.WaitUntilExecuteNextOrderWorkPlan(waiter));
}

TEST_F(StationTest, OnlyMaintenanceOfTheAskedFinishModeStopsWork)
{
    // Gives one unit a maintenance of 10 s from the given start.
    const auto plan = [&](int unit, double start, FinishMode mode) {
        bench.WorkUnits()[unit]->MaintenanceTimes().push_back(
            MakeRef<MaintenanceTime>("Service"_sym, start, start + 10, 0, mode, StopCode::NA));
    };
    constexpr FinishMode MODE = FinishMode::TerminateBeforeEndTime;
    plan(0, 200, FinishMode::ContinueUntilCompleted);
    plan(1, 300, MODE);
    // Over all units, the maintenance at 200 s is passed over for its finish mode and 300 s is the
    // answer. The first unit alone has none of the asked mode, and from 400 s on none lies ahead;
    // both give -1.
    EXPECT_EQ(bench.GetSpecificFinishModeStopTime(100, MODE, nullptr), 300);
    EXPECT_EQ(bench.GetSpecificFinishModeStopTime(100, MODE, bench.WorkUnits()[0]), -1);
    EXPECT_EQ(bench.GetSpecificFinishModeStopTime(400, MODE, nullptr), -1);
}

TEST_F(StationTest, TheReportHasALineForEachProcess)
{
    AddProduct("Bend", saw, 2.5, 1);
    // The ports are added in reverse to show that the report puts them in order.
    for (const Symbol id : {"P2"_sym, "P1"_sym}) {
        Model().Ports().Add(id, Model().Make<Port>(id, id, id, 0.0, 0.0, saw, Model()));
        saw.AddPortId(id);
    }
    Station& idle = AddStation("Idle@LINE:L1");
    Prepare();

    std::string text;
    saw.SetString(text);
    idle.SetString(text);
    // Both calls append to one text. The saw gets a line for each of its processes, "Bend" ahead
    // of "Cut" although it was added later, and the station without a process still gets a line,
    // with those fields left empty.
    EXPECT_EQ(text, "\"Hall\tSaw\",\"Saw\",0,0,1,1,\"P1&P2\",\"Bend\",\"Bend\",\"Bend\",2.5\r\n"
                    "\"Hall\tSaw\",\"Saw\",0,0,1,1,\"P1&P2\",\"Cut\",\"Cut\",\"P\",10\r\n"
                    "\"Hall\tIdle@LINE:L1\",\"Idle@LINE:L1\",0,0,1,1,\"\",,,,\r\n");
    EXPECT_TRUE(saw.IsWorkPlace("P1"_sym));
    EXPECT_FALSE(bench.IsWorkPlace("P1"_sym));
    // The line is read from what follows "@LINE:" in the name; the part before it does not count
    // as a line.
    EXPECT_TRUE(idle.IsLineMember("L1"));
    EXPECT_FALSE(idle.IsLineMember("Idle"));
}

TEST_F(StationTest, AStationSetIsReportedLikeAWorkStation)
{
    // An origin at -2 moves the station two units along, and in millimetres that is 2000, with a
    // side of 1000.
    Model().CreateLayoutDesc(LayoutId(), -2, 0, UnitOfLength::mm);
    StationSet& dryer = AddStationSet("Dryer");
    Prepare();
    const auto mode = models::ExecMode::Stations | models::ExecMode::RateOfStationOperation;
    const std::string_view names[] = {"Working", "Idling"};
    const models::StationInfo info = dryer.CreateStatusInfo(mode, names);
    EXPECT_THAT(info.Position, ElementsAre(2000, 0));
    EXPECT_THAT(info.Size, ElementsAre(1000, 1000));
    // The station set reports one status for the whole, the bench one for each of its two units.
    EXPECT_EQ(info.Statuses.Count(), 1);
    EXPECT_EQ(bench.CreateStatusInfo(mode, names).Statuses.Count(), 2);
}

/// A worked part that is not fastened to anything may leave the machine; alone there or among others, the first such
/// part is found, and none where every part is fastened.
TEST_F(StationTest, AWorkedPartThatIsNotAttachedMayLeave)
{
    Prepare();
    stockFront(a, 3);
    // The list is a copy, because the loop below empties the place it comes from. The copied
    // references keep the tokens alive for the cases.
    const auto tokens = bench.ReceivedPlace()->Tokens().ToList();
    for (const Ref<CpnToken>& token : tokens)
        bench.ReceivedPlace()->Remove(*token);
    CpnPlace& worked = *bench.WorkedPlace();
    EXPECT_EQ(bench.FindLeavingPart(), nullptr);
    const struct
    {
        int Parts;
        List<bool> Attached;
        int Leaving; ///< -1 for none
    } cases[] = {{1, {false}, 0}, {1, {true}, -1}, {3, {true, false, false}, 1}, {3, {true, true, true}, -1}};
    for (const auto& [parts, attached, leaving] : cases) {
        for (int index = 0; index < parts; ++index) {
            // The same three tokens serve each case, so the mark is set anew before a token goes
            // in.
            tokens[index]->SetIsAttached(attached[index]);
            worked.Add(tokens[index], false);
        }
        EXPECT_EQ(bench.FindLeavingPart(), leaving < 0 ? nullptr : tokens[leaving].Get()) << parts << " " << leaving;
        if (leaving >= 0) {
            EXPECT_TRUE(bench.MayStillLeave(tokens[leaving].Get()));
        }
        for (int index = 0; index < parts; ++index)
            worked.Remove(*tokens[index]);
        // The first token is out of the machine now, so it may not leave, even in the case where
        // it was unattached and had just been found.
        EXPECT_FALSE(bench.MayStillLeave(tokens[0].Get()));
    }
}

/// Sets of orders changed at random in every way they change, some copied and bound to another count, each count
/// compared with a fresh count of the non-empty sets it is bound to after every change.
TEST(TargetOrdersTest, TheCountOfSetsThatHoldOrdersFollowsEveryChange)
{
    std::mt19937 random(11); // A fixed jumble, so that a failure can be repeated.
    int filled = 0;
    int filledInCopy = 0;
    std::array<TargetOrders, 3> sets;
    // The three sets share one counter, which each adjusts when it gets its first order or loses
    // its last.
    for (TargetOrders& orders : sets)
        orders.Bind(filled);
    std::vector<TargetOrders> copies;
    copies.reserve(3); // so that a set being changed stays where it is
    int emptied = 0;
    int grown = 0;
    const auto fresh = [](const auto& all) {
        return static_cast<int>(std::count_if(all.begin(), all.end(), [](const auto& set) { return !set.IsEmpty(); }));
    };
    // Gives a number from 0 up to, but not including, the bound.
    const auto pick = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
    for (int change = 0; change < 4000; ++change) {
        const bool inCopy = !copies.empty() && pick(3) == 0;
        TargetOrders& orders = inCopy ? copies[static_cast<std::size_t>(pick(static_cast<int>(copies.size())))]
                                      : sets[static_cast<std::size_t>(pick(3))];
        // Up to forty orders, so that the sets also grow past the size from which they keep their least order.
        const int order = pick(41) - 1;
        // Of forty kinds, one clears the set, three remove by a rule, eight remove one order and
        // the rest add one. Kind 12 makes a copy until there are three, and after that adds as
        // well.
        const int kind = pick(40);
        if (kind == 0) {
            orders.Clear();
        } else if (kind < 4) {
            const int step = 1 + pick(4);
            // A step of 1 removes every order, while a step of 4 removes -1, 3, 7 and so on, so
            // sets are emptied in part as well as wholly.
            orders.RemoveIf([&](int item) { return (item + 1) % step == 0; });
        } else if (kind < 12) {
            // The order may not be in the set, just as one added below may be there already.
            // Neither may disturb the count.
            orders.Remove(order);
        } else if (kind == 12 && copies.size() < 3) {
            copies.push_back(sets[static_cast<std::size_t>(pick(3))]);
            // Binding does not count what a set already holds, so a copy that has orders is added
            // to the counter by hand.
            filledInCopy += copies.back().IsEmpty() ? 0 : 1;
            copies.back().Bind(filledInCopy);
        } else {
            orders.Add(order);
        }
        emptied += orders.IsEmpty() ? 1 : 0;
        grown += orders.KnowsStretches() ? 1 : 0;
        ASSERT_EQ(filled, fresh(sets)) << change;
        ASSERT_EQ(filledInCopy, fresh(copies)) << change;
    }
    // Makes sure the random changes reached both ends often enough: sets without orders, and sets
    // grown large.
    EXPECT_GT(emptied, 100);
    EXPECT_GT(grown, 100);
}

} // namespace
} // namespace quorvik::engine
