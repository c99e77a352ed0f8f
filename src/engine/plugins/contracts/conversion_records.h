#pragma once

#include "engine/plugins/contracts/plug_in_property.h"

#include <optional>
#include <utility>

// What the converter hands a hosted agent's behaviour about the agent's definition.
namespace quorvik::engine {

/// Something of the layout, by id and name.
struct CvPlugInBaseInfo
{
    Symbol Id;
    Symbol Name;
};

/// An arc of the layout with the nodes along it.
struct CvPlugInArc : CvPlugInBaseInfo
{
    Symbol LayoutId;
    List<CvPlugInBaseInfo> CvPlugInNodes;
};

/// One function unit of an agent definition.
struct CvPlugInFunctionUnit
{
    CvPlugInFunctionUnit(Symbol name, Symbol mappedItemId) : Name(name), MappedItemId(mappedItemId) {}

    void AddProperty(Symbol name, std::string_view type, std::string_view value)
    {
        PlugInProperty.Add(name, type, value);
    }
    void AppendPlugInPropertyTable(Symbol name, List<engine::PlugInProperty> rows)
    {
        PlugInPropertyTables.push_back({name, std::move(rows)});
    }
    std::optional<bool> GetBoolProperty(Symbol name) const { return PlugInProperty.GetBoolProperty(name); }
    std::optional<double> GetDoubleProperty(Symbol name) const { return PlugInProperty.GetDoubleProperty(name); }
    std::optional<int> GetIntProperty(Symbol name) const { return PlugInProperty.GetIntProperty(name); }
    std::optional<std::string> GetStringProperty(Symbol name) const { return PlugInProperty.GetStringProperty(name); }

    Symbol Name;
    Symbol MappedItemId; ///< The node, port or station at which the unit stands.
    engine::PlugInProperty PlugInProperty;
    List<PlugInPropertyTable> PlugInPropertyTables;
};

/// One agent definition.
struct CvPlugInAgent
{
    std::optional<PlugInProperty> CvPlugInProperty;
    List<PlugInPropertyTable> CvPlugInPropertyTables;
    List<CvPlugInArc> CvOperationArea; ///< The arcs that the agent may use.
    List<CvPlugInFunctionUnit> CvPlugInAgentUnits;
};

} // namespace quorvik::engine
