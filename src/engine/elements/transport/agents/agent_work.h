#pragma once

#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"

namespace quorvik::engine {

/// What a unit does with one part when it loads or unloads it: how long it takes, the lot limits, whether the part is
/// held for the unit while its station is full, and between which processes and stations the unit carries it.
///
/// Works are filled while the model is converted and never change during a run, so copies are plain values.
class AgentWork
{
public:
    /// Next process ids, by previous station id, by previous process id, each level in the order of registration.
    using TransferTable = SlotMap<Symbol, SlotMap<Symbol, SlotSet<Symbol>>>;

    /// -1 for a limit means none.
    AgentWork(bool isForced, double workTime, int minimum, int maximum);
    AgentWork(bool isForced, double workTime, int minimum, int maximum, TransferTable table);

    bool IsForced() const { return _isForced; }
    double WorkTime() const { return _workTime; }
    int MinimumNumber() const { return _minimum; }
    int MaximumNumber() const { return _maximum; }
    const TransferTable& TransportTable() const { return _transTable; }

    /// Records that the unit carries the part from that process and station to that next process.
    void AddProcess(Symbol previousProcessId, Symbol previousStationId, Symbol nextProcessId);
    bool IsTargetProcess(Symbol previousProcessId, Symbol previousStationId, Symbol nextProcessId) const;

    AgentWork Clone() const { return *this; }

private:
    bool _isForced;
    double _workTime;
    int _minimum;
    int _maximum;
    TransferTable _transTable;
};

/// The works of a unit by part id, in the order in which they were given.
using AgentWorkTable = SlotMap<Symbol, AgentWork>;

} // namespace quorvik::engine
