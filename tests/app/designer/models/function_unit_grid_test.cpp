/*
 * Checks how choosing a function unit for a node or port rewrites the agent's unit records and
 * then rebuilds a grid from them. A catalogue unit is turned into a choice, and
 * SetFunctionUnit_ParameterColumn finds the record whose target is the placed element, then keeps,
 * replaces, adds or removes it before filling columns, rows and title. The editor, the agent and
 * the place carry their state from one call to the next within a test, so later steps often rely
 * on the record an earlier fill left behind. The last two tests need no agent: they cover the
 * per-model hooks that copy values between cells and rows, and the fixed values of each kind.
 */
#include "app/designer/models/agent_model_editors.h"
#include "app/designer/models/designer_grid.h"
#include "models/document/layouts/node.h"
#include "models/document/layouts/port.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace quorvik::app {
namespace {

using Model = AbstractAgentModel;

// Leaving out defvalue stores no default at all, which is not the same as an empty text; the tests
// use both.
Ref<models::Property> parameter(const char* name, const char* type, models::OptionalText defvalue = std::nullopt)
{
    auto property = MakeRef<models::Property>();
    property->Name = name;
    property->Type = type;
    property->Defvalue = std::move(defvalue);
    return property;
}

// Name and header are given separately so that a test can tell whether a grid heading came from
// the model or fell back to the name.
Ref<models::Column> column(const char* name, const char* header, const char* type = "string")
{
    auto result = MakeRef<models::Column>();
    result->Name = name;
    result->Header = header;
    result->Type = type;
    return result;
}

Ref<models::AgentProperty> value(const char* name, const char* type, const char* text)
{
    auto result = MakeRef<models::AgentProperty>();
    result->Name = name;
    result->Type = type;
    result->Value = text;
    return result;
}

/// A choice for a catalogue unit, copied the way the designer copies it.
Model::FunctionUnitItemInfo choiceOf(const models::Unit& unit, bool singleTable)
{
    // The parameter list stays unset when the catalogue unit has none, as with turnoutUnit. An
    // empty list would be a different input.
    Model::FunctionUnitItemInfo choice;
    choice.unitName = unit.Header;
    choice.unitValue = unit.Name;
    choice.unit->Name = unit.Name;
    choice.unit->Target = unit.Target;
    choice.unitSingleTable = singleTable;
    if (unit.Properties) {
        choice.unit->Properties.emplace();
        for (const Ref<models::Property>& property : *unit.Properties)
            choice.unit->Properties->push_back(AgentPropertys::From(*property));
    }
    return choice;
}

/// A kanban agent with a plain wait unit, a leveling post with its table, and a unit without parameters, and the
/// node and port they can be placed on.
class FunctionUnitGrid : public ::testing::Test
{
protected:
    FunctionUnitGrid()
    {
        // One parameter without a default and one with a default, so that a single fill shows both
        // outcomes.
        auto wait = MakeRef<models::Unit>();
        wait->Name = "WAIT_UNIT";
        wait->Target = "all";
        wait->Properties.emplace();
        wait->Properties->push_back(parameter("WaitNumber", "integer"));
        wait->Properties->push_back(parameter("WAITBEHAVIOR", "string", "FIFO"));

        auto leveling = MakeRef<models::Unit>();
        leveling->Name = "LEVELING_WITHDRAWAL_KANBAN_POST_UNIT";
        leveling->Target = "port";
        leveling->Properties.emplace();
        auto table = parameter("LW_KANBAN_TABLE", "table");
        table->Title = "Leveling Withdrawal Kanban Schedule";
        table->Columns.emplace();
        table->Columns->push_back(column("Day", "Day of run", "integer"));
        table->Columns->push_back(column("Time", "Time of day", "regex"));
        leveling->Properties->push_back(table);

        auto turnout = MakeRef<models::Unit>();
        turnout->Name = "TURNOUT_UNIT";
        turnout->Target = "node";

        auto model = MakeRef<models::AgentModel>();
        model->SetName("Kanban_System");
        model->SetUnits({wait, leveling, turnout});
        agent->SetAgentModel(model);
        // These are the same objects the agent's model lists, so a choice made from them names a
        // kind the model knows.
        waitUnit = wait;
        levelingUnit = leveling;
        turnoutUnit = turnout;
        // The node is the default target. Tests that need a second record move the place to the
        // port, because records are told apart by their target.
        place.element = node;
    }

    /// Fills the plain-parameter grid for the node, as the designer does for a unit without tables.
    void fillPlain(const Model::FunctionUnitItemInfo& choice)
    {
        editor.SetFunctionUnit_ParameterColumn(plainGrid, plainTitle, *agent, &place, choice);
    }

    // An agent without a unit list and one with an empty list both read as empty here; a test that
    // cares about the difference asks agent->Units() directly. The list is a copy, but its
    // references point at the agent's own records.
    List<Ref<models::AgentUnit>> units() const { return agent->Units().value_or(List<Ref<models::AgentUnit>>()); }

    Ref<models::Agent> agent = MakeRef<models::Agent>("Kanban");
    Ref<models::Node> node = MakeRef<models::Node>("N1");
    Ref<models::Port> port = MakeRef<models::Port>();
    Ref<models::Unit> waitUnit;
    Ref<models::Unit> levelingUnit;
    Ref<models::Unit> turnoutUnit;
    FunctionUnitPlace place;
    KanbanSystem editor;
    // Has to stay above the grid and the label. Members are destroyed in reverse order, so the
    // children go first and detach themselves; a parent destroyed earlier would try to delete
    // children that were never allocated on the heap.
    QWidget host;
    DesignerGrid plainGrid{QStringLiteral("DGrid_FunctionUnit_Parameter"), &host};
    QLabel plainTitle{&host};
};

TEST_F(FunctionUnitGrid, NothingPlacedAndNothingBoundOnlyEmptiesTheGrid)
{
    // The column is there only so that the emptying can be seen.
    plainGrid.AppendColumn({});
    // Two ways of having no target: a place without an element or a bound unit, and then no place
    // at all. Neither may create a unit list on the agent.
    FunctionUnitPlace nowhere;
    editor.SetFunctionUnit_ParameterColumn(plainGrid, plainTitle, *agent, &nowhere, choiceOf(*waitUnit, true));
    editor.SetFunctionUnit_ParameterColumn(plainGrid, plainTitle, *agent, nullptr, choiceOf(*waitUnit, true));
    EXPECT_TRUE(plainGrid.Columns().empty());
    EXPECT_FALSE(agent->Units());
}

TEST_F(FunctionUnitGrid, APlainKindAddsARecordWithTheModelsDefaultsAndShowsItAsOneRow)
{
    fillPlain(choiceOf(*waitUnit, true));
    ASSERT_EQ(units().size(), 1u);
    const Ref<models::AgentUnit> record = units()[0];
    EXPECT_EQ(record->Name(), "WAIT_UNIT");
    EXPECT_EQ(record->Target().Get(), node.Get());
    ASSERT_EQ(record->Properties()->size(), 2u);
    EXPECT_EQ((*record->Properties())[0]->Name, "WaitNumber");
    EXPECT_EQ((*record->Properties())[0]->Type, "integer");
    EXPECT_FALSE((*record->Properties())[0]->Value) << "a single-table kind keeps a missing default";
    EXPECT_EQ((*record->Properties())[1]->Value, "FIFO");
    EXPECT_EQ(editor.GetAgentUnit(), record);

    ASSERT_EQ(plainGrid.Rows().size(), 1u);
    // Each parameter gives the row two entries: its value under the name, and its type under the
    // name followed by "Type".
    EXPECT_EQ(plainGrid.Rows()[0].Value(QStringLiteral("WAITBEHAVIOR")), QStringLiteral("FIFO"));
    EXPECT_EQ(plainGrid.Rows()[0].Value(QStringLiteral("WAITBEHAVIORType")), QStringLiteral("string"));
    EXPECT_EQ(plainGrid.SelectedIndex(), -1);
    EXPECT_TRUE(plainTitle.isHidden());

    // The comparison is by reference: the description must hold the very cell stored in the
    // record, so that an edit through it reaches the agent. The "Type" entry exists only in the
    // grid row and has no cell behind it.
    EXPECT_EQ(editor.GetParameterItemInfoAgentProperty("WAITBEHAVIOR"), (*record->Properties())[1])
        << "the row description holds the agent's own cells";
    EXPECT_FALSE(editor.GetParameterItemInfoAgentProperty("WAITBEHAVIORType"));
    EXPECT_FALSE(editor.GetParameterItemInfoAgentProperty("Missing"));
    EXPECT_EQ(editor.GetParameterItemInfoList()->Count(), 1);

    // The same kind again, now as one of several tables and with an empty default for the integer.
    // Both the flag and the default differ from the first fill, and the first one left the value
    // unset.
    auto second = choiceOf(*waitUnit, false);
    (*second.unit->Properties)[0]->Defvalue = "";
    place.element = port;
    editor.SetFunctionUnit_ParameterColumn(plainGrid, plainTitle, *agent, &place, second);
    ASSERT_EQ(units().size(), 2u) << "the port gets a record of its own";
    EXPECT_EQ((*units()[1]->Properties())[0]->Value, "0") << "an integer of a kind of several tables starts at 0";
}

TEST_F(FunctionUnitGrid, ChoosingTheSameKindAgainKeepsTheRecordAndItsValues)
{
    fillPlain(choiceOf(*waitUnit, true));
    const Ref<models::AgentUnit> record = units()[0];
    (*record->Properties())[0]->Value = "3";
    // The record already bears the chosen name, so its values must survive. Filling from the
    // defaults again would lose the 3, as WaitNumber has none.
    fillPlain(choiceOf(*waitUnit, true));
    ASSERT_EQ(units().size(), 1u);
    EXPECT_EQ(units()[0], record);
    EXPECT_EQ((*record->Properties())[0]->Value, "3");
    EXPECT_EQ(plainGrid.Rows()[0].Value(QStringLiteral("WaitNumber")), QStringLiteral("3"));
}

TEST_F(FunctionUnitGrid, AnotherKindReplacesAFilledRecordAndForgetsTheBoundOne)
{
    fillPlain(choiceOf(*waitUnit, true));
    const Ref<models::AgentUnit> old = units()[0];
    // Binding the old record to the place makes it possible to check that the place lets go of it
    // once the record is replaced.
    place.agentUnit = old;
    // Grid and label both carry the name of the table parameter whose columns and title are
    // expected in them.
    DesignerGrid tableGrid(QStringLiteral("LW_KANBAN_TABLE"), &host);
    QLabel tableTitle(&host);
    tableTitle.setObjectName(QStringLiteral("LW_KANBAN_TABLE"));
    editor.SetFunctionUnit_ParameterColumn(tableGrid, tableTitle, *agent, &place, choiceOf(*levelingUnit, false));

    ASSERT_EQ(units().size(), 1u);
    EXPECT_NE(units()[0], old);
    EXPECT_EQ(units()[0]->Name(), "LEVELING_WITHDRAWAL_KANBAN_POST_UNIT");
    EXPECT_FALSE(units()[0]->Properties()) << "a table unit keeps only tables";
    EXPECT_FALSE(units()[0]->Tables()) << "and has none until rows are added";
    EXPECT_FALSE(place.agentUnit);

    // No stored table: the parameter's columns, headed by the model's own headers, and no rows.
    ASSERT_EQ(tableGrid.Columns().size(), 4u);
    EXPECT_EQ(tableGrid.Columns()[0].header, QStringLiteral("Day of run"));
    EXPECT_EQ(tableGrid.Columns()[0].widthNumber, 60);
    EXPECT_EQ(tableGrid.Columns()[1].header, QStringLiteral("Day of runType"));
    EXPECT_EQ(tableGrid.Columns()[1].tag, QStringLiteral("DayType"));
    EXPECT_FALSE(tableGrid.Columns()[1].visible);
    EXPECT_EQ(tableGrid.Columns()[1].widthNumber, 60) << "both columns carry the hook's number for the name";
    EXPECT_FALSE(tableGrid.HasItemsSource());
    EXPECT_EQ(tableTitle.text(), QStringLiteral("Leveling Withdrawal Kanban Schedule"));
    EXPECT_FALSE(tableTitle.isHidden());
    // Counts the model's columns, not the grid's, so the hidden type columns are left out.
    EXPECT_EQ(editor.AgentColumnsList->Count(), 2);
}

TEST_F(FunctionUnitGrid, APlainKindTakesOverARecordWithoutValuesInPlace)
{
    // Neither properties nor tables are set, which is what separates this record from the filled
    // one in the test above. The second record belongs to the port; it shows that the position in
    // the list is kept and that other targets are left alone.
    auto empty = MakeRef<models::AgentUnit>();
    empty->SetName("TURNOUT_UNIT");
    empty->SetTarget(node);
    auto other = MakeRef<models::AgentUnit>();
    other->SetTarget(port);
    agent->SetUnits(List<Ref<models::AgentUnit>>{empty, other});

    fillPlain(choiceOf(*waitUnit, true));
    ASSERT_EQ(units().size(), 2u);
    EXPECT_EQ(units()[0]->Name(), "WAIT_UNIT") << "replaced where it stood";
    EXPECT_EQ(units()[1], other);
    EXPECT_EQ(plainGrid.Rows().size(), 1u);
    // The grid shows a row here, yet no row description is registered or selected. That differs
    // from a newly added record, which leaves one description in the list.
    EXPECT_FALSE(editor.GetSelectedParameterItemInfo());
    EXPECT_EQ(editor.GetParameterItemInfoList()->Count(), 0);
}

TEST_F(FunctionUnitGrid, AUnitMixingTablesWithPlainParametersKeepsOnlyItsTables)
{
    // Both orders are tried because the plain parameter must be dropped whether it is met before
    // or after the table.
    for (const bool plainFirst : {false, true}) {
        auto table = parameter("LW_KANBAN_TABLE", "table");
        table->Columns.emplace();
        table->Columns->push_back(column("Day", "Day of run", "integer"));
        auto mixed = MakeRef<models::Unit>();
        mixed->Name = "MIXED_UNIT";
        mixed->Properties.emplace();
        if (plainFirst)
            mixed->Properties->push_back(parameter("WaitNumber", "integer", "2"));
        mixed->Properties->push_back(table);
        if (!plainFirst)
            mixed->Properties->push_back(parameter("WaitNumber", "integer", "2"));
        // Each round has to start without records. Otherwise the second would find the MIXED_UNIT
        // record of the first and test keeping it instead of building it.
        agent->SetUnits(std::nullopt);

        DesignerGrid grid(QStringLiteral("LW_KANBAN_TABLE"), &host);
        QLabel title(&host);
        title.setObjectName(QStringLiteral("LW_KANBAN_TABLE"));
        editor.SetFunctionUnit_ParameterColumn(grid, title, *agent, &place, choiceOf(*mixed, false));

        ASSERT_EQ(units().size(), 1u) << plainFirst;
        EXPECT_EQ(units()[0]->Name(), "MIXED_UNIT");
        EXPECT_FALSE(units()[0]->Properties()) << "the plain parameter has no place beside a table";
        EXPECT_FALSE(units()[0]->Tables());
        // The single column Day with its hidden type column.
        EXPECT_EQ(grid.Columns().size(), 2u) << "the table's own columns are shown";
    }
}

TEST_F(FunctionUnitGrid, APlainKindBeyondTheAgentsModelKeepsTheChoicesOwnParameters)
{
    // The model's wait unit has two parameters; the third comes from the choice alone.
    auto longer = choiceOf(*waitUnit, true);
    auto extra = MakeRef<AgentPropertys>();
    extra->Name = "Extra";
    extra->Type = "integer";
    extra->Defvalue = "4";
    longer.unit->Properties->push_back(extra);
    fillPlain(longer);
    ASSERT_EQ(units().size(), 1u);
    // Three cells although the model lists two: the length follows the choice, and the model
    // supplies defaults only for the parameters it has.
    ASSERT_EQ(units()[0]->Properties()->size(), 3u);
    EXPECT_EQ((*units()[0]->Properties())[1]->Value, "FIFO") << "the model's own defaults where it has them";
    EXPECT_EQ((*units()[0]->Properties())[2]->Name, "Extra");
    EXPECT_EQ((*units()[0]->Properties())[2]->Value, "4");

    auto unknown = MakeRef<models::Unit>();
    unknown->Name = "UNLISTED_UNIT";
    unknown->Properties.emplace();
    unknown->Properties->push_back(parameter("Limit", "double", "1.5"));
    // Moving to the port keeps the node's record, so the new one is found at index 1.
    place.element = port;
    fillPlain(choiceOf(*unknown, true));
    ASSERT_EQ(units().size(), 2u);
    EXPECT_EQ((*units()[1]->Properties())[0]->Name, "Limit");
    EXPECT_EQ((*units()[1]->Properties())[0]->Value, "1.5") << "a kind the model lacks keeps its own parameters";
}

TEST_F(FunctionUnitGrid, AStoredTableGivesOneRowPerRowAndColumnsFromTheFirst)
{
    // The stored record bears the name of the kind chosen below, so the fill must use its table
    // and not build a new record. Its third cell, Unlisted, has no counterpart among the model's
    // columns.
    auto record = MakeRef<models::AgentUnit>();
    record->SetName("LEVELING_WITHDRAWAL_KANBAN_POST_UNIT");
    record->SetTarget(node);
    auto table = MakeRef<models::AgentTable>();
    table->Name = "LW_KANBAN_TABLE";
    table->Rows.emplace();
    for (const char* day : {"0", "1", "2"})
        table->Rows->push_back(
            {value("Day", "integer", day), value("Time", "regex", "8:00"), value("Unlisted", "string", "x")});
    record->SetTables(List<Ref<models::AgentTable>>{table});
    agent->SetUnits(List<Ref<models::AgentUnit>>{record});

    DesignerGrid grid(QStringLiteral("LW_KANBAN_TABLE"), &host);
    QLabel title(&host);
    title.setObjectName(QStringLiteral("LW_KANBAN_TABLE"));
    editor.SetFunctionUnit_ParameterColumn(grid, title, *agent, &place, choiceOf(*levelingUnit, false));

    EXPECT_EQ(units()[0], record);
    ASSERT_EQ(grid.Rows().size(), 3u);
    EXPECT_EQ(grid.Rows()[2].Value(QStringLiteral("Day")), QStringLiteral("2"));
    // The first row's three cells give three pairs of value and type column, so the value columns
    // sit at 0, 2 and 4.
    ASSERT_EQ(grid.Columns().size(), 6u);
    EXPECT_EQ(grid.Columns()[2].header, QStringLiteral("Time of day"));
    EXPECT_EQ(grid.Columns()[4].header, QStringLiteral("Unlisted")) << "a column the model lacks is headed by its name";
    // A name unknown to the width hook leaves the number at 0.
    EXPECT_EQ(grid.Columns()[4].widthNumber, 0);
    // Sorting is switched off explicitly on the value column, while the type column leaves the
    // setting unset.
    EXPECT_EQ(grid.Columns()[0].canSort, false);
    EXPECT_FALSE(grid.Columns()[1].canSort.has_value());
    EXPECT_EQ(editor.GetParameterItemInfoList()->Count(), 3);
    // Lookup by name answers from the first row even though the grid itself has nothing selected.
    EXPECT_EQ(editor.GetParameterItemInfoAgentProperty("Day"), (*table->Rows)[0][0]);
    EXPECT_EQ(grid.SelectedIndex(), -1);

    // The agent's record refers to this same table object, so the next fill sees the new rows
    // without setting the tables again. Columns are derived from the cells of the first row, while
    // rows are counted on their own, which gives no columns but two rows.
    table->Rows = List<List<Ref<models::AgentProperty>>>{{}, {}};
    editor.SetFunctionUnit_ParameterColumn(grid, title, *agent, &place, choiceOf(*levelingUnit, false));
    EXPECT_TRUE(grid.Columns().empty()) << "rows without cells give no columns";
    EXPECT_EQ(grid.Rows().size(), 2u);
}

TEST_F(FunctionUnitGrid, AKindWithoutParametersKeepsOnlyItsNameOrLeavesTheElement)
{
    fillPlain(choiceOf(*waitUnit, true));
    // The record holds values and is bound to the place, so the next fill has to drop both the
    // values and the binding.
    place.agentUnit = units()[0];
    fillPlain(choiceOf(*turnoutUnit, false));
    ASSERT_EQ(units().size(), 1u);
    EXPECT_EQ(units()[0]->Name(), "TURNOUT_UNIT");
    EXPECT_FALSE(units()[0]->Properties());
    EXPECT_FALSE(place.agentUnit);
    EXPECT_TRUE(plainGrid.Columns().empty());

    // Only the value is set; the choice has no parameters, and its name is not in the agent's
    // model. An unlisted kind with parameters is kept, as the UNLISTED_UNIT case shows.
    Model::FunctionUnitItemInfo undefined;
    undefined.unitValue = std::string(Model::UNDEFINED_UNIT_NAME);
    fillPlain(undefined);
    EXPECT_TRUE(units().empty()) << "a kind the model does not know takes the unit off the element";
    EXPECT_FALSE(editor.GetAgentUnit());

    // After the removal nothing targets the node, so this fill has to add a record instead of
    // changing one.
    fillPlain(choiceOf(*turnoutUnit, false));
    ASSERT_EQ(units().size(), 1u);
    EXPECT_EQ(units()[0]->Target().Get(), node.Get());
}

TEST(FunctionUnitRows, ModelsCopyTheirOwnNamesIntoTheRowAndBack)
{
    DefectInspector inspector;
    Model::FunctionUnitParameterItemInfo row(&inspector);
    int width = 0;
    inspector.CreateFunctionUnitParameterDataGrid_PropertiesColumn(row, *value("AVERAGE_TIME", "double", "12"), width);
    EXPECT_EQ(row.AVERAGE_TIME, "12");
    EXPECT_EQ(width, 160);
    // Starting from 5 tells an untouched width apart from one reset to 0.
    width = 5;
    inspector.CreateFunctionUnitParameterDataGrid_PropertiesColumn(row, *value("WaitNumber", "integer", "1"), width);
    EXPECT_FALSE(row.WaitNumber) << "a name outside the model's list is not copied";
    EXPECT_EQ(width, 5);

    // The way back: the selected row is the source, and the cell's name picks the field to read,
    // so GROUP turns from G1 into G2. The row has to be selected before the reflection.
    auto selected = MakeRef<Model::FunctionUnitParameterItemInfo>(&inspector);
    selected->GROUP = "G2";
    inspector.SetSelectedParameterItemInfo(selected);
    const Ref<models::AgentProperty> group = value("GROUP", "string", "G1");
    inspector.FunctionUnitParameterReflection(*group);
    EXPECT_EQ(group->Value, "G2");

    AGVUnscheduled vehicle;
    Model::FunctionUnitParameterItemInfo agvRow(&vehicle);
    vehicle.CreateFunctionUnitParameterDataGrid_TablesColumn(agvRow, *value("Fix_unit_PartId", "string", "P1"));
    EXPECT_EQ(agvRow.Fix_unit_PartId, "P1");
    int agvWidth = 0;
    vehicle.CreateFunctionUnitParameterDataGrid_TablesColumnWidth("Unfix_unit_PartId", agvWidth);
    EXPECT_EQ(agvWidth, 80);

    KanbanSystem kanban;
    // A name with the "Type" suffix has no width of its own, and the 7 shows that the number
    // passed in is left as it was.
    int kanbanWidth = 7;
    kanban.CreateFunctionUnitParameterDataGrid_TablesColumnWidth("DayType", kanbanWidth);
    EXPECT_EQ(kanbanWidth, 7);

    SelectAgentModel general;
    Model::FunctionUnitParameterItemInfo generalRow(&general);
    int generalWidth = 0;
    // Unlike the inspector, which ignores names outside its list, this model puts the value of ANY
    // into INITIAL_INVENTORY_ON_WKU and sets a width of 100.
    general.CreateFunctionUnitParameterDataGrid_PropertiesColumn(generalRow, *value("ANY", "string", "v"),
                                                                 generalWidth);
    EXPECT_EQ(generalRow.INITIAL_INVENTORY_ON_WKU, "v");
    EXPECT_EQ(generalWidth, 100);
}

TEST(FunctionUnitRows, EachKindDefinesItsFixedValueAndName)
{
    Model::FunctionUnitItemInfo choice(Model::FunctionUnitItem::BRANCH_UNIT);
    EXPECT_FALSE(choice.unitValue) << "the kind given to the constructor is not kept";
    EXPECT_EQ(choice.itemKey, Model::FunctionUnitItem::UNDEFINED_UNIT);
    // Each Define call overwrites the value left by the one before, so a single choice can be
    // taken through several kinds.
    choice.DefineUnfixLoad_UnloadUnit();
    EXPECT_EQ(choice.unitValue, "UNFIX_LOAD/UNLOAD_UNIT");
    choice.DefineWaitUnit(true);
    EXPECT_EQ(choice.unitValue, "WAIT_UNIT");
    EXPECT_EQ(choice.unitName, "待機ユニット");
    choice.DefineLevelingWithdrawalKanbanPostUnit();
    EXPECT_EQ(choice.unitName, "平準化取引かんばんポストユニット");
    choice.DefineUndefinedUnit();
    EXPECT_EQ(choice.unitValue, "UNDEFINED");
    // Pins the number behind the enumerator; inserting a kind ahead of it would shift the number
    // and fail here.
    EXPECT_EQ(static_cast<int>(Model::FunctionUnitItem::TURNOUT_UNIT), 24);
}

} // namespace
} // namespace quorvik::app
