#pragma once

#include "base/ptr.h"
#include "base/symbol.h"
#include "engine/elements/transport/agents/agent_work.h"
#include "engine/elements/transport/devices/device.h"

namespace quorvik::engine {

/// One vehicle of a guided-vehicle agent, or one carrier of a kanban system: a device that moves only by its token
/// over its agent's path net, and carries parts and kanbans in two places of its own.
///
/// A kanban carrier also keeps, by withdrawal kanban, how many kanbans it is still to load at the store; the posts
/// raise those counts and the store brings them down. A device without such counts takes any kanban.
class AgentDevice : public Device
{
public:
    static constexpr int PLACE_LOADED_PART = 0;
    static constexpr int PLACE_LOADED_KANBAN = 1;

    /// Not yet placed: its start position comes later. `bufferSize` below 0 carries without limit.
    AgentDevice(Symbol id, Symbol name, Symbol outputId, double width, double length, int bufferSize,
                Ptr<engine::AgentInfo> agentInfo, CpnModel& model);
    /// The copy in a run's model, whose token is already there. It starts with no queued operations.
    AgentDevice(const AgentDevice& source, CpnModel& model, Ptr<engine::AgentInfo> agentInfo, CpnToken& deviceToken);

    Ptr<AgentDevice> Clone(CpnModel& model, Ptr<engine::AgentInfo> agentInfo, CpnToken& deviceToken) const;

    CpnPlace& LoadedPartPlace() const { return PlaceAt(PLACE_LOADED_PART); }
    CpnPlace& LoadedKanbanPlace() const { return PlaceAt(PLACE_LOADED_KANBAN); }
    int BufferSize() const { return _bufferSize; }
    /// The node the device stood at last before the one it stands at or heads for, a move through cells between them
    /// leaving it as it was; absent until it first moves on.
    Symbol PreviousWorkPoint() const { return _previousWorkPoint; }
    void SetPreviousWorkPoint(Symbol point) { _previousWorkPoint = point; }

    // Status

    bool IsEnableMoving() const { return IsMoving() || IsIdling(); }
    bool IsEnableLoading() const { return DeviceStatus() == DeviceStatusCode::Loading; }
    bool IsEnableUnloading() const { return DeviceStatus() == DeviceStatusCode::Unloading; }
    /// Has the transition evaluated again when the device next becomes idle.
    void WaitUntilEnableMoving(CpnTransition& transition);
    void UpdateWorkPoint(Symbol point);
    /// Between two nodes the device is on the layout of the node it came from.
    Symbol GetCurrentLayoutId() const override;

    // What it carries

    /// Whether it has room for another part; kanbans take none.
    bool HasFreeSpace() const;
    bool HasLoadedWork() const;
    /// Whether it has been given a place on the layout yet.
    bool HasLocation() const;
    /// Whether it carries a part that the unit must still hand over to `served`, so that unloading waits for it.
    bool HasUnloadTargetPart(const AgentWorkTable& table, Station& served) const;
    /// Whether the unit would hand over to `served` this part that the device carries.
    bool IsUnloadTargetPart(const AgentWorkTable& table, Station& served, const CpnToken& part) const;

    // Withdrawal kanbans still to load at the store

    void RegisterToLoadTargetKanban(Symbol kanbanName);
    /// Only a registered kanban is counted.
    void IncreaseLoadedWkanbanCount(Symbol kanbanName, int count);
    /// Never below 0.
    void DecreaseLoadedWkanbanCount(Symbol kanbanName, int count);
    /// Whether the device should take on kanbans of that name; with an empty name, of any name.
    bool IsRequiredWkanabnaLoading(Symbol kanbanName) const;
    /// -1 while the device has no load targets at all.
    int GetLoadTargetKanbanCount(Symbol kanbanName) const;
    const PartCounts& LoadTargetKanbans() const { return _loadedWorks; }

protected:
    void BuildNet() override;

private:
    Symbol _previousWorkPoint;
};

} // namespace quorvik::engine
