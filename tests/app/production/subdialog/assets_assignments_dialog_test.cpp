/*
 * Drives the assignments dialog through its widgets and compares what reaches the activity when
 * Update is pressed. A test opens the dialog for one kind of activity, ticks teams or members and
 * updates; the dialog then either writes and closes, or asks and stays open with nothing written.
 * The head count is weighed against the capacity of the selection, which is the sum of the counts
 * of the chosen members or of a chosen team's own members. Some tests go on using the pointer from
 * an earlier opening, so the dialog object has to outlive its closing.
 */
#include "app/controls/texts.h"
#include "app/production/subdialog/assets_assignments_dialog.h"
#include "subdialog_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace quorvik::testing {
namespace {

using app::AssetsAssignmentsDialog;

/// Teams A and B (below A) and C; Forklift (2) and Ann (1) in A, Bob (1) and Cy (2) in B, none in C.
class Assignments : public SubDialogTest
{
protected:
    // Replaces the teams of the opened hall, so that A, B and C are the only ones whatever the
    // project held before. A is added first because the dialog starts on the first team when
    // nothing is assigned.
    void SetUp() override
    {
        OpenHall();
        auto& groups = Project->Masters().WorkingHourGroups();
        groups.Clear();
        A = groups.AddNew(std::string("A"));
        B = groups.AddNew(std::string("B"));
        B->SetParent(A);
        C = groups.AddNew(std::string("C"));
        const auto vehicle = MakeRef<models::Agent>(std::string("Vehicle"));
        const auto worker = MakeRef<models::Agent>(std::string("Worker"));
        Forklift = member("Forklift", 2, A, vehicle);
        Ann = member("Ann", 1, A, worker);
        Bob = member("Bob", 1, B, worker);
        Cy = member("Cy", 2, B, worker);
        // Cut is the activity at station F1. If several matched, the last would win; if none did,
        // Cut would stay null.
        for (const Ref<models::StationActivity>& activity : Project->StationActivities())
            if (activity->Station()->Name() == "F1")
                Cut = activity;
    }

    // Adds a member to the project's assets. Its count is the number of workers it contributes to
    // the capacity, so one member can stand for several workers.
    Ref<models::Member> member(const char* name, int count, const Ref<models::WorkingHourGroup>& group,
                               const Ref<models::Agent>& agent)
    {
        auto made = MakeRef<models::Member>(std::string(name));
        made->SetCount(count);
        made->SetWorkingHourGroup(group);
        made->SetAgent(agent);
        Project->Assets().Members().Add(made);
        return made;
    }

    // The tests pass one activity and leave the other three null; which one is set decides how the
    // dialog treats the head count. The dialog is looked up by its name after the toggle has
    // settled.
    AssetsAssignmentsDialog* Open(Ptr<models::TransportActivity> transport, Ptr<models::StationActivity> station,
                                  Ptr<models::ToolingActivity> tooling = nullptr,
                                  Ptr<models::StaticTransportActivity> staticTransport = nullptr)
    {
        Host->ToggleAssetsAssignments(transport, station, tooling, staticTransport);
        Settle();
        return Hosted<AssetsAssignmentsDialog>("MyAssetsAssignments");
    }
    // Finds the row by the address of the team, not by its name. It throws when there is none,
    // which ends the test instead of handing out a null reference. The tests look the row up again
    // for each use rather than keep the reference.
    static AssetsAssignmentsDialog::WorkingHourGroupRowInfo& GroupRow(AssetsAssignmentsDialog& dialog,
                                                                      const models::WorkingHourGroup& group)
    {
        for (const auto& row : dialog.Rows())
            if (row->whg == &group)
                return *row;
        throw Error("no row");
    }
    // The tests use this for members of the team on show, so a member of another team needs
    // ShowGroup first.
    static AssetsAssignmentsDialog::MemberRowInfo& MemberRow(AssetsAssignmentsDialog& dialog, const models::Member& who)
    {
        for (const auto& row : dialog.MemberRows())
            if (row->member == &who)
                return *row;
        throw Error("no member row");
    }
    // Clicks the row's button, which brings up the team's members without choosing the team;
    // choosing is done with the row's check box.
    static void ShowGroup(AssetsAssignmentsDialog& dialog, const models::WorkingHourGroup& group)
    {
        QTest::mouseClick(GroupRow(dialog, group).tb, Qt::LeftButton);
    }
    // Clicks 8 pixels in from the left edge at half height. A check box reacts to clicks on its
    // indicator and text, and the default click in the centre can miss both when the widget is
    // wide.
    static void Check(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }
    // Used for refused updates as well as accepted ones, so a test has to check for itself whether
    // the dialog closed.
    void Update(AssetsAssignmentsDialog& dialog)
    {
        BackToActivities([&] { QTest::mouseClick(Named<QPushButton>(dialog, "UpdateButton"), Qt::LeftButton); });
    }
    // Keeps the stored order, so comparing with a list checks the order of the assignments too. An
    // item without a name appears as an empty text.
    static QStringList Names(const models::Activity& activity)
    {
        QStringList names;
        for (const auto& item : activity.Assignments())
            names << QString::fromStdString(item->Name().value_or(""));
        return names;
    }

    Ref<models::WorkingHourGroup> A, B, C;
    Ref<models::Member> Forklift, Ann, Bob, Cy;
    Ref<models::StationActivity> Cut;
};

// Three workers are needed. Forklift alone gives 2 and is refused; with Ann's 1 the sum is 3,
// which just suffices.
TEST_F(Assignments, AHeadCountAboveWhatTheChosenMembersCanGiveIsRefused)
{
    Cut->SetHeadcount(3);
    AssetsAssignmentsDialog* dialog = Open(nullptr, Cut);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->Frame().isVisible());
    EXPECT_TRUE(Host->ModalFilter()->isVisible());
    EXPECT_EQ(Named<QLineEdit>(dialog, "NumberOfWorkers")->text(), QStringLiteral("3"));
    EXPECT_TRUE(Named<QLineEdit>(dialog, "NumberOfWorkers")->isEnabled());
    // A is the first team and shows its members, by agent.
    ASSERT_EQ(dialog->MemberNumber, 2);
    EXPECT_EQ(MemberRow(*dialog, *Forklift).tb->text(), QStringLiteral("Forklift(2)"));
    // One entry per agent: Forklift belongs to Vehicle and Ann to Worker.
    EXPECT_EQ(dialog->MemberGroupRowInfoDic.size(), 2u);

    Check(MemberRow(*dialog, *Forklift).chk);
    Update(*dialog);
    ASSERT_EQ(Desktop().asked.size(), 1);
    EXPECT_EQ(Desktop().asked[0].box.title, app::Texts::Get("ContentDialog__Confirm_Title"));
    EXPECT_EQ(Desktop().asked[0].box.text, app::Texts::Get("ContentDialog__Alert_MeetsTheNumberOfWorkers"));
    EXPECT_TRUE(dialog->Frame().isVisible());
    // IsOpend() is false although the frame is still visible, so the two cannot stand in for each
    // other.
    EXPECT_FALSE(dialog->IsOpend());
    EXPECT_TRUE(Cut->Assignments().IsEmpty()) << "nothing is written";

    Check(MemberRow(*dialog, *Ann).chk);
    Update(*dialog);
    // Still the one question from the first attempt: the second update went through without
    // asking.
    EXPECT_EQ(Desktop().asked.size(), 1);
    EXPECT_FALSE(dialog->Frame().isVisible());
    EXPECT_EQ(Cut->Headcount(), 3);
    EXPECT_EQ(Names(*Cut), QStringList({"Forklift", "Ann"}));
}

// Capacity does not descend the team tree. A tooling activity is used here, which also shows that
// its head count can be edited like that of a station.
TEST_F(Assignments, ATeamCountsItsOwnMembersOnly)
{
    auto tooling = MakeRef<models::ToolingActivity>();
    Cut->ToolingActivities().Add(tooling);
    tooling->SetHeadcount(4);
    AssetsAssignmentsDialog* dialog = Open(nullptr, nullptr, tooling);
    ShowGroup(*dialog, *B);
    Check(GroupRow(*dialog, *B).chk);
    EXPECT_EQ(dialog->Capacity(), 3);
    Update(*dialog);
    EXPECT_EQ(Desktop().asked.size(), 1) << "B gives 1 + 2 workers, not 4";

    // Lowering the need from 4 to 3 matches Bob's 1 and Cy's 2, so the same selection is now
    // accepted.
    Named<QLineEdit>(dialog, "NumberOfWorkers")->setText(QStringLiteral("3"));
    Update(*dialog);
    EXPECT_EQ(tooling->Headcount(), 3);
    EXPECT_EQ(Names(*tooling), QStringList({"B"}));

    // A's members only: the members of B below it do not count.
    Open(nullptr, nullptr, tooling);
    // Forklift's 2 and Ann's 1 make 3 for A, and B adds its own 3. Had A counted the members below
    // it as well, the sum would be higher than 6.
    Check(GroupRow(*dialog, *A).chk);
    EXPECT_EQ(dialog->Capacity(), 3 + 3) << "B stays chosen while A is checked";
}

// Covers the two selections that the capacity check lets through: nothing chosen, and a team that
// has no members to add up.
TEST_F(Assignments, AnEmptySelectionWritesOneWorkerAndATeamWithoutMembersAnyNumber)
{
    Cut->Assignments().Add(Ann);
    Cut->SetHeadcount(5);
    AssetsAssignmentsDialog* dialog = Open(nullptr, Cut);
    EXPECT_TRUE(MemberRow(*dialog, *Ann).chk->isChecked());
    // Ann was the only assignment, so this click leaves the selection empty. The 5 is then neither
    // refused nor kept; the activity gets a head count of 1.
    Check(MemberRow(*dialog, *Ann).chk);
    Update(*dialog);
    EXPECT_EQ(Cut->Headcount(), 1);
    EXPECT_TRUE(Cut->Assignments().IsEmpty());

    dialog = Open(nullptr, Cut);
    ShowGroup(*dialog, *C);
    EXPECT_EQ(dialog->MemberNumber, 0);
    Check(GroupRow(*dialog, *C).chk);
    // C has no members, yet 9 is accepted, because a team without members sets no upper limit.
    Named<QLineEdit>(dialog, "NumberOfWorkers")->setText(QStringLiteral("9"));
    Update(*dialog);
    EXPECT_EQ(Desktop().asked.size(), 0);
    EXPECT_EQ(Cut->Headcount(), 9);
    EXPECT_EQ(Names(*Cut), QStringList({"C"}));
}

// For both kinds the number field is locked, so the count shown cannot be changed to suit the
// selection.
TEST_F(Assignments, ATransportNeedsOneWorkerAndAStaticTransportNeverStoresACount)
{
    auto transport = MakeRef<models::TransportActivity>();
    transport->SetHeadcount(2);
    AssetsAssignmentsDialog* dialog = Open(transport, nullptr);
    EXPECT_FALSE(Named<QLineEdit>(dialog, "NumberOfWorkers")->isEnabled());
    EXPECT_FALSE(Named<QToolButton>(dialog, "NumberOfWorkers_PlusBtn")->isEnabled());
    // A could give 3 workers, but the stored head count of 2 is compared with the fixed capacity
    // of one and refused.
    Check(GroupRow(*dialog, *A).chk);
    Update(*dialog);
    EXPECT_EQ(Desktop().asked.size(), 1) << "the capacity of a transport is one";
    EXPECT_TRUE(transport->Assignments().IsEmpty());
    BackToActivities([&] { QTest::mouseClick(Named<QPushButton>(dialog, "CancelButton"), Qt::LeftButton); });
    EXPECT_FALSE(dialog->Frame().isVisible());

    const auto route = Transport({}, {});
    dialog = Open(nullptr, nullptr, nullptr, route);
    EXPECT_EQ(Named<QLineEdit>(dialog, "NumberOfWorkers")->text(), QStringLiteral("1"));
    EXPECT_FALSE(Named<QLineEdit>(dialog, "NumberOfWorkers")->isEnabled());
    // With a need of 1 the same team is accepted, and the assignment is written to the static
    // transport.
    Check(GroupRow(*dialog, *A).chk);
    Update(*dialog);
    EXPECT_EQ(Names(*route), QStringList({"A"}));
}

// The text up to the first comma goes to the combo box if it is a known code; otherwise the whole
// text is free text.
TEST_F(Assignments, TheBehaviourTextIsACodeAndAFreeText)
{
    struct Case
    {
        const char* stored;
        const char* code;
        const char* free;
    };
    // "LS,abc,def" is split at the first comma only, so the free part keeps its own comma. "xyz"
    // is not a known code, so "xyz,abc" stays whole, and "SQ" has no free part. Updating without a
    // change must give back the stored text in all three cases.
    for (const Case& c : {Case{"LS,abc,def", "LS", "abc,def"}, Case{"xyz,abc", "", "xyz,abc"}, Case{"SQ", "SQ", ""}}) {
        Cut->SetWorkerBehavior(std::string(c.stored));
        AssetsAssignmentsDialog* dialog = Open(nullptr, Cut);
        EXPECT_EQ(Named<QComboBox>(dialog, "CBox_Behavior")->currentText(), QString::fromLatin1(c.code)) << c.stored;
        EXPECT_EQ(Named<QLineEdit>(dialog, "Behavior")->text(), QString::fromLatin1(c.free)) << c.stored;
        Update(*dialog);
        EXPECT_EQ(Cut->WorkerBehavior(), std::string(c.stored)) << "written back as read";
    }
    AssetsAssignmentsDialog* dialog = Open(nullptr, Cut);
    Named<QComboBox>(dialog, "CBox_Behavior")->setCurrentText(QStringLiteral("FI"));
    // With an empty free part the code is written alone, without a trailing comma.
    Named<QLineEdit>(dialog, "Behavior")->clear();
    Update(*dialog);
    EXPECT_EQ(Cut->WorkerBehavior(), std::string("FI"));
    dialog = Open(nullptr, Cut);
    // The first entry of the combo box contributes no code, although BehaviorItem() itself begins
    // with FI. The free text is then written without a leading comma.
    Named<QComboBox>(dialog, "CBox_Behavior")->setCurrentIndex(0);
    Named<QLineEdit>(dialog, "Behavior")->setText(QStringLiteral("abc"));
    Update(*dialog);
    EXPECT_EQ(Cut->WorkerBehavior(), std::string("abc"));
    EXPECT_EQ(AssetsAssignmentsDialog::BehaviorItem(), QStringList({"FI", "LS", "LC", "LW", "SC", "ND", "PR", "SQ"}));
}

// Teams and members exclude each other along the tree: a choice at one level takes back the
// choices it overlaps with.
TEST_F(Assignments, AMemberReplacesItsTeamsAndATeamItsMembers)
{
    Cut->Assignments().Assign({A, B});
    AssetsAssignmentsDialog* dialog = Open(nullptr, Cut);
    EXPECT_TRUE(GroupRow(*dialog, *A).chk->isChecked());
    ShowGroup(*dialog, *B);
    // Bob is in B, and B is below A, so ticking him has to clear both boxes and not just that of
    // his own team.
    Check(MemberRow(*dialog, *Bob).chk);
    EXPECT_FALSE(GroupRow(*dialog, *A).chk->isChecked());
    EXPECT_FALSE(GroupRow(*dialog, *B).chk->isChecked());
    Update(*dialog);
    EXPECT_EQ(Names(*Cut), QStringList({"Bob"}));

    // Reopened, B shows unchecked since one of its members is chosen; checking B lets Bob go.
    dialog = Open(nullptr, Cut);
    EXPECT_EQ(dialog->ActiveWorkingHourGroupRowInfo()->whg, B.Get()) << "the row of the first assignment is shown";
    EXPECT_FALSE(GroupRow(*dialog, *B).chk->isChecked());
    EXPECT_TRUE(MemberRow(*dialog, *Bob).chk->isChecked());
    Check(GroupRow(*dialog, *B).chk);
    EXPECT_FALSE(MemberRow(*dialog, *Bob).chk->isChecked());
    Update(*dialog);
    EXPECT_EQ(Names(*Cut), QStringList({"B"}));

    // Checking A while B is checked clears B's box; B stays in the list but is not written.
    dialog = Open(nullptr, Cut);
    Check(GroupRow(*dialog, *A).chk);
    EXPECT_FALSE(GroupRow(*dialog, *B).chk->isChecked());
    Update(*dialog);
    EXPECT_EQ(Names(*Cut), QStringList({"A"}));
}

// The buttons and the field follow different rules: the minus button stops at 1, while a typed 0
// is accepted.
TEST_F(Assignments, TheWorkerButtonsStayAtOneOrMoreAndATypedNumberIsTakenAsItStands)
{
    AssetsAssignmentsDialog* dialog = Open(nullptr, Cut);
    Named<QLineEdit>(dialog, "NumberOfWorkers")->setText(QStringLiteral("2"));
    // The first click goes from 2 to 1 and the second has no effect.
    QTest::mouseClick(Named<QToolButton>(dialog, "NumberOfWorkers_MinusBtn"), Qt::LeftButton);
    QTest::mouseClick(Named<QToolButton>(dialog, "NumberOfWorkers_MinusBtn"), Qt::LeftButton);
    EXPECT_EQ(Named<QLineEdit>(dialog, "NumberOfWorkers")->text(), QStringLiteral("1"));
    QTest::mouseClick(Named<QToolButton>(dialog, "NumberOfWorkers_PlusBtn"), Qt::LeftButton);
    EXPECT_EQ(Named<QLineEdit>(dialog, "NumberOfWorkers")->text(), QStringLiteral("2"));

    Retype(Named<QLineEdit>(dialog, "NumberOfWorkers"), QStringLiteral("0"));
    // Moving the focus to another widget ends the edit, so that the typed number is taken over
    // before it is read.
    Named<QPushButton>(dialog, "UpdateButton")->setFocus(Qt::OtherFocusReason);
    Settle();
    EXPECT_EQ(dialog->NowHeadcount, 0);
    Retype(Named<QLineEdit>(dialog, "NumberOfWorkers"), QStringLiteral("many"));
    Named<QPushButton>(dialog, "UpdateButton")->setFocus(Qt::OtherFocusReason);
    Settle();
    EXPECT_EQ(Named<QLineEdit>(dialog, "NumberOfWorkers")->text(), QStringLiteral("0"))
        << "not a number: the last accepted one";
    // Someone has to be chosen here: an empty selection would write a head count of 1 and hide the
    // typed 0.
    Check(MemberRow(*dialog, *Ann).chk);
    Update(*dialog);
    EXPECT_EQ(Cut->Headcount(), 0);
}

// The height is 180 plus 32 for each agent and 38 for each member of the team on show, capped at
// 680.
TEST_F(Assignments, TheDialogGrowsWithTheMemberListUpToItsLimit)
{
    // The members alone would need 180 + 20 * 38 = 940, which is over the limit before any agent
    // heading is added.
    for (int i = 0; i < 20; ++i)
        member("Extra", 1, C, MakeRef<models::Agent>(std::string("Robot")));
    AssetsAssignmentsDialog* dialog = Open(nullptr, Cut);
    // Three rows, one per team: B counts although it lies below A.
    const int tree = 3 * AssetsAssignmentsDialog::DEFAULT_WORKING_HOURS_GROUP_ROW_HEIGHT;
    EXPECT_EQ(dialog->WorkingHoursGroupGridHeight, tree);
    // A: two agents, two members.
    EXPECT_EQ(dialog->AssetsAssignmentsBorderHeight, 180 + 2 * 32 + 2 * 38);
    ShowGroup(*dialog, *C);
    EXPECT_EQ(dialog->AssetsAssignmentsBorderHeight, 680);
    // B has two members with the same agent, so the dialog shrinks from 680 to 288 when it is
    // shown.
    ShowGroup(*dialog, *B);
    EXPECT_EQ(dialog->AssetsAssignmentsBorderHeight, 180 + 32 + 2 * 38);
}

TEST_F(Assignments, AProjectWithoutTeamsStillOpens)
{
    // Members refer to their team, so they are cleared before the teams and none is left pointing
    // at a removed one.
    Project->Assets().Members().Clear();
    Project->Masters().WorkingHourGroups().Clear();
    AssetsAssignmentsDialog* dialog = Open(nullptr, Cut);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->Frame().isVisible());
    EXPECT_EQ(dialog->WorkingHourGroupsNumber(), 0);
    ASSERT_TRUE(Named<QLabel>(dialog, "NoGroupNote"));
    Settle();
    // The note that says what to do shows whole, without scrolling.
    const auto* members =
        qobject_cast<QScrollArea*>(Named<QWidget>(dialog, "GroupMemberGrid")->parentWidget()->parentWidget());
    // A scrolled widget sits in the viewport of its scroll area, which is why the area is two
    // parents up. The cast gives null if another widget comes between them.
    ASSERT_TRUE(members);
    // A maximum of zero means that the content fits the viewport and there is nothing to scroll.
    EXPECT_EQ(members->verticalScrollBar()->maximum(), 0);
    Update(*dialog);
    EXPECT_FALSE(dialog->Frame().isVisible());
}

} // namespace
} // namespace quorvik::testing
