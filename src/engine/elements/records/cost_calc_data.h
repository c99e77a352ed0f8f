#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/symbol.h"
#include "engine/elements/records/process_data.h"

#include <string>

namespace quorvik::models {
class RenderingResult;
struct ProcessInfo;
} // namespace quorvik::models

namespace quorvik::engine {

class CpnModel;
class CpnToken;
class Station;

/// Collects what a run's costs are calculated from: each station's direct work, and the handling of every part on its
/// way from one process to the next. The model decides whether a run records at all.
class CostCalcData
{
public:
    // Conversion

    /// Registers a process; a second call for the same one changes nothing.
    void Create(Symbol processId, const List<Ptr<Station>>& stations);
    /// Enters the process as a predecessor of those of `nextProcessIds` that are registered.
    void SetProcess(Symbol processId, const List<Symbol>& nextProcessIds);

    // The run. What is not registered is not recorded.

    void SetStationProperty(Symbol processId, Symbol stationId, double workTime, int count);
    /// Ends the phase that began at the token's time stamp and stamps it anew. Only `Work` reads `processId`; the
    /// other phases count for the process that the part is bound for.
    void SetIndirectTime(CpnToken& token, double time, CostPhase phase, Symbol processId);
    static Ptr<WorkData> SelectDirectTime(ProcessData& data, Symbol stationId);
    static Ptr<IndirectTime> SelectIndirectTime(ProcessData& data, Symbol preProcessId);
    Ptr<ProcessData> FindProcess(Symbol processId) { return _procList.Find(processId); }

    // The end of the run

    /// Names the result record that receives the figures of a process.
    void SetProcessInfo(Symbol processId, Ref<models::ProcessInfo> info);
    /// Writes the figures into the process records, and first makes those if none was named.
    void OutputCostData(CpnModel& model, models::RenderingResult& result);
    /// The cost report.
    std::string ToString(CpnModel& model);

    /// The copy names no result records.
    CostCalcData Clone() const;

private:
    void createProcessInfos(CpnModel& model, models::RenderingResult& result);
    void outputCostProcessInfo(CpnModel& model, Symbol processId, const ProcessData& data);

    SlotMap<Symbol, ProcessData> _procList;
    SlotMap<Symbol, Ref<models::ProcessInfo>> _processInfos;
};

} // namespace quorvik::engine
