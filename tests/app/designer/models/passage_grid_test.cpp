/*
 * Checks how an agent model editor fills a designer grid from two sources: the columns come from a
 * table parameter of an agent model, the rows from the tables the agent itself holds. The two
 * builders make those inputs. The first three tests pass a local grid to
 * SetInteractivePassageTable and then read back the grid and the editor's target table, while the
 * last one looks cells up in a selected row.
 */
#include "app/designer/models/agent_model_editors.h"
#include "app/designer/models/designer_grid.h"

#include <gtest/gtest.h>

namespace quorvik::app {
namespace {

// The table parameter is the model's sole property. With withColumns false, Columns stays unset,
// which is not the same as an empty column list.
Ref<models::AgentModel> passageModel(const char* name, bool withColumns = true)
{
    auto table = MakeRef<models::Property>();
    table->Name = "TwoWayArcTable";
    table->Type = "table";
    if (withColumns) {
        table->Columns.emplace();
        auto arc = MakeRef<models::Column>();
        arc->Name = "ArcID";
        arc->Header = "Arc";
        arc->Type = "string";
        table->Columns->push_back(arc);
    }
    auto parameters = MakeRef<models::Parameters>();
    parameters->Properties.emplace();
    parameters->Properties->push_back(table);
    auto model = MakeRef<models::AgentModel>();
    model->SetName(name);
    model->SetParameters(parameters);
    return model;
}

// Gives one single-cell row per entry of arcs; a nullopt name makes an unnamed table. Rows is
// emplaced before the loop, so an empty list yields an empty row list, not an absent one.
Ref<models::AgentTable> arcTable(models::OptionalText name, std::initializer_list<const char*> arcs)
{
    auto table = MakeRef<models::AgentTable>();
    table->Name = std::move(name);
    table->Rows.emplace();
    for (const char* arc : arcs) {
        auto cell = MakeRef<models::AgentProperty>();
        cell->Name = "ArcID";
        cell->Type = "string";
        cell->Value = arc;
        table->Rows->push_back({cell});
    }
    return table;
}

TEST(PassageGrid, AnAgentWithoutTablesGetsTheColumnsAndADetachedEmptyTable)
{
    auto agent = MakeRef<models::Agent>("Walker");
    agent->SetAgentModel(passageModel("WorkerWithPassage"));
    WorkerWithPassage editor;
    DesignerGrid grid(QStringLiteral("TwoWayArcTable"));
    editor.SetInteractivePassageTable(grid, agent, "WorkerWithPassage");

    // One model column becomes two grid columns: the shown one with its header, and a hidden one
    // tagged with the column name plus "Type", here ArcIDType.
    ASSERT_EQ(grid.Columns().size(), 2u);
    EXPECT_EQ(grid.Columns()[0].header, QStringLiteral("Arc"));
    EXPECT_EQ(grid.Columns()[0].widthNumber, 80);
    EXPECT_EQ(grid.Columns()[1].tag, QStringLiteral("ArcIDType"));
    EXPECT_EQ(grid.Columns()[1].widthNumber, 80);
    EXPECT_FALSE(grid.Columns()[1].visible);
    EXPECT_FALSE(grid.HasItemsSource());
    ASSERT_TRUE(editor.TargetAgentTable_TwoWayArcTable);
    EXPECT_FALSE(editor.TargetAgentTable_TwoWayArcTable->Name);
    EXPECT_FALSE(agent->Tables()) << "the empty table is not added to the agent";
    EXPECT_EQ(editor.GetInteractivePassageTableItemInfoList()->Count(), 0);
}

TEST(PassageGrid, TheRowsOfTheNamedOrElseTheFirstUnnamedTableAreShown)
{
    auto agent = MakeRef<models::Agent>("Walker");
    agent->SetAgentModel(passageModel("TowTractorWithPassage"));
    // Neither table is called TwoWayArcTable, so the unnamed one at index 1 is taken although
    // "Other" stands before it.
    agent->SetTables(List<Ref<models::AgentTable>>{arcTable("Other", {"X"}), arcTable(std::nullopt, {"A1", "A2"})});
    TowTractorWithPassage editor;
    DesignerGrid grid(QStringLiteral("TwoWayArcTable"));
    editor.SetInteractivePassageTable(grid, agent, std::nullopt);

    EXPECT_EQ(editor.TargetAgentTable_TwoWayArcTable, (*agent->Tables())[1]);
    ASSERT_EQ(grid.Rows().size(), 2u);
    EXPECT_EQ(grid.Rows()[1].Value(QStringLiteral("ArcID")), QStringLiteral("A2"));
    EXPECT_EQ(grid.Rows()[1].Value(QStringLiteral("ArcIDType")), QStringLiteral("string"));
    EXPECT_EQ(grid.SelectedIndex(), -1);

    // The unnamed table now stands first, so a search that stopped at the first usable table would
    // show U instead of N.
    agent->SetTables(List<Ref<models::AgentTable>>{arcTable(std::nullopt, {"U"}), arcTable("TwoWayArcTable", {"N"})});
    editor.SetInteractivePassageTable(grid, agent, std::nullopt);
    EXPECT_EQ(grid.Rows()[0].Value(QStringLiteral("ArcID")), QStringLiteral("N")) << "the named table comes first";
}

TEST(PassageGrid, TheChosenCatalogueModelDescribesTheTable)
{
    auto agent = MakeRef<models::Agent>("Walker");
    agent->SetAgentModel(passageModel("Worker_Standard"));
    // The catalogue is static and outlives the test, so its list is kept here and put back below.
    // The checks in between are EXPECTs, which do not leave the body; an ASSERT there could skip
    // the restore.
    const List<Ref<models::AgentModel>> saved = models::AgentModel::Items();
    // The agent's own model has a column and this catalogue entry has none, so an empty grid shows
    // that the entry named in the call was used.
    models::AgentModel::SetItems({passageModel("WorkerWithPassage", false)});
    WorkerWithPassage editor;
    DesignerGrid grid(QStringLiteral("TwoWayArcTable"));
    editor.SetInteractivePassageTable(grid, agent, "WorkerWithPassage");
    EXPECT_TRUE(grid.Columns().empty()) << "a table parameter without columns gives neither columns nor rows";
    EXPECT_FALSE(grid.HasItemsSource());

    editor.SetInteractivePassageTable(grid, agent, "Unknown");
    EXPECT_TRUE(grid.Columns().empty());
    EXPECT_FALSE(editor.TargetAgentTable_TwoWayArcTable) << "no parameter: the table stays as found, here none";
    models::AgentModel::SetItems(saved);

    editor.SetInteractivePassageTable(grid, nullptr, std::nullopt);
    EXPECT_FALSE(editor.TargetAgentTable_TwoWayArcTable);
}

TEST(PassageGrid, TheSelectedRowsCellsAreFoundByColumnName)
{
    WorkerWithPassage editor;
    EXPECT_FALSE(editor.GetInteractivePassageTableItemInfoAgentProperty("ArcID"));
    auto row = MakeRef<AbstractAgentModel::InteractivePassageTableItemInfo>(nullptr, MakeRef<AgentPropertys>());
    auto cell = MakeRef<models::AgentProperty>();
    // The cell goes straight into the row's dictionary, which the lookup searches by exact key:
    // "arcid" finds nothing.
    row->agentPropertyDic["ArcID"] = cell;
    editor.SetSelectedInteractivePassageTableItemInfo(row);
    EXPECT_EQ(editor.GetInteractivePassageTableItemInfoAgentProperty("ArcID"), cell);
    EXPECT_FALSE(editor.GetInteractivePassageTableItemInfoAgentProperty("arcid"));

    int width = 3;
    // The width is passed by reference, and this editor leaves the caller's 3 as it was.
    WorkerStandard().SetInteractivePassageTableDataGrid_ColumnWidth("ArcID", width);
    EXPECT_EQ(width, 3);
}

} // namespace
} // namespace quorvik::app
