/*
 * Drives the dialog's transport table through its Qt model, its row menu and its header handler,
 * and checks what reaches the project. A test shapes the flow with the factory, may add activities
 * with Hop, and then calls Draw, which opens the project and makes the dialog once and redraws it
 * afterwards. A shown row is either a placeholder for a hop between two stations or the view of an
 * activity stored in the project. Hops and Cell read rows back, while Edit, MenuTexts and Choose
 * act on them. These helpers share one dialog and the last menu, so Draw has to come before them.
 */
#include "app/controls/texts.h"
#include "app/layout/floor_fixture.h"
#include "app/production/activity_dialog.h"
#include "app/production/ext_transport_activity.h"
#include "app/production/transport_activity_table_model.h"
#include "support/factory_builder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QTableView>

#include <gtest/gtest.h>

namespace quorvik::testing {
namespace {

using app::ActivityDialog;
using app::ExtTransportActivity;
using Columns = app::TransportActivityTableModel;

/// A flow that cuts at F1 and welds at F2.
class TransportTable : public FloorTest
{
protected:
    test::FactoryBuilder factory;

    TransportTable() { factory.Product("Car").Step("Cut", "F1", 10).Step("Weld", "F2", 20); }

    // The project is opened and the dialog made on the first call alone, so a later call shows how
    // an existing table reacts to a changed project. Stations and steps that the first drawing
    // should show have to be in the factory before it.
    ActivityDialog& Draw()
    {
        if (!Project)
            Open(factory.Build());
        if (!_dialog) {
            _dialog = new ActivityDialog(Host);
            _dialog->MyProject = Project;
        }
        // The flow names are loaded before the drawing because the table shows the flow chosen in
        // CBox_Process and has no rows when none is chosen.
        _dialog->ReloadProductionProcessNameList();
        DrawTable(*_dialog);
        return *_dialog;
    }

    // Redraws without reloading the flow names, so a test that has set CBox_Process itself keeps
    // its choice.
    static void DrawTable(ActivityDialog& dialog)
    {
        dialog.DrawTransportActivity();
        Settle();
    }

    // Looks the view up by its object name through _dialog, which is null until the first Draw.
    QAbstractItemModel& Grid() const { return *Named<QTableView>(_dialog, "DGrid_TransportActivity")->model(); }
    QString Cell(int row, int column) const { return Grid().index(row, column).data().toString(); }
    /// The shown rows as "from>to" of their station names, with "*" for a row that has its activity.
    QStringList Hops() const
    {
        // A row without an originalActivity is a placeholder. With one activity from F1 to F2 and
        // none from F2 to F3 the result is "F1>F2*", "F2>F3".
        QStringList hops;
        for (const auto& row : _dialog->ShownTransportRows())
            hops << QString::fromStdString(models::OrEmpty(row->Station->Name())) + QLatin1Char('>') +
                        QString::fromStdString(models::OrEmpty(row->NextStation->Name())) +
                        (row->originalActivity ? QStringLiteral("*") : QString());
        return hops;
    }

    // Stores an enabled activity in the project straight away, without a product or a transfer
    // time, and returns it so that a test can set these. The names are looked up in the factory,
    // so a further station such as F3 has to be added before a hop to it is made. The tests count
    // on Build handing back the same project at each call, or the activities would not show in the
    // drawn table.
    Ref<models::TransportActivity> Hop(const char* from, const char* process, const char* to, const char* next)
    {
        auto activity = MakeRef<models::TransportActivity>();
        activity->SetEnabled(true);
        activity->SetStation(factory.StationNamed(from));
        activity->SetProcess(factory.ProcessNamed(process));
        activity->SetNextStation(factory.StationNamed(to));
        activity->SetNextProcess(factory.ProcessNamed(next));
        factory.Build()->TransportActivities().Add(activity);
        return activity;
    }

    // The row number indexes both the shown rows and the grid, so the two have to be in the same
    // order. Init is set on the row before the text goes through the model's setData with the edit
    // role, as it would from a cell editor.
    void Edit(int row, int column, const QString& text)
    {
        _dialog->ShownTransportRows()[static_cast<std::size_t>(row)]->Init = true;
        Grid().setData(Grid().index(row, column), text, Qt::EditRole);
    }

    // Builds the menu for one row and keeps it for Choose, with "-" standing for a separator.
    // After rows have been added, deleted or sorted it has to be called again, since the kept menu
    // belongs to the row it was built for.
    QStringList MenuTexts(int row)
    {
        QMenu* menu = _dialog->TransportActivityMenu(_dialog->ShownTransportRows()[static_cast<std::size_t>(row)]);
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        _menu = menu;
        return texts;
    }
    // Triggers the entry of the menu last built by MenuTexts, which must have run before. The
    // entry is found by its translated text, so the tests hold in whatever language the texts are.
    // An entry that isn't there triggers nothing, and the test then fails on its next expectation.
    void Choose(const char* textId)
    {
        for (QAction* action : _menu->actions())
            if (action->text() == app::Texts::Get(textId))
                action->trigger();
        Settle();
    }

private:
    ActivityDialog* _dialog = nullptr;
    QMenu* _menu = nullptr;
};

TEST_F(TransportTable, EveryHopOfTheStationActivitiesGetsAPlaceholderOncePerDestinationStation)
{
    // Weld can now be done at F2, F3, F1 and F3 again. From the cut at F1 this makes four pairs,
    // of which F1 to F1 is dropped and the two to F3 become one.
    factory.AlsoAt("F3", 20).AlsoAt("F1", 20).AlsoAt("F3", 25);
    ActivityDialog& dialog = Draw();
    EXPECT_EQ(Hops(), (QStringList{QStringLiteral("F1>F2"), QStringLiteral("F1>F3")}))
        << "none from F1 to itself, one to F3 although two activities weld there";
    ASSERT_EQ(dialog.TransportActivityList.size(), 2U);
    // The cell puts the station's name in parentheses, whereas Hops reads the bare name from the
    // station.
    EXPECT_EQ(Cell(0, Columns::TransportActivity_ModuleStation_Source), QStringLiteral("(F1)"));
    EXPECT_EQ(Cell(0, Columns::TransportActivity_Process_Next), QStringLiteral("Weld"));
    // A placeholder shows as enabled although no activity exists yet to hold that value.
    EXPECT_EQ(Grid().index(0, Columns::TransportActivity_Enable).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_TRUE(Project->TransportActivities().IsEmpty()) << "drawing makes no activities";
}

TEST_F(TransportTable, ActivitiesOfAHopStandInForItsPlaceholderAndStaleOnesLeaveTheProject)
{
    factory.AlsoAt("F3", 20);
    const Ref<models::TransportActivity> first = Hop("F1", "Cut", "F2", "Weld");
    // A second activity on the same hop gets a row of its own, so two rows read F1>F2*.
    Hop("F1", "Cut", "F2", "Weld")->SetTransferTime(5);
    const Ref<models::TransportActivity> stale = Hop("F1", "Cut", "F3", "Weld");
    Draw();
    EXPECT_EQ(Hops(), (QStringList{QStringLiteral("F1>F2*"), QStringLiteral("F1>F2*"), QStringLiteral("F1>F3*")}));

    // F3 no longer welds: its hop goes from the project at the next drawing.
    Project->StationActivities().RemoveIf(
        [&](const auto& activity) { return activity->Station().Get() == &factory.StationNamed("F3"); });
    Draw();
    EXPECT_EQ(Hops(), (QStringList{QStringLiteral("F1>F2*"), QStringLiteral("F1>F2*")}));
    EXPECT_FALSE(Project->TransportActivities().Contains(stale));
    // The pruning takes out the stale activity and leaves the first one in its place in the list.
    EXPECT_EQ(Project->TransportActivities()[0], first);
}

TEST_F(TransportTable, ThePruningReachesEveryFlowAndNeedsAChosenOne)
{
    factory.Product("Van").Step("Paint", "F3", 30).Step("Pack", "F4", 30);
    const Ref<models::TransportActivity> van = Hop("F3", "Paint", "F4", "Pack");
    // At this first drawing F4 still packs, so the van's activity is valid and stays. It turns
    // stale with the removal that follows.
    ActivityDialog& dialog = Draw();
    Project->StationActivities().RemoveIf(
        [&](const auto& activity) { return activity->Station().Get() == &factory.StationNamed("F4"); });
    // The blocker lives to the end of the test, so neither change of the index can set off a
    // drawing through the box's signals. What is seen comes from the DrawTable calls alone.
    const QSignalBlocker quiet(Named<QComboBox>(dialog, "CBox_Process"));
    Named<QComboBox>(dialog, "CBox_Process")->setCurrentIndex(-1);
    DrawTable(dialog);
    EXPECT_TRUE(Project->TransportActivities().Contains(van)) << "no flow chosen, nothing pruned";
    EXPECT_EQ(Grid().rowCount(), 0);

    Named<QComboBox>(dialog, "CBox_Process")->setCurrentIndex(0);
    DrawTable(dialog);
    EXPECT_EQ(Hops(), QStringList{QStringLiteral("F1>F2")});
    EXPECT_FALSE(Project->TransportActivities().Contains(van)) << "although the cars' flow is shown";
}

TEST_F(TransportTable, WritingAPlaceholderMakesItsActivityAtTheEndOfTheList)
{
    Hop("F1", "Cut", "F2", "Weld");
    // Goes on with the car's flow after Weld, so the second hop runs from F2 to F3 and has no
    // activity.
    factory.Step("Paint", "F3", 5);
    Draw();
    ASSERT_EQ(Hops(), (QStringList{QStringLiteral("F1>F2*"), QStringLiteral("F2>F3")}));
    // The check box is written directly through the model. The new activity takes its stations and
    // processes from the placeholder, takes the unchecked state as Enabled false, and gets no
    // product.
    Grid().setData(Grid().index(1, Columns::TransportActivity_Enable), Qt::Unchecked, Qt::CheckStateRole);
    ASSERT_EQ(Project->TransportActivities().Count(), 2);
    const Ref<models::TransportActivity> made = Project->TransportActivities().back();
    EXPECT_FALSE(made->Enabled());
    EXPECT_FALSE(made->Product());
    EXPECT_EQ(made->NextProcess().Get(), &factory.ProcessNamed("Paint"));
    EXPECT_EQ(Hops()[1], QStringLiteral("F2>F3*"));
}

TEST_F(TransportTable, TheGridTagsItsColumnsAndTakesNoTypedNames)
{
    Hop("F1", "Cut", "F2", "Weld");
    Draw();
    EXPECT_EQ(Grid().headerData(Columns::TransportActivity_Assignments, Qt::Horizontal, ActivityDialog::TAG_ROLE),
              ActivityDialog::TAG_KEY_ASSIGNMENTS);
    EXPECT_TRUE(
        Grid()
            .headerData(Columns::TransportActivity_ModuleStationId_Source, Qt::Horizontal, ActivityDialog::TAG_ROLE)
            .toString()
            .isEmpty())
        << "the id columns have no tag";
    EXPECT_EQ(Grid().headerData(Columns::TransportActivity_Process_Next, Qt::Horizontal, Qt::DisplayRole),
              app::Texts::Get("ActivityDialog__TransportActivity_NextProcess"));
    const QModelIndex assignments = Grid().index(0, Columns::TransportActivity_Assignments);
    EXPECT_EQ(assignments.data(ActivityDialog::TAG_ROLE), ActivityDialog::TAG_CELL_ASSIGNMENTS);
    EXPECT_EQ(assignments.data(Qt::ToolTipRole), app::Texts::Get("ActivityDialog__TransportActivity_AssignmentsTip"));
    // The flag has to stay set although no editor appears, because view->edit on this cell is what
    // leads to the dialog.
    EXPECT_TRUE(Grid().flags(assignments) & Qt::ItemIsEditable) << "its edit opens the assignments dialog";

    const QModelIndex station = Grid().index(0, Columns::TransportActivity_ModuleStation_Source);
    EXPECT_FALSE(Grid().flags(station) & Qt::ItemIsEditable);
    EXPECT_FALSE(Grid().setData(station, QStringLiteral("F9"), Qt::EditRole));
    EXPECT_EQ(Cell(0, Columns::TransportActivity_ModuleStation_Source), QStringLiteral("(F1)"));
}

TEST_F(TransportTable, TheTransferTimeTakesWhatWasTypedAndIgnoresWhatIsNoTime)
{
    const Ref<models::TransportActivity> hop = Hop("F1", "Cut", "F2", "Weld");
    hop->SetTransferTime(8);
    Draw();
    // A negative time empties the cell but doesn't reach the activity, which keeps its 8. Text
    // that is no number leaves the 8 as well.
    Edit(0, Columns::TransportActivity_TransferTime, QStringLiteral("-1"));
    EXPECT_EQ(Cell(0, Columns::TransportActivity_TransferTime), QString());
    EXPECT_EQ(hop->TransferTime(), 8);
    Edit(0, Columns::TransportActivity_TransferTime, QStringLiteral("abc"));
    EXPECT_EQ(hop->TransferTime(), 8);
    Edit(0, Columns::TransportActivity_TransferTime, QStringLiteral("12.5"));
    EXPECT_EQ(hop->TransferTime(), 12.5);
    // An empty text is a valid entry and removes the time, unlike the refused ones above.
    Edit(0, Columns::TransportActivity_TransferTime, QString());
    EXPECT_FALSE(hop->TransferTime());

    // The tab is taken out before storing, so both the activity and the cell hold "ab".
    Edit(0, Columns::TransportActivity_Behavior, QStringLiteral("a\tb"));
    EXPECT_EQ(hop->Behavior(), std::string("ab"));
    EXPECT_EQ(Cell(0, Columns::TransportActivity_Behavior), QStringLiteral("ab"));
}

TEST_F(TransportTable, TheProductDropDownOffersTheFlowsProductsAndWritesTheChoice)
{
    const Ref<models::TransportActivity> hop = Hop("F1", "Cut", "F2", "Weld");
    ActivityDialog& dialog = Draw();
    // The first entry is the empty one that stands for no product, so the flow's single product is
    // at index 1.
    ASSERT_EQ(dialog.ProductList.size(), 2U);
    EXPECT_EQ(dialog.ProductList[1].first, QStringLiteral("Car"));
    Edit(0, Columns::TransportActivity_Product, QStringLiteral("Car"));
    EXPECT_EQ(hop->Product().Get(), &factory.ProductNamed("Car"));
    EXPECT_EQ(Cell(0, Columns::TransportActivity_Product), QStringLiteral("Car"));
    Edit(0, Columns::TransportActivity_Product, QString());
    EXPECT_FALSE(hop->Product());
}

TEST_F(TransportTable, TheProductCellsDropDownStandsAtTheRowsProductAndHandsBackOnlyWhatIsPicked)
{
    const Ref<models::TransportActivity> hop = Hop("F1", "Cut", "F2", "Weld");
    ActivityDialog& dialog = Draw();
    auto* view = Named<QTableView>(&dialog, "DGrid_TransportActivity");
    const QModelIndex product = Grid().index(0, Columns::TransportActivity_Product);
    // The editor is a child of the view, so findChild returns the open drop-down, or null once it
    // has closed.
    const auto open = [&] {
        view->edit(product);
        return view->findChild<QComboBox*>();
    };
    QComboBox* box = open();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(1), QStringLiteral("Car"));
    EXPECT_EQ(box->currentIndex(), 0) << "no product stands at the empty key";
    box->setCurrentIndex(1);
    EXPECT_FALSE(hop->Product()) << "a change of the current entry alone is no choice";
    // Qt emits activated when a user picks an entry and not on setCurrentIndex, so the test sends
    // it by hand. Settle comes before the next lookup because Qt's delegates delete a closed
    // editor later, from the event loop.
    Q_EMIT box->activated(1);
    Settle();
    EXPECT_EQ(hop->Product().Get(), &factory.ProductNamed("Car"));
    ASSERT_EQ(view->findChild<QComboBox*>(), nullptr) << "the choice closes the drop-down";

    box = open();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentIndex(), 1);
}

TEST_F(TransportTable, TheAssignmentsCellTakesNoEditorButOpensTheAssignmentsDialog)
{
    Hop("F1", "Cut", "F2", "Weld");
    ActivityDialog& dialog = Draw();
    auto* view = Named<QTableView>(&dialog, "DGrid_TransportActivity");
    // Nothing is hosted under this name beforehand, so the dialog found at the end must come from
    // the edit.
    ASSERT_EQ(Host->Hosted(QStringLiteral("MyAssetsAssignments")), nullptr);
    view->edit(Grid().index(0, Columns::TransportActivity_Assignments));
    EXPECT_EQ(view->indexWidget(Grid().index(0, Columns::TransportActivity_Assignments)), nullptr);
    EXPECT_EQ(view->findChild<QLineEdit*>(), nullptr);
    Settle();
    EXPECT_NE(Host->Hosted(QStringLiteral("MyAssetsAssignments")), nullptr);
}

TEST_F(TransportTable, AProductTheDocumentRefusesIsToldAndNotStored)
{
    const Ref<models::TransportActivity> hop = Hop("F1", "Cut", "F2", "Weld");
    // The product still stands in the project but is marked invalid, so the choice is turned down
    // when it is written. One message names the product, and the activity stays without one.
    factory.ProductNamed("Car").SetIsValid(false);
    Draw();
    Edit(0, Columns::TransportActivity_Product, QStringLiteral("Car"));
    Settle();
    EXPECT_FALSE(hop->Product());
    ASSERT_EQ(Desktop().asked.size(), 1);
    EXPECT_TRUE(Desktop().asked[0].box.text.contains(QStringLiteral("Invalid product specified: Car")));
}

TEST_F(TransportTable, TheMenuAddsRowsOfAHopAndAsksOnlyBeforeTheLastOneGoes)
{
    factory.Step("Paint", "F3", 5);
    ActivityDialog& dialog = Draw();
    ASSERT_EQ(Hops(), (QStringList{QStringLiteral("F1>F2"), QStringLiteral("F2>F3")}));
    // Delete is offered here although the row is the only one of its hop, since the table has a
    // second row. The entry goes when a single row is left in the whole table.
    EXPECT_EQ(MenuTexts(0).size(), 3);

    Choose("ActivityDialog__DGrid_TransportActivity_AddActivity");
    EXPECT_EQ(Hops(), (QStringList{QStringLiteral("F1>F2"), QStringLiteral("F1>F2"), QStringLiteral("F2>F3")}));
    EXPECT_TRUE(Project->TransportActivities().IsEmpty()) << "added rows wait to be written";

    // Row 1 is the added F1>F2, so its twin at row 0 remains and no question is asked. After this,
    // row 1 is F2>F3, the last of its hop, and the deletions below have to ask.
    MenuTexts(1);
    Choose("ActivityDialog__DGrid_TransportActivity_DeleteActivity");
    EXPECT_TRUE(Desktop().asked.isEmpty()) << "another row of the hop is left";
    EXPECT_EQ(dialog.TransportActivityList.size(), 2U);

    // The queued answer is for the next message box, so it must be in place before Choose opens
    // that box.
    Desktop().answers.enqueue(app::MessageBox::Button::Secondary);
    MenuTexts(1);
    Choose("ActivityDialog__DGrid_TransportActivity_DeleteActivity");
    ASSERT_EQ(Desktop().asked.size(), 1);
    EXPECT_EQ(dialog.TransportActivityList.size(), 2U) << "cancelled";
    // With no answer queued, the box is closed by Enter. The row stays, so the default button must
    // not be the one that deletes.
    Desktop().pressEnter = true;
    MenuTexts(1);
    Choose("ActivityDialog__DGrid_TransportActivity_DeleteActivity");
    Settle();
    Desktop().pressEnter = false;
    ASSERT_EQ(Desktop().asked.size(), 2);
    EXPECT_EQ(dialog.TransportActivityList.size(), 2U) << "Enter, pressed out of habit";

    Desktop().answers.enqueue(app::MessageBox::Button::Primary);
    MenuTexts(1);
    Choose("ActivityDialog__DGrid_TransportActivity_DeleteActivity");
    EXPECT_EQ(Hops(), QStringList{QStringLiteral("F1>F2")});
    EXPECT_EQ(MenuTexts(0), QStringList{app::Texts::Get("ActivityDialog__DGrid_TransportActivity_AddActivity")})
        << "no deleting the only row";
}

TEST_F(TransportTable, DrawingNamesUnnamedMembersInTurn)
{
    factory.Member("Ann").Member("Bob");
    const Ref<models::TransportActivity> hop = Hop("F1", "Cut", "F2", "Weld");
    for (const char* name : {"Ann", "Bob"}) {
        models::Member& member = factory.MemberNamed(name);
        hop->Assignments().Add(Share(Ptr<models::Member>(&member)));
    }
    // The names are cleared after the assignments are made, because MemberNamed finds the members
    // by name. Drawing then writes EMPTY1 and EMPTY2 into the members themselves, not just into
    // the cell.
    for (const auto& member : factory.Build()->Assets().Members())
        member->SetName(std::string());
    Draw();
    EXPECT_EQ(Cell(0, Columns::TransportActivity_Assignments), QStringLiteral("Team\\EMPTY1,Team\\EMPTY2"));
    EXPECT_EQ(Project->Assets().Members()[1]->Name(), std::string("EMPTY2"));
}

TEST_F(TransportTable, HeadersSortByTheirKeysAndTakeTheMarkFromTheOthers)
{
    factory.AlsoAt("F3", 20);
    Hop("F1", "Cut", "F3", "Weld")->SetTransferTime(9);
    Hop("F1", "Cut", "F3", "Weld")->SetTransferTime(10);
    Hop("F1", "Cut", "F2", "Weld")->SetEnabled(false);
    ActivityDialog& dialog = Draw();
    // This reference is used again after the second Draw, so it relies on the dialog keeping the
    // same model object.
    const auto& model = *qobject_cast<app::TransportActivityTableModel*>(&Grid());
    const auto times = [&] {
        QStringList shown;
        for (int row = 0; row < Grid().rowCount(); ++row)
            shown << Cell(row, Columns::TransportActivity_TransferTime);
        return shown;
    };
    EXPECT_EQ(times(), (QStringList{QString(), QStringLiteral("9"), QStringLiteral("10")}));
    EXPECT_EQ(model.Mark(Columns::TransportActivity_ModuleStation_Source), app::TransportSortMark::Ascending);

    // The first click on a column sorts ascending and the next one descending. Times compare as
    // text, so "10" comes before "9", and the missing time, being empty, comes first.
    dialog.DGrid_TransportActivity_Sorting(Columns::TransportActivity_TransferTime);
    EXPECT_EQ(times(), (QStringList{QString(), QStringLiteral("10"), QStringLiteral("9")})) << "as text";
    EXPECT_EQ(model.Mark(Columns::TransportActivity_ModuleStation_Source), app::TransportSortMark::None);
    dialog.DGrid_TransportActivity_Sorting(Columns::TransportActivity_TransferTime);
    EXPECT_EQ(times(), (QStringList{QStringLiteral("9"), QStringLiteral("10"), QString()}));
    EXPECT_EQ(model.Mark(Columns::TransportActivity_TransferTime), app::TransportSortMark::Descending);

    // Ascending on this column puts enabled rows before disabled ones, so the disabled hop to F2
    // ends up last.
    dialog.DGrid_TransportActivity_Sorting(Columns::TransportActivity_Enable);
    EXPECT_EQ(Hops().back(), QStringLiteral("F1>F2*")) << "enabled rows first";
    dialog.DGrid_TransportActivity_Sorting(Columns::TransportActivity_ModuleStationId_Source);
    EXPECT_EQ(model.Mark(Columns::TransportActivity_Enable), app::TransportSortMark::Ascending)
        << "an id column sorts nothing";

    dialog.DGrid_TransportActivity_Sorting(Columns::TransportActivity_ModuleStation_Next);
    dialog.DGrid_TransportActivity_Sorting(Columns::TransportActivity_ModuleStation_Next);
    EXPECT_EQ(Hops().front(), QStringLiteral("F1>F3*"));
    // The drawing resets the mark to the source station, ascending. One click on that column
    // therefore turns it to descending, where a column without the mark would have started with
    // ascending.
    Draw();
    dialog.DGrid_TransportActivity_Sorting(Columns::TransportActivity_ModuleStation_Source);
    EXPECT_EQ(model.Mark(Columns::TransportActivity_ModuleStation_Source), app::TransportSortMark::Descending)
        << "a drawing marks the source station ascending";
}

} // namespace
} // namespace quorvik::testing
