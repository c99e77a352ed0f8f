#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/symbol.h"
#include "engine/elements/production/work_units/work_codes.h"

#include <span>
#include <string>

namespace quorvik::engine {

class IncidentalProcess;
class Part;
class Station;

using IncProcessList = List<Ptr<IncidentalProcess>>;

/// The incidental processes of one placement by trigger, and the toolings that they leave set for its work.
class IncProcessTable
{
public:
    void Add(IncidentalProcess& process);

    /// Empty when nothing is filed under the key.
    Ptr<const IncProcessList> GetStartupConditionProcesses(IncProcessKey key) const;
    /// Appends what is filed under the keys, key by key.
    void CollectProcesses(std::span<const IncProcessKey> keys, IncProcessList& processes) const
    {
        // Most placements have no incidental processes, and are asked before and after every work.
        if (_incProcTable.Count() > 0)
            collectProcesses(keys, processes);
    }

    /// The number of triggers in use.
    int Count() const { return _incProcTable.Count(); }
    const SlotMap<IncProcessKey, IncProcessList>& Table() const { return _incProcTable; }
    const SlotMap<Symbol, int>& RequireToolings() const { return _requireToolings; }

    Ref<IncProcessTable> Clone(const SlotMap<Symbol, Ref<IncidentalProcess>>& clonedProcesses) const;

    // The activity status report has a column for each incidental process.
    void CreateActiviesHeader(std::string& text) const;
    void OutputIncProcStatuses(Station& station, double now) const;
    void SavePlaceStatuses(int index, std::string& text) const;

private:
    void collectProcesses(std::span<const IncProcessKey> keys, IncProcessList& processes) const;
    void addRequireTooling(const Part& tooling);
    void removeRequireTooling(StartupCode code, const Part& tooling);

    SlotMap<Symbol, int> _requireToolings;
    SlotMap<IncProcessKey, IncProcessList> _incProcTable;
};

} // namespace quorvik::engine
