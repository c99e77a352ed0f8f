#pragma once

#include "base/ptr.h"
#include "base/slot_map.h"
#include "base/symbol.h"
#include "engine/plugins/contracts/parameter_types.h"

#include <optional>
#include <string>
#include <type_traits>

namespace quorvik::engine {

/// Tables of one value type by table name.
template <class T>
using ParameterTables = SlotMap<Symbol, ParameterTable<T>>;

/// The typed parameters and parameter tables that the agent designer gives an agent or one of its units.
///
/// A value is stored under the type that its model declares for it, and is found only under that type: an integer
/// parameter is not a double one. Names match exactly.
struct AgentParameters
{
    ParameterRow<int> IntProperties;
    ParameterRow<double> DblProperties;
    ParameterRow<std::string> StrProperties;
    ParameterRow<bool> BoolProperties;
    ParameterTables<int> IntPropertyTables;
    ParameterTables<double> DblPropertyTables;
    ParameterTables<std::string> StrPropertyTables;
    ParameterTables<bool> BoolPropertyTables;

    // One value, replacing any of that name and type. The value is kept as it is, never passed through its text,
    // so that a number keeps every digit.
    void AddProperty(Symbol name, int value) { IntProperties.Set(named(name), value); }
    void AddProperty(Symbol name, double value) { DblProperties.Set(named(name), value); }
    void AddProperty(Symbol name, bool value) { BoolProperties.Set(named(name), value); }
    void AddProperty(Symbol name, std::string value) { StrProperties.Set(named(name), std::move(value)); }
    /// A literal is a text, not the bool that it would otherwise convert to.
    void AddProperty(Symbol name, const char* value) { AddProperty(name, std::string(value)); }

    /// Stores a value of one of the four types under its own type; a value of any other type is ignored.
    template <class T>
    void UpdateParameter(Symbol name, const T& value)
    {
        named(name);
        if constexpr (std::is_same_v<T, double>)
            DblProperties.Set(name, value);
        else if constexpr (std::is_same_v<T, int>)
            IntProperties.Set(name, value);
        else if constexpr (std::is_same_v<T, bool>)
            BoolProperties.Set(name, value);
        else if constexpr (std::is_convertible_v<const T&, std::string>)
            StrProperties.Set(name, std::string(value));
    }

    // Appends copies of the rows to the tables of their names. A table without rows adds nothing, not even its name.
    void AddPropertyTables(const ParameterTables<int>& tables) { appendTables(IntPropertyTables, tables); }
    void AddPropertyTables(const ParameterTables<double>& tables) { appendTables(DblPropertyTables, tables); }
    void AddPropertyTables(const ParameterTables<std::string>& tables) { appendTables(StrPropertyTables, tables); }
    void AddPropertyTables(const ParameterTables<bool>& tables) { appendTables(BoolPropertyTables, tables); }

    /// Replaces the table of that name in each of the four types, with the rows as given, also empty ones.
    void SetPropertiesOnTable(Symbol name, ParameterTable<int> intRows, ParameterTable<double> doubleRows,
                              ParameterTable<bool> boolRows, ParameterTable<std::string> stringRows);

    // Nothing for a name that the type does not have.
    std::optional<int> GetIntProperty(Symbol name) const { return valueOf(IntProperties, name); }
    std::optional<double> GetDoubleProperty(Symbol name) const { return valueOf(DblProperties, name); }
    std::optional<bool> GetBoolProperty(Symbol name) const { return valueOf(BoolProperties, name); }
    std::optional<std::string> GetStringProperty(Symbol name) const { return valueOf(StrProperties, name); }

    // The stored rows themselves; none for a table that the type does not have.
    Ptr<const ParameterTable<int>> GetIntParametersOnTable(Symbol name) const;
    Ptr<const ParameterTable<double>> GetDoubleParametersOnTable(Symbol name) const;
    Ptr<const ParameterTable<std::string>> GetStringParametersOnTable(Symbol name) const;
    Ptr<const ParameterTable<bool>> GetBoolParametersOnTable(Symbol name) const;

    /// The name itself; an absent one is refused, as no parameter can be stored or found under it.
    static Symbol named(Symbol name);

private:
    template <class T>
    static std::optional<T> valueOf(const ParameterRow<T>& values, Symbol name)
    {
        const Ptr<const T> value = values.Find(named(name));
        return value ? std::optional<T>(*value) : std::nullopt;
    }

    template <class T>
    static void appendTables(ParameterTables<T>& target, const ParameterTables<T>& tables)
    {
        for (const auto& [name, rows] : tables)
            for (const ParameterRow<T>& row : rows)
                target.GetOrAdd(named(name)).push_back(row);
    }
};

/// What the converter fills with the parameters of an agent or a unit.
class IPlugInBaseInfo
{
public:
    virtual ~IPlugInBaseInfo() = default;

    virtual AgentParameters& Parameters() = 0;
    virtual const AgentParameters& Parameters() const = 0;
};

} // namespace quorvik::engine
