#include "activity_fixture.h"

namespace quorvik::testing {
namespace {

using app::RowVisibility;

class StationTable : public ActivityTest
{
protected:
    std::vector<QString> Keys() const
    {
        std::vector<QString> keys;
        for (const auto& group : Dialog->StationInfoCollectionViewSource)
            keys.push_back(group->Key);
        return keys;
    }
    std::shared_ptr<app::StationInfo> RowOf(const Ref<models::StationActivity>& activity) const
    {
        for (const auto& row : Dialog->ShownStationRows())
            if (row->activity == activity)
                return row;
        return nullptr;
    }
};

TEST_F(StationTable, RowsAreGroupedByStationAndTheGroupsSortedByTheirKeys)
{
    StationNamed("F1").SetDesc(std::string("Saw"));
    StationNamed("F2").SetDesc(std::string("Press"));
    auto elsewhere = Project->ProductionProcesses().AddNew(std::string("Other"), std::string());
    auto foreign = MakeRef<models::StationActivity>();
    foreign->SetStation(&StationNamed("F1"));
    foreign->SetProcess(elsewhere->Processes().AddNew(std::string("Paint"), std::string()).Get());
    Project->StationActivities().Add(foreign);

    Dialog->DrawStationActivity();
    EXPECT_EQ(Keys(), (std::vector<QString>{QStringLiteral("Press(F2)"), QStringLiteral("Saw(F1)")}));
    EXPECT_EQ(Dialog->ShownStationRows().size(), 2u);
    EXPECT_FALSE(RowOf(foreign));
}

TEST_F(StationTable, WithoutAProductionProcessTheTableIsEmpty)
{
    Project->ProductionProcesses().Clear();
    Dialog->ReloadProductionProcessNameList();
    Dialog->DrawStationActivity();
    EXPECT_TRUE(Dialog->ShownStationRows().empty());
}

TEST_F(StationTable, ARowWithoutToolingsHidesItsBoxAndDropsTheShowFlag)
{
    const Ref<models::StationActivity> cut = ActivityOf("Cut");
    cut->SetShowToolingActivities(true);
    Dialog->DrawStationActivity();
    EXPECT_EQ(RowOf(cut)->CheckBoxVisibility, RowVisibility::Collapsed);
    EXPECT_FALSE(cut->ShowToolingActivities());
}

TEST_F(StationTable, AnIndividualProcessIsListedUnderItsProductionProcess)
{
    models::Process& cut = ProcessNamed("Cut");
    const Ref<models::Process> individual = cut.Add(*Flow().Products()[0]);
    auto activity = MakeRef<models::StationActivity>();
    activity->SetStation(&StationNamed("F2"));
    activity->SetProcess(individual.Get());
    Project->StationActivities().Add(activity);
    Dialog->DrawStationActivity();
    EXPECT_TRUE(RowOf(activity));
}

TEST_F(StationTable, AddingPutsAnEmptyActivityOfTheSameStationAndProcessAtTheEndOfItsGroup)
{
    Dialog->DrawStationActivity();
    const Ref<models::StationActivity> cut = ActivityOf("Cut");
    cut->SetWorktime(4);
    Dialog->TargetStationInfo = RowOf(cut);
    Dialog->TargetStationActivity = cut.Get();
    Dialog->StationActivity_AddActivity_Click();
    ASSERT_EQ(Project->StationActivities().Count(), 3);
    const Ref<models::StationActivity> added = Project->StationActivities().back();
    EXPECT_EQ(added->Station(), cut->Station());
    EXPECT_EQ(added->Process(), cut->Process());
    EXPECT_FALSE(added->Worktime());
    EXPECT_EQ(RowOf(cut)->parent->Rows.back()->activity, added);
}

TEST_F(StationTable, DefectivesAreAWholePercentageAndDispersionAnyNumberOfZeroOrMore)
{
    Dialog->DrawStationActivity();
    const Ref<models::StationActivity> cut = ActivityOf("Cut");
    app::StationInfo& row = *RowOf(cut);
    const struct
    {
        const char* typed;
        double stored;
    } defectives[] = {{"100", 100}, {"101", 0}, {"2.5", 0}, {"-1", 0}, {"", 0}, {"7", 7}};
    for (const auto& test : defectives) {
        Dialog->StationActivity_Defectives_LostFocus(row, QString::fromLatin1(test.typed));
        EXPECT_EQ(cut->Defectives(), test.stored) << test.typed;
    }
    Dialog->StationActivity_Dispersion_LostFocus(row, QStringLiteral("0.5"));
    EXPECT_EQ(cut->Dispersion(), 0.5);
    Dialog->StationActivity_Dispersion_LostFocus(row, QStringLiteral("x"));
    EXPECT_EQ(cut->Dispersion(), 0);
}

TEST_F(StationTable, AProductThatIsNotValidIsNotTaken)
{
    Dialog->DrawStationActivity();
    const Ref<models::StationActivity> cut = ActivityOf("Cut");
    app::StationInfo& row = *RowOf(cut);
    const Ptr<models::Product> car = Flow().Products()[0].Get();
    Dialog->StationActivity_ProductList_DropDownClosed(row, car);
    EXPECT_EQ(cut->Product(), car);
    car->SetIsValid(false);
    Dialog->StationActivity_ProductList_DropDownClosed(row, nullptr);
    Dialog->StationActivity_ProductList_DropDownClosed(row, car);
    EXPECT_FALSE(cut->Product());
    EXPECT_FALSE(row.product);
}

class ToolingRows : public StationTable
{
protected:
    void SetUp() override
    {
        StationTable::SetUp();
        Cut = ActivityOf("Cut");
        Dialog->DrawStationActivity();
        Target(RowOf(Cut));
        Dialog->StationActivity_AddToolingActivity_Click();
    }
    void Target(const std::shared_ptr<app::StationInfo>& row)
    {
        Dialog->TargetStationInfo = row;
        Dialog->TargetStationActivity = row->activity.Get();
    }
    app::ToolingInfo& Row(int at) const { return *RowOf(Cut)->ToolingInfos.at(static_cast<std::size_t>(at)); }

    Ref<models::StationActivity> Cut;
};

TEST_F(ToolingRows, ANewToolingActivityIsShownAtOnceWithoutATooling)
{
    ASSERT_EQ(Cut->ToolingActivities().Count(), 1);
    const auto row = RowOf(Cut);
    EXPECT_EQ(row->CheckBoxVisibility, RowVisibility::Visible);
    EXPECT_EQ(row->ToolingVisibility, RowVisibility::Visible);
    EXPECT_TRUE(Cut->ShowToolingActivities());
    EXPECT_EQ(Row(0).startCondition(), QStringLiteral("ChangedProduct"));
    EXPECT_EQ(Row(0).quantity(), QStringLiteral("0"));
    EXPECT_TRUE(Row(0).isReadOnly);
    EXPECT_EQ(Row(0).operation(), QStringLiteral("NA"));
    EXPECT_EQ(app::ActivityDialog::DGrid_StationActivity_LoadingRowDetails(*row), 28 + 32);
}

TEST_F(ToolingRows, ChoosingAToolingGivesOneSetAndClearingItTakesThemBack)
{
    auto jig = Tooling("Jig");
    auto press = Tooling("Press");
    app::ToolingInfo& row = Row(0);
    Dialog->DGrid_StationActivity_CBox_ToolingAsset_SelectionChanged(row, jig.Get());
    EXPECT_EQ(Cut->ToolingActivities()[0]->Quantity(), 1);
    EXPECT_EQ(row.operation(), QStringLiteral("Set"));
    EXPECT_FALSE(row.isReadOnly);
    Dialog->DGrid_StationActivity_Text_Quantity_LostFocus(row, QStringLiteral("3"));
    Dialog->DGrid_StationActivity_CBox_ToolOperation_SelectionChanged(row, QStringLiteral("Temporal"));
    Dialog->DGrid_StationActivity_CBox_ToolingAsset_SelectionChanged(row, press.Get());
    EXPECT_EQ(row.quantity(), QStringLiteral("3"));
    EXPECT_EQ(row.operation(), QStringLiteral("Temporal"));

    int notices = 0;
    const Connection counting = row.PropertyChanged.Connect([&](const QString&) { ++notices; });
    Dialog->DGrid_StationActivity_CBox_ToolingAsset_SelectionChanged(row, press.Get());
    EXPECT_EQ(notices, 0);
    Dialog->DGrid_StationActivity_CBox_ToolingAsset_SelectionChanged(row, nullptr);
    EXPECT_EQ(row.quantity(), QStringLiteral("0"));
    EXPECT_EQ(Cut->ToolingActivities()[0]->Operation(), models::ToolingOperation::NA);
    EXPECT_TRUE(row.isReadOnly);
    EXPECT_EQ(notices, 4);
}

TEST_F(ToolingRows, TheBlankConditionChangesNothing)
{
    Dialog->DGrid_StationActivity_CBox_StartCondition_SelectionChanged(Row(0), QStringLiteral("StartedWork"));
    Dialog->DGrid_StationActivity_CBox_StartCondition_SelectionChanged(Row(0), QStringLiteral("-1"));
    EXPECT_EQ(Cut->ToolingActivities()[0]->Condition(), models::ToolingCondition::StartedWork);
}

TEST_F(ToolingRows, AddingFromAToolingRowAppendsToTheSameActivityAndDeletingTheLastHidesTheBox)
{
    const Ref<models::ToolingActivity> first = Cut->ToolingActivities()[0];
    Target(RowOf(Cut));
    Dialog->StationActivity_AddToolingActivity_Click();
    ASSERT_EQ(Cut->ToolingActivities().Count(), 2);
    EXPECT_EQ(Cut->ToolingActivities()[0], first);
    EXPECT_NE(Row(0).rowIndex, Row(1).rowIndex);

    for (int left : {1, 0}) {
        Target(RowOf(Cut));
        Dialog->TargetToolingActivity = Cut->ToolingActivities()[0].Get();
        Dialog->StationActivity_DeleteToolingActivity_Click();
        EXPECT_EQ(Cut->ToolingActivities().Count(), left);
        EXPECT_FALSE(Dialog->TargetStationInfo);
    }
    EXPECT_EQ(RowOf(Cut)->CheckBoxVisibility, RowVisibility::Collapsed);
    EXPECT_FALSE(Cut->ShowToolingActivities());
}

} // namespace
} // namespace quorvik::testing
