/*
 * Calls the services a model offers to plug-in agents and compares their answers with small worked
 * cases. The fixture puts one station with two ports and two free points into a model, and a stub
 * owner standing at F takes the agent's place. Most tests build an AgentAction by hand, pass it to
 * the model together with the owner, and change it step by step to see the answer turn. Others let
 * the model create the actions from a bill of processes, or call a static calculation that needs
 * no model at all.
 */
#include "engine/elements/production/bom/part.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/process_definition.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/transport/paths/port.h"
#include "engine/kernel/cpn_location.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/contracts/agent_action.h"
#include "engine/plugins/contracts/conversion_records.h"
#include "engine/plugins/contracts/i_plug_in_agent_owner.h"
#include "engine/plugins/contracts/i_start_action_condition.h"
#include "support/errors.h"

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

using testing::ElementsAre;
using testing::Optional;
using enum AgentActionCode;

/// A host that stands at one point and knows nothing else.
class StandingOwner final : public IPlugInAgentOwner
{
public:
    explicit StandingOwner(Symbol workPoint) : _workPoint(workPoint) {}

    std::optional<std::string> GetStringParameter(Symbol) const override { return {}; }
    std::optional<double> GetDoubleParameter(Symbol) const override { return {}; }
    std::optional<int> GetIntParameter(Symbol) const override { return {}; }
    std::optional<bool> GetBoolParameter(Symbol) const override { return {}; }
    Ptr<const ParameterTable<bool>> GetBoolParametersOfTable(Symbol) const override { return {}; }
    Ptr<const ParameterTable<std::string>> GetStringParametersOfTable(Symbol) const override { return {}; }
    Ptr<const ParameterTable<double>> GetDoubleParametersOfTable(Symbol) const override { return {}; }
    Ptr<const ParameterTable<int>> GetIntParametersOfTable(Symbol) const override { return {}; }

    Symbol Id() const override { return "agent"_sym; }
    Symbol Name() const override { return "agent"_sym; }
    // Distances in the selection values are measured from this point, so the place given to the
    // constructor decides them.
    Symbol WorkPoint() const override { return _workPoint; }
    Ref<AgentAction> PreviousAction() const override { return {}; }
    Ref<AgentAction> CurrentAction() const override { return {}; }
    // The interface hands out a reference to the schedule, so the stub has to own a list even
    // though it never fills it itself.
    List<Ref<AgentAction>>& ActionSchedule() override { return _schedule; }
    void AddAction(const Ref<AgentAction>&, double) override {}
    void InsertAction(int, const Ref<AgentAction>&) override {}
    void CreateMoveAndRotateActions(const List<Symbol>&) override {}
    void UpdateAgentStatusCode(AgentStatusCode, double, Symbol) override {}
    bool IsCurrentStatus(AgentStatusCode) const override { return false; }
    AgentStatusCode GetAgentStatusCode(const AgentAction&) const override { return {}; }
    void StartWorktime(double) override {}
    void EndWorktime(double) override {}
    void UpdateParameter(Symbol, const ParameterValue&) override {}
    // The reserved and the loaded parts share one table, so a part entered as reserved would also
    // appear as loaded.
    PartTable& ReservedLoadPartTable() override { return _parts; }
    const PartTable& ReservedLoadPartTable() const override { return _parts; }
    const PartTable& LoadedPartTable() const override { return _parts; }
    bool HasLoadedParts() const override { return false; }
    int CountLoadedPart(Symbol) const override { return 0; }

private:
    Symbol _workPoint;
    List<Ref<AgentAction>> _schedule;
    PartTable _parts;
};

/// A condition that is met from a fixed time on.
class StartAt final : public IStartActionCondition
{
public:
    explicit StartAt(double time) : _time(time) {}

    bool HasInventoryCondition() const override { return false; }
    // The model is not needed, because the condition refers to nothing in it; the copy only has to
    // keep the time.
    Ref<IStartActionCondition> Clone(INvnModel&) const override { return MakeRef<StartAt>(_time); }
    // The bound is included: a condition set to 50 is met at exactly 50.
    bool IsSatisfyCondition(double time) override { return time >= _time; }
    double GetNextStartTime() const override { return _time; }
    void UpdateCondition(double) override {}

private:
    double _time;
};

/// Station S with the ports P1 and P2, and a free point F, on one layout.
class PlugInServicesTest : public testing::Test
{
protected:
    PlugInServicesTest()
    {
        model.WorkStations().Add(station.Id(), station);
        for (const auto& [id, x] : {std::pair{"P1"_sym, 3.0}, {"P2"_sym, 30.0}}) {
            // A port is entered twice, as an object in the model and as an id at its station. The
            // station gets P1 before P2, the order in which the ids are expected back.
            model.Ports().Add(id, model.Make<Port>(id, id, id, x, 4.0, &station, model));
            station.AddPortId(id);
        }
        model.Locations().Set("F"_sym, MakeRef<CpnLocation>(0.0, 0.0));
        // G lies 10 away from F, since 6 and 8 are the sides of a right triangle with hypotenuse
        // 10. The distance and move tests rely on this number.
        model.Locations().Set("G"_sym, MakeRef<CpnLocation>(6.0, 8.0));
    }

    // Without a priority the action carries no PR value at all, which is a different case from a
    // priority of 0 set on purpose.
    static Ref<AgentAction> action(AgentActionCode code, Symbol workPoint, std::optional<double> priority = {})
    {
        auto made = MakeRef<AgentAction>(code, workPoint);
        if (priority)
            made->AddSelectTypeValue(PlugInSelectType::PR, *priority);
        return made;
    }

    // The model must be declared before the station, because members are initialised in order of
    // declaration and the station is made by the model.
    CpnModel model{{.Seed = 5, .Period = 1000}};
    WorkStation& station =
        *model.Make<WorkStation>("S"_sym, "S"_sym, "L"_sym, "S"_sym, 2, -1, -1, 1, 0.0, 0.0, 1.0, 1.0, "", "", model);
    StandingOwner owner{"F"_sym};
};

TEST_F(PlugInServicesTest, StationsAnswerForTheirPortsAndTheLayoutForItsPoints)
{
    EXPECT_THAT(model.GetPortIdsOnStation("S"_sym), Optional(ElementsAre("P1"_sym, "P2"_sym)));
    // Only a station lists ports, not a port of it.
    EXPECT_EQ(model.GetPortIdsOnStation("P1"_sym), std::nullopt);
    EXPECT_THAT(model.GetLocationOnLayout("G"_sym), Optional(std::pair{6.0, 8.0}));
    EXPECT_EQ(model.GetLocationOnLayout("nowhere"_sym), std::nullopt);
    // For a name the model does not know the answer is true rather than an error, so a caller
    // cannot tell finished from unknown by it.
    EXPECT_TRUE(model.IsCompletedTransportAndProduction("nowhere"_sym, "A"_sym));
}

TEST_F(PlugInServicesTest, AnUnloadFitsWhenTheBufferHasRoomForAllItsLotsTogether)
{
    // The action names a port, not the station; the room that counts is that of the station the
    // port belongs to.
    const Ref<AgentAction> unload = action(Unload, "P2"_sym);
    EXPECT_TRUE(model.CanExecuteUnloadAction(owner, *unload)) << "nothing to carry";
    // The station holds two parts at most; without sizes a lot is one piece.
    unload->TransportWorks.push_back({.PartId = "A"_sym});
    EXPECT_TRUE(model.CanExecuteUnloadAction(owner, *unload));
    unload->TransportWorks.push_back({.PartId = "B"_sym});
    EXPECT_TRUE(model.CanExecuteUnloadAction(owner, *unload)) << "two lots of one for two places";
    unload->TransportWorks.push_back({.PartId = "C"_sym});
    EXPECT_FALSE(model.CanExecuteUnloadAction(owner, *unload)) << "a third lot has no place left";

    // Builds a new action on each call, so the lots of one check do not add to those of the next.
    const auto fits = [this](std::initializer_list<PlugInTransportWork> works) {
        const Ref<AgentAction> lots = action(Unload, "P2"_sym);
        lots->TransportWorks = List<PlugInTransportWork>(works);
        return model.CanExecuteUnloadAction(owner, *lots);
    };
    // A minimum quantity above one makes the lot count for that many pieces: two pieces just fill
    // the two places.
    EXPECT_TRUE(fits({{.PartId = "B"_sym, .MinQuantity = 2}}));
    // The full quantity of 3 decides here, although the minimum of 1 would fit.
    EXPECT_FALSE(fits({{.PartId = "C"_sym, .Quantity = 3, .MinQuantity = 1}}));
    EXPECT_FALSE(fits({{.PartId = "A"_sym}, {.PartId = "B"_sym, .MinQuantity = 2}})) << "three pieces for two places";
    // A part with a room of its own fits its lots together in that room as well.
    station.Buffer().SetSizePerParts("A"_sym, 1, true);
    EXPECT_TRUE(fits({{.PartId = "A"_sym}, {.PartId = "B"_sym}}));
    // Two pieces would pass the limit of the whole station, as A and B just did, so it is A's own
    // room of one that refuses them.
    EXPECT_FALSE(fits({{.PartId = "A"_sym}, {.PartId = "A"_sym}})) << "two of A for its one place";

    const Ref<AgentAction> astray = action(Unload, "nowhere"_sym);
    // The action has no lots, yet it fails where the empty unload at P2 was accepted: the port is
    // needed even when there is nothing to carry.
    EXPECT_THROW(model.CanExecuteUnloadAction(owner, *astray), NullError);
}

TEST_F(PlugInServicesTest, TheSelectionValueIsTheSmallestAlongTheChain)
{
    const Ref<AgentAction> load = action(Load, "G"_sym, 5);
    const Ref<AgentAction> unload = action(Unload, "F"_sym);
    // The owner stands at F and the load waits at G, so the distance is 10.
    EXPECT_THAT(model.CalculateSelectVolumn(owner, *load, PlugInSelectType::ND), Optional(10.0));
    EXPECT_THAT(model.CalculateSelectVolumn(owner, *unload, PlugInSelectType::PR), Optional(0.0)) << "no priority";
    // An amount of work is known only where parts are unloaded.
    EXPECT_EQ(model.CalculateSelectVolumn(owner, *load, PlugInSelectType::LW), std::nullopt);
    EXPECT_EQ(model.CalculateSelectVolumn(owner, *load, PlugInSelectType::SW), std::nullopt);

    load->NextAgentAction = unload;
    // The unload lies where the owner stands, so the chain gives the smaller of 10 and 0. Both
    // distances count from the owner; measured from G, the second would be 10 as well.
    EXPECT_THAT(model.CalculateSelectVolumn(owner, *load, PlugInSelectType::ND), Optional(0.0));
    // An action without a priority counts as 0 and so pulls the whole chain down from 5 to 0.
    EXPECT_THAT(model.CalculateSelectVolumn(owner, *load, PlugInSelectType::PR), Optional(0.0));
    unload->AddSelectTypeValue(PlugInSelectType::PR, 7);
    // Now the smaller of 5 and 7 is taken, which shows that neither the last action nor the sum
    // decides.
    EXPECT_THAT(model.CalculateSelectVolumn(owner, *load, PlugInSelectType::PR), Optional(5.0));
}

TEST_F(PlugInServicesTest, AnActionWithoutOrPastItsStartConditionMayRun)
{
    const Ref<AgentAction> move = action(Move, "F"_sym);
    EXPECT_TRUE(model.CanExecuteAction(owner, *move, 0));
    // The time passed to CanExecuteAction is what StartAt compares, and 50 against 50 is the
    // earliest moment that passes.
    move->StartActionCondition = MakeRef<StartAt>(50);
    EXPECT_TRUE(model.CanExecuteAction(owner, *move, 50));
}

TEST_F(PlugInServicesTest, AnOwnerWithoutAHostedAgentGetsNeutralAnswersAndChangesNothing)
{
    const Ref<AgentAction> load = action(Load, "P1"_sym);
    // The stub is an owner by its interface only; no agent hosted by the model stands behind it.
    // Queries then answer with -1, false or null instead of throwing.
    EXPECT_EQ(model.GetExecutedTime(owner, *load), -1);
    EXPECT_FALSE(model.GetPlugInAgentSignal(owner, "ready"_sym));
    EXPECT_EQ(model.GetCurrentFunctionUnitOfPlugInAgent(owner), nullptr);
    EXPECT_EQ(model.CreateBasePlugInFunctionUnitIfNA(owner, "U"_sym, "P1"_sym), nullptr);
    EXPECT_FALSE(model.HasActionOnPlugInFunctionUnit(owner, nullptr));
    // These calls return nothing that could be compared, so the check is that they accept such an
    // owner without throwing.
    EXPECT_NO_THROW(model.UpdatePlugInAgentSignal(owner, 0, "ready"_sym, true));
    EXPECT_NO_THROW(model.UpdateExecutedTime(owner, *load, 5));
    EXPECT_NO_THROW(model.CreateMobileTypePlugInAgentPath(owner, {}, 1, 1, true));
    EXPECT_NO_THROW(model.CreateDirectConnectionTypePlugInAgentPath(owner, "P1"_sym, "P2"_sym, 0));
    EXPECT_EQ(model.GetPlugInAgentManager(nullptr), nullptr) << "no shared path system yet";
}

TEST_F(PlugInServicesTest, ActionsCarryThePartsThatGoFromTheSourceToTheTarget)
{
    PBOM& bom = model.Pbom();
    bom.InsertMasterProduct("Shelf"_sym, 1, 0, false);
    // Cut gives Board to Bend and Chips to Sweep; Bend takes Board from Cut and Screw from Store.
    const auto part = [](Symbol id, Symbol processId) { return MakeRef<Part>(id, id, 1, processId, false); };
    ProcessDefinition cut{.Id = "Cut"_sym, .ProductName = "Shelf"_sym, .Name = "Cut"_sym};
    cut.Outputs = {part("Board"_sym, "Bend"_sym), part("Chips"_sym, "Sweep"_sym)};
    ProcessDefinition bend{.Id = "Bend"_sym, .ProductName = "Shelf"_sym, .Name = "Bend"_sym};
    // Where an input comes from is added separately with AddOutProcess, so Bend knows Cut as the
    // source of Board and Store as the source of Screw.
    for (const auto& [id, from] : {std::pair{"Board"_sym, "Cut"_sym}, {"Screw"_sym, "Store"_sym}})
        bend.Inputs.emplace_back(part(id, "Bend"_sym))->AddOutProcess(from, 1);
    bom.Insert(cut);
    bom.Insert(bend);

    const auto partsOf = [](const AgentAction& made) {
        List<Symbol> ids;
        for (const PlugInTransportWork& work : made.TransportWorks)
            ids.push_back(work.PartId);
        return ids;
    };
    // From Cut to Bend only Board qualifies: Chips leaves Cut for Sweep, and Screw reaches Bend
    // from Store. The given quantity of 4 is kept, and the missing work time becomes 0.
    const Ref<AgentAction> load =
        model.CreateAgentAction(Load, "P1"_sym, "Cut"_sym, "Bend"_sym, "pick"_sym, "lift"_sym, 4, std::nullopt);
    EXPECT_EQ(load->WorkPoint, "P1"_sym);
    EXPECT_EQ(load->Destination, "P1"_sym);
    EXPECT_EQ(load->DeviceBehavior, "lift"_sym);
    EXPECT_THAT(partsOf(*load), ElementsAre("Board"_sym));
    EXPECT_EQ(load->TransportWorks[0].Quantity, 4);
    EXPECT_EQ(load->TransportWorks[0].Worktime, 0);

    // The reverse case: the missing quantity becomes 1 and the given work time of 12 is kept.
    const Ref<AgentAction> unload =
        model.CreateAgentAction(Unload, "P2"_sym, "Cut"_sym, "Bend"_sym, "drop"_sym, "lift"_sym, std::nullopt, 12.0);
    EXPECT_THAT(partsOf(*unload), ElementsAre("Board"_sym));
    EXPECT_EQ(unload->TransportWorks[0].Quantity, 1);
    EXPECT_EQ(unload->TransportWorks[0].Worktime, 12);
    // A rotation carries no parts, so its unknown processes X and Y do no harm, while the load
    // below fails because of the unknown process Paint.
    EXPECT_TRUE(model.CreateAgentAction(Rotate, "P2"_sym, "X"_sym, "Y"_sym, {}, {}, {}, {})->TransportWorks.empty());
    EXPECT_THROW(model.CreateAgentAction(Load, "P1"_sym, "Paint"_sym, "Bend"_sym, {}, {}, {}, {}), ArgumentError);

    const Ref<AgentAction> move = model.CreateMoveAgentAction("F"_sym, "G"_sym, 2.0);
    EXPECT_EQ(move->AgentActionCode, Move);
    EXPECT_EQ(move->Destination, "G"_sym);
    // The goal value is the distance from F to G, 10, and at a speed of 2 the move takes 10 / 2 =
    // 5.
    EXPECT_EQ(move->GoalValue, 10);
    EXPECT_EQ(move->Worktime, 5);
}

TEST(CpnModel, APartialRateScalesTheProductionOfAPartUpwards)
{
    struct Case
    {
        int Count;
        double Rate;
        // Matters for rates above 1: if false, 7 at 1.5 stays 7; if true, it becomes 10.5 and is
        // rounded up to 11.
        bool IsAlwaysScaled;
        int Expected;
    };
    // Fractions always round up: 3 at 0.34 gives 1.02 and so 2, and 10 at 0.9995 gives 9.995 and
    // so 10. Only the first entry names its type; the others are converted to it.
    for (const Case& c : {Case{10, 0.5, false, 5},
                          {3, 0.34, false, 2},
                          {10, 0.9995, false, 10},
                          {10, 0.9995, true, 10},
                          {7, 1.5, true, 11},
                          {7, 1.5, false, 7}}) {
        EXPECT_EQ(CpnModel::CalculateProductionOfPart(c.Count, c.Rate, c.IsAlwaysScaled), c.Expected)
            << c.Count << " at " << c.Rate;
    }
}

} // namespace
} // namespace quorvik::engine
