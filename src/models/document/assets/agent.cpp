/*
 * Guards the values of agents and units against unusable input.
 */
#include "models/document/assets/agent.h"

#include "models/document/layouts/path_point.h"

namespace quorvik::models {

void AgentUnit::SetTarget(Ptr<DocumentObject> target)
{
    // Null clears the target, while an object of another kind leaves it unchanged.
    if (!target || target.Is<PathPoint>())
        _target = Share(target.As<PathPoint>());
}

Agent::Agent(const OptionalText& name) : _name("unnamed")
{
    SetName(name);
}

void Agent::SetName(const OptionalText& name)
{
    if (!IsAbsentOrBlank(name))
        _name = name;
}

OptionalText Agent::Model() const
{
    // The linked model's name wins over the stored text.
    return _agentModel && _agentModel->Name() ? _agentModel->Name() : _model;
}

void Agent::SetOperationArea(const OptionalArray<Ref<Arc>>& operationArea)
{
    // Only clearing an area that was set drops its text; absent to absent keeps it.
    if (_operationArea && !operationArea)
        _operationAreaValue.reset();
    _operationArea = operationArea;
}

} // namespace quorvik::models
