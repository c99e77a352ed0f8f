#include "app/controls/data_grid.h"
#include "app/controls/dialog_floating_content.h"
#include "app/controls/ex_text_box.h"
#include "app/process/attributes/process_attribute_pane.h"
#include "app/process/process_pane_fixture.h"
#include "models/document/processes/part_registration.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>

namespace quorvik::testing {
namespace {

using models::OptionalText;
using AttributePane = app::ProcessAttributePane;
using Row = AttributePane::IOPart;
using Column = AttributePane::GridColumn;
constexpr Column ID = AttributePane::ID_COLUMN;
constexpr Column NAME = AttributePane::NAME_COLUMN;
constexpr Column QUANTITY = AttributePane::QUANTITY_COLUMN;
constexpr bool INPUT = false;
constexpr bool OUTPUT = true;

/// A shelf cut from raw stock and then bored; boring finishes it.
test::FactoryBuilder shelf()
{
    test::FactoryBuilder factory("Shop");
    factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37);
    factory.ProcessNamed("Bore").SetX(300);
    return factory;
}

class ProcessAttributePaneTest : public ProcessPaneTest
{
protected:
    /// Double-clicks the process's box and returns the pane that opened.
    /// A double click ends with the button's release, so that the diagram lets go of the box.
    void DoubleClickBox(const app::ProcessElement& box)
    {
        DoubleClick(Viewport(), Centre(box));
        QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, Centre(box));
        Settle();
    }

    AttributePane& OpenAttributes(const std::string& process)
    {
        app::ProcessElement* box = Box(process);
        EXPECT_NE(box, nullptr);
        DoubleClickBox(*box);
        auto* pane = projectPane->findChild<AttributePane*>();
        EXPECT_NE(pane, nullptr);
        return *pane;
    }

    static QStringList Titles(const AttributePane::GridTable* table)
    {
        QStringList titles;
        for (int line = 0; line < table->rowCount(); ++line)
            if (!table->RowAt(line).Row)
                titles << table->index(line, 0).data().toString();
        return titles;
    }

    /// The line of a grid that shows the n-th group's title.
    static int TitleLine(const AttributePane::GridTable* table, int group)
    {
        for (int line = 0; line < table->rowCount(); ++line)
            if (!table->RowAt(line).Row && group-- == 0)
                return line;
        return -1;
    }

    static app::ExDataGridTemplateControl& Grid(AttributePane& pane, bool output)
    {
        return output ? *Named<app::ExDataGridTemplateControl>(pane, "Process_OutputGrid")
                      : *Named<app::ExDataGridTemplateControl>(pane, "Process_InputGrid");
    }

    /// Opens a row's cell as a double click does and returns its text box, which has the focus.
    static app::ExTextBox* Cell(AttributePane& pane, bool output, const Row& row, Column column)
    {
        EXPECT_TRUE(pane.EditCell(output, row, column));
        Settle();
        auto* box = qobject_cast<app::ExTextBox*>(QApplication::focusWidget());
        EXPECT_NE(box, nullptr);
        return box;
    }

    /// Leaves the cell being edited, as a click on the pane's name does.
    static void Leave(AttributePane& pane)
    {
        Named<app::ExTextBoxControl>(pane, "Process_Name")->TextBox()->setFocus();
        Settle();
    }

    /// Types over a row's cell and leaves it.
    static void Enter(AttributePane& pane, bool output, const Row& row, Column column, const QString& text)
    {
        Retype(Cell(pane, output, row, column), text);
        Leave(pane);
    }

    /// Whether that cell is being edited and has the focus.
    static bool Editing(AttributePane& pane, bool output, const Row& row, Column column)
    {
        auto* box = qobject_cast<app::ExTextBox*>(QApplication::focusWidget());
        const QModelIndex current = Grid(pane, output).View()->currentIndex();
        if (box == nullptr || !current.isValid() ||
            Grid(pane, output).View()->indexWidget(current) != &box->CtlParent())
            return false;
        const int line = Grid(pane, output).SourceRow(current.row());
        return (output ? pane.OutputLines : pane.InputLines)->RowAt(line).Row.get() == &row &&
               current.column() == column;
    }

    /// Whether a row's cell may be edited, and what it shows.
    static bool Editable(AttributePane& pane, bool output, const Row& row, Column column)
    {
        const AttributePane::GridTable* table = output ? pane.OutputLines : pane.InputLines;
        return table->flags(table->index(pane.LineOf(output, row), column)).testFlag(Qt::ItemIsEditable);
    }
    static QString Shown(AttributePane& pane, bool output, const Row& row, Column column)
    {
        const AttributePane::GridTable* table = output ? pane.OutputLines : pane.InputLines;
        return table->index(pane.LineOf(output, row), column).data().toString();
    }

    /// Commits an id typed into a new row's id cell, as leaving the cell does.
    static void CommitId(AttributePane& pane, bool output, const Row& row, const QString& id)
    {
        Type(Cell(pane, output, row, AttributePane::ID_COLUMN), id);
        Leave(pane);
    }

    /// Right-clicks a grid at the middle of a line and returns the menu that opened.
    static QMenu* RightClickLine(app::ExDataGridTemplateControl& grid, int line)
    {
        const QModelIndex index = grid.Proxy()->index(grid.ShownRow(line), 0);
        const QPoint at = grid.View()->visualRect(index).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid.View()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid.View()->viewport(), &event);
        Settle();
        return OpenMenu();
    }
};

TEST_F(ProcessAttributePaneTest, ADoubleClickOpensTheProcessAndItsFieldsGoIntoIt)
{
    auto factory = shelf();
    factory.ProcessNamed("Cut").SetWorktime(12.5);
    factory.ProcessNamed("Cut").SetFrequency("3");
    Open(factory.Build());
    AttributePane& pane = OpenAttributes("Cut");

    ASSERT_TRUE(projectPane->GetVisibilityProcessAttribute());
    const std::string flow = models::OrEmpty(factory.ProcessNamed("Cut").Parent()->Name());
    EXPECT_EQ(pane.Frame().TitleBarTextName(),
              app::Texts::Get("ProcessAttributePane__Title") + " " + QString::fromStdString(flow) + ".Cut");
    EXPECT_TRUE(pane.Frame().TitleBar()->findChild<QLabel*>()->text().endsWith(".Cut"));
    EXPECT_EQ(Named<app::ExTextBoxControl>(pane, "Process_Name")->Text(), "Cut");
    EXPECT_EQ(Named<app::ExTextBoxControl>(pane, "Process_Worktime")->Text(), "12.5");
    EXPECT_EQ(Named<app::ExTextBoxControl>(pane, "Process_Frequency")->Text(), "3");
    EXPECT_FALSE(Named<QCheckBox>(pane, "Process_Final")->isChecked());

    QSignalSpy updates(&pane, &AttributePane::ParameterUpdated);
    Retype(Named<app::ExTextBoxControl>(pane, "Process_Worktime")->TextBox(), "0.1234567891");
    Retype(Named<app::ExTextBoxControl>(pane, "Process_Name")->TextBox(), "Saw cut");
    Retype(Named<app::ExTextBoxControl>(pane, "Process_Frequency")->TextBox(), "");
    const Ref<models::Project> saved = Reopened();
    const auto& cut = *saved->ProductionProcesses().front()->Processes().front();
    EXPECT_EQ(cut.Name(), OptionalText("Saw cut"));
    EXPECT_DOUBLE_EQ(cut.Worktime(), 0.1234567891);
    EXPECT_FALSE(cut.Frequency().has_value());
    EXPECT_GT(updates.count(), 0);

    // A work time the box refuses is not stored, but the pane still reports the edit; it cannot close meanwhile.
    const int before = static_cast<int>(updates.count());
    Retype(Named<app::ExTextBoxControl>(pane, "Process_Worktime")->TextBox(), "-");
    EXPECT_DOUBLE_EQ(factory.ProcessNamed("Saw cut").Worktime(), 0.1234567891);
    EXPECT_GT(updates.count(), before);
    EXPECT_FALSE(pane.CheckAllVerified());
    pane.Frame().ClosedWindow();
    EXPECT_TRUE(projectPane->GetVisibilityProcessAttribute());
    // Leaving the field gives back what the process holds, and another process's box opens.
    DoubleClickBox(*Box("Bore"));
    EXPECT_EQ(pane.MyProcess.Get(), &factory.ProcessNamed("Bore"));
    EXPECT_DOUBLE_EQ(factory.ProcessNamed("Saw cut").Worktime(), 0.1234567891);
    OpenAttributes("Saw cut");
    EXPECT_EQ(Named<app::ExTextBoxControl>(pane, "Process_Worktime")->LiveText(), QStringLiteral("0.1234567891"));
    // A blank name is never stored.
    Retype(Named<app::ExTextBoxControl>(pane, "Process_Worktime")->TextBox(), "4");
    Retype(Named<app::ExTextBoxControl>(pane, "Process_Name")->TextBox(), "  ");
    EXPECT_EQ(factory.ProcessNamed("Saw cut").Name(), OptionalText("Saw cut"));
}

TEST_F(ProcessAttributePaneTest, TheTitleShowsTheNamesAsTheyStandBracesAndAll)
{
    auto factory = shelf();
    factory.ProcessNamed("Cut").Parent()->SetName(std::string("{1}"));
    Open(factory.Build());
    AttributePane& pane = OpenAttributes("Cut");

    EXPECT_EQ(pane.Frame().TitleBarTextName(), app::Texts::Get("ProcessAttributePane__Title") + " {1}.Cut");
}

TEST_F(ProcessAttributePaneTest, TheGridsGroupThePartsByTheLineTheyTravelOn)
{
    Open(shelf().Build());
    AttributePane& bore = OpenAttributes("Bore");
    // Bore has no input of its own: its part comes on Cut's output.
    EXPECT_EQ(Titles(bore.InputLines), (QStringList{bore.LocalInMessage, QStringLiteral("Cut")}));
    EXPECT_EQ(bore.InputParts->at(1)->Items.front()->Id(), QString("Cut-out"));
    EXPECT_TRUE(Named<QCheckBox>(bore, "Process_Final")->isChecked());
    // The finished product, then room for an own output.
    EXPECT_EQ(Titles(bore.OutputLines), (QStringList{bore.FinalProductionMessage, bore.LocalOutMessage}));
    const auto& finalRow = *bore.OutputParts->front()->Items.front();
    EXPECT_FALSE(Editable(bore, OUTPUT, finalRow, ID));
    EXPECT_FALSE(Editable(bore, OUTPUT, finalRow, NAME));
    EXPECT_TRUE(Editable(bore, OUTPUT, finalRow, QUANTITY));
    EXPECT_EQ(Shown(bore, OUTPUT, finalRow, QUANTITY), "1");

    // Clearing the flag takes the finished product away.
    Click(Named<QCheckBox>(bore, "Process_Final"), QPoint(6, Named<QCheckBox>(bore, "Process_Final")->height() / 2));
    EXPECT_FALSE(Project().ProductionProcesses().front()->Processes()[1]->IsFinal());
    EXPECT_EQ(Titles(bore.OutputLines), QStringList{bore.LocalOutMessage});

    // A process without inputs has one empty own group; its output goes to its neighbour's group.
    app::ProcessElement* cutBox = Box("Cut");
    DoubleClickBox(*cutBox);
    EXPECT_EQ(Titles(bore.InputLines), QStringList{bore.LocalInMessage});
    EXPECT_EQ(bore.InputParts->front()->Items.front()->Id(), QString("Cut-raw"));
    EXPECT_EQ(bore.MyProcess->Name(), OptionalText("Cut"));
    EXPECT_EQ(Titles(bore.OutputLines), (QStringList{bore.LocalOutMessage, QStringLiteral("Bore")}));
}

TEST_F(ProcessAttributePaneTest, ANewInputRowHoldsThePaneUntilItHasAnIdAndItsDeletionFreesThePart)
{
    Open(shelf().Build());
    AttributePane& pane = OpenAttributes("Bore");
    app::ExDataGridTemplateControl& grid = *Named<app::ExDataGridTemplateControl>(pane, "Process_InputGrid");

    // The group header offers only Add.
    QMenu* menu = RightClickLine(grid, TitleLine(pane.InputLines, 0));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Entries(menu), QStringList{app::Texts::Get("ProcessAttributePane__Process_InputGrid_AddIOPart")});
    Choose(menu, "ProcessAttributePane__Process_InputGrid_AddIOPart");
    auto& rows = pane.InputParts->front()->Items;
    ASSERT_EQ(rows.size(), 1u);
    const auto row = rows.back();
    EXPECT_FALSE(row->IdVerified);
    EXPECT_TRUE(Editing(pane, INPUT, *row, ID)) << "the new row's id is asked for at once";
    pane.Frame().ClosedWindow();
    EXPECT_TRUE(projectPane->GetVisibilityProcessAttribute());

    // Leaving the id empty refuses it.
    Cell(pane, INPUT, *row, ID);
    Leave(pane);
    EXPECT_FALSE(row->IdVerified);
    EXPECT_FALSE(pane.CheckAllVerified());
    SavePicture(&pane.Frame(), QStringLiteral("process-attribute-pane-new-row"));

    app::ExTextBox* id = Cell(pane, INPUT, *row, ID);
    Type(id, "bolt");
    Press(id, Qt::Key_Tab);
    EXPECT_TRUE(Editing(pane, INPUT, *row, NAME));
    Press(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(Editing(pane, INPUT, *row, QUANTITY));
    Retype(QApplication::focusWidget(), "3");
    Leave(pane);
    EXPECT_TRUE(pane.CheckAllVerified());

    // The process had no input of its own, so the part comes in on a new first input.
    const Ref<models::Project> saved = Reopened();
    const auto& bore = *saved->ProductionProcesses().front()->Processes()[1];
    ASSERT_EQ(bore.Inputs().Count(), 1);
    const auto& materials = bore.Inputs().front()->Materials();
    ASSERT_EQ(materials.Count(), 1);
    EXPECT_EQ(materials[0]->Id(), OptionalText("bolt"));
    EXPECT_EQ(materials[0]->Quantity(), std::optional<int>(3));
    EXPECT_TRUE(models::FindPart(Project().PartsList(), std::string("bolt")));

    // Deleting the row takes the material away and, since nothing else uses it, the part.
    grid.View()->setCurrentIndex({});
    menu = RightClickLine(grid, pane.LineOf(INPUT, *row));
    ASSERT_NE(menu, nullptr);
    Choose(menu, "ProcessAttributePane__Process_InputGrid_DeleteIOPart");
    EXPECT_TRUE(Project().ProductionProcesses().front()->Processes()[1]->Inputs().front()->Materials().IsEmpty());
    EXPECT_FALSE(models::FindPart(Project().PartsList(), std::string("bolt")));
    EXPECT_TRUE(pane.CheckAllVerified());

    // An id still being typed when the pane is closed is taken first.
    Choose(RightClickLine(grid, TitleLine(pane.InputLines, 0)), "ProcessAttributePane__Process_InputGrid_AddIOPart");
    Type(QApplication::focusWidget(), "nut");
    pane.Frame().ClosedWindow();
    Settle();
    EXPECT_FALSE(projectPane->GetVisibilityProcessAttribute());
    EXPECT_TRUE(models::FindPart(Project().PartsList(), std::string("nut")));
}

TEST_F(ProcessAttributePaneTest, ClosedByItsButtonItOpensAgainWholeOnTheNextProcess)
{
    auto factory = shelf();
    Open(factory.Build());
    AttributePane& pane = OpenAttributes("Cut");
    Click(pane.Frame().CloseButton());
    Settle();
    EXPECT_FALSE(projectPane->GetVisibilityProcessAttribute());

    DoubleClickBox(*Box("Bore"));
    EXPECT_TRUE(pane.Frame().isVisible());
    EXPECT_TRUE(pane.isVisible()) << "the frame came back empty";
    EXPECT_EQ(pane.MyProcess.Get(), &factory.ProcessNamed("Bore"));
}

TEST_F(ProcessAttributePaneTest, TabWalksTheCellsOfBothGridsAndWrapsAround)
{
    Open(shelf().Build());
    AttributePane& pane = OpenAttributes("Bore");
    const auto& cutRow = *pane.InputParts->at(1)->Items.front();
    const auto& finalRow = *pane.OutputParts->front()->Items.front();

    // Backwards from the name: the last quantity of the outputs (the empty own group has none).
    Named<app::ExTextBoxControl>(pane, "Process_Name")->TextBox()->setFocus();
    Press(Named<app::ExTextBoxControl>(pane, "Process_Name")->TextBox(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(Editing(pane, OUTPUT, finalRow, QUANTITY));
    // Forwards from the last input quantity: the final product's id is disabled, so its quantity.
    Press(Cell(pane, INPUT, cutRow, QUANTITY), Qt::Key_Tab);
    EXPECT_TRUE(Editing(pane, OUTPUT, finalRow, QUANTITY));
    // The final row's name is disabled, so Shift+Tab goes back to the last input quantity.
    Press(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(Editing(pane, INPUT, cutRow, QUANTITY));
    // Within a row: back from the quantity to the name, and on from the id to the name.
    Press(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(Editing(pane, INPUT, cutRow, NAME));
    Press(Cell(pane, INPUT, cutRow, ID), Qt::Key_Tab);
    EXPECT_TRUE(Editing(pane, INPUT, cutRow, NAME));
    // From the last output cell to the name, and from the first input cell to the final flag.
    Press(Cell(pane, OUTPUT, finalRow, QUANTITY), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Named<app::ExTextBoxControl>(pane, "Process_Name")->TextBox());
    Press(Cell(pane, INPUT, cutRow, ID), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), Named<QCheckBox>(pane, "Process_Final"));
    // Other keys stay with the cell.
    app::ExTextBox* name = Cell(pane, INPUT, cutRow, NAME);
    Press(name, Qt::Key_End);
    EXPECT_EQ(QApplication::focusWidget(), name);
}

TEST_F(ProcessAttributePaneTest, AnIdCommitFindsOrMakesThePartAndRefusesADuplicateInItsGroup)
{
    auto factory = shelf();
    Open(factory.Build());
    AttributePane& pane = OpenAttributes("Cut");
    const auto raw = pane.InputParts->front()->Items.front();
    ASSERT_EQ(raw->Id(), QString("Cut-raw"));

    // An id that the project knows links the row to that part and takes its name; the old part goes.
    Enter(pane, INPUT, *raw, ID, "Cut-out");
    EXPECT_TRUE(raw->IdVerified);
    EXPECT_EQ(raw->Name, QString::fromStdString(models::OrEmpty(
                             factory.ProcessNamed("Cut").Outputs().front()->Materials().front()->Name())));
    EXPECT_FALSE(models::FindPart(Project().PartsList(), std::string("Cut-raw")));
    const auto& input = *factory.ProcessNamed("Cut").Inputs().front()->Materials().front();
    EXPECT_EQ(input.Part(), models::FindPart(Project().PartsList(), std::string("Cut-out")));
    EXPECT_EQ(input.Part()->Parents().Count(), 2);
    EXPECT_EQ(Shown(pane, INPUT, *raw, NAME), raw->Name) << "the found part's name is shown";

    // An unknown id makes a new part under the row's name; an id with other signs is refused.
    Enter(pane, INPUT, *raw, ID, "Plank 2");
    const Ptr<models::Part> plank = models::FindPart(Project().PartsList(), std::string("Plank 2"));
    ASSERT_TRUE(plank);
    EXPECT_EQ(input.Part(), plank);
    Enter(pane, INPUT, *raw, ID, "plank/2");
    EXPECT_FALSE(raw->IdVerified);
    EXPECT_FALSE(pane.CheckAllVerified());
    EXPECT_EQ(input.Part(), plank);
    EXPECT_EQ(Shown(pane, INPUT, *raw, ID), "plank/2") << "the refused text stays, marked";
    const AttributePane::GridTable* lines = pane.InputLines;
    EXPECT_TRUE(lines->IsMarked(pane.LineOf(INPUT, *raw), ID));
    Cell(pane, INPUT, *raw, QUANTITY);
    SavePicture(&pane.Frame(), QStringLiteral("process-attribute-pane-refused-id"));

    // Renaming the part reaches the model at once; leaving its id then commits nothing.
    Enter(pane, INPUT, *raw, ID, "Plank 2");
    EXPECT_FALSE(lines->IsMarked(pane.LineOf(INPUT, *raw), ID));
    Retype(Cell(pane, INPUT, *raw, NAME), "Oak plank");
    EXPECT_EQ(plank->Name(), OptionalText("Oak plank"));
    Cell(pane, INPUT, *raw, ID);
    Leave(pane);
    EXPECT_TRUE(pane.CheckAllVerified());

    // A second row of the same group may not take the same id.
    QMenu* menu = RightClickLine(*Named<app::ExDataGridTemplateControl>(pane, "Process_InputGrid"),
                                 TitleLine(pane.InputLines, 0));
    Choose(menu, "ProcessAttributePane__Process_InputGrid_AddIOPart");
    const auto added = pane.InputParts->front()->Items.back();
    CommitId(pane, INPUT, *added, "Plank 2");
    EXPECT_FALSE(added->IdVerified);
    EXPECT_EQ(factory.ProcessNamed("Cut").Inputs().front()->Materials().Count(), 1);
}

TEST_F(ProcessAttributePaneTest, EachGroupAddsToAndDeletesFromItsOwnLine)
{
    auto factory = shelf();
    // Bore takes oil and glue in on two lines of its own, and Cut now also feeds a second process called Bore.
    models::Process& bore = factory.ProcessNamed("Bore");
    for (const char* id : {"oil", "glue"}) {
        const auto line = MakeRef<models::InOut>();
        line->Materials().Add(MakeRef<models::Material>(MakeRef<models::Part>(OptionalText(id), OptionalText(id))));
        bore.Inputs().Add(line);
    }
    models::Process& cut = factory.ProcessNamed("Cut");
    const Ref<models::Process> twin = cut.Parent()->Processes().AddNew("Bore");
    twin->SetX(300);
    twin->SetY(200);
    cut.Connect(twin);
    Open(factory.Build());

    AttributePane& pane = OpenAttributes("Cut");
    ASSERT_EQ(Titles(pane.OutputLines), (QStringList{pane.LocalOutMessage, "Bore", "Bore"}));
    Choose(RightClickLine(*Named<app::ExDataGridTemplateControl>(pane, "Process_OutputGrid"),
                          TitleLine(pane.OutputLines, 2)),
           "ProcessAttributePane__Process_OutputGrid_AddIOPart");
    CommitId(pane, OUTPUT, *pane.OutputParts->at(2)->Items.back(), "chips");
    const auto chipsOf = [](const models::InOut& line) {
        return line.Materials().FindIf([](const Ref<models::Material>& material) {
            return material->Id() == OptionalText("chips");
        }) != nullptr;
    };
    ASSERT_EQ(cut.Outputs().Count(), 2);
    EXPECT_FALSE(chipsOf(*cut.Outputs()[0])) << "the line to the first Bore";
    EXPECT_TRUE(chipsOf(*cut.Outputs()[1])) << "the line to the second Bore";

    AttributePane& same = OpenAttributes("Bore");
    app::ExDataGridTemplateControl& inputs = *Named<app::ExDataGridTemplateControl>(same, "Process_InputGrid");
    ASSERT_EQ(Titles(same.InputLines), (QStringList{same.LocalInMessage, same.LocalInMessage, "Cut"}));
    Choose(RightClickLine(inputs, TitleLine(same.InputLines, 1)), "ProcessAttributePane__Process_InputGrid_AddIOPart");
    CommitId(same, INPUT, *same.InputParts->at(1)->Items.back(), "wax");
    ASSERT_EQ(bore.Inputs().Count(), 2);
    EXPECT_EQ(bore.Inputs()[0]->Materials().Count(), 1);
    EXPECT_EQ(bore.Inputs()[1]->Materials().Count(), 2) << "glue and wax";

    // Deleting glue, in the second group, takes it from the second line and, unused now, from the parts list.
    inputs.View()->setCurrentIndex({});
    const auto glue = std::ranges::find_if(same.InputParts->at(1)->Items,
                                           [](const auto& row) { return row->Id() == QString("glue"); });
    ASSERT_NE(glue, same.InputParts->at(1)->Items.end());
    Choose(RightClickLine(inputs, same.LineOf(INPUT, **glue)), "ProcessAttributePane__Process_InputGrid_DeleteIOPart");
    ASSERT_EQ(bore.Inputs()[1]->Materials().Count(), 1);
    EXPECT_EQ(bore.Inputs()[1]->Materials()[0]->Id(), OptionalText("wax"));
    EXPECT_EQ(bore.Inputs()[0]->Materials()[0]->Id(), OptionalText("oil"));
    EXPECT_FALSE(models::FindPart(Project().PartsList(), std::string("glue")));
}

TEST_F(ProcessAttributePaneTest, ARenameInOneGridReachesTheOtherGridsRowsOfThatPart)
{
    auto factory = shelf();
    models::Process& cut = factory.ProcessNamed("Cut");
    const Ptr<models::Part> raw = cut.Inputs().front()->Materials().front()->Part();
    // Cut gives some raw stock back on a line of its own, and something to an individual copy of Bore.
    const auto back = MakeRef<models::InOut>();
    back->Materials().Add(MakeRef<models::Material>(raw));
    cut.Outputs().Add(back);
    const Ref<models::Process> copy = factory.ProcessNamed("Bore").Add(factory.ProductNamed("Shelf"));
    const auto toCopy = MakeRef<models::InOut>();
    toCopy->SetDestination(copy);
    cut.Outputs().Add(toCopy);
    Open(factory.Build());

    AttributePane& pane = OpenAttributes("Cut");
    EXPECT_EQ(Titles(pane.OutputLines), (QStringList{"Bore", pane.LocalOutMessage}))
        << "no group for the line to a copy";
    const auto& given = *pane.OutputParts->at(1)->Items.front();
    const auto& taken = *pane.InputParts->front()->Items.front();
    ASSERT_EQ(given.Part, raw);
    ASSERT_EQ(taken.Part, raw);
    Retype(Cell(pane, OUTPUT, given, NAME), "Pine board");
    EXPECT_EQ(raw->Name(), OptionalText("Pine board")) << "typing reaches the part at once";
    EXPECT_NE(taken.Name, "Pine board") << "the other grid follows when the cell is left";
    Leave(pane);
    EXPECT_EQ(taken.Name, "Pine board");
    EXPECT_EQ(Shown(pane, INPUT, taken, NAME), "Pine board");
}

TEST_F(ProcessAttributePaneTest, ARowGivenTheIdOfAPartJustRenamedStoresIt)
{
    Open(shelf().Build());
    AttributePane& pane = OpenAttributes("Cut");
    ASSERT_EQ(Titles(pane.OutputLines), (QStringList{pane.LocalOutMessage, "Bore"}));

    // Renaming Cut-out and leaving its name cell remembers its id ...
    const auto& out = *pane.OutputParts->at(1)->Items.front();
    Enter(pane, OUTPUT, out, NAME, "Rough shelf");
    EXPECT_EQ(pane.ChangeNameOutputId, "Cut-out");

    // ... yet a new own row that is given that id still gets the part, on a new own line at the front.
    Choose(RightClickLine(*Named<app::ExDataGridTemplateControl>(pane, "Process_OutputGrid"),
                          TitleLine(pane.OutputLines, 0)),
           "ProcessAttributePane__Process_OutputGrid_AddIOPart");
    const auto row = pane.OutputParts->front()->Items.back();
    CommitId(pane, OUTPUT, *row, "Cut-out");
    EXPECT_TRUE(row->IdVerified);
    EXPECT_EQ(row->Name, "Rough shelf");
    const models::Process& cut = *pane.MyProcess;
    ASSERT_EQ(cut.Outputs().Count(), 2);
    EXPECT_FALSE(cut.Outputs()[0]->Destination());
    ASSERT_EQ(cut.Outputs()[0]->Materials().Count(), 1);
    EXPECT_EQ(cut.Outputs()[0]->Materials()[0]->Id(), OptionalText("Cut-out"));
    EXPECT_EQ(cut.Outputs()[0]->Materials()[0]->Part()->Parents().Count(), 2) << "both of Cut's lines";
    EXPECT_TRUE(pane.CheckAllVerified());
}

TEST_F(ProcessAttributePaneTest, DeletingAnOutputRowClearsTheStationsStockOfThatPart)
{
    auto factory = shelf();
    models::Project& project = *factory.Build();
    const Ptr<models::Part> out = models::FindPart(project.PartsList(), std::string("Cut-out"));
    const auto status = MakeRef<models::StationStatus>(factory.ActivityOf("Cut").Station());
    const auto stock = status->Inventories().AddNew(out);
    stock->SetInputStock(2);
    stock->SetOutputStock(5);
    stock->SetOutputBufferSize(9);
    project.RenderingCondition().StationStatus().Add(status);
    // Bore also keeps some of the part in stock on a line of its own, so the part stays in use.
    const auto own = MakeRef<models::InOut>();
    own->Materials().Add(MakeRef<models::Material>(out));
    factory.ProcessNamed("Bore").Inputs().Add(own);
    Open(factory.Build());
    AttributePane& pane = OpenAttributes("Cut");

    // The output to Bore is its own group; its row goes with its material.
    ASSERT_EQ(Titles(pane.OutputLines).value(1), "Bore");
    Choose(RightClickLine(*Named<app::ExDataGridTemplateControl>(pane, "Process_OutputGrid"),
                          pane.LineOf(OUTPUT, *pane.OutputParts->at(1)->Items.front())),
           "ProcessAttributePane__Process_OutputGrid_DeleteIOPart");
    EXPECT_TRUE(factory.ProcessNamed("Cut").Outputs().front()->Materials().IsEmpty());
    // Bore still uses the part, so it stays, and so does the input side of the stock.
    EXPECT_TRUE(models::FindPart(project.PartsList(), std::string("Cut-out")));
    ASSERT_EQ(status->Inventories().Count(), 1);
    EXPECT_EQ(stock->InputStock(), 2);
    EXPECT_EQ(stock->OutputStock(), 0);
    EXPECT_FALSE(stock->OutputBufferSize().has_value());
}

/// A text that a field refuses says beside the field what it expects, in the window's language, and leaving the
/// field gives back what the process holds, which is what a run takes; the note then says what was not taken.
TEST_F(ProcessAttributePaneTest, ARefusedTextSaysWhyBesideItsFieldAndLeavingItGivesBackWhatTheProcessHolds)
{
    auto factory = shelf();
    factory.ProcessNamed("Cut").SetWorktime(10);
    factory.ProcessNamed("Cut").SetFrequency("10:60");
    Open(factory.Build());
    AttributePane& pane = OpenAttributes("Cut");
    const models::Process& cut = factory.ProcessNamed("Cut");
    const struct
    {
        app::ExTextBoxControl* box;
        const char* typed;
        QString expects;
        QString held;
    } cases[] = {
        {Named<app::ExTextBoxControl>(pane, "Process_Worktime"), "ten",
         app::Texts::Get("ExTextBoxControl__ExpectsPositiveDecimal"), "10"},
        {Named<app::ExTextBoxControl>(pane, "Process_Frequency"), "every banana",
         app::Texts::Get("ProcessAttributePane__FrequencyExpects"), "10:60"},
    };
    for (const auto& field : cases) {
        Retype(field.box->TextBox(), QString::fromLatin1(field.typed));
        EXPECT_FALSE(field.box->Verified()) << field.typed;
        EXPECT_TRUE(field.box->Note()->isVisible()) << field.typed;
        EXPECT_EQ(field.box->Note()->text(), field.expects);
        // Tab leaves the field.
        QTest::keyClick(field.box->TextBox(), Qt::Key_Tab);
        Settle();
        EXPECT_EQ(field.box->LiveText(), field.held);
        EXPECT_TRUE(field.box->Verified());
        EXPECT_EQ(field.box->Note()->text(), app::Texts::Format(app::Texts::Get("ExTextBoxControl__GivenBack"),
                                                                {QString::fromLatin1(field.typed), field.expects}));
    }
    EXPECT_DOUBLE_EQ(cut.Worktime(), 10);
    EXPECT_EQ(cut.Frequency(), OptionalText("10:60"));
    EXPECT_TRUE(pane.CheckAllVerified());

    // Typing again forgets what was given back; in Japanese the note is Japanese.
    app::Texts::Install(QStringLiteral("ja"));
    Retype(Named<app::ExTextBoxControl>(pane, "Process_Worktime")->TextBox(), QStringLiteral("12"));
    EXPECT_FALSE(Named<app::ExTextBoxControl>(pane, "Process_Worktime")->Note()->isVisible());
    Retype(Named<app::ExTextBoxControl>(pane, "Process_Worktime")->TextBox(), QStringLiteral("O1"));
    const QString japanese = Named<app::ExTextBoxControl>(pane, "Process_Worktime")->Note()->text();
    app::Texts::Install(QStringLiteral("en"));
    EXPECT_EQ(japanese, QStringLiteral("0 以上の数値を入力してください。"));
    EXPECT_DOUBLE_EQ(cut.Worktime(), 12);
}

TEST_F(ProcessAttributePaneTest, PicturesInBothLanguages)
{
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("ja")}) {
        app::Texts::Install(language);
        Open(shelf().Build());
        AttributePane& pane = OpenAttributes("Bore");
        SavePicture(&pane.Frame(), QStringLiteral("process-attribute-pane-") + language);
    }
    app::Texts::Install(QStringLiteral("en"));
}

} // namespace
} // namespace quorvik::testing
