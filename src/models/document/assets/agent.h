#pragma once

#include "models/document/assets/agent_model.h"
#include "models/document/core/link.h"

namespace quorvik::models {

class Arc;
class PathPoint;

/// The value of one parameter, or one cell of a parameter table.
struct AgentProperty : DocumentObject
{
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    OptionalText Type;
    OptionalText Name;
    OptionalText Value;
};

/// The rows of one table parameter.
struct AgentTable : DocumentObject
{
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    OptionalText Name;
    OptionalArray<List<Ref<AgentProperty>>> Rows;
};

/// A unit of an agent, placed at a port or a node.
class AgentUnit : public DocumentObject
{
public:
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    const OptionalText& Name() const { return _name; }
    void SetName(OptionalText name) { _name = std::move(name); }

    /// Anything but a port or a node is ignored.
    Ptr<PathPoint> Target() const { return _target.Get(); }
    void SetTarget(Ptr<DocumentObject> target);
    /// The target as the project was last read or written.
    const OptionalText& TargetValue() const { return _targetValue; }
    void SetTargetValue(OptionalText targetValue) { _targetValue = std::move(targetValue); }

    const OptionalArray<Ref<AgentProperty>>& Properties() const { return _properties; }
    void SetProperties(OptionalArray<Ref<AgentProperty>> properties) { _properties = std::move(properties); }
    const OptionalArray<Ref<AgentTable>>& Tables() const { return _tables; }
    void SetTables(OptionalArray<Ref<AgentTable>> tables) { _tables = std::move(tables); }

private:
    WeakRef<PathPoint> _target;
    OptionalText _name;
    OptionalText _targetValue;
    OptionalArray<Ref<AgentProperty>> _properties;
    OptionalArray<Ref<AgentTable>> _tables;
};

/// A kind of resource: an agent model with its parameter values and units.
class Agent : public DocumentObject
{
public:
    explicit Agent(const OptionalText& name = {});
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    /// The position in the assets when the project was last written; -1 before that and after removal.
    int Index() const { return _index; }
    void SetIndex(int index) { _index = index; }
    /// Never blank: a blank name is ignored, and an agent that was given none is "unnamed".
    const OptionalText& Name() const { return _name; }
    void SetName(const OptionalText& name);

    /// The name of the agent model.
    OptionalText Model() const;
    void SetModel(OptionalText model) { _model = std::move(model); }
    const Ref<models::AgentModel>& AgentModel() const { return _agentModel; }
    void SetAgentModel(Ref<models::AgentModel> agentModel) { _agentModel = std::move(agentModel); }
    std::optional<int> Icon() const { return _icon; }
    void SetIcon(std::optional<int> icon) { _icon = icon; }

    /// The arcs that the agent may use.
    const OptionalArray<Ref<Arc>>& OperationArea() const { return _operationArea; }
    void SetOperationArea(const OptionalArray<Ref<Arc>>& operationArea);
    /// The operation area as the project was last read or written.
    const OptionalText& OperationAreaValue() const { return _operationAreaValue; }
    void SetOperationAreaValue(OptionalText operationAreaValue) { _operationAreaValue = std::move(operationAreaValue); }

    const OptionalArray<Ref<AgentProperty>>& Properties() const { return _properties; }
    void SetProperties(OptionalArray<Ref<AgentProperty>> properties) { _properties = std::move(properties); }
    const OptionalArray<Ref<AgentTable>>& Tables() const { return _tables; }
    void SetTables(OptionalArray<Ref<AgentTable>> tables) { _tables = std::move(tables); }
    const OptionalArray<Ref<AgentUnit>>& Units() const { return _units; }
    void SetUnits(OptionalArray<Ref<AgentUnit>> units) { _units = std::move(units); }

private:
    OptionalText _model;
    int _index = -1;
    OptionalText _name;
    Ref<models::AgentModel> _agentModel;
    std::optional<int> _icon;
    OptionalArray<Ref<Arc>> _operationArea;
    OptionalText _operationAreaValue;
    OptionalArray<Ref<AgentProperty>> _properties;
    OptionalArray<Ref<AgentTable>> _tables;
    OptionalArray<Ref<AgentUnit>> _units;
};

} // namespace quorvik::models
