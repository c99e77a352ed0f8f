/*
 * Copies an agent's parameters and tables from the document into the typed stores that an info
 * object holds. Single parameters pass through setProperty, which throws when a value does not fit
 * its type word, while table cells are read leniently and fall back to zero values. The
 * addAgentParams overloads differ in whether declared definitions supply names and defaults, and
 * in how tables are laid out: setAgentTable keeps the rows together, whereas the overload for
 * AgentInfo gives each cell a row of its own. Type words are put in upper case before they are
 * compared.
 */
#include "base/number_text.h"
#include "base/text.h"
#include "engine/convert/agents/agent_steps.h"
#include "engine/elements/transport/agents/agent_info.h"
#include "engine/model/cpn_model.h"
#include "models/document/assets/agent.h"

#include <fmt/format.h>

namespace quorvik::engine::convert {

namespace {

/// The store that a type word, in upper case, chooses for a table cell; none for a word that tables do not hold.
enum class CellStore
{
    None,
    Integer,
    Double,
    Boolean,
    Text,
};

// A missing or unknown type word gives None, and the table loops then leave the cell out. That
// differs from setProperty, which keeps a value of unknown type as text.
CellStore storeOfCell(const std::optional<std::string>& type)
{
    if (!type)
        return CellStore::None;
    const std::string word = ToUpper(*type);
    if (word == "DOUBLE")
        return CellStore::Double;
    if (word == "INT" || word == "INTEGER")
        return CellStore::Integer;
    if (word == "BOOL" || word == "BOOLEAN")
        return CellStore::Boolean;
    // The three words share one store; whether a value is among the choices or fits the pattern is
    // not checked here.
    if (word == "STRING" || word == "SELECT" || word == "REGEX")
        return CellStore::Text;
    return CellStore::None;
}

/// The text read as a T; none where it does not read as one.
template <class T>
std::optional<T> parsed(const std::string& text)
{
    // Meant for double, int and bool alone: any type other than the first two takes the bool
    // branch. Text cells never come through here.
    if constexpr (std::is_same_v<T, double>)
        return TryParseDouble(text);
    else if constexpr (std::is_same_v<T, int>)
        return TryParseInt(text);
    else
        return TryParseBool(text);
}

/// A cell that does not read gives the type's zero, as an empty one does.
template <class T>
T lenientValue(const std::optional<std::string>& text)
{
    // The fallback is T(), so "abc" in an integer cell gives 0, and an unreadable boolean cell
    // gives false.
    if (!text || text->empty())
        return T();
    return parsed<T>(*text).value_or(T());
}

// Throws FormatError when the value is absent as well as when it does not read; the message then
// shows an absent value as "". The words in expected complete the sentence "must be ...".
template <class T>
T strictValue(Symbol name, const std::optional<std::string>& text, const char* expected)
{
    const std::optional<T> value = text ? parsed<T>(*text) : std::nullopt;
    if (!value)
        throw FormatError(
            fmt::format("The parameter \"{}\" must be {}, not \"{}\".", name, expected, models::OrEmpty(text)));
    return *value;
}

Symbol nameOf(const models::AgentProperty& property)
{
    return Symbol(models::OrEmpty(property.Name));
}

// Keeps an absent type absent instead of making it an empty word; setProperty treats it as text.
std::optional<std::string> upper(const std::optional<std::string>& type)
{
    return type ? std::optional(ToUpper(*type)) : std::nullopt;
}

/// Each declared parameter, with the agent's own value and type word when it has the name.
template <class Store>
void storeDeclared(const PropertyDefinitions& declared, const AgentProperties& properties, const Store& store)
{
    // An agent whose model is not loaded still has its own values.
    if (!declared) {
        if (properties)
            for (const Ref<models::AgentProperty>& own : *properties)
                store(Symbol(models::OrEmpty(own->Name)), own->Value, upper(own->Type));
        return;
    }
    // The declarations decide which names are stored, and in what order: an agent's own property
    // that is not declared is left out here.
    for (const Ref<models::Property>& definition : *declared) {
        std::optional<std::string> value = definition->Defvalue;
        std::optional<std::string> type = upper(definition->Type);
        if (properties)
            for (const Ref<models::AgentProperty>& own : *properties)
                if (own->Name == definition->Name) {
                    // The agent's entry replaces both value and type, even when they are absent.
                    // If a parameter is declared INT with default "5" and the agent has "7"
                    // without a type, the text "7" is stored. Of two entries with the same name
                    // the first wins.
                    value = own->Value;
                    type = upper(own->Type);
                    break;
                }
        store(Symbol(models::OrEmpty(definition->Name)), value, type);
    }
}

// Files the cells of one type as a table under the given name, or does nothing when there are
// none. The list is moved from, so the caller must not use its contents afterwards.
template <class T>
void appendCellTable(AgentInfo& info, Symbol table, List<ParameterRow<T>>& cells)
{
    if (cells.empty())
        return;
    ParameterTables<T> tables;
    tables.Add(table, std::move(cells));
    info.Parameters().AddPropertyTables(tables);
}

} // namespace

// Expects the type word in upper case already, as the callers here pass it; "int" would fall
// through to the text branch. Since a bad value throws, parameters set earlier in the same run of
// calls stay in the stores.
void setProperty(IPlugInBaseInfo& info, Symbol name, const std::optional<std::string>& value,
                 const std::optional<std::string>& type)
{
    AgentParameters& stores = info.Parameters();
    if (type == "INT" || type == "INTEGER")
        stores.AddProperty(name, strictValue<int>(name, value, "a whole number"));
    else if (type == "DOUBLE")
        stores.AddProperty(name, strictValue<double>(name, value, "a number"));
    else if (type == "BOOL" || type == "BOOLEAN")
        stores.AddProperty(name, strictValue<bool>(name, value, "true or false"));
    else
        stores.AddProperty(name, models::OrEmpty(value));
}

// Splits one table into four parallel ones, by type. A table without rows is still set, with four
// empty parts.
void setAgentTable(IPlugInBaseInfo& info, const models::AgentTable& table)
{
    ParameterTable<int> intRows;
    ParameterTable<double> doubleRows;
    ParameterTable<bool> boolRows;
    ParameterTable<std::string> stringRows;
    for (const PropertyRow& row : table.Rows.value_or(PropertyRows())) {
        // Every source row adds a row to all four lists, even if it stays empty, so one index
        // means the same source row in each. A row with A as INT "3" and B as STRING "x" puts A=3
        // in ints and B="x" in strings, and leaves doubles and bools empty at that index.
        ParameterRow<int>& ints = intRows.emplace_back();
        ParameterRow<double>& doubles = doubleRows.emplace_back();
        ParameterRow<bool>& bools = boolRows.emplace_back();
        ParameterRow<std::string>& strings = stringRows.emplace_back();
        for (const Ref<models::AgentProperty>& cell : row) {
            const Symbol name = nameOf(*cell);
            switch (storeOfCell(cell->Type)) {
            case CellStore::Integer:
                ints.Set(name, lenientValue<int>(cell->Value));
                break;
            case CellStore::Double:
                doubles.Set(name, lenientValue<double>(cell->Value));
                break;
            case CellStore::Boolean:
                bools.Set(name, lenientValue<bool>(cell->Value));
                break;
            case CellStore::Text:
                strings.Set(name, models::OrEmpty(cell->Value));
                break;
            case CellStore::None:
                break;
            }
        }
    }
    info.Parameters().SetPropertiesOnTable(Symbol(models::OrEmpty(table.Name)), std::move(intRows),
                                           std::move(doubleRows), std::move(boolRows), std::move(stringRows));
}

// Works without definitions: the agent's properties are stored in their own order, and no defaults
// are filled in.
void addAgentParams(const AgentProperties& properties, const AgentTables& tables, IPlugInBaseInfo& info)
{
    if (properties)
        for (const Ref<models::AgentProperty>& property : *properties)
            setProperty(info, nameOf(*property), property->Value, upper(property->Type));
    if (tables)
        for (const Ref<models::AgentTable>& table : *tables)
            setAgentTable(info, *table);
}

// Here the definitions supply names and defaults; if they are null, the agent's own properties are
// stored as in the overload above.
void addAgentParams(const PropertyDefinitions& declared, const AgentProperties& properties, const AgentTables& tables,
                    IPlugInBaseInfo& info)
{
    storeDeclared(declared, properties,
                  [&info](Symbol name, const std::optional<std::string>& value,
                          const std::optional<std::string>& type) { setProperty(info, name, value, type); });
    if (tables)
        for (const Ref<models::AgentTable>& table : *tables)
            setAgentTable(info, *table);
}

void addAgentParams(const models::Agent& agent, AgentInfo& info)
{
    storeDeclared(getPropertyDefinitions(agent), agent.Properties(),
                  [&info](Symbol name, const std::optional<std::string>& value,
                          const std::optional<std::string>& type) { setProperty(info, name, value, type); });
    if (!agent.Tables())
        return;
    for (const Ref<models::AgentTable>& table : *agent.Tables()) {
        // Unlike setAgentTable, this path leaves a table without rows out altogether.
        if (!table->Rows || table->Rows->empty())
            continue;
        List<ParameterRow<bool>> bools;
        List<ParameterRow<int>> ints;
        List<ParameterRow<std::string>> strings;
        List<ParameterRow<double>> doubles;
        for (const PropertyRow& row : *table->Rows)
            for (const Ref<models::AgentProperty>& cell : row) {
                const Symbol name = nameOf(*cell);
                switch (storeOfCell(cell->Type)) {
                case CellStore::Integer:
                    // The cell becomes a row holding just this one pair, so the original row
                    // borders are lost: two rows of three integer cells give six integer rows, in
                    // reading order.
                    ints.push_back({{name, lenientValue<int>(cell->Value)}});
                    break;
                case CellStore::Double:
                    doubles.push_back({{name, lenientValue<double>(cell->Value)}});
                    break;
                case CellStore::Boolean:
                    bools.push_back({{name, lenientValue<bool>(cell->Value)}});
                    break;
                case CellStore::Text:
                    strings.push_back({{name, models::OrEmpty(cell->Value)}});
                    break;
                case CellStore::None:
                    break;
                }
            }
        const Symbol tableName(models::OrEmpty(table->Name));
        // Up to four tables go in under the same name, one for each type that had cells.
        appendCellTable(info, tableName, bools);
        appendCellTable(info, tableName, ints);
        appendCellTable(info, tableName, strings);
        appendCellTable(info, tableName, doubles);
    }
}

// Gathers the distinct texts of one column. Only cells typed STRING, in any capitals, count, so
// SELECT and REGEX cells are passed over although they are stored as text elsewhere. The column
// name must match exactly, an absent value adds "", and an unknown table gives an empty set.
SlotSet<std::string> getTableStringParams(const models::Agent& agent, std::string_view table, std::string_view column)
{
    SlotSet<std::string> texts;
    const Ptr<const PropertyRows> rows = getPropertyTable(agent.Tables(), table);
    if (!rows)
        return texts;
    for (const PropertyRow& row : *rows)
        for (const Ref<models::AgentProperty>& cell : row)
            if (ToUpper(models::OrEmpty(cell->Type)) == "STRING" && cell->Name == column)
                texts.Add(models::OrEmpty(cell->Value));
    return texts;
}

// Enters the element's places and transitions in the model's tables under their own names. Nothing
// is added to a name here, so whatever tells one element's net from another's must already be part
// of it.
void registerNet(CpnModel& model, const PremiseElement& element)
{
    for (const Ptr<CpnPlace> place : element.Places())
        model.Places().Add(place->Name(), place);
    for (const Ptr<CpnTransition> transition : element.Transitions())
        model.Transitions().Add(transition->Name(), transition);
}

} // namespace quorvik::engine::convert
