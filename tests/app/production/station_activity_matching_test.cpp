/*
 * Checks how the dialog compares two station activities, finds a match in a list and copies one
 * onto another. The functions are static and get the activities handed in, so the helpers build
 * loose objects on the fixture's stations without adding them to the project. The last argument
 * decides whether the tooling activities take part, and for a copy the assignments too.
 */
#include "activity_fixture.h"

namespace quorvik::testing {
namespace {

using app::ActivityDialog;

class Matching : public ActivityTest
{
protected:
    Ref<models::StationActivity> Activity(const std::string& station)
    {
        auto activity = MakeRef<models::StationActivity>();
        activity->SetStation(&StationNamed(station));
        return activity;
    }
    static Ref<models::ToolingActivity> Tooling(int quantity)
    {
        auto tooling = MakeRef<models::ToolingActivity>();
        tooling->SetQuantity(quantity);
        return tooling;
    }
};

TEST_F(Matching, ProcessProductFormulaAndFlagDoNotCountButStationAndPositionDo)
{
    auto a = Activity("F1");
    auto b = Activity("F1");
    a->SetProcess(&ProcessNamed("Cut"));
    b->SetProcess(&ProcessNamed("Weld"));
    b->SetFormula(std::string("x"));
    b->SetShowToolingActivities(true);
    // An empty worker behavior leaves the two equal, whereas an empty position, set below, makes
    // them differ.
    b->SetWorkerBehavior(std::string());
    EXPECT_TRUE(ActivityDialog::IsSameSatationActivity(*a, *b, true));

    b->SetPosition(std::string());
    EXPECT_FALSE(ActivityDialog::IsSameSatationActivity(*a, *b, false)) << "a missing and an empty position differ";
    // These two differ in process and station, and the process does not count, so the station
    // decides.
    EXPECT_FALSE(ActivityDialog::IsSameSatationActivity(*a, *Activity("F2"), false));
}

TEST_F(Matching, ToolingActivitiesCountPairByPairOnlyWhenAsked)
{
    auto x = Tooling(1);
    auto y = Tooling(2);
    auto a = Activity("F1");
    a->ToolingActivities().Assign({x, y});
    const struct
    {
        List<Ref<models::ToolingActivity>> other;
        bool same;
    } cases[] = {{{x, y}, true}, {{y, x}, false}, {{x}, false}};
    // With x and y on one side, y and x fails although the lengths agree, because pairs are
    // compared by position, and x alone fails for its length. With the flag off, the same lists no
    // longer matter.
    for (const auto& test : cases) {
        auto b = Activity("F1");
        b->ToolingActivities().Assign(test.other);
        EXPECT_EQ(ActivityDialog::IsSameSatationActivity(*a, *b, true), test.same) << test.other.Count();
        EXPECT_TRUE(ActivityDialog::IsSameSatationActivity(*a, *b, false));
    }
}

TEST_F(Matching, TheFirstEqualActivityOfAListIsFound)
{
    auto target = Activity("F1");
    // An empty list gives a null result, so callers have to test it.
    EXPECT_FALSE(ActivityDialog::GetSameSatationActivity(*target, {}, true));
    auto other = Activity("F2");
    auto first = Activity("F1");
    auto second = Activity("F1");
    // The activity at F2 fails by its station. The two at F1 both match, and the order of the list
    // picks the earlier one.
    EXPECT_EQ(ActivityDialog::GetSameSatationActivity(*target, {other, first, second}, true), first.Get());
}

TEST_F(Matching, ACopyWithCollectionsAppendsTheSourcesAssignmentsAndToolings)
{
    auto team = Group("Team");
    auto ann = Member("Ann", team.Get());
    auto bob = Member("Bob", team.Get());
    auto source = Activity("F2");
    source->SetProcess(&ProcessNamed("Weld"));
    source->SetDispersion(0.5);
    source->SetPosition(std::string("1,2"));
    source->SetFormula(std::string("kept out"));
    source->Assignments().Add(ann);
    source->ToolingActivities().Add(Tooling(3));
    auto destination = Activity("F1");
    // With Bob already present the test can tell appending from replacing: the result has to be
    // Bob, then Ann.
    destination->Assignments().Add(bob);

    ActivityDialog::CopyStationActivity(*source, *destination, true);
    EXPECT_EQ(destination->Station(), source->Station());
    EXPECT_EQ(destination->Process(), source->Process());
    EXPECT_EQ(destination->Dispersion(), 0.5);
    EXPECT_EQ(destination->Position(), "1,2");
    // The formula stays behind, just as it is ignored in the comparison.
    EXPECT_FALSE(destination->Formula());
    ASSERT_EQ(destination->Assignments().Count(), 2);
    EXPECT_EQ(destination->Assignments()[0].Get(), bob.Get());
    EXPECT_EQ(destination->Assignments()[1].Get(), ann.Get());
    // Both activities now hold the same tooling object, not a clone, so a quantity changed through
    // one shows in the other.
    EXPECT_EQ(destination->ToolingActivities()[0].Get(), source->ToolingActivities()[0].Get());

    auto bare = Activity("F1");
    ActivityDialog::CopyStationActivity(*source, *bare, false);
    EXPECT_TRUE(bare->Assignments().IsEmpty());
    EXPECT_TRUE(bare->ToolingActivities().IsEmpty());
}

} // namespace
} // namespace quorvik::testing
