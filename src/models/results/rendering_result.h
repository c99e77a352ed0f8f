#pragma once

#include "base/list.h"
#include "base/slot_map.h"
#include "base/symbol.h"
#include "models/results/base_result.h"
#include "models/results/exec_mode.h"
#include "models/results/id_text.h"
#include "models/results/layout_info.h"
#include "models/results/lead_time_info.h"
#include "models/results/logs.h"
#include "models/results/part_log_series.h"
#include "models/results/running_status.h"
#include "models/results/standstill.h"
#include "models/results/summary_result.h"

#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

namespace quorvik::models {

class RenderingResult;

/// How far a run has come.
struct RenderingEventArgs
{
    double Time = 0;
    models::RunningStatus RunningStatus = models::RunningStatus::Waiting;
};

/// The subscribers to a run's progress. Any thread may add and remove; handlers are called on the run's thread.
class ProgressEvent
{
public:
    using Handler = std::function<void(const RenderingResult& sender, RenderingEventArgs args)>;

    /// Returns the number under which the handler can be removed.
    int Add(Handler handler);
    /// A notification that is already under way may still reach the handler.
    void Remove(int subscription);
    void Raise(const RenderingResult& sender, RenderingEventArgs args) const;

private:
    mutable std::mutex _mutex;
    SlotMap<int, Handler> _handlers;
    int _lastSubscription = 0;
};

/// Everything that one simulation run (a "rendering") hands back.
///
/// The run's thread fills it and others read it once the run has ended. Until then they may only subscribe and cancel.
class RenderingResult
{
public:
    explicit RenderingResult(models::ExecMode mode) : ExecMode(mode) {}
    virtual ~RenderingResult() = default;

    void SetSeed(int seed) { Seed = seed; }
    /// Whether the run left figures to look at: it completed, or its factory stood still.
    bool HasFigures() const { return RunningStatus == models::RunningStatus::Completed || CameToAStandstill; }
    /// Whether the run collects at least one of these outputs.
    bool Collects(models::ExecMode outputs) const { return HasAnyFlag(ExecMode, outputs); }
    /// With several layouts, the reports name the layout of each element.
    bool IsMultiLayout() const { return Layouts.Count() > 1; }

    /// Tells the subscribers the simulated time and the current state.
    void NotifyMessageReceived(double time) const { MessageReceived.Raise(*this, {time, RunningStatus}); }
    void Cancel() { _cancellation.request_stop(); }
    std::stop_token CancellationToken() const { return _cancellation.get_token(); }

    models::ExecMode ExecMode;
    int Seed = 0;
    models::RunningStatus RunningStatus = models::RunningStatus::Waiting;
    /// Why the run was aborted.
    std::optional<std::string> Message;
    /// Set with `Aborted` when the factory stood still before its goals were met, nothing that could still happen
    /// being left. No fault of the program: its figures are complete, and `Message` says what waits for what.
    bool CameToAStandstill = false;
    /// With `CameToAStandstill`, what stood still, for a reader to word in its own language. A run that completed at
    /// the end of its period with its goals unmet has one too, marked `PeriodEnded`, so that the shortfall is told.
    std::optional<models::Standstill> Standstill;
    /// Wall-clock milliseconds.
    double ConvertTime = 0;
    /// Wall-clock milliseconds.
    double RenderingTime = 0;
    /// The project's name.
    std::optional<std::string> Project;
    /// Absent until the run has ended.
    std::optional<models::BaseResult> BaseResult;
    /// Per layout id, in time order.
    SlotMap<Symbol, PartLogSeries> PartLogs;
    /// Per layout id, in time order.
    SlotMap<Symbol, List<StatusLog>> StatusLogs;
    List<LayoutInfo> Layouts;
    SummaryResult Summary;
    /// Per layout id and then per personal id.
    SlotMap<Symbol, SlotMap<IdText, List<PartFlowLog>>> FlowLogs;
    List<LeadTimeInfo> LeadTimes;
    /// Per part, the personal ids of its instances.
    SlotMap<Symbol, List<IdText>> PartIdTable;
    /// Keyed by the products that only go into other products.
    SlotMap<Symbol, List<Symbol>> IntermidiateProductTable;
    /// Part of the exported form; no run adds to it.
    SlotMap<Symbol, List<std::string>> Warnnings;
    ProgressEvent MessageReceived;

private:
    std::stop_source _cancellation;
};

} // namespace quorvik::models
