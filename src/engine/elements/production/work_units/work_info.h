#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_set.h"
#include "base/symbol.h"

namespace quorvik::engine {

class CpnToken;
class OrderWorkPlan;
class Part;
class Placement;
class WorkUnit;

/// The work that a unit has selected and the one it started last.
///
/// A work that will finish in the current firing has already moved to the Previous fields, so while the unit works an
/// empty ProcessId means "about to complete" and a set one "about to be interrupted".
struct WorkInfo
{
    Symbol PreviousProcessId = ""_sym;
    int PreviousOrderIndex = -1;
    Ptr<Placement> PreviousPlace;
    Ref<engine::OrderWorkPlan> PreviousOrderWorkPlan;
    Ptr<WorkUnit> PreviousParaWorkUnit;
    int PreviousParaWorkIndex = -1;
    double PreviousCycleTime = 0.0;

    Symbol ProcessId = ""_sym;
    Symbol LoadCtrlId = ""_sym;
    int OrderIndex = -1;
    Ptr<Placement> Place;
    double CycleTime = 0.0;   ///< Negative until it has been drawn.
    double ProcessRate = 0.0; ///< How many executions' worth of parts one cycle covers.
    /// The output parts of the process, which stay with its node.
    Ptr<const List<Ref<Part>>> OutputParts;
    Ref<engine::OrderWorkPlan> OrderWorkPlan;
    SlotSet<Ref<CpnToken>> InputPartTokens;
    Ptr<WorkUnit> ParallelWorkUnit; ///< The unit whose parallel work this one joins.
    int ParallelWorkIndex = -1;

    bool HasCurrentProcess() const { return !ProcessId.IsEmpty(); }
    Symbol WorkingProcessId() const { return HasCurrentProcess() ? ProcessId : PreviousProcessId; }

    /// Makes the current work the previous one. Its rate, parts and work plan stay for the end of the firing.
    void UpdateProcessInfo();
    /// Drops what was prepared for a work, but not its process, order or load control.
    void Initialize();

    void AddInputPartToken(CpnToken& token);
    void AddRangeInputParts(const List<Ref<CpnToken>>& tokens);
    void RemoveInputPartToken(CpnToken& token);
    bool ContainsInputPartToken(CpnToken& token) const;
    int CountInputPartTokens() const { return InputPartTokens.Count(); }
};

} // namespace quorvik::engine
