// The vehicle agent's copy for a run.
#include "engine/elements/transport/agents/agent_device.h"
#include "engine/elements/transport/agents/agent_device_manager.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/contracts/i_agent_plug_in.h"

namespace quorvik::engine {

Ptr<AgentDeviceManager> AgentDeviceManager::CloneAgentDevManager(CpnModel& model, double /*time*/,
                                                                 const TokenMap& tokens) const
{
    Ref<IAgentPlugIn> plugIn = PlugIn() ? PlugIn()->Clone() : nullptr;
    const Ptr<AgentDeviceManager> copy =
        model.Make<AgentDeviceManager>(*this, model, std::move(plugIn), CloneAgentDevices(model, tokens), ArcTable());
    TakeOver(model, *copy);
    return copy;
}

AgentDeviceManager::DeviceTable AgentDeviceManager::CloneAgentDevices(CpnModel& model, const TokenMap& tokens) const
{
    DeviceTable copies;
    // Leads from each info record of the template to its copy, so vehicles that share a record go
    // on sharing one in the run. With three vehicles on one record, the first clones it and the
    // other two find that copy.
    SlotMap<Ptr<engine::AgentInfo>, Ptr<engine::AgentInfo>> infos;
    for (const auto& [id, device] : Devices()) {
        Ptr<engine::AgentInfo> info = device->AgentInfo();
        if (info) {
            Ptr<engine::AgentInfo>& copied = infos.GetOrAdd(info);
            if (!copied)
                copied = info->Clone(model);
            info = copied;
        }
        // The map is keyed by the template's token and gives the one this copy is to use, so
        // `tokens` must already cover the vehicles' tokens when the devices are cloned.
        CpnToken& token = *tokens.At(device->DeviceToken().Get());
        copies.Add(id, device->Clone(model, info, token));
    }
    return copies;
}

} // namespace quorvik::engine
