#pragma once

#include "base/list.h"
#include "base/slot_set.h"
#include "engine/model/premise_element.h"

namespace quorvik::engine {

class BasePlugInAgent;

/// What the nodes and arcs of the path graph have in common: their ports, and the queues of those who wait for them.
///
/// Devices are known by id and hosted plug-in agents by object. A queue keeps arrival order and lists no one twice.
class GraphElement : public PremiseElement
{
public:
    const SlotSet<Symbol>& Ports() const { return _ports; }
    void AddPort(Symbol portId) { _ports.Add(portId); }
    bool HasPorts(Symbol portId) const { return _ports.Contains(portId); }

    const List<Symbol>& StandbyAgvs() const { return _standbyAgvs; }
    void SetToStandbyAgv(Symbol deviceId);
    void RemoveStandbyAgv(Symbol deviceId) { _standbyAgvs.Remove(deviceId); }

    const List<Ptr<BasePlugInAgent>>& StandbyBasePlugInAgents() const { return _standbyBasePlugInAgents; }
    void AddToStandbyBasePlugInAgents(BasePlugInAgent& agent);

protected:
    GraphElement(Symbol id, Symbol name, Symbol outputId, CpnModel& model);
    /// Copies the ports and the waiting devices. Plug-in agents do not carry over.
    GraphElement(const GraphElement& source, CpnModel& model);

    void wakeupDevices();
    void wakeupPlugInAgents();
    void removeStandbyPlugInAgent(BasePlugInAgent& agent);

private:
    SlotSet<Symbol> _ports;
    List<Symbol> _standbyAgvs;
    List<Ptr<BasePlugInAgent>> _standbyBasePlugInAgents;
};

} // namespace quorvik::engine
