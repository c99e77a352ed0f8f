/*
 * Checks how a transport agent decides which parts leave a station and where they go, and how it
 * keeps the tables, paths, nodes and units behind that decision. A fixture sets an agent between
 * the saw and the welder and drives it with a scripted plug-in, whose shared record holds call
 * counters and switches for special cases. Some tests watch a model run and compare a trace of
 * waiting parts and plug-in calls; others put blanks at the saw by hand and call the start guard
 * once per pass. For the guard tests, stations, tasks and agents are set up first, then the model
 * is completed, then blanks are placed. Tests that clone the model do so after completion and
 * check that the copy refers to its own stations, nodes and activities.
 */
#include "engine/elements/transport/agents/base_agent.h"

#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/agents/base_plug_in_activity.h"
#include "engine/elements/transport/agents/conveyor.h"
#include "engine/elements/transport/dispatch/line_fixture.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/plugins/contracts/i_agent_plug_in.h"
#include "engine/plugins/contracts/i_token.h"
#include "models/results/rendering_result.h"

#include <chrono>
#include <memory>

namespace quorvik::engine {
namespace {

/// Sends every part to one station and counts how often it was asked, over all its copies.
class OneGoalPlugIn : public IAgentPlugIn
{
public:
    // Held through a shared pointer, so a plug-in cloned along with its model counts into the same
    // numbers and obeys the same switches as the one the test made.
    struct Record
    {
        // Raised by the routing question alone; a zero shows that the guard either refused early
        // or chose parts in another way.
        int Asked = 0;
        // Raised by part selection, and by group selection too, since that is built on part
        // selection.
        int Retained = 0;
        int Initialized = 0;
        // Takes effect at the first routing question counted in this record, not at the first one
        // of each plug-in.
        bool HoldsBackTheFirstLot = false;
        bool ReturnsNothingReal = false;
    };

    OneGoalPlugIn(Symbol goal, std::shared_ptr<Record> record) : _goal(goal), _record(std::move(record)) {}

    Symbol AgentModel() const override { return "DefectInspector"_sym; }
    void Initialize(IAgent& /*agent*/, double /*startTime*/, int /*seed*/) override { ++_record->Initialized; }
    // Hands on the pointer, not a copy of the record; with a record of its own, a cloned plug-in
    // would count where the test cannot look.
    Ref<IAgentPlugIn> Clone() const override { return MakeRef<OneGoalPlugIn>(_goal, _record); }

    Symbol SelectRoutingLogic(IModel& /*model*/, IAgent& agent, Symbol /*stationId*/, IToken& token) override
    {
        // The counter rises before the comparison, so the first question sees 1. The goal is
        // returned even when the lot is held back, which leaves it to the agent to respect the
        // entry.
        if (++_record->Asked == 1 && _record->HoldsBackTheFirstLot)
            agent.AddToDisableTransportParts(token.PartId(), token.OrderIndex());
        return _goal;
    }
    /// Keeps back nothing: takes every part offered.
    Tokens SelectPartsLogic(IModel& /*model*/, IAgent& /*agent*/, Symbol /*stationId*/,
                            const TokensByPart& offered) override
    {
        ++_record->Retained;
        Tokens taken;
        // Flattens the offer into one list; the part names are dropped because each token knows
        // its own.
        for (const auto& [partId, tokens] : offered)
            taken.insert(taken.end(), tokens.begin(), tokens.end());
        return taken;
    }
    Tokens SelectProductLogic(IModel& /*model*/, IAgent& /*agent*/, Symbol /*stationId*/,
                              const Tokens& offered) override
    {
        // Hands the offer back whole and counts nothing, so tests of product selection look at the
        // tokens and at Asked staying zero.
        return offered;
    }
    /// One group of every part offered, and, when told to, a part that is not there.
    List<Tokens> SelectGroupPartLogic(IModel& model, IAgent& agent, Symbol stationId,
                                      const TokensByPart& offered) override
    {
        Tokens group = SelectPartsLogic(model, agent, stationId, offered);
        // The null goes behind the real tokens, so the agent meets it only if it looks through the
        // whole group and not just at its head.
        if (_record->ReturnsNothingReal)
            group.push_back(nullptr);
        return {group};
    }
    bool IsSatisfyCondition(IAgent&, IStation&) override { return true; }
    bool IsExecuteEventTime(IAgent&, Symbol, double, double&) override { return true; }
    std::optional<std::string> OutputResult() override { return "report"; }

private:
    Symbol _goal;
    std::shared_ptr<Record> _record;
};

/// Opens the path builder to the tests.
class PathLayer final : public BaseAgent
{
public:
    using BaseAgent::BaseAgent;
    using BaseAgent::createCpnPath;
    using BaseAgent::createPathPetrinet;
    using BaseAgent::updateUnitStatus;
};

/// The saw's blanks go to the welder through a decision agent instead of the tunnel.
class BaseAgentTest : public LineFixture
{
protected:
    // Builds an agent that is ready for the guard: tunnel first, then the transport of blanks from
    // saw to welder, then filing in the model. Without a plug-in of the caller's own it gets one
    // that sends parts to the welder. The caller still has to complete the model.
    BaseAgent& inspector(Symbol agentModel = "DefectInspector"_sym, Ref<IAgentPlugIn> plugIn = {})
    {
        if (!plugIn)
            plugIn = MakeRef<OneGoalPlugIn>(welder.Id(), record);
        // The leading tab belongs to the id and shows up unchanged in what is derived from it,
        // such as the arc name "saw_\t0.inpArc" or "Inspector(\t0)" in an error message.
        BaseAgent& agent =
            *model.Make<BaseAgent>("\t0"_sym, "Inspector"_sym, "0"_sym, "L"_sym, agentModel, ""_sym, plugIn, model);
        agent.CreateAgentTransportTunnel();
        agent.RegisterTargetTransActs({part("blank", 1)}, saw.Id(), welder.Id(), "cut"_sym, "weld"_sym);
        model.BaseAgents().Add(agent.Id(), agent);
        // Comes after the tunnel and the transport are made, so that their places, transitions and
        // arcs exist when the model takes them in.
        model.RegisterCpnElements(agent);
        return agent;
    }

    /// A blank as the saw leaves it for its next station.
    Ref<CpnToken> blankAtSaw()
    {
        const auto token = MakeRef<CpnToken>("blank"_sym, model.NextTokenCount(), CpnTokenType::Part);
        // The processes are the same pair, cut and then weld, as in the transport that inspector()
        // registers; this is how the agent can match the blank to a destination.
        token->SetPartItem(MakeRef<PartInfo>("blank"_sym, "cut"_sym, "weld"_sym));
        saw.RoutedPlace()->Add(token, false);
        return token;
    }

    /// Lets the agent look at the saw as the kernel would after a change there.
    CpnGuardCode evaluate(BaseAgent& agent, double now)
    {
        CpnTransition& start = agent.TransitionAt(BaseAgent::TRANS_STARTMOVE);
        // The guard works on the arcs handed to the transition as targets, so the saw's arc is
        // added before each call. The arc is found by the transition's name, which requires that
        // the agent has a transport registered from the saw.
        start.AddTarget(*saw.RoutedPlace()->GetOutArc(start.Name()));
        return agent.StartMovingGuard(start, now);
    }

    /// The parts waiting at the saw, and how often the plug-in was asked where to send one.
    Probe waitingAndAsked()
    {
        // The station is looked up by id in the model that is passed in, because the fixture's saw
        // belongs to the model under construction. The count needs no such lookup, as the record
        // is shared with clones of the plug-in.
        return [this](CpnModel& run, double) {
            return fmt::format("{}/{}", run.GetStation(saw.Id())->RoutedPlace()->Tokens().Count(), record->Asked);
        };
    }

    WorkStation& welder = station("welder", 10, 1);
    std::shared_ptr<OneGoalPlugIn::Record> record = std::make_shared<OneGoalPlugIn::Record>();
};

TEST_F(BaseAgentTest, APartWaitsAtItsStationForRoomAtItsDestinationWithoutAskingAgain)
{
    // Blanks reach the saw's outlet at 5, 10 and 15. The first is welded from 5 to 35, the second
    // from 35 to 65, and then the third goes in. Asked stays at 3 while the queue shrinks from 2
    // to 0: a blank keeps the destination it was given at its one question.
    makeBlanks(3, 5);
    place("weld", welder, 30);
    inspector();
    // The welder's one place holds the blank it welds, so each blank waits at the saw until the one before is done.
    EXPECT_EQ(watch(waitingAndAsked()), "0 0/0, 5 0/1, 10 1/2, 15 2/3, 35 1/3, 65 0/3");
}

TEST_F(BaseAgentTest, AnAgentOffDutyLeavesThePartsUntilItsShiftBegins)
{
    makeBlanks(2, 5);
    place("weld", welder, 1);
    Shift shift;
    // Duty begins at 40, so the blanks of 5 and 10 pile up without a question. At 40 both are
    // asked about and one leaves; the other follows at 41, when the weld of length 1 has made
    // room.
    shift.AddUpTime(40, 5000, FinishMode::Undefined, StopCode::OUTOFHOUR);
    inspector().SetGroup(group("late", shift));
    EXPECT_EQ(watch(waitingAndAsked()), "0 0/0, 5 1/0, 10 2/0, 40 1/2, 41 0/2");
}

TEST_F(BaseAgentTest, APartHeldBackIsSkippedForOnePass)
{
    makeBlanks(2, 5);
    place("weld", welder, 30);
    record->HoldsBackTheFirstLot = true;
    WorkStation& bench = station("bench", 20);
    // The plug-in names the bench although the registered transport leads to the welder; the
    // blanks are started all the same, so a routing answer is not limited to registered unloading
    // stations.
    BaseAgent& agent = inspector("DefectInspector"_sym, MakeRef<OneGoalPlugIn>(bench.Id(), record));
    complete();
    const Ref<CpnToken> first = blankAtSaw();
    const Ref<CpnToken> second = blankAtSaw();

    // The hold is filed under part name and order index, not under a token. In this pass one blank
    // leaves and the other stays, and the entry is gone when the guard returns, which is what lets
    // the second blank leave in the next pass.
    EXPECT_EQ(evaluate(agent, 0.0), CpnGuardCode::EnableStartFiring);
    EXPECT_TRUE(first->IsMoving());
    EXPECT_FALSE(second->IsMoving());
    EXPECT_TRUE(agent.DisableTransportTokens().IsEmpty());
    EXPECT_EQ(first->InputTime(), 0.0);

    EXPECT_EQ(evaluate(agent, 1.0), CpnGuardCode::EnableStartFiring);
    EXPECT_TRUE(second->IsMoving());
    // The input time is the time given to the guard that started the part: 0.0 for the first
    // blank, 1.0 for the one that had to wait.
    EXPECT_EQ(second->InputTime(), 1.0);
    EXPECT_EQ(record->Asked, 2);
}

TEST_F(BaseAgentTest, AVehicleAgentStartsNothingThroughTheDecisionGuard)
{
    makeBlanks(1, 5);
    place("weld", welder, 30);
    BaseAgent& agent = inspector();
    // Differs from the inspector in its agent model, while its plug-in has the same goal and the
    // same record. A call to either plug-in would therefore show in Asked.
    BaseAgent& vehicle = *model.Make<BaseAgent>("\t1"_sym, "Cart"_sym, "1"_sym, "L"_sym, "AGV_Scheduled"_sym, ""_sym,
                                                MakeRef<OneGoalPlugIn>(welder.Id(), record), model);
    vehicle.CreateAgentTransportTunnel();
    complete();
    const Ref<CpnToken> blank = blankAtSaw();

    CpnTransition& start = vehicle.TransitionAt(BaseAgent::TRANS_STARTMOVE);
    // The vehicle has no transport registered and so no arc of its own at the saw. It borrows the
    // inspector's, so that the refusal cannot come from a lack of waiting parts.
    start.AddTarget(*saw.RoutedPlace()->GetOutArc(agent.TransitionAt(BaseAgent::TRANS_STARTMOVE).Name()));
    EXPECT_EQ(vehicle.StartMovingGuard(start, 0.0), CpnGuardCode::DisableStartFiring);
    EXPECT_FALSE(blank->IsMoving());
    EXPECT_EQ(record->Asked, 0);
    EXPECT_FALSE(vehicle.IsFixedTransportEquipment());
    EXPECT_TRUE(agent.IsFixedTransportEquipment());
}

TEST_F(BaseAgentTest, ADestinationThatIsNoStationStopsTheGuardNamingTheAgent)
{
    makeBlanks(1, 5);
    place("weld", welder, 30);
    BaseAgent& agent = inspector("DefectInspector"_sym, MakeRef<OneGoalPlugIn>("nowhere"_sym, record));
    complete();
    blankAtSaw();
    // The guard throws rather than returning a disabling code, so a wrong goal does not look like
    // a part that is merely waiting. The message carries both the agent, as name and id, and the
    // unknown goal.
    EXPECT_THAT([&] { evaluate(agent, 0.0); },
                testing::ThrowsMessage<Error>(
                    testing::AllOf(testing::HasSubstr("Inspector(\t0)"), testing::HasSubstr("nowhere"))));
}

TEST_F(BaseAgentTest, TransportsJoinEachStationOnceAndListUnloadsByProcess)
{
    BaseAgent& agent = inspector();
    // With the one made by inspector() there are three registrations between the same two
    // stations, the last without parts. Arcs and the process pair of the blank are kept once,
    // while the list of unloading places gets the welder again each time, hence three entries
    // below.
    agent.RegisterTargetTransActs({part("blank", 1)}, saw.Id(), welder.Id(), "cut"_sym, "weld"_sym);
    agent.RegisterTargetTransActs({}, saw.Id(), welder.Id(), "cut"_sym, "weld"_sym);

    const CpnTransition& start = agent.TransitionAt(BaseAgent::TRANS_STARTMOVE);
    ASSERT_EQ(start.InpArcs().Count(), 1);
    EXPECT_EQ(start.InpArc(0).Name(), "saw_\t0.inpArc");
    // The two arc names are built differently: station, underscore, agent at the loading end, but
    // agent, hyphen, station at the unloading end.
    EXPECT_EQ(welder.ReceiveTransition()->InpArcs().back()->Name(), "\t0-welder.inpArc");
    EXPECT_EQ(agent.GetPartProcTable("blank"_sym, saw.Id()),
              (List<std::pair<Symbol, Symbol>>{{"cut"_sym, "weld"_sym}}));
    EXPECT_EQ(agent.GetProcessRelatedPlaceIDs("weld"_sym), (List<Symbol>{welder.Id(), welder.Id(), welder.Id()}));
    EXPECT_TRUE(agent.GetProcessRelatedPlaceIDs("paint"_sym).empty());
    // A part counts as a target at the station where it is loaded; the welder, being the unloading
    // end of the same transport, gives false.
    EXPECT_TRUE(agent.IsTargetPartToken("blank"_sym, saw.Id()));
    EXPECT_FALSE(agent.IsTargetPartToken("blank"_sym, welder.Id()));
    EXPECT_EQ(start.PreGuardMethod(), "StartMovingGuard");
    EXPECT_FALSE(agent.GetGuardLogic(""));
    // A name that is not among the agent's guards throws, so a misspelt guard does not pass for a
    // transition without one.
    EXPECT_THROW(agent.GetGuardLogic("MovePartGuard"), Error);

    BaseAgent& belt =
        *model.Make<BaseAgent>("\t2"_sym, "Belt"_sym, "2"_sym, "L"_sym, "BeltConveyor"_sym, ""_sym, nullptr, model);
    belt.RegisterTargetTransActs({part("blank", 1)}, saw.Id(), welder.Id(), "cut"_sym, "weld"_sym);
    // For this agent model the registration is ignored. The two tables still differ: the transport
    // table exists and is empty, whereas the unloading table is null and has to be tested before
    // use.
    EXPECT_TRUE(belt.TransportActTable()->IsEmpty());
    EXPECT_FALSE(belt.UnloadPlaceTable());

    // Conveyors are agents too, though filed apart.
    Conveyor& conveyor =
        *model.Make<Conveyor>("\t6"_sym, "Line"_sym, "6"_sym, "L"_sym, "BeltConveyor"_sym, ""_sym, nullptr, model);
    model.Conveyors().Add(conveyor.Id(), conveyor);
    // The lookup by id covers both collections, conveyors and base agents, and gives null for an
    // id found in neither.
    EXPECT_EQ(model.GetAgent(conveyor.Id()).Get(), &conveyor);
    EXPECT_EQ(model.GetAgent(agent.Id()).Get(), &agent);
    EXPECT_EQ(model.GetAgent("\t7"_sym), nullptr);
}

TEST_F(BaseAgentTest, ParametersAreFoundByTheTypeTheyWereStoredUnder)
{
    BaseAgent& agent = inspector();
    // Values are stored by type, so the text and the number under "Speed" live side by side.
    // Reading without a type finds the text first; reading it as an integer finds nothing and
    // gives -1.
    agent.AddProperty("Speed"_sym, std::string("fast"));
    agent.AddProperty("Speed"_sym, 2.5);
    agent.AddProperty("Lanes"_sym, 3);
    // Same name and same type: the later value replaces the earlier, so 4 is read back.
    agent.AddProperty("Lanes"_sym, 4);
    // The untyped read does not look among the booleans, which is why "Loop" comes back as nothing
    // although it was stored.
    agent.AddProperty("Loop"_sym, true);
    agent.AddProperty("Pitch"_sym, 0.1234567890123456789);
    agent.UpdateParameter("Count"_sym, 12);
    // Digits in a text stay a text: "Label" is found as a string, and the integer lookup gives
    // nothing.
    agent.UpdateParameter("Label"_sym, "12");
    // A literal is a text, and a value of a type that no store holds is dropped.
    agent.AddProperty("Mode"_sym, "fast");
    agent.AddProperty("Mode"_sym, std::chrono::seconds(5));

    EXPECT_EQ(agent.GetAgentParam("Speed"_sym), ParameterValue(std::string("fast")));
    EXPECT_EQ(agent.GetAgentParam("Lanes"_sym), ParameterValue(4));
    EXPECT_EQ(agent.GetAgentParam("Loop"_sym), std::nullopt);
    EXPECT_EQ(agent.GetAgentParam("Pitch"_sym), ParameterValue(0.1234567890123456789));
    EXPECT_EQ(agent.GetIntegerParam("Speed"_sym), -1);
    EXPECT_EQ(agent.GetIntegerParam("Count"_sym), 12);
    EXPECT_EQ(agent.GetStringProperty("Label"_sym), "12");
    EXPECT_EQ(agent.GetIntProperty("Label"_sym), std::nullopt);
    EXPECT_EQ(agent.GetStringProperty("Mode"_sym), "fast");
    EXPECT_EQ(agent.GetBoolProperty("Mode"_sym), std::nullopt);
    EXPECT_EQ(agent.GetIntProperty("Mode"_sym), std::nullopt);
    EXPECT_EQ(agent.GetAgentDoubleParamTable("T"_sym), nullptr);
    EXPECT_TRUE(agent.GetAgentUnits("WAIT_UNIT"_sym).empty());
    EXPECT_FALSE(agent.HasAgentUnit(saw.Id(), "WAIT_UNIT"_sym));
    // A default-made symbol is refused as a name both when storing and when reading.
    EXPECT_THROW(agent.AddProperty(Symbol(), 1), ArgumentError);
    EXPECT_THROW(agent.GetDoubleProperty(Symbol()), ArgumentError);
}

TEST_F(BaseAgentTest, TablesGrowByNameAreReplacedWholeAndAreNotSharedWithACopy)
{
    makeBlanks(1, 5);
    place("weld", welder, 30);
    BaseAgent& agent = inspector();
    AgentParameters& stores = agent.Parameters();
    // "E" has no rows. Adding it leaves no trace: its lookup below gives null, not an empty table.
    const ParameterTables<double> twoRows{{"T"_sym, {{{"x"_sym, 1.0}}, {{"x"_sym, 2.0}}}}, {"E"_sym, {}}};
    stores.AddPropertyTables(twoRows);
    // A second table under a known name is appended row by row, giving 1, 2, 3, 4. The integer
    // table "T" added next goes to a store of its own and does not touch these rows.
    stores.AddPropertyTables(ParameterTables<double>{{"T"_sym, {{{"x"_sym, 3.0}}, {{"x"_sym, 4.0}}}}});
    stores.AddPropertyTables(ParameterTables<int>{{"T"_sym, {{{"n"_sym, 7}}}}});

    const auto column = [](const ParameterTable<double>& rows) {
        List<double> values;
        for (const ParameterRow<double>& row : rows)
            values.push_back(row.At("x"_sym));
        return values;
    };
    ASSERT_TRUE(agent.GetAgentDoubleParamTable("T"_sym));
    EXPECT_EQ(column(*agent.GetAgentDoubleParamTable("T"_sym)), (List<double>{1.0, 2.0, 3.0, 4.0}));
    EXPECT_EQ(agent.GetAgentDoubleParamTable("E"_sym), nullptr);
    EXPECT_EQ(agent.GetAgentIntegerParamTable("T"_sym)->Count(), 1);
    EXPECT_EQ(agent.GetAgentStringParamTable("T"_sym), nullptr);
    complete();

    models::RenderingResult result(models::ExecMode::Minimum);
    const std::unique_ptr<CpnModel> run = model.Clone(result);
    const BaseAgent& copy = *run->GetBaseAgent(agent.Id());
    // Changes the source after cloning; the copy must still read 1.0 in its first row, which it
    // would not if the two shared their rows.
    stores.DblPropertyTables.At("T"_sym).front().Set("x"_sym, 9.0);
    EXPECT_EQ(column(*copy.GetAgentDoubleParamTable("T"_sym)), (List<double>{1.0, 2.0, 3.0, 4.0}));

    // Replacing a table replaces it in all four stores, with empty rows as well.
    stores.SetPropertiesOnTable("T"_sym, {}, {{{"x"_sym, 5.0}}}, {}, {});
    EXPECT_EQ(column(*agent.GetAgentDoubleParamTable("T"_sym)), (List<double>{5.0}));
    ASSERT_TRUE(agent.GetAgentIntegerParamTable("T"_sym));
    EXPECT_TRUE(agent.GetAgentIntegerParamTable("T"_sym)->IsEmpty());
    ASSERT_TRUE(agent.GetAgentStringParamTable("T"_sym));
    EXPECT_TRUE(agent.GetAgentStringParamTable("T"_sym)->IsEmpty());
}

TEST_F(BaseAgentTest, PathsAreCutIntoCellsOfTheStep)
{
    PathLayer& belt =
        *model.Make<PathLayer>("\t3"_sym, "Belt"_sym, "3"_sym, "L"_sym, "BeltConveyor"_sym, ""_sym, nullptr, model);
    belt.AddProperty("Pitch"_sym, 4.0);
    // A decoy: if the belt took its step from "Length", the path of 10 would fall into ten cells.
    // The conveyor model takes "Pitch" instead.
    belt.AddProperty("Length"_sym, 1.0);
    belt.AddProperty("Speed"_sym, 2.0);
    CpnPlace from("from"_sym, MakeRef<CpnLocation>(0.0, 0.0), 1);
    CpnPlace to("to"_sym, MakeRef<CpnLocation>(10.0, 0.0), 1);

    struct Case
    {
        double Limit;
        double FiringTime;
    };
    // A length of 10 at a pitch of 4 makes 2.5 steps, rounded up to 3 cells of 3.33333, kept to
    // five decimals. With a limit of 0 the belt's speed of 2 holds and a cell takes 1.666665; with
    // a limit of 1 it takes 3.33333.
    for (const Case& each : {Case{0.0, 1.666665}, Case{1.0, 3.33333}}) {
        const std::string name = fmt::format("belt{}", each.Limit);
        CpnTransition& first = *belt.createPathPetrinet(from, to, name, each.Limit, "", "");
        EXPECT_EQ(first.Name(), Symbol(name + ".agnt.trn.1"));
        EXPECT_DOUBLE_EQ(first.FiringTime(), each.FiringTime);
        ASSERT_EQ(first.OutArcs().Count(), 1);
        const CpnPlace& cell = *first.OutArc(0).Place();
        EXPECT_EQ(cell.Name(), Symbol(name + ".agnt.plc.1"));
        EXPECT_DOUBLE_EQ(cell.Location()->X(), 3.33333);
        EXPECT_EQ(cell.Capacity(), 1);
    }
    // Three cells: two places between the ends, three transitions, for each of the two paths.
    EXPECT_EQ(belt.Places().Count(), 4);
    EXPECT_EQ(belt.Transitions().Count(), 6);
    // The path ends at the caller's own place object, not at a copy of it.
    EXPECT_EQ(belt.Transitions().back()->OutArc(0).Place(), &to);
}

/// A belt of whole pitches has as many cells, each the room of one part, even where its length carries rounding noise.
TEST_F(BaseAgentTest, APathOfWholeStepsHasNoCellForTheNoiseOfItsLength)
{
    PathLayer& belt =
        *model.Make<PathLayer>("\t3"_sym, "Belt"_sym, "3"_sym, "L"_sym, "BeltConveyor"_sym, ""_sym, nullptr, model);
    belt.AddProperty("Pitch"_sym, 0.1);
    belt.AddProperty("Speed"_sym, 1.0);

    struct Case
    {
        double FromX;
        double ToX;
        int Cells;
    };
    // In doubles, 0.4 minus 0.1 lies just above 0.3, so plain rounding up would add a fourth cell.
    // 0.7 divided by 0.1 lies just below 7, so cutting off would lose one. 0.45 is a real
    // remainder, 4.5 steps, and still gets its fifth cell.
    for (const Case& each : {Case{0.1, 0.4, 3}, Case{0.0, 0.7, 7}, Case{0.0, 0.45, 5}}) {
        CpnPlace from("from"_sym, MakeRef<CpnLocation>(each.FromX, 0.0), 1);
        CpnPlace to("to"_sym, MakeRef<CpnLocation>(each.ToX, 0.0), 1);
        // The belt keeps the transitions of earlier rounds, so the cells of one path are found as
        // the growth of the count.
        const int before = belt.Transitions().Count();
        belt.createPathPetrinet(from, to, fmt::format("belt{}", each.ToX), 0.0, "", "");
        EXPECT_EQ(belt.Transitions().Count() - before, each.Cells) << each.FromX << " to " << each.ToX;
    }
}

TEST_F(BaseAgentTest, APathKeepsTheWholeDegreesOfItsDirectionAndNeedsAPositiveStep)
{
    PathLayer& cart =
        *model.Make<PathLayer>("\t4"_sym, "Cart"_sym, "4"_sym, "L"_sym, "AGV_Scheduled"_sym, ""_sym, nullptr, model);
    cart.AddProperty("Length"_sym, 100.0);
    cart.AddProperty("Speed"_sym, 0.0);
    CpnPlace from("from"_sym, MakeRef<CpnLocation>(0.0, 0.0), 1);
    // Chosen so that the path climbs at 30 degrees. Going through the tangent and back can land a
    // hair below 30, where cutting off would yield 29; the tag must be 30.
    const double rise = std::tan(30.0 * 0.017453292519943295) * 10.0;
    CpnPlace up("up"_sym, MakeRef<CpnLocation>(10.0, rise), 1);
    CpnPlace same("same"_sym, MakeRef<CpnLocation>(0.0, 0.0), 1);

    const CpnTransition& climb = *cart.createPathPetrinet(from, up, "climb", 5.0, "", "");
    EXPECT_EQ(climb.Tag(), 30);
    // A speed of zero gives a firing time of zero instead of a division by zero.
    EXPECT_EQ(climb.FiringTime(), 0.0);
    // Start and end coincide, so there is neither a length nor a direction. The path still gets a
    // transition that leads straight to the end place, with a tag of 0.
    const CpnTransition& stay = *cart.createPathPetrinet(from, same, "stay", 5.0, "", "");
    EXPECT_EQ(stay.Tag(), 0);
    EXPECT_EQ(stay.OutArc(0).Place(), &same);

    // Replaces the step of 100. The number of cells comes from dividing by the step, so zero is
    // refused, with the agent and the property named in the message.
    cart.AddProperty("Length"_sym, 0.0);
    EXPECT_THAT([&] { cart.createPathPetrinet(from, up, "flat", 5.0, "", ""); },
                testing::ThrowsMessage<Error>(
                    testing::AllOf(testing::HasSubstr("Cart(\t4)"), testing::HasSubstr("\"Length\""))));
}

TEST_F(BaseAgentTest, ACopyKeepsTheTablesButNotTheHeldBackParts)
{
    makeBlanks(1, 5);
    place("weld", welder, 30);
    BaseAgent& agent = inspector();
    // Left in the source on purpose: the hold belongs to a single pass of the guard, and the copy
    // must start without it.
    agent.AddToDisableTransportParts("blank"_sym, 3);
    agent.AddProperty("Speed"_sym, 2.0);
    complete();

    models::RenderingResult result(models::ExecMode::Minimum);
    const std::unique_ptr<CpnModel> run = model.Clone(result);
    BaseAgent& copy = *run->GetBaseAgent(agent.Id());
    EXPECT_NE(&copy, &agent);
    // The cloned plug-in writes to the same record, so a count of 1 shows that cloning the model
    // does not initialize it again.
    EXPECT_EQ(record->Initialized, 1);
    EXPECT_TRUE(copy.DisableTransportTokens().IsEmpty());
    EXPECT_EQ(copy.GetPartProcTable("blank"_sym, saw.Id()), agent.GetPartProcTable("blank"_sym, saw.Id()));
    EXPECT_EQ(copy.GetProcessRelatedPlaceIDs("weld"_sym), (List<Symbol>{welder.Id()}));
    EXPECT_EQ(copy.GetAgentParam("Speed"_sym), ParameterValue(2.0));
    // The copied transitions have to point back to the copied agent; with the old owner, their
    // guards would act on the source model.
    EXPECT_EQ(copy.TransitionAt(0).Owner(), &copy);
    EXPECT_EQ(copy.PlugInResult(), "report");
}

TEST_F(BaseAgentTest, ANodeAndItsPortsShareOneNodeAlsoInACopy)
{
    makeBlanks(1, 5);
    place("weld", welder, 30);
    const auto spot = MakeRef<CpnLocation>(4.0, 2.0);
    model.Locations().Set("N"_sym, spot);
    // An agent node is derived from the graph node of the same name, so this one has to exist
    // first. "M" below has none, and asking for it creates no agent node.
    model.PathManager().CreateGraphNodeIfNA("N"_sym, "n"_sym, "7"_sym, "L"_sym, 1, spot, model);
    BaseAgent& agent = inspector();
    agent.CreateAgentNodeOfMappedPorts("N"_sym, {"P1"_sym, "P2"_sym});
    agent.CreateAgentNodeOfMappedPorts("M"_sym, {});
    // The nodes were made after inspector() had registered the agent's elements, so registering is
    // repeated to bring in the node's place.
    model.RegisterCpnElements(agent);
    complete();

    // Three keys, "N", "P1" and "P2", lead to one and the same node object.
    ASSERT_EQ(agent.Nodes().Count(), 3);
    const AgentNode& node = *agent.GetAgentNode("N"_sym);
    // The id joins "L", the agent's id "\t0", a dot and the graph node's "7". Name and output id
    // start from the agent's output id "0" instead, giving "0.n" and "0.7".
    EXPECT_EQ(node.Id(), "L\t0.7"_sym);
    EXPECT_EQ(node.Name(), "0.n"_sym);
    EXPECT_EQ(node.OutputId(), "0.7"_sym);
    EXPECT_EQ(agent.GetAgentNode("P2"_sym).Get(), &node);
    EXPECT_EQ(node.Place()->Capacity(), 1);
    EXPECT_EQ(node.Place()->Owner().Get(), &node);
    EXPECT_EQ(agent.GetAgentNode("M"_sym), nullptr);

    models::RenderingResult result(models::ExecMode::Minimum);
    const std::unique_ptr<CpnModel> run = model.Clone(result);
    const BaseAgent& copy = *run->GetBaseAgent(agent.Id());
    ASSERT_EQ(copy.Nodes().Count(), 3);
    const Ptr<AgentNode> copied = copy.GetAgentNode("N"_sym);
    EXPECT_NE(copied.Get(), &node);
    // Cloning key by key would give three nodes; the ports must still meet in one, and its place
    // must belong to that new node.
    EXPECT_EQ(copy.GetAgentNode("P1"_sym), copied);
    EXPECT_EQ(copy.GetAgentNode("P2"_sym), copied);
    EXPECT_EQ(copied->NodeId(), "P2"_sym);
    EXPECT_EQ(copied->Place()->Owner().Get(), copied.Get());
}

TEST_F(BaseAgentTest, ALifeCycleAgentWhoseConditionFailsTakesNothing)
{
    makeBlanks(1, 5);
    place("weld", welder, 30);
    struct Refusing final : OneGoalPlugIn
    {
        using OneGoalPlugIn::OneGoalPlugIn;
        // The condition is checked before any routing, so refusing here keeps Asked at zero and
        // the blank in its place.
        bool IsSatisfyCondition(IAgent&, IStation&) override { return false; }
    };
    BaseAgent& agent = inspector("LCS_VC_AGENT"_sym, MakeRef<Refusing>(welder.Id(), record));
    // Has no plug-in at all, which the guard reports by throwing, in contrast to the quiet refusal
    // of a plug-in whose condition fails.
    BaseAgent& lost =
        *model.Make<BaseAgent>("\t5"_sym, "Lost"_sym, "5"_sym, "L"_sym, "ConsumerModel"_sym, ""_sym, nullptr, model);
    lost.CreateAgentTransportTunnel();
    complete();
    const Ref<CpnToken> blank = blankAtSaw();

    EXPECT_EQ(evaluate(agent, 0.0), CpnGuardCode::DisableStartFiring);
    EXPECT_FALSE(blank->IsMoving());
    EXPECT_EQ(record->Asked, 0);

    CpnTransition& start = lost.TransitionAt(BaseAgent::TRANS_STARTMOVE);
    start.AddTarget(*saw.RoutedPlace()->GetOutArc(agent.TransitionAt(BaseAgent::TRANS_STARTMOVE).Name()));
    EXPECT_THAT([&] { lost.StartMovingGuard(start, 0.0); },
                testing::ThrowsMessage<Error>(testing::HasSubstr("Lost(\t5)")));
}

TEST_F(BaseAgentTest, AConsumerModelSelectsAsTheParameterOfItsUnitSays)
{
    makeBlanks(1, 5);
    place("weld", welder, 30);
    WorkStation& bench = station("bench", 20);
    // The agents' nodes at the saw are derived from this graph node, so it has to be there before
    // consumers() is called.
    model.PathManager().CreateGraphNodeIfNA(saw.Id(), saw.Name(), "1"_sym, "L"_sym, 1, saw.Location(), model);
    const auto consumers = [&](std::string_view selector) -> BaseAgent& {
        // The selector becomes part of the id, so that the two agents, and the arcs named after
        // them, stay distinct.
        BaseAgent& agent =
            *model.Make<BaseAgent>(Symbol(fmt::format("\t{}", selector)), "Consumers"_sym, "9"_sym, "L"_sym,
                                   "ConsumerModel"_sym, ""_sym, MakeRef<OneGoalPlugIn>(bench.Id(), record), model);
        agent.CreateAgentNode(saw.Id(), false)->AddPlugInAgentUnit("PARAMETER_SET_UNIT"_sym, agent, model);
        agent.CreateAgentTransportTunnel();
        agent.RegisterTargetTransActs({part("blank", 1)}, saw.Id(), welder.Id(), "cut"_sym, "weld"_sym);
        agent.getAgentUnit("PARAMETER_SET_UNIT"_sym, saw.Id())
            ->Parameters()
            .AddProperty("UNIT_PARAMETER"_sym, std::string(selector));
        return agent;
    };
    // Both plug-ins name the bench as goal. That the part chosen under "sp" ends up at the welder
    // therefore shows that the plug-in's routing was not used for it.
    BaseAgent& retaining = consumers("sp");
    BaseAgent& routing = consumers("default");
    complete();

    // "sp" is "SELECT_PART" for short: the plug-in picks, and the parts go where their next process is placed.
    const Ref<CpnToken> kept = blankAtSaw();
    EXPECT_EQ(evaluate(retaining, 0.0), CpnGuardCode::EnableStartFiring);
    EXPECT_TRUE(kept->IsMoving());
    EXPECT_EQ(kept->RoutedTo(), welder.ReceiveTransition());
    EXPECT_EQ(record->Retained, 1);
    EXPECT_EQ(record->Asked, 0);

    // The earlier blank is already moving, so the second agent needs a new one to decide on. Its
    // selector goes the way of the routing question, which raises Asked to 1.
    const Ref<CpnToken> routed = blankAtSaw();
    EXPECT_EQ(evaluate(routing, 0.0), CpnGuardCode::EnableStartFiring);
    EXPECT_TRUE(routed->IsMoving());
    EXPECT_EQ(record->Asked, 1);

    EXPECT_TRUE(routing.HasAgentUnit(saw.Id(), "PARAMETER_SET_UNIT"_sym));
    EXPECT_FALSE(routing.HasAgentUnit(saw.Id(), "CONDITION_UNIT"_sym));
    EXPECT_EQ(routing.GetAgentUnits("PARAMETER_SET_UNIT"_sym).size(), 1u);
}

TEST_F(BaseAgentTest, ProductSelectionRemembersTheDestinationOfEachPartName)
{
    makeBlanks(1, 5);
    place("weld", welder, 30);
    model.PathManager().CreateGraphNodeIfNA(saw.Id(), saw.Name(), "1"_sym, "L"_sym, 1, saw.Location(), model);
    BaseAgent& agent = inspector("LCS_VC_AGENT"_sym);
    agent.CreateAgentNode(saw.Id(), false)->AddPlugInAgentUnit("SELECT_PRODUCT_UNIT"_sym, agent, model);
    complete();

    const Ref<CpnToken> blank = blankAtSaw();
    const auto stray = MakeRef<CpnToken>("offcut"_sym, model.NextTokenCount(), CpnTokenType::Part);
    // A part name that the registered transport does not carry, so the agent finds no destination
    // for it.
    stray->SetPartItem(MakeRef<PartInfo>("offcut"_sym, "cut"_sym, ""_sym));
    saw.RoutedPlace()->Add(stray, false);
    EXPECT_EQ(evaluate(agent, 0.0), CpnGuardCode::EnableStartFiring);

    // The offcut goes nowhere that the agent knows of, and leaves all the same: it is filed at no station.
    EXPECT_TRUE(blank->IsMoving());
    EXPECT_TRUE(stray->IsMoving());
    EXPECT_EQ(blank->RoutedTo(), welder.ReceiveTransition());
    EXPECT_EQ(stray->RoutedTo(), nullptr);
    // The offcut gets an entry too, with a null station, which the table form below shows as a
    // default symbol. Readers of the routings must expect null for a part that is present.
    ASSERT_EQ(agent.PartRoutings().Count(), 2);
    EXPECT_EQ(agent.PartRoutings().At("blank"_sym).Get(), &welder);
    EXPECT_EQ(agent.PartRoutings().At("offcut"_sym), nullptr);
    EXPECT_EQ(agent.PartRoutingTable(),
              (List<std::pair<Symbol, Symbol>>{{"blank"_sym, welder.Id()}, {"offcut"_sym, Symbol()}}));
    EXPECT_EQ(record->Asked, 0);

    models::RenderingResult result(models::ExecMode::Minimum);
    const std::unique_ptr<CpnModel> run = model.Clone(result);
    const BaseAgent& copy = *run->GetBaseAgent(agent.Id());
    // The routings hold pointers to stations, so cloning has to translate them to the stations of
    // the copy and keep null as null.
    EXPECT_EQ(copy.PartRoutings().At("blank"_sym), run->GetStation(welder.Id()));
    EXPECT_EQ(copy.PartRoutings().At("offcut"_sym), nullptr);
}

/// A bench welds blanks as well and comes first among the stations of the weld, but the agent carries blanks from the
/// saw only to the welder: a part it starts goes there, whether the agent or its plug-in chose the part. Filed at the
/// bench, it would stay with the agent for good, since nothing of the bench takes parts in from it.
TEST_F(BaseAgentTest, APartTheAgentStartsGoesWhereItsTransportFromTheStationUnloads)
{
    makeBlanks(1, 5);
    WorkStation& bench = station("bench", 20);
    // Placed before the welder on purpose: this order makes the bench the first station of the
    // weld, which a lookup by process alone would pick.
    place("weld", bench, 30);
    place("weld", welder, 30);
    model.PathManager().CreateGraphNodeIfNA(saw.Id(), saw.Name(), "1"_sym, "L"_sym, 1, saw.Location(), model);
    BaseAgent& handing = inspector("LCS_VC_AGENT"_sym);
    handing.CreateAgentNode(saw.Id(), false)->AddPlugInAgentUnit("SELECT_PRODUCT_UNIT"_sym, handing, model);
    // Built by hand, since inspector() gives a fixed id and this test needs two agents in one
    // model. The steps are the same: tunnel, transport, filing, registering.
    BaseAgent& retaining = *model.Make<BaseAgent>("\tsp"_sym, "Retainer"_sym, "1"_sym, "L"_sym, "ConsumerModel"_sym,
                                                  ""_sym, MakeRef<OneGoalPlugIn>(welder.Id(), record), model);
    retaining.CreateAgentTransportTunnel();
    retaining.RegisterTargetTransActs({part("blank", 1)}, saw.Id(), welder.Id(), "cut"_sym, "weld"_sym);
    model.BaseAgents().Add(retaining.Id(), retaining);
    model.RegisterCpnElements(retaining);
    retaining.CreateAgentNode(saw.Id(), false)->AddPlugInAgentUnit("PARAMETER_SET_UNIT"_sym, retaining, model);
    retaining.getAgentUnit("PARAMETER_SET_UNIT"_sym, saw.Id())
        ->Parameters()
        .AddProperty("UNIT_PARAMETER"_sym, std::string("SP"));
    complete();

    for (BaseAgent* agent : {&handing, &retaining}) {
        SCOPED_TRACE(agent->Name().Text());
        // A fresh blank for each agent, because the one before is already on its way.
        const Ref<CpnToken> blank = blankAtSaw();
        EXPECT_EQ(evaluate(*agent, 0.0), CpnGuardCode::EnableStartFiring);
        EXPECT_TRUE(blank->IsMoving());
        EXPECT_EQ(blank->RoutedTo(), welder.ReceiveTransition());
    }
    EXPECT_EQ(handing.PartRoutings().At("blank"_sym).Get(), &welder);
    // From a station that it carries nothing from to either, the first station of the weld.
    EXPECT_EQ(handing.CarriedDestination("weld"_sym, welder.Id()).Get(), &bench);

    models::RenderingResult result(models::ExecMode::Minimum);
    const std::unique_ptr<CpnModel> run = model.Clone(result);
    EXPECT_EQ(run->GetBaseAgent(retaining.Id())->CarriedDestination("weld"_sym, saw.Id()),
              run->GetStation(welder.Id()));
}

TEST_F(BaseAgentTest, PlugInActivitiesAreFiledByStationAndPartAndRebuiltInACopy)
{
    makeBlanks(1, 5);
    place("weld", welder, 30);
    BaseAgent& agent = inspector("Select_Condition_Set_Agent"_sym);
    Worker& mover = worker("mover", 0);
    Activity& transport = carry("move blanks", welder, {{{&mover}}}, {});
    complete();
    // The activities are made from the transport task and then connected; after that they can be
    // found by the station they load at and the part they carry.
    agent.CreateTransportActivities(transport);
    agent.ConnectToBasePlugInActivities();

    const List<Ptr<IActivity>> offered = agent.GetTransportActivities(saw.Id(), "blank"_sym);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0]->StationId(), saw.Id());
    EXPECT_EQ(offered[0]->NextStationId(), welder.Id());
    EXPECT_EQ(offered[0]->ProcessId(), "cut"_sym);
    EXPECT_EQ(offered[0]->NextProcessId(), "weld"_sym);
    // Nothing is filed under the welder, the unloading end, just as with registered transports.
    EXPECT_TRUE(agent.GetTransportActivities(welder.Id(), "blank"_sym).empty());
    EXPECT_TRUE(agent.IsTargetPartToken("blank"_sym, saw.Id()));

    models::RenderingResult result(models::ExecMode::Minimum);
    const std::unique_ptr<CpnModel> run = model.Clone(result);
    const Ptr<const SlotSet<Ptr<BasePlugInActivity>>> copies =
        run->GetBaseAgent(agent.Id())->FindTransportActivities(saw.Id(), "blank"_sym);
    ASSERT_TRUE(copies);
    ASSERT_EQ(copies->Count(), 1);
    // The copied entry must wrap the activity of the cloned model with the same id, not the one of
    // the source.
    EXPECT_EQ(&(*copies->begin())->Activity(), run->GetActivity(transport.Id()).Get());
}

TEST_F(BaseAgentTest, LeavingANodeSetsItsLoadPointsIdlingAndUnitsAreFiledByType)
{
    for (const auto& [id, x] : {std::pair{"N"_sym, 0.0}, std::pair{"M"_sym, 10.0}}) {
        const auto spot = MakeRef<CpnLocation>(x, 0.0);
        model.Locations().Set(id, spot);
        model.PathManager().CreateGraphNodeIfNA(id, id, id, "L"_sym, 1, spot, model);
    }
    PathLayer& belt =
        *model.Make<PathLayer>("\t8"_sym, "Belt"_sym, "8"_sym, "L"_sym, "BeltConveyor"_sym, ""_sym, nullptr, model);
    belt.AddProperty("Pitch"_sym, 4.0);
    belt.AddProperty("Speed"_sym, 1.0);
    // Nodes 10 apart and a pitch of 4 give three cells, so the belt has a transition in mid-path
    // to compare with the one that leaves the node.
    belt.createCpnPath("A1"_sym, 0.0, "N"_sym, "M"_sym, "", "");
    AgentNode& node = *belt.GetAgentNode("N"_sym);
    node.AddPlugInAgentUnit("LOAD/UNLOAD_UNIT"_sym, belt, model);
    node.AddPlugInAgentUnit("CONDITION_UNIT"_sym, belt, model);

    const Ptr<const List<Ptr<AgentUnit>>> loadPoints = belt.getAgentUnits("LOAD/UNLOAD_UNIT"_sym);
    ASSERT_TRUE(loadPoints);
    ASSERT_EQ(loadPoints->Count(), 1);
    AgentUnit& loadPoint = *loadPoints->front();
    AgentUnit& condition = *belt.getAgentUnits("CONDITION_UNIT"_sym)->front();
    // Filing does not look for duplicates: the same unit again makes two entries under its type,
    // while a null is ignored. The table counts types, so it stays at 2.
    belt.AddAgentUnit(&condition);
    belt.AddAgentUnit(nullptr);
    EXPECT_EQ(belt.getAgentUnits("CONDITION_UNIT"_sym)->Count(), 2);
    EXPECT_EQ(belt.UnitTable().Count(), 2);

    const CpnTransition& first = *node.Path().At("A1"_sym);
    EXPECT_EQ(first.Name(), "\t8.N-M.agnt.trn.1"_sym);
    // This arc comes from a cell within the path, not from the node, so the load point keeps its
    // finished state.
    belt.updateUnitStatus(belt.Transitions()[1]->InpArc(0), 0.0);
    EXPECT_TRUE(loadPoint.IsFinishedWork());
    // The first transition draws from the node's own place. Leaving it resets the load point, but
    // not the condition unit at the same node.
    belt.updateUnitStatus(first.InpArc(0), 0.0);
    EXPECT_FALSE(loadPoint.IsFinishedWork());
    EXPECT_TRUE(condition.IsFinishedWork());
}

TEST_F(BaseAgentTest, AGroupSelectionStartsEveryPartOfItsGroupsAndRefusesAMissingOne)
{
    makeBlanks(1, 5);
    place("weld", welder, 30);
    model.PathManager().CreateGraphNodeIfNA(saw.Id(), saw.Name(), "1"_sym, "L"_sym, 1, saw.Location(), model);
    BaseAgent& agent = inspector("ConsumerModel"_sym);
    agent.CreateAgentNode(saw.Id(), false)->AddPlugInAgentUnit("SELECT_GROUP_PART_UNIT"_sym, agent, model);
    complete();

    const Ref<CpnToken> first = blankAtSaw();
    const Ref<CpnToken> second = blankAtSaw();
    EXPECT_EQ(evaluate(agent, 0.0), CpnGuardCode::EnableStartFiring);
    EXPECT_TRUE(first->IsMoving());
    EXPECT_TRUE(second->IsMoving());
    // Both blanks start in a single pass and are listed together as targets of the one outgoing
    // arc.
    EXPECT_EQ(agent.TransitionAt(BaseAgent::TRANS_STARTMOVE).OutArc(0).Target().size(), 2u);

    // Reaches the plug-in already inside the agent, through the shared record. The new blank gives
    // the guard something to offer, so the group becomes one real token followed by a null, and
    // the guard throws at it.
    record->ReturnsNothingReal = true;
    blankAtSaw();
    EXPECT_THAT([&] { evaluate(agent, 1.0); },
                testing::ThrowsMessage<Error>(testing::HasSubstr(
                    "IToken(= null) is returned from 'SelectGroupPartLogic' method. Id = Inspector,\t0")));
}

} // namespace
} // namespace quorvik::engine
