#pragma once

#include "models/document/assets/agent.h"

#include <optional>

// The designer's own copies of the shapes of the agent-model catalogue. The designer fills them from the catalogue
// records and hands them to the model editors; they carry no behaviour of their own.

namespace quorvik::app {

/// A column of a table parameter, as the designer copied it.
struct AgentColumns
{
    models::OptionalText Type;
    models::OptionalText Name;
    models::OptionalText Header;
    models::OptionalText Defvalue;
    models::OptionalText Pattern;

    /// A copy of a catalogue column.
    static Ref<AgentColumns> From(const models::Column& column);
    /// A plain parameter taken as a column, as when a unit's plain parameters make up one table.
    static Ref<AgentColumns> From(const models::Property& parameter);
};

/// A parameter of a model or a unit, as the designer copied it; a table when it has columns.
struct AgentPropertys
{
    models::OptionalText Type;
    models::OptionalText Name;
    models::OptionalText Header;
    models::OptionalText Defvalue;
    models::OptionalText Pattern;
    bool Hide = false;
    models::OptionalText Title;
    models::OptionalArray<Ref<AgentColumns>> Columns;

    /// A copy of a catalogue parameter with copies of its columns; an empty column list is copied as none.
    static Ref<AgentPropertys> From(const models::Property& property);
};

/// The parameters of a model as a whole.
struct AgentParameters
{
    bool Area = false;
    models::OptionalArray<Ref<AgentPropertys>> Properties;
};

/// A kind of function unit of a model.
struct AgentUnits
{
    models::OptionalText Name;
    models::OptionalText Header;
    models::OptionalText Target;
    models::OptionalArray<Ref<AgentPropertys>> Properties;

    /// The unit kind's name and target, with an empty header and no parameters yet.
    static Ref<AgentUnits> From(const models::Unit& unit);
};

/// One entry of the catalogue.
struct AgentModels
{
    models::OptionalText Version;
    models::OptionalText Name;
    models::OptionalArray<std::string> Aliases;
    models::OptionalText Header;
    models::OptionalText Type;
    models::OptionalText LinkText;
    models::OptionalText LinkUrl;
    Ref<AgentParameters> Parameters;
    models::OptionalArray<Ref<AgentUnits>> Units;

    /// The whole catalogue as the designer copied it.
    static inline models::OptionalArray<Ref<AgentModels>> Items;
};

/// A table of an agent.
struct AgentTables
{
    models::OptionalText Name;
    models::OptionalArray<List<Ref<AgentPropertys>>> Rows;
};

/// An agent as the designer sees it.
struct Agents
{
    models::OptionalText Name;
    Ref<AgentModels> AgentModel;
    std::optional<int> Icon;
    models::OptionalArray<Ref<models::Arc>> OperationArea;
    models::OptionalArray<Ref<models::AgentProperty>> Properties;
    models::OptionalArray<Ref<models::AgentTable>> Tables;
    models::OptionalArray<Ref<models::AgentUnit>> Units;
};

} // namespace quorvik::app
