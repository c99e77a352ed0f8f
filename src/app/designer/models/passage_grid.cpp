/*
 * Binds a designer grid to one table of an agent. SetInteractivePassageTable takes the table's
 * name from the grid, then looks up both the agent's table, which holds the rows, and the model
 * parameter, which describes the columns. CreateInteractivePassageTableDataGrid fills the grid
 * from the two. TargetAgentTable_TwoWayArcTable carries the chosen table from the first method to
 * the second, so it has to be set before the second runs.
 */
#include "app/designer/models/abstract_agent_model.h"
#include "app/designer/models/designer_grid.h"
#include "app/designer/models/designer_grid_columns.h"

namespace quorvik::app {
namespace {

/// The agent's table of that name, else its first table without a name.
Ref<models::AgentTable> passageTableOf(const models::Agent& agent, const std::string& tableName)
{
    if (!agent.Tables())
        return nullptr;
    // The name is tried on all tables before the fallback gets its own pass, so an unnamed table
    // that stands earlier in the list does not hide a named match.
    for (const Ref<models::AgentTable>& table : *agent.Tables())
        if (table->Name && *table->Name == tableName)
            return table;
    for (const Ref<models::AgentTable>& table : *agent.Tables())
        if (!table->Name)
            return table;
    return nullptr;
}

/// The model whose parameters describe the agent's tables: the named catalogue model when another one is chosen.
Ref<models::AgentModel> describingModel(const models::Agent& agent, const models::OptionalText& modelName)
{
    const Ref<models::AgentModel>& own = agent.AgentModel();
    if (!modelName || modelName->empty() || (own && own->Name() == modelName))
        return own;
    for (const Ref<models::AgentModel>& model : models::AgentModel::Items())
        if (model->Name() == modelName)
            return model;
    // A chosen name that the catalogue lacks gives null and not the agent's own model, so the grid
    // then ends up without columns.
    return nullptr;
}

Ptr<models::Property> tableParameter(const Ref<models::AgentModel>& model, const std::string& tableName)
{
    if (!model || !model->Parameters() || !model->Parameters()->Properties)
        return nullptr;
    // Type and name must both fit; a parameter of another type with the same name is passed over.
    for (const Ref<models::Property>& parameter : *model->Parameters()->Properties)
        if (parameter->Type == AbstractAgentModel::AGENT_PROPERTY_TYPE_TABLE && parameter->Name == tableName)
            return parameter;
    return nullptr;
}

} // namespace

void AbstractAgentModel::SetInteractivePassageTable(DesignerGrid& grid, Ptr<models::Agent> agent,
                                                    const models::OptionalText& modelName)
{
    // Cleared before the early returns, so that the table of the agent shown before does not stay
    // the target.
    TargetAgentTable_TwoWayArcTable = nullptr;
    const std::string tableName = grid.ElementName().toStdString();
    grid.RemoveAllColumns();
    if (!agent)
        return;
    TargetAgentTable_TwoWayArcTable = passageTableOf(*agent, tableName);
    // When no parameter describes the table, the grid stays without columns, but a table found on
    // the agent remains the target.
    const Ptr<models::Property> parameter = tableParameter(describingModel(*agent, modelName), tableName);
    if (!parameter)
        return;
    // A table that the agent lacks is shown empty; it joins the agent only when the designer adds a row.
    if (!TargetAgentTable_TwoWayArcTable)
        TargetAgentTable_TwoWayArcTable = MakeRef<models::AgentTable>();
    CreateInteractivePassageTableDataGrid(grid, *parameter);
}

void AbstractAgentModel::CreateInteractivePassageTableDataGrid(DesignerGrid& grid, const models::Property& parameter)
{
    InteractivePassageTableItemInfoList = MakeRef<ObservableList<Ref<InteractivePassageTableItemInfo>>>();
    grid.ClearItemsSource();
    grid.RemoveAllColumns();
    if (!parameter.Columns) {
        grid.SetSelectedIndex(-1);
        return;
    }
    for (const Ref<models::Column>& column : *parameter.Columns) {
        const std::string& name = models::OrEmpty(column->Name);
        // Starts at 0 for each column, so a width set for one name cannot carry over to the next.
        int width = 0;
        SetInteractivePassageTableDataGrid_ColumnWidth(name, width);
        AppendDesignerColumnPair(grid, models::OrEmpty(column->Header), name, width, width);
    }
    // The columns are in place by now, so a table without rows still shows its headers.
    if (!TargetAgentTable_TwoWayArcTable || !TargetAgentTable_TwoWayArcTable->Rows) {
        grid.SetSelectedIndex(-1);
        return;
    }
    std::vector<PropertyBag> rows;
    for (const List<Ref<models::AgentProperty>>& cells : *TargetAgentTable_TwoWayArcTable->Rows) {
        // Each stored row becomes one bag that collects the entries of all its cells. The
        // reference is used only within this turn of the loop, as the next emplace_back may move
        // the bags.
        PropertyBag& bag = rows.emplace_back();
        for (const Ref<models::AgentProperty>& cell : cells)
            AddDesignerBagEntries(bag, *cell);
    }
    grid.SetItemsSource(std::move(rows));
    grid.SetSelectedIndex(-1);
}

} // namespace quorvik::app
