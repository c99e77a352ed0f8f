#include "engine/elements/transport/agents/conveyor.h"

#include "engine/convert/cv_graph.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/conveyor_unit.h"
#include "engine/elements/transport/dispatch/line_fixture.h"
#include "engine/elements/transport/paths/graph_node.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"

namespace quorvik::engine {
namespace {

/// A belt from the saw to a welder ten metres on, with a load point at the saw and an unload point at the welder.
class ConveyorTest : public LineFixture
{
protected:
    void node(std::string_view id, double x)
    {
        const Symbol name(id);
        const Ref<CpnLocation> location = model.Locations().Add(name, MakeRef<CpnLocation>(x, 0.0));
        model.PathManager().CreateGraphNodeIfNA(name, name, name, "L"_sym, 0, location, model);
    }

    /// Lays the belt and its two units; `unload` is the unload work of the blank. A belt that runs on ends at c.
    Conveyor& belt(double pitch, double speed, double loadTime, std::optional<AgentWork> unload = {},
                   bool runsOn = false, double limit = -1)
    {
        node("a", 0);
        node("b", 10);
        node("c", 20);
        Conveyor& made = *model.Make<Conveyor>("belt"_sym, "belt"_sym, "belt"_sym, "L"_sym, "BeltConveyor"_sym, ""_sym,
                                               nullptr, model);
        made.Parameters().AddProperty("Pitch"_sym, pitch);
        made.Parameters().AddProperty("Speed"_sym, speed);
        made.SetGroup(always);
        CvArc arc{.Id = "a-b"_sym, .Limit = limit};
        made.CreateCpnElements(arc, {"a"_sym, "b"_sym});
        if (runsOn)
            made.CreateCpnElements(CvArc{.Id = "b-c"_sym}, {"b"_sym, "c"_sym});
        model.Conveyors().Add(made.Id(), made);
        model.RegisterCpnElements(made);

        AgentUnit& loader =
            *made.GetAgentNode("a"_sym)->CreateConveyorLoadUnloadUnit(saw.Id(), "LOAD/UNLOAD_UNIT"_sym, model, made);
        loader.RegisterTransportWorks("LOAD"_sym, "blank"_sym, -1, -1, loadTime, false);
        loader.RegisterTargetPart(saw.Id(), "cut"_sym, "weld"_sym, {"blank"_sym}, "LOAD"_sym);
        AgentUnit& unloader =
            *made.GetAgentNode("b"_sym)->CreateConveyorLoadUnloadUnit(welder.Id(), "LOAD/UNLOAD_UNIT"_sym, model, made);
        if (unload)
            unloader.RegisterTransportWorks("UNLOAD"_sym, "blank"_sym, unload->MinimumNumber(), unload->MaximumNumber(),
                                            unload->WorkTime(), unload->IsForced());
        unloader.RegisterTargetPart(saw.Id(), "cut"_sym, "weld"_sym, {"blank"_sym}, "UNLOAD"_sym);
        return made;
    }

    /// A FIFO belt that takes in at most `inputCount` blanks before one leaves.
    Conveyor& fifoBelt(std::optional<int> inputCount)
    {
        node("a", 0);
        node("b", 10);
        Conveyor& made = *model.Make<Conveyor>("belt"_sym, "belt"_sym, "belt"_sym, "L"_sym, "ConveyorAsyncFifo"_sym,
                                               ""_sym, nullptr, model);
        made.Parameters().AddProperty("Pitch"_sym, 4.0);
        made.Parameters().AddProperty("Speed"_sym, 2.0);
        if (inputCount)
            made.Parameters().AddProperty("INPUT_COUNT"_sym, *inputCount);
        made.SetGroup(always);
        made.CreateCpnElements(CvArc{.Id = "a-b"_sym}, {"a"_sym, "b"_sym});
        model.Conveyors().Add(made.Id(), made);
        model.RegisterCpnElements(made);

        made.GetAgentNode("a"_sym)->CreateFifoConveyorLoadUnloadUnit(saw.Id(), "INPUT_FIFO_UNIT"_sym, model, made);
        made.GetAgentNode("b"_sym)->CreateFifoConveyorLoadUnloadUnit(welder.Id(), "OUTPUT_FIFO_UNIT"_sym, model, made);
        made.GetAgentNode("a"_sym)->GetMappedAgentUnits(made.Id())->front()->RegisterTargetPart(
            saw.Id(), "cut"_sym, "weld"_sym, {"blank"_sym}, "LOAD"_sym);
        made.GetAgentNode("b"_sym)->GetMappedAgentUnits(made.Id())->front()->RegisterTargetPart(
            saw.Id(), "cut"_sym, "weld"_sym, {"blank"_sym}, "UNLOAD"_sym);
        return made;
    }

    /// Where the blanks are: routed at the saw, on the belt, at the welder.
    static std::string blanks(CpnModel& run, double /*now*/)
    {
        const Conveyor& belt = *run.GetConveyor("belt"_sym);
        int onBelt = 0;
        for (const Ptr<CpnPlace> place : belt.Places())
            onBelt += place->Count();
        return fmt::format("{}/{}/{}", run.GetStation("saw"_sym)->RoutedPlace()->Count(), onBelt,
                           run.GetStation("welder"_sym)->CountInStockParts());
    }

    WorkStation& welder = station("welder", 10, 1);
};

TEST_F(ConveyorTest, ABeltIsLaidInEqualCellsThatTakeTheirShareOfTheLength)
{
    makeBlanks(1, 10);
    place("weld", welder, 1000);
    Conveyor& laid = belt(4, 2, 0);
    EXPECT_EQ(laid.ArcTable().At("a-b"_sym).Count(), 2);
    EXPECT_EQ(laid.Transitions().Count(), 3);
    for (const Ptr<CpnTransition> cell : laid.Transitions())
        EXPECT_DOUBLE_EQ(cell->FiringTime(), 1.666665);
    EXPECT_EQ(laid.GetAgentNode("a"_sym)->GetTransitionName("a-b"_sym), laid.Transitions().front()->Name());
}

TEST_F(ConveyorTest, AnArcLimitSlowsTheBeltDown)
{
    makeBlanks(1, 10);
    place("weld", welder, 1000);
    Conveyor& laid = belt(4, 2, 0, {}, false, 1);
    double crossing = 0;
    for (const Ptr<CpnTransition> cell : laid.Transitions())
        crossing += cell->FiringTime();
    EXPECT_DOUBLE_EQ(crossing, 9.99999);
}

TEST_F(ConveyorTest, ABlockedBeltFillsEveryCellAndReleasesItsPartsInTurn)
{
    makeBlanks(6, 10);
    place("weld", welder, 50);
    belt(4, 2, 0);
    // The welder takes one blank at a time, for 50 s. The belt ends at its node, so the blanks that find it busy
    // queue back to the saw: the node, both cells and the saw's node, and the sixth waits in the saw's routed place.
    // Each queued blank has ridden its cell already and waits at its end, so when one leaves at 65 the whole queue
    // moves up at once and the sixth comes on.
    EXPECT_EQ(watch(blanks), "0 0/0/0, 10 0/1/0, 15 0/0/1, 20 0/1/1, 30 0/2/1, 40 0/3/1, 50 0/4/1, 60 1/4/1, "
                             "65 0/4/1, 115 0/3/1, 165 0/2/1");
}

TEST_F(ConveyorTest, AUnitOfAKindThatNeitherLoadsNorUnloadsHasNoNet)
{
    makeBlanks(1, 10);
    place("weld", welder, 1000);
    Conveyor& laid = belt(4, 2, 0);
    const AgentUnit& branch =
        *laid.GetAgentNode("a"_sym)->CreateConveyorLoadUnloadUnit(saw.Id(), "SELECT_PATH_UNIT"_sym, model, laid);
    EXPECT_TRUE(branch.Transitions().IsEmpty());
    EXPECT_TRUE(branch.Places().IsEmpty());
    EXPECT_TRUE(branch.IsFinishedWork());
}

TEST_F(ConveyorTest, AUnitLoadsAPartOnTheBeltItsLoadTimeAfterItIsRouted)
{
    makeBlanks(2, 10);
    place("weld", welder, 1000);
    belt(4, 2, 12);
    // Cut at 10 and 20. A part stays at the saw while it is loaded: the first from 10 to 22, the second, which
    // waits for the unit, from 22 to 34. Each crosses in 4.999995 s. The welder takes the first; it has room for
    // one, so the second, whose unloading is not forced, stays at the end of the belt.
    EXPECT_EQ(watch(blanks), "0 0/0/0, 10 1/0/0, 20 2/0/0, 22 1/1/0, 27 1/0/1, 34 0/1/1");
}

TEST_F(ConveyorTest, AForcedUnloadHoldsThePartUntilTheStationHasRoom)
{
    makeBlanks(3, 10);
    place("weld", welder, 50);
    belt(4, 2, 0, AgentWork(true, 0.0, 1, -1), true);
    // The first blank reaches the welder at 15 and is welded until 65. The second waits at the welder's node from
    // 25, and the third queues behind it from 30; each goes in as the one before is done.
    EXPECT_EQ(watch(blanks), "0 0/0/0, 10 0/1/0, 15 0/0/1, 20 0/1/1, 30 0/2/1, 65 0/1/1, 115 0/0/1, 165 0/0/0");
}

TEST_F(ConveyorTest, AnUnforcedUnloadLetsThePartRideOn)
{
    makeBlanks(3, 10);
    place("weld", welder, 50);
    belt(4, 2, 0, AgentWork(false, 0.0, 1, -1), true);
    // The second and third blanks find the welder busy and ride on to the end of the belt, past the welder, which
    // is left without work at 65.
    EXPECT_EQ(watch(blanks), "0 0/0/0, 10 0/1/0, 15 0/0/1, 20 0/1/1, 30 0/2/1, 65 0/2/0");
}

TEST_F(ConveyorTest, AFifoBeltTakesInNoMoreThanItsInputCountUntilOneLeaves)
{
    makeBlanks(4, 10);
    place("weld", welder, 50);
    fifoBelt(2);
    // The first blank is off the belt at 15. The second waits at the welder's node from 25, the third joins the
    // belt at 30; the fourth, cut at 40, finds two on the belt and is taken in only when the second leaves at 65.
    EXPECT_EQ(watch(blanks), "0 0/0/0, 10 0/1/0, 15 0/0/1, 20 0/1/1, 30 0/2/1, 40 1/2/1, 65 0/2/1, 115 0/1/1, "
                             "165 0/0/1");
}

TEST_F(ConveyorTest, AFifoInputUnitLeavesAPartThatIsAlreadyBeingTaken)
{
    makeBlanks(1, 10);
    place("weld", welder, 50);
    const Conveyor& laid = fifoBelt(2);
    AgentUnit& input = *laid.GetAgentNode("a"_sym)->GetMappedAgentUnits(laid.Id())->front();
    CpnPlace& routed = *saw.RoutedPlace();
    List<Ref<CpnToken>> blanks;
    for (int count = 0; count < 2; ++count) {
        blanks.push_back(MakeRef<CpnToken>("blank"_sym, model.NextTokenCount(), CpnTokenType::Part));
        blanks.back()->SetPartItem(MakeRef<PartInfo>("blank"_sym, "cut"_sym, "weld"_sym));
        routed.Add(blanks.back(), false);
    }
    EXPECT_EQ(input.selectLoadPart(routed), blanks[0].Get());
    // Another unit or a worker has taken the first; taking it again would make two of it.
    blanks[0]->StartMove();
    EXPECT_EQ(input.selectLoadPart(routed), blanks[1].Get());
}

TEST_F(ConveyorTest, AFifoBeltWithoutAnInputCountTakesNothingIn)
{
    makeBlanks(1, 10);
    place("weld", welder, 50);
    fifoBelt(std::nullopt);
    EXPECT_EQ(watch(blanks), "0 0/0/0, 10 1/0/0");
}

} // namespace
} // namespace quorvik::engine
