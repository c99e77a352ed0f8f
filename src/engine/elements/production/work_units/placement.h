#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/symbol.h"
#include "engine/elements/production/work_units/parallel_work_info.h"
#include "engine/elements/production/work_units/select_condition.h"
#include "engine/elements/production/work_units/work_codes.h"
#include "engine/elements/records/time_zone.h"
#include "engine/elements/transport/dispatch/activity_codes.h"
#include "engine/elements/transport/dispatch/activity_status_log.h"

#include <any>
#include <optional>
#include <string>

namespace quorvik::engine {

class Activity;
class Assignment;
class BinaryTree;
class BRBOM;
class CpnModel;
class Cycletime;
class IncidentalProcess;
class IncProcessTable;
class PbomNode;
class Station;
struct WorkInfo;

/// The cycle time that applies while the machine is still warm from its last work.
struct ConditionalCycletime
{
    double Gap = 0.0; ///< The last work ended less than this many seconds ago.
    double Time = 0.0;
};

/// One process on one station: how long it takes there, when it may run, and how far each unit has come with it.
/// The process's node or its incidental process holds the Ref; everyone else points at it.
class Placement
{
public:
    Ptr<engine::Station> Station;
    Ptr<Activity> DevActivity; ///< Empty when the work needs no worker.
    Ref<engine::Cycletime> Cycletime;
    List<double> ExecutedTimes; ///< By unit index: the seconds already worked of an interrupted cycle.
    double StartTime = 0.0;
    Ref<BinaryTree> Activation; ///< Must hold for the process to be selected.
    Ref<BinaryTree> Initiation; ///< Must hold for the selected process to start.
    Ref<IncProcessTable> IncProcTable;
    engine::FinishMode FinishMode = engine::FinishMode::Undefined;
    SelectCondition Selection;
    Ptr<PbomNode> Parent;
    std::optional<double> EndTime; ///< When the last work here ended; none before the first has.
    std::optional<engine::ConditionalCycletime> ConditionalCycletime;
    std::any ActivityInfo;
    List<ActivityStatusCode> Statuses; ///< One for each status sample of the run.
    List<ActivityStatusLog> ActivityStatusLogs;

    // Written by the station whenever it compares this placement with another.
    SlotMap<SelectType, double> MainValues;
    std::optional<double> SubValue;
    std::optional<bool> IsPreceded;

    List<ParallelWorkInfo> NextParallelWorkInfos;
    /// The processes of the linked line from this placement on, its own included, that a parallel work opened here
    /// waits for: those before it make nothing for a work begun here. 0 where it is no part of a linked line.
    int ParallelWorkCount = 0;

    void SetSelectCondition(Symbol processId, const List<std::string>& conditions, bool isRegistered);

    Ptr<Assignment> ActivityAssignment() const;
    /// Tooling id to the number that must be set on the unit; empty without an incidental process table.
    Ptr<const SlotMap<Symbol, int>> IncProcRequireToolings() const;
    bool IsRequiredTerminateBeforeEndTime() const { return FinishMode == engine::FinishMode::TerminateBeforeEndTime; }
    bool HasFinishModeDefinition() const { return FinishMode != engine::FinishMode::Undefined; }

    bool IsSatisfyActivation() const;
    bool IsSatisfyCauseCondition() const;
    /// Whether the work for the order of that index may begin now and, if `breakTime` lies ahead, end by then.
    /// Raises `reason` when not.
    bool IsEnableExecute(double now, double breakTime, Symbol processId, int orderIndex, WaitReasonCode& reason) const;

    /// The time of one cycle of a work, and how many cycles it takes.
    struct LotCycle
    {
        double Cycle;
        double Pace;

        double Time() const { return Cycle * Pace; }
    };
    /// Where each order's lot is worked whole, the lot of the order of that index takes its formula's time for that
    /// order, or else its cycle once for every execution's worth of its parts; elsewhere a work takes its mean cycle.
    LotCycle GetLotCycle(Symbol processId, int orderIndex) const;

    /// The cycle time to plan with: the formula's value for the process's target order, or else the mean. It serves
    /// where no order is at hand, as when transports rank stations by the work their parts hold; a work for an order
    /// is weighed by `GetLotCycle` for that order.
    double GetExpectedCycleTime(Symbol processId) const;
    /// What a unit has left to do of a mean cycle.
    double GetWorkingTime(int unitIndex) const;
    /// What a unit has left to do of the process's expected cycle.
    double GetWorkingTime(int unitIndex, Symbol processId) const;
    /// What a unit has left to do of the process's work for the order of that index, a lot worked whole weighed whole
    /// as `GetLotCycle` weighs it; without an order, of the process's expected cycle.
    double GetWorkingTime(int unitIndex, Symbol processId, int orderIndex) const;
    /// The cycle time of the work about to start. It may draw a random number and change the work's rate.
    double GetNextCycletime(CpnModel& model, WorkInfo& workInfo, double now);
    /// For a process without a requirement the rate follows from the parts at hand, and is stored in the work.
    double GetProcessRate(BRBOM& bom, WorkInfo& workInfo) const;

    void AddActivityStatusLogs(StaStatusCode status, WaitReasonCode reason, Symbol attribute, double now);
    /// Closes the log at the end of the run.
    void AddLastActivityStatusLogs(double startTime, double period);
    /// Merges equal neighbours in the log, drops waits of no length, and returns a line for each entry left.
    List<std::string> CreateActivityStatusInfo();

    /// The conditions of the copy are not parsed yet. The map is needed only if there is an incidental process table.
    Ref<Placement> Clone(CpnModel& clonedModel,
                         const SlotMap<Symbol, Ref<IncidentalProcess>>& clonedIncProcesses = {}) const;
};

} // namespace quorvik::engine
