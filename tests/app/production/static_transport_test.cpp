/*
 * Checks the table of static transports in the activity dialog and the tab-separated text through
 * which transports are written out and read back. The table tests put transports into the project
 * with Loop, let Draw refresh the dialog and read it through Cell or the table's model. The text
 * tests write with one manager and read with another; Read collects the list the manager reports,
 * which the tests inspect without putting it into the layout. An unchanged transport must come
 * back as the existing object, a changed one as a new object with routes taken over or searched.
 */
#include "app/controls/texts.h"
#include "app/production/activity_dialog.h"
#include "app/production/static_transport_clipboard_manager.h"
#include "app/production/static_transport_info.h"
#include "app/production/static_transport_table_model.h"
#include "app/production/subdialog/subdialog_fixture.h"

#include <QLabel>
#include <QMenu>
#include <QTableView>

#include <gtest/gtest.h>

namespace quorvik::testing {
namespace {

using app::ActivityDialog;
using Manager = app::StaticTransportClipboardManager;

QString stText(const models::OptionalText& text)
{
    return QString::fromStdString(text.value_or("<none>"));
}

/// The hall of the sub-dialogs: stations F1 (port P1) and F2 (port P2), nodes N1 to N3, parts a, b, c.
class StaticTransports : public SubDialogTest
{
protected:
    StaticTransports() { OpenHall(); }

    // Creates the dialog on first use, so tests of the text alone never build one. Host is its Qt
    // parent and deletes it.
    ActivityDialog& Dialog()
    {
        if (!_dialog) {
            _dialog = new ActivityDialog(Host);
            _dialog->MyProject = Project;
        }
        return *_dialog;
    }

    // The table does not follow the project by itself in these tests: after adding a transport
    // directly to the project, call this before reading cells.
    ActivityDialog& Draw()
    {
        Dialog().DrawStaticTransportActivity();
        Settle();
        return Dialog();
    }

    // Needs an earlier call of Dialog or Draw, because _dialog is null until then.
    QString Cell(int row, int column) const
    {
        return Named<QTableView>(_dialog, "DGrid_StaticTransport")->model()->index(row, column).data().toString();
    }

    // Finds the action by its displayed text and triggers it as a click would. It returns void
    // because FAIL can only be used in such a function; a missing entry fails the test without
    // stopping its caller.
    void Choose(QMenu* menu, const char* textId)
    {
        for (QAction* action : menu->actions())
            if (action->text() == app::Texts::Get(textId)) {
                action->trigger();
                Settle();
                return;
            }
        FAIL() << "no " << textId;
    }

    /// A transport from N1 by P2 to N3 carrying a, with one operation per stop.
    Ref<models::StaticTransportActivity> Loop()
    {
        const auto transport = Transport({NodeNamed("N1"), PortNamed("F2", "P2"), NodeNamed("N3")}, {PartNamed("A")});
        transport->SetWorkerBehavior(std::string("Drive"));
        // Set to an empty text rather than left without one, since an empty cell is read back as
        // an empty text.
        transport->SetBehavior(std::string(""));
        // The arguments are load, load time, unload and unload time: 2 pieces are loaded at N1 in
        // 1.5 and unloaded at P2 in 3.
        transport->TransportWorks()[0]->Operations().Add(Operation(2, 1.5, 0, 0));
        transport->TransportWorks()[1]->Operations().Add(Operation(0, 0, 2, 3));
        transport->TransportWorks()[2]->Operations().Add(Operation(0, 0, 0, 0));
        return transport;
    }

    /// Reads a text; the result, when it comes, is what the layout would get.
    std::optional<List<Ref<models::StaticTransportActivity>>> Read(Manager& manager, const QString& text)
    {
        std::optional<List<Ref<models::StaticTransportActivity>>> result;
        // Connected before the text is read, so that a list reported during the call is not
        // missed.
        manager.Subscriptions.push_back(manager.NewTransportsCreated.Connect([&](const auto& list) { result = list; }));
        // A refused text gives nullopt at once, with the reason in LastError. Otherwise the wait
        // below runs the event loop until the list has come or no search is left, and nullopt then
        // means that no list was reported.
        if (!manager.CreateNewTransports(Pane, text))
            return std::nullopt;
        // The searches run aside; a busy machine may take seconds over them.
        static_cast<void>(QTest::qWaitFor([&] { return result || manager.TotalRouteSearch() == 0; }, 20'000));
        return result;
    }

    // Ends every line with CR LF, the last one too, just as the written text does.
    static QString Lines(const QStringList& lines)
    {
        return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    }

private:
    ActivityDialog* _dialog = nullptr;
};

TEST_F(StaticTransports, AnEmptyTableSaysHowToAddATransport)
{
    ActivityDialog& dialog = Draw();
    const auto* hint = Named<QTableView>(dialog, "DGrid_StaticTransport")
                           ->viewport()
                           ->findChild<QLabel*>(QStringLiteral("EmptyViewHint"));
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->text(), app::Texts::Get("ActivityDialog__DGrid_StaticTransport_EmptyHint"));
    EXPECT_TRUE(hint->isVisibleTo(Named<QTableView>(dialog, "DGrid_StaticTransport")));
    // The transport reaches the table only with the next Draw. The label found above is used again
    // afterwards, so drawing has to hide it and not replace it.
    Loop();
    Draw();
    EXPECT_FALSE(hint->isVisibleTo(Named<QTableView>(dialog, "DGrid_StaticTransport")));
}

TEST_F(StaticTransports, TheTableShowsEveryTransportAndItsMenuAddsBelowTheTappedRow)
{
    Loop();
    ActivityDialog& dialog = Draw();
    ASSERT_EQ(Named<QTableView>(dialog, "DGrid_StaticTransport")->model()->rowCount(), 1);
    // The table shows a port by its own name alone, while the text for the clipboard writes F2.P2.
    EXPECT_EQ(Cell(0, 1), QStringLiteral("N1-P2-N3"));

    // The argument is the tapped row, and -1 stands for a tap below the rows.
    QMenu* onRow = dialog.StaticTransportMenu(0);
    EXPECT_EQ(onRow->actions().size(), 3);
    // The menu's actions work on these two targets. The menu is built here without a tap, so the
    // test sets them itself.
    dialog.TargetStaticTransportInfo = dialog.StaticTransportInfoList[0];
    dialog.TargetStaticTransportActivity = dialog.StaticTransportInfoList[0]->activity.Get();
    Choose(onRow, "ActivityDialog__DGrid_StaticTransport_AddActivity");
    ASSERT_EQ(Hall().StaticTransportActivities().Count(), 2);
    EXPECT_TRUE(Hall().StaticTransportActivities()[1]->TransportWorks().IsEmpty()) << "below the tapped row";

    QMenu* below = dialog.StaticTransportMenu(-1);
    EXPECT_EQ(below->actions().size(), 1) << "nothing to delete below the rows";
    // An info that belongs to no row makes the new transport go to the top. The order is then new,
    // Loop's, new, which is why N1-P2-N3 is found in row 1 below.
    dialog.TargetStaticTransportInfo = std::make_shared<app::StaticTransportInfo>();
    Choose(below, "ActivityDialog__DGrid_StaticTransport_AddActivity");
    ASSERT_EQ(Hall().StaticTransportActivities().Count(), 3);
    EXPECT_TRUE(Hall().StaticTransportActivities()[0]->TransportWorks().IsEmpty()) << "at the top";
    EXPECT_EQ(Cell(1, 1), QStringLiteral("N1-P2-N3"));

    // Index 1 is Loop's transport, the only one with three stops, so afterwards none with three
    // may be left.
    dialog.TargetStaticTransportActivity = Hall().StaticTransportActivities()[1].Get();
    Choose(dialog.StaticTransportMenu(1), "ActivityDialog__DGrid_StaticTransport_DeleteActivity");
    ASSERT_EQ(Hall().StaticTransportActivities().Count(), 2);
    EXPECT_TRUE(std::ranges::none_of(Hall().StaticTransportActivities(),
                                     [](const auto& one) { return one->TransportWorks().Count() == 3; }));
}

TEST_F(StaticTransports, TheBehaviourIsTypedInPlaceWithoutTabs)
{
    const auto transport = Loop();
    ActivityDialog& dialog = Draw();
    QAbstractItemModel& grid = *Named<QTableView>(dialog, "DGrid_StaticTransport")->model();
    // Tabs separate the columns of the clipboard text; one kept inside a behaviour would shift all
    // cells after it.
    grid.setData(grid.index(0, 2), QStringLiteral("a\tb"), Qt::EditRole);
    EXPECT_EQ(transport->Behavior(), std::string("ab"));
    EXPECT_EQ(Cell(0, 2), QStringLiteral("ab"));
}

TEST_F(StaticTransports, TheGridTagsItsSubDialogColumnsAndTakesNoTypedStops)
{
    Loop();
    ActivityDialog& dialog = Draw();
    QAbstractItemModel& grid = *Named<QTableView>(dialog, "DGrid_StaticTransport")->model();
    // The header's tag names the sub-dialog of a column. The behaviour column is edited in place
    // and has none.
    EXPECT_EQ(grid.headerData(0, Qt::Horizontal, ActivityDialog::TAG_ROLE).toString(),
              app::StaticTransportTableModel::TAG_ASSIGNMENTS);
    EXPECT_EQ(grid.headerData(1, Qt::Horizontal, ActivityDialog::TAG_ROLE).toString(),
              app::StaticTransportTableModel::TAG_TRANSPORT_WORK);
    EXPECT_TRUE(grid.headerData(2, Qt::Horizontal, ActivityDialog::TAG_ROLE).toString().isEmpty());
    EXPECT_EQ(grid.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
              app::Texts::Get("ActivityDialog__StaticTransport_Behavior"));
    EXPECT_EQ(grid.index(0, 0).data(ActivityDialog::TAG_ROLE).toString(), ActivityDialog::TAG_CELL_ASSIGNMENTS);
    EXPECT_FALSE(grid.index(0, 1).data(ActivityDialog::TAG_ROLE).isValid());
    EXPECT_EQ(grid.index(0, 1).data(Qt::ToolTipRole).toString(),
              app::Texts::Get("ActivityDialog__StaticTransport_TransportWorkTip"));

    // The stops are edited in their sub-dialog only: a typed text changes nothing.
    EXPECT_FALSE(grid.setData(grid.index(0, 1), QStringLiteral("N3"), Qt::EditRole));
    EXPECT_EQ(Cell(0, 1), QStringLiteral("N1-P2-N3"));
    EXPECT_TRUE(grid.flags(grid.index(0, 1)) & Qt::ItemIsEditable) << "the edit opens the sub-dialog";
}

TEST_F(StaticTransports, TheOutputTextHasTwoHeadersAFirstLinePerTransportAndALinePerStop)
{
    // Without transports there are no parts, so neither header has part columns.
    Manager empty(Project);
    EXPECT_EQ(empty.CreateOutputText(),
              Lines({QStringLiteral("Assignments\tWorkerBehavior\tBehavior"), QStringLiteral("\t\tLocation")}));

    Loop();
    Manager manager(Project);
    // Each part adds four columns to both headers: id, name and two blanks above load, load time,
    // unload and unload time. A 0 is written as an empty cell, so the stop at N3, where nothing is
    // moved, is just its name and four tabs.
    EXPECT_EQ(manager.CreateOutputText(),
              Lines({QStringLiteral("Assignments\tWorkerBehavior\tBehavior\tPartID1\tPartName1\t\t"),
                     QStringLiteral("\t\tLocation\tLoad1\tLoadTime1\tUnload1\tUnloadTime1"),
                     QStringLiteral("\tDrive\t\ta\tA\t\t"), QStringLiteral("\t\tN1\t2\t1.5\t\t"),
                     QStringLiteral("\t\tF2.P2\t\t\t2\t3"), QStringLiteral("\t\tN3\t\t\t\t")}));
}

TEST_F(StaticTransports, ReadingBackAnUnchangedTextKeepsEveryTransportAndSearchesNothing)
{
    const auto first = Loop();
    // Equal in content to the first, so both give the same lines. The reader must use each
    // existing transport once and may not return the first one twice.
    const auto second = Loop();
    Manager writer(Project);
    const QString text = writer.CreateOutputText().value();
    Manager reader(Project);
    const auto result = Read(reader, text);
    ASSERT_TRUE(result) << reader.LastError.toStdString();
    ASSERT_EQ(result->Count(), 2);
    EXPECT_EQ((*result)[0], first);
    EXPECT_EQ((*result)[1], second) << "two equal transports match two different ones";
    // -1 means that no search was ever started, unlike 0, which is reached when none is left.
    EXPECT_EQ(reader.TotalRouteSearch(), -1);
}

TEST_F(StaticTransports, TransportsWithoutPartsComeBackAsTheyWere)
{
    // No part: the first line and the stop lines hold three columns each.
    const auto stopsOnly = Transport({NodeNamed("N1"), NodeNamed("N3")}, {});
    stopsOnly->SetWorkerBehavior(std::string("Drive"));
    stopsOnly->SetBehavior(std::string("PUSH"));
    const auto crewOnly = Transport({}, {});
    // A transport with a crew but no stops is a single line, followed directly by the first line
    // of the next one.
    crewOnly->Assignments().Add(Project->Masters().WorkingHourGroups().AddNew("Team"));
    crewOnly->SetWorkerBehavior(std::string(""));
    crewOnly->SetBehavior(std::string(""));
    // Its part makes its own lines seven columns wide; the lines of the other two must still be
    // written and recognised with three.
    const auto carrying = Loop();
    Manager writer(Project);
    const QString text = writer.CreateOutputText().value();
    ASSERT_TRUE(text.contains(QStringLiteral("\r\n\tDrive\tPUSH\r\n\t\tN1\r\n\t\tN3\r\nTeam\t\t\r\n")));

    Manager reader(Project);
    const auto result = Read(reader, text);
    ASSERT_TRUE(result) << reader.LastError.toStdString();
    ASSERT_EQ(result->Count(), 3);
    EXPECT_EQ((*result)[0], stopsOnly);
    EXPECT_EQ((*result)[1], crewOnly);
    EXPECT_EQ((*result)[2], carrying);
    EXPECT_EQ(reader.TotalRouteSearch(), -1);

    // An empty first line starts a transport of its own, kept for its stop; one that names nothing and stops nowhere
    // is left out.
    const QString blank =
        Lines({Manager::Header1, Manager::Header2, QStringLiteral("\tDrive\tPUSH"), QStringLiteral("\t\tN1"),
               QStringLiteral("\t\t"), QStringLiteral("\t\tN3"), QStringLiteral("\t\t")});
    Manager another(Project);
    const auto read = Read(another, blank);
    ASSERT_TRUE(read) << another.LastError.toStdString();
    // The text yields Drive with its stop N1, then the blank first line with its stop N3. The
    // blank line at the end has neither names nor stops and gives no third transport.
    ASSERT_EQ(read->Count(), 2);
    EXPECT_EQ((*read)[0]->TransportWorks().Count(), 1);
    EXPECT_EQ((*read)[1]->Behavior(), std::string());
    EXPECT_EQ((*read)[1]->TransportWorks().Count(), 1);
}

TEST_F(StaticTransports, ANewTransportOnTravelledStopsTakesTheirRoutesAndAnotherGetsThemSearched)
{
    const auto existing = Loop();
    // The text has no column for routes, so this item can reach a newly read transport only from
    // the existing one.
    existing->TransportWorks()[0]->RouteItems().Add(NodeNamed("N2"));
    Manager writer(Project);
    QString text = writer.CreateOutputText().value();
    // Unloading 5 instead of 2 is enough for the transport to match no existing one, while its
    // stops and their order stay the same.
    text.replace(QStringLiteral("\t\tF2.P2\t\t\t2\t3"), QStringLiteral("\t\tF2.P2\t\t\t5\t3"));
    Manager reader(Project);
    const auto changed = Read(reader, text);
    ASSERT_TRUE(changed);
    ASSERT_EQ(changed->Count(), 1);
    EXPECT_NE((*changed)[0], existing);
    EXPECT_EQ((*changed)[0]->TransportWorks()[0]->RouteItems().Count(), 1) << "the stops are travelled already";
    EXPECT_EQ((*changed)[0]->TransportWorks()[1]->Operations()[0]->Unload, 5);

    // No transport runs from N1 straight to N2 or from N2 to N3, so there is no route to take over
    // and both legs must be searched. N2 lying on the route of the existing transport does not
    // count as a stop.
    const QString untravelled = Lines({Manager::Header1 + QStringLiteral("\tPartID1\tPartName1\t\t"), Manager::Header2,
                                       QStringLiteral("\tDrive\t\ta\tA\t\t"), QStringLiteral("\t\tN1\t1\t\t\t"),
                                       QStringLiteral("\t\tN2\t\t\t1\t"), QStringLiteral("\t\tN3\t\t\t\t")});
    Manager searching(Project);
    const auto searched = Read(searching, untravelled);
    ASSERT_TRUE(searched) << "the search reported";
    // The route items of a stop describe the way to the next stop, so three stops have two routes.
    const auto& works = (*searched)[0]->TransportWorks();
    EXPECT_FALSE(works[0]->RouteItems().IsEmpty());
    EXPECT_FALSE(works[1]->RouteItems().IsEmpty());
    EXPECT_TRUE(works[2]->RouteItems().IsEmpty()) << "the last stop has no leg";
}

TEST_F(StaticTransports, ReadingTellsTheFirstFaultByItsLine)
{
    Project->Masters().WorkingHourGroups().AddNew("Team");
    // Every text gets a manager of its own, so LastError cannot be left over from the case before.
    const auto refusal = [&](const QString& text) {
        Manager manager(Project);
        EXPECT_FALSE(manager.CreateNewTransports(Pane, text));
        return manager.LastError;
    };
    const auto key = [](const char* id) { return app::Texts::Get(id); };
    const QString head = Manager::Header1 + QStringLiteral("\r\n") + Manager::Header2 + QStringLiteral("\r\n");

    EXPECT_EQ(refusal(QString()), key("ActivityDialog__DDButton_StaticTransport_UpdateClipboard_NoData"));
    EXPECT_EQ(refusal(Manager::Header1),
              key("ActivityDialog__DDButton_StaticTransport_UpdateClipboard_NoSecondLineHeader"));
    EXPECT_EQ(refusal(QStringLiteral("Who\n\t\tLocation")),
              key("ActivityDialog__DDButton_StaticTransport_UpdateClipboard_IncorrectFirstLineHeader") +
                  QStringLiteral("\nWho"));
    EXPECT_EQ(refusal(head), key("ActivityDialog__DDButton_StaticTransport_UpdateClipboard_NoValidData"));
    // The cell is a path of names parted by a backslash. Team exists but has no Ann, and one
    // unknown step refuses the whole path, which is quoted in full.
    EXPECT_EQ(refusal(head + QStringLiteral("Team \\ Ann\t\t\ta\tA")),
              key("ActivityDialog__DDButton_StaticTransport_UpdateClipboard_IncorrectAssignmentPath") +
                  QStringLiteral("\nline: 3\nTeam \\ Ann"));
    EXPECT_EQ(refusal(head + QStringLiteral("Team\t\t\tz\tZ")),
              key("ActivityDialog__DDButton_StaticTransport_UpdateClipboard_PartNotExist") +
                  QStringLiteral("\nline: 3\nz\nZ"));
    EXPECT_EQ(refusal(head + QStringLiteral("Team\t\t\ta\tA\n\t\tN9\t1\t\t\t")),
              key("ActivityDialog__DDButton_StaticTransport_UpdateClipboard_LocationNotExist") +
                  QStringLiteral("\nline: 4\nN9"));
    EXPECT_EQ(refusal(head + QStringLiteral("Team\t\t\ta\tA\r\t\tN1\t1.5\t\t\t")),
              key("ActivityDialog__DDButton_StaticTransport_UpdateClipboard_InvalidLoad") +
                  QStringLiteral("\nline: 4\n1.5"));
    // The x stands in the seventh cell, the unload time of the first part; the empty cells before
    // it are no fault.
    EXPECT_EQ(refusal(head + QStringLiteral("Team\t\t\ta\tA\n\t\tN1\t1\t\t\tx")),
              key("ActivityDialog__DDButton_StaticTransport_UpdateClipboard_InvalidUnloadTime") +
                  QStringLiteral("\nline: 4\nx"));
}

TEST_F(StaticTransports, StopLinesAreToldFromFirstLinesByTheirColumnsAndPortsByTheirNameAlone)
{
    Project->Masters().WorkingHourGroups().AddNew("Team");
    // A filled third cell with empty cells before it makes a stop line. The Car line has its third
    // cell empty and a name in the fifth, so it starts the second transport, and N1 becomes that
    // one's stop.
    const QString text = Lines({Manager::Header1, Manager::Header2, QStringLiteral("Team\t\t\ta\tA\t\t"),
                                QStringLiteral("\t\tNowhere.P2\t2\t1.5\t\t"), QStringLiteral("\t\t\t\tCar\t\t"),
                                QStringLiteral("\t\tN1\t\t\t\t")});
    Manager reader(Project);
    const auto result = Read(reader, text);
    ASSERT_TRUE(result) << reader.LastError.toStdString();
    ASSERT_EQ(result->Count(), 2) << "a part name in column 5 starts a transport";
    const auto& first = *(*result)[0];
    EXPECT_EQ(first.Assignments().Count(), 1);
    ASSERT_EQ(first.TransportWorks().Count(), 1);
    // No station Nowhere exists; the port is found by the part after the dot.
    EXPECT_EQ(first.TransportWorks()[0]->Location().Get(), PortNamed("F2", "P2").Get());
    const models::Operation& load = *first.TransportWorks()[0]->Operations()[0];
    EXPECT_EQ(load.Load, 2);
    EXPECT_EQ(load.LoadTime, 1.5);
    // An empty cell is read as 0, the counterpart of writing 0 as an empty cell.
    EXPECT_EQ(load.Unload, 0);
    // The id cell of this part was empty, so the name alone was enough to find it.
    EXPECT_EQ(stText((*result)[1]->TransportMaterials()[0]->Name()), QStringLiteral("Car"));
}

} // namespace
} // namespace quorvik::testing
