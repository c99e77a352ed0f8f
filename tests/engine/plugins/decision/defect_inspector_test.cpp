/*
 * Routes parts through an inspection station and checks which of the good, defect and caution
 * stations they reach, then tests the defect law on its own. Settings are written into the fake
 * agent first, `Initialize` follows, and each routing call then asks the station's law whether the
 * part passes. A defect may switch on a caution mode that diverts a counted number of following
 * parts. Random results are made checkable by running a second generator with the same seed beside
 * the law.
 */
#include "engine/plugins/decision/defect_inspector.h"

#include "engine/plugins/decision/decision_fakes.h"
#include "engine/plugins/decision/defective_distribution.h"
#include "engine/support/randomizer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvik::engine {
namespace {

using testing::FakeAgent;
using testing::FakeModel;
using testing::FakeToken;

const Symbol INSPECTION("Inspection");
const Symbol GOOD("Good");
const Symbol DEFECT("Defect");
const Symbol CAUTION("Caution");

/// An inspection station whose parts go on to the process "Next", at the good, defect or caution station.
class DefectInspectorTest : public ::testing::Test
{
protected:
    // The good and defect stations are told apart by their unit types. The caution station gets no
    // unit here; it is reached only when the agent's parameters name it as a port.
    DefectInspectorTest()
    {
        agent.ProcessPairs = {{"Inspect"_sym, "Next"_sym}};
        agent.Destinations["Next"_sym] = {GOOD, DEFECT, CAUTION};
        agent.Units[{GOOD, "GOOD_UNIT"_sym}] = true;
        agent.Units[{DEFECT, "DEFECT_UNIT"_sym}] = true;
    }

    // Without a second argument the caution switch is left unset, which is a different case from
    // setting it to false.
    void inspectUniformly(ParameterValue percent, std::optional<ParameterValue> switchCaution = std::nullopt)
    {
        agent.UnitParams[{INSPECTION, "UNIFORM_DIST_UNIT"_sym, "PROBABILITY_OF_OCCURRENCE"_sym}] = percent;
        if (switchCaution)
            agent.UnitParams[{INSPECTION, "UNIFORM_DIST_UNIT"_sym, "SWITCH_CAUTION_MODE"_sym}] = *switchCaution;
    }

    // All calls share one inspector, so its random sequence and caution count carry on from part
    // to part and from one call of `route` to the next.
    List<Symbol> route(int parts, Symbol station = INSPECTION)
    {
        List<Symbol> destinations;
        for (int part = 0; part < parts; ++part)
            destinations.push_back(inspector.SelectRoutingLogic(model, agent, station, token));
        return destinations;
    }

    FakeModel model;
    FakeAgent agent;
    FakeToken token{"Gear"_sym, "Next"_sym, 0};
    DefectInspector inspector;
};

TEST_F(DefectInspectorTest, ProbabilitySendsEveryPartOneWay)
{
    inspectUniformly(0.0);
    inspector.Initialize(agent, 0, 1);
    EXPECT_EQ(route(20), List<Symbol>(20, GOOD));

    inspectUniformly(100.0);
    // A separate inspector is used because `inspector` has already routed parts at 0 percent.
    DefectInspector certain;
    certain.Initialize(agent, 0, 1);
    for (int part = 0; part < 20; ++part)
        EXPECT_EQ(certain.SelectRoutingLogic(model, agent, INSPECTION, token), DEFECT);
}

TEST_F(DefectInspectorTest, AStationWithoutInspectionUnitPassesEveryPart)
{
    inspector.Initialize(agent, 0, 1);
    EXPECT_EQ(route(10), List<Symbol>(10, GOOD));
}

TEST_F(DefectInspectorTest, ADefectSendsTheNextPartsToTheCautionPorts)
{
    // The count and the switch arrive as text, as the converter stores them.
    inspectUniformly(100.0, "True");
    agent.Params["CAUTION_PORT"_sym] = "Caution,Elsewhere";
    agent.Params["CAUTION_COUNT"_sym] = "3";
    inspector.Initialize(agent, 0, 1);

    // Part 1 is a defect and sets the count to 3; parts 2 to 4 go to the caution port without an
    // inspection result showing. Part 5 is inspected again, and as every part fails at 100 percent
    // it is a new defect, which is why caution mode is on at the end.
    EXPECT_EQ(route(5), (List<Symbol>{DEFECT, CAUTION, CAUTION, CAUTION, DEFECT}));
    EXPECT_TRUE(inspector.IsCautionMode());
}

TEST_F(DefectInspectorTest, CautionNeedsSwitchPortsAndCount)
{
    struct Case
    {
        std::optional<ParameterValue> switchCaution;
        std::string ports;
        int count;
    };
    // A port with a blank before it is no port; without the switch a defect starts nothing.
    for (const Case& c : {Case{true, " Caution", 3}, Case{false, "Caution", 3}, Case{std::nullopt, "Caution", 3},
                          Case{true, "Caution", 0}}) {
        // Each case works on its own copy of the agent, so a switch set in one case can't leak
        // into the case that leaves it unset.
        FakeAgent settings = agent;
        settings.UnitParams[{INSPECTION, "UNIFORM_DIST_UNIT"_sym, "PROBABILITY_OF_OCCURRENCE"_sym}] = 100.0;
        if (c.switchCaution)
            settings.UnitParams[{INSPECTION, "UNIFORM_DIST_UNIT"_sym, "SWITCH_CAUTION_MODE"_sym}] = *c.switchCaution;
        settings.Params["CAUTION_PORT"_sym] = c.ports;
        settings.Params["CAUTION_COUNT"_sym] = c.count;
        DefectInspector own;
        own.Initialize(settings, 0, 1);
        for (int part = 0; part < 4; ++part)
            EXPECT_EQ(own.SelectRoutingLogic(model, settings, INSPECTION, token), DEFECT) << c.ports << c.count;
    }
}

TEST_F(DefectInspectorTest, WithoutACautionPortInReachThePartIsRoutedAsUsual)
{
    inspectUniformly(100.0, true);
    // "Far" is not among the destinations of "Next". The defect still starts caution mode, but the
    // following parts find no port and go to the defect station.
    agent.Params["CAUTION_PORT"_sym] = "Far";
    agent.Params["CAUTION_COUNT"_sym] = 2;
    inspector.Initialize(agent, 0, 1);
    EXPECT_EQ(route(3), List<Symbol>(3, DEFECT));
    EXPECT_TRUE(inspector.IsCautionMode());
}

TEST_F(DefectInspectorTest, APartWithoutADestinationIsInspectedAgain)
{
    // Without its unit the defect station no longer counts as the place for defects, so a failed
    // part gets the empty symbol instead of a destination.
    agent.Units.erase({DEFECT, "DEFECT_UNIT"_sym});
    inspectUniformly(50.0);
    inspector.Initialize(agent, 0, 7);
    // The station's law draws on every question, so its sequence is that of a generator seeded like the model.
    Randomizer generator(model.SeedValue);
    generator.NextDouble(); // taken when the law is made
    for (int part = 0; part < 20; ++part) {
        // A draw below 0.5 is a defect: 0.49 fails the part and 0.5 passes it. Each question takes
        // exactly one draw, otherwise the two sequences would drift apart.
        const bool good = generator.NextDouble() >= 0.5;
        EXPECT_EQ(inspector.SelectRoutingLogic(model, agent, INSPECTION, token), good ? GOOD : Symbol());
    }
}

TEST_F(DefectInspectorTest, EveryStationStartsFromTheModelSeed)
{
    inspectUniformly(40.0);
    agent.UnitParams[{"Second"_sym, "UNIFORM_DIST_UNIT"_sym, "PROBABILITY_OF_OCCURRENCE"_sym}] = 40.0;
    inspector.Initialize(agent, 0, 1);
    const List<Symbol> first = route(30);
    EXPECT_EQ(route(30, "Second"_sym), first);
    // Guards against a trivial match. At 40 percent, 30 good parts in a row have a chance of
    // 0.6^30, about 2 in 10 million.
    EXPECT_NE(first, List<Symbol>(30, GOOD));
}

TEST_F(DefectInspectorTest, AnUnreadableParameterIsNamed)
{
    inspectUniformly("often");
    // `Initialize` stands outside the try block because the text is expected to be read only when
    // the first part is routed.
    inspector.Initialize(agent, 0, 1);
    try {
        inspector.SelectRoutingLogic(model, agent, INSPECTION, token);
        FAIL();
    } catch (const FormatError& error) {
        EXPECT_NE(std::string(error.what()).find("PROBABILITY_OF_OCCURRENCE"), std::string::npos);
    }
}

TEST_F(DefectInspectorTest, ACloneStartsEmpty)
{
    agent.Params["CAUTION_PORT"_sym] = "Caution";
    inspector.Initialize(agent, 0, 1);
    // One routed part makes the inspector create its entry for the station, so the last check can
    // show that the original keeps it while the clone has none.
    route(1);
    const Ref<IAgentPlugIn> clone = inspector.Clone();
    const DefectInspector& copy = *clone.Cast<DefectInspector>();
    EXPECT_EQ(copy.AgentModel(), "DefectInspector"_sym);
    EXPECT_FALSE(copy.CautionPlaceIds());
    EXPECT_FALSE(copy.FindRoutingInfo(INSPECTION));
    EXPECT_TRUE(inspector.FindRoutingInfo(INSPECTION));
}

TEST(DefectiveDistribution, ExponentialDefectsRestartTheClock)
{
    const int seed = 11;
    Randomizer generator(seed);
    const double firstDraw = generator.NextDouble();
    const double secondDraw = generator.NextDouble();
    // Created at 100 with a mean of an hour: the first defect comes once 1 - e^(-(t - 100)/3600) exceeds the draw.
    DefectiveDistribution law(DefectiveDistribution::EXPONENTIAL_DIST_UNIT, 3600, 100, seed);
    // Solving the formula for t gives the due time. A draw of 0.5 would make it 100 + 3600 x
    // 0.693, about 2595.
    const double due = 100 - 3600 * std::log(1 - firstDraw);
    EXPECT_TRUE(law.bNext(due - 1));
    EXPECT_FALSE(law.bNext(due + 1));
    // The second wait counts from due + 1, the moment the defect was reported, not from the moment
    // it fell due.
    const double next = due + 1 - 3600 * std::log(1 - secondDraw);
    EXPECT_TRUE(law.bNext(next - 1));
    EXPECT_FALSE(law.bNext(next + 1));
}

TEST(DefectiveDistribution, ExponentialWithoutMeanFailsEveryLaterPart)
{
    // With a mean of 0 a part passes only if no time has gone by since the last restart. 50 is the
    // creation time, so it passes; 51 fails and restarts the clock, so asking again at 51 passes.
    DefectiveDistribution law(DefectiveDistribution::EXPONENTIAL_DIST_UNIT, 0, 50, 3);
    EXPECT_TRUE(law.bNext(50));
    EXPECT_FALSE(law.bNext(51));
    EXPECT_TRUE(law.bNext(51));
    EXPECT_FALSE(law.bNext(60));
}

TEST(DefectiveDistribution, PoissonMultipliesOneDrawUntilItRunsOut)
{
    const int seed = 5;
    const double draw = Randomizer(seed).NextDouble();
    // Ten per second: the product of the draw must fall below e^-10 before a part passes.
    const double threshold = std::exp(-10.0);
    DefectiveDistribution law(DefectiveDistribution::POISSON_DIST_UNIT, 36000, 0, seed);
    EXPECT_EQ(law.Type(), DistributionType::Poisson);
    double product = 1;
    int defects = 0;
    // Repeats the law's multiplication. With a draw of 0.5, 0.5^14 is about 6.1e-5 and still above
    // e^-10, about 4.5e-5, while 0.5^15 is below it, which makes 14 defects before a part passes.
    while ((product *= draw) >= threshold)
        ++defects;
    // Makes sure the seed gives at least one defect, since the loop below would otherwise check
    // nothing.
    ASSERT_GT(defects, 0);
    for (int part = 0; part < defects; ++part)
        EXPECT_FALSE(law.bNext(0));
    EXPECT_TRUE(law.bNext(0));
}

TEST(DefectiveDistribution, AnyOtherUnitIsUniformInPercent)
{
    DefectiveDistribution law("SOME_UNIT", 25, 0, 1);
    EXPECT_EQ(law.Type(), DistributionType::Uniform);
    EXPECT_DOUBLE_EQ(law.Ramda(), 0.25);
}

} // namespace
} // namespace quorvik::engine
