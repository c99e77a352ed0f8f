#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/records/historical_data.h"
#include "engine/elements/transport/agents/agent_device.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/apc_unit.h"
#include "engine/elements/transport/agents/kanban_manager.h"
#include "engine/elements/transport/dispatch/line_fixture.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_kernel.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/kernel/net_wiring.h"
#include "models/results/rendering_result.h"
#include "models/results/status_info.h"
#include "models/results/status_names.h"
#include "support/errors.h"

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

/// A pallet changer laid out by hand: a load/unload position at the saw, the set-up position at "prep", the main
/// position at the machine 10 m further on and the retract position between them, off the line.
class ApcUnitTest : public LineFixture
{
protected:
    ApcUnitTest() { changer.AddProperty("Speed"_sym, 1.0); }

    /// The changer's node at a station of that id, or at a bare point of the layout.
    AgentNode& node(std::string_view id, double x, double y, Ptr<BaseAgent> agent = nullptr)
    {
        const Symbol point(id);
        Ref<CpnLocation> location = model.GetLocation(point);
        if (!location)
            location = model.Locations().Add(point, MakeRef<CpnLocation>(x, y));
        model.PathManager().CreateGraphNodeIfNA(point, point, point, "L"_sym, 0, location, model);
        return *(agent ? *agent : changer).CreateAgentNode(point, true);
    }

    /// A position at the node, which is made at (x, y) where the changer has none yet.
    ApcUnit& position(std::string_view nodeId, std::string_view unitType, double x = 0.0, double y = 0.0)
    {
        const Ptr<AgentNode> existing = changer.GetAgentNode(Symbol(nodeId));
        AgentNode& at = existing ? *existing : node(nodeId, x, y);
        at.CreateAutoPalletChangerUnit(Symbol(unitType), changer, model);
        return *at.GetMappedAgentUnits(changer.Id())->back().Cast<ApcUnit>();
    }

    /// All positions joined, with the device standing unloading at the set-up position and carrying two pallets.
    void buildCycle(double setupTime, double subWorkTime)
    {
        setup.SetWorktime({setupTime, 0.0, 0.0});
        main.SetWorktime({subWorkTime, 0.0, 0.0});
        arrive();
    }

    /// The positions joined, and the device come to the set-up position with two pallets.
    void arrive()
    {
        changer.ConnectApcUnits(2.0);
        changer.AddMember(device);
        device.LoadedPartPlace().Add(MakeRef<CpnToken>("pallet"_sym, 1, CpnTokenType::Part), false);
        device.LoadedPartPlace().Add(MakeRef<CpnToken>("pallet"_sym, 2, CpnTokenType::Part), false);
        setup.Node().Place()->Add(device.DeviceToken(), false);
        device.SetWorkPoint("prep"_sym);
        device.StartUnloading(0.0);
    }

    /// The changer as one model holds it.
    struct Cell
    {
        CpnModel& Model;
        ApcUnit& Setup;
        ApcUnit& Main;
        ApcUnit& Retract;
        AgentDevice& Device;
        Station& Machine;
    };

    static Cell cellIn(CpnModel& in)
    {
        const KanbanManager& agent = *in.GetKanbanManager("apc"_sym);
        const auto first = [&](std::string_view kind) -> ApcUnit& {
            return *agent.getAgentUnits(Symbol(kind))->front().Cast<ApcUnit>();
        };
        return {in,
                first("SETUP_POSITION_UNIT"),
                first("MAIN_POSITION_UNIT"),
                first("RETRACT_POSITION_UNIT"),
                *agent.GetMemberDevice("dev"_sym),
                *in.GetStation("mc"_sym)};
    }

    /// Fires the transition by hand from `now`, as the kernel would, and answers when the firing ends.
    static double fire(CpnModel& in, CpnTransition& transition, double now)
    {
        EXPECT_EQ(transition.PreGuard(now), CpnGuardCode::EnableStartFiring) << transition.Name();
        transition.SetState(CpnTransitionStateCode::Firing);
        const double end = now + transition.FiringTime();
        transition.PostGuard(end);
        transition.FinishFiring(in);
        return end;
    }
    double fire(CpnTransition& transition, double now) { return fire(model, transition, now); }

    static void runTwoPallets(const Cell& cell);

    static std::string counts(const ApcUnit& unit)
    {
        List<int> tokens;
        for (const Ptr<CpnPlace> place : unit.Places())
            tokens.push_back(place->Count());
        return fmt::to_string(fmt::join(tokens, ""));
    }

    WorkStation& prep = station("prep", 20.0);
    WorkStation& machine = station("mc", 30.0);
    KanbanManager& changer = *model.Make<KanbanManager>("apc"_sym, "Changer"_sym, "apc"_sym, "L"_sym,
                                                        "AutoPalletChanger"_sym, ""_sym, model);
    AgentDevice& device = *model.Make<AgentDevice>("dev"_sym, "dev"_sym, "dev"_sym, 1.0, 2.0, -1, nullptr, model);
    ApcUnit& loadPoint = position("saw", "LOAD/UNLOAD_UNIT");
    ApcUnit& setup = position("prep", "SETUP_POSITION_UNIT");
    ApcUnit& main = position("mc", "MAIN_POSITION_UNIT");
    ApcUnit& retract = position("back", "RETRACT_POSITION_UNIT", 25.0, 5.0);
};

TEST_F(ApcUnitTest, EachKindOfPositionBuildsItsOwnNet)
{
    struct Shape
    {
        ApcUnit* Unit;
        int Places;
        int Transitions;
        std::string Tokens;
    };
    ApcUnit& stranger = position("back", "STRANGE_UNIT");
    for (const Shape& shape : {Shape{&loadPoint, 3, 2, "100"}, Shape{&setup, 5, 7, "00000"},
                               Shape{&main, 7, 4, "0010000"}, Shape{&retract, 1, 1, "0"}, Shape{&stranger, 0, 0, ""}}) {
        const ApcUnit& unit = *shape.Unit;
        EXPECT_EQ(unit.Places().Count(), shape.Places) << unit.Id();
        EXPECT_EQ(unit.Transitions().Count(), shape.Transitions) << unit.Id();
        EXPECT_EQ(counts(unit), shape.Tokens) << unit.Id();
        for (const Ptr<CpnPlace> place : unit.Places()) {
            EXPECT_EQ(place->Owner().Get(), &unit);
            EXPECT_EQ(place->Location(), unit.Node().Place()->Location());
        }
    }
    EXPECT_EQ(loadPoint.Id(), loadPoint.Node().Id().Text() + ".LOAD/UNLOAD_UNIT");
    EXPECT_EQ(loadPoint.PlaceAt(0).Tokens().front()->Name().Text(), loadPoint.Id().Text() + ".Status");
    EXPECT_EQ(main.PlaceAt(2).Tokens().front()->Name().Text(), main.Id().Text() + ".status");
    EXPECT_EQ(main.TransitionAt(ApcUnit::TRANS_APC_ENDWORK).PreGuardMethod(), "");
    EXPECT_EQ(setup.TransitionAt(ApcUnit::TRANS_APC_SEIZE_SW).PostGuardMethod(), "PostSeizeDevGuard");
    EXPECT_EQ(retract.RetractedPlace().Capacity(), 1);
    // The units stand in the changer's table by kind and at their stations.
    EXPECT_EQ(changer.getAgentUnits("MAIN_POSITION_UNIT"_sym)->front().Get(), &main);
    EXPECT_EQ(main.Owner().Get(), &machine);
    EXPECT_EQ(retract.Owner(), nullptr);
}

TEST_F(ApcUnitTest, TheSetUpAndMainPositionsHaveTheirNumberedArcsWhereTheGuardsLookForThem)
{
    // Before the changer joins its positions: each transition's arcs by name and place, in the order the guards
    // count them, the position's own names without its id.
    const std::string node = setup.Node().Place()->Name().Text();
    const std::string nodeArc = node + "-" + setup.Id().Text();
    const List<std::string> setupWiring{
        fmt::format("{}.unload.inarc<{} .outarc.0>.plc.4 .outarc.1>.plc.0 ", nodeArc, node),
        fmt::format(".inarc.4<.plc.3 {}.load.inarc<{} ", nodeArc, node),
        fmt::format(".inarc.0<.plc.0 .inarc.1<.plc.4 {}.set.inarc<{} .outarc.2>.plc.1 ", nodeArc, node),
        fmt::format(".inarc.3<.plc.2 .inarc.6<.plc.4 .outarc.3>.plc.3 {}.unset.outarc>{} ", nodeArc, node),
        ".inarc.2<.plc.1 ",
        ".inarc.5<.plc.4 ",
        ".outarc.4>.plc.4 ",
    };
    const List<std::string> mainWiring{
        ".inarc.2<.plc.0 .inarc.5<.plc.5 .outarc.1>.plc.1 .outarc.4>.plc.6 ",
        fmt::format(".inarc.0<.plc.2 .inarc.1<.plc.3 .outarc.0>.plc.0 -mc.outarc>{} ", machine.ReceivedPlace()->Name()),
        ".inarc.4<.plc.4 ",
        fmt::format(".inarc.3<.plc.1 mc-{}.inarc<{} .outarc.2>.plc.2 .outarc.3>.plc.4 ", main.Id(),
                    machine.RoutedPlace()->Name()),
    };
    for (const auto& [unit, wiring] : {std::pair{&setup, setupWiring}, std::pair{&main, mainWiring}}) {
        ASSERT_EQ(unit->Transitions().Count(), wiring.Count()) << unit->Id();
        for (int index = 0; index < wiring.Count(); ++index)
            EXPECT_EQ(WiringOf(unit->TransitionAt(index), unit->Id().Text()), wiring[index])
                << unit->Id() << " transition " << index;
    }
}

TEST_F(ApcUnitTest, TheChangerGivesEachPositionItsMovesAndItsDevice)
{
    changer.AddMember(device);
    changer.ConnectApcUnits(2.0);
    EXPECT_EQ(setup.PartMoveTime(), 10.0);
    EXPECT_EQ(setup.PartMoveUnits(), (ApcUnit::MoveUnits{1.0, 0.0, 0.0}));
    EXPECT_EQ(setup.ElementMoveTime(), 5.0);
    EXPECT_EQ(main.ElementMoveUnits()[0], -2.0);
    EXPECT_EQ(retract.PartMoveTime(), std::sqrt(50.0));
    EXPECT_THROW(retract.ElementMoveTime(), IndexError);

    // The device is joined to the set-up position and to the load/unload position, both ways.
    CpnPlace& carried = device.LoadedPartPlace();
    for (const ApcUnit* unit : {&setup, &loadPoint}) {
        EXPECT_EQ(carried.GetInpArc(unit->TransitionAt(ApcUnit::TRANS_DEV_LOAD).Name())->Name().Text(),
                  "dev-" + unit->Id().Text() + ".outarc");
        EXPECT_EQ(carried.GetOutArc(unit->TransitionAt(ApcUnit::TRANS_DEV_UNLOAD).Name())->Name().Text(),
                  "dev-" + unit->Id().Text() + ".inarc");
    }
    EXPECT_EQ(setup.TransitionAt(ApcUnit::TRANS_APC_SEIZE_SW).OutArc(0).Place().Get(), &main.SeizeElementPlace());
}

/// Two pallets through the changer, with 120 s of set-up and no sub-work: the device brings a pallet, waits while
/// it is set up, leaves for the next one while the machine works, and with that one takes the first back.
void ApcUnitTest::runTwoPallets(const Cell& cell)
{
    const auto fire = [&](CpnTransition& transition, double now) {
        return ApcUnitTest::fire(cell.Model, transition, now);
    };
    ApcUnit& setup = cell.Setup;
    ApcUnit& main = cell.Main;
    AgentDevice& device = cell.Device;
    Station& machine = cell.Machine;
    CpnKernel kernel(cell.Model, 0.0);
    fire(setup.UnloadSupTransition(), 0.0);
    EXPECT_EQ(counts(setup), "20001");
    EXPECT_EQ(device.LoadedPartPlace().Count(), 0);

    // The device is off line for the set-up, and the parts are ready once it is worked.
    CpnTransition& set = setup.TransitionAt(ApcUnit::TRANS_APC_SET);
    EXPECT_EQ(set.PreGuard(0.0), CpnGuardCode::DisableStartFiring);
    EXPECT_EQ(device.DeviceStatus(), DeviceStatusCode::Maintenance);
    EXPECT_EQ(set.WakeupTimes(), (List<double>{120.0}));
    EXPECT_EQ(set.PreGuard(119.0), CpnGuardCode::DisableStartFiring);
    fire(set, 120.0);
    EXPECT_EQ(device.DeviceStatus(), DeviceStatusCode::Idling);
    // The device is logged off line for the whole set-up.
    if (device.History().KeepsStatuses()) {
        List<double> offLine;
        for (const models::StatusInfo& record :
             device.History().Clone().CreateStatuses(cell.Model, models::DEVICE_STATUS_NAMES, false))
            if (record.Status == static_cast<int>(DeviceStatusCode::Maintenance))
                offLine.push_back(record.SpanTime);
        EXPECT_EQ(offLine, (List<double>{120.0}));
    }
    // A main position without sub-work has no use for the device.
    EXPECT_EQ(setup.SeizeDevTransition().PreGuard(120.0), CpnGuardCode::DisableStartFiring);

    // The pallets travel 10 m at 1 m/s, and are seen on their way.
    CpnTransition& toMain = setup.StartMoveTransition();
    EXPECT_EQ(toMain.PreGuard(120.0), CpnGuardCode::EnableStartFiring);
    EXPECT_EQ(toMain.FiringTime(), 10.0);
    bool changed = false;
    setup.EvaluatePart(125.0, changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(setup.ReadyMoveToSwuPlace().Tokens().front()->Location()->X(), 25.0);
    toMain.PostGuard(130.0);
    toMain.FinishFiring(cell.Model);
    fire(main.InputPalletTransition(), 130.0);
    EXPECT_EQ(machine.ReceivedPlace()->Count(), 2);
    EXPECT_EQ(fire(main.SubWorkTransition(), 130.0), 130.0);

    // The machine is busy and the set-up position is free: the device goes for the next pallet.
    fire(setup.TransitionAt(ApcUnit::TRANS_APC_UNSET), 130.0);
    EXPECT_EQ(counts(setup), "00000");
    EXPECT_EQ(setup.Node().Place()->Count(), 1);
    device.LoadedPartPlace().Add(MakeRef<CpnToken>("pallet"_sym, 3, CpnTokenType::Part), false);
    device.StartUnloading(150.0);
    fire(setup.UnloadSupTransition(), 150.0);

    // The machine gives the worked pallets back; they wait at the retract position while the next one is set up.
    CpnPlace& worked = *machine.RoutedPlace();
    while (!machine.ReceivedPlace()->IsEmpty()) {
        const Ref<CpnToken> pallet = machine.ReceivedPlace()->Tokens().front();
        machine.ReceivedPlace()->Remove(*pallet);
        worked.Add(pallet, false);
    }
    fire(main.TransitionAt(ApcUnit::TRANS_APC_ENDWORK), 200.0);
    EXPECT_EQ(counts(main), "0010200");
    const double retracted = fire(main.OutputPalletTransition(), 200.0);
    EXPECT_DOUBLE_EQ(retracted, 200.0 + std::sqrt(50.0));
    EXPECT_EQ(cell.Retract.RestartTransition().PreGuard(retracted), CpnGuardCode::DisableStartFiring);
    fire(set, 270.0);
    fire(toMain, 270.0);
    fire(main.InputPalletTransition(), 280.0);

    const double back = fire(cell.Retract.RestartTransition(), 280.0);
    EXPECT_EQ(counts(setup), "00201");
    fire(setup.TransitionAt(ApcUnit::TRANS_APC_UNSET), back);
    EXPECT_EQ(device.DeviceStatus(), DeviceStatusCode::Loading);
    fire(setup.LoadSupTransition(), back);
    EXPECT_EQ(device.DeviceStatus(), DeviceStatusCode::Idling);
    List<int> onBoard;
    for (const Ref<CpnToken>& pallet : device.LoadedPartPlace().Tokens())
        onBoard.push_back(pallet->Id());
    EXPECT_EQ(onBoard, (List<int>{1, 2}));
    EXPECT_EQ(counts(setup), "00000");
    EXPECT_EQ(setup.Worktimes()->at(2), back);
}

TEST_F(ApcUnitTest, PalletsGoThroughSetUpMachineAndRetractBackOntoTheDevice)
{
    buildCycle(120.0, 0.0);
    model.KanbanManagers().Add(changer.Id(), &changer);
    runTwoPallets(cellIn(model));
}

/// A run works on a copy of the model, whose positions must keep their moves, work times and guards.
TEST_F(ApcUnitTest, ACopiedChangerRunsTheSameCycle)
{
    buildCycle(120.0, 0.0);
    model.KanbanManagers().Add(changer.Id(), &changer);
    model.RegisterCpnElements(changer);
    model.RegisterCpnElements(device);
    complete();
    models::RenderingResult result(models::ExecMode::Minimum);
    const std::unique_ptr<CpnModel> run = model.Clone(result);
    const Cell copy = cellIn(*run);
    ASSERT_NE(&copy.Setup, &setup);
    EXPECT_EQ(copy.Setup.ElementMoveTime(), 5.0);
    EXPECT_EQ(copy.Main.Worktimes(), main.Worktimes());
    runTwoPallets(copy);
    // The template has not moved.
    EXPECT_EQ(counts(setup), "00000");
    EXPECT_EQ(device.LoadedPartPlace().Count(), 2);
}

/// Left to the kernel, on a run's copy of the model: the device is off line for the 120 s of set-up, and the machine
/// has the pallets 10 s later, after their 10 m at 1 m/s; with no sub-work its status token goes straight on.
TEST_F(ApcUnitTest, TheMachineHasTheSetUpPalletsOnceTheyAreSetUpAndMoved)
{
    buildCycle(120.0, 0.0);
    model.KanbanManagers().Add(changer.Id(), &changer);
    model.RegisterCpnElements(changer);
    model.RegisterCpnElements(device);
    setup.UnloadSupTransition().SetInitialTarget();
    const std::string seen = watch([](CpnModel& run, double) {
        const Cell cell = cellIn(run);
        const bool offLine = cell.Device.DeviceStatus() == DeviceStatusCode::Maintenance;
        return fmt::format("{} at the machine, device {}, {}/{}", cell.Machine.ReceivedPlace()->Count(),
                           offLine ? "off line" : "idle", counts(cell.Setup), counts(cell.Main));
    });
    EXPECT_EQ(seen, "0 0 at the machine, device off line, 20001/0010000, "
                    "120 0 at the machine, device idle, 02001/0010000, "
                    "130 2 at the machine, device idle, 00001/0100000");
    // The run worked on a copy.
    EXPECT_EQ(counts(setup), "00000");
}

TEST_F(ApcUnitTest, TheSetUpCountsTheTimeWorkedInEarlierStints)
{
    CpnKernel kernel(model, 0.0);
    buildCycle(120.0, 0.0);
    fire(setup.UnloadSupTransition(), 1000.0);
    setup.SetWorktime({120.0, 30.0, 1000.0});
    CpnTransition& set = setup.TransitionAt(ApcUnit::TRANS_APC_SET);
    EXPECT_EQ(set.PreGuard(1000.0), CpnGuardCode::DisableStartFiring);
    EXPECT_EQ(set.WakeupTimes(), (List<double>{1090.0}));
    // What is left is less than a moment.
    EXPECT_EQ(set.PreGuard(1089.99995), CpnGuardCode::EnableStartFiring);
}

TEST_F(ApcUnitTest, APositionWithoutWorkTimesStopsTheRun)
{
    arrive();
    CpnTransition& unload = setup.UnloadSupTransition();
    ASSERT_EQ(unload.PreGuard(0.0), CpnGuardCode::EnableStartFiring);
    try {
        unload.PostGuard(0.0);
        FAIL() << "set up without a set-up time";
    } catch (const Error& error) {
        // The unload's post-guard fails as its start does.
        EXPECT_THAT(error.what(), testing::StartsWith("PreGuard Error"));
        EXPECT_THAT(error.what(), testing::HasSubstr("has no work times"));
    }
}

/// With a sub-work, the device is taken to the machine once it works, kept off line for the sub-work and brought
/// back.
TEST_F(ApcUnitTest, TheDeviceWorksWithTheMachineAndComesBack)
{
    CpnKernel kernel(model, 0.0);
    buildCycle(120.0, 30.0);
    WorkUnit& press = *machine.WorkUnits().front();
    press.StartIdling(0.0, {}, WaitReasonCode::NA);
    fire(setup.UnloadSupTransition(), 0.0);
    CpnTransition& seize = setup.SeizeDevTransition();
    EXPECT_EQ(seize.PreGuard(50.0), CpnGuardCode::DisableStartFiring);
    fire(setup.TransitionAt(ApcUnit::TRANS_APC_SET), 120.0);
    fire(setup.StartMoveTransition(), 120.0);
    fire(main.InputPalletTransition(), 130.0);
    // Not before the machine works on the parts, and never from a set-up position without set-up time.
    EXPECT_EQ(seize.PreGuard(130.0), CpnGuardCode::DisableStartFiring);
    press.StartWorkingOrMaintenance(131.0, "press"_sym, -1, {});
    setup.SetWorktime({0.0, 0.0, 0.0});
    EXPECT_EQ(seize.PreGuard(131.0), CpnGuardCode::DisableStartFiring);
    setup.SetWorktime({120.0, 0.0, 0.0});
    // Nor to a main position without sub-work, which would never send the device back.
    main.SetWorktime({0.0, 0.0, 0.0});
    EXPECT_EQ(seize.PreGuard(131.0), CpnGuardCode::DisableStartFiring);
    main.SetWorktime({30.0, 0.0, 0.0});

    EXPECT_EQ(seize.PreGuard(131.0), CpnGuardCode::EnableStartFiring);
    EXPECT_EQ(seize.FiringTime(), 5.0);
    EXPECT_EQ(device.DeviceStatus(), DeviceStatusCode::Moving);
    seize.PostGuard(136.0);
    seize.FinishFiring(model);
    EXPECT_EQ(counts(main), "1000010");

    const double released = fire(main.SubWorkTransition(), 136.0);
    EXPECT_EQ(released, 166.0);
    EXPECT_EQ(counts(main), "0100001");
    CpnTransition& release = setup.ReleaseDevTransition();
    EXPECT_EQ(release.PreGuard(released), CpnGuardCode::EnableStartFiring);
    // The device is seen on its way back.
    bool changed = false;
    const double from = device.DeviceToken()->Location()->X();
    main.EvaluateElement(released + 2.0, changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(device.DeviceToken()->Location()->X(), from - 4.0);
    release.PostGuard(released + 5.0);
    release.FinishFiring(model);
    EXPECT_EQ(counts(setup), "00001");
    EXPECT_EQ(device.DeviceStatus(), DeviceStatusCode::Idling);
    changed = false;
    main.EvaluateElement(released + 6.0, changed);
    EXPECT_FALSE(changed);
}

TEST_F(ApcUnitTest, ALoadPointServesADeviceThatBringsNothingAtOnce)
{
    changer.AddMember(device);
    loadPoint.Node().Place()->Add(device.DeviceToken(), false);
    device.SetWorkPoint("saw"_sym);
    device.StartUnloading(0.0);
    EXPECT_EQ(fire(loadPoint.TransitionAt(ApcUnit::TRANS_DEV_UNLOAD), 5.0), 5.0);
    EXPECT_EQ(counts(loadPoint), "010");
    EXPECT_EQ(device.DeviceStatus(), DeviceStatusCode::Loading);
    EXPECT_EQ(fire(loadPoint.TransitionAt(ApcUnit::TRANS_DEV_LOAD), 5.0), 5.0);
    EXPECT_EQ(counts(loadPoint), "100");
    EXPECT_EQ(device.DeviceStatus(), DeviceStatusCode::Idling);
}

TEST_F(ApcUnitTest, WorkedPartsGoBackOnlyToAnEmptySetUpWithADeviceWaiting)
{
    setup.SetWorktime({120.0, 0.0, 0.0});
    arrive();
    retract.RetractedPlace().Add(MakeRef<CpnToken>("pallet"_sym, 9, CpnTokenType::Part), false);
    CpnTransition& restart = retract.RestartTransition();
    EXPECT_EQ(restart.PreGuard(0.0), CpnGuardCode::DisableStartFiring);
    fire(setup.UnloadSupTransition(), 0.0);
    EXPECT_EQ(restart.PreGuard(0.0), CpnGuardCode::DisableStartFiring);
    EXPECT_TRUE(changer.HasApcRetractedToken());
}

TEST_F(ApcUnitTest, APositionTakesItsLotFromTheBillOfMaterialsAndItsTimeFromItsWork)
{
    product("frame", 1);
    creates("cut", "bar");
    link("cut", 3, "blank", 3, "weld");
    finishes("weld");
    place("cut", saw);
    place("weld", machine);
    connect();
    loadPoint.SetWorktime({4.0, 0.0, 0.0});
    loadPoint.RegisterTargetPart("saw"_sym, "cut"_sym, "weld"_sym, {"blank"_sym}, "LOAD"_sym);
    const AgentWork& work = loadPoint.LoadTable().At("blank"_sym);
    EXPECT_EQ(std::tuple(work.WorkTime(), work.MinimumNumber(), work.MaximumNumber()), std::tuple(4.0, 3, 3));
    EXPECT_TRUE(work.IsTargetProcess("cut"_sym, "saw"_sym, "weld"_sym));
    EXPECT_THROW(loadPoint.RegisterTargetPart("saw"_sym, "cut"_sym, "weld"_sym, {"bolt"_sym}, "UNLOAD"_sym), KeyError);

    // A position with works of its own takes on no others.
    main.RegisterTransportWorks("UNLOAD"_sym, "frame"_sym, 1, 1, 0.0, false);
    main.RegisterTargetPart("saw"_sym, "cut"_sym, "weld"_sym, {"blank"_sym}, "UNLOAD"_sym);
    EXPECT_FALSE(main.UnloadTable().Contains("blank"_sym));
}

TEST_F(ApcUnitTest, AChangerWithoutAMainPositionNamesIt)
{
    KanbanManager& other = *model.Make<KanbanManager>("apc2"_sym, "Other"_sym, "apc2"_sym, "L"_sym,
                                                      "AutoPalletChanger"_sym, ""_sym, model);
    for (const auto& [at, kind] :
         {std::pair("prep", "SETUP_POSITION_UNIT"), std::pair("back", "RETRACT_POSITION_UNIT")})
        node(at, 25.0, 5.0, &other).CreateAutoPalletChangerUnit(Symbol(kind), other, model);
    try {
        other.ConnectApcUnits(1.0);
        FAIL() << "joined a changer without a main position";
    } catch (const Error& error) {
        EXPECT_THAT(error.what(), testing::EndsWith("Function Unit : MainPositionUnit"));
    }
    EXPECT_THROW(other.IsApcSpuEndedSubWork(), Error);
}

TEST_F(ApcUnitTest, ASecondSetUpPositionStillCountsAsRoomForAPallet)
{
    ApcUnit& second = position("saw", "SETUP_POSITION_UNIT");
    changer.AddMember(device);
    changer.ConnectApcUnits(2.0);
    // Only the first set-up position is joined to the cycle and to the device.
    EXPECT_TRUE(second.StartMoveTransition().OutArcs().empty());
    EXPECT_EQ(device.LoadedPartPlace().GetOutArc(second.UnloadSupTransition().Name()), nullptr);

    const auto pallet = [](CpnPlace& place) {
        place.Add(MakeRef<CpnToken>("pallet"_sym, 1, CpnTokenType::Part), false);
    };
    pallet(main.InputedPalletPlace());
    pallet(setup.ReadySetPlace());
    EXPECT_TRUE(changer.HasApcAgentFreeSpace());
    pallet(second.ReadyLoadPlace());
    EXPECT_FALSE(changer.HasApcAgentFreeSpace());
}

TEST_F(ApcUnitTest, TwoPositionsAtOneSpotMoveInNoTime)
{
    KanbanManager& other = *model.Make<KanbanManager>("apc2"_sym, "Other"_sym, "apc2"_sym, "L"_sym,
                                                      "AutoPalletChanger"_sym, ""_sym, model);
    other.AddProperty("Speed"_sym, 1.0);
    for (const auto& [at, kind] : {std::pair("prep", "SETUP_POSITION_UNIT"), std::pair("mc", "MAIN_POSITION_UNIT"),
                                   std::pair("mc", "RETRACT_POSITION_UNIT")}) {
        const Ptr<AgentNode> existing = other.GetAgentNode(Symbol(at));
        (existing ? *existing : node(at, 0.0, 0.0, &other)).CreateAutoPalletChangerUnit(Symbol(kind), other, model);
    }
    // A changer that does not move would take for ever: it is refused, naming the changer, before anything is joined.
    EXPECT_THAT(test::ErrorOf([&] { other.ConnectApcUnits(0.0); }), testing::HasSubstr("Other"));
    other.ConnectApcUnits(1.0);
    const ApcUnit& atMachine = *other.getAgentUnits("MAIN_POSITION_UNIT"_sym)->front().Cast<ApcUnit>();
    EXPECT_EQ(atMachine.PartMoveTime(), 0.0);
    EXPECT_EQ(atMachine.PartMoveUnits()[0], 0.0);
    EXPECT_EQ(atMachine.PartMoveUnits()[1], 0.0);
    EXPECT_EQ(atMachine.ElementMoveTime(), 10.0);
}

/// A device brings a pallet for the station: a station without room keeps it waiting, one with room takes it.
TEST_F(ApcUnitTest, ALoadPointHandsOverWhatTheStationHasRoomFor)
{
    for (const auto& [id, inputSize, code] : {std::tuple("tight", 0, CpnGuardCode::DisableStartFiring),
                                              std::tuple("roomy", -1, CpnGuardCode::EnableStartFiring)}) {
        WorkStation& served = station(id, 40.0, inputSize);
        ApcUnit& point = position(id, "LOAD/UNLOAD_UNIT");
        point.RegisterTransportWorks("UNLOAD"_sym, "pallet"_sym, 1, 1, 3.0, false);
        point.RegisterTargetPart("saw"_sym, "cut"_sym, "press"_sym, {"pallet"_sym}, "UNLOAD"_sym);
        AgentDevice& carrier =
            *model.Make<AgentDevice>(Symbol(id), Symbol(id), Symbol(id), 1.0, 2.0, -1, nullptr, model);
        changer.AddMember(carrier);
        const Ref<CpnToken> pallet = MakeRef<CpnToken>("pallet"_sym, 1, CpnTokenType::Part);
        pallet->SetPartItem(
            MakeRef<PartInfo>("pallet"_sym, "saw"_sym, "cut"_sym, "press"_sym, 1, ""_sym, 0, false, false));
        carrier.LoadedPartPlace().Add(pallet, false);
        point.Node().Place()->Add(carrier.DeviceToken(), false);
        carrier.StartUnloading(0.0);

        CpnTransition& unload = point.TransitionAt(ApcUnit::TRANS_DEV_UNLOAD);
        ASSERT_EQ(unload.PreGuard(0.0), code) << id;
        if (code != CpnGuardCode::EnableStartFiring)
            continue;
        EXPECT_EQ(unload.FiringTime(), 3.0);
        EXPECT_EQ(pallet->RoutedTo(), served.ReceiveTransition());
        // One pallet completes the lot: the point turns to loading.
        EXPECT_EQ(unload.PostGuard(3.0), CpnGuardCode::EnableStartFiring);
        unload.FinishFiring(model);
        EXPECT_EQ(counts(point), "011");
        EXPECT_EQ(carrier.DeviceStatus(), DeviceStatusCode::Loading);
    }
}

} // namespace
} // namespace quorvik::engine
