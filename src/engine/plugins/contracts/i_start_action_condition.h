#pragma once

#include "base/ref.h"

namespace quorvik::engine {

class INvnModel;

/// A condition that must hold before an agent's action may start.
class IStartActionCondition
{
public:
    virtual ~IStartActionCondition() = default;

    virtual bool HasInventoryCondition() const = 0;
    virtual Ref<IStartActionCondition> Clone(INvnModel& model) const = 0;
    virtual bool IsSatisfyCondition(double time) = 0;
    virtual double GetNextStartTime() const = 0;
    /// The action has been put on an agent's schedule.
    virtual void UpdateCondition(double time) = 0;
};

} // namespace quorvik::engine
