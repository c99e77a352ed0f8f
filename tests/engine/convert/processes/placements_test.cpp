/*
 * Checks generatePlacements, which turns the station activities of one process into a table of
 * placements per station. The tests add activities to the factory, call prepare() and then
 * place(). The function also has effects outside its result: it sorts the stored activity list and
 * adds the work plans it finds to the conversion.
 */
#include "converted_flow.h"
#include "engine/convert/processes/placements.h"
#include "engine/elements/production/work_units/cycletime.h"

namespace quorvik::engine::convert {

namespace {

/// One process, "Drill", with activities at stations that the tests name.
class PlacementsTest : public ConvertedFlow
{
protected:
    PlacementsTest() { factory.Product("P").Step("Drill", "B", 10); }

    // Adds one more activity for Drill, besides the one at B from the constructor. The station is
    // placed first so that it can be found by name. The project's list holds the activity, so
    // tests may go on changing it through the returned reference.
    models::StationActivity& addActivity(const std::string& station, std::optional<double> worktime = {})
    {
        const auto activity = MakeRef<models::StationActivity>();
        activity->SetProcess(factory.ProcessNamed("Drill"));
        factory.Place(station, 0, 0);
        activity->SetStation(factory.StationNamed(station));
        activity->SetWorktime(worktime);
        factory.Build()->StationActivities().Add(activity);
        return *activity;
    }

    PlacementTable place(std::string_view product = "P", Ptr<const models::Process> copy = nullptr)
    {
        return generatePlacements(cv(), ""_sym, *project, Symbol(product), Symbol(std::string(product) + ".0"),
                                  "Flow:0"_sym, copy);
    }

    // Keeps the order of the table, so comparing the result tests the order of the stations as
    // well as their names.
    List<std::string> stationNames(const PlacementTable& placements)
    {
        List<std::string> names;
        for (const auto& entry : placements)
            names.push_back(entry.first->Name().Text());
        return names;
    }
};

TEST_F(PlacementsTest, StationsAreTakenByName)
{
    // With B from the constructor the activities are stored as B, C, A, so neither the stored
    // order nor its reverse is sorted.
    addActivity("C");
    addActivity("A");
    prepare();

    EXPECT_EQ(stationNames(place()), (List<std::string>{"A", "B", "C"}));
    // The stored list stays sorted for the later steps.
    List<std::string> stored;
    for (const Ptr<models::StationActivity> activity : cv().StationActivities.At(createUniqueId(""_sym, "Flow:0")))
        stored.push_back(*activity->Station()->Name());
    EXPECT_EQ(stored, (List<std::string>{"A", "B", "C"}));
}

TEST_F(PlacementsTest, ProductsWithActivitiesOfTheirOwnUseOnlyThose)
{
    factory.Product("X");
    // Only the activity at A names a product. X therefore runs at A alone, while Y, with none of
    // its own, gets the activity at B that names no product, and not the one at A.
    addActivity("A").SetProduct(factory.ProductNamed("X"));
    prepare();

    EXPECT_EQ(stationNames(place("X")), List<std::string>{"A"});
    EXPECT_EQ(stationNames(place("Y")), List<std::string>{"B"});
}

TEST_F(PlacementsTest, WorkTimeComesFromTheActivityThenTheCopyThenTheProcess)
{
    addActivity("A", std::nullopt);
    prepare();
    models::Process copy;
    copy.SetWorktime(20);
    factory.ProcessNamed("Drill").SetWorktime(30);

    PlacementTable withCopy = place("P", &copy);
    // A has no time of its own and takes 20 from the copy, while B keeps the 10 of its activity.
    // Without a copy A falls back to the process's 30.
    EXPECT_EQ(withCopy.At(stationOf("A"))[0]->Cycletime->Mean, 20);
    EXPECT_EQ(withCopy.At(stationOf("B"))[0]->Cycletime->Mean, 10);
    EXPECT_EQ(place().At(stationOf("A"))[0]->Cycletime->Mean, 30);
}

TEST_F(PlacementsTest, PlacementTakesTheBehaviourAndTheStationsUnits)
{
    factory.ActivityOf("Drill").SetBehavior("S:ST+NE;T:TI,01:00;P:WORKPLAN,3600,1,K;C:B.COUNT>0");
    addActivity("B");
    prepare(3);

    const PlacementTable placements = place();
    const PlacementList& atB = placements.At(stationOf("B"));
    ASSERT_EQ(atB.Count(), 2);
    const Placement& first = *atB[0];
    // One entry for each of the 3 passed to prepare(), all starting at 0.
    EXPECT_EQ(first.ExecutedTimes, (List<double>{0, 0, 0}));
    EXPECT_EQ(first.StartTime, 3600);
    EXPECT_EQ(first.Selection.Types(), (List<SelectType>{SelectType::LS, SelectType::ND}));
    EXPECT_TRUE(first.Initiation);
    // The second activity at B has no behaviour, so nothing from the first may spill over to its
    // placement.
    EXPECT_FALSE(atB[1]->Initiation);

    ASSERT_EQ(cv().WorkPlans.Count(), 1);
    const PlannedWork& plan = cv().WorkPlans[0];
    EXPECT_EQ(plan.ProcessId, "P.0"_sym);
    // The fields 1 and K after the time in the WORKPLAN item become the order index and the key.
    // There is no further field, so Option stays absent.
    EXPECT_EQ(plan.Plan.OrderIndex, "1");
    EXPECT_EQ(plan.Plan.Key, "K"_sym);
    EXPECT_TRUE(plan.Plan.Option.IsAbsent());
    // Compares addresses: the plan refers to the placement in the table itself, not to a copy.
    EXPECT_EQ(plan.Place.Get(), &first);
}

TEST_F(PlacementsTest, NoActivityNoPlacement)
{
    prepare();
    cv().StationActivities.Clear();
    EXPECT_TRUE(place().IsEmpty());
}

} // namespace

} // namespace quorvik::engine::convert
