#pragma once

#include "base/errors.h"
#include "base/list.h"
#include "base/ptr.h"
#include "base/slot_map.h"
#include "base/symbol.h"
#include "engine/elements/production/orders/load_control.h"

namespace quorvik::engine {

class CpnPlace;
struct WorkInfo;

/// The model's registry of planned loads for serial production.
///
/// A project has no way to plan a load, so the registry is always empty: it records nothing and holds nothing back.
class LoadingPlan
{
public:
    const SlotMap<Symbol, List<Symbol>>& ProcTable() const { return _processTable; }
    const SlotMap<Symbol, Symbol>& SerialTable() const { return _serialTable; }
    const SlotMap<Symbol, int>& Productions() const { return _productions; }

    bool IsRegistered() const { return !_processTable.IsEmpty(); }
    bool IsRegisteredProcess(Symbol processId) const { return _processTable.Contains(processId); }
    Symbol GetSerialProduct(Symbol serialId) const { return _serialTable.ValueOr(serialId, ""_sym); }
    Ptr<LoadControl> Item(Symbol /*loadCtrlId*/) const { return nullptr; }

    /// True: no load keeps a station from selecting the process.
    bool IsExistEnableControl(Symbol processId, double /*now*/) const
    {
        requireProcess(processId);
        return true;
    }
    bool IsExistEarlyPlan(Symbol /*serialId*/, Symbol /*processId*/, double /*planedTime*/) const { return false; }
    /// False: the bill of materials alone decides when a process is complete.
    bool IsCompletedPlan(Symbol processId, double /*now*/) const
    {
        requireProcess(processId);
        return false;
    }
    /// -1: there is no planned load to wake up for.
    double PeekWakeupTime(Symbol processId, double /*now*/) const
    {
        requireProcess(processId);
        return -1;
    }
    Symbol GetEnableLoadCtrlId(const CpnPlace& /*received*/, Symbol /*processId*/, double /*rate*/,
                               double /*now*/) const
    {
        return ""_sym;
    }

    void SetLoadStartTime(Symbol /*loadCtrlId*/, double /*time*/) {}
    void ReserveLoadProduction(const WorkInfo& /*work*/) {}
    void AddLoadProduction(const WorkInfo& /*work*/) {}
    void CountUpProduction(Symbol /*key*/, int /*count*/) {}

private:
    static void requireProcess(Symbol processId)
    {
        if (processId.IsAbsent())
            throw ArgumentError("A load can only be looked up for a process.");
    }

    SlotMap<Symbol, List<Symbol>> _processTable;
    SlotMap<Symbol, Symbol> _serialTable;
    SlotMap<Symbol, int> _productions;
};

} // namespace quorvik::engine
