/*
 * Checks the conversion steps that turn a project's members into engine devices, and the steps
 * around them for agent records, toolings, paths and maintenance plans. A typical test adds
 * members to a small two-station line, calls convert() to build the basis, then runs one step
 * directly and reads the outcome from the engine model, the conversion tables or a returned value.
 * The tests share the project, model and tables of their fixture, so what is set on a member must
 * be in place before the step that reads it. Ids recur throughout: layout key, a tab, the member's
 * position, a dot and the instance number.
 */
#include "agent_fixture.h"
#include "support/errors.h"

#include <gmock/gmock.h>

#include "base/errors.h"
#include "engine/convert/activities/converted_line.h"
#include "engine/convert/agents/agent_steps.h"
#include "engine/convert/agents/plug_in_agents.h"
#include "engine/convert/working_hours.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/records/tool_manager.h"
#include "engine/elements/records/tool_master.h"
#include "engine/elements/transport/agents/agent_device_manager.h"
#include "engine/elements/transport/agents/agent_info.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/agents/conveyor.h"
#include "engine/elements/transport/agents/transport_tunnel.h"
#include "engine/elements/transport/devices/maintenance_time.h"
#include "engine/elements/transport/devices/tow_tractor.h"
#include "engine/elements/transport/dispatch/device_controller.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/plugins/behaviours/advanced_agv2.h"
#include "engine/plugins/contracts/i_agent_plug_in.h"
#include "engine/plugins/contracts/plug_in_property.h"
#include "engine/plugins/host/base_plug_in_agent.h"
#include "models/document/assets/agent_model_catalogue.h"
#include "models/document/masters/tooling.h"
#include "models/results/rendering_result.h"

namespace quorvik::engine::convert {
namespace {

using fixture::makeDefinition;
using fixture::makeProperties;

/// The defaults of a model as the shipped catalogue gives them, in the project's copy of the model.
void useCatalogueModel(const std::string& name)
{
    // A function-local static is initialised on the first call, so the catalogue file is read once
    // per test program and later calls just search the list.
    static const List<Ref<models::AgentModel>> catalogue =
        models::LoadAgentModelCatalogue(models::DefaultAgentModelCataloguePath());
    // A name that the catalogue does not hold matches nothing and adds no model here. The test
    // with "Hosted_Carrier" depends on that to get a member whose model has no catalogue defaults.
    for (const Ref<models::AgentModel>& model : catalogue)
        if (model->Name() == name)
            models::AgentModel::FindOrAdd(name)->Copy(*model);
}

// Gives its tests a line with two steps, Cut on Saw and then Bore on Drill, and an order for 7
// shelves. Conversion is left to the test, because members, ports and transports are mostly added
// first.
class MemberSteps : public ConvertedLine
{
protected:
    MemberSteps() { factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37).Order("Shelf", 7); }

    // Returns the member by reference so that a test can go on changing it and use its address as
    // a key into the tables. The order of these calls decides the member's position, which appears
    // in the ids: the second member's first instance is "\t1.0".
    models::Member& member(const std::string& name, const std::string& agentModel, int count = 1)
    {
        // The model's defaults are copied in before the member that refers to the model is made.
        useCatalogueModel(agentModel);
        factory.Member(name, count, agentModel);
        return factory.MemberNamed(name);
    }

    // Can be called repeatedly, also inside an expectation: the record is made on the first call
    // for an agent and found again afterwards.
    Ptr<AgentInfo> infoOf(models::Member& of) { return createAgentInfoIfNA(cv(), *project, ""_sym, *of.Agent()); }

    // A cell is type, name and value, all as text. Values are parsed when the device is exported,
    // not here, so an unreadable number shows up as an error of the export step.
    static void setParameters(models::Member& of, std::initializer_list<fixture::Cell> cells)
    {
        of.Agent()->SetProperties(makeProperties(cells));
    }
};

// Covers three sources of a value. Speed 0 is not positive and becomes 1, Rating 2 is turned into
// a rate of 1 / 2 = 0.5, and Length is not set on the member, so the model supplies it. The type
// is written "double" here and "DOUBLE" elsewhere; both are understood.
TEST_F(MemberSteps, AWorkerTakesTheModelsDefaultsAndReplacesWhatIsNotPositive)
{
    models::Member& people = member("People", "Worker_Standard");
    setParameters(people, {{"double", "Speed", "0"}, {"double", "Rating", "2"}});
    convert();
    exportWorker(cv(), people, infoOf(people), nullptr, "\t0.0"_sym, "0.0"_sym);

    const Worker& worker = *model.Workers().At("\t0.0"_sym);
    EXPECT_EQ(worker.Name(), "People"_sym);
    EXPECT_EQ(worker.OutputId(), "0.0"_sym);
    EXPECT_DOUBLE_EQ(worker.Speed(), 1);
    EXPECT_DOUBLE_EQ(worker.Rate(), 0.5);
    EXPECT_DOUBLE_EQ(worker.Length(), 0.5); // the catalogue's default
    EXPECT_EQ(worker.AgentInfo(), infoOf(people));
    // Export leaves the worker out of hours; setAssetsInitialPosition later makes it idle.
    EXPECT_EQ(worker.DeviceStatus(), DeviceStatusCode::OutOfHours);
    // This model gets no path graph, unlike WorkerWithPassage further down.
    EXPECT_FALSE(infoOf(people)->PathManager());

    // An id is built once.
    EXPECT_THROW(exportWorker(cv(), people, infoOf(people), nullptr, "\t0.0"_sym, "0.0"_sym), ArgumentError);
}

TEST_F(MemberSteps, AWorkerWithoutARatingOrAModelWorksAtRateOne)
{
    models::Member& people = member("People", "Worker_Standard");
    // Without a model there are no defaults to fall back on, so what is left is the replacement
    // value: Rating -3 becomes 1, which gives a rate of 1 / 1, and the absent Speed becomes 1 too.
    people.Agent()->SetAgentModel(nullptr);
    setParameters(people, {{"DOUBLE", "Rating", "-3"}});
    convert();
    exportWorker(cv(), people, infoOf(people), nullptr, "\t0.0"_sym, "0.0"_sym);
    const Worker& worker = *model.Workers().At("\t0.0"_sym);
    EXPECT_DOUBLE_EQ(worker.Rate(), 1);
    EXPECT_DOUBLE_EQ(worker.Speed(), 1);

    // Text that is no number is an error and is not replaced as 0 or -3 would be. The second
    // export uses the new id "\t0.1", so the error cannot come from an id that is already taken.
    setParameters(people, {{"DOUBLE", "Speed", "fast"}});
    EXPECT_THROW(exportWorker(cv(), people, infoOf(people), nullptr, "\t0.1"_sym, "0.1"_sym), FormatError);
}

// A null group by itself is not the reason for the refusal, as other tests export members of a
// team with nullptr. It is refused when the member's team has teams below it, and the message must
// name the member so that a user can find it.
TEST_F(MemberSteps, AMemberOfATeamWithTeamsBelowItIsRefusedByName)
{
    models::Member& people = member("People", "Worker_Standard");
    models::Member& carts = member("Carts", "TowTractor");
    convert();
    // The member's team has a team below it, so it has no working hours of its own.
    models::WorkingHourGroup& night = *project->Masters().WorkingHourGroups().AddNew("Night");
    // The entry has to be in the hierarchy table before the group is asked for, since it is what
    // makes createWorkingHourGroupIfNA return null for this team.
    cv().WhGroupHierarchyTable.GetOrAdd(people.WorkingHourGroup()).Add(&night);
    const Ptr<WorkingHourGroup> none = createWorkingHourGroupIfNA(cv(), *project, ""_sym, people.WorkingHourGroup());
    ASSERT_FALSE(none);
    EXPECT_THAT(test::ErrorOf([&] { exportWorker(cv(), people, infoOf(people), none, "\t0.0"_sym, "0.0"_sym); }),
                testing::HasSubstr("\"People\""));
    EXPECT_THAT(test::ErrorOf([&] { exportTowTractor(cv(), carts, infoOf(carts), none, "\t1.0"_sym, "1.0"_sym); }),
                testing::HasSubstr("\"Carts\""));
    // The refusal comes before anything is filed, which also leaves the id "\t0.0" free for the
    // export below.
    EXPECT_TRUE(model.Workers().IsEmpty());

    // A member of no team works around the clock.
    people.SetWorkingHourGroup(nullptr);
    exportWorker(cv(), people, infoOf(people), nullptr, "\t0.0"_sym, "0.0"_sym);
    EXPECT_FALSE(model.Workers().At("\t0.0"_sym)->Group());
}

// The Rating cell holds text that would raise a format error if it were parsed, so a successful
// export shows that it is passed over. Speed -1 is replaced by 1 just as for a worker.
TEST_F(MemberSteps, ATowTractorReadsSizeAndSpeedOnly)
{
    models::Member& carts = member("Carts", "TowTractor", 2);
    setParameters(carts, {{"DOUBLE", "Speed", "-1"}, {"DOUBLE", "Rating", "not read"}});
    convert();
    exportTowTractor(cv(), carts, infoOf(carts), nullptr, "\t0.1"_sym, "0.1"_sym);
    const TowTractor& tractor = *model.Tractors().At("\t0.1"_sym);
    EXPECT_DOUBLE_EQ(tractor.Speed(), 1);
    EXPECT_DOUBLE_EQ(tractor.Length(), 2);
}

// Both instances are exported with the same agent record. The first export makes the path manager
// and stores it in the record, and the second finds it there, so the two workers walk on one
// graph. Its id is the record's id with ".pathmanager" added.
TEST_F(MemberSteps, AnAgentOnItsOwnPassagesGetsOneEmptyGraphWithoutAnArea)
{
    models::Member& walkers = member("Walkers", "WorkerWithPassage", 2);
    convert();
    const Ptr<AgentInfo> info = infoOf(walkers);
    exportWorker(cv(), walkers, info, nullptr, "\t0.0"_sym, "0.0"_sym);
    const Ptr<PathManager> paths = info->PathManager();
    ASSERT_TRUE(paths);
    EXPECT_EQ(paths->Id(), "\t0.pathmanager"_sym);
    exportWorker(cv(), walkers, info, nullptr, "\t0.1"_sym, "0.1"_sym);
    EXPECT_EQ(info->PathManager(), paths);
    EXPECT_EQ(model.GetPathManager(info), paths);
}

// The record's id is the layout key, a tab and the agent's position in the project: key "1" and
// the second agent give "1\t1".
TEST_F(MemberSteps, AnAgentRecordIsMadeOncePerAgentByItsPosition)
{
    models::Member& people = member("People", "Worker_Standard");
    member("Carts", "TowTractor");
    convert();
    const Ptr<AgentInfo> carts = createAgentInfoIfNA(cv(), *project, "1"_sym, *factory.MemberNamed("Carts").Agent());
    EXPECT_EQ(carts->Id(), "1\t1"_sym);
    EXPECT_EQ(carts->OutputId(), "1"_sym);
    EXPECT_EQ(carts->AgentModel(), "TowTractor"_sym);
    EXPECT_EQ(infoOf(people), infoOf(people));

    // An agent that is not in the project still gets a record, with position -1 in its id.
    models::Agent stranger("Stranger");
    EXPECT_EQ(createAgentInfoIfNA(cv(), *project, ""_sym, stranger)->Id(), "\t-1"_sym);
}

// The team's name overrides the member's own model, but just as an ending: "Night@CM" switches to
// a tow tractor, while "@CMNight" contains the same mark and does not. The name is read at the
// time of the call, so renaming after convert() takes effect.
TEST_F(MemberSteps, ATeamEndingInAtCmMakesTowTractors)
{
    models::Member& people = member("People", "Worker_Standard");
    convert();
    EXPECT_EQ(getAgentModel(people), "Worker_Standard");
    people.WorkingHourGroup()->SetName("Night@CM");
    EXPECT_EQ(getAgentModel(people), "TowTractor");
    people.WorkingHourGroup()->SetName("@CMNight");
    EXPECT_EQ(getAgentModel(people), "Worker_Standard");
}

TEST(SelectConditionAgents, NeedAKnownRuleInTheDefaultOrInEveryUnit)
{
    const auto agent = fixture::makeAgent("Select_Condition_Set_Agent");
    agent->SetProperties(makeProperties({{"STRING", "DEFAULT_SELECT_CONDITION", "PRTY, LSSZ"}}));
    EXPECT_TRUE(isValidSetSelectConditionAgent(*agent));
    agent->SetProperties(makeProperties({{"STRING", "DEFAULT_SELECT_CONDITION", "MNSS"}}));
    EXPECT_TRUE(isValidSetSelectConditionAgent(*agent));
    // MNSX and LSSZZ are one letter away from the rules used above. Near spellings do not count,
    // and with no known rule in the list the agent is invalid.
    agent->SetProperties(makeProperties({{"STRING", "DEFAULT_SELECT_CONDITION", "MNSX,LSSZZ"}}));
    EXPECT_FALSE(isValidSetSelectConditionAgent(*agent));

    const auto unit = [](const std::string& condition) {
        const auto made = MakeRef<models::AgentUnit>();
        made->SetName("SET_SELECT_CONDITION_UNIT");
        made->SetProperties(makeProperties({{"STRING", "SELECT_CONDITION", condition}}));
        return made;
    };
    // With the default taken away the units decide. One unit with an unknown rule spoils the set,
    // even next to a good one, and spaces around a rule are ignored.
    agent->SetProperties(std::nullopt);
    agent->SetUnits(List{unit("MNWT"), unit("ABCD")});
    EXPECT_FALSE(isValidSetSelectConditionAgent(*agent));
    agent->SetUnits(List{unit("MNWT"), unit(" MNSK ")});
    EXPECT_TRUE(isValidSetSelectConditionAgent(*agent));
    // With neither a default nor units there is no rule at all, and that is invalid too; an absent
    // list of units does not pass as one without errors.
    agent->SetUnits(std::nullopt);
    EXPECT_FALSE(isValidSetSelectConditionAgent(*agent));
}

TEST_F(MemberSteps, ToolMastersAreNumberedByPositionUnderTheLayoutKey)
{
    convert();
    models::Assets& assets = project->Assets();
    // Appends to the project's toolings after convert(), so the order of the calls below fixes the
    // positions: the drill gets 0 and the blade gets 1.
    const auto tooling = [&](const std::string& name, models::ToolingUnit unit, models::ToolingPolicy policy) {
        const auto made = MakeRef<models::Tooling>();
        made->SetName(name);
        made->SetUnit(unit);
        made->SetPolicy(policy);
        assets.Toolings().Add(made);
        return made;
    };
    const auto drill = tooling("Drill bit", models::ToolingUnit::Count, models::ToolingPolicy::ShorterFirst);
    const auto blade = tooling("Blade", models::ToolingUnit::Hour, models::ToolingPolicy::LongerFirst);
    // The same toolings are exported under two layout keys, as happens when a layout is carried as
    // a module. Both sets of masters stay in the tool manager, while getToolingId answers with the
    // id made last, here "M\t0".
    createToolings(cv(), ""_sym, assets);
    createToolings(cv(), "M"_sym, assets);

    EXPECT_EQ(getToolingId(cv(), drill), "M\t0"_sym);
    const Ptr<ToolMaster> first = model.ToolManager().GetToolMaster("\t0"_sym);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->OutputId(), "0"_sym);
    EXPECT_EQ(first->UnitOfLife(), LifeUnit::COUNT);
    // The policies change their names on the way: ShorterFirst becomes UNUSED and LongerFirst
    // becomes USED. Likewise a life in Hour becomes TIME.
    EXPECT_EQ(first->Policy(), UsePolicy::UNUSED);
    const Ptr<ToolMaster> second = model.ToolManager().GetToolMaster("M\t1"_sym);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Name(), "Blade"_sym);
    EXPECT_EQ(second->UnitOfLife(), LifeUnit::TIME);
    EXPECT_EQ(second->Policy(), UsePolicy::USED);
    EXPECT_EQ(second->LayoutId(), "M"_sym);
}

TEST(DeviceWarnings, OnlyAValueOfZeroOrLessIsReplaced)
{
    CpnModel model{ModelSettings{}};
    models::RenderingResult result(models::ExecMode::Minimum);
    // The warnings are written to the result attached to the model, so it has to be set before the
    // first check.
    model.SetResult(&result);
    for (const auto& [value, expected] : List<std::pair<double, double>>{{0, 1}, {-2, 1}, {0.5, 0.5}}) {
        double checked = value;
        checkDeviceWarnnings(model, "Worker_Standard"_sym, "Team"_sym, "People", "Speed", 1, checked);
        EXPECT_EQ(checked, expected) << value;
    }
    // A comparison with NaN is false, so a test for zero or less does not catch it and the value
    // passes through unchanged.
    double notANumber = std::nan("");
    checkDeviceWarnnings(model, "Worker_Standard"_sym, "Team"_sym, "People", "Speed", 1, notANumber);
    EXPECT_TRUE(std::isnan(notANumber));
    // Each value replaced is told, in the words of the engine's message.
    const List<std::string>& told = result.Warnnings.At("WarnInvalidAsset"_sym);
    // Of the four values checked, 0 and -2 were replaced and told; 0.5 and NaN left no message.
    ASSERT_EQ(told.Count(), 2);
    EXPECT_EQ(told[1], "* Warnning : Speed=-2 in asset is invalid. Speed is changed to 1.\r\n"
                       "                    AgentModel:Worker_Standard / WorkingHourGroup:Team / Asset:People");
}

// A place of another origin is filed under the name of the tunnel's moving place beforehand.
// Creating the tunnel twice must neither fail nor push that place out, while the names that were
// free get the tunnel's own places and transitions.
TEST_F(MemberSteps, TheTunnelsNetIsFiledOnceAndANameFiledBeforeStays)
{
    convert();
    TransportTunnel& tunnel = model.TransTunnel();
    const Ptr<CpnPlace> moving = tunnel.Places()[TransportTunnel::PLACE_MOVING];
    const Ptr<CpnPlace> squatter = model.Make<CpnPlace>(moving->Name(), nullptr, UNBOUNDED);
    model.Places().Set(moving->Name(), squatter);

    createTransportTunnel(cv());
    createTransportTunnel(cv());
    EXPECT_EQ(model.Places().At(moving->Name()), squatter);
    EXPECT_EQ(model.Places().At(tunnel.Places()[TransportTunnel::PLACE_ARRIVED]->Name()),
              tunnel.Places()[TransportTunnel::PLACE_ARRIVED]);
    EXPECT_EQ(model.Transitions().At(tunnel.StartMovingTransition()->Name()), tunnel.StartMovingTransition());
}

// registerNet itself does not tolerate a name that is already filed, in contrast to
// createTransportTunnel, which can be repeated. Code that may run twice needs its own check before
// calling it.
TEST_F(MemberSteps, AnElementsNetIsFiledOnlyOnce)
{
    convert();
    registerNet(model, model.TransTunnel());
    EXPECT_THROW(registerNet(model, model.TransTunnel()), ArgumentError);
}

// A member is assigned to Cut and a whole team to Bore. The set holds them as they were named, two
// entries: the team is not spread out into its members, so Idle does not appear.
TEST_F(MemberSteps, TheAssignedAssetsAreThoseOfTheActivitiesOfTheProductsToMake)
{
    models::Member& sawyers = member("Sawyers", "Worker_Standard");
    member("Idle", "Worker_Standard");
    factory.Assign("Sawyers", "Cut");
    convert();
    models::WorkingHourGroup& team = *sawyers.WorkingHourGroup();
    // Shares the project's own team object instead of making a second one; the set is compared by
    // address, so a copy would not be found below.
    factory.ActivityOf("Bore").Assignments().Add(models::Share<models::WorkingHourGroup>(team));

    SlotSet<Ptr<models::Assignee>> assigned = createAssignedActivityAssets(cv(), *project);
    EXPECT_EQ(assigned.Count(), 2);
    EXPECT_TRUE(assigned.Contains(&sawyers));
    EXPECT_TRUE(assigned.Contains(&team));

    // A station that takes no part, and a goal of nothing, assign no one.
    factory.StationNamed("Saw").SetParallel(0);
    EXPECT_FALSE(createAssignedActivityAssets(cv(), *project).Contains(&sawyers));
    // With nothing of the product to make, its activities no longer count, and the team assigned
    // to Bore drops out as well.
    factory.Plan().Goals().front()->SetProduction(0);
    EXPECT_TRUE(createAssignedActivityAssets(cv(), *project).IsEmpty());
}

// Index 1 first selects a schedule without goals, so no one is assigned. After that schedule is
// removed the index still says 1, which is outside the list of one, and the remaining schedule is
// used: Sawyers is found again.
TEST_F(MemberSteps, ASecondScheduleIsTakenOnlyByAValidIndex)
{
    member("Sawyers", "Worker_Standard");
    factory.Assign("Sawyers", "Cut");
    convert();
    models::RenderingCondition& condition = project->RenderingCondition();
    condition.ProductionSchedules().AddNew(); // without goals
    condition.SetProductionScheduleIndex(1);
    EXPECT_TRUE(createAssignedActivityAssets(cv(), *project).IsEmpty());
    // With the second schedule gone, the index that is kept points past the end.
    condition.ProductionSchedules().RemoveAt(1);
    EXPECT_EQ(createAssignedActivityAssets(cv(), *project).Count(), 1);
}

// The way back from devices to members. People has no device in the set and must not be listed,
// although it belongs to the same project.
TEST_F(MemberSteps, DevicesLeadBackToTheirMembers)
{
    member("People", "Worker_Standard");
    models::Member& carts = member("Carts", "TowTractor");
    convert();
    exportTowTractor(cv(), carts, infoOf(carts), nullptr, "\t1.0"_sym, "1.0"_sym);
    SlotSet<Ptr<Device>> devices;
    devices.Add(model.GetDevice("\t1.0"_sym));
    EXPECT_EQ(createAssignments(*project, devices), List<Ptr<models::Member>>({&carts}));
}

// A mode is given by its number or its name. Text that is not recognised falls back to
// TerminateBeforeEndTime, the same result as "1", so a typing error raises no exception. Spaces
// are not trimmed here: " 3" is not 3.
TEST(MaintenancePlans, AFinishModeIsReadExactly)
{
    EXPECT_EQ(createFinishMode("0"), FinishMode::TerminateWithoutTakeOver);
    EXPECT_EQ(createFinishMode("TERMINATEONENDTIME"), FinishMode::TerminateWithoutTakeOver);
    EXPECT_EQ(createFinishMode("TerminateAfterEndTime"), FinishMode::ContinueUntilCompleted);
    EXPECT_EQ(createFinishMode("3"), FinishMode::TakeOverAndExit);
    EXPECT_EQ(createFinishMode("1"), FinishMode::TerminateBeforeEndTime);
    for (const char* other : {"terminatewithtakeover", " 3", "", "9"})
        EXPECT_EQ(createFinishMode(other), FinishMode::TerminateBeforeEndTime) << other;
}

TEST_F(MemberSteps, APlanNamesWorkersByTeamOrByTeamAndName)
{
    models::Member& anna = member("Anna", "Worker_Standard");
    models::Member& ben = member("Ben", "Worker_Standard");
    models::Member& cart = member("Cart", "TowTractor");
    convert();
    using Assignees = List<Ptr<models::Assignee>>;
    // "&" separates the entries. "Team" stands for its workers Anna and Ben and leaves out the tow
    // tractor; "team. ben " names one worker, with case and outer spaces ignored. Ben is listed
    // twice because duplicates are kept.
    EXPECT_EQ(createAssignmentsOfMaintenanceAct(*project, "Team&team. ben "), Assignees({&anna, &ben, &ben}));
    // Naming the tow tractor directly does not help either, since it is no worker. An entry with
    // three parts, as in the next case, names no one.
    EXPECT_EQ(createAssignmentsOfMaintenanceAct(*project, "Team.Cart"), Assignees());
    EXPECT_EQ(createAssignmentsOfMaintenanceAct(*project, "Team.Anna.x&TEAM"), Assignees());
    EXPECT_EQ(createAssignmentsOfMaintenanceAct(*project, std::nullopt), Assignees());
    EXPECT_TRUE(cart.Agent());
}

// Times become seconds after midnight: 8:00 is 8 * 3600 = 28800 and 1:30:00 is 5400. The row with
// "x" is skipped without an error, and the rows keep the table's order, so the result is not
// sorted.
TEST_F(MemberSteps, ADepartureTableIsReadInItsOwnOrder)
{
    convert();
    const AgentTables tables = List{fixture::makeTable(
        "TransportTable", {{{"STRING", "Time", "8:00"}}, {{"STRING", "Time", "x"}}, {{"STRING", "Time", "1:30:00"}}})};
    EXPECT_EQ(createTransportSchedule(tables), List<double>({28800, 5400}));
    EXPECT_TRUE(createTransportSchedule(std::nullopt).empty());
}

TEST_F(MemberSteps, AnEmptyTargetIsReachedByAllAndAStationWithoutPathNodesByNone)
{
    convert();
    EXPECT_TRUE(hasArea(cv(), nullptr, {}));
    // The line of this fixture has no ports unless a test adds them, so the station is known but
    // has no path node that could be reached.
    EXPECT_FALSE(hasArea(cv(), nullptr, cv().StationTable.At(factory.StationNamed("Saw"))->Id()));
    EXPECT_FALSE(hasArea(cv(), nullptr, "nowhere"_sym));
}

} // namespace
} // namespace quorvik::engine::convert

namespace quorvik::engine::convert {
namespace {

// The four members take positions 0 to 3. Carts is the one assigned, through the transport, and
// has position 1 and three instances, hence "\t1.0" to "\t1.2". Idle has no assignment and yields
// no worker.
TEST_F(MemberSteps, EachInstanceOfAnAssignedMemberIsBuiltUnderItsPositionAndNumber)
{
    member("Idle", "Worker_Standard");
    models::Member& carts = member("Carts", "TowTractor", 3);
    member("Empty", "Worker_Standard", 0);
    models::Member& pipes = member("Pipes", "ConnectPipeMachine");
    factory.Transport("Cut", "Bore", 5, "Carts");
    convert();
    factory.MemberNamed("Empty").SetCount(0);
    exportMemberAssets(cv(), *project, ""_sym, project->Assets());

    EXPECT_EQ(model.Workers().Count(), 0);
    EXPECT_EQ(model.Tractors().Keys(), List<Symbol>({"\t1.0"_sym, "\t1.1"_sym, "\t1.2"_sym}));
    EXPECT_EQ(tables.DeviceTable.At(&carts).Count(), 3);
    const List<List<Ptr<Device>>>& teamDevices = tables.GroupDevicesTable.At(carts.WorkingHourGroup());
    // The team's table holds one inner list for the member, with its three tractors in it, not
    // three separate lists.
    ASSERT_EQ(teamDevices.size(), 1u);
    EXPECT_EQ(teamDevices[0].size(), 3u);
    // Pipes is entered under its team although no activity is assigned to it here.
    EXPECT_TRUE(cv().ParallelWorkAgents.At(pipes.WorkingHourGroup()).Contains(&pipes));
    const Ptr<WorkingHourGroup> group = model.Tractors().At("\t1.1"_sym)->Group();
    ASSERT_TRUE(group);
    EXPECT_EQ(group, getWorkingHourGroup(cv(), carts.WorkingHourGroup()));
    // One record, that of Carts, which its three tractors share; the members that built no device
    // added none.
    EXPECT_EQ(tables.AgentInfos.Count(), 1);
}

// Two instances of this model become one agent, where a worker or tractor would be built twice.
// Its plug-in can be asked for by model name once the export has built it; before that the answer
// is null.
TEST_F(MemberSteps, AnInspectorOfTwoInstancesIsOneAgentAndItsPlugInCanBeCopied)
{
    member("Inspector", "DefectInspector", 2);
    factory.Transport("Cut", "Bore", 5, "Inspector");
    convert();
    EXPECT_FALSE(getAgentPlugIn(cv(), "DefectInspector"_sym));
    exportMemberAssets(cv(), *project, ""_sym, project->Assets());
    ASSERT_EQ(model.BaseAgents().Count(), 1);
    const Ref<IAgentPlugIn> copy = getAgentPlugIn(cv(), "DefectInspector"_sym);
    ASSERT_TRUE(copy);
    // The caller gets an object of its own, not the one the agent in the model works with.
    EXPECT_NE(copy.Get(), model.BaseAgents().begin()->second->PlugIn().Get());
    EXPECT_FALSE(getAgentPlugIn(cv(), "ConsumerModel"_sym));
}

TEST_F(MemberSteps, AModulesMembersCarryItsLayoutKeyAndTheWholeTeamMayBeAssigned)
{
    models::Member& people = member("People", "Worker_Standard", 2);
    convert();
    // Assigning the team is enough to have its member built, both instances of it. The assignment
    // is added after convert() because exportMemberAssets is the step that reads it.
    factory.ActivityOf("Cut").Assignments().Add(models::Share<models::WorkingHourGroup>(*people.WorkingHourGroup()));
    exportMemberAssets(cv(), *project, "1"_sym, project->Assets());
    EXPECT_EQ(model.Workers().Keys(), List<Symbol>({"1\t0.0"_sym, "1\t0.1"_sym}));
    EXPECT_EQ(model.Workers().At("1\t0.0"_sym)->AgentInfo()->Id(), "1\t0"_sym);
}

// Neither member is assigned to an activity, yet Host is built, so a hosted vehicle does not
// depend on an assignment as a worker does. What decides is whether the settings are valid:
// Battery's model asks for an area that was not given, and both its vehicles are left out without
// an error.
TEST_F(MemberSteps, AModelThatTheExportDoesNotKnowBecomesAHostedVehicleWhereItHasItsArea)
{
    // The battery vehicle's model asks for an area; a model that the catalogue does not hold asks for none.
    models::Member& battery = member("Battery", "AdvancedAgv", 2);
    models::Member& other = member("Host", "Hosted_Carrier");
    factory.Port("Saw", "Saw-out").Port("Drill", "Drill-in").Path({"Saw-out", "Drill-in"});
    convert();
    EXPECT_FALSE(isValidPlugInAgentSettings(battery));
    EXPECT_TRUE(isValidPlugInAgentSettings(other));
    exportMemberAssets(cv(), *project, ""_sym, project->Assets());
    ASSERT_EQ(model.BasePlugInAgents().Count(), 1);
    const BasePlugInAgent& hosted = *model.BasePlugInAgents().begin()->second;
    EXPECT_EQ(hosted.Name(), "Host"_sym);
    EXPECT_EQ(hosted.AgentType(), AgentType::Device);
    EXPECT_EQ(hosted.Type(), ElementType::PlugInAgent);
    EXPECT_NE(dynamic_cast<const AdvancedAgv2*>(&hosted.PlugIn()), nullptr);
    EXPECT_EQ(getBasePlugInAgents(cv(), &other)->Count(), 1);
    // A member that built no vehicle gives a null pointer here, not an empty collection, so
    // callers have to test for it.
    EXPECT_EQ(getBasePlugInAgents(cv(), &battery), nullptr);
}

TEST_F(MemberSteps, EachVehicleOfAMemberWithItsAreaIsHosted)
{
    models::Member& battery = member("Battery", "AdvancedAgv", 2);
    factory.Port("Saw", "Saw-out").Port("Drill", "Drill-in").Path({"Saw-out", "Drill-in"});
    // The area is a list of arcs, so the path has to exist before its first arc can be taken. This
    // is the one thing the battery vehicle lacked in the previous test.
    battery.Agent()->SetOperationArea(List<Ref<models::Arc>>{factory.PointNamed("Saw-out").Arcs().front()});
    battery.Agent()->SetTables(List{fixture::makeTable("Stops", {{{"STRING", "Station", "Saw"}}})});
    convert();
    EXPECT_TRUE(isValidPlugInAgentSettings(battery));
    exportMemberAssets(cv(), *project, ""_sym, project->Assets());
    EXPECT_EQ(model.BasePlugInAgents().Count(), 2);
    EXPECT_EQ(getBasePlugInAgents(cv(), &battery)->Count(), 2);
    EXPECT_EQ(tables.GroupPlugInAgents.At(battery.WorkingHourGroup()).Count(), 2);
    // Both vehicles share the agent's record, and each stored its tables there once more.
    const BasePlugInAgent& first = *model.BasePlugInAgents().begin()->second;
    EXPECT_EQ(first.AgentInfo()->Parameters().StrPropertyTables.At("Stops"_sym).size(), 2u);

    // A vehicle under an id already taken would file its net over the other's: the conversion stops instead.
    EXPECT_THROW(createBasePlugInAgent(cv(), first.Group(), first.AgentInfo(), battery, first.Id(), first.OutputId(),
                                       MakeRef<AdvancedAgv2>()),
                 ArgumentError);
}

// The type cell chooses the store: a double is found under the double properties and a STRING
// under the string ones. No properties at all give an empty set.
TEST(PlugInPropertySets, EachRowCellIsStoredUnderItsType)
{
    EXPECT_TRUE(createPlugInProperty({}).StrProperties.IsEmpty());
    const PlugInProperty set =
        createPlugInProperty(makeProperties({{"double", "Speed", "1.5"}, {"STRING", "Code", "x"}}));
    EXPECT_EQ(set.GetDoubleProperty("Speed"_sym), 1.5);
    EXPECT_EQ(set.GetStringProperty("Code"_sym), "x");
}

// Three conveyors are built even though no area says where they run. They carry the member's
// parameters, but have no nodes and no transitions.
TEST_F(MemberSteps, AConveyorWithoutAnAreaHasItsParametersButNoPaths)
{
    models::Member& belts = member("Belts", "BeltConveyor", 3);
    setParameters(belts, {{"DOUBLE", "Pitch", "0.5"}});
    factory.Transport("Cut", "Bore", 5, "Belts");
    convert();
    exportMemberAssets(cv(), *project, ""_sym, project->Assets());

    ASSERT_EQ(model.Conveyors().Count(), 3);
    Conveyor& last = *model.Conveyors().At("\t0.2"_sym);
    EXPECT_EQ(last.OutputId(), "0.2"_sym);
    EXPECT_EQ(last.Parameters().GetDoubleProperty("Pitch"_sym), 0.5);
    EXPECT_TRUE(last.Transitions().empty());
    EXPECT_TRUE(last.Nodes().IsEmpty());
    // The table has one entry per member, so a later instance replaces an earlier one and the last
    // of the three conveyors remains. The table in the next line is keyed by conveyor and leads
    // back to the project's agent.
    EXPECT_EQ(tables.MemberBaseAgents.At(&belts).Get(), &last);
    EXPECT_EQ(tables.BaseAgents.At(Ptr<BaseAgent>(&last)), belts.Agent());

    // Without nodes there is nowhere to park.
    EXPECT_EQ(test::ErrorOf([&] { createWaitUnitOnNode(cv(), *model.Conveyors().At("\t0.2"_sym), 2, belts.Agent()); }),
              "The mapping of Function Unit is insufficient.\r\n Asset : Belts\r\n Function Unit : Wait Unit");
}

// Builds the fleet directly in the model and passes no project agent. The wait unit is still made,
// with room for the 2 vehicles asked for, but it has no schedule because there is no agent whose
// departure table could be read.
TEST_F(MemberSteps, AFleetWhoseProjectAgentIsUnknownParksWithoutDepartures)
{
    factory.Node("Park", 5, -5);
    convert();
    const Symbol park = exportNode("Park", 5, -5);
    AgentDeviceManager& fleet = *model.Make<AgentDeviceManager>("fleet"_sym, "Fleet"_sym, "0"_sym, "0"_sym,
                                                                "AGV_Unscheduled"_sym, Symbol(), model);
    // The node must exist before the wait unit is created: a fleet without nodes ends in the error
    // shown in the previous test.
    fleet.CreateAgentNodeOfMappedPorts(park, {park});
    createWaitUnitOnNode(cv(), fleet, 2, nullptr);

    List<Ptr<AgentUnit>> units;
    for (const Ptr<AgentUnit> unit : *fleet.GetAgentNode(park)->GetMappedAgentUnits(fleet.Id()))
        units.push_back(unit);
    ASSERT_EQ(units.Count(), 1);
    EXPECT_EQ(units[0]->UnitType(), "WAIT_UNIT"_sym);
    EXPECT_EQ(units[0]->WaitDeviceSize(), 2);
    EXPECT_FALSE(units[0]->Schedule());
}

// The collection starts out as not present. The first call creates it together with the condition,
// and the second call with the same key returns the very same object, so settings made through one
// reference are seen through the other.
TEST_F(MemberSteps, ABranchKeyHasOneCondition)
{
    std::optional<Conveyor::Conditions> conditions;
    AgentPathCondition& first = createAgentPathConditionIfNA(model, "0"_sym, "belt.a-b.agnt.trn.1"_sym, conditions);
    AgentPathCondition& again = createAgentPathConditionIfNA(model, "0"_sym, "belt.a-b.agnt.trn.1"_sym, conditions);
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(conditions->Count(), 1);
}

// Converts in the constructor, so the members are fixed: Fitters, who are workers, and Carts,
// which are not and so cannot be named in a plan.
class MaintenanceOfStations : public MemberSteps
{
protected:
    MaintenanceOfStations()
    {
        member("Fitters", "Worker_Standard");
        member("Carts", "TowTractor");
        convert();
        // Plans look for a station by layout key and name. Entering the hall under "0" is what
        // lets a line that says just "Saw" find the station; a second layout is added the same way
        // in a later test.
        cv().LayoutTable.Add(&factory.Hall(), "0"_sym);
    }

    // The plan is part of the project's description text. A second call replaces the text and
    // reads it anew, while the times filed by the first call stay in the model.
    void plan(const std::string& lines)
    {
        project->SetDesc(lines);
        exportMaintenanceTime(cv(), *project);
    }

    // Looks at the first work unit of the station in the hall. The result refers to the unit's own
    // list, so it shows what a later plan() adds.
    const List<Ref<MaintenanceTime>>& timesAt(const std::string& station)
    {
        return model.GetWorkStation(createUniqueId("0"_sym, station))->WorkUnits().front()->MaintenanceTimes();
    }

    // Ticks count from the start of year 1, so this gives the same scale as the start and end of a
    // maintenance time.
    static double secondsOf(DateTime time) { return static_cast<double>(time.Ticks()) / DateTime::TICKS_PER_SECOND; }
};

// The fields are station, start, end, periodicity in seconds, finish mode, assignees and head
// count. The first line stands before the header and is ignored; the header is found despite
// spaces around it and mixed line ends. Drill leaves the periodicity empty and has an unknown mode
// "x", and its line is still accepted.
TEST_F(MaintenanceOfStations, APlanLineAfterTheHeaderGivesEachWorkUnitItsTimeAndTheWorkersTheirActivity)
{
    plan("Saw,2026/01/05 08:00,2026/01/05 09:00,,3,Team,2\r\n   $$MAINTENANCEPLANS  \n"
         "Saw,2026/01/05 10:00,2026/01/05 10:30,86400,3,Team,2\n\nDrill,2026/01/05 10:00,2026/01/05 "
         "10:30,,x,Team.Carts\n");
    const List<Ref<MaintenanceTime>>& times = timesAt("Saw");
    ASSERT_EQ(times.size(), 1u);
    // Numbers are given to plans that are accepted: neither the line before the header nor the
    // blank line uses one up, so Saw gets mp.0 and Drill gets mp.1.
    EXPECT_EQ(times[0]->Id, "mp.0"_sym);
    EXPECT_DOUBLE_EQ(times[0]->Start, secondsOf(DateTime(2026, 1, 5, 10)));
    EXPECT_DOUBLE_EQ(times[0]->End - times[0]->Start, 1800);
    EXPECT_DOUBLE_EQ(times[0]->Periodicity, 86400);
    EXPECT_EQ(times[0]->FinishMode, FinishMode::TakeOverAndExit);

    ASSERT_EQ(timesAt("Drill").size(), 1u);
    EXPECT_EQ(timesAt("Drill")[0]->Id, "mp.1"_sym);
    EXPECT_EQ(timesAt("Drill")[0]->FinishMode, FinishMode::TerminateBeforeEndTime);

    // Only the saw's plan names a worker.
    ASSERT_EQ(tables.CvMaintenanceActs.size(), 1u);
    const CvMaintenanceActivity& activity = *tables.CvMaintenanceActs[0];
    EXPECT_EQ(activity.MaintenancePlanId, "mp.0"_sym);
    EXPECT_EQ(activity.Headcount, 2);
    EXPECT_EQ(activity.Assignments, List<Ptr<models::Assignee>>({&factory.MemberNamed("Fitters")}));
    ASSERT_EQ(activity.MaintenanceTimes.size(), 1u);
    // The activity refers to the same object as the work unit, so a change to the time is seen
    // from both sides.
    EXPECT_EQ(activity.MaintenanceTimes[0], times[0]);
}

// One full day and 8 hours after the start of year 1 is 86400 + 28800 = 115200. The end is written
// month/day/year, the same day at 09:30:15, which is 1:30:15 or 5415 seconds later.
TEST_F(MaintenanceOfStations, DatesAreCountedFromYearOneAndMayPutTheYearLast)
{
    plan("#MAINTENANCEPLANS\nSaw,0001/01/02 08:00,01/02/0001 09:30:15,,1\n");
    ASSERT_EQ(timesAt("Saw").size(), 1u);
    EXPECT_EQ(timesAt("Saw")[0]->Start, 115200);
    EXPECT_EQ(timesAt("Saw")[0]->End, 115200 + 5415);
}

TEST_F(MaintenanceOfStations, UnreadableLinesArePassedOver)
{
    plan("#MAINTENANCEPLANS\n"
         "Saw,2026/01/05 08:00,2026/01/05 09:00,\n"            // four fields
         "Saw,2026/01/05 09:00,2026/01/05 09:00,,1\n"          // no length
         "Saw,2026/01/05 10:00,2026/01/05 09:00,,1\n"          // backwards
         "Saw,2026/13/05 08:00,2026/01/05 09:00,,1\n"          // no such month
         "Saw,2026/01/05 08:00,2026/01/05 09:00,often,1\n"     // periodicity
         "Press,2026/01/05 08:00,2026/01/05 09:00,,1\n"        // no such station
         "Saw,2026-01-05T08:00:00,2026-01-05,,0,Team,none\n"); // a date alone is its midnight, before the start
    EXPECT_TRUE(timesAt("Saw").empty());
    EXPECT_TRUE(tables.CvMaintenanceActs.empty());

    // Now the date alone is the midnight after the start, so the line is valid. The second line is
    // read later but starts an hour earlier.
    plan("#MAINTENANCEPLANS\nSaw,2026-01-05T08:00:00,2026-01-06,,0,Team,none\nSaw,2026/01/05 07:00,2026/01/05 "
         "07:30,,1\n");
    ASSERT_EQ(timesAt("Saw").size(), 2u);
    // Numbers follow the order of reading and the list follows the start times, so position and
    // number need not agree.
    EXPECT_EQ(timesAt("Saw")[0]->Id, "mp.1"_sym); // kept in order of start
    ASSERT_EQ(tables.CvMaintenanceActs.size(), 1u);
    EXPECT_EQ(tables.CvMaintenanceActs[0]->Headcount, 1); // an unreadable head count
}

} // namespace
} // namespace quorvik::engine::convert

namespace quorvik::engine::convert {
namespace {

// Three devices share one record in the converted model. A clone for a run must keep that sharing
// among its own devices, yet must not share the record or its path graph with the original, or
// runs would change each other's state.
TEST_F(MemberSteps, TheDevicesOfOneAgentShareOneRecordInEveryRun)
{
    models::Member& walkers = member("Walkers", "WorkerWithPassage", 2);
    convert();
    const Ptr<AgentInfo> info = infoOf(walkers);
    info->Parameters().AddProperty("Speed"_sym, 2.0);
    exportWorker(cv(), walkers, info, nullptr, "\t0.0"_sym, "0.0"_sym);
    exportWorker(cv(), walkers, info, nullptr, "\t0.1"_sym, "0.1"_sym);
    exportTowTractor(cv(), walkers, info, nullptr, "\t0.2"_sym, "0.2"_sym);
    // What the rest of the conversion files.
    for (const auto& [id, station] : model.WorkStations())
        model.RegisterCpnElements(*station);
    model.RegisterCpnElements(model.DevController());
    createTransportTunnel(cv());
    // Initialising comes after the nets of the stations, the controller and the tunnel are filed,
    // and before the clone is taken.
    model.Initialize();

    // Declared before the clone, so it is destroyed after it.
    models::RenderingResult runResult(models::ExecMode::Minimum);
    const std::unique_ptr<CpnModel> run = model.Clone(runResult);
    const Ptr<AgentInfo> copy = run->Workers().At("\t0.0"_sym)->AgentInfo();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, info);
    EXPECT_EQ(run->Workers().At("\t0.1"_sym)->AgentInfo(), copy);
    EXPECT_EQ(run->Tractors().At("\t0.2"_sym)->AgentInfo(), copy);
    EXPECT_EQ(copy->Parameters().GetDoubleProperty("Speed"_sym), 2.0);
    ASSERT_TRUE(copy->PathManager());
    EXPECT_NE(copy->PathManager(), info->PathManager());
    EXPECT_EQ(copy->PathManager()->Id(), info->PathManager()->Id());
}

} // namespace
} // namespace quorvik::engine::convert

namespace quorvik::engine::convert {
namespace {

TEST_F(MemberSteps, ADeviceWithNothingToDoStartsAtTheFirstStationAndWithoutStationsWhereItWasMade)
{
    models::Member& people = member("People", "Worker_Standard");
    models::Member& carts = member("Carts", "TowTractor");
    convert();
    exportWorker(cv(), people, infoOf(people), nullptr, "\t0.0"_sym, "0.0"_sym);
    exportTowTractor(cv(), carts, infoOf(carts), nullptr, "\t1.0"_sym, "1.0"_sym);
    setAssetsInitialPosition(cv(), {});

    const Ptr<Station> saw = cv().StationTable.At(factory.StationNamed("Saw"));
    for (const Symbol id : {"\t0.0"_sym, "\t1.0"_sym}) {
        const Device& device = *model.GetDevice(id);
        EXPECT_EQ(device.WorkPoint(), saw->Id()) << id;
        EXPECT_EQ(device.DeviceStatus(), DeviceStatusCode::Idling) << id;
    }

    // A second conversion of the same project into a model without stations. The worker is
    // exported without an agent record, which is accepted, and becomes idle with its work point
    // left empty.
    CpnModel empty{ModelSettings{}};
    AssetTables emptyTables;
    Conversion bare(*project, empty, emptyTables);
    exportWorker(bare, people, nullptr, nullptr, "\t0.0"_sym, "0.0"_sym);
    setAssetsInitialPosition(bare, {});
    EXPECT_TRUE(empty.Workers().At("\t0.0"_sym)->WorkPoint().IsEmpty());
    EXPECT_EQ(empty.Workers().At("\t0.0"_sym)->DeviceStatus(), DeviceStatusCode::Idling);
}

TEST_F(MemberSteps, AUnitIsFoundByThePortItStandsAt)
{
    factory.Port("Saw", "in");
    convert();
    const Ptr<models::PathPoint> port = &factory.PointNamed("in");
    const Ref<models::AgentUnit> unit = MakeRef<models::AgentUnit>();
    unit->SetTarget(port);
    unit->SetProperties(makeProperties({{"INT", "WaitNumber", "4"}}));
    const models::OptionalArray<Ref<models::AgentUnit>> units = List{unit};
    EXPECT_EQ(getAgentUnit(units, "in"), unit.Get());
    // In a text with tabs the second piece is compared with the port's name: "0\tin\trest"
    // matches, "0\tout" does not.
    EXPECT_EQ(getAgentUnit(units, "0\tin\trest"), unit.Get());
    EXPECT_FALSE(getAgentUnit(units, "0\tout"));

    // By the converter's id of the port.
    const auto node = MakeRef<CvNode>();
    // Here the second piece is "Saw", not the port, so splitting the id would find nothing. The
    // unit is reached through CvNodes, which leads from the node's id to the project's port.
    node->Id = "0\tSaw\tin"_sym;
    cv().CvNodes.Add(port, node);
    const auto agent = fixture::makeAgent("AGV_Scheduled");
    agent->SetUnits(units);
    EXPECT_EQ(getIntegerPropertyOnUnit(cv(), *agent, node->Id, "WaitNumber"), 4);
    // An unknown node and an absent property both give 0, so the caller cannot tell them from a
    // stored 0.
    EXPECT_EQ(getIntegerPropertyOnUnit(cv(), *agent, "elsewhere"_sym, "WaitNumber"), 0);
    EXPECT_EQ(getIntegerPropertyOnUnit(cv(), *agent, node->Id, "Other"), 0);
}

} // namespace
} // namespace quorvik::engine::convert

namespace quorvik::engine::convert {
namespace {

// One plan line meets two stations called Saw in different layouts. Each match takes its own
// number, mp.0 for the hall and mp.1 for the annex, and its own activity.
TEST_F(MaintenanceOfStations, EveryUnitOfEveryStationOfTheNameGetsItsOwnCopy)
{
    // A second layout, carried as a module would be, with a press of three units named like the saw.
    const Symbol id = createUniqueId("1"_sym, "Saw");
    // The 3 is the number of work units, which the assertion below confirms.
    const auto press =
        model.Make<WorkStation>(id, "Saw"_sym, "1"_sym, id, -1, -1, -1, 3, 0.0, 0.0, 1.0, 1.0, "", "", model);
    model.WorkStations().Add(id, press);
    const Ref<models::Layout> second = project->Layouts().AddNew("Annex");
    cv().LayoutTable.Add(second.Get(), "1"_sym);

    plan("$$MAINTENANCEPLANS\nSaw,2026/01/05 08:00,2026/01/05 09:00,,0,Team.Fitters\n");
    EXPECT_EQ(timesAt("Saw").front()->Id, "mp.0"_sym);
    ASSERT_EQ(press->WorkUnits().size(), 3u);
    for (const Ptr<WorkUnit> unit : press->WorkUnits()) {
        ASSERT_EQ(unit->MaintenanceTimes().size(), 1u);
        EXPECT_EQ(unit->MaintenanceTimes().front()->Id, "mp.1"_sym);
    }
    ASSERT_EQ(tables.CvMaintenanceActs.size(), 2u);
    // The three units share the number mp.1 but hold separate objects, and the one activity lists
    // all three.
    EXPECT_EQ(tables.CvMaintenanceActs[1]->MaintenanceTimes.size(), 3u);
    EXPECT_NE(tables.CvMaintenanceActs[1]->MaintenanceTimes[0], tables.CvMaintenanceActs[1]->MaintenanceTimes[1]);

    // Each reading numbers its plans afresh, as that of a module's project does.
    plan("$$MAINTENANCEPLANS\nDrill,2026/01/05 08:00,2026/01/05 09:00,,0\n");
    EXPECT_EQ(timesAt("Drill").front()->Id, "mp.0"_sym);
}

// NONE is not a known rule, so no device is made. The agent's record and the team's working hours
// are created all the same, because they come before the rule decides.
TEST_F(MemberSteps, ASelectionSetterWithoutARuleBuildsNothingButItsRecords)
{
    models::Member& setter = member("Setter", "Select_Condition_Set_Agent");
    setter.Agent()->SetProperties(makeProperties({{"STRING", "DEFAULT_SELECT_CONDITION", "NONE"}}));
    convert();
    exportMemberAssets(cv(), *project, ""_sym, project->Assets());
    EXPECT_EQ(tables.AgentInfos.Count(), 1);
    EXPECT_TRUE(getWorkingHourGroup(cv(), setter.WorkingHourGroup()));
    EXPECT_FALSE(tables.DeviceTable.Contains(&setter));
}

} // namespace
} // namespace quorvik::engine::convert
