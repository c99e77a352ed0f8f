#include "app/designer/models/abstract_agent_model.h"
#include "app/designer/models/designer_grid.h"
#include "app/designer/models/designer_grid_columns.h"

#include "models/document/layouts/path_point.h"

#include <QLabel>

#include <algorithm>

namespace quorvik::app {
namespace {

bool holdsValues(const models::AgentUnit& record)
{
    return record.Tables() || record.Properties();
}

bool isOn(const models::AgentUnit& record, Ptr<models::PathPoint> element)
{
    return record.Target().Get() == element.Get();
}

const List<Ref<models::Unit>>& unitDefinitions(const models::Agent& agent)
{
    static const List<Ref<models::Unit>> none;
    return agent.AgentModel() ? agent.AgentModel()->Units() : none;
}

Ptr<models::Unit> definitionNamed(const List<Ref<models::Unit>>& definitions, const models::OptionalText& name)
{
    for (const Ref<models::Unit>& unit : definitions)
        if (unit->Name == name)
            return unit;
    return nullptr;
}

Ptr<AgentPropertys> parameterNamed(const AgentUnits& unit, const std::string& name)
{
    if (!unit.Properties)
        return nullptr;
    for (const Ref<AgentPropertys>& parameter : *unit.Properties)
        if (parameter->Name == name)
            return parameter;
    return nullptr;
}

bool isEmptyText(const models::OptionalText& text)
{
    return !text || text->empty();
}

} // namespace

void AbstractAgentModel::SetFunctionUnit_ParameterColumn(DesignerGrid& grid, QLabel& title, models::Agent& agent,
                                                         FunctionUnitPlace* info, const FunctionUnitItemInfo& kind)
{
    const Ptr<models::PathPoint> element = info ? info->element : nullptr;
    const Ref<models::AgentUnit> bound = info ? info->agentUnit : nullptr;
    if (!element && !bound) {
        grid.RemoveAllColumns();
        return;
    }
    const List<Ref<models::Unit>>& definitions = unitDefinitions(agent);
    const Ptr<models::Unit> definition = definitionNamed(definitions, kind.unitValue);
    const std::string titleName = title.objectName().toStdString();

    if (!kind.unit->Properties) {
        // A unit without parameters keeps only its name on the element, or leaves the element when it is unknown.
        TargetAgentUnit = nullptr;
        List<Ref<models::AgentUnit>> records = agent.Units().value_or(List<Ref<models::AgentUnit>>());
        for (const Ref<models::AgentUnit>& record : records)
            if (isOn(*record, element))
                TargetAgentUnit = record;
        if (!definition) {
            if (TargetAgentUnit) {
                records.erase(std::find(records.begin(), records.end(), TargetAgentUnit));
                TargetAgentUnit = nullptr;
                info->agentUnit = nullptr;
            }
        } else {
            if (TargetAgentUnit) {
                TargetAgentUnit->SetName(definition->Name);
                TargetAgentUnit->SetProperties(std::nullopt);
                TargetAgentUnit->SetTables(std::nullopt);
            } else {
                TargetAgentUnit = MakeRef<models::AgentUnit>();
                TargetAgentUnit->SetName(definition->Name);
                TargetAgentUnit->SetTarget(element);
                records.push_back(TargetAgentUnit);
            }
            info->agentUnit = nullptr;
        }
        agent.SetUnits(std::move(records));
        title.setVisible(false);
        grid.RemoveAllColumns();
        return;
    }

    TargetAgentUnit = nullptr;
    TargetAgentTable_TransportTable = nullptr;
    TargetAgentTable_TwoWayArcTable = nullptr;
    List<Ref<models::AgentUnit>> records = agent.Units().value_or(List<Ref<models::AgentUnit>>());
    if (agent.Units()) {
        for (const Ref<models::AgentUnit>& record : records)
            if (isOn(*record, element) && holdsValues(*record)) {
                TargetAgentUnit = record;
                break;
            }
        if (!TargetAgentUnit)
            for (const Ref<models::AgentUnit>& record : records)
                if (isOn(*record, element) && !(record->Tables() && record->Properties())) {
                    TargetAgentUnit = record;
                    break;
                }
    }

    bool replacedEmptyUnit = false;
    Ptr<const AgentPropertys> tableDescription;
    const bool keep = TargetAgentUnit && holdsValues(*TargetAgentUnit) && TargetAgentUnit->Name() == kind.unitValue;
    if (!keep) {
        if (TargetAgentUnit && holdsValues(*TargetAgentUnit)) {
            // Another kind replaces the element's unit and its values.
            records.erase(std::find(records.begin(), records.end(), TargetAgentUnit));
            info->agentUnit = nullptr;
        } else if (TargetAgentUnit) {
            replacedEmptyUnit = true;
        }

        auto record = MakeRef<models::AgentUnit>();
        record->SetName(kind.unitValue);
        record->SetTarget(element);
        TargetAgentUnit = record;
        List<Ref<models::AgentProperty>> values;
        bool hasTables = false;
        std::size_t j = 0;
        for (const Ref<AgentPropertys>& parameter : *kind.unit->Properties) {
            if (parameter->Type == AGENT_PROPERTY_TYPE_TABLE) {
                hasTables = true;
                if (bound && bound->Tables()) {
                    if (replacedEmptyUnit) {
                        record->SetTables(bound->Tables());
                    } else {
                        record->SetTables(std::nullopt);
                        bound->SetTables(std::nullopt);
                    }
                    replacedEmptyUnit = false;
                } else {
                    record->SetTables(std::nullopt);
                }
                if (parameter->Name == grid.ElementName().toStdString())
                    tableDescription = parameter;
                continue;
            }
            auto value = MakeRef<models::AgentProperty>();
            // A plain unit takes its parameters from the agent's own model; one it lacks keeps the choice's own.
            const bool fromDefinition =
                kind.unitSingleTable && definition && definition->Properties && j < definition->Properties->size();
            if (fromDefinition) {
                const models::Property& own = *(*definition->Properties)[static_cast<int>(j)];
                value->Name = own.Name;
                value->Type = own.Type;
                value->Value = own.Defvalue;
            } else {
                value->Name = parameter->Name;
                value->Type = parameter->Type;
                value->Value = parameter->Defvalue;
                if (!kind.unitSingleTable && parameter->Type == AGENT_PROPERTY_TYPE_INTEGER &&
                    isEmptyText(parameter->Defvalue))
                    value->Value = "0";
            }
            values.push_back(std::move(value));
            ++j;
        }
        // A unit with tables keeps only its tables.
        record->SetProperties(hasTables ? std::nullopt : std::optional(std::move(values)));
        const auto onElement = std::find_if(records.begin(), records.end(), [&](const Ref<models::AgentUnit>& other) {
            return isOn(*other, record->Target());
        });
        if (onElement != records.end())
            *onElement = record;
        else
            records.push_back(record);
    }

    AgentColumnsList = MakeRef<ObservableList<Ref<AgentColumns>>>();
    const Ptr<AgentPropertys> shownParameter =
        kind.unitSingleTable
            ? (kind.unit->Properties->empty() ? nullptr : Ptr<AgentPropertys>((*kind.unit->Properties)[0]))
            : parameterNamed(*kind.unit, titleName);
    if (shownParameter && shownParameter->Columns)
        for (const Ref<AgentColumns>& column : *shownParameter->Columns)
            AgentColumnsList->Add(column);

    CreateFunctionUnitParameterDataGrid(
        grid, tableDescription ? tableDescription : Ptr<const AgentPropertys>(parameterNamed(*kind.unit, titleName)),
        replacedEmptyUnit, definitions);

    models::OptionalText titleText;
    if (!kind.unitSingleTable && !titleName.empty())
        if (const Ptr<models::Unit> unit = definitionNamed(definitions, TargetAgentUnit->Name());
            unit && unit->Properties)
            for (const Ref<models::Property>& parameter : *unit->Properties)
                if (parameter->Name == titleName) {
                    titleText = parameter->Title;
                    break;
                }
    title.setText(isEmptyText(titleText) ? QString() : QString::fromStdString(*titleText));
    title.setVisible(!isEmptyText(titleText));
    agent.SetUnits(std::move(records));
}

void AbstractAgentModel::CreateFunctionUnitParameterDataGrid(DesignerGrid& grid, Ptr<const AgentPropertys> property,
                                                             bool replacedEmptyUnit,
                                                             const List<Ref<models::Unit>>& definitions)
{
    ParameterItemInfoList = MakeRef<ObservableList<Ref<FunctionUnitParameterItemInfo>>>();
    grid.ClearItemsSource();
    grid.RemoveAllColumns();
    const std::string gridName = grid.ElementName().toStdString();

    // The header that the agent's own model gives a column of the unit's table; the column's name when it has none.
    const auto definitionHeader = [&](const std::string& name) -> std::string {
        const Ptr<models::Unit> unit =
            TargetAgentUnit ? definitionNamed(definitions, TargetAgentUnit->Name()) : nullptr;
        if (!unit || !unit->Properties || unit->Properties->empty() || !(*unit->Properties)[0]->Columns)
            return name;
        for (const Ref<models::Column>& column : *(*unit->Properties)[0]->Columns)
            if (column->Name == name)
                return models::OrEmpty(column->Header);
        return name;
    };
    const auto storedTable = [&]() -> Ref<models::AgentTable> {
        if (!TargetAgentUnit || !TargetAgentUnit->Tables())
            return nullptr;
        const auto& tables = *TargetAgentUnit->Tables();
        for (const Ref<models::AgentTable>& table : tables)
            if (table->Name && *table->Name == gridName)
                return table;
        const auto unnamed = std::find_if(tables.begin(), tables.end(),
                                          [](const Ref<models::AgentTable>& table) { return !table->Name; });
        const bool unnamedWithRows =
            std::any_of(tables.begin(), tables.end(), [](const Ref<models::AgentTable>& table) {
                return !table->Name && table->Rows && !table->Rows->empty();
            });
        return unnamedWithRows ? *unnamed : nullptr;
    };

    if (TargetAgentUnit && TargetAgentUnit->Properties()) {
        auto selected = MakeRef<FunctionUnitParameterItemInfo>(this);
        if (AgentColumnsList)
            for (const Ref<AgentColumns>& column : *AgentColumnsList)
                AppendDesignerColumnPair(grid, models::OrEmpty(column->Header), models::OrEmpty(column->Name), 0, 0);
        PropertyBag bag;
        for (const Ref<models::AgentProperty>& parameter : *TargetAgentUnit->Properties()) {
            AddDesignerBagEntries(bag, *parameter);
            selected->agentPropertyDic[models::OrEmpty(parameter->Name)] = parameter;
        }
        if (replacedEmptyUnit) {
            SelectedParameterItemInfo = nullptr;
        } else {
            SelectedParameterItemInfo = selected;
            ParameterItemInfoList->Add(selected);
        }
        grid.SetItemsSource(std::vector<PropertyBag>{std::move(bag)});
    } else if (const Ref<models::AgentTable> table = storedTable()) {
        SelectedParameterItemInfo = nullptr;
        std::vector<PropertyBag> rows;
        bool first = true;
        for (const List<Ref<models::AgentProperty>>& cells :
             table->Rows.value_or(List<List<Ref<models::AgentProperty>>>())) {
            PropertyBag& bag = rows.emplace_back();
            auto item = MakeRef<FunctionUnitParameterItemInfo>(this);
            for (const Ref<models::AgentProperty>& cell : cells) {
                const std::string name = models::OrEmpty(cell->Name);
                if (first) {
                    int valueWidth = 0;
                    CreateFunctionUnitParameterDataGrid_TablesColumnWidth(name, valueWidth);
                    int typeWidth = valueWidth;
                    CreateFunctionUnitParameterDataGrid_TablesColumnWidth(name + TYPE_ENTRY_SUFFIX.toStdString(),
                                                                          typeWidth);
                    AppendDesignerColumnPair(grid, definitionHeader(name), name, valueWidth, typeWidth, false);
                }
                AddDesignerBagEntries(bag, *cell);
                item->agentPropertyDic[name] = cell;
            }
            if (!replacedEmptyUnit) {
                if (first)
                    SelectedParameterItemInfo = item;
                ParameterItemInfoList->Add(item);
            }
            first = false;
        }
        grid.SetItemsSource(std::move(rows));
    } else if (property && property->Type == AGENT_PROPERTY_TYPE_TABLE) {
        if (property->Columns)
            for (const Ref<AgentColumns>& column : *property->Columns) {
                const std::string name = models::OrEmpty(column->Name);
                int width = 0;
                CreateFunctionUnitParameterDataGrid_TablesColumnWidth(name, width);
                AppendDesignerColumnPair(grid, definitionHeader(name), name, width, width);
            }
    }
    grid.SetSelectedIndex(-1);
}

} // namespace quorvik::app
