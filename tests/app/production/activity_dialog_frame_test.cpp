/*
 * Checks the parts of the activity dialog around its tables: the flow filter, the fixed choice
 * lists, the remembered row and the refresh after editing assignments. Changes to the model reach
 * the dialog only through an explicit reload, redraw or showBack, so each test changes data first,
 * calls one of these and then compares. The filter is sorted by name, while the project keeps its
 * flows in the order they were added.
 */
#include "activity_fixture.h"

#include <QComboBox>

namespace quorvik::testing {
namespace {

using app::ActivityDialog;

class ActivityFrame : public ActivityTest
{
protected:
    QStringList FilterTexts() const
    {
        QStringList texts;
        for (int at = 0; at < Named<QComboBox>(Dialog, "CBox_Process")->count(); ++at)
            texts << Named<QComboBox>(Dialog, "CBox_Process")->itemText(at);
        return texts;
    }
};

TEST_F(ActivityFrame, TheFilterListsProductionProcessesByNameAndKeepsItsChoiceWhileItExists)
{
    // The flow that is first in the project gets the name that sorts last, so the two orders
    // cannot be confused.
    Flow().SetName(std::string("Zeta"));
    auto alpha = Project->ProductionProcesses().AddNew(std::string("Alpha"), std::string());
    // With no choice to keep, the reload has to take the first flow by name.
    Dialog->SelectedProductionProcess = nullptr;
    Dialog->ReloadProductionProcessNameList();
    EXPECT_EQ(FilterTexts(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Zeta")}));
    EXPECT_EQ(Dialog->SelectedProductionProcess.Get(), alpha.Get());

    Named<QComboBox>(Dialog, "CBox_Process")->setCurrentIndex(1);
    // The reload keeps the flow held in SelectedProductionProcess, so the entry picked in the box
    // is stored there first.
    Dialog->SelectedProductionProcess = Dialog->FilterSelection();
    Dialog->ReloadProductionProcessNameList();
    EXPECT_EQ(Named<QComboBox>(Dialog, "CBox_Process")->currentIndex(), 1);

    auto beta = Project->ProductionProcesses().AddNew(std::string("Beta"), std::string());
    // Index 0 counts in project order: this removes Zeta, the chosen flow, although it is the last
    // entry in the filter.
    Project->ProductionProcesses().RemoveAt(0);
    Dialog->ReloadProductionProcessNameList();
    EXPECT_EQ(FilterTexts(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    EXPECT_EQ(Dialog->SelectedProductionProcess.Get(), alpha.Get()) << "the first by name once the chosen one is gone";
}

TEST_F(ActivityFrame, WithoutProductionProcessesTheFilterIsEmptyAndTheLastChoiceStays)
{
    const Ptr<models::ProductionProcess> before = Dialog->SelectedProductionProcess;
    Project->ProductionProcesses().Clear();
    Dialog->ReloadProductionProcessNameList();
    EXPECT_EQ(Named<QComboBox>(Dialog, "CBox_Process")->count(), 0);
    // A combo box reports -1 when it has no current entry.
    EXPECT_EQ(Named<QComboBox>(Dialog, "CBox_Process")->currentIndex(), -1);
    // The two are compared by identity only; nothing is read from the flow, which has left the
    // project.
    EXPECT_EQ(Dialog->SelectedProductionProcess, before);
}

TEST_F(ActivityFrame, TheToolingChoicesComeInTheirFixedOrder)
{
    QStringList operations;
    for (const auto& choice : Dialog->ToolOperationList)
        operations << choice.value;
    EXPECT_EQ(operations, (QStringList{QStringLiteral("Set"), QStringLiteral("Release"), QStringLiteral("Temporal"),
                                       QStringLiteral("NA")}));
    // The list has eight entries and starts with "-1" and an empty condition text, whereas the
    // clipboard variant below has seven.
    ASSERT_EQ(Dialog->StartConditionList.size(), 8u);
    EXPECT_EQ(Dialog->StartConditionList.front().value, QStringLiteral("-1"));
    EXPECT_EQ(Dialog->StartConditionList.front().startCondition, QString());
    EXPECT_EQ(Dialog->StartConditionList[5].value, QStringLiteral("EndOfLife"));
    ASSERT_EQ(Dialog->ToolingAssetList.size(), 1u);
    EXPECT_FALSE(Dialog->ToolingAssetList.front().second);
    EXPECT_EQ(Dialog->StartConditionClip.size(), 7u);
    EXPECT_EQ(Dialog->ToolOperationClip.size(), 4u);
}

TEST_F(ActivityFrame, ARedrawSelectsTheRememberedStationRowAgainAndAFilterChangeTheFirst)
{
    Dialog->DrawStationActivity();
    // Row 1 differs from the default row 0, so keeping it and resetting it can be told apart.
    Dialog->SelectStationRowIndex(1);
    Dialog->DrawStationActivity();
    EXPECT_EQ(Dialog->SelectedStationRowIndex(), 1);
    // Drawing the transport table must leave the station table's selection alone.
    Dialog->DrawStaticTransportActivity();
    EXPECT_EQ(Dialog->SelectedStationRowIndex(), 1);
    Dialog->CBox_Process_SelectionChanged();
    EXPECT_EQ(Dialog->SelectedStationRowIndex(), 0);
}

TEST_F(ActivityFrame, TheStopsOfAStaticTransportAreItsPortsAndNodes)
{
    auto transport = Transport({PortNamed("F1", "P1"), NodeNamed("N1")}, {});
    // The inserted work has neither port nor node. It adds no text and no dash of its own, so the
    // result is P1-N1 and not P1--N1.
    transport->TransportWorks().Insert(1, MakeRef<models::TransportWork>());
    EXPECT_EQ(ActivityDialog::GetTransportWorkValue(transport->TransportWorks()), QStringLiteral("P1-N1"));
    EXPECT_EQ(ActivityDialog::GetTransportWorkValue({}), QString());
}

TEST_F(ActivityFrame, AReturnFromTheAssignmentsRefreshesOnlyTheRowsOfItsActivity)
{
    auto team = Group("Team");
    const Ref<models::StationActivity> cut = ActivityOf("Cut");
    auto tooling = MakeRef<models::ToolingActivity>();
    cut->ToolingActivities().Add(tooling);
    // The rows are drawn before the team is assigned, so they stay empty until showBack refreshes
    // them.
    Dialog->DrawStationActivity();
    cut->Assignments().Add(team);
    tooling->Assignments().Add(team);
    auto unshown = MakeRef<models::StationActivity>();

    // This activity has no row, so the call must change nothing, not even the outdated text of
    // Cut's row.
    Dialog->showBack(nullptr, unshown.Get(), nullptr, nullptr);
    const auto rows = Dialog->ShownStationRows();
    EXPECT_EQ(rows.front()->assignments, QString());
    Dialog->showBack(nullptr, cut.Get(), tooling.Get(), nullptr);
    // The rows were fetched before this second showBack, so the refresh has to update the existing
    // row objects; replacing them would leave the old text here.
    EXPECT_EQ(rows.front()->assignments, QStringLiteral("Team"));
    EXPECT_EQ(rows.front()->ToolingInfos.front()->assignments, QStringLiteral("Team"));
}

} // namespace
} // namespace quorvik::testing
