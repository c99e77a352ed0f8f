/*
 * Compares the agent model editors by the parameter names each one knows. The tests run tables of
 * cases in which a name is offered to several editors, and check the column width it gets, whether
 * its value reaches the grid row, and whether an edited row is written back to the parameter.
 * Names that belong to another model must leave widths, rows and parameters untouched. The case
 * tables hold factories instead of editors, so each case starts with a fresh one and no selected
 * row carries over.
 */
#include "app/designer/models/agent_model_editors.h"

#include <gtest/gtest.h>

#include <functional>

namespace quorvik::app {
namespace {

using Row = AbstractAgentModel::FunctionUnitParameterItemInfo;
using MakeEditor = std::function<std::unique_ptr<AbstractAgentModel>()>;

template <class Editor>
MakeEditor make()
{
    // A function that builds the editor can be copied into the case tables, whereas a unique_ptr
    // could not be copied out of an initializer list.
    return [] { return std::make_unique<Editor>(); };
}

Ref<models::AgentProperty> valued(const std::string& name, const char* text)
{
    auto property = MakeRef<models::AgentProperty>();
    property->Name = name;
    property->Value = text;
    return property;
}

// Starts at -1, a width that no model sets, so a result of -1 means that the editor left the
// reference alone.
int tableWidth(AbstractAgentModel& editor, const std::string& name)
{
    int width = -1;
    editor.CreateFunctionUnitParameterDataGrid_TablesColumnWidth(name, width);
    return width;
}

// The same column name can be known to one model and foreign to the next. The belt accepts both
// PartID and PartId with width 70, the AGV knows neither of them bare and gives widths to its
// Fix_unit and Unfix_unit names.
TEST(AgentModelKinds, EachModelWidensOnlyItsOwnTableColumns)
{
    struct Case
    {
        const char* model;
        MakeEditor editor;
        const char* column;
        int width;
    };
    const Case cases[] = {
        {"AGV", make<AGVScheduled>(), "Unfix_unit_Worktime", 100},
        {"AGV", make<AGVScheduled>(), "Fix_unit_PartId", 80},
        {"AGV on call", make<AGVUnscheduled>(), "Fix_unit_PartNumber", 100},
        {"AGV", make<AGVScheduled>(), "PartId", -1},
        {"belt", make<BeltConveyor>(), "BufferCondition", 120},
        {"belt", make<BeltConveyor>(), "PartID", 70},
        {"belt", make<BeltConveyor>(), "PartId", 70},
        {"belt", make<BeltConveyor>(), "ArcID", 100},
        {"fifo", make<ConveyorAsyncFifo>(), "PartID", 70},
        {"fifo", make<ConveyorAsyncFifo>(), "LoadUnload", -1},
        {"kanban", make<KanbanSystem>(), "Product", 60},
        {"kanban", make<KanbanSystem>(), "ProductType", -1},
        {"setup", make<WorkerOffLineSetup>(), "SETUPTIME", 150},
        {"setup", make<WorkerOffLineSetup>(), "PartID", -1},
        {"consumer", make<ConsumerModel>(), "GROUP", -1},
        {"inspector", make<DefectInspector>(), "GROUP", -1},
        {"tractor", make<TowTractor>(), "ArcID", -1},
        {"general", make<SelectAgentModel>(), "Day", -1},
    };
    for (const Case& c : cases) {
        auto editor = c.editor();
        EXPECT_EQ(tableWidth(*editor, c.column), c.width) << c.model << " " << c.column;
    }
}

// A name may be valid for a table cell and not for a plain parameter, or the other way round, so
// each case says which path it takes. The belt copies Worktime from a table cell but not as a
// parameter, and the consumer does the reverse with TYPE.
TEST(AgentModelKinds, TableCellsAndParametersReachTheRowOnlyUnderTheModelsNames)
{
    struct Case
    {
        const char* model;
        MakeEditor editor;
        bool plain;
        const char* name;
        bool copied;
        int width;
    };
    const Case cases[] = {
        {"AGV", make<AGVScheduled>(), false, "Unfix_unit_PartId", true, 0},
        {"AGV", make<AGVScheduled>(), true, "WaitNumber", true, 100},
        {"AGV", make<AGVScheduled>(), true, "WAITBEHAVIOR", false, 0},
        {"belt", make<BeltConveyor>(), false, "Worktime", true, 0},
        {"belt", make<BeltConveyor>(), true, "Worktime", false, 0},
        {"fifo", make<ConveyorAsyncFifo>(), false, "BufferCondition", true, 0},
        {"fifo", make<ConveyorAsyncFifo>(), false, "Worktime", false, 0},
        {"consumer", make<ConsumerModel>(), true, "THRESHOLD", true, 100},
        {"consumer", make<ConsumerModel>(), true, "TYPE", true, 90},
        {"consumer", make<ConsumerModel>(), false, "TYPE", false, 0},
        {"inspector", make<DefectInspector>(), true, "SWITCH_CAUTION_MODE", true, 180},
        {"kanban", make<KanbanSystem>(), true, "INITIAL_INVENTORY_OF_WK_ON_STU", true, 100},
        {"kanban", make<KanbanSystem>(), true, "WaitNumber", false, 0},
        {"kanban", make<KanbanSystem>(), false, "Number", true, 0},
        {"setup", make<WorkerOffLineSetup>(), false, "PARTID", true, 0},
        {"worker", make<WorkerStandard>(), true, "GROUP", false, 0},
        {"walker", make<WorkerWithPassage>(), false, "ArcID", false, 0},
    };
    for (const Case& c : cases) {
        auto editor = c.editor();
        Row row(editor.get());
        // The table path has no width argument, so its cases expect this 0 to remain. On the
        // parameter path a known name sets a width along with the copy, and an unknown one leaves
        // both alone.
        int width = 0;
        const Ref<models::AgentProperty> cell = valued(c.name, "v");
        if (c.plain)
            editor->CreateFunctionUnitParameterDataGrid_PropertiesColumn(row, *cell, width);
        else
            editor->CreateFunctionUnitParameterDataGrid_TablesColumn(row, *cell);
        // Field is dereferenced for names that were not copied as well, so it has to return a
        // valid slot for each name in the cases, whichever model the row belongs to.
        EXPECT_EQ(*row.Field(c.name) == "v", c.copied) << c.model << " " << c.name;
        EXPECT_EQ(width, c.width) << c.model << " " << c.name;
    }
}

// The opposite direction of the test above: the text comes from the selected row and goes into the
// parameter. Each editor writes only names of its own model, so WaitNumber is ignored by the
// inspector although the AGV writes it.
TEST(AgentModelKinds, TheSelectedRowIsWrittenBackUnderTheModelsNames)
{
    struct Case
    {
        const char* model;
        MakeEditor editor;
        const char* name;
        bool written;
    };
    const Case cases[] = {
        {"AGV", make<AGVScheduled>(), "WaitNumber", true},
        {"AGV", make<AGVScheduled>(), "Fix_unit_Worktime", true},
        {"belt", make<BeltConveyor>(), "ArcID", true},
        {"fifo", make<ConveyorAsyncFifo>(), "ArcID", true},
        {"kanban", make<KanbanSystem>(), "WAITBEHAVIOR", true},
        {"kanban", make<KanbanSystem>(), "Day", true},
        {"setup", make<WorkerOffLineSetup>(), "SETUPTIME", true},
        {"consumer", make<ConsumerModel>(), "PART", true},
        {"inspector", make<DefectInspector>(), "AVERAGE_COUNT", true},
        {"inspector", make<DefectInspector>(), "WaitNumber", false},
        {"general", make<SelectAgentModel>(), "INITIAL_INVENTORY_ON_WKU", false},
        {"tractor", make<TowTractorWithPassage>(), "ArcID", false},
    };
    for (const Case& c : cases) {
        auto editor = c.editor();
        const Ref<models::AgentProperty> parameter = valued(c.name, "old");
        // Called before any row is selected. The editor has to cope with the missing selection and
        // leave "old" in place.
        editor->FunctionUnitParameterReflection(*parameter);
        EXPECT_EQ(parameter->Value, "old") << c.model << ": no selected row, nothing to write";

        auto selected = MakeRef<Row>(editor.get());
        *selected->Field(c.name) = "new";
        // The row is filled before it is selected, and the reflection comes last, since it reads
        // whatever the selected row holds at that moment.
        editor->SetSelectedParameterItemInfo(selected);
        editor->FunctionUnitParameterReflection(*parameter);
        // In the cases that are not written, the row does hold "new"; the old value then shows
        // that the model's list of names stopped it, not a lack of input.
        EXPECT_EQ(parameter->Value, c.written ? "new" : "old") << c.model << " " << c.name;
    }
}

// Setting a width for ArcID in the passage grid is left to the tractor and worker variants with a
// passage. The plain tractor and worker are in the first group, so the variants cannot have
// inherited the behaviour.
TEST(AgentModelKinds, OnlyThePassageModelsWidenTheArcColumn)
{
    const MakeEditor editors[] = {make<AGVScheduled>(), make<BeltConveyor>(),   make<KanbanSystem>(),
                                  make<TowTractor>(),   make<WorkerStandard>(), make<SelectAgentModel>()};
    for (const MakeEditor& makeEditor : editors) {
        int width = 0;
        makeEditor()->SetInteractivePassageTableDataGrid_ColumnWidth("ArcID", width);
        EXPECT_EQ(width, 0);
    }
    for (const MakeEditor& makeEditor : {make<TowTractorWithPassage>(), make<WorkerWithPassage>()}) {
        auto editor = makeEditor();
        int width = 0;
        editor->SetInteractivePassageTableDataGrid_ColumnWidth("ArcID", width);
        EXPECT_EQ(width, 80);
        // Begins at 5, not 0, so that a reset to zero would be noticed as well as a new width.
        int other = 5;
        editor->SetInteractivePassageTableDataGrid_ColumnWidth("Time", other);
        EXPECT_EQ(other, 5);
    }
}

// The title is looked up by its English text. One without an entry yields an empty string and is
// not passed through, so a caller can tell that there is no translation.
TEST(AgentModelKinds, ATitleWithoutAJapaneseTextGivesNone)
{
    AgentUnits unit;
    auto table = MakeRef<AgentPropertys>();
    table->Type = "table";
    table->Title = "Unknown table";
    unit.Properties = List<Ref<AgentPropertys>>{table};
    EXPECT_EQ(AbstractAgentModel::GetFunctionUnitPropertyTitle(unit), "");
    // The unit holds a reference to this same table, so changing the title here changes what the
    // next call sees.
    table->Title = "Off-line setup time table";
    EXPECT_EQ(AbstractAgentModel::GetFunctionUnitPropertyTitle(unit), "外段取り時間テーブル");
}

} // namespace
} // namespace quorvik::app
