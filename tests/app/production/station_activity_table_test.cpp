/*
 * Checks the table of station activities, from the dialog's grouped rows up to the Qt models and
 * the cell delegate that show and edit them. Drawing turns the project's activities into groups
 * and rows, the handlers write what was typed or chosen into the activity behind a row, and the
 * models pass edits of cells on to those handlers. The click handlers work on the dialog's target
 * fields, so a test sets these before each click. Some changes reach the table only after pending
 * events have run, which is what the calls of Settle are for.
 */
#include "activity_fixture.h"
#include "app/production/station_activity_table_model.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTableView>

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
    // Gives null for an activity that is not shown, so it serves both to reach a row and to prove
    // its absence. It searches the rows of the moment, so call it again after the table is drawn
    // anew.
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
    // The descriptions reverse the order of the names: the keys start with the description, so
    // Press(F2) comes before Saw(F1).
    StationNamed("F1").SetDesc(std::string("Saw"));
    StationNamed("F2").SetDesc(std::string("Press"));
    auto elsewhere = Project->ProductionProcesses().AddNew(std::string("Other"), std::string());
    // This activity stands at F1 but its process belongs to another production process, so it must
    // be left out. Two rows remain, and F1 gets no extra one.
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
    // The name list is reloaded before drawing, so that the table is drawn from a dialog that has
    // no production process to offer.
    Dialog->ReloadProductionProcessNameList();
    Dialog->DrawStationActivity();
    EXPECT_TRUE(Dialog->ShownStationRows().empty());
}

TEST_F(StationTable, ARowWithoutToolingsHidesItsBoxAndDropsTheShowFlag)
{
    const Ref<models::StationActivity> cut = ActivityOf("Cut");
    cut->SetShowToolingActivities(true);
    // Drawing also writes to the project: the flag set above is taken back because there is no
    // tooling activity to show.
    Dialog->DrawStationActivity();
    EXPECT_EQ(RowOf(cut)->CheckBoxVisibility, RowVisibility::Collapsed);
    EXPECT_FALSE(cut->ShowToolingActivities());
}

TEST_F(StationTable, AnIndividualProcessIsListedUnderItsProductionProcess)
{
    models::Process& cut = ProcessNamed("Cut");
    // The activity refers to the process made for one product, not to Cut itself, and still has to
    // be found when the production process is drawn.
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
    // A work time is set on the source so that the test can see it is not carried over to the
    // added activity.
    cut->SetWorktime(4);
    // The click handler takes no arguments; it learns the row and the activity from these two
    // fields.
    Dialog->TargetStationInfo = RowOf(cut);
    Dialog->TargetStationActivity = cut.Get();
    Dialog->StationActivity_AddActivity_Click();
    ASSERT_EQ(Project->StationActivities().Count(), 3);
    const Ref<models::StationActivity> added = Project->StationActivities().back();
    EXPECT_EQ(added->Station(), cut->Station());
    EXPECT_EQ(added->Process(), cut->Process());
    EXPECT_FALSE(added->Worktime());
    // The handler refreshes the table itself, so the new row is found without another draw. The
    // row of Cut is looked up again for the same reason.
    EXPECT_EQ(RowOf(cut)->parent->Rows.back()->activity, added);
}

TEST_F(StationTable, DefectivesAreAWholePercentageAndDispersionAnyNumberOfZeroOrMore)
{
    Dialog->DrawStationActivity();
    const Ref<models::StationActivity> cut = ActivityOf("Cut");
    // The reference does not own the row, so it is good only as long as the dialog keeps that row.
    app::StationInfo& row = *RowOf(cut);
    const struct
    {
        const char* typed;
        double stored;
    } defectives[] = {{"100", 100}, {"101", 0}, {"2.5", 0}, {"-1", 0}, {"", 0}, {"7", 7}};
    // The order matters: 101 follows an accepted 100, which shows that bad input stores 0 instead
    // of leaving the last value. The 7 at the end shows that a good value is taken again
    // afterwards.
    for (const auto& test : defectives) {
        Dialog->StationActivity_Defectives_LostFocus(row, QString::fromLatin1(test.typed));
        EXPECT_EQ(cut->Defectives(), test.stored) << test.typed;
    }
    Dialog->StationActivity_Dispersion_LostFocus(row, QStringLiteral("0.5"));
    EXPECT_EQ(cut->Dispersion(), 0.5);
    // Text that is no number resets the 0.5 to 0.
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
    // The choice is cleared first. With the car still in place, a refused choice could not be told
    // from an accepted one.
    Dialog->StationActivity_ProductList_DropDownClosed(row, nullptr);
    Dialog->StationActivity_ProductList_DropDownClosed(row, car);
    EXPECT_FALSE(cut->Product());
    EXPECT_FALSE(row.product);
}

TEST_F(StationTable, TheGridHeadsEachGroupAndHandsEachEditOfARowToItsHandler)
{
    using Grid = app::StationActivityTableModel;
    namespace Role = app::ActivityCellRole;
    Dialog->DrawStationActivity();
    Grid grid(*Dialog, nullptr);
    grid.Reset(Dialog->StationInfoCollectionViewSource);
    // The heading of F1, the cut, the heading of F2, the weld.
    ASSERT_EQ(grid.rowCount(), 4);
    // Heading and activity rows share one flat list, and the heading text sits in this column.
    // Without a description the key is just the name in brackets, (F1).
    const QModelIndex heading = grid.index(0, Grid::StationActivity_Tooling_ShowToolingActivities);
    EXPECT_EQ(heading.data(), QVariant(QStringLiteral("(F1)")));
    EXPECT_TRUE(grid.index(0, Grid::StationActivity_WorkTime).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(grid.flags(heading), Qt::ItemIsEnabled) << "a heading is neither chosen nor edited";
    EXPECT_FALSE(grid.setData(grid.index(0, Grid::StationActivity_WorkTime), QStringLiteral("5"), Qt::EditRole));

    const Ref<models::StationActivity> cut = ActivityOf("Cut");
    const auto cell = [&](int column) { return grid.index(1, column); };
    const auto editable = [&](int column) { return grid.flags(cell(column)).testFlag(Qt::ItemIsEditable); };
    EXPECT_FALSE(cell(Grid::StationActivity_Tooling_ShowToolingActivities).data(Qt::CheckStateRole).isValid())
        << "a row without tooling activities shows no box";
    EXPECT_FALSE(grid.flags(cell(Grid::StationActivity_Tooling_ShowToolingActivities)) & Qt::ItemIsUserCheckable);
    const QModelIndex worktime = cell(Grid::StationActivity_WorkTime);
    EXPECT_EQ(worktime.data(), QVariant(QStringLiteral("10")));
    EXPECT_EQ(worktime.data(Qt::ToolTipRole), QVariant(QStringLiteral("10")));
    EXPECT_EQ(worktime.data(Qt::TextAlignmentRole).toInt(), static_cast<int>(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_FALSE(cell(Grid::StationActivity_Behavior).data(Qt::TextAlignmentRole).isValid());
    EXPECT_EQ(cell(Grid::StationActivity_Assignments).data(Role::CellTag),
              QVariant(app::ActivityDialog::TAG_CELL_ASSIGNMENTS));
    EXPECT_FALSE(editable(Grid::StationActivity_Process));
    EXPECT_FALSE(editable(Grid::StationActivity_Assignments));
    EXPECT_TRUE(editable(Grid::StationActivity_Position)) << "its edit opens the working position";
    // The cell counts as editable so that an edit can start, but typed text is refused, because
    // the value comes from the working position and not from the cell.
    EXPECT_FALSE(grid.setData(cell(Grid::StationActivity_Position), QStringLiteral("x"), Qt::EditRole));

    const QModelIndex product = cell(Grid::StationActivity_Product);
    // The blank entry comes first and stands for no product, so position 0 is the present state
    // and 1 is Car.
    EXPECT_EQ(product.data(Role::Choices).toStringList(), (QStringList{QString(), QStringLiteral("Car")}));
    EXPECT_EQ(product.data(Role::ChoiceIndex), QVariant(0));
    // The spy starts before the refused edit, so the single signal expected below also proves that
    // a refusal sends none.
    QSignalSpy changed(&grid, &QAbstractItemModel::dataChanged);
    EXPECT_FALSE(grid.setData(product, 1, Qt::EditRole)) << "a drop-down hands back the position of its choice";
    ASSERT_TRUE(grid.setData(product, 1, Role::ChoiceIndex));
    EXPECT_EQ(cut->Product(), Flow().Products()[0].Get());
    EXPECT_EQ(product.data(), QVariant(QStringLiteral("Car")));
    EXPECT_EQ(product.data(Role::ChoiceIndex), QVariant(1));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), cell(0)) << "every edit shows its whole row again";
    // The signal spans from column 0 to the last one, since an edit in one cell may change what
    // others in the row show.
    EXPECT_EQ(changed[0][1].toModelIndex(), cell(Grid::StationActivityColumnCount - 1));
    ASSERT_TRUE(grid.setData(cell(Grid::StationActivity_Defectives), QStringLiteral("7"), Qt::EditRole));
    EXPECT_EQ(cut->Defectives(), 7);
}

TEST_F(StationTable, TheProductDropDownStandsAtTheRowsChoiceAndHandsBackOnlyWhatIsPicked)
{
    using Grid = app::StationActivityTableModel;
    Dialog->DrawStationActivity();
    Grid grid(*Dialog, nullptr);
    grid.Reset(Dialog->StationInfoCollectionViewSource);
    QTableView view;
    view.setModel(&grid);
    // A view does not take ownership of its delegate, so the view is given as parent to have it
    // deleted.
    view.setItemDelegate(new app::ActivityCellDelegate(*Dialog, &view));
    const QModelIndex product = grid.index(1, Grid::StationActivity_Product);
    // The editor is created as a child of the view, so it can be found there while it is open and
    // is missing once it has closed.
    const auto open = [&] {
        view.edit(product);
        return view.findChild<QComboBox*>();
    };
    QComboBox* box = open();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(1), QStringLiteral("Car"));
    EXPECT_EQ(box->currentIndex(), 0);
    // Setting the index from code sends no activated signal, which Qt keeps for a choice by the
    // user. The test therefore sends that signal itself further down.
    box->setCurrentIndex(1);
    const Ref<models::StationActivity> cut = ActivityOf("Cut");
    EXPECT_FALSE(cut->Product()) << "a change of the current entry alone is no choice";
    Q_EMIT box->activated(1);
    // The editor goes away through pending events, so these have to run before its absence can be
    // checked.
    Settle();
    EXPECT_EQ(cut->Product(), Flow().Products()[0].Get());
    ASSERT_EQ(view.findChild<QComboBox*>(), nullptr) << "the choice closes the drop-down";

    // Opened again, the drop-down has to start from the stored product and not from the blank
    // entry.
    box = open();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentIndex(), 1);
}

// Starts each test with one tooling activity on Cut, added through the dialog's own click handler,
// so the row, its flag and its tooling list are in the state a user would produce.
class ToolingRows : public StationTable
{
protected:
    void SetUp() override
    {
        StationTable::SetUp();
        Cut = ActivityOf("Cut");
        Dialog->DrawStationActivity();
        // The rows exist only after the draw above, and the click below needs its target, so these
        // steps cannot change places.
        Target(RowOf(Cut));
        Dialog->StationActivity_AddToolingActivity_Click();
    }
    // Sets both target fields from one row, so the activity cannot belong to a different row than
    // the one shown.
    void Target(const std::shared_ptr<app::StationInfo>& row)
    {
        Dialog->TargetStationInfo = row;
        Dialog->TargetStationActivity = row->activity.Get();
    }
    // Looks the row up at each call, so it follows a redraw. Cut has to be shown, and a position
    // past the last tooling row throws from at.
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
    // Without a tooling there is nothing to count, so the quantity is 0 and locked and the
    // operation is NA. Choosing a tooling lifts this.
    EXPECT_TRUE(Row(0).isReadOnly);
    EXPECT_EQ(Row(0).operation(), QStringLiteral("NA"));
    EXPECT_EQ(app::ActivityDialog::DGrid_StationActivity_LoadingRowDetails(*row), 28 + 32);
}

TEST_F(ToolingRows, ChoosingAToolingGivesOneSetAndClearingItTakesThemBack)
{
    auto jig = Tooling("Jig");
    auto press = Tooling("Press");
    app::ToolingInfo& row = Row(0);
    // The first choice moves the row from no tooling to one, and only this step fills in quantity
    // 1 and the operation Set.
    Dialog->DGrid_StationActivity_CBox_ToolingAsset_SelectionChanged(row, jig.Get());
    EXPECT_EQ(Cut->ToolingActivities()[0]->Quantity(), 1);
    EXPECT_EQ(row.operation(), QStringLiteral("Set"));
    EXPECT_FALSE(row.isReadOnly);
    Dialog->DGrid_StationActivity_Text_Quantity_LostFocus(row, QStringLiteral("3"));
    Dialog->DGrid_StationActivity_CBox_ToolOperation_SelectionChanged(row, QStringLiteral("Temporal"));
    // Changing from one tooling to another keeps what the user entered, here 3 and Temporal.
    Dialog->DGrid_StationActivity_CBox_ToolingAsset_SelectionChanged(row, press.Get());
    EXPECT_EQ(row.quantity(), QStringLiteral("3"));
    EXPECT_EQ(row.operation(), QStringLiteral("Temporal"));

    int notices = 0;
    const Connection counting = row.PropertyChanged.Connect([&](const QString&) { ++notices; });
    // Choosing the tooling that is already set must not notify, or a control that reacts to the
    // notice could start needless work.
    Dialog->DGrid_StationActivity_CBox_ToolingAsset_SelectionChanged(row, press.Get());
    EXPECT_EQ(notices, 0);
    Dialog->DGrid_StationActivity_CBox_ToolingAsset_SelectionChanged(row, nullptr);
    EXPECT_EQ(row.quantity(), QStringLiteral("0"));
    EXPECT_EQ(Cut->ToolingActivities()[0]->Operation(), models::ToolingOperation::NA);
    EXPECT_TRUE(row.isReadOnly);
    // The count was still 0 before the clearing, so the four notices come from that one step.
    EXPECT_EQ(notices, 4);
}

TEST_F(ToolingRows, TheBlankConditionChangesNothing)
{
    // A new activity starts with ChangedProduct, so StartedWork is set first. Falling back to the
    // default on the blank entry, passed as -1, would then be noticed.
    Dialog->DGrid_StationActivity_CBox_StartCondition_SelectionChanged(Row(0), QStringLiteral("StartedWork"));
    Dialog->DGrid_StationActivity_CBox_StartCondition_SelectionChanged(Row(0), QStringLiteral("-1"));
    EXPECT_EQ(Cut->ToolingActivities()[0]->Condition(), models::ToolingCondition::StartedWork);
}

TEST_F(ToolingRows, AddingFromAToolingRowAppendsToTheSameActivityAndDeletingTheLastHidesTheBox)
{
    const Ref<models::ToolingActivity> first = Cut->ToolingActivities()[0];
    // The target is set again before each click, because a handler may clear it, as the deletions
    // below show.
    Target(RowOf(Cut));
    Dialog->StationActivity_AddToolingActivity_Click();
    ASSERT_EQ(Cut->ToolingActivities().Count(), 2);
    EXPECT_EQ(Cut->ToolingActivities()[0], first);
    EXPECT_NE(Row(0).rowIndex, Row(1).rowIndex);

    // The entry at index 0 is deleted in both rounds, leaving one and then none.
    for (int left : {1, 0}) {
        Target(RowOf(Cut));
        Dialog->TargetToolingActivity = Cut->ToolingActivities()[0].Get();
        Dialog->StationActivity_DeleteToolingActivity_Click();
        EXPECT_EQ(Cut->ToolingActivities().Count(), left);
        // A deletion clears the target row, so a second click cannot act on a row that is gone.
        EXPECT_FALSE(Dialog->TargetStationInfo);
    }
    EXPECT_EQ(RowOf(Cut)->CheckBoxVisibility, RowVisibility::Collapsed);
    EXPECT_FALSE(Cut->ShowToolingActivities());
}

TEST_F(ToolingRows, TheBoxOfARowHidesItsToolingGridOnceTheGridsOwnEditIsOver)
{
    // This is the model of the dialog's own table, so the test also covers how the dialog redraws
    // it after an edit.
    QAbstractItemModel& grid = *Named<QTableView>(Dialog, "DGrid_StationActivity")->model();
    // Searches for the line of Cut each time, because headings and tooling lines shift the
    // positions and an index from before a redraw must not be used again. StationRowAt gives null
    // for a line without a station row.
    const auto boxOfCut = [&] {
        for (int line = 0; line < grid.rowCount(); ++line)
            if (const auto row = Dialog->StationRowAt(line); row && row->activity == Cut)
                return grid.index(line, app::StationActivityTableModel::StationActivity_Tooling_ShowToolingActivities);
        return QModelIndex();
    };
    ASSERT_EQ(boxOfCut().data(Qt::CheckStateRole), QVariant(Qt::Checked));
    EXPECT_TRUE(grid.flags(boxOfCut()) & Qt::ItemIsUserCheckable);
    const int lines = grid.rowCount();
    EXPECT_FALSE(grid.setData(boxOfCut(), false, Qt::EditRole)) << "a box takes only its check";
    // Unchecking is accepted at once but carried out later. Redrawing inside setData would rebuild
    // the model while the view is still finishing its edit.
    ASSERT_TRUE(grid.setData(boxOfCut(), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_TRUE(Cut->ShowToolingActivities()) << "the table is drawn again only after the edit";
    Settle();
    EXPECT_FALSE(Cut->ShowToolingActivities());
    // An open tooling grid takes up one line of the table, so hiding it lowers the count by
    // exactly one.
    EXPECT_EQ(grid.rowCount(), lines - 1) << "the line of the tooling grid is gone";
    EXPECT_EQ(boxOfCut().data(Qt::CheckStateRole), QVariant(Qt::Unchecked));
}

TEST_F(ToolingRows, TheToolingGridTakesAChoiceByItsPositionAndGreysWhatCannotBeTyped)
{
    using Grid = app::ToolingActivityTableModel;
    namespace Role = app::ActivityCellRole;
    const Ref<models::Tooling> jig = Tooling("Jig");
    Grid grid(*Dialog, RowOf(Cut), nullptr);
    ASSERT_EQ(grid.rowCount(), 1);
    const auto cell = [&](int column) { return grid.index(0, column); };
    const auto editable = [&](int column) { return grid.flags(cell(column)).testFlag(Qt::ItemIsEditable); };
    // Without a tooling neither the quantity nor the operation can be given.
    for (const int column : {Grid::Quantity, Grid::ToolOperation}) {
        // The grey text and the missing edit flag go together: both cells depend on a tooling
        // being chosen.
        EXPECT_EQ(cell(column).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray)) << column;
        EXPECT_FALSE(editable(column)) << column;
    }
    EXPECT_FALSE(editable(Grid::Assignments));
    EXPECT_EQ(cell(Grid::Assignments).data(Role::CellTag), QVariant(app::ActivityDialog::TAG_CELL_ASSIGNMENTS));
    EXPECT_TRUE(editable(Grid::Position)) << "its edit opens the working position";

    const QModelIndex condition = cell(Grid::StartCondition);
    const QStringList conditions = condition.data(Role::Choices).toStringList();
    const int chosen = condition.data(Role::ChoiceIndex).toInt();
    ASSERT_TRUE(chosen >= 0 && chosen < conditions.size());
    EXPECT_EQ(condition.data(), QVariant(conditions[chosen]));
    // The size is one past the last valid position, the nearest value that has to be refused.
    EXPECT_FALSE(grid.setData(condition, static_cast<int>(conditions.size()), Role::ChoiceIndex))
        << "a position outside the offers is refused";

    const QModelIndex asset = cell(Grid::ToolingAsset);
    // The position is searched by name because the test does not rely on the order of the offers.
    // A missing name gives -1, which the next line catches before it is used.
    const int jigAt = static_cast<int>(asset.data(Role::Choices).toStringList().indexOf(QStringLiteral("Jig")));
    ASSERT_GE(jigAt, 0);
    ASSERT_TRUE(grid.setData(asset, jigAt, Role::ChoiceIndex));
    EXPECT_EQ(Cut->ToolingActivities()[0]->Tooling(), jig.Get());
    // The choice unlocks the quantity in the same model without a new one being built, and the
    // grey colour is gone as well.
    EXPECT_TRUE(editable(Grid::Quantity));
    EXPECT_FALSE(cell(Grid::Quantity).data(Qt::ForegroundRole).isValid());
    ASSERT_TRUE(grid.setData(cell(Grid::Quantity), QStringLiteral("3"), Qt::EditRole));
    EXPECT_EQ(Cut->ToolingActivities()[0]->Quantity(), 3);
    EXPECT_EQ(cell(Grid::Quantity).data(Qt::TextAlignmentRole).toInt(),
              static_cast<int>(Qt::AlignRight | Qt::AlignVCenter));
}

} // namespace
} // namespace quorvik::testing
