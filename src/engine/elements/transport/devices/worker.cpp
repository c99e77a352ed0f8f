/*
 * Sets up workers as devices with a walking speed and, in the public constructor, a working rate,
 * and copies them for a cloned model. Clone prepares the new device token first and then builds
 * the copy on it.
 */
#include "engine/elements/transport/devices/worker.h"

#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {

Worker::Worker(Symbol id, Symbol name, Symbol outputId, int /*capacity*/, double width, double length, double x,
               double y, double speed, double rate, Ptr<engine::AgentInfo> agentInfo, CpnModel& model)
    : Device(id, name, outputId, speed, width, length, x, y, agentInfo, ElementType::Worker, model)
{
    // Device's constructor takes no rate; the protected constructor below leaves the base's value
    // in place.
    _rate = rate;
}

Worker::Worker(Symbol id, Symbol name, Symbol outputId, double width, double length, double speed,
               Ptr<engine::AgentInfo> agentInfo, CpnModel& model)
    : Device(id, name, outputId, speed, width, length, 0.0, 0.0, agentInfo, ElementType::Worker, model)
{
}

Worker::Worker(const Worker& source, CpnModel& model, Ptr<engine::AgentInfo> agentInfo, CpnToken& deviceToken)
    : Device(source, model, agentInfo, deviceToken)
{
}

Ptr<Worker> Worker::Clone(CpnModel& model, Ptr<engine::AgentInfo> agentInfo, CpnToken& deviceToken) const
{
    // The token gets a location object of its own before the copy is built, so the constructor is
    // handed a token that already has it.
    deviceToken.SetLocation(MakeRef<CpnLocation>());
    return model.Make<Worker>(*this, model, agentInfo, deviceToken);
}

} // namespace quorvik::engine
