/*
 * Reads typed values out of the name, type and value texts that agents, their tables and their
 * units carry in the document. `getProperty` looks for an entry of the agent's own and then for
 * the model's default, and `convertProperty` checks the declared type before the text is parsed.
 * An absent entry gives the empty value of the asked type, a type that does not match throws a
 * `CastError` and an unreadable text a `FormatError`. The table and unit lookups read their values
 * through the same `getProperty`. The remaining functions tie agent targets to points of the
 * converter's graph and order transport keys.
 */
#include "base/collation.h"
#include "base/errors.h"
#include "base/number_text.h"
#include "base/text.h"
#include "engine/convert/agents/agent_steps.h"
#include "engine/convert/conversion.h"
#include "engine/elements/production/stations/station.h"
#include "models/document/assets/agent.h"
#include "models/document/layouts/port.h"

#include <fmt/format.h>

#include <typeinfo>

namespace quorvik::engine::convert {

namespace {

/// What a type word makes of a value text.
enum class ValueKind
{
    Text,
    Double,
    Integer,
    Boolean,
};

// The word is compared in upper case, so "Int" and "INTEGER" both give `Integer`. A missing or
// unlisted word counts as `Text` and raises no error here; a number asked of such a property is
// refused in `convertProperty`.
ValueKind kindOfType(const std::optional<std::string>& type)
{
    const std::string word = ToUpper(models::OrEmpty(type));
    if (word == "DOUBLE")
        return ValueKind::Double;
    if (word == "INTEGER" || word == "INT")
        return ValueKind::Integer;
    if (word == "BOOLEAN" || word == "BOOL")
        return ValueKind::Boolean;
    return ValueKind::Text;
}

// The kind that a C++ result type stands for. A type without a specialization gets `Text`, which
// is how `std::optional<std::string>` finds its kind.
template <class T>
constexpr ValueKind KIND_ASKED = ValueKind::Text;
template <>
constexpr ValueKind KIND_ASKED<double> = ValueKind::Double;
template <>
constexpr ValueKind KIND_ASKED<int> = ValueKind::Integer;
template <>
constexpr ValueKind KIND_ASKED<bool> = ValueKind::Boolean;

const char* kindWord(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Double:
        return "a number";
    case ValueKind::Integer:
        return "a whole number";
    case ValueKind::Boolean:
        return "true or false";
    case ValueKind::Text:
        break;
    }
    return "a text";
}

[[noreturn]] void throwUnreadable(const models::AgentProperty& property, ValueKind kind)
{
    throw FormatError(fmt::format("The parameter \"{}\" must be {}, not \"{}\".", models::OrEmpty(property.Name),
                                  kindWord(kind), models::OrEmpty(property.Value)));
}

// Only for double, int and bool: the last branch takes every other `T` for a bool, so texts must
// be handled before the call.
template <class T>
T parseValue(const models::AgentProperty& property)
{
    const std::string& text = models::OrEmpty(property.Value);
    std::optional<T> value;
    if constexpr (std::is_same_v<T, double>)
        value = TryParseDouble(text);
    else if constexpr (std::is_same_v<T, int>)
        value = TryParseInt(text);
    else
        value = TryParseBool(text);
    if (!value)
        throwUnreadable(property, KIND_ASKED<T>);
    return *value;
}

// The first entry of the name wins when several share it. An absent list and an unknown name both
// give null.
Ptr<models::AgentProperty> findProperty(const AgentProperties& properties, std::string_view name)
{
    if (properties)
        for (const Ref<models::AgentProperty>& property : *properties)
            if (property->Name == name)
                return property.Get();
    return nullptr;
}

} // namespace

// The declared kind must match exactly, without widening: an "INT" property asked for as a double
// throws although its text may well parse, and so does a "DOUBLE" asked for as a text.
template <class T>
T convertProperty(const models::AgentProperty& property)
{
    const ValueKind kind = kindOfType(property.Type);
    if (kind != KIND_ASKED<T>)
        throw CastError(fmt::format("The parameter \"{}\" is of the type \"{}\" and cannot be read as {}.",
                                    models::OrEmpty(property.Name), models::OrEmpty(property.Type),
                                    kindWord(KIND_ASKED<T>)));
    // A text skips the parser, so a missing value stays nullopt instead of turning into an error.
    if constexpr (std::is_same_v<T, std::optional<std::string>>)
        return property.Value;
    else
        return parseValue<T>(property);
}

// An own entry ends the search even if its value is missing or unreadable; the model's default is
// not tried after it.
template <class T>
T getProperty(const AgentProperties& properties, const PropertyDefinitions& definitions, std::string_view name)
{
    if (const Ptr<models::AgentProperty> own = findProperty(properties, name))
        return convertProperty<T>(*own);
    if (definitions)
        for (const Ref<models::Property>& definition : *definitions)
            if (definition->Name == name) {
                // The default is put into an agent property so that it passes the same type check
                // and gets the same messages as an own entry.
                models::AgentProperty fromModel;
                fromModel.Type = definition->Type;
                fromModel.Name = definition->Name;
                fromModel.Value = definition->Defvalue;
                return convertProperty<T>(fromModel);
            }
    // This is 0, false or nullopt, so a caller cannot tell an absent number from a stored 0.
    return T();
}

// The template bodies are in this source file, so other source files can link only to the types
// instantiated here.
template std::optional<std::string> convertProperty(const models::AgentProperty&);
template double convertProperty(const models::AgentProperty&);
template int convertProperty(const models::AgentProperty&);
template bool convertProperty(const models::AgentProperty&);
template std::optional<std::string> getProperty(const AgentProperties&, const PropertyDefinitions&, std::string_view);
template double getProperty(const AgentProperties&, const PropertyDefinitions&, std::string_view);
template int getProperty(const AgentProperties&, const PropertyDefinitions&, std::string_view);
template bool getProperty(const AgentProperties&, const PropertyDefinitions&, std::string_view);

PropertyDefinitions getPropertyDefinitions(const models::Agent& agent)
{
    const Ref<models::AgentModel>& model = agent.AgentModel();
    if (!model || !model->Parameters())
        return std::nullopt;
    return model->Parameters()->Properties;
}

// The result points into the table's own rows and must not be used after the table is gone. The
// first table of the name decides: without rows it gives null, and later ones are not looked at.
Ptr<const PropertyRows> getPropertyTable(const AgentTables& tables, std::string_view name)
{
    if (tables)
        for (const Ref<models::AgentTable>& table : *tables)
            if (table->Name == name)
                return table->Rows ? &table->Rows.value() : nullptr;
    return nullptr;
}

// Gives one value per row, in row order, so both share an index. A row without the column still
// adds an empty value: 5, nothing and 7 read as int give 5, 0, 7.
template <class T>
std::optional<List<T>> getPropertiesOnTable(const AgentTables& tables, std::string_view tableName,
                                            std::string_view column)
{
    const Ptr<const PropertyRows> rows = getPropertyTable(tables, tableName);
    if (!rows || rows->empty())
        return std::nullopt;
    List<T> values;
    values.reserve(rows->size());
    for (const PropertyRow& row : *rows)
        values.push_back(getProperty<T>(row, std::nullopt, column));
    return values;
}

template std::optional<List<std::optional<std::string>>> getPropertiesOnTable(const AgentTables&, std::string_view,
                                                                              std::string_view);
template std::optional<List<double>> getPropertiesOnTable(const AgentTables&, std::string_view, std::string_view);
template std::optional<List<int>> getPropertiesOnTable(const AgentTables&, std::string_view, std::string_view);
template std::optional<List<bool>> getPropertiesOnTable(const AgentTables&, std::string_view, std::string_view);

Symbol getNodeOrPortId(const Conversion& conversion, Ptr<models::PathPoint> target)
{
    const Ptr<const Ref<CvNode>> node = target ? conversion.CvNodes.Find(target) : nullptr;
    return node ? (*node)->Id : Symbol();
}

int getIntegerPropertyOnUnit(const Conversion& conversion, const models::Agent& agent, Symbol nodeOrPortId,
                             std::string_view name)
{
    if (!agent.Units())
        return 0;
    // The absent id is ruled out first, since a unit whose target has no graph point would
    // otherwise match an absent `nodeOrPortId`. The first matching unit decides, with 0 if it has
    // no properties.
    for (const Ref<models::AgentUnit>& unit : *agent.Units())
        if (const Symbol unitId = getNodeOrPortId(conversion, unit->Target());
            !unitId.IsAbsent() && unitId == nodeOrPortId)
            return unit->Properties() ? getProperty<int>(unit->Properties(), std::nullopt, name) : 0;
    return 0;
}

Ptr<models::AgentUnit> getAgentUnit(const models::OptionalArray<Ref<models::AgentUnit>>& units, std::string_view key)
{
    // The port name is the second of the tab-separated fields, or the whole key if it has no tab:
    // "A\tP1\tB" and "P1" both look for "P1".
    const List<std::string> pieces = Split(key, '\t');
    const std::string portName = pieces.size() > 1 ? pieces[1] : std::string(key);
    if (units)
        for (const Ref<models::AgentUnit>& unit : *units) {
            const Ptr<models::PathPoint> target = unit->Target();
            // `typeid` compares the exact class, so another kind of path point with the same name
            // is passed over, as a class derived from `Port` would be.
            if (target && typeid(*target) == typeid(models::Port) && target->Name() == portName)
                return unit.Get();
        }
    return nullptr;
}

// Orders by previous process, then station, then next process; a later field counts only when
// those before it are equal.
int compareTuple(const std::tuple<Symbol, Ptr<Station>, Symbol>& a, const std::tuple<Symbol, Ptr<Station>, Symbol>& b)
{
    const auto& [previousA, stationA, nextA] = a;
    const auto& [previousB, stationB, nextB] = b;
    if (previousA != previousB)
        return CompareText(previousA.Text(), previousB.Text());
    // Stations are ordered by id and not by pointer, so the order does not depend on where the
    // objects lie in memory. A null station takes part with an absent id.
    const Symbol stationIdA = stationA ? stationA->Id() : Symbol();
    const Symbol stationIdB = stationB ? stationB->Id() : Symbol();
    if (stationIdA != stationIdB)
        return CompareText(stationIdA.Text(), stationIdB.Text());
    return CompareText(nextA.Text(), nextB.Text());
}

} // namespace quorvik::engine::convert
