/*
 * Gathers cost figures by process while a run goes on. Create must come first for a process,
 * because the later calls look it up and drop their figure when it is missing. Work is added up
 * per station. Handling is kept as single durations, filed under the process a part is bound for
 * and, within it, the process it came from.
 */
#include "engine/elements/records/cost_calc_data.h"

#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/stations/station.h"
#include "engine/kernel/cpn_token.h"

namespace quorvik::engine {

void CostCalcData::Create(Symbol processId, const List<Ptr<Station>>& stations)
{
    if (_procList.Contains(processId))
        return;
    ProcessData& data = _procList.Add(processId, {});
    for (const Ptr<Station> station : stations)
        data.AddStation(station->Id());
}

void CostCalcData::SetProcess(Symbol processId, const List<Symbol>& nextProcessIds)
{
    for (const Symbol nextId : nextProcessIds)
        if (const Ptr<ProcessData> next = _procList.Find(nextId))
            next->AddPreProcess(processId);
}

void CostCalcData::SetStationProperty(Symbol processId, Symbol stationId, double workTime, int count)
{
    const Ptr<ProcessData> data = _procList.Find(processId);
    if (const Ptr<WorkData> work = data ? SelectDirectTime(*data, stationId) : nullptr) {
        work->WorkTime += workTime;
        work->OutputCount += count;
    }
}

void CostCalcData::SetIndirectTime(CpnToken& token, double time, CostPhase phase, Symbol processId)
{
    const PartInfo& part = *token.PartItem();
    // Work is filed under the caller's process, the other phases under the part's next one.
    const Symbol key = phase == CostPhase::Work ? processId : part.PostProcess();
    const Ptr<ProcessData> data = key.IsEmpty() ? nullptr : _procList.Find(key);
    if (!data)
        return;

    // A token stamped 10 and handled at 14 adds a duration of 4 and leaves with stamp 14.
    if (const Ptr<IndirectTime> times = SelectIndirectTime(*data, part.PreProcess()))
        times->TimesOf(phase).push_back(time - token.Time());
    // The stamp moves even when no entry matches the predecessor, so the next phase is still
    // measured from here.
    token.SetTime(time);
}

Ptr<WorkData> CostCalcData::SelectDirectTime(ProcessData& data, Symbol stationId)
{
    for (WorkData& work : data.Works)
        if (work.Station == stationId)
            return work;
    return nullptr;
}

Ptr<IndirectTime> CostCalcData::SelectIndirectTime(ProcessData& data, Symbol preProcessId)
{
    for (IndirectTime& times : data.Times)
        if (times.PreProcess == preProcessId)
            return times;
    return nullptr;
}

CostCalcData CostCalcData::Clone() const
{
    CostCalcData clone;
    clone._procList = _procList;
    return clone;
}

} // namespace quorvik::engine
