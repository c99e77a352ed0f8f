/*
 * Works the agent designer through its own handlers, menus and input boxes, and compares what it
 * shows with the agents, members, units and tables of the project behind it. The fixture puts a
 * small model catalogue into static state, builds a floor and opens it before a test toggles the
 * dialog on. Handlers that may ask a question are spawned as tasks: the test queues an answer,
 * spawns the handler and settles the event loop before it looks at the outcome. A right-tap
 * handler comes before the Add, Delete or Move click it belongs to, because it settles which row
 * the click acts on.
 */
#include "app/controls/dialog_bases.h"
#include "app/controls/dialog_floating_content.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/designer/agent_designer_dialog.h"
#include "app/designer/models/designer_grid.h"
#include "app/designer/models/member_info.h"
#include "app/designer/working_hour_group_select_dialog.h"
#include "app/layout/floor_fixture.h"
#include "models/document/document.h"
#include "support/factory_builder.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>

namespace quorvik::testing {
namespace {

using app::AgentDesignerDialog;

// The header is the text for the user, the name the key of the value: the row for "Speed" shows
// "Speed [m/s]". Without a default the value is an empty string.
Ref<models::Property> parameter(const std::string& type, const std::string& name, const std::string& header,
                                const std::string& defvalue = {})
{
    auto made = MakeRef<models::Property>();
    made->Type = type;
    made->Name = name;
    made->Header = header;
    made->Defvalue = defvalue;
    return made;
}

// The name doubles as the heading, so one word identifies a column in these tests.
Ref<models::Column> column(const std::string& type, const std::string& name, const std::string& defvalue)
{
    auto made = MakeRef<models::Column>();
    made->Type = type;
    made->Name = name;
    made->Header = name;
    made->Defvalue = defvalue;
    return made;
}

// A table is a property of type "table" that carries columns. Its name is also the object name of
// the grid the dialog makes for it, which is how tests find "LU" and "Passages".
Ref<models::Property> table(const std::string& name, const std::string& title, List<Ref<models::Column>> columns)
{
    auto made = parameter("table", name, name);
    made->Title = title;
    made->Columns = std::move(columns);
    return made;
}

/// The column of a designer grid that shows that entry.
int columnTagged(const app::DesignerGrid& grid, const char* tag)
{
    for (int at = 0; at < static_cast<int>(grid.Columns().size()); ++at)
        if (grid.ColumnTag(at) == QLatin1String(tag))
            return at;
    // No column carries the tag. A model index made with -1 is invalid, so a misspelt tag selects
    // no cell.
    return -1;
}

// The area flag marks a model whose agents work on a set of arcs; units are the kinds of work it
// can do at the places those arcs reach, and may be left out.
Ref<models::AgentModel> model(const std::string& name, const std::string& header, bool area,
                              List<Ref<models::Property>> properties, List<Ref<models::Unit>> units = {})
{
    auto made = MakeRef<models::AgentModel>();
    made->SetName(name);
    made->SetHeader(header);
    auto parameters = MakeRef<models::Parameters>();
    parameters->Area = area;
    parameters->Properties = std::move(properties);
    made->SetParameters(parameters);
    made->SetUnits(std::move(units));
    return made;
}

/// A hall with two stations and three nodes in a row, a catalogue of two models ("Walker", a worker with speed,
/// skill and a note, and "Mover", which works on an operation area and has a wait unit at nodes) and two teams.
class AgentDesigner : public FloorTest
{
protected:
    void SetUp() override
    {
        auto wait = MakeRef<models::Unit>();
        wait->Name = "WAIT_UNIT";
        wait->Header = "Wait";
        // The target decides where a unit is offered: "node" limits this one to nodes, while "all"
        // below offers the load unit at every place.
        wait->Target = "node";
        // The defaults matter later: a unit whose other values are stored gets "w" for its label
        // from here.
        wait->Properties = List<Ref<models::Property>>{parameter("integer", "WaitNumber", "Waiting places", "1"),
                                                       parameter("integer", "Capacity", "Capacity", "5"),
                                                       parameter("string", "Label", "Label", "w")};
        auto loading = MakeRef<models::Unit>();
        loading->Name = "LOAD/UNLOAD_UNIT";
        loading->Header = "Load and unload";
        loading->Target = "all";
        // Worktime is the second column, so a new row must hold "60" in cell 1.
        loading->Properties = List<Ref<models::Property>>{
            table("LU", "Load/Unload settings", {column("string", "PartId", ""), column("integer", "Worktime", "60")})};
        // The order counts: a project without agents gets a default agent with the first model,
        // Walker. Mover alone has an operation area and units.
        models::AgentModel::SetItems(
            {model("Walker", "Walker", false,
                   {parameter("double", "Speed", "Speed [m/s]", "1"), parameter("integer", "Skill", "Skill"),
                    parameter("string", "Note", "Note"),
                    table("Passages", "Passages", {column("string", "ArcID", ""), column("bool", "Both", "false")})}),
             model("Mover", "Mover", true, {parameter("double", "Speed", "Speed [m/s]")}, {wait, loading})});
        // No loading runs in these tests, so the state that goes with a filled catalogue is set by
        // hand.
        models::AgentModel::SetLoadingState(std::string("Completed"));

        test::FactoryBuilder factory;
        // The two steps also give the project its station activities; the test that deletes an
        // agent assigns a member to the first of them.
        factory.Product("Car").Step("Cut", "F1", 10).Step("Weld", "F2", 10);
        factory.Place("F1", 2, 2).Place("F2", 12, 2);
        factory.Port("F1", "P1", 0, -1).Port("F2", "P2", 0, -1);
        // One path through three nodes makes two arcs, the number the scope test counts on.
        factory.Node("N1", 3, 10).Node("N2", 13, 10).Node("N3", 23, 10).Path({"N1", "N2", "N3"});
        const Ref<models::Project> project = factory.Build();
        project->Layouts()[0]->SetSize(std::string("50,50"));
        project->SetIconList(MakeRef<models::IconCatalogue>());
        // Emptied first, so that Day and Night are the only groups and stand in this order; adding
        // one member per ticked group relies on both.
        auto& groups = project->Masters().WorkingHourGroups();
        groups.Clear();
        Day = groups.AddNew(std::string("Day"));
        Night = groups.AddNew(std::string("Night"));
        Open(project);
    }

    // The catalogue and its loading state are static and would otherwise be carried into the next
    // test.
    void TearDown() override
    {
        models::AgentModel::SetItems({});
        models::AgentModel::SetLoadingStateQuietly(std::nullopt);
    }

    /// Gives the agent the model that works on an operation area, with every arc of the floor in its scope.
    void MakeMover(AgentDesignerDialog& designer)
    {
        // The agent has no scope yet, so the change goes through without a question. It is settled
        // before the arcs are added, so that they go to an agent that already has the Mover model.
        app::Tasks::Spawn(&designer, designer.CBox_AgentModel_SelectionChanged(designer.AgentInfoList[0].get(),
                                                                               QStringLiteral("Mover")));
        Settle();
        designer.Border_AllRouteAddBtn_PointerPressed();
    }

    /// Selects a row of the function-unit grid and picks a unit kind in its drop-down.
    void ChooseUnit(AgentDesignerDialog& designer, int row, const char* unit)
    {
        // The row counts in the order shown, hence the index from the proxy model. Making it
        // current is what sets SelectedFunctionUnitInfo, which the steps below use.
        Named<app::ExDataGridTemplateControl>(designer, "DGrid_FunctionUnit")
            ->View()
            ->selectionModel()
            ->setCurrentIndex(
                Named<app::ExDataGridTemplateControl>(designer, "DGrid_FunctionUnit")->Proxy()->index(row, 0),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        Settle();
        // A failing ASSERT leaves only this helper, not the test that called it; callers that must
        // stop as well wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(designer.SelectedFunctionUnitInfo);
        // The drop-down gets the focus before a choice is made in it, the same order as by hand.
        designer.CBox_FunctionUnit_Unit_GotFocus(*designer.SelectedFunctionUnitInfo);
        app::Tasks::Spawn(&designer, designer.CBox_FunctionUnit_Unit_SelectionChanged(designer.SelectedFunctionUnitInfo,
                                                                                      QString::fromLatin1(unit)));
        Settle();
    }

    // Brings up the designer and returns it, or null when the host has no such frame or the frame
    // holds something else. It toggles, so a test calls it once and keeps the pointer.
    AgentDesignerDialog* Designer()
    {
        Host->ToggleAgentDesigner();
        Settle();
        const auto* frame = qobject_cast<app::DialogFloatingContent*>(Host->Hosted(QStringLiteral("MyAgentDesigner")));
        return frame ? qobject_cast<AgentDesignerDialog*>(frame->Content()) : nullptr;
    }

    /// A member of the project's assets, of the agent and the team.
    Ref<models::Member> AddMember(const std::string& name, const Ref<models::Agent>& agent,
                                  const Ref<models::WorkingHourGroup>& group)
    {
        // The member goes straight into the project, past the dialog. Tests that look at the rows
        // afterwards call DrawAsset or DrawAgent first.
        auto member = MakeRef<models::Member>(name);
        member->SetAgent(agent);
        member->SetWorkingHourGroup(group);
        Project->Assets().Members().Add(member);
        return member;
    }

    // Names in the project's own order, so that a comparison checks the position of an agent as
    // well as its presence.
    std::vector<std::string> AgentNames() const
    {
        std::vector<std::string> names;
        for (const auto& agent : Project->Assets().Agents())
            names.push_back(models::OrEmpty(agent->Name()));
        return names;
    }

    // The only two working hour groups of the project, in the order in which it lists them.
    Ref<models::WorkingHourGroup> Day;
    Ref<models::WorkingHourGroup> Night;
};

TEST_F(AgentDesigner, AProjectWithoutAgentsGetsADefaultAgentWithTheFirstModel)
{
    AgentDesignerDialog* designer = Designer();
    ASSERT_TRUE(designer);
    EXPECT_EQ(AgentNames(), (std::vector<std::string>{"Default"}));
    const Ref<models::Agent> agent = Project->Assets().Agents()[0];
    ASSERT_TRUE(agent->AgentModel());
    EXPECT_EQ(agent->AgentModel()->Name(), "Walker");
    // The dialog must hold the very object the project holds, not an equal one, or edits would
    // miss the project.
    EXPECT_EQ(designer->SelectedAgent.Get(), agent.Get());
    // The table parameter gets no row; the others are listed in model order.
    ASSERT_EQ(designer->AgentPropertyInfoList.size(), 3U);
    EXPECT_EQ(designer->AgentPropertyInfoList[0]->agentProperty->Name, "Speed [m/s]");
    SavePicture(Host, QStringLiteral("agent_designer"));
}

TEST_F(AgentDesigner, AddedAgentsAreNumberedByTheDialogAndGoAfterTheTappedRow)
{
    AgentDesignerDialog* designer = Designer();
    ASSERT_TRUE(designer);
    // The first agent is plain "Default" and the number starts at 0 for those added after it, so
    // three clicks end at "Default2".
    for (int i = 0; i < 3; ++i)
        designer->Agent_Add_Click();
    EXPECT_EQ(AgentNames(), (std::vector<std::string>{"Default", "Default0", "Default1", "Default2"}));
    EXPECT_EQ(designer->SelectedAgentIndex, 3) << "the new agent has no model yet and becomes the selected one";

    // Outside the rows, the menu offers Add alone, which inserts before the selected agent.
    designer->SelectedAgentIndex = 1;
    QMenu outside;
    designer->ScrollViewer_Agent_RightTapped(outside, -1);
    EXPECT_EQ(outside.actions().size(), 1);
    designer->Agent_Add_Click();
    EXPECT_EQ(AgentNames()[1], "Default3");

    // A tap on a row offers all six entries; the third is move up and the fourth move down.
    QMenu first;
    designer->ScrollViewer_Agent_RightTapped(first, 0);
    ASSERT_EQ(first.actions().size(), 6);
    EXPECT_FALSE(first.actions()[2]->isEnabled()) << "move up on the first row";
    EXPECT_TRUE(first.actions()[3]->isEnabled());
    // Acts on the tapped row 0, so "Default" changes places with "Default3" and ends at position
    // 1.
    designer->Agent_MoveDown_Click();
    EXPECT_EQ(AgentNames()[1], "Default");
    EXPECT_EQ(designer->SelectedAgentIndex, 1) << "the selection follows the agent";
}

TEST_F(AgentDesigner, DeletingAnAgentDeletesItsMembersAndSelectsTheFirst)
{
    AgentDesignerDialog* designer = Designer();
    ASSERT_TRUE(designer);
    designer->Agent_Add_Click();
    const Ref<models::Agent> doomed = Project->Assets().Agents()[1];
    const Ref<models::Member> member = AddMember("Ann", doomed, Day);
    // The member now stands in two places, the assets and an activity's assignments. Deleting the
    // agent has to clear both, or the activity would keep a member the project no longer has.
    Project->StationActivities()[0]->Assignments().Add(member);
    // No menu is opened here, so the selected index alone says which agent goes.
    designer->SelectedAgentIndex = 1;
    designer->Agent_Delete_Click();
    EXPECT_EQ(AgentNames(), (std::vector<std::string>{"Default"}));
    EXPECT_TRUE(Project->Assets().Members().IsEmpty());
    EXPECT_TRUE(Project->StationActivities()[0]->Assignments().IsEmpty());
    EXPECT_EQ(designer->SelectedAgentIndex, 0);
}

TEST_F(AgentDesigner, ChangingTheModelOfAnAgentWithAScopeAsksFirst)
{
    AgentDesignerDialog* designer = Designer();
    ASSERT_TRUE(designer);
    const Ref<models::Agent> agent = Project->Assets().Agents()[0];
    auto* row = designer->AgentInfoList[0].get();

    // Without a scope, tables or units the change is made at once, and the old values go.
    agent->SetProperties(List<Ref<models::AgentProperty>>{MakeRef<models::AgentProperty>()});
    app::Tasks::Spawn(designer, designer->CBox_AgentModel_SelectionChanged(row, QStringLiteral("Mover")));
    Settle();
    EXPECT_EQ(agent->AgentModel()->Name(), "Mover");
    EXPECT_FALSE(agent->Properties());
    EXPECT_TRUE(Desktop().asked.isEmpty());

    // A single arc is scope enough for the question to be asked.
    agent->SetOperationArea(List<Ref<models::Arc>>{Project->Layouts()[0]->Nodes()[0]->Arcs()[0]});
    // Answers are queued before the handler runs, since the box is answered during the run and not
    // afterwards. The secondary button is Cancel here.
    Desktop().answers.enqueue(app::MessageBox::Button::Secondary);
    // The row is taken from the list again: the raw pointer from the start is good only as long as
    // the list keeps that entry.
    app::Tasks::Spawn(designer, designer->CBox_AgentModel_SelectionChanged(designer->AgentInfoList[0].get(),
                                                                           QStringLiteral("Walker")));
    Settle();
    ASSERT_EQ(Desktop().asked.size(), 1);
    EXPECT_EQ(agent->AgentModel()->Name(), "Mover") << "Cancel keeps the model";
    EXPECT_TRUE(agent->OperationArea());
    // Enter, pressed out of habit, keeps it too.
    Desktop().pressEnter = true;
    app::Tasks::Spawn(designer, designer->CBox_AgentModel_SelectionChanged(designer->AgentInfoList[0].get(),
                                                                           QStringLiteral("Walker")));
    Settle();
    Desktop().pressEnter = false;
    ASSERT_EQ(Desktop().asked.size(), 2);
    EXPECT_EQ(agent->AgentModel()->Name(), "Mover") << "Enter keeps the model";
    EXPECT_TRUE(agent->OperationArea());

    // Only the primary button lets the change through, and the scope goes with it, as Walker has
    // no operation area.
    Desktop().answers.enqueue(app::MessageBox::Button::Primary);
    app::Tasks::Spawn(designer, designer->CBox_AgentModel_SelectionChanged(designer->AgentInfoList[0].get(),
                                                                           QStringLiteral("Walker")));
    Settle();
    EXPECT_EQ(agent->AgentModel()->Name(), "Walker");
    EXPECT_FALSE(agent->OperationArea());
}

TEST_F(AgentDesigner, TypedValuesAreTidiedAndStoredUnderThePropertyName)
{
    AgentDesignerDialog* designer = Designer();
    ASSERT_TRUE(designer);
    const Ref<models::Agent> agent = Project->Assets().Agents()[0];
    // Box 1 belongs to the second parameter, Skill, an integer; box 0 is Speed, a double.
    QLineEdit* skill = designer->PropertyValueBox(1);
    ASSERT_TRUE(skill);
    skill->setFocus(Qt::OtherFocusReason);
    Settle();
    // Leading zeros go while the value is being typed, and it is already stored before the focus
    // leaves the box.
    Type(skill, QStringLiteral("007"));
    EXPECT_EQ(skill->text(), QStringLiteral("7"));
    ASSERT_TRUE(agent->Properties());
    EXPECT_EQ(agent->Properties()->back()->Name, "Skill");
    EXPECT_EQ(agent->Properties()->back()->Value, "7");

    QLineEdit* speed = designer->PropertyValueBox(0);
    speed->setFocus(Qt::OtherFocusReason);
    Settle();
    // A trailing point has to stay during typing, because "5." may be on its way to "5.2". Only
    // when the focus moves on is it cut to "5".
    Type(speed, QStringLiteral("5."));
    EXPECT_EQ(speed->text(), QStringLiteral("5."));
    skill->setFocus(Qt::OtherFocusReason);
    Settle();
    EXPECT_EQ(speed->text(), QStringLiteral("5")) << "leaving the box tidies the number";
    // Speed comes last because values are appended as they are entered, Skill having been typed
    // first.
    EXPECT_EQ(agent->Properties()->back()->Value, "5");
}

TEST_F(AgentDesigner, ARefusedValueShowsItsBoxPinkUntilItReadsAgain)
{
    AgentDesignerDialog* designer = Designer();
    ASSERT_TRUE(designer);
    QLineEdit* speed = designer->PropertyValueBox(0);
    ASSERT_TRUE(speed);
    speed->setFocus(Qt::OtherFocusReason);
    Settle();
    // The background beside the text, inside the frame at the box's right end.
    const auto shown = [speed] { return speed->grab().toImage().pixelColor(speed->width() - 6, speed->height() / 2); };
    // Speed is a number, so letters are refused.
    Type(speed, QStringLiteral("abc"));
    EXPECT_EQ(shown(), app::FloatingDialogBase::Color_NG);
    // Selects the refused text so that the "2" replaces it; typed behind it, the box would read
    // "abc2" and stay refused.
    QTest::keyClick(speed, Qt::Key_A, Qt::ControlModifier);
    Type(speed, QStringLiteral("2"));
    EXPECT_EQ(shown(), app::FloatingDialogBase::Color_OK);
}

TEST_F(AgentDesigner, AddingFromAGroupHeaderPutsTheMemberFirstAndTheSelectionAddsOnePerTickedGroup)
{
    AgentDesignerDialog* designer = Designer();
    ASSERT_TRUE(designer);
    const Ref<models::Agent> agent = Project->Assets().Agents()[0];
    AddMember("Vic", agent, Night);
    // The member was added behind the dialog's back, so its rows have to be drawn again.
    designer->DrawAsset();
    ASSERT_EQ(designer->AssetRows().size(), 2U) << "a header and its member";

    QMenu header;
    // Row 0 is the header of the Night group. A tap there lets Add take the group from it, so the
    // new member belongs to Night and goes in front of Vic.
    designer->DGrid_Asset_RightTapped(header, &designer->AssetRows()[0]);
    EXPECT_EQ(header.actions().size(), 1);
    designer->Asset_Add_Click();
    ASSERT_EQ(Project->Assets().Members().Count(), 2);
    EXPECT_EQ(Project->Assets().Members()[0]->Name(), "Untitled");
    EXPECT_EQ(Project->Assets().Members()[0]->WorkingHourGroup().Get(), Night.Get());

    QMenu empty;
    // No row was tapped, so there is no group to take over, and Add asks for the groups in a
    // dialog of its own.
    designer->DGrid_Asset_RightTapped(empty, nullptr);
    designer->Asset_Add_Click();
    Settle();
    const auto* frame =
        qobject_cast<app::DialogFloatingContent*>(Host->Hosted(QStringLiteral("MyWorkingHourGroupSelect")));
    ASSERT_TRUE(frame && frame->isVisible());
    EXPECT_FALSE(designer->Frame().isVisible()) << "the selection stands in for the designer";
    auto* select = qobject_cast<app::WorkingHourGroupSelectDialog*>(frame->Content());
    // Ticking both groups must give one member each: two are there already, so four in the end,
    // the new ones at positions 2 and 3 in the order of the groups.
    for (const auto& row : select->Rows())
        row->chk->setChecked(true);
    select->SelectButton_Click();
    Settle();
    ASSERT_EQ(Project->Assets().Members().Count(), 4);
    EXPECT_EQ(Project->Assets().Members()[2]->WorkingHourGroup().Get(), Day.Get());
    EXPECT_EQ(Project->Assets().Members()[3]->WorkingHourGroup().Get(), Night.Get());
    EXPECT_TRUE(designer->Frame().isVisible());
}

TEST_F(AgentDesigner, AddingOnAMemberRowPutsTheNewMemberRightBelowIt)
{
    AgentDesignerDialog* designer = Designer();
    ASSERT_TRUE(designer);
    const Ref<models::Agent> agent = Project->Assets().Agents()[0];
    const auto add = [&](const char* name, const Ref<models::Agent>& owner) { AddMember(name, owner, Day); };
    // Members of another agent stand before this agent's in the project's list.
    designer->Agent_Add_Click();
    const Ref<models::Agent> other = Project->Assets().Agents()[1];
    add("Vic", other);
    add("Wes", other);
    add("Ann", agent);
    add("Bob", agent);
    designer->SelectedAgentIndex = 0;
    designer->DrawAgent(true);
    // Only the first agent's members are shown, so positions differ: Ann is row 1 here but the
    // third member in the project, behind Vic and Wes.
    ASSERT_EQ(designer->AssetRows().size(), 3U) << "a header and two members";

    QMenu menu;
    // Tapped on Ann. The new member has to be placed by her position in the project's list; placed
    // by the row number it would land among the other agent's members and not between Ann and Bob.
    designer->DGrid_Asset_RightTapped(menu, &designer->AssetRows()[1]);
    designer->Asset_Add_Click();
    std::vector<std::string> shown;
    // Header rows carry no member and are passed over.
    for (const auto& row : designer->AssetRows())
        if (row.member)
            shown.push_back(models::OrEmpty(row.member->member->Name()));
    EXPECT_EQ(shown, (std::vector<std::string>{"Ann", "Untitled", "Bob"}));
}

TEST_F(AgentDesigner, TheScopeOfAMoverReachesTheNodesOfItsArcs)
{
    AgentDesignerDialog* designer = Designer();
    ASSERT_TRUE(designer);
    auto* row = designer->AgentInfoList[0].get();
    app::Tasks::Spawn(designer, designer->CBox_AgentModel_SelectionChanged(row, QStringLiteral("Mover")));
    Settle();
    // Takes in both arcs of the path. Their ends overlap at N2, yet each node may appear only once
    // among the places, so two arcs give three places.
    designer->Border_AllRouteAddBtn_PointerPressed();
    const Ref<models::Agent> agent = Project->Assets().Agents()[0];
    ASSERT_TRUE(agent->OperationArea());
    EXPECT_EQ(agent->OperationArea()->Count(), 2) << "the two arcs between three nodes";
    EXPECT_EQ(designer->ScopeArcsInfoList.size(), 2U);
    std::vector<QString> places;
    for (const auto& unit : designer->FunctionUnitInfoList)
        places.push_back(unit->elementName);
    EXPECT_EQ(places, (std::vector<QString>{QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("N3")}));
    ASSERT_EQ(designer->FunctionUnitInfoList[0]->FunctionUnitItemInfoList.size(), 3U)
        << "the undefined choice, the wait unit of nodes and the load unit of every place";

    // A press selects the arc, and the delete button removes the selected arcs only, so one of the
    // two remains.
    designer->ScopeArcsInfoList[0]->Border_PointerPressed();
    EXPECT_EQ(designer->GetSelectedArcNumber(), 1);
    designer->Border_SelectRouteDeleteBtn_PointerPressed();
    EXPECT_EQ(agent->OperationArea()->Count(), 1);
}

TEST_F(AgentDesigner, AUnitTableTakesRowsFromItsMenuAndRefusesBadNumbers)
{
    AgentDesignerDialog* designer = Designer();
    ASSERT_TRUE(designer);
    MakeMover(*designer);
    ASSERT_EQ(designer->FunctionUnitInfoList.size(), 3U);
    // Row 0 is the place N1.
    ASSERT_NO_FATAL_FAILURE(ChooseUnit(*designer, 0, "LOAD/UNLOAD_UNIT"));
    auto* grid = Named<QWidget>(designer, "StackPanel_FunctionUnit_Parameter")
                     ->findChild<app::DesignerGrid*>(QStringLiteral("LU"));
    ASSERT_TRUE(grid) << "one grid per table of the unit kind, named after it";
    const Ref<models::Agent> agent = Project->Assets().Agents()[0];

    // Below the rows there is nothing to move or delete, so Add is the only entry.
    QMenu outside;
    designer->DGrid_FunctionUnit_Parameter_RightTapped(*grid, outside, -1);
    ASSERT_EQ(outside.actions().size(), 1);
    designer->FunctionUnit_Parameter_Add_Click();
    Settle();
    ASSERT_TRUE(agent->Units());
    const Ref<models::AgentUnit> unit = agent->Units()->front();
    EXPECT_EQ(unit->Name(), "LOAD/UNLOAD_UNIT");
    ASSERT_TRUE(unit->Tables());
    const Ptr<models::AgentTable> table = unit->Tables()->front();
    ASSERT_TRUE(table->Rows && table->Rows->Count() == 1);
    EXPECT_EQ((*table->Rows)[0][1]->Value, "60") << "the column's default";

    // Looked up again, because the pointer found before the row was added is good only while the
    // panel keeps that grid.
    grid = Named<QWidget>(designer, "StackPanel_FunctionUnit_Parameter")
               ->findChild<app::DesignerGrid*>(QStringLiteral("LU"));
    ASSERT_TRUE(grid);
    grid->SetSelectedIndex(0);
    designer->DGrid_FunctionUnit_Parameter_SelectionChanged(*grid);
    // The current cell tells the handler which column the text belongs to, and with it the type to
    // check against: Worktime takes integers.
    grid->setCurrentIndex(grid->model()->index(0, columnTagged(*grid, "Worktime")));
    // The handler gets the whole text of the cell, not just the key. "abc" is no integer, so the
    // error is raised and the stored 60 stays.
    designer->DGrid_FunctionUnit_Parameter_PreviewKeyUp(*grid, Qt::Key_A, QStringLiteral("abc"));
    EXPECT_TRUE(designer->ValidateError);
    EXPECT_TRUE(Named<app::ErrorMessage>(designer, "MyErrorMessage")->isVisible());
    EXPECT_EQ((*table->Rows)[0][1]->Value, "60") << "a refused text is not stored";
    // A good value clears the error again, and "012" is stored tidied as "12".
    designer->DGrid_FunctionUnit_Parameter_PreviewKeyUp(*grid, Qt::Key_2, QStringLiteral("012"));
    EXPECT_FALSE(designer->ValidateError);
    EXPECT_FALSE(Named<app::ErrorMessage>(designer, "MyErrorMessage")->isVisible());
    EXPECT_EQ((*table->Rows)[0][1]->Value, "12");

    QMenu onRow;
    designer->DGrid_FunctionUnit_Parameter_RightTapped(*grid, onRow, 0);
    ASSERT_EQ(onRow.actions().size(), 6);
    // The only row is both first and last, so it can move neither up nor down.
    EXPECT_FALSE(onRow.actions()[2]->isEnabled());
    EXPECT_FALSE(onRow.actions()[3]->isEnabled());
    designer->FunctionUnit_Parameter_Delete_Click();
    EXPECT_FALSE(unit->Tables()) << "a unit whose only table is empty holds no table";
}

TEST_F(AgentDesigner, ChangingAUnitThatHoldsRowsAsksFirstAndCancelKeepsIt)
{
    AgentDesignerDialog* designer = Designer();
    ASSERT_TRUE(designer);
    MakeMover(*designer);
    ChooseUnit(*designer, 0, "LOAD/UNLOAD_UNIT");
    auto* grid = Named<QWidget>(designer, "StackPanel_FunctionUnit_Parameter")
                     ->findChild<app::DesignerGrid*>(QStringLiteral("LU"));
    ASSERT_TRUE(grid);
    QMenu outside;
    designer->DGrid_FunctionUnit_Parameter_RightTapped(*grid, outside, -1);
    // Gives the unit a table with a row, so that changing its kind now has something to lose.
    designer->FunctionUnit_Parameter_Add_Click();
    const Ref<models::Agent> agent = Project->Assets().Agents()[0];
    ASSERT_TRUE(agent->Units() && agent->Units()->Count() == 1);
    EXPECT_TRUE(Desktop().asked.isEmpty()) << "a place without a unit changes without a question";

    // Cancel must leave both sides as they were: the kind shown at the place and the unit with its
    // table in the project.
    Desktop().answers.enqueue(app::MessageBox::Button::Secondary);
    ChooseUnit(*designer, 0, "WAIT_UNIT");
    ASSERT_EQ(Desktop().asked.size(), 1);
    EXPECT_EQ(designer->FunctionUnitInfoList[0]->unitName, QStringLiteral("LOAD/UNLOAD_UNIT")) << "Cancel keeps it";
    ASSERT_TRUE(agent->Units() && agent->Units()->Count() == 1);
    EXPECT_EQ(agent->Units()->front()->Name(), "LOAD/UNLOAD_UNIT");
    EXPECT_TRUE(agent->Units()->front()->Tables());

    Desktop().answers.enqueue(app::MessageBox::Button::Primary);
    // Confirmed this time. The count of questions runs on from the first one, so it stands at two.
    ChooseUnit(*designer, 0, "WAIT_UNIT");
    EXPECT_EQ(Desktop().asked.size(), 2);
    EXPECT_EQ(designer->FunctionUnitInfoList[0]->unitName, QStringLiteral("WAIT_UNIT"));
    ASSERT_TRUE(agent->Units() && agent->Units()->Count() == 1) << "the new kind replaces the old at the place";
    EXPECT_EQ(agent->Units()->front()->Name(), "WAIT_UNIT");
    EXPECT_FALSE(agent->Units()->front()->Tables());
}

TEST_F(AgentDesigner, APlainValueIsStoredByPositionBesideTheOldValuesAndTheDefaults)
{
    AgentDesignerDialog* designer = Designer();
    ASSERT_TRUE(designer);
    MakeMover(*designer);
    ChooseUnit(*designer, 1, "WAIT_UNIT");
    const Ref<models::Agent> agent = Project->Assets().Agents()[0];
    ASSERT_TRUE(agent->Units() && agent->Units()->Count() == 1);
    const Ref<models::AgentUnit> unit = agent->Units()->front();
    // Only the first of the wait unit's three parameters has a stored value, so the other two have
    // nothing but their defaults.
    auto kept = MakeRef<models::AgentProperty>();
    kept->Name = "WaitNumber";
    kept->Value = "3";
    unit->SetProperties(List<Ref<models::AgentProperty>>{kept});

    // A unit of plain values has one grid with this fixed name, unlike tables, whose grids carry
    // the names of the tables.
    auto* grid = Named<QWidget>(designer, "StackPanel_FunctionUnit_Parameter")
                     ->findChild<app::DesignerGrid*>(QStringLiteral("DGrid_FunctionUnit_Parameter"));
    ASSERT_TRUE(grid);
    grid->SetSelectedIndex(0);
    designer->DGrid_FunctionUnit_Parameter_SelectionChanged(*grid);
    grid->setCurrentIndex(grid->model()->index(0, columnTagged(*grid, "Capacity")));
    // Capacity is the second parameter, so 7 must go to position 1. The list is filled up to all
    // three: 3 was stored before, 7 was typed, and "w" is the default of Label.
    designer->DGrid_FunctionUnit_Parameter_PreviewKeyUp(*grid, Qt::Key_7, QStringLiteral("7"));
    EXPECT_FALSE(designer->ValidateError);
    ASSERT_TRUE(unit->Properties() && unit->Properties()->Count() == 3);
    std::vector<std::string> values;
    for (const auto& value : *unit->Properties())
        values.push_back(models::OrEmpty(value->Value));
    EXPECT_EQ(values, (std::vector<std::string>{"3", "7", "w"}));
    EXPECT_EQ((*unit->Properties())[2]->Name, "Label");
}

// Runs on the default agent, whose model Walker has the Passages table, so no change of model is
// needed first.
TEST_F(AgentDesigner, PassageTablesAddRowsAndToggleOnOffCells)
{
    AgentDesignerDialog* designer = Designer();
    ASSERT_TRUE(designer);
    const Ref<models::Agent> agent = Project->Assets().Agents()[0];
    auto* grid = Named<QWidget>(designer, "StackPanel_InteractivePassageTable")
                     ->findChild<app::DesignerGrid*>(QStringLiteral("Passages"));
    ASSERT_TRUE(grid);
    QMenu outside;
    designer->DGrid_InteractivePassageTable_RightTapped(*grid, outside, -1);
    ASSERT_EQ(outside.actions().size(), 1);
    designer->InteractivePassageTable_Add_Click();
    Settle();
    ASSERT_TRUE(agent->Tables());
    const Ptr<models::AgentTable> table = agent->Tables()->front();
    EXPECT_EQ(table->Name, "Passages");
    ASSERT_EQ(table->Rows->Count(), 1);

    grid = Named<QWidget>(designer, "StackPanel_InteractivePassageTable")
               ->findChild<app::DesignerGrid*>(QStringLiteral("Passages"));
    grid->SetSelectedIndex(0);
    grid->setCurrentIndex(grid->model()->index(0, columnTagged(*grid, "Both")));
    // Receiving the focus is what toggles an on/off cell: the new row starts with the default
    // "false", the first call makes it "true" and the second takes it back.
    designer->DGrid_InteractivePassageTable_GotFocus(*grid);
    EXPECT_EQ((*table->Rows)[0][1]->Value, "true") << "an on/off cell toggles";
    designer->DGrid_InteractivePassageTable_GotFocus(*grid);
    EXPECT_EQ((*table->Rows)[0][1]->Value, "false");

    QMenu onRow;
    designer->DGrid_InteractivePassageTable_RightTapped(*grid, onRow, 0);
    ASSERT_EQ(onRow.actions().size(), 6);
    EXPECT_FALSE(onRow.actions()[2]->isEnabled()) << "move up on the first row";
    EXPECT_FALSE(onRow.actions()[3]->isEnabled()) << "move down on the last row";
    // Deletes the tapped row, the only one. No row may stay selected after that, which the index
    // -1 expresses.
    designer->InteractivePassageTable_Delete_Click();
    EXPECT_TRUE(table->Rows->IsEmpty());
    EXPECT_EQ(designer->SelectedInteractivePassageTableIndex, -1);
}

TEST_F(AgentDesigner, AUnitOfPlainValuesIsOneGridOfItsParameters)
{
    AgentDesignerDialog* designer = Designer();
    ASSERT_TRUE(designer);
    MakeMover(*designer);
    // A page of the tab view that is not current is hidden, and the check for visibility at the
    // end would fail for a grid on it.
    Named<QTabWidget>(designer, "AgentDesignerDialog_TabView")
        ->setCurrentWidget(Named<QWidget>(designer, "TabView_Parameter"));
    ASSERT_NO_FATAL_FAILURE(ChooseUnit(*designer, 1, "WAIT_UNIT"));
    auto* grid = Named<QWidget>(designer, "StackPanel_FunctionUnit_Parameter")
                     ->findChild<app::DesignerGrid*>(QStringLiteral("DGrid_FunctionUnit_Parameter"));
    ASSERT_TRUE(grid);
    EXPECT_GE(columnTagged(*grid, "WaitNumber"), 0);
    // The parameters are the columns and their values the single row, however many parameters the
    // unit has.
    EXPECT_EQ(grid->Rows().size(), 1U);
    EXPECT_TRUE(grid->isVisibleTo(designer));
    SavePicture(Host, QStringLiteral("agent_designer_units"));
}

TEST_F(AgentDesigner, PersonnelNumbersAreCheckedAtTheKeyThatLeavesTheCellAndIconsCycle)
{
    AgentDesignerDialog* designer = Designer();
    ASSERT_TRUE(designer);
    const Ref<models::Agent> agent = Project->Assets().Agents()[0];
    const Ref<models::Member> member = AddMember("Ann", agent, Day);
    // The dialog gets two icons of its own, since the project's icon catalogue is empty.
    designer->IconList = List<Ref<models::IconData>>{MakeRef<models::IconData>(), MakeRef<models::IconData>()};
    (*designer->IconList)[0]->Id = 1;
    (*designer->IconList)[0]->Name = "w0";
    (*designer->IconList)[1]->Id = 2;
    (*designer->IconList)[1]->Name = "w1";
    designer->DrawAsset();
    EXPECT_EQ(member->Icon().Get(), (*designer->IconList)[1].Get()) << "a member without an icon shows the last";

    // True means that the key is held back and the cell stays open. Zero is a number but not a
    // valid count, so it has a message different from that for letters.
    EXPECT_TRUE(designer->DGrid_Asset_PreviewKeyDown(QStringLiteral("0")));
    EXPECT_TRUE(Named<QWidget>(designer, "Grid_Asset_Error")->isVisibleTo(designer));
    EXPECT_EQ(Named<QLabel>(designer, "TBlock_Asset_Error")->text(),
              app::Texts::Get("AgentDesignerDialog__Validate_ZeroErrorMessage"));
    EXPECT_TRUE(designer->DGrid_Asset_PreviewKeyDown(QStringLiteral("abc")));
    EXPECT_EQ(Named<QLabel>(designer, "TBlock_Asset_Error")->text(),
              app::Texts::Get("AgentDesignerDialog__Validate_ErrorMessage"));
    EXPECT_FALSE(designer->DGrid_Asset_PreviewKeyDown(QStringLiteral("3")));

    // The same through the cell's editor, opened by a click on the selected cell (which waits for a second click):
    // Enter keeps a refused number in it.
    QTableView* grid = Named<app::ExDataGridTemplateControl>(designer, "DGrid_Asset")->View();
    // Row 0 is the group's header, so Ann is in row 1; column 1 holds the number of persons.
    const QModelIndex cell = grid->model()->index(1, 1);
    grid->setCurrentIndex(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    // The click might be the first of two, so the editor opens only after the double-click
    // interval, which is added to the usual allowance for a busy machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->indexWidget(cell) != nullptr; },
                                QApplication::doubleClickInterval() + 20'000));
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
    ASSERT_TRUE(editor);
    // Selected so that the "0" replaces the present number; typed behind a 1 it would make a valid
    // 10.
    editor->selectAll();
    Type(editor, QStringLiteral("0"));
    Press(editor, Qt::Key_Return);
    Settle();
    EXPECT_EQ(grid->indexWidget(cell), editor) << "the cell stays open";
    EXPECT_EQ(member->Count(), 1);
    // Clears away the message left by the refused entry before the row is worked on directly.
    Named<QWidget>(designer, "Grid_Asset_Error")->hide();

    app::agent_designer::MemberInfo* row = designer->AssetRows()[1].member;
    ASSERT_TRUE(row);
    // The row itself also refuses counts below 1, so a value that does not come through the key
    // check cannot reach the member either.
    row->SetCount(QStringLiteral("-3"));
    EXPECT_EQ(member->Count(), 1) << "only a number above 0 reaches the member";
    row->SetCount(QStringLiteral("4"));
    EXPECT_EQ(member->Count(), 4);

    // Each press moves on to the next icon. The member has the one at position 1, the last of two,
    // so the next is position 0 again.
    designer->Image_Asset_Icon_PointerPressed(*row);
    EXPECT_EQ(member->Icon().Get(), (*designer->IconList)[0].Get()) << "the last icon wraps to the first";
    EXPECT_TRUE(Host->MemberAssetIconChanged);
}

} // namespace
} // namespace quorvik::testing
