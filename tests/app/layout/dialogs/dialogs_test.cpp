/*
 * Drives the station pane and the arc, node, port and layout dialogs as a user would, with clicks,
 * typing and key presses on a small two-station factory. The tests then compare the model objects
 * or the saved JSON with what was entered. The station pane and the layout dialog store a valid
 * entry while it is being typed; the arc, node and port dialogs store on their update button. Host
 * hands out panes and dialogs by name and shows the same object again, so several tests keep using
 * a pointer from the first opening.
 */
#include "app/controls/color_picker.h"
#include "app/controls/ex_text_box.h"
#include "app/controls/texts.h"
#include "app/layout/dialogs/arc_attribute_dialog.h"
#include "app/layout/dialogs/element_names.h"
#include "app/layout/dialogs/layout_attribute_dialog.h"
#include "app/layout/dialogs/point_attribute_dialog.h"
#include "app/layout/dialogs/station_attribute_pane.h"
#include "app/layout/elements/arc_link_element.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/floor_fixture.h"
#include "models/document/document.h"
#include "support/factory_builder.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace quorvik::testing {
namespace {

using Json = models::Json;

// A test on this fixture calls OpenFactory before the other helpers, since they look up layouts
// and views of the opened project. The tests that loop over the languages call it once per round.
class Dialogs : public FloorTest
{
protected:
    /// Two stations, F1 making a part for F2, with ports P1 and P2, nodes N1 and N2 and the arcs between them.
    void OpenFactory()
    {
        test::FactoryBuilder factory;
        factory.Product("Car").Step("Cut", "F1", 10).Step("Weld", "F2", 10);
        factory.Place("F1", 2, 2).Place("F2", 12, 2);
        factory.Port("F1", "P1", 0, -1).Port("F2", "P2", 0, -1);
        factory.Node("N1", 3, 10).Node("N2", 13, 10).Path({"N1", "N2"});
        const Ref<models::Project> project = factory.Build();
        // Width and height are stored together in one comma-separated string; the layout dialog
        // test counts on this starting value.
        project->Layouts()[0]->SetSize(std::string("50,50"));
        Open(project);
    }

    // Looks the layout up through Project at each call, so it follows the project when OpenFactory
    // runs again.
    models::Layout& Hall() const { return *Project->Layouts()[0]; }

    using WidgetFixture::Retype;
    // Hands the control's inner box to the inherited Retype. Without the using-declaration above,
    // this overload would hide the inherited ones.
    static void Retype(app::ExTextBoxControl* box, const QString& text) { Retype(box->TextBox(), text); }

    /// Chooses a picker's entry with the keyboard, as a user stepping through the list does.
    static void Pick(QComboBox* combo, int index)
    {
        // Setting the index from code does not make a QComboBox emit activated, but a key press
        // does. So the index is first set next to the wanted entry and the last step is made by
        // key: from 0 to 3, it is set to 2 and Down is pressed. An index equal to the current one
        // takes the Up branch, which needs an entry after it.
        combo->setFocus(Qt::OtherFocusReason);
        const int start = combo->currentIndex();
        if (index > start) {
            combo->setCurrentIndex(index - 1);
            QTest::keyClick(combo, Qt::Key_Down);
        } else {
            combo->setCurrentIndex(index + 1);
            QTest::keyClick(combo, Qt::Key_Up);
        }
        Settle();
    }

    // The cast to int lets the result be compared with currentIndex and passed to Pick.
    static int NamedColor(const char* name) { return int(app::NamedColorIndex(name).value()); }

    // Double-clicks the middle of the station's view and then asks Host for the pane. The name
    // must belong to a station on the floor, as the view is used unchecked. The result is null if
    // nothing fitting is hosted; otherwise it may still show another station, because a pane with
    // a refused entry does not switch.
    app::StationAttributePane* OpenStation(const std::string& name)
    {
        app::StationElement* view = Pane->GetStationElement(name);
        DoubleClick(View(), At(view->sceneBoundingRect().center()));
        auto* frame = qobject_cast<app::DialogFloatingContent*>(Host->Hosted(QStringLiteral("MyStationAttributePane")));
        return frame ? qobject_cast<app::StationAttributePane*>(frame->Content()) : nullptr;
    }

    // Opens nothing itself: the caller toggles or double-clicks first. The result is null if the
    // name is not hosted or the content has another type. Visibility is not looked at, so a test
    // that cares checks the frame.
    template <class Dialog>
    Dialog* HostedDialog(const char* name) const
    {
        auto* frame = qobject_cast<app::DialogFloatingContent*>(Host->Hosted(QString::fromLatin1(name)));
        return frame ? qobject_cast<Dialog*>(frame->Content()) : nullptr;
    }

    // Searches by the node's current name, so after a rename the old name gives null. Both sides
    // are compared as optionals, which means a node without a name matches nothing.
    app::NodeElement* NodeView(const char* name) const
    {
        for (app::NodeElement* view : Pane->GetNodeElements())
            if (view->MyNode()->Name() == std::optional<std::string>(name))
                return view;
        return nullptr;
    }
    // Works like NodeView, with the same consequence: once P1 has been renamed, looking for "P1"
    // gives null.
    app::PortElement* PortView(const char* name) const
    {
        for (app::PortElement* view : Pane->GetPortElements(nullptr))
            if (view->MyPort()->Name() == std::optional<std::string>(name))
                return view;
        return nullptr;
    }
    // front() needs a non-empty list, which the path from N1 to N2 provides. The view is fetched
    // anew at each use, so it stays right after the pane reloads.
    app::ArcLinkElement* ArcView() const { return Pane->GetArcLinkElements().front(); }
};

// The station pane

TEST_F(Dialogs, ShowingAStationWritesNothingIntoIt)
{
    OpenFactory();
    models::Station& f1 = *Hall().Stations()[0];
    // Three values that merely showing the station could disturb: a missing parallel count, a
    // colour given as plain numbers and a name with a space. They are set before the snapshot, so
    // the comparison below sees just what opening the pane changed.
    f1.SetParallel(std::nullopt);
    f1.SetColor(std::string("160,1,2,3"));
    f1.SetName(std::string("F 1"));
    const Json before = Named(SavedLayout()["stations"], "F 1");

    app::StationAttributePane* pane = OpenStation("F 1");
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->Frame().isVisible());
    EXPECT_EQ(Named<app::ExTextBoxControl>(pane, "Station_Name")->Text(), QStringLiteral("F 1"));
    // Without a parallel value the pane is narrow, without the part grids.
    EXPECT_FALSE(Named<QWidget>(pane, "Grid_Column_Right")->isVisible());
    EXPECT_EQ(Named(SavedLayout()["stations"], "F 1"), before);
    // A name from a file that breaks the pattern does not lock the pane.
    EXPECT_TRUE(pane->CheckAllVerified());
    // Showing gives the station an empty initial state.
    EXPECT_EQ(Saved()["renderingCondition"]["stationStatus"].size(), 1u);
}

TEST_F(Dialogs, ANameMustFollowThePatternAndDifferFromTheOtherStations)
{
    OpenFactory();
    app::StationAttributePane* pane = OpenStation("F1");
    ASSERT_NE(pane, nullptr);
    // Each accepted step of the typing is stored; the refused text never is.
    for (const char* refused : {"F 2", "F.2", "F2"}) {
        // Typing "F 2" passes through "F", which is valid and gets stored, before the space is
        // refused. The last text, "F2", is refused because the other station has that name, so the
        // box is still unverified for the checks after the loop.
        Retype(Named<app::ExTextBoxControl>(pane, "Station_Name"), QString::fromLatin1(refused));
        EXPECT_FALSE(Named<app::ExTextBoxControl>(pane, "Station_Name")->Verified()) << refused;
        EXPECT_NE(Hall().Stations()[0]->Name(), std::string(refused)) << refused;
    }
    EXPECT_FALSE(pane->CheckAllVerified());
    // A pink entry keeps the pane on its station and open.
    OpenStation("F2");
    EXPECT_EQ(pane->MyStation().Get(), Hall().Stations()[0].Get());
    Click(pane->Frame().CloseButton());
    EXPECT_TRUE(pane->Frame().isVisible());
    // The typing stored its last accepted step, "F"; the restore button brings back the name the pane opened with,
    // and stores it.
    EXPECT_EQ(Hall().Stations()[0]->Name(), std::string("F"));
    Click(Named<app::ExTextBoxControl>(pane, "Station_Name")->findChild<QToolButton*>());
    EXPECT_EQ(Named<app::ExTextBoxControl>(pane, "Station_Name")->TextBox()->text(), QStringLiteral("F1"));
    EXPECT_EQ(Hall().Stations()[0]->Name(), std::string("F1"));
    EXPECT_TRUE(pane->CheckAllVerified());

    // A valid name is needed for the close button to work: the same click left the pane open while
    // "F2" was in the box.
    Retype(Named<app::ExTextBoxControl>(pane, "Station_Name"), QStringLiteral("Press_1"));
    EXPECT_EQ(Hall().Stations()[0]->Name(), std::string("Press_1"));
    Click(pane->Frame().CloseButton());
    EXPECT_FALSE(pane->Frame().isVisible());
}

TEST_F(Dialogs, TheRestoreButtonGivesBackANameMadeBeforeThePattern)
{
    OpenFactory();
    // The name is set on the model directly, past the check that the pane makes on typed text.
    Hall().Stations()[0]->SetName(std::string("Band saw"));
    app::StationAttributePane* pane = OpenStation("Band saw");
    ASSERT_NE(pane, nullptr);
    auto* name = Named<app::ExTextBoxControl>(pane, "Station_Name");
    Retype(name, QStringLiteral("Saw"));
    ASSERT_EQ(Hall().Stations()[0]->Name(), std::string("Saw"));

    // Undoing the rename is not refused for the space the pattern now keeps out.
    Click(name->findChild<QToolButton*>());
    EXPECT_EQ(name->TextBox()->text(), QStringLiteral("Band saw"));
    EXPECT_EQ(Hall().Stations()[0]->Name(), std::string("Band saw"));
    EXPECT_TRUE(name->Verified());
    Click(pane->Frame().CloseButton());
    EXPECT_FALSE(pane->Frame().isVisible());

    // Typed anew, a name with a space is still refused, and so is the old name once another station has taken it.
    OpenStation("Band saw");
    Retype(name, QStringLiteral("Band saw 2"));
    EXPECT_FALSE(name->Verified());
    // "Saw" has to be stored before the second station takes the old name. The restore then meets
    // a name in use, is refused, and leaves "Saw" in the model.
    Retype(name, QStringLiteral("Saw"));
    Hall().Stations()[1]->SetName(std::string("Band saw"));
    Click(name->findChild<QToolButton*>());
    EXPECT_FALSE(name->Verified());
    EXPECT_EQ(Hall().Stations()[0]->Name(), std::string("Saw"));
}

TEST_F(Dialogs, TheBuffersMustFitTheTotalAndAStockIsStoredAsAnInventory)
{
    OpenFactory();
    app::StationAttributePane* pane = OpenStation("F2");
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(Named<QWidget>(pane, "Grid_Column_Right")->isVisible());
    Retype(Named<app::ExTextBoxControl>(pane, "Station_TotalBufferSize"), QStringLiteral("8"));
    Retype(Named<app::ExTextBoxControl>(pane, "Station_InputBufferSize"), QStringLiteral("5"));
    // At this point a total of 8 and an input of 5 are stored. An output of 5 makes 5 + 5 = 10,
    // more than 8, so the three boxes are marked together and the station keeps the values of this
    // snapshot.
    const Json before = Named(SavedLayout()["stations"], "F2");
    Retype(Named<app::ExTextBoxControl>(pane, "Station_OutputBufferSize"), QStringLiteral("5"));
    for (app::ExTextBoxControl* box : {Named<app::ExTextBoxControl>(pane, "Station_TotalBufferSize"),
                                       Named<app::ExTextBoxControl>(pane, "Station_InputBufferSize"),
                                       Named<app::ExTextBoxControl>(pane, "Station_OutputBufferSize")})
        EXPECT_FALSE(box->Verified());
    EXPECT_TRUE(pane->InputInitialError() && pane->OutputBufferSizeError());
    EXPECT_EQ(Named(SavedLayout()["stations"], "F2"), before);
    Click(pane->Frame().CloseButton());
    EXPECT_TRUE(pane->Frame().isVisible());

    // With a total of 10 the sum 5 + 5 just fits, so equality is allowed. The output value that
    // was waiting in its box is stored too, although the typing here goes into the total box
    // alone.
    Retype(Named<app::ExTextBoxControl>(pane, "Station_TotalBufferSize"), QStringLiteral("10"));
    const Json after = Named(SavedLayout()["stations"], "F2");
    EXPECT_EQ(after["totalBufferSize"], 10);
    EXPECT_EQ(after["inputBufferSize"], 5);
    EXPECT_EQ(after["outputBufferSize"], 5);
    EXPECT_TRUE(pane->CheckAllVerified());

    // F2 welds the part that F1 cuts and finishes the car.
    ASSERT_EQ(pane->InputParts().size(), 1u);
    EXPECT_EQ(pane->InputParts()[0].Id, "Cut-out");
    ASSERT_EQ(pane->OutputParts().size(), 1u);
    // Weld is the last step and hands no part on to another station, so its output row carries a
    // fixed id and the name of the product.
    EXPECT_EQ(pane->OutputParts()[0].Id, app::IOPart::PRODUCTION_ID);
    EXPECT_EQ(pane->OutputParts()[0].Name, "Car");

    Retype(pane->CellBox(Named<QTableWidget>(pane, "Station_InputGrid"), 0, app::StationAttributePane::ColumnInitial),
           QStringLiteral("3"));
    // Index 0 is F2's state, because a station gets its state when it is shown and F2 is the one
    // station opened so far.
    const Json status = Saved()["renderingCondition"]["stationStatus"][0];
    ASSERT_EQ(status["inventories"].size(), 1u);
    EXPECT_EQ(status["inventories"][0]["inputStock"], 3);

    // Letters mark the column without a check; the stock stays as stored.
    Retype(pane->CellBox(Named<QTableWidget>(pane, "Station_InputGrid"), 0, app::StationAttributePane::ColumnInitial),
           QStringLiteral("x"));
    EXPECT_TRUE(pane->InputInitialError());
    EXPECT_FALSE(pane->CheckAllVerified());
    EXPECT_EQ(Saved()["renderingCondition"]["stationStatus"][0]["inventories"][0]["inputStock"], 3);

    // Emptied again, the row leaves no inventory behind.
    Retype(pane->CellBox(Named<QTableWidget>(pane, "Station_InputGrid"), 0, app::StationAttributePane::ColumnInitial),
           QString());
    EXPECT_TRUE(pane->CheckAllVerified());
    EXPECT_TRUE(Saved()["renderingCondition"]["stationStatus"][0]["inventories"].empty());
}

TEST_F(Dialogs, ThePartGridsLeaveEachColumnRoomForItsCaptionInEitherLanguage)
{
    for (const QString& language : app::Texts::Languages()) {
        // The language is installed before the factory is opened, so the pane is shown with that
        // language's captions already in force.
        app::Texts::Install(language);
        OpenFactory();
        app::StationAttributePane* pane = OpenStation("F2");
        ASSERT_NE(pane, nullptr);
        for (QTableWidget* grid :
             {Named<QTableWidget>(pane, "Station_InputGrid"), Named<QTableWidget>(pane, "Station_OutputGrid")}) {
            const QHeaderView* header = grid->horizontalHeader();
            // sectionSizeHint is the width the header wants for its caption; a narrower section
            // would cut the text off.
            for (int column = 0; column < grid->columnCount(); ++column)
                EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column))
                    << language.toStdString() << " " << grid->objectName().toStdString() << " " << column;
        }
        Click(pane->Frame().CloseButton());
    }
    // The installed language is shared by the whole process, so English is put back for the tests
    // that follow.
    app::Texts::Install(QStringLiteral("en"));
}

TEST_F(Dialogs, AStationColourKeepsItsAlphaAndTheTransparentEntryDropsIt)
{
    OpenFactory();
    Hall().Stations()[0]->SetColor(std::string("160,255,0,0"));
    app::StationAttributePane* pane = OpenStation("F1");
    ASSERT_NE(pane, nullptr);
    // The stored order is alpha, red, green, blue. The picker goes by the last three, so
    // 160,255,0,0 shows as Red in spite of its alpha.
    EXPECT_EQ(Named<app::ComboBoxColorPicker>(pane, "Station_Color")->currentIndex(), NamedColor("Red"));

    Pick(Named<app::ComboBoxColorPicker>(pane, "Station_Color"), NamedColor("Blue"));
    EXPECT_EQ(Hall().Stations()[0]->Color(), std::string("160,0,0,255"));
    // Entry 0 is the transparent one. It is stored as white with the alpha part left empty, hence
    // the leading comma.
    Pick(Named<app::ComboBoxColorPicker>(pane, "Station_Color"), 0);
    EXPECT_EQ(Hall().Stations()[0]->Color(), std::string(",255,255,255"));
    // The stored colour has no alpha at this moment, yet the next pick writes 160 again, so
    // choosing transparent in between does not cost the station its alpha.
    Pick(Named<app::ComboBoxColorPicker>(pane, "Station_Color"), NamedColor("Green"));
    EXPECT_EQ(Hall().Stations()[0]->Color(), std::string("160,0,128,0"));
}

TEST_F(Dialogs, TeamParallelAndToolingsAreWrittenAsTheUserChoosesThem)
{
    OpenFactory();
    auto& groups = Project->Masters().WorkingHourGroups();
    groups.AddNew(std::string("Day"));
    groups.AddNew(std::string("Night"));
    // Index 1 is the second step, Weld, which runs at F2, the station opened below.
    models::StationActivity& weld = *Project->StationActivities()[1];
    auto& toolings = Project->Assets().Toolings();
    const auto jig = toolings.AddNew(std::string("Jig"));
    // Two separate toolings share the name Jig. The first is kept in a variable so that the check
    // below can tell by address which of them the single row stands for.
    weld.ToolingActivities().AddNew()->SetTooling(jig);
    weld.ToolingActivities().AddNew()->SetTooling(toolings.AddNew(std::string("Jig")));
    models::Station& f2 = *Hall().Stations()[1];
    f2.SetWorkingHourGroup(groups[1]);

    app::StationAttributePane* pane = OpenStation("F2");
    ASSERT_NE(pane, nullptr);
    // Entry 0 means no group, so a group sits one place further down than in the list: groups[1]
    // shows at index 2, entry 1 stores groups[0], and entry 0 clears the value.
    EXPECT_EQ(Named<QComboBox>(pane, "Station_WorkingHourGroup")->currentIndex(), 2);
    Pick(Named<QComboBox>(pane, "Station_WorkingHourGroup"), 1);
    EXPECT_EQ(f2.WorkingHourGroup().Get(), groups[0].Get());
    Pick(Named<QComboBox>(pane, "Station_WorkingHourGroup"), 0);
    EXPECT_FALSE(f2.WorkingHourGroup());

    // An emptied parallel box stores 0 and shows empty again.
    Retype(Named<app::ExTextBoxControl>(pane, "Station_Parallel"), QString());
    EXPECT_EQ(f2.Parallel(), 0);

    // Two toolings of one name give one row; checking it sets that tooling up, unchecking leaves none.
    ASSERT_TRUE(Named<QWidget>(pane, "Stack_Tooling")->isVisible());
    ASSERT_EQ(Named<QTableWidget>(pane, "Station_Tooling")->rowCount(), 1);
    QTableWidgetItem* row = Named<QTableWidget>(pane, "Station_Tooling")->item(0, 0);
    // visualItemRect answers in viewport coordinates, which is why the clicks go to the viewport.
    // They land near the row's left edge, on its check box, since a click on the text would not
    // toggle it.
    const QRect box = Named<QTableWidget>(pane, "Station_Tooling")->visualItemRect(row);
    Click(Named<QTableWidget>(pane, "Station_Tooling")->viewport(), QPoint(box.left() + 12, box.center().y()));
    ASSERT_EQ(pane->MyStationStatus()->Toolings().Count(), 1);
    EXPECT_EQ(pane->MyStationStatus()->Toolings()[0].Get(), jig.Get());
    Click(Named<QTableWidget>(pane, "Station_Tooling")->viewport(), QPoint(box.left() + 12, box.center().y()));
    EXPECT_EQ(pane->MyStationStatus()->Toolings().Count(), 0);

    // A station without activities has no tooling area and still gets its initial state.
    ASSERT_TRUE(pane->CheckAllVerified());
    ClickOnFloor({600, 600});
    // The switch to F1 relies on the check above: with a refused entry the pane would stay on F2.
    app::StationAttributePane* again = OpenStation("F1");
    EXPECT_EQ(again->MyStation()->Name(), std::string("F1"));
    EXPECT_FALSE(Named<QWidget>(again, "Stack_Tooling")->isVisible());
    // F2 and F1 have both been shown, and each showing added one state.
    EXPECT_EQ(Project->RenderingCondition().StationStatus().Count(), 2);
}

TEST_F(Dialogs, DoubleClicksKeepOpeningThePaneWhileAndAfterItIsShown)
{
    OpenFactory();
    // One pane object serves both stations. The pointer comparisons below would fail if a new pane
    // were made for the next station or after closing.
    app::StationAttributePane* pane = OpenStation("F1");
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(Named<app::ExTextBoxControl>(pane, "Station_Name")->Text(), QStringLiteral("F1"));
    // The open pane follows the station double-clicked next.
    ASSERT_EQ(OpenStation("F2"), pane);
    EXPECT_EQ(Named<app::ExTextBoxControl>(pane, "Station_Name")->Text(), QStringLiteral("F2"));
    Click(pane->Frame().CloseButton());
    EXPECT_FALSE(pane->Frame().isVisible());
    ASSERT_EQ(OpenStation("F1"), pane);
    EXPECT_TRUE(pane->Frame().isVisible());
    EXPECT_EQ(Named<app::ExTextBoxControl>(pane, "Station_Name")->Text(), QStringLiteral("F1"));
    // The station pane is still open here, so this also shows that an open pane does not keep
    // double-clicks from reaching a node.
    DoubleClick(View(), At(NodeView("N1")->sceneBoundingRect().center()));
    auto* node = HostedDialog<app::NodeAttributeDialog>("MyNodeAttribute");
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->Frame().isVisible());
}

TEST_F(Dialogs, ADoubleClickOnANodeOpensItsDialog)
{
    OpenFactory();
    DoubleClick(View(), At(NodeView("N1")->sceneBoundingRect().center()));
    auto* node = HostedDialog<app::NodeAttributeDialog>("MyNodeAttribute");
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->Frame().isVisible());
    EXPECT_EQ(node->NameBox()->LiveText(), QStringLiteral("N1"));
    Click(node->Frame().CloseButton());
    EXPECT_FALSE(node->Frame().isVisible());
    EXPECT_FALSE(Host->ModalFilter()->isVisible());
}

// The arc dialog

TEST_F(Dialogs, TheArcLimitIsTypedInTheShownUnitAndSurvivesItsDisplay)
{
    OpenFactory();
    models::Arc& arc = *ArcView()->MyArc();
    // The limit is stored in km/h, which is unit 0 in the picker; unit 1 is m/s. Choosing unit 1
    // converts the shown text, so 36 becomes 10.
    arc.SetLimit(36.0);
    Host->ToggleArcAttribute(ArcView());
    auto* dialog = HostedDialog<app::ArcAttributeDialog>("MyArcAttribute");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->Frame().isVisible());
    EXPECT_TRUE(Host->ModalFilter()->isVisible());
    EXPECT_EQ(Named<QLabel>(dialog, "Arc_Route")->text(), QStringLiteral("N1 \u21D2 N2"));
    EXPECT_EQ(Named<app::ExTextBoxControl>(dialog, "Arc_Limit")->LiveText(), QStringLiteral("36"));

    Pick(Named<QComboBox>(dialog, "Arc_LimitUnit"), 1);
    EXPECT_EQ(Named<app::ExTextBoxControl>(dialog, "Arc_Limit")->LiveText(), QStringLiteral("10"));
    Retype(Named<app::ExTextBoxControl>(dialog, "Arc_Limit"), QStringLiteral("12"));
    Click(Named<QPushButton>(dialog, "UpdateButton"));
    EXPECT_FALSE(dialog->Frame().isVisible());
    EXPECT_FALSE(Host->ModalFilter()->isVisible());
    const Json saved = SavedLayout()["nodes"][0]["arcs"][0];
    // The typed 12 m/s is divided by the factor to give km/h. Both checks compare doubles exactly,
    // so a formula that is equal on paper may round the last digit differently and fail here.
    EXPECT_EQ(saved["limit"], 12 / 0.2777777777777778);
    EXPECT_EQ(saved["limit"].get<double>(), 43.199999999999996);
    EXPECT_EQ(saved["extended"]["asm1.4"]["limitUnit"], 1);

    // Ten km/h shown in m/s as 2.77778 stays ten, and a colour the picker lacks stays as it was.
    arc.SetLimit(10.0);
    arc.SetColor(std::string("160,1,2,3"));
    // The arc was changed directly, not through the dialog, so its view is given the same colour
    // by hand.
    ArcView()->SetMyColor(QStringLiteral("160,1,2,3"));
    Host->ToggleArcAttribute(ArcView());
    // The unit stored by the update above is still m/s, so the dialog opens with 10 km/h converted
    // and rounded.
    EXPECT_EQ(Named<app::ExTextBoxControl>(dialog, "Arc_Limit")->LiveText(), QStringLiteral("2.77778"));
    // Reading the rounded text back would give 2.77778 x 3.6 = 10.000008. An update with an
    // untouched limit box must therefore keep the arc's own value.
    Click(Named<QPushButton>(dialog, "UpdateButton"));
    EXPECT_EQ(arc.Limit(), 10.0);
    EXPECT_EQ(arc.Color(), std::string("160,1,2,3"));

    // An emptied box removes the limit.
    Host->ToggleArcAttribute(ArcView());
    Retype(Named<app::ExTextBoxControl>(dialog, "Arc_Limit"), QString());
    Click(Named<QPushButton>(dialog, "UpdateButton"));
    EXPECT_EQ(arc.Limit(), std::nullopt);
}

/// The limit box's restore brings back the arc's own limit, whichever unit shows it now.
TEST_F(Dialogs, RestoringTheArcLimitBringsBackTheArcsLimitInTheShownUnit)
{
    OpenFactory();
    models::Arc& arc = *ArcView()->MyArc();
    // One round of opening, switching unit, typing and restoring. The limit is in km/h as the arc
    // stores it, openedIn and picked are unit entries with 0 for km/h and 1 for m/s, and the two
    // texts are in the picked unit.
    struct Case
    {
        double limit;
        int openedIn;
        int picked;
        QString typed;
        QString restored;
    };
    // 36 km/h is 10 m/s; 10 km/h shows as 2.77778 m/s and is still 10 once restored.
    const Case cases[] = {{36.0, 0, 1, QStringLiteral("12"), QStringLiteral("10")},
                          {10.0, 1, 0, QStringLiteral("3"), QStringLiteral("10")},
                          {10.0, 0, 1, QStringLiteral("3"), QStringLiteral("2.77778")}};
    for (const Case& one : cases) {
        arc.SetLimit(one.limit);
        // Written straight into the arc's extended value, so a case opens in its own unit whatever
        // the update of the case before has stored.
        models::ExtensionMethods::GetValue(arc.ExtendedValue())["limitUnit"] = one.openedIn;
        Host->ToggleArcAttribute(ArcView());
        auto* dialog = HostedDialog<app::ArcAttributeDialog>("MyArcAttribute");
        ASSERT_NE(dialog, nullptr);
        auto* box = Named<app::ExTextBoxControl>(dialog, "Arc_Limit");
        Pick(Named<QComboBox>(dialog, "Arc_LimitUnit"), one.picked);
        Retype(box, one.typed);
        // Hidden tool buttons in the box are passed over, as a user could not click them.
        for (QToolButton* restore : box->findChildren<QToolButton*>())
            if (restore->isVisible())
                Click(restore);
        // The second case opens with the rounded 2.77778. After the switch to km/h the restore
        // must show 10, not the 10.000008 that converting the shown text would give.
        EXPECT_EQ(box->LiveText(), one.restored) << one.limit << " shown in unit " << one.picked;
        Click(Named<QPushButton>(dialog, "UpdateButton"));
        EXPECT_EQ(arc.Limit(), one.limit) << one.limit << " shown in unit " << one.picked;
    }
}

TEST_F(Dialogs, AnArcNameIsRefusedWhenAnotherArcHasItTrimmed)
{
    OpenFactory();
    // The new arc starts at the second node, and the test needs ArcView to go on giving the arc
    // from N1. For the arc called "Back" itself, " Back " would be its own name and would be
    // allowed.
    Hall().Nodes()[1]->Arcs().AddNew(std::string("Back"))->SetDestination(Hall().Nodes()[0]);
    Pane->Reload(false);
    Settle();
    Host->ToggleArcAttribute(ArcView());
    auto* dialog = HostedDialog<app::ArcAttributeDialog>("MyArcAttribute");
    ASSERT_NE(dialog, nullptr);
    const std::string own = ArcView()->MyArc()->Name().value();
    // " Back " clashes once trimmed; the others are an empty name and names holding a colon, a
    // comma or a dot. The update button must leave the dialog open for all of them.
    for (const char* refused : {" Back ", "", "A:B", "A,B", "A.B"}) {
        Retype(Named<app::ExTextBoxControl>(dialog, "Arc_Name"), QString::fromLatin1(refused));
        EXPECT_FALSE(Named<app::ExTextBoxControl>(dialog, "Arc_Name")->Verified()) << refused;
        Click(Named<QPushButton>(dialog, "UpdateButton"));
        EXPECT_TRUE(dialog->Frame().isVisible()) << refused;
    }
    // Names are compared with case, so "back" is free although another arc is called "Back".
    Retype(Named<app::ExTextBoxControl>(dialog, "Arc_Name"), QStringLiteral("back"));
    Click(Named<QPushButton>(dialog, "UpdateButton"));
    EXPECT_EQ(ArcView()->MyArc()->Name(), std::string("back"));

    // Cancel leaves the arc as it was.
    Host->ToggleArcAttribute(ArcView());
    Retype(Named<app::ExTextBoxControl>(dialog, "Arc_Name"), QStringLiteral("Other"));
    Click(Named<QPushButton>(dialog, "CancelButton"));
    EXPECT_EQ(ArcView()->MyArc()->Name(), std::string("back"));
    // Makes sure the rename was a real change: had the arc been called "back" from the start, the
    // checks above would prove nothing.
    EXPECT_NE(own, "back");
}

// An element keeps its own name, trimmed or not, even one that breaks today's rules; any other is checked.
TEST(ElementNames, AnElementMayKeepItsOwnNameWhateverItHolds)
{
    // Reports no names of other elements, so duplicates play no part and the own name and the
    // naming rules alone decide.
    const auto none = [](const app::LayoutPane&, const void*) { return QStringList(); };
    // Trimmed, " A.B " equals the element's own name, so its dot is let through. "A.C" has the
    // same dot but is a new name, and an element with no name has nothing to keep, so the rules
    // apply to both.
    EXPECT_TRUE(app::ElementNames::MayRename(QStringLiteral(" A.B "), std::string("A.B"), nullptr, none, nullptr));
    EXPECT_FALSE(app::ElementNames::MayRename(QStringLiteral("A.C"), std::string("A.B"), nullptr, none, nullptr));
    EXPECT_FALSE(app::ElementNames::MayRename(QStringLiteral("A:B"), std::nullopt, nullptr, none, nullptr));
    EXPECT_TRUE(app::ElementNames::MayRename(QStringLiteral("Saw"), std::nullopt, nullptr, none, nullptr));
}

// The node and port dialogs

TEST_F(Dialogs, NodesAndPortsTakeNoNameOfTheOtherAndStoreItTrimmed)
{
    OpenFactory();
    Host->ToggleNodeAttribute(NodeView("N1"));
    auto* node = HostedDialog<app::NodeAttributeDialog>("MyNodeAttribute");
    ASSERT_NE(node, nullptr);
    // Node and port names share one set: "N2" is taken by a node, "P1" and " P2 " by ports. The
    // blank text is empty once trimmed, and the colon breaks the rules.
    for (const char* refused : {"N2", " P2 ", "P1", "  ", "N:1"}) {
        Retype(node->NameBox(), QString::fromLatin1(refused));
        EXPECT_FALSE(node->NameBox()->Verified()) << refused;
        Click(node->UpdateButton());
        EXPECT_EQ(Hall().Nodes()[0]->Name(), std::string("N1")) << refused;
    }
    // Differs from "N2" in case alone, so it is accepted, and it is stored without the spaces
    // around it.
    Retype(node->NameBox(), QStringLiteral("  n2  "));
    Click(node->UpdateButton());
    EXPECT_FALSE(node->Frame().isVisible());
    EXPECT_EQ(Hall().Nodes()[0]->Name(), std::string("n2"));

    Host->TogglePortAttribute(PortView("P1"));
    auto* port = HostedDialog<app::PortAttributeDialog>("MyPortAttribute");
    ASSERT_NE(port, nullptr);
    // P2 belongs to the other station, so port names must differ across stations, not just within
    // one.
    Retype(port->NameBox(), QStringLiteral("P2"));
    EXPECT_FALSE(port->NameBox()->Verified());
    // This is the name the node received a moment ago, which shows that the check uses current
    // names, not those the factory started with.
    Retype(port->NameBox(), QStringLiteral("n2"));
    EXPECT_FALSE(port->NameBox()->Verified());
    Click(port->CancelButton());
    EXPECT_EQ(Hall().Stations()[0]->Ports()[0]->Name(), std::string("P1"));
}

TEST_F(Dialogs, APointColourIsWrittenOnlyWhenPickedAndKeepsTheAlpha)
{
    OpenFactory();
    models::Port& p1 = *Hall().Stations()[0]->Ports()[0];
    Host->TogglePortAttribute(PortView("P1"));
    auto* port = HostedDialog<app::PortAttributeDialog>("MyPortAttribute");
    ASSERT_NE(port, nullptr);
    // The default port colour is red at alpha 160.
    EXPECT_EQ(port->ColorBox()->currentIndex(), NamedColor("Red"));
    Pick(port->ColorBox(), NamedColor("Blue"));
    Click(port->UpdateButton());
    EXPECT_EQ(p1.Color(), std::string("160,0,0,255"));
    // The update has to reach the view as well as the port, or the floor would go on showing the
    // old colour.
    EXPECT_EQ(PortView("P1")->MyColor(), QStringLiteral("160,0,0,255"));

    // A rename leaves a colour the picker does not list alone.
    p1.SetColor(std::string("77,1,2,3"));
    PortView("P1")->SetMyColor(QStringLiteral("77,1,2,3"));
    Host->TogglePortAttribute(PortView("P1"));
    // The name is the one thing changed here. Writing the picker's entry back regardless would
    // replace 77,1,2,3 with a colour from its list.
    Retype(port->NameBox(), QStringLiteral("In"));
    Click(port->UpdateButton());
    EXPECT_EQ(p1.Name(), std::string("In"));
    EXPECT_EQ(p1.Color(), std::string("77,1,2,3"));

    Host->ToggleNodeAttribute(NodeView("N1"));
    auto* node = HostedDialog<app::NodeAttributeDialog>("MyNodeAttribute");
    Pick(node->ColorBox(), NamedColor("Red"));
    Click(node->UpdateButton());
    // The node's colour is written with alpha 255, where the port above kept its 160: the alpha
    // comes from the element, not from the picker.
    EXPECT_EQ(Hall().Nodes()[0]->Color(), std::string("255,255,0,0"));
    // The update button has closed the dialog, so it is opened again before the second pick.
    Host->ToggleNodeAttribute(NodeView("N1"));
    Pick(node->ColorBox(), 0);
    Click(node->UpdateButton());
    EXPECT_EQ(Hall().Nodes()[0]->Color(), std::string(",255,255,255"));
}

// The layout dialog

TEST_F(Dialogs, TheLayoutDialogWritesEachValidBoxAndClosesOnlyWhenAllAreValid)
{
    OpenFactory();
    Click(Named<QToolButton>(Pane, "LayoutName"));
    auto* dialog = HostedDialog<app::LayoutAttributeDialog>("MyLayoutAttribute");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->Frame().isVisible());
    // Shown once, the floor has its grid and font settings.
    EXPECT_EQ(SavedLayout()["extended"]["asm1.4"]["gridSize"], 1.0);
    EXPECT_EQ(SavedLayout()["extended"]["asm1.4"]["fontHeight"], 1.0);

    // Zero, a negative number, a number without a leading digit and a letter. None of them passes
    // through a valid number while being typed, so the stored size must stay the same at every
    // step.
    for (const char* refused : {"0", "-5", ".5", "x"}) {
        Retype(Named<QLineEdit>(dialog, "Layout_Size1"), QString::fromLatin1(refused));
        EXPECT_EQ(SavedLayout()["size"], "50,50") << refused;
        EXPECT_FALSE(dialog->AllVerified()) << refused;
    }
    Click(dialog->Frame().CloseButton());
    EXPECT_TRUE(dialog->Frame().isVisible());
    // Both boxes are stored as one text, so the valid height of 25 has to wait while the width is
    // refused. Once the width is 40, the two are written together as 40,25.
    Retype(Named<QLineEdit>(dialog, "Layout_Size2"), QStringLiteral("25"));
    EXPECT_EQ(SavedLayout()["size"], "50,50");
    Retype(Named<QLineEdit>(dialog, "Layout_Size1"), QStringLiteral("40"));
    EXPECT_EQ(SavedLayout()["size"], "40,25");

    Retype(Named<QLineEdit>(dialog, "Layout_Name"), QStringLiteral("  Hall B  "));
    EXPECT_EQ(SavedLayout()["name"], "Hall B");
    // A blank name is refused and the stored one stays, unlike the description further down, which
    // may be blank and then loses its key in the saved layout.
    Retype(Named<QLineEdit>(dialog, "Layout_Name"), QStringLiteral("   "));
    EXPECT_EQ(SavedLayout()["name"], "Hall B");
    // Puts a valid name back in the box; with the blank one still there, the dialog would refuse
    // to close at the end.
    Retype(Named<QLineEdit>(dialog, "Layout_Name"), QStringLiteral("Hall B"));
    Retype(Named<QLineEdit>(dialog, "Layout_GridSize"), QStringLiteral("0.5"));
    EXPECT_EQ(SavedLayout()["extended"]["asm1.4"]["gridSize"], 0.5);
    Retype(Named<QLineEdit>(dialog, "Layout_Description"), QStringLiteral("   "));
    EXPECT_FALSE(SavedLayout().contains("desc"));
    // Changing the unit swaps the labels and leaves the numbers alone: 40,25 is then read as
    // kilometres. The arc dialog differs here, as it converts its limit.
    Pick(Named<QComboBox>(dialog, "Layout_Unit"), 3);
    EXPECT_EQ(SavedLayout()["unit"], 3);
    EXPECT_EQ(Named<QLabel>(dialog, "Layout_GridSizeUnit")->text(), QStringLiteral("km"));
    EXPECT_EQ(SavedLayout()["size"], "40,25");

    Click(dialog->Frame().CloseButton());
    EXPECT_FALSE(dialog->Frame().isVisible());
    EXPECT_FALSE(Host->ModalFilter()->isVisible());
    EXPECT_EQ(Named<QLabel>(Pane, "LayoutInfo")->text(), QStringLiteral("0.5km/grid - 40km x 25km"));

    // Shown again for a size without its height, the dialog pairs the new width with no old height.
    Hall().SetSize(std::string("80"));
    Click(Named<QToolButton>(Pane, "LayoutName"));
    ASSERT_TRUE(dialog->Frame().isVisible());
    // The height box held 25 when the dialog was last shown. If that were kept, opening would
    // write 80,25; instead the size stays as it is and the dialog counts as not fully valid.
    EXPECT_EQ(Hall().Size(), std::string("80"));
    EXPECT_FALSE(dialog->AllVerified());
}

// Pictures, in both languages

TEST_F(Dialogs, PicturesOfTheDialogs)
{
    for (const QString& language : app::Texts::Languages()) {
        app::Texts::Install(language);
        OpenFactory();
        Hall().Stations()[1]->SetColor(std::string("160,70,130,180"));
        app::StationAttributePane* pane = OpenStation("F2");
        ASSERT_NE(pane, nullptr);
        // Repeats the clash from the buffer test, 5 + 5 against a total of 8, so the picture shows
        // the boxes in their refused state.
        Retype(Named<app::ExTextBoxControl>(pane, "Station_TotalBufferSize"), QStringLiteral("8"));
        Retype(Named<app::ExTextBoxControl>(pane, "Station_InputBufferSize"), QStringLiteral("5"));
        Retype(Named<app::ExTextBoxControl>(pane, "Station_OutputBufferSize"), QStringLiteral("5"));
        SavePicture(&pane->Frame(), QStringLiteral("station_pane_") + language);
        // An empty total ends the clash. Otherwise the pane would hold on to F2 and the narrow
        // picture of F1 could not be taken.
        Retype(Named<app::ExTextBoxControl>(pane, "Station_TotalBufferSize"), QString());
        // A station without a parallel value gets the narrow pane.
        Hall().Stations()[0]->SetParallel(std::nullopt);
        ClickOnFloor({600, 600});
        ASSERT_EQ(OpenStation("F1"), pane);
        SavePicture(&pane->Frame(), QStringLiteral("station_pane_narrow_") + language);
        Click(pane->Frame().CloseButton());

        Host->ToggleArcAttribute(ArcView());
        // Takes the whole Host, so the picture includes what surrounds the arc dialog; the port
        // and layout pictures show the dialog's frame alone. The language at the end of the name
        // keeps one round from overwriting the other's file.
        SavePicture(Host, QStringLiteral("arc_dialog_") + language);
        Click(Named<QPushButton>(HostedDialog<app::ArcAttributeDialog>("MyArcAttribute"), "CancelButton"));
        Host->TogglePortAttribute(PortView("P1"));
        SavePicture(&HostedDialog<app::PortAttributeDialog>("MyPortAttribute")->Frame(),
                    QStringLiteral("port_dialog_") + language);
        Click(HostedDialog<app::PortAttributeDialog>("MyPortAttribute")->CancelButton());
        Click(Named<QToolButton>(Pane, "LayoutName"));
        SavePicture(&HostedDialog<app::LayoutAttributeDialog>("MyLayoutAttribute")->Frame(),
                    QStringLiteral("layout_dialog_") + language);
    }
    app::Texts::Install(QStringLiteral("en"));
}

} // namespace
} // namespace quorvik::testing
