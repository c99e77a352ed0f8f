/*
 * Drives the vehicle behaviour by hand against fakes and checks what it schedules, reports and
 * does with its charge. The fake model holds units, nodes and repeating handlers; the fake owner
 * holds the property values, the schedule, the current action and the reports. A test usually sets
 * the values, calls Convert and then raises the events an engine would raise, with times of its
 * own choosing. Charge moves through handlers that exist between ActionStarted and ActionEnded and
 * are fired by the model's Repeat, so a drive makes those calls in that order.
 */
#include "engine/plugins/behaviours/advanced_agv2.h"
#include "engine/plugins/contracts/i_start_action_condition.h"
#include "plug_in_fakes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvik::engine::behaviour_testing {
namespace {

class AdvancedAgv2Test : public ::testing::Test
{
protected:
    AdvancedAgv2Test() { agv.SetOwner(&owner); }

    void set(std::string_view name, std::string_view type, std::string_view value)
    {
        owner.Values.Add(Symbol(name), type, value);
    }

    // This describes the unit for the definition only; the unit in the model's layout is a
    // separate object, added with AddUnit.
    static CvPlugInFunctionUnit waitUnit(Symbol node, bool isChargePoint)
    {
        CvPlugInFunctionUnit unit("WAIT_UNIT"_sym, node);
        unit.AddProperty("IsChargePoint"_sym, "BOOL", isChargePoint ? "true" : "false");
        return unit;
    }

    /// Converts with charge points at the nodes, which lie on a line.
    void convertWithChargePoints(std::initializer_list<Symbol> nodes)
    {
        // Each node goes into the definition and into the model, and Convert runs last; values
        // such as PowerConsumption have to be set before this is called.
        CvPlugInAgent definition;
        for (const Symbol node : nodes) {
            definition.CvPlugInAgentUnits.push_back(waitUnit(node, true));
            model.AddUnit("WAIT_UNIT"_sym, node, -1);
        }
        agv.Convert(model, definition);
    }

    // The returned action is the very object held by the unit, so tests can compare it with
    // schedule entries by identity and list it as unready later.
    Ref<AgentAction> addLoad(Symbol station, std::string_view deviceBehavior = {})
    {
        FakeFunctionUnit& unit = model.AddUnit("LOAD_UNIT"_sym, station);
        auto action = MakeRef<AgentAction>(AgentActionCode::Load, station);
        action->SetBehaviors(Symbol(), Symbol(deviceBehavior));
        unit.AddAgentAction(action);
        return action;
    }

    /// Spends charge as a move over `distance` would.
    void drive(double distance)
    {
        auto move = MakeRef<AgentAction>(AgentActionCode::Move, "Far"_sym);
        agv.ActionStarted(model, 0.0, *move);
        // Set between the start and the Repeat, because the handler charges for the growth of this
        // value since its last call. At a PowerConsumption of 10, a distance of 100 costs 10
        // points of charge.
        move->CurrentValue = distance;
        model.Repeat("DecreaseChargeRate"_sym, move, 1.0, 1.0);
        agv.ActionEnded(model, 1.0, *move);
    }

    std::string chargeText() { return agv.GetResultAtIntervalTime(0.0).value(); }

    FakeNvnModel model;
    FakeAgentOwner owner;
    // Declared last, so it is destroyed before the owner whose address it was given.
    AdvancedAgv2 agv;
};

TEST_F(AdvancedAgv2Test, SpeedsAreGivenInMetresPerSecond)
{
    struct Case
    {
        int unitCode;
        double speed;
    };
    // The speeds are 1.5 times 0.001, 1, 100 and 1000, the number of length units in a metre for
    // that code; code 0 is treated like code 2.
    for (const auto& [unitCode, speed] :
         {Case{1, 0.0015}, Case{2, 1.5}, Case{3, 150.0}, Case{4, 1500.0}, Case{0, 1.5}}) {
        FakeNvnModel units;
        units.LengthCode = unitCode;
        AdvancedAgv2 vehicle;
        vehicle.SetOwner(&owner);
        set("MoveSpeed", "DOUBLE", "1.5");
        vehicle.Convert(units, {});
        EXPECT_DOUBLE_EQ(vehicle.GetMovingSpeed(), speed) << unitCode;
    }

    AdvancedAgv2 bare;
    bare.SetOwner(&owner);
    owner.Values.DblProperties.Clear();
    bare.Convert(model, {});
    // With the values cleared there is no MoveSpeed to convert, and -1 marks that, unlike a speed
    // of 0.
    EXPECT_EQ(bare.GetMovingSpeed(), -1.0);
    EXPECT_EQ(bare.Length(), 1.0);
    EXPECT_FALSE(bare.IsEnabledPassing());
    EXPECT_EQ(bare.NextEventTime(), 0.0);
    EXPECT_EQ(bare.OwnerId(), "Agv"_sym);
}

TEST_F(AdvancedAgv2Test, TheFirstPlacedWaitUnitIsTheStartAndOnlyChargePointsAreChargedAt)
{
    set("PowerConsumption", "DOUBLE", "10");
    set("ReturnSetting", "STRING", "NOA");
    CvPlugInAgent definition;
    definition.CvPlugInAgentUnits.push_back({"WAIT_UNIT"_sym, Symbol()}); // a unit the layout has lost
    definition.CvPlugInAgentUnits.push_back({"LOAD_UNIT"_sym, "N1"_sym});
    definition.CvPlugInAgentUnits.push_back(waitUnit("N2"_sym, false));
    definition.CvPlugInAgentUnits.push_back(waitUnit("N3"_sym, true));
    agv.Convert(model, definition);
    // The units are taken in order: the one without a node and the load unit are passed over, so
    // N2 becomes the start although it cannot charge.
    EXPECT_EQ(model.InitialPositions, List<Symbol>{"N2"_sym});

    // Idle away from a wait unit, the vehicle returns to its one charge point.
    owner.Here = "N1"_sym;
    agv.AgentOrUnitSituationChanged(model, 5.0);
    ASSERT_EQ(owner.Schedule.Count(), 1);
    const AgentAction& charge = *owner.Schedule[0];
    EXPECT_EQ(charge.AgentActionCode, AgentActionCode::AgentWork);
    EXPECT_EQ(charge.AgentStatus, "Charging"_sym);
    EXPECT_EQ(charge.WorkPoint, "N3"_sym);
    EXPECT_EQ(charge.Destination, "N3"_sym);
    // Still -1, because the time depends on the charge on arrival and is worked out in
    // ActionStarted.
    EXPECT_EQ(charge.Worktime, -1.0);
    EXPECT_EQ(charge.GoalValue, 100.0);
}

TEST_F(AdvancedAgv2Test, WithoutWaitUnitsTheFirstNodeWithoutUnitBecomesAChargePoint)
{
    set("ReturnSetting", "STRING", "NOA");
    model.AddUnit("LOAD_UNIT"_sym, "N1"_sym);
    CvPlugInAgent definition;
    definition.CvOperationArea.push_back({{"A1"_sym, "A1"_sym}, "L"_sym, {{"N1"_sym, {}}, {"N2"_sym, {}}}});
    agv.Convert(model, definition);

    // Convert has added the missing wait unit to the model itself, after the load unit.
    ASSERT_EQ(model.Units.size(), 2U);
    const FakeFunctionUnit& made = model.Units.back();
    EXPECT_EQ(made.Name(), "WAIT_UNIT"_sym);
    EXPECT_EQ(made.WorkPoint(), "N2"_sym);
    EXPECT_EQ(made.EnableWaitAgentCount(), -1);
    EXPECT_EQ(made.GetBoolParameter("IsChargePoint"_sym), true);
    EXPECT_EQ(model.InitialPositions, List<Symbol>{"N2"_sym});

    owner.Here = "N1"_sym;
    agv.AgentOrUnitSituationChanged(model, 0.0);
    ASSERT_EQ(owner.Schedule.Count(), 1);
    EXPECT_EQ(owner.Schedule[0]->WorkPoint, "N2"_sym);
}

TEST_F(AdvancedAgv2Test, WhenEveryNodeHasAUnitTheVehicleGetsNoWaitUnitAndNoPlace)
{
    set("ReturnSetting", "STRING", "NOA");
    model.AddUnit("LOAD_UNIT"_sym, "N1"_sym);
    CvPlugInAgent definition;
    definition.CvOperationArea.push_back({{"A1"_sym, "A1"_sym}, "L"_sym, {{"N1"_sym, {}}}});
    agv.Convert(model, definition);

    EXPECT_EQ(model.Units.size(), 1U);
    EXPECT_TRUE(model.InitialPositions.IsEmpty());
    owner.Here = "N1"_sym;
    agv.AgentOrUnitSituationChanged(model, 0.0);
    EXPECT_TRUE(owner.Schedule.IsEmpty());
}

TEST_F(AdvancedAgv2Test, TheSelectionKeysRankTheReadyActions)
{
    struct Case
    {
        const char* condition;
        int chosen;
    };
    // Lower values win and case does not matter: under PR, both values of S2, 1 and 0, are below
    // the 2 of S1. The space in "FI, PR" keeps the second key from being recognised, so the first
    // load stays.
    for (const auto& [condition, chosen] :
         {Case{"", 0}, Case{"PR", 1}, Case{"pr", 1}, Case{"ND,PR", 1}, Case{"FI, PR", 0}, Case{"ND", 0}}) {
        FakeNvnModel factory;
        FakeAgentOwner vehicle;
        vehicle.Here = "Wait"_sym;
        if (*condition)
            vehicle.Values.Add("SelectCondition"_sym, "STRING", condition);
        List<Ref<AgentAction>> loads;
        for (const auto& [station, behaviour] : {std::pair{"S1", "LOAD;PR,2"}, std::pair{"S2", "load;pr,1;PR,0"}}) {
            auto load = MakeRef<AgentAction>(AgentActionCode::Load, Symbol(station));
            load->SetBehaviors(Symbol(), Symbol(behaviour));
            factory.AddUnit("LOAD_UNIT"_sym, Symbol(station)).AddAgentAction(load);
            loads.push_back(load);
        }
        AdvancedAgv2 agent;
        agent.SetOwner(&vehicle);
        agent.Convert(factory, {});
        agent.AgentOrUnitSituationChanged(factory, 0.0);

        ASSERT_EQ(vehicle.Schedule.Count(), 1) << condition;
        EXPECT_EQ(vehicle.Schedule[0], loads[chosen]) << condition;
        // A value is put in the action's table only for a key that the vehicle's condition names.
        EXPECT_EQ(loads[0]->SelectConditionTable.Contains(PlugInSelectType::PR), chosen == 1) << condition;
    }
}

// The lower value is better, and the keys are not ranked one after another: a gain in any of them
// is enough. The outcome therefore depends on the order of the candidates. With (3, 1) and (5, 0)
// the later one wins either way round: 0 beats 1, or 3 beats 5.
TEST_F(AdvancedAgv2Test, ACandidateWinsByBeingStrictlyBetterInAnyOneKey)
{
    struct Value
    {
        std::optional<double> fi;
        std::optional<double> sw;
    };
    struct Case
    {
        Value first;
        Value second;
        int chosen;
    };
    const Case cases[] = {
        {{5.0, {}}, {3.0, {}}, 1},   // better first key
        {{3.0, 1.0}, {5.0, 0.0}, 1}, // worse first key, better second
        {{3.0, 1.0}, {3.0, 1.0}, 0}, // equal: the earlier stays
        {{3.0, 2.0}, {3.0, {}}, 1},  // no amount of work beats some
        {{{}, {}}, {1.0, 1.0}, 0},   // the best so far has no values
    };
    for (int i = 0; i < std::ssize(cases); ++i) {
        FakeNvnModel factory;
        FakeAgentOwner vehicle;
        vehicle.Values.Add("SelectCondition"_sym, "STRING", "FI,SW");
        List<Ref<AgentAction>> unloads;
        for (const Value& value : {cases[i].first, cases[i].second}) {
            auto unload = MakeRef<AgentAction>(AgentActionCode::Unload, Symbol("S" + std::to_string(unloads.Count())));
            if (value.fi)
                unload->AddSelectTypeValue(PlugInSelectType::FI, *value.fi);
            if (value.sw)
                unload->AddSelectTypeValue(PlugInSelectType::SW, *value.sw);
            factory.AddUnit("UNLOAD_UNIT"_sym, unload->WorkPoint).AddAgentAction(unload);
            unloads.push_back(unload);
        }
        AdvancedAgv2 agent;
        agent.SetOwner(&vehicle);
        agent.Convert(factory, {});
        agent.AgentOrUnitSituationChanged(factory, 0.0);
        ASSERT_EQ(vehicle.Schedule.Count(), 1) << i;
        EXPECT_EQ(vehicle.Schedule[0], unloads[cases[i].chosen]) << i;
    }
}

// Met at any time and without an inventory part. In that combination the vehicle goes by the
// condition alone and does not ask whether the links of the chain are ready, which the second half
// of the next test uses.
class TimeOnlyCondition final : public IStartActionCondition
{
public:
    bool HasInventoryCondition() const override { return false; }
    Ref<IStartActionCondition> Clone(INvnModel&) const override { return MakeRef<TimeOnlyCondition>(); }
    bool IsSatisfyCondition(double) override { return true; }
    double GetNextStartTime() const override { return 0.0; }
    void UpdateCondition(double) override {}
};

TEST_F(AdvancedAgv2Test, EveryLinkOfAChainMustBeReadyUnlessATimeConditionAloneDecides)
{
    // S1 is listed first and ready itself, but its follow-up is not; S3 is blocked. That leaves
    // S4, the last.
    const Ref<AgentAction> load = addLoad("S1"_sym);
    load->NextAgentAction = MakeRef<AgentAction>(AgentActionCode::Unload, "S2"_sym);
    model.Unready.Add(load->NextAgentAction);
    const Ref<AgentAction> blocked = addLoad("S3"_sym);
    model.Blocked.Add(blocked);
    const Ref<AgentAction> ready = addLoad("S4"_sym);
    agv.Convert(model, {});

    agv.AgentOrUnitSituationChanged(model, 0.0);
    ASSERT_EQ(owner.Schedule.Count(), 1);
    EXPECT_EQ(owner.Schedule[0], ready);

    owner.Schedule.Clear();
    // The follow-up is still unready; only the condition changes the choice back to S1.
    load->StartActionCondition = MakeRef<TimeOnlyCondition>();
    agv.AgentOrUnitSituationChanged(model, 0.0);
    ASSERT_EQ(owner.Schedule.Count(), 1);
    EXPECT_EQ(owner.Schedule[0], load);
}

TEST_F(AdvancedAgv2Test, ChargeIsSpentByDistanceAndAnEmptyBatteryStopsTheVehicle)
{
    set("PowerConsumption", "DOUBLE", "10");
    agv.Convert(model, {});
    EXPECT_EQ(agv.AssetInfoProperty(), "Charging:100");

    // Each evaluation charges only what the move has covered since the last.
    auto move = MakeRef<AgentAction>(AgentActionCode::Move, "N1"_sym);
    agv.ActionStarted(model, 0.0, *move);
    move->CurrentValue = 30.0;
    model.Repeat("DecreaseChargeRate"_sym, move, 15.0, 15.0);
    move->CurrentValue = 50.0;
    model.Repeat("DecreaseChargeRate"_sym, move, 25.0, 10.0);
    // No distance was added since the last call, so this one costs nothing: 30 and 20 more make
    // 50, or 5 points. Charging the whole value at each call would leave 87.
    model.Repeat("DecreaseChargeRate"_sym, move, 26.0, 1.0);
    EXPECT_EQ(chargeText(), "ChargeRate[%]:95");
    agv.ActionEnded(model, 25.0, *move);
    EXPECT_FALSE(model.Handlers.Contains("DecreaseChargeRate"_sym));

    drive(12.746);
    // 12.746 costs 1.2746 points: the text rounds 93.7254 to two decimals, the property shows four
    // here.
    EXPECT_EQ(chargeText(), "ChargeRate[%]:93.73");
    EXPECT_EQ(agv.AssetInfoProperty(), "Charging:93.7254");
    EXPECT_TRUE(owner.Reports.IsEmpty());

    // This would cost 200 points; the charge stops at 0, and the handler's time, 1.0, is the time
    // reported.
    drive(2000.0);
    EXPECT_EQ(chargeText(), "ChargeRate[%]:0");
    EXPECT_EQ(owner.Reports, (List<OwnerStatusReport>{{AgentStatusCode::Terminated, 1.0, Symbol()}}));
}

TEST_F(AdvancedAgv2Test, TheRangeIsWhatTheChargeStillPaysForAndAFlatVehicleStaysOutOfServiceThroughABreak)
{
    auto move = MakeRef<AgentAction>(AgentActionCode::Move, "N1"_sym);
    // No PowerConsumption has been read yet, so no distance can use up the charge.
    EXPECT_TRUE(std::isinf(agv.GetRemainingRange(*move))) << "without consumption";

    set("PowerConsumption", "DOUBLE", "10");
    agv.Convert(model, {});
    drive(250.0);
    // 75 % left at 10 m a per cent; of a move that has covered 30 m, 20 m have been charged already.
    agv.ActionStarted(model, 1.0, *move);
    move->CurrentValue = 20.0;
    model.Repeat("DecreaseChargeRate"_sym, move, 2.0, 1.0);
    move->CurrentValue = 30.0;
    // After 20 m the charge is 73 %, enough for 730 m, and the 10 m driven but not yet charged are
    // taken off, which makes 720.
    EXPECT_DOUBLE_EQ(agv.GetRemainingRange(*move), 730.0 - 10.0);

    // Spent to within rounding: flat.
    move->CurrentValue = 20.0 + 730.0 - 1e-12;
    // About 1e-13 per cent would be left; a plain test against 0 would miss it and keep the
    // vehicle in service.
    model.Repeat("DecreaseChargeRate"_sym, move, 3.0, 1.0);
    EXPECT_EQ(chargeText(), "ChargeRate[%]:0");
    model.WorkingTime = WorkingTimeCode::RestingTime;
    // The break adds no report of its own, so Terminated is not replaced by Resting.
    agv.OperationTimeEnded(model, 10.0, AgentStatusCode::Resting, 20.0);
    EXPECT_EQ(owner.Reports, (List<OwnerStatusReport>{{AgentStatusCode::Terminated, 3.0, Symbol()}}));
}

TEST_F(AdvancedAgv2Test, AVehicleBelowItsMinimumChargesOnlyUpToIt)
{
    set("PowerConsumption", "DOUBLE", "10");
    set("ChargingSpeed", "DOUBLE", "6");
    set("MinimumChargeRate", "DOUBLE", "96");
    convertWithChargePoints({"C"_sym});
    owner.Here = "Drop"_sym;
    drive(100.0); // 90 % left: the next thing to do is to charge
    ASSERT_EQ(owner.Schedule.Count(), 1);
    const Ref<AgentAction> charge = owner.Schedule[0];
    // 90 lies below the minimum of 96, and the goal is the minimum, not full.
    EXPECT_EQ(charge->GoalValue, 96.0);

    // Even a return charge to full is held to the minimum.
    charge->GoalValue = 100.0;
    owner.Here = "C"_sym;
    agv.ActionStarted(model, 100.0, *charge);
    EXPECT_EQ(charge->GoalValue, 96.0);
    // 6 points are missing at 6 points a minute, hence 60 seconds. Half of that time, at the
    // Repeat below, brings 3 points: 93.
    EXPECT_DOUBLE_EQ(charge->Worktime, 60.0);
    model.Repeat("IncreaseChargeRate"_sym, charge, 130.0, 30.0);
    EXPECT_EQ(chargeText(), "ChargeRate[%]:93");

    owner.Schedule.Clear();
    agv.ActionEnded(model, 160.0, *charge);
    // There was no further Repeat after 130; ActionEnded itself adds the last 3 points.
    EXPECT_EQ(chargeText(), "ChargeRate[%]:96");
    EXPECT_FALSE(model.Handlers.Contains("IncreaseChargeRate"_sym));
    EXPECT_TRUE(owner.Schedule.IsEmpty());

    // Waiting at the charge point, it tops up to full.
    agv.AgentOrUnitSituationChanged(model, 160.0);
    ASSERT_EQ(owner.Schedule.Count(), 1);
    EXPECT_EQ(owner.Schedule[0]->GoalValue, 100.0);
    agv.ActionStarted(model, 160.0, *charge);
    // The remaining 4 points take 40 seconds; the goal is now 100, as the minimum has been
    // reached.
    EXPECT_DOUBLE_EQ(charge->Worktime, 40.0);
}

TEST_F(AdvancedAgv2Test, AChargeAlreadyReachedTakesNoTimeAndOneWithoutChargingSpeedNeverEnds)
{
    set("PowerConsumption", "DOUBLE", "10");
    convertWithChargePoints({"C"_sym});
    auto charge = MakeRef<AgentAction>(AgentActionCode::AgentWork, "C"_sym);
    charge->AgentStatus = "Charging"_sym;

    charge->GoalValue = 100.0;
    agv.ActionStarted(model, 0.0, *charge);
    EXPECT_EQ(charge->Worktime, 0.0);

    drive(100.0);
    agv.ActionStarted(model, 10.0, *charge);
    // 10 points are missing and nothing is gained per minute, so the time is infinite and the
    // Repeat leaves 90.
    EXPECT_TRUE(std::isinf(charge->Worktime));
    model.Repeat("IncreaseChargeRate"_sym, charge, 20.0, 10.0);
    EXPECT_EQ(chargeText(), "ChargeRate[%]:90");
}

TEST_F(AdvancedAgv2Test, ChargingAboveTheMinimumEndsAsSoonAsWorkCanStart)
{
    set("PowerConsumption", "DOUBLE", "10");
    set("ChargingSpeed", "DOUBLE", "6");
    set("MinimumChargeRate", "DOUBLE", "50");
    const Ref<AgentAction> load = addLoad("S1"_sym);
    model.Unready.Add(load);
    convertWithChargePoints({"C"_sym});
    drive(200.0); // 80 %

    auto charge = MakeRef<AgentAction>(AgentActionCode::AgentWork, "C"_sym);
    charge->AgentStatus = "Charging"_sym;
    charge->GoalValue = 100.0;
    // The situation event carries no action; the behaviour finds the running charge through the
    // owner.
    owner.Current = charge;
    agv.ActionStarted(model, 100.0, *charge);
    agv.SituationChangedDuringActionExecution(model, 110.0);
    // The load is still unready, so charging goes on and the action is not completed.
    EXPECT_EQ(charge->ActionStatusCode, ActionStatusCode::Idling);

    model.Unready.Remove(load);
    agv.SituationChangedDuringActionExecution(model, 120.0);
    EXPECT_EQ(charge->ActionStatusCode, ActionStatusCode::Completed);
    // 20 seconds at 6 points a minute give 2 points, so the goal drops from 100 to the 82 reached.
    EXPECT_DOUBLE_EQ(charge->GoalValue, 82.0);
    agv.ActionEnded(model, 120.0, *charge);
    EXPECT_EQ(chargeText(), "ChargeRate[%]:82");
}

TEST_F(AdvancedAgv2Test, AfterAnActionTheReturnRuleDecidesWhereToCharge)
{
    struct Case
    {
        const char* rule;
        Symbol here;
        bool isChargePoint;
        std::optional<double> goal;
    };
    const Case cases[] = {
        {"COA", "S1"_sym, true, 100.0},
        {"COA", "C"_sym, true, std::nullopt}, // already at a wait unit
        {"NOT", "S1"_sym, true, std::nullopt},
        {"NOA", "S1"_sym, true, std::nullopt},  // that rule waits for the vehicle to be idle
        {"COA", "S1"_sym, false, std::nullopt}, // a wait unit but no charge point
    };
    for (const auto& [rule, here, isChargePoint, goal] : cases) {
        FakeNvnModel factory;
        FakeAgentOwner vehicle;
        vehicle.Values.Add("ReturnSetting"_sym, "STRING", rule);
        factory.AddUnit("WAIT_UNIT"_sym, "C"_sym, -1);
        CvPlugInAgent definition;
        definition.CvPlugInAgentUnits.push_back(waitUnit("C"_sym, isChargePoint));
        AdvancedAgv2 agent;
        agent.SetOwner(&vehicle);
        agent.Convert(factory, definition);

        vehicle.Here = here;
        // It has no follow-up, so the return rule gets its turn; a chained action would go first.
        AgentAction work(AgentActionCode::StationWork, here);
        agent.ActionEnded(factory, 50.0, work);
        ASSERT_EQ(vehicle.Schedule.Count(), goal ? 1 : 0) << rule << " " << here;
        if (goal) {
            EXPECT_EQ(vehicle.Schedule[0]->GoalValue, *goal);
        }
    }
}

TEST_F(AdvancedAgv2Test, AChainGoesOnBeforeAnyCharge)
{
    set("ReturnSetting", "STRING", "COA");
    convertWithChargePoints({"C"_sym});
    owner.Here = "S1"_sym;
    AgentAction load(AgentActionCode::Load, "S1"_sym);
    load.NextAgentAction = MakeRef<AgentAction>(AgentActionCode::Unload, "S2"_sym);
    agv.ActionEnded(model, 0.0, load);
    // Exactly the follow-up: although COA would send the vehicle from S1 to C, no charge is queued
    // with it.
    EXPECT_EQ(owner.Schedule, List<Ref<AgentAction>>{load.NextAgentAction});
}

TEST_F(AdvancedAgv2Test, TheChargePointWhereTheVehicleStandsOrElseTheNearestIsTaken)
{
    set("PowerConsumption", "DOUBLE", "10");
    set("MinimumChargeRate", "DOUBLE", "99");
    // C is 10 from both A and B; A is listed first in the definition and wins the tie.
    model.Locations = {{"A"_sym, {0, 0}}, {"B"_sym, {20, 0}}, {"C"_sym, {10, 0}}, {"D"_sym, {40, 0}}};
    convertWithChargePoints({"A"_sym, "B"_sym, "D"_sym});

    // Below its minimum halfway between two charge points, it takes the first.
    owner.Here = "C"_sym;
    // 50 costs 5 points, and 95 is below the minimum of 99, so ending the move schedules a charge.
    drive(50.0);
    ASSERT_EQ(owner.Schedule.Count(), 1);
    EXPECT_EQ(owner.Schedule[0]->WorkPoint, "A"_sym);
    EXPECT_EQ(owner.Schedule[0]->GoalValue, 99.0);

    owner.Schedule.Clear();
    owner.Here = "D"_sym;
    agv.AgentOrUnitSituationChanged(model, 0.0);
    ASSERT_EQ(owner.Schedule.Count(), 1);
    EXPECT_EQ(owner.Schedule[0]->WorkPoint, "D"_sym);
}

TEST_F(AdvancedAgv2Test, OnArrivalATurnGoesBeforeTheNextLegInWholeSeconds)
{
    model.AddUnit("ROTATE_UNIT"_sym, "R"_sym).Values.Add("RotateSpeed"_sym, "DOUBLE", "40");
    // Turn time is the angle over the speed: 90 / 30 gives 3, and 90 / 40 gives 2.25, which
    // becomes 2. A speed of 0 means no turn instead of a division by zero.
    model.Angles = {{"N2"_sym, -90.0}, {"N3"_sym, 0.0}};
    struct Case
    {
        Symbol node;
        const char* ownSpeed;
        bool isLegDone;
        AgentActionCode next;
        Symbol target;
        double turnTime;
    };
    const Case cases[] = {
        {"N1"_sym, "30", true, AgentActionCode::Move, "N2"_sym, 3.0},
        {"N1"_sym, "30", false, AgentActionCode::Move, "N2"_sym, 3.0},
        {"R"_sym, "30", true, AgentActionCode::Move, "N2"_sym, 2.0}, // 2.25 at the unit's speed
        {"N1"_sym, "0", true, AgentActionCode::Move, "N2"_sym, 0.0},
        {"N1"_sym, "30", true, AgentActionCode::Load, "N2"_sym, 0.0},
        {"N1"_sym, "30", true, AgentActionCode::Move, "N3"_sym, 0.0}, // straight on
    };
    for (const auto& [node, ownSpeed, isLegDone, next, target, turnTime] : cases) {
        // The owner is shared by the cases, so this has to replace the value of the case before.
        // Convert is not called here: the speed is read on arrival.
        owner.Values.Add("RotateSpeed"_sym, "DOUBLE", ownSpeed);
        owner.Here = node;
        owner.Schedule.Clear();
        if (isLegDone) {
            owner.Schedule.push_back(MakeRef<AgentAction>(AgentActionCode::Move, node));
            owner.Schedule[0]->ActionStatusCode = ActionStatusCode::Completed;
        }
        const auto leg = MakeRef<AgentAction>(next, target);
        owner.Schedule.push_back(leg);
        agv.NodeOrPortArrived(model, 0.0);

        // A finished leg may still head the schedule; the turn then goes in behind it, at 1, but
        // still before the next leg.
        const int at = isLegDone ? 1 : 0;
        if (turnTime == 0.0) {
            EXPECT_EQ(owner.Schedule[at], leg) << node << " " << ownSpeed;
            continue;
        }
        ASSERT_EQ(owner.Schedule[at + 1], leg) << node;
        EXPECT_EQ(owner.Schedule[at]->AgentActionCode, AgentActionCode::Rotate);
        EXPECT_EQ(owner.Schedule[at]->Worktime, turnTime) << node;
        // The goal keeps the sign of the turn, while the time above uses its size.
        EXPECT_EQ(owner.Schedule[at]->GoalValue, -90.0);
    }
}

TEST_F(AdvancedAgv2Test, OutsideOperationTimeTheVehicleReportsTheCalendarsStatusUnlessItIsAboutToCharge)
{
    convertWithChargePoints({"C"_sym});
    owner.Here = "S1"_sym;
    model.WorkingTime = WorkingTimeCode::RestingTime;
    agv.OperationTimeEnded(model, 10.0, AgentStatusCode::Resting, 20.0);

    // The work in hand resumes with its own status.
    auto work = MakeRef<AgentAction>(AgentActionCode::StationWork, "S1"_sym);
    work->AgentStatus = "Drilling"_sym;
    owner.Current = work;
    model.WorkingTime = WorkingTimeCode::OperationTime;
    agv.OperationTimeStarted(model, 20.0);
    work->ActionStatusCode = ActionStatusCode::Completed;
    // With the work completed there is nothing to resume, so Idling is reported, not Working.
    agv.OperationTimeStarted(model, 25.0);

    // An action that ends after hours leaves the vehicle in the calendar's status.
    model.WorkingTime = WorkingTimeCode::DayOff;
    agv.OperationTimeEnded(model, 30.0, AgentStatusCode::DayOff, 40.0);
    // No calendar event comes with this call; the vehicle reports DayOff once more at 35.
    agv.ActionEnded(model, 35.0, *work);

    owner.Here = "C"_sym;
    owner.Schedule.push_back(MakeRef<AgentAction>(AgentActionCode::AgentWork, "C"_sym));
    owner.Schedule[0]->AgentStatus = "Charging"_sym;
    // A charge at C is next and the vehicle is already there, so OutOfHours must be missing from
    // the list below.
    agv.OperationTimeEnded(model, 50.0, AgentStatusCode::OutOfHours, 60.0);

    EXPECT_EQ(owner.Reports, (List<OwnerStatusReport>{{AgentStatusCode::Resting, 10.0, Symbol()},
                                                      {AgentStatusCode::Working, 20.0, "Drilling"_sym},
                                                      {AgentStatusCode::Idling, 25.0, Symbol()},
                                                      {AgentStatusCode::DayOff, 30.0, Symbol()},
                                                      {AgentStatusCode::DayOff, 35.0, Symbol()}}));
}

TEST_F(AdvancedAgv2Test, ACopyKeepsTheChargeAndSharesEachCopiedActionOnce)
{
    set("PowerConsumption", "DOUBLE", "10");
    set("ReturnSetting", "STRING", "NOA");
    const Ref<AgentAction> load = addLoad("S1"_sym);
    convertWithChargePoints({"C"_sym});
    drive(125.0);
    owner.Here = "S1"_sym;
    model.Unready.Add(load);
    agv.AgentOrUnitSituationChanged(model, 0.0);
    const Ref<AgentAction> charge = owner.Schedule.front();
    model.Unready.Clear();

    AgentActionMap copies;
    const auto knownCopy = MakeRef<AgentAction>(AgentActionCode::Load, "S1"_sym);
    // An action already in the map must be reused; Clone adds only the charge, so the count below
    // is 2.
    copies.Add(load.Get(), knownCopy);
    const Ref<IPlugInAgent> copy = agv.Clone(model, copies);
    // The owner is not copied; the copy gets its own below, before it receives events.
    EXPECT_FALSE(copy->Owner());
    ASSERT_EQ(copies.Count(), 2);

    FakeAgentOwner copyOwner;
    copyOwner.Here = "S1"_sym;
    copyOwner.Values.Add("ReturnSetting"_sym, "STRING", "NOA");
    copy->SetOwner(&copyOwner);
    EXPECT_EQ(copy->GetResultAtIntervalTime(0.0), "ChargeRate[%]:87.5");
    copy->AgentOrUnitSituationChanged(model, 0.0);
    EXPECT_EQ(copyOwner.Schedule, List<Ref<AgentAction>>{knownCopy});

    copyOwner.Schedule.Clear();
    model.Unready.Add(knownCopy);
    copy->AgentOrUnitSituationChanged(model, 0.0);
    // The original charge must not turn up here, or both vehicles would change one action.
    EXPECT_EQ(copyOwner.Schedule, List<Ref<AgentAction>>{copies.At(charge.Get())});
}

} // namespace
} // namespace quorvik::engine::behaviour_testing
