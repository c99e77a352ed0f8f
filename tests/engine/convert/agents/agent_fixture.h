/*
 * Builds the agents, property tables and definitions that conversion tests need, and converts a
 * project to a model without running it. The makers build on one another: cells become properties,
 * properties become rows, and rows become a table.
 */
#pragma once

#include "engine/model/cpn_model.h"
#include "engine/run/project_converter.h"
#include "models/document/assets/agent.h"
#include "models/results/rendering_result.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace quorvik::engine::convert::fixture {

/// The model of a project as a run converts it.
inline std::unique_ptr<CpnModel> convertProject(models::Project& project)
{
    // The result only serves the conversion and is dropped on return, so a caller gets the model
    // but no message.
    models::RenderingResult converted(models::ExecMode::Minimum);
    return ProjectConverter()({}, project, converted, std::nullopt);
}

struct Cell
{
    std::string Type;
    std::string Name;
    // No value and an empty text are different inputs, and makeProperty passes both on unchanged.
    std::optional<std::string> Value;
};

inline Ref<models::AgentProperty> makeProperty(const Cell& cell)
{
    const Ref<models::AgentProperty> property = MakeRef<models::AgentProperty>();
    property->Type = cell.Type;
    property->Name = cell.Name;
    property->Value = cell.Value;
    return property;
}

inline List<Ref<models::AgentProperty>> makeProperties(std::initializer_list<Cell> cells)
{
    List<Ref<models::AgentProperty>> properties;
    for (const Cell& cell : cells)
        properties.push_back(makeProperty(cell));
    return properties;
}

inline Ref<models::Property> makeDefinition(const std::string& type, const std::string& name,
                                            std::optional<std::string> defvalue)
{
    const Ref<models::Property> definition = MakeRef<models::Property>();
    definition->Type = type;
    definition->Name = name;
    // An empty optional leaves the definition without a default value.
    definition->Defvalue = std::move(defvalue);
    return definition;
}

inline Ref<models::AgentTable> makeTable(const std::string& name,
                                         std::initializer_list<std::initializer_list<Cell>> rows)
{
    const Ref<models::AgentTable> table = MakeRef<models::AgentTable>();
    table->Name = name;
    // Rows is optional: emplace makes the list exist before rows are added, and a table made with
    // no rows has an empty list instead of none.
    table->Rows.emplace();
    for (const auto& row : rows)
        table->Rows->push_back(makeProperties(row));
    return table;
}

/// An agent of a model that declares `definitions`.
inline Ref<models::Agent> makeAgent(const std::string& modelName, List<Ref<models::Property>> definitions = {})
{
    const Ref<models::Agent> agent = MakeRef<models::Agent>("Agent");
    const Ref<models::AgentModel> model = MakeRef<models::AgentModel>();
    model->SetName(modelName);
    // The parameters are set even when there are no definitions, so the model has an empty list of
    // properties and not a missing one.
    const Ref<models::Parameters> parameters = MakeRef<models::Parameters>();
    parameters->Properties = std::move(definitions);
    model->SetParameters(parameters);
    agent->SetAgentModel(model);
    return agent;
}

} // namespace quorvik::engine::convert::fixture
