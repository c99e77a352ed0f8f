/*
 * Sorts parameters that arrive as text into one row per type, then looks a name up in the row of
 * the type asked for. A value added as "INT" is therefore absent to `GetDoubleProperty`.
 */
#include "engine/plugins/contracts/plug_in_property.h"

#include "base/number_text.h"
#include "base/text.h"

namespace quorvik::engine {
namespace {

template <class T>
std::optional<T> valueOf(const ParameterRow<T>& parameters, Symbol name)
{
    const Ptr<const T> value = parameters.Find(name);
    // The value is copied out, so the result doesn't depend on the row afterwards.
    return value ? std::optional<T>(*value) : std::nullopt;
}

} // namespace

void PlugInProperty::Add(Symbol name, std::string_view type, std::string_view value)
{
    // Upper-casing lets "int" match "INT"; an unlisted word such as "FLOAT" keeps its value as
    // unparsed text.
    const std::string word = ToUpper(type);
    if (word == "BOOLEAN" || word == "BOOL")
        BoolProperties.Set(name, ParseBool(value));
    else if (word == "INTEGER" || word == "INT")
        IntProperties.Set(name, ParseInt(value));
    else if (word == "DOUBLE")
        DblProperties.Set(name, ParseDouble(value));
    else
        StrProperties.Set(name, std::string(value));
}

std::optional<bool> PlugInProperty::GetBoolProperty(Symbol name) const
{
    return valueOf(BoolProperties, name);
}

std::optional<int> PlugInProperty::GetIntProperty(Symbol name) const
{
    return valueOf(IntProperties, name);
}

std::optional<double> PlugInProperty::GetDoubleProperty(Symbol name) const
{
    return valueOf(DblProperties, name);
}

std::optional<std::string> PlugInProperty::GetStringProperty(Symbol name) const
{
    return valueOf(StrProperties, name);
}

} // namespace quorvik::engine
