/*
 * Drives the inspection plug-in through a fake model and a fake owner, and reads the outcome from
 * the owner's schedule, reservations and status reports. Converting a definition pairs an
 * inspection unit with its good and defect units, and a law is then defined from the unit's
 * values. On a situation change the plug-in schedules the load and one unload for each reserved
 * part that has no destination. Tests follow that order: convert, define the law, reserve, then
 * signal the change.
 */
#include "engine/plugins/decision/plug_in_defect_inspector.h"

#include "engine/plugins/behaviours/behaviour_tools.h"
#include "engine/plugins/behaviours/plug_in_fakes.h"

#include <gtest/gtest.h>

namespace quorvik::engine {
namespace {

using behaviour_testing::FakeAgentOwner;
using behaviour_testing::FakeFunctionUnit;
using behaviour_testing::FakeNvnModel;

/// An inspection unit whose loads lead on to a good unit and a defect unit.
class PlugInDefectInspectorTest : public ::testing::Test
{
protected:
    // The order of the two loads matters to the tests: action 0 leads to the good unit and action
    // 1 to the defect unit.
    PlugInDefectInspectorTest()
    {
        inspection.AddAgentAction(loadFor("Good"_sym));
        inspection.AddAgentAction(loadFor("Bad"_sym));
        inspector.SetOwner(&owner);
    }

    /// A load at the inspection unit whose unload is at `destination`.
    static Ref<AgentAction> loadFor(Symbol destination)
    {
        // The unload is chained behind the load, so the destination can be found by following
        // `NextAgentAction` from an action of the inspection unit.
        const auto load = MakeRef<AgentAction>(AgentActionCode::Load, "Inspect"_sym);
        load->WorkPoint = "Inspect"_sym;
        load->NextAgentAction = MakeRef<AgentAction>(AgentActionCode::Unload, destination);
        load->NextAgentAction->WorkPoint = destination;
        return load;
    }

    void convert()
    {
        // The definition repeats the names and points under which the fixture added its units to
        // the model, so both sides describe the same three units.
        CvPlugInAgent definition;
        for (const auto& [name, point] : {std::pair{"UNIFORM_DIST_UNIT", "Inspect"}, std::pair{"GOOD_UNIT", "Good"},
                                          std::pair{"DEFECT_UNIT", "Bad"}})
            definition.CvPlugInAgentUnits.emplace_back(Symbol(name), Symbol(point));
        inspector.Convert(model, definition);
    }

    void inspectWith(const std::string& percent)
    {
        // The value has to be in the unit before the law is defined from it. The percentage is
        // passed as text.
        inspection.Values.Add("PROBABILITY_OF_OCCURRENCE"_sym, "DOUBLE", percent);
        inspector.defineDistributionParameters(model, inspection);
    }

    void reserve(Symbol part, Symbol destination = {})
    {
        // Parts with the same id share one list, and calling this again for an id appends to it.
        owner.Reserved.GetOrAdd(part).push_back({.PartId = part, .PartName = part, .DestinationId = destination});
    }

    // The model must stay declared before the three references, because members are initialised in
    // this order and `AddUnit` is called on it.
    FakeNvnModel model;
    FakeFunctionUnit& inspection = model.AddUnit("UNIFORM_DIST_UNIT"_sym, "Inspect"_sym);
    FakeFunctionUnit& good = model.AddUnit("GOOD_UNIT"_sym, "Good"_sym);
    FakeFunctionUnit& bad = model.AddUnit("DEFECT_UNIT"_sym, "Bad"_sym);
    FakeAgentOwner owner;
    PlugInDefectInspector inspector;
};

TEST_F(PlugInDefectInspectorTest, AnInspectionUnitLeadsToItsGoodAndDefectUnits)
{
    convert();
    ASSERT_EQ(inspector.UnitPairs().Count(), 1);
    const auto& [unit, pair] = *inspector.UnitPairs().begin();
    EXPECT_EQ(unit.Get(), &inspection);
    EXPECT_EQ(pair.first.Get(), &good);
    EXPECT_EQ(pair.second.Get(), &bad);
}

TEST_F(PlugInDefectInspectorTest, AUnitWithoutADefectUnitIsNoInspection)
{
    // Takes away the load that leads to "Bad". The defect unit is still in the model, but the
    // inspection unit no longer reaches it, so no pair is formed.
    inspection.Actions.RemoveAt(1);
    convert();
    EXPECT_TRUE(inspector.UnitPairs().IsEmpty());
}

TEST_F(PlugInDefectInspectorTest, EachReservedPartIsSentByTheLaw)
{
    convert();
    inspectWith("100");
    reserve("Gear"_sym);
    // This part already has a destination, so it gets no unload and keeps "Elsewhere". Of three
    // reserved parts two are sent, which with the load makes three scheduled actions.
    reserve("Gear"_sym, "Elsewhere"_sym);
    reserve("Axle"_sym);
    inspector.AgentOrUnitSituationChanged(model, 5);

    // The load first, then an unload for each part that had no destination yet.
    ASSERT_EQ(owner.Schedule.size(), 3u);
    EXPECT_EQ(owner.Schedule[0], inspection.Actions[0]);
    for (const auto& [position, part] : {std::pair{1, "Gear"}, std::pair{2, "Axle"}}) {
        const AgentAction& unload = *owner.Schedule[position];
        EXPECT_EQ(unload.AgentActionCode, AgentActionCode::Unload);
        EXPECT_EQ(unload.Destination, "Bad"_sym);
        EXPECT_EQ(unload.UnitOfWorktime, UnitOfWorktime::PcPerSec);
        ASSERT_EQ(unload.TransportWorks.size(), 1u);
        EXPECT_EQ(unload.TransportWorks[0].PartId, Symbol(part));
        EXPECT_EQ(unload.TransportWorks[0].Quantity, 0);
    }
    // The chosen destination is also written back to the reservation, not only to the unload.
    EXPECT_EQ(owner.Reserved.At("Gear"_sym)[0].DestinationId, "Bad"_sym);
    EXPECT_EQ(owner.Reserved.At("Gear"_sym)[1].DestinationId, "Elsewhere"_sym);
}

TEST_F(PlugInDefectInspectorTest, WithoutDefectsThePartsGoToTheGoodUnit)
{
    convert();
    inspectWith("0");
    reserve("Gear"_sym);
    inspector.AgentOrUnitSituationChanged(model, 5);
    ASSERT_EQ(owner.Schedule.size(), 2u);
    EXPECT_EQ(owner.Schedule[1]->Destination, "Good"_sym);
}

TEST_F(PlugInDefectInspectorTest, AUnitWithoutALawOnlyLoads)
{
    convert();
    reserve("Gear"_sym);
    // The unit has no probability value at this point, so no law is stored for it. The load is
    // still scheduled, but the reserved part gets no unload.
    inspector.defineDistributionParameters(model, inspection);
    EXPECT_FALSE(inspector.HasDistribution(&inspection));
    inspector.AgentOrUnitSituationChanged(model, 5);
    EXPECT_EQ(owner.Schedule.size(), 1u);
}

TEST_F(PlugInDefectInspectorTest, NothingIsAddedWhileWorkIsScheduledOrUnready)
{
    convert();
    inspectWith("0");
    reserve("Gear"_sym);
    // Both loads are marked, since either one being ready could start work.
    model.Unready.Add(inspection.Actions[0].Get());
    model.Unready.Add(inspection.Actions[1].Get());
    inspector.AgentOrUnitSituationChanged(model, 5);
    EXPECT_TRUE(owner.Schedule.empty());

    // With the loads ready again, the Move already in the schedule is the only thing left to hold
    // new work back.
    model.Unready.Clear();
    owner.Schedule.push_back(MakeRef<AgentAction>(AgentActionCode::Move, "Good"_sym));
    inspector.AgentOrUnitSituationChanged(model, 5);
    EXPECT_EQ(owner.Schedule.size(), 1u);
}

TEST_F(PlugInDefectInspectorTest, OutsideOperationTimeTheAgentReportsWhy)
{
    convert();
    for (const auto& [code, status] : {std::pair{WorkingTimeCode::OutOfHours, AgentStatusCode::OutOfHours},
                                       std::pair{WorkingTimeCode::RestingTime, AgentStatusCode::Resting},
                                       std::pair{WorkingTimeCode::DayOff, AgentStatusCode::DayOff}}) {
        model.WorkingTime = code;
        inspector.AgentOrUnitSituationChanged(model, 8);
        // Reports pile up over the loop, so only the newest is compared. The time of 8 is passed
        // through to the report.
        EXPECT_EQ(owner.Reports.back(), (behaviour_testing::OwnerStatusReport{status, 8, {}}));
    }
    EXPECT_TRUE(owner.Schedule.empty());
    EXPECT_EQ(StatusOfWorkingTime(WorkingTimeCode::OperationTime), AgentStatusCode::Idling);
}

TEST_F(PlugInDefectInspectorTest, OperationTimeIdlesAnAgentThatIsNotOnABreak)
{
    // An agent that is resting gets no report when operation time starts, while the moving agent
    // below is reported as idling at time 4.
    owner.Status = AgentStatusCode::Resting;
    inspector.OperationTimeStarted(model, 3);
    EXPECT_TRUE(owner.Reports.empty());
    owner.Status = AgentStatusCode::Moving;
    inspector.OperationTimeStarted(model, 4);
    EXPECT_EQ(owner.Reports, (List<behaviour_testing::OwnerStatusReport>{{AgentStatusCode::Idling, 4, {}}}));
}

TEST_F(PlugInDefectInspectorTest, ACopyStartsWithoutTables)
{
    // Converts first so that the original has a pair and an owner; the empty tables and missing
    // owner of the copy then show that neither was carried over.
    convert();
    AgentActionMap actions;
    const Ref<IPlugInAgent> copy = inspector.Clone(model, actions);
    const auto& inspectorCopy = *copy.Cast<PlugInDefectInspector>();
    EXPECT_TRUE(inspectorCopy.UnitPairs().IsEmpty());
    EXPECT_FALSE(inspectorCopy.Owner());
    EXPECT_EQ(inspectorCopy.AssetInfoProperty(), "");
    EXPECT_TRUE(inspectorCopy.IsEnabledPassing());
}

} // namespace
} // namespace quorvik::engine
