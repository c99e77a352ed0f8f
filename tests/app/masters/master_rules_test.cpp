/*
 * Checks the rules behind the master dialogs: reading times, bands, holidays and numbers from
 * typed text, choosing names, and keeping working hour groups in order. The tests of text call the
 * functions directly and mostly pair accepted spellings with refused ones, so they pin down where
 * each reader draws its line. The group tests share a small tree built anew for each test, change
 * it through the model or the rule functions, and then read the order of the list or the group
 * that a member or station names.
 */
#include "app/masters/master_rules.h"
#include "models/document/document.h"
#include "support/factory_builder.h"

#include <gtest/gtest.h>

namespace quorvik::app::MasterRules {
namespace {

TEST(MasterRules, TheFortyEightHourFormReadsTheNextDayFromHour24)
{
    struct Case
    {
        const char* text;
        const char* time24;
        bool nextDay;
    };
    // Hours from 24 on are cut by 24 and flagged as the next day: "25:30" gives 01:30 with nextDay
    // set. One-digit parts and blanks around either part are accepted, and time24 comes back
    // padded, so "7:5" reads as "07:05".
    for (const Case& c : {Case{"25:30", "01:30", true}, Case{"24:00", "00:00", true}, Case{"7:5", "07:05", false},
                          Case{"47:59", "23:59", true}, Case{" 8 : 00", "08:00", false}}) {
        const Time48 read = ToTime48(QString::fromLatin1(c.text));
        ASSERT_TRUE(read.time) << c.text;
        EXPECT_EQ(read.time24, QString::fromLatin1(c.time24)) << c.text;
        EXPECT_EQ(read.nextDay, c.nextDay) << c.text;
    }
    // Refused are hours from 48, minutes from 60, a count of parts other than two, an empty or
    // negative hour, and letters. A refused text leaves no time, an empty time24 and nextDay
    // unset, so a caller never sees a half-read value.
    for (const char* text : {"48:00", "12:60", "12", "1:2:3", ":30", "", "-1:00", "a:00"}) {
        const Time48 read = ToTime48(QString::fromLatin1(text));
        EXPECT_FALSE(read.time) << text;
        EXPECT_TRUE(read.time24.isEmpty()) << text;
        EXPECT_FALSE(read.nextDay) << text;
    }
    // The way back counts from 1 January of year 1: 01:30 on 2 January is 24 + 1 hours, hence
    // "25:30", and midnight of that day is "24:00".
    EXPECT_EQ(Time48Text(DateTime(1, 1, 2, 1, 30)), QStringLiteral("25:30"));
    EXPECT_EQ(Time48Text(DateTime(1, 1, 2)), QStringLiteral("24:00"));
    EXPECT_EQ(Time48Text(DateTime(1, 1, 1, 7, 5)), QStringLiteral("07:05"));
}

TEST(MasterRules, ATimeOfDayIsExactlyHoursAndTwoDigitMinutes)
{
    // ToTime is stricter than ToTime48: the hour may have one digit, but minutes need two, blanks
    // are refused and the hour stops at 23.
    EXPECT_EQ(ToTime(QStringLiteral("8:00")), QTime(8, 0));
    EXPECT_EQ(ToTime(QStringLiteral("23:59")), QTime(23, 59));
    for (const char* text : {"8:0", "24:00", " 8:00", "08:00 ", "8.00", ""})
        EXPECT_FALSE(ToTime(QString::fromLatin1(text))) << text;
}

TEST(MasterRules, BandsThatTouchOverlap)
{
    // Taking value() presumes that the times can be read, so this helper suits valid bands; the
    // refused text at the end goes to ReadBand directly.
    const auto band = [](const char* start, bool startNext, const char* end, bool endNext) {
        return ReadBand(QString::fromLatin1(start), startNext, QString::fromLatin1(end), endNext).value();
    };
    // Both ends belong to a band: 12:00 lies in each of these two, while a start at 12:01 leaves
    // them apart.
    EXPECT_TRUE(Overlaps(band("08:00", false, "12:00", false), band("12:00", false, "17:00", false)));
    EXPECT_FALSE(Overlaps(band("08:00", false, "12:00", false), band("12:01", false, "17:00", false)));
    // A night shift ends on the next day; an early band of the working day lies before it.
    EXPECT_FALSE(Overlaps(band("22:00", false, "06:00", true), band("05:00", false, "06:00", false)));
    EXPECT_FALSE(ReadBand(QStringLiteral("8:0"), false, QStringLiteral("09:00"), false));
}

TEST(MasterRules, AHolidayReadsDayNumbersFromDayZero)
{
    // Day 0 is 1 January of year 1, so day 3 is 4 January, and DayNumber turns the date back into
    // 3. A blank before the number does no harm.
    const auto period =
        ReadHoliday(QStringLiteral("3"), QStringLiteral("08:00"), QStringLiteral(" 3"), QStringLiteral("17:00"));
    ASSERT_TRUE(period);
    EXPECT_EQ(period->first, DateTime(1, 1, 4, 8, 0));
    EXPECT_EQ(period->second, DateTime(1, 1, 4, 17, 0));
    EXPECT_EQ(DayNumber(period->first), 3);
    // The largest day number, 3652058, is the last day of year 9999; 3652059 is refused below
    // because no date follows it.
    EXPECT_EQ(ReadHoliday(QStringLiteral("3652058"), QStringLiteral("0:00"), QStringLiteral("3652058"),
                          QStringLiteral("23:59"))
                  ->second,
              DateTime(9999, 12, 31, 23, 59));
    for (const char* day : {"-1", "1.5", "", "3652059", "x"})
        EXPECT_FALSE(ReadHoliday(QString::fromLatin1(day), QStringLiteral("08:00"), QStringLiteral("4"),
                                 QStringLiteral("08:00")))
            << day;
    // The times of a holiday are times of day, so the 48-hour spelling "24:00" is not accepted
    // here.
    EXPECT_FALSE(
        ReadHoliday(QStringLiteral("1"), QStringLiteral("24:00"), QStringLiteral("2"), QStringLiteral("8:00")));
    // Text that is no number counts as 0 rather than as an error; LifeOf and StockOf below do the
    // same.
    EXPECT_EQ(PeriodicityOf(QStringLiteral("abc")), 0);
    EXPECT_EQ(PeriodicityOf(QStringLiteral(" 7")), 7);
}

TEST(MasterRules, NamesAndNumbersOfTheMasters)
{
    const QStringList taken{"Tool0", "Tool2"};
    // The number counts up from the given start until the callback reports the name as free: Tool0
    // is taken, Tool1 is not, so the gap before Tool2 is filled.
    EXPECT_EQ(GenerateName(QStringLiteral("Tool"), 0, [&](const QString& name) { return taken.contains(name); }),
              QStringLiteral("Tool1"));
    EXPECT_EQ(GenerateName(QStringLiteral("Group"), 1, [](const QString&) { return false; }), QStringLiteral("Group1"));
    // A name needs at least one character that is not white space; a leading blank alone does not
    // rule it out.
    EXPECT_FALSE(IsStorableName(QStringLiteral(" \t")));
    EXPECT_TRUE(IsStorableName(QStringLiteral(" a")));
    EXPECT_DOUBLE_EQ(LifeOf(QStringLiteral("12.7"), models::ToolingUnit::Hour), 12.7);
    // A life counted in uses drops its fraction, 12.7 becoming 12, while one in hours keeps it.
    EXPECT_EQ(LifeOf(QStringLiteral("12.7"), models::ToolingUnit::Count), 12);
    EXPECT_EQ(LifeOf(QStringLiteral("x"), models::ToolingUnit::Hour), 0);
    EXPECT_EQ(StockOf(QStringLiteral("x")), 0);
}

/// The groups A, A1 (under A), A11 (under A1) and B of a hall with the station F1.
class GroupRules : public ::testing::Test
{
protected:
    // Clearing the list first means that Order() names just the four groups added here. Each
    // parent goes in before its child, so the starting order A, A1, A11, B already satisfies
    // CheckSortOrder.
    void SetUp() override
    {
        factory.Product("Car").Step("Cut", "F1", 10);
        project = factory.Build();
        auto& groups = project->Masters().WorkingHourGroups();
        groups.Clear();
        a = groups.AddNew(std::string("A"));
        a1 = MakeRef<models::WorkingHourGroup>(std::string("A1"));
        a1->SetParent(a);
        groups.Add(a1);
        a11 = MakeRef<models::WorkingHourGroup>(std::string("A11"));
        a11->SetParent(a1);
        groups.Add(a11);
        b = groups.AddNew(std::string("B"));
    }

    // Names the groups in list order, not by depth. The name is dereferenced without a check, so
    // each group in a test must have one.
    QStringList Order() const
    {
        QStringList names;
        for (const auto& group : project->Masters().WorkingHourGroups())
            names << QString::fromStdString(*group->Name());
        return names;
    }

    // Kept beyond Build() because the tests go on adding members and changing stations in the
    // built project through it.
    test::FactoryBuilder factory;
    Ref<models::Project> project;
    Ref<models::WorkingHourGroup> a, a1, a11, b;
};

TEST_F(GroupRules, MovesSwapSiblingsAndPutEveryGroupAfterItsParent)
{
    models::Masters& masters = project->Masters();
    // Moves are judged among siblings: A and B share the top level, so A can only go down and B
    // only up, although A1 and A11 stand between them in the list.
    EXPECT_FALSE(CheckWorkingGroupMoveUp(masters, *a));
    EXPECT_TRUE(CheckWorkingGroupMoveDown(masters, *a));
    EXPECT_TRUE(CheckWorkingGroupMoveUp(masters, *b));
    EXPECT_FALSE(CheckWorkingGroupMoveDown(masters, *b));
    EXPECT_FALSE(CheckWorkingGroupMoveUp(masters, *a1)) << "an only child has no sibling";
    EXPECT_FALSE(CheckWorkingGroupMoveDown(masters, *a1));

    // With true the group moves up. B swaps with A as a whole branch and so passes A1 and A11 too;
    // a second move finds no sibling above and returns false.
    EXPECT_TRUE(MoveWorkingGroup(masters, *b, true));
    EXPECT_EQ(Order(), QStringList({"B", "A", "A1", "A11"}));
    EXPECT_TRUE(CheckSortOrder(masters.WorkingHourGroups().ToList()));
    EXPECT_FALSE(MoveWorkingGroup(masters, *b, true));
    // A child listed before its parent breaks the order. SortGroups mends such a list and keeps
    // siblings as they came: B stood before A, so the result is B, A, A1, A11.
    EXPECT_FALSE(CheckSortOrder({a1, a}));
    EXPECT_EQ(SortGroups({a11, b, a1, a}), List<Ref<models::WorkingHourGroup>>({b, a, a1, a11}));
}

TEST_F(GroupRules, AGroupInUseOrTheLastAtTheTopIsNotDeleted)
{
    EXPECT_TRUE(CanDeleteWorkingGroup(*project, *a));
    factory.Member("Welder");
    // A11 lies two levels below A, so the search for users of a group has to go down the whole
    // branch.
    factory.MemberNamed("Welder").SetWorkingHourGroup(a11);
    EXPECT_TRUE(IsSetAssetOnAgentDesigner(*project, *a)) << "a member of a group below counts";
    EXPECT_FALSE(CanDeleteWorkingGroup(*project, *a));
    EXPECT_TRUE(CanDeleteWorkingGroup(*project, *b));
    // A station blocks deletion just as a member does.
    factory.StationNamed("F1").SetWorkingHourGroup(b);
    EXPECT_FALSE(CanDeleteWorkingGroup(*project, *b));

    factory.MemberNamed("Welder").SetWorkingHourGroup(b);
    EXPECT_TRUE(CanDeleteWorkingGroup(*project, *a));
    // Welder has already left A's branch, so the refusal below comes from A being the only group
    // without a parent; A1 and A11 do not count.
    project->Masters().WorkingHourGroups().Remove(b);
    EXPECT_FALSE(CanDeleteWorkingGroup(*project, *a)) << "the last group at the top stays";
}

TEST_F(GroupRules, DeletingAGroupTakesItsBranchAndFreesTheStationsOnIt)
{
    // The station stands in a second layout and names a group two levels below the deleted one, so
    // the clean-up must cover more than the first layout and more than the group itself.
    auto other = MakeRef<models::Layout>();
    auto station = MakeRef<models::Station>();
    other->Stations().Add(station);
    project->Layouts().Add(other);
    station->SetWorkingHourGroup(a11);
    DeleteWorkingGroup(*project, *a);
    EXPECT_EQ(Order(), QStringList({"B"}));
    EXPECT_FALSE(station->WorkingHourGroup()) << "no station names a group that has gone";
}

TEST_F(GroupRules, TheFirstSubGroupTakesOverTheMembersOfItsParent)
{
    factory.Member("Welder");
    models::Member& welder = factory.MemberNamed("Welder");
    welder.SetWorkingHourGroup(b);
    auto b1 = MakeRef<models::WorkingHourGroup>(std::string("B1"));
    b1->SetParent(b);
    // The sub-group is in the list before the reset is called, which is how the rule can tell a
    // first sub-group from a later one.
    project->Masters().WorkingHourGroups().Add(b1);
    ResetAgentDesignerForWorkingGroup(*project, *b, *b1);
    EXPECT_EQ(welder.WorkingHourGroup(), Ptr<models::WorkingHourGroup>(b1));

    // Welder is put back on B by hand, so that B2, now the second sub-group, would have a member
    // to take over.
    welder.SetWorkingHourGroup(b);
    auto b2 = MakeRef<models::WorkingHourGroup>(std::string("B2"));
    b2->SetParent(b);
    project->Masters().WorkingHourGroups().Add(b2);
    ResetAgentDesignerForWorkingGroup(*project, *b, *b2);
    EXPECT_EQ(welder.WorkingHourGroup(), Ptr<models::WorkingHourGroup>(b)) << "only the first sub-group takes over";
}

TEST(TextBoldConverter, OnlyAZeroCountIsExtraBold)
{
    // The type matters as well as the value: an integer 0 is extra bold, while an empty QVariant
    // and the text "0" stay normal, though both would convert to 0.
    EXPECT_EQ(TextBoldConverter::Convert(0), QFont::ExtraBold);
    EXPECT_EQ(TextBoldConverter::Convert(2), QFont::Normal);
    EXPECT_EQ(TextBoldConverter::Convert(QVariant()), QFont::Normal);
    EXPECT_EQ(TextBoldConverter::Convert(QStringLiteral("0")), QFont::Normal);
}

} // namespace
} // namespace quorvik::app::MasterRules
