#pragma once

#include "engine/elements/transport/agents/agent_unit.h"

namespace quorvik::engine {

class AgentDevice;
class AgentDeviceManager;

/// A cell of a vehicle agent at one of its nodes: a wait position where its vehicles park, or a load and unload
/// point at a station, where a vehicle standing on the node first hands over what it carries for the station and then
/// takes on what the station has ready for it. A status token tells which of the two phases the point is in.
class AgentDeviceUnit : public AgentUnit
{
public:
    static constexpr int PLACE_DEV_UNLOADING = 0;
    static constexpr int PLACE_DEV_LOADING = 1;
    static constexpr int PLACE_DEV_UNLOADED = 2;
    static constexpr int TRANS_DEV_UNLOAD = 0;
    static constexpr int TRANS_DEV_LOAD = 1;

    /// The net is built by `CpnModel::Make` once the object is whole; a load point needs its station.
    AgentDeviceUnit(Symbol id, Symbol name, Symbol outputId, Symbol unitType, std::optional<List<double>> schedule,
                    Ptr<engine::Station> owner, AgentNode& node, CpnPlace& nodePlace, Ptr<BaseAgent> agent,
                    CpnModel& model);
    AgentDeviceUnit(const AgentDeviceUnit& source, CpnModel& model, AgentNode& node, Ptr<BaseAgent> agent);

    Ptr<AgentUnit> Clone(CpnModel& model, AgentNode& node, Ptr<BaseAgent> agent) const override;

    CpnGuardCode DevUnloadPartGuard(CpnTransition& transition, double time);
    CpnGuardCode PostDevUnloadPartGuard(CpnTransition& transition, double time);
    CpnGuardCode DevLoadPartGuard(CpnTransition& transition, double time);
    CpnGuardCode PostDevLoadPartGuard(CpnTransition& transition, double time);

protected:
    const GuardTable& Guards() const override;
    void BuildNet() override;

private:
    void createDevPortCpnElement(CpnPlace& nodePlace);
    /// Whether the vehicle must go on waiting at the station for parts of the works in `table`.
    bool isRequiredLoadingPlace(const CpnInpArc& arc, const AgentWorkTable& table) const;
    engine::Station& station() const;
    AgentDeviceManager& manager() const;
    /// The vehicle whose token stands first on the node; none while the node is empty.
    Ptr<AgentDevice> deviceAtNode(const CpnPlace& nodePlace) const;
    /// The vehicle at the node may be served now, in the status the phase asks for.
    Ptr<AgentDevice> deviceReadyFor(const CpnPlace& nodePlace, DeviceStatusCode status) const;

    Ptr<CpnPlace> _nodePlace; ///< Only for building the net.
};

} // namespace quorvik::engine
