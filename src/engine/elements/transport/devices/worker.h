#pragma once

#include "engine/elements/transport/devices/device.h"

namespace quorvik::engine {

/// A person who carries out activities. Workers walk at their own pace and never get in each other's way.
class Worker : public Device
{
public:
    /// `speed` is in metres per second and `rate` scales the working times. The capacity plays no role.
    Worker(Symbol id, Symbol name, Symbol outputId, int capacity, double width, double length, double x, double y,
           double speed, double rate, Ptr<engine::AgentInfo> agentInfo, CpnModel& model);
    Worker(const Worker& source, CpnModel& model, Ptr<engine::AgentInfo> agentInfo, CpnToken& deviceToken);

    /// `agentInfo` and `deviceToken` are the new model's. CloneTargetActivities completes the clone.
    Ptr<Worker> Clone(CpnModel& model, Ptr<engine::AgentInfo> agentInfo, CpnToken& deviceToken) const;

protected:
    /// A worker of rate 1 at the origin.
    Worker(Symbol id, Symbol name, Symbol outputId, double width, double length, double speed,
           Ptr<engine::AgentInfo> agentInfo, CpnModel& model);
};

} // namespace quorvik::engine
