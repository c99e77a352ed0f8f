/*
 * Covers the translation between activity data and clipboard cells in both directions: assignments
 * to paths and back, text comparison, escaped line breaks and lookups by name. ActivityDialog
 * writes the assignment texts, and ActivityClipboardRules reads them against the project's
 * masters. The fixture builds a small tree in which Ann belongs to Line under Day, and Bob to
 * Night.
 */
#include "activity_fixture.h"
#include "app/production/activity_clipboard_rules.h"

namespace quorvik::testing {
namespace {

using app::ActivityClipboardRules;
using app::ActivityDialog;

class ClipboardRules : public ActivityTest
{
protected:
    void SetUp() override
    {
        ActivityTest::SetUp();
        // The base fixture's groups are dropped, so a path can only resolve to the groups and
        // members made here.
        Project->Masters().WorkingHourGroups().Clear();
        Day = Group("Day");
        Line = Group("Line", Day.Get());
        Night = Group("Night");
        Ann = Member("Ann", Line.Get());
        Bob = Member("Bob", Night.Get());
    }

    // Applies the cell to a new, empty activity, so the result holds nothing but what the cell
    // itself named.
    List<Ref<models::Assignee>> Resolved(const QString& cell)
    {
        auto activity = MakeRef<models::StationActivity>();
        ActivityClipboardRules(*Project).ApplyAssignments(cell, activity->Assignments());
        return activity->Assignments().ToList();
    }

    Ref<models::WorkingHourGroup> Day, Line, Night;
    Ref<models::Member> Ann, Bob;
};

TEST_F(ClipboardRules, AssignmentTextsArePathsJoinedByACommaAndABlank)
{
    models::ObjectList<models::Assignee> list;
    EXPECT_EQ(ActivityDialog::GetAssignmentsValue(list), QString());
    list.Assign({Ann, Night});
    EXPECT_EQ(ActivityDialog::GetAssignmentsValue(list), QStringLiteral("Day\\Line\\Ann, Night"));
    // Without a group the name stands alone, with no separator in front. With a group the
    // separator is written even when the name is empty.
    EXPECT_EQ(ActivityDialog::GetWorkingHourGroupPath(nullptr, QStringLiteral("Cy")), QStringLiteral("Cy"));
    EXPECT_EQ(ActivityDialog::GetWorkingHourGroupPath(Night.Get(), QString()), QStringLiteral("Night\\"));
}

TEST_F(ClipboardRules, UnnamedMembersAreNamedInTheModelAndAnObjectOfAnotherKindLeavesItsSeparator)
{
    auto first = MakeRef<models::Member>(std::string());
    auto second = MakeRef<models::Member>();
    models::ObjectList<models::Assignee> list;
    list.Assign({first, MakeRef<models::Assignee>(), second});
    // Producing the text also changes the model, because unnamed members receive their names
    // there. The plain Assignee between them is neither team nor member: it adds an empty text but
    // uses up no number, so the third entry becomes EMPTY2.
    EXPECT_EQ(ActivityDialog::GetAssignmentsValue(list), QStringLiteral("EMPTY1, , EMPTY2"));
    EXPECT_EQ(first->Name(), "EMPTY1");
    EXPECT_EQ(second->Name(), "EMPTY2");
}

TEST_F(ClipboardRules, AnAssignmentCellNamesTeamsAndMembersByTheirWholePaths)
{
    EXPECT_EQ(Resolved(QStringLiteral("Day\\Line\\Ann, Night")), (List<Ref<models::Assignee>>{Ann, Night}));
    ActivityClipboardRules rules(*Project);
    // A path may end at a group of any depth, not only at a member.
    EXPECT_TRUE(rules.AssignmentsResolve(QStringLiteral("Day\\Line, Night\\Bob")));
    // The first two leave out groups above Ann, the third puts Night under Day where it does not
    // belong, and the last ends in a comma without the blank that makes it a separator.
    for (const char* unknown : {"Line\\Ann", "Ann", "Day\\Night", "Day\\Line\\Ann,"})
        EXPECT_FALSE(rules.AssignmentsResolve(QString::fromLatin1(unknown))) << unknown;
}

TEST_F(ClipboardRules, ApplyingAddsOnlyWhatTheListDoesNotHold)
{
    auto activity = MakeRef<models::StationActivity>();
    activity->Assignments().Add(Night);
    ActivityClipboardRules(*Project).ApplyAssignments(QStringLiteral("Night, Day\\Line\\Ann, Night"),
                                                      activity->Assignments());
    // Night is already in the list and appears twice in the cell, yet stays single. Ann is added
    // after the entries that were there before.
    EXPECT_EQ(activity->Assignments().ToList(), (List<Ref<models::Assignee>>{Night, Ann}));
}

TEST_F(ClipboardRules, AssignmentsCompareByKindAndName)
{
    auto team = [](const char* name) {
        return Ref<models::Assignee>(MakeRef<models::WorkingHourGroup>(std::string(name)));
    };
    auto person = [](const char* name) { return Ref<models::Assignee>(MakeRef<models::Member>(std::string(name))); };
    // Equal length is required, then the entries of the first list are looked up in the second. A,
    // A against A, B therefore counts as the same, since both A are found, while A against A, B
    // fails on length. Order and repetition play no part, and a team never equals a person of the
    // same name.
    const struct
    {
        List<Ref<models::Assignee>> a, b;
        bool same;
    } cases[] = {
        {{team("A")}, {person("A")}, false},
        {{team("A"), team("A")}, {team("A"), team("B")}, true},
        {{team("A")}, {team("A"), team("B")}, false},
        {{person("A")}, {person("A")}, true},
    };
    for (const auto& test : cases) {
        models::ObjectList<models::Assignee> a, b;
        a.Assign(test.a);
        b.Assign(test.b);
        EXPECT_EQ(ActivityClipboardRules::IsSameAssignments(a, b), test.same);
    }
    EXPECT_TRUE(ActivityClipboardRules::IsSameAssignments(nullptr, nullptr));
}

TEST_F(ClipboardRules, TextsCompareExactlyWithAMissingTextLikeAnEmptyOne)
{
    EXPECT_TRUE(ActivityClipboardRules::IsSameString(std::nullopt, std::string()));
    EXPECT_FALSE(ActivityClipboardRules::IsSameString(std::string("a"), std::string("A")));
}

TEST_F(ClipboardRules, BehaviourLineBreaksTravelAsBackslashN)
{
    // The carriage return becomes the two characters backslash and n, and comes back as a carriage
    // return, not as a line feed.
    EXPECT_EQ(ActivityClipboardRules::EscapeBehavior(std::string("wait\rgo")), QStringLiteral("wait\\ngo"));
    EXPECT_EQ(ActivityClipboardRules::UnescapeBehavior(QStringLiteral("wait\\ngo")), "wait\rgo");
}

TEST_F(ClipboardRules, LookupsTakeExactNamesAndOnlyTheFirstLayoutsStations)
{
    ActivityClipboardRules rules(*Project);
    EXPECT_TRUE(rules.FindStation(QStringLiteral("F1")));
    EXPECT_FALSE(rules.FindStation(QStringLiteral("f1")));
    // F9 exists in the project, but only in a second layout, so the lookup must not find it.
    auto other = Project->Layouts().AddNew(std::string("Annex"));
    other->Stations().AddNew(std::string("F9"), std::string());
    EXPECT_FALSE(rules.FindStation(QStringLiteral("F9")));
    // The cell text is produced by ProcessCell and then looked up, which ties the written form to
    // the one that is read.
    const QString cut = ActivityClipboardRules::ProcessCell(ProcessNamed("Cut"));
    EXPECT_EQ(rules.FindProcess(cut).Get(), &ProcessNamed("Cut"));
    EXPECT_TRUE(rules.FindProduct(QStringLiteral("Car")));
}

} // namespace
} // namespace quorvik::testing
