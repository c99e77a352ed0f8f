#include "engine/plugins/decision/set_select_condition_agent.h"

#include "engine/plugins/decision/decision_fakes.h"

#include <gtest/gtest.h>

namespace quorvik::engine {
namespace {

using testing::FakeActivity;
using testing::FakeAgent;
using testing::FakeModel;
using testing::FakeToken;
using Condition = SetSelectConditionAgent::ConditionType;

const Symbol DEPARTURE("Departure");
const Symbol NEXT("Next");

/// A departure station whose parts may go on to the process "Next" at any of the destinations added.
class SetSelectConditionAgentTest : public ::testing::Test
{
protected:
    FakeActivity& deliverTo(Symbol destination, Symbol process = NEXT)
    {
        agent.Activities.push_back(MakeRef<FakeActivity>(DEPARTURE, destination, process));
        return *agent.Activities.back();
    }

    void setDefault(std::string conditions) { agent.Params["DEFAULT_SELECT_CONDITION"_sym] = std::move(conditions); }

    Symbol route(int order = 7) { return route(FakeToken("Gear"_sym, NEXT, order)); }
    Symbol route(FakeToken token) { return selector.SelectRoutingLogic(model, agent, DEPARTURE, token); }

    FakeModel model;
    FakeAgent agent;
    SetSelectConditionAgent selector;
};

TEST(SetSelectConditions, CodesAreReadInUpperCaseAndUntrimmed)
{
    using Conditions = SetSelectConditionAgent::Conditions;
    const auto read = SetSelectConditionAgent::createSelectConditions;
    EXPECT_EQ(read("mnwt,LSSZ"), (Conditions{Condition::MinWorkTime, Condition::SameLotOrZeroStock}));
    EXPECT_EQ(read("mnwt, LSSZ"), (Conditions{Condition::MinWorkTime}));
    EXPECT_EQ(read("MNWT,MNWT,XXXX,MNSSS,"), (Conditions{Condition::MinWorkTime, Condition::MinWorkTime}));
    EXPECT_EQ(read("MNOP,MNSS,MNST,MXTL,PRTY"),
              (Conditions{Condition::MinOperationTime, Condition::MinStockSize, Condition::MinSetupTime,
                          Condition::MaxToolingLife, Condition::Priority}));
    EXPECT_TRUE(read("").empty());
    EXPECT_EQ(SetSelectConditionAgent::ConditionCode(Condition::MinStockSize), "MNSS");
}

TEST_F(SetSelectConditionAgentTest, PriorityOneBeatsPriorityTwo)
{
    deliverTo("P2"_sym);
    deliverTo("P1"_sym);
    agent.UnitParams[{"P2"_sym, "SET_PRIORITY_UNIT"_sym, "PRIORITY"_sym}] = 2;
    // Stored as text by the converter.
    agent.UnitParams[{"P1"_sym, "SET_PRIORITY_UNIT"_sym, "PRIORITY"_sym}] = "1";
    setDefault("PRTY");
    EXPECT_EQ(route(), "P1"_sym);
    // A destination without the unit counts as 0, which beats both.
    deliverTo("None"_sym);
    EXPECT_EQ(route(), "None"_sym);
}

TEST_F(SetSelectConditionAgentTest, ACandidateWinsWhereverItIsLower)
{
    // Values (-lot, work time, stock): (0, 5, 1), then (0, 3, 9) wins at the work time, then (0, 4, 0) at the stock.
    deliverTo("A"_sym);
    deliverTo("B"_sym);
    model.WorkTime = {{"A"_sym, 5}, {"B"_sym, 3}};
    model.Stock = {{"A"_sym, 1}, {"B"_sym, 9}};
    setDefault("MNWT,MNSS");
    EXPECT_EQ(route(), "B"_sym);
    deliverTo("C"_sym);
    model.WorkTime["C"_sym] = 4;
    EXPECT_EQ(route(), "C"_sym);
}

TEST_F(SetSelectConditionAgentTest, TiesGoToTheEarlierCandidate)
{
    deliverTo("A"_sym);
    deliverTo("B"_sym);
    setDefault("MNOP,MNST");
    EXPECT_EQ(route(), "A"_sym);
    // Without conditions, more complete sets of the other inputs win.
    setDefault("");
    SetSelectConditionAgent fresh;
    model.ExtraSets["B"_sym] = 2;
    FakeToken token("Gear"_sym, NEXT, 1);
    EXPECT_EQ(fresh.SelectRoutingLogic(model, agent, DEPARTURE, token), "B"_sym);
}

TEST_F(SetSelectConditionAgentTest, LongestToolingLifeWins)
{
    deliverTo("A"_sym);
    deliverTo("B"_sym);
    model.ToolingLife = {{"A"_sym, 100}, {"B"_sym, 300}};
    setDefault("MXTL");
    EXPECT_EQ(route(), "B"_sym);
}

TEST_F(SetSelectConditionAgentTest, SameLotFollowsTheOrdersFirstPart)
{
    deliverTo("S1"_sym);
    deliverTo("S2"_sym);
    model.Stock = {{"S1"_sym, 2}, {"S2"_sym, 0}};
    setDefault("LSSZ");
    EXPECT_EQ(route(7), "S2"_sym);
    EXPECT_EQ(selector.RoutedStationByLssz(NEXT, 7), "S2"_sym);
    // Later parts of the order go there whatever the stocks; S1 is rejected for them.
    model.Stock = {{"S1"_sym, 0}, {"S2"_sym, 5}};
    EXPECT_EQ(route(7), "S2"_sym);
    // Another order starts afresh with the empty station.
    EXPECT_EQ(route(8), "S1"_sym);
}

TEST_F(SetSelectConditionAgentTest, NothingAcceptableHoldsTheOrderBack)
{
    deliverTo("S1"_sym);
    model.Stock["S1"_sym] = 3;
    setDefault("LSSZ");
    EXPECT_EQ(route(4), Symbol());
    EXPECT_EQ(agent.Disabled, (List<std::pair<Symbol, int>>{{"Gear"_sym, 4}}));
}

TEST_F(SetSelectConditionAgentTest, AnIncompleteSetIsServedAtOnceAndRecorded)
{
    deliverTo("S1"_sym);
    deliverTo("S2"_sym);
    model.Stock = {{"S1"_sym, 0}, {"S2"_sym, 4}};
    model.IncompleteSets["S2"_sym] = true;
    setDefault("LSSZ");
    EXPECT_EQ(route(3), "S2"_sym);
    EXPECT_EQ(selector.RoutedStationByLssz(NEXT, 3), "S2"_sym);
}

TEST_F(SetSelectConditionAgentTest, AFullDepartureStationStillReleases)
{
    deliverTo("A"_sym);
    model.FullStations[DEPARTURE] = true;
    EXPECT_EQ(route(), "A"_sym);
}

TEST_F(SetSelectConditionAgentTest, TransportsToTheNextProcessComeFirst)
{
    deliverTo("Other"_sym, "Elsewhere"_sym);
    FakeActivity& blocked = deliverTo("Direct"_sym);
    deliverTo("Later"_sym, "Elsewhere"_sym);
    EXPECT_EQ(route(), "Direct"_sym);
    // When the next process cannot start, the first transport to another process may go.
    blocked.CanStart = false;
    EXPECT_EQ(route(), "Other"_sym);
}

TEST_F(SetSelectConditionAgentTest, AStationsOwnListComesBeforeTheDefault)
{
    deliverTo("A"_sym);
    deliverTo("B"_sym);
    model.WorkTime = {{"A"_sym, 1}, {"B"_sym, 9}};
    model.Stock = {{"A"_sym, 5}, {"B"_sym, 0}};
    setDefault("MNWT");
    agent.UnitParams[{DEPARTURE, "SET_SELECT_CONDITION_UNIT"_sym, "SELECT_CONDITION"_sym}] = "mnss";
    EXPECT_EQ(route(), "B"_sym);
    // A list without a valid code falls back to the default.
    SetSelectConditionAgent other;
    agent.UnitParams[{DEPARTURE, "SET_SELECT_CONDITION_UNIT"_sym, "SELECT_CONDITION"_sym}] = "NONE";
    FakeToken token("Gear"_sym, NEXT, 1);
    EXPECT_EQ(other.SelectRoutingLogic(model, agent, DEPARTURE, token), "A"_sym);
}

} // namespace
} // namespace quorvik::engine
