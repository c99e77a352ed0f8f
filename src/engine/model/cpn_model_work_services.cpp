// The run-wide tables that no single element owns, and the questions that need several elements or the order book;
// the releases of orders are in cpn_model_releases.cpp.
#include "engine/model/cpn_model.h"

#include "base/errors.h"
#include "base/rounding.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/bom/product.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/input_plan.h"
#include "engine/elements/production/orders/load_control.h"
#include "engine/elements/production/orders/loading_plan.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/records/memory_room.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/elements/transport/devices/device_codes.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/kernel/cpn_token.h"
#include "engine/support/collection_tools.h"
#include "engine/support/part_tools.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace quorvik::engine {
namespace {

/// What a part in the plant costs at most, as measured with 300,000 bars waiting at a lathe: 1.2 KB with no logs,
/// 0.45 KB more in the part log and 1.8 KB more where its flow is logged with the parts that it was made of.
constexpr std::int64_t BYTES_A_PART = 1'200;
constexpr std::int64_t BYTES_A_PART_IN_THE_PART_LOG = 450;
constexpr std::int64_t BYTES_A_PART_WITH_ITS_ANCESTRY = 1'800;

// A template because devices and stations have separate status types that share these three names.
// Whatever is not one of the three counts as on duty.
template <class Status>
bool isOnDuty(Status status)
{
    return status != Status::Resting && status != Status::OutOfHours && status != Status::DayOff;
}

/// Whether an incidental process may still be called for when its parent's planned work is done.
bool outlastsParent(const IncidentalProcess& process)
{
    return process.StartCode == StartupCode::EndWork || process.StartCode == StartupCode::Frequency ||
           (process.PartStatusCode == PartStatusCode::Attach && process.IsLifeStartup());
}

} // namespace

void CpnModel::AddPartToken(CpnToken& token)
{
    // Each part costs the run a kilobyte or more; a lot of millions that flows in through a work of no time would
    // take all memory before the run could end.
    if (_partTokens.Count() >= _mostPartsInThePlant && !_partTokens.Contains(token))
        requireRoomForAnotherPart(token);
    // Entered only after the check above, so a part that is refused with an error is not left in
    // the table.
    _partTokens.Add(token.SelfRef());
    // RemoveToken does not touch this list, so it still names parts that have left the plant.
    if (Collects(models::ExecMode::PartIdTable))
        Tools::AddToDictionary(token.Name(), token.Id(), _partList);
}

std::int64_t CpnModel::bytesAPart() const
{
    // A run that keeps both the part log and the ancestry reckons with 1,200 + 450 + 1,800 = 3,450
    // bytes a part.
    std::int64_t perPart = BYTES_A_PART;
    if (Collects(models::ExecMode::PartLog))
        perPart += BYTES_A_PART_IN_THE_PART_LOG;
    if (KeepsPartAncestry())
        perPart += BYTES_A_PART_WITH_ITS_ANCESTRY;
    return perPart;
}

void CpnModel::fitPartsInto(std::int64_t bytes)
{
    // The bytes are room beyond the parts already held, so those are added on top: 1,000 parts
    // held and 12,000,000 bytes at 1,200 each allow 11,000. A negative room counts as none, and
    // the limit is then the present number of parts.
    _mostPartsInThePlant = _partTokens.Count() + std::max<std::int64_t>(0, bytes) / bytesAPart();
    _hasFittedParts = true;
}

void CpnModel::requireRoomForAnotherPart(const CpnToken& token)
{
    // A model that has not been fitted into the memory of its run, as one still being converted with the stocks of
    // its stations, measures the room once it holds many parts; in a room that the policy gives, the parts that it
    // holds take their share, as they will in each run.
    if (!_hasFittedParts) {
        if (_memoryRoom) {
            // Here the room covers the parts already held, so they are not added: 12,000,000 bytes
            // at 1,200 each allow 10,000 in all. In the other branch fitPartsInto adds them,
            // because the measured room is what is left beside them.
            _mostPartsInThePlant = RoomForRecords(*_memoryRoom) / bytesAPart();
            _hasFittedParts = true;
        } else {
            fitPartsInto(RoomForRecords(MemoryRoomOfProcess()));
        }
        // The limit has just been set, so the part may fit after all. Once fitted, the limit is
        // not measured again by this method, and the next call goes straight to the error.
        if (_partTokens.Count() < _mostPartsInThePlant)
            return;
    }
    throw Error(fmt::format("The plant would hold more than {} parts at once as pieces of {} come in; at most {} can "
                            "be in the memory that the run may have.",
                            _mostPartsInThePlant, token.PartName().Text(), _mostPartsInThePlant));
}

void CpnModel::AddKanbanToken(CpnToken& token)
{
    _kanbanTokens.push_back(token.SelfRef());
}

void CpnModel::RemoveToken(CpnToken& token)
{
    // Gives up the model's own reference to the token, so a caller that goes on using it needs one
    // of its own. Tokens of other types are in neither table and are left alone.
    if (token.Type() == CpnTokenType::Part)
        _partTokens.Remove(token);
    else if (token.Type() == CpnTokenType::Kanban)
        _kanbanTokens.Remove(&token);
}

void CpnModel::SetMoveDevices(CpnToken& token)
{
    // Adds the token without looking for an earlier entry, so each call should be matched by one
    // of RemoveMoveDevices.
    _moveTokens.push_back(token.SelfRef());
}

void CpnModel::RemoveMoveDevices(CpnToken& token)
{
    _moveTokens.Remove(&token);
}

int CpnModel::SetParallelWorKUnits(WorkUnit& unit, int group)
{
    // A negative group asks for a new one: if the index stands at 4, the unit opens group 4 and
    // the next new group is 5. The number is returned so that partners can join with it.
    if (group < 0)
        group = _parallelWorkIndex++;
    Tools::AddToDictionary(group, unit, _parallelWorkTable);
    return group;
}

int CpnModel::OpenParallelWork(WorkUnit& unit, int need)
{
    // Passing -1 forces a new group, so the need is recorded for a number that no other work has.
    // Groups opened through SetParallelWorKUnits alone have no need, and ParallelWorkNeed answers
    // with nothing for them.
    const int group = SetParallelWorKUnits(unit, -1);
    _parallelWorkNeeds.Set(group, need);
    return group;
}

std::optional<int> CpnModel::ParallelWorkNeed(int group) const
{
    const Ptr<const int> need = _parallelWorkNeeds.Find(group);
    return need ? std::optional<int>(*need) : std::nullopt;
}

void CpnModel::RemoveParallelWorkTable(int group, WorkUnit& unit)
{
    Tools::RemoveFromDictionary(group, unit, _parallelWorkTable);
    // The need belongs to the whole group and goes only when its last unit has left; while
    // partners remain, it must stay readable.
    if (!_parallelWorkTable.Contains(group))
        _parallelWorkNeeds.Remove(group);
}

bool CpnModel::ContainsParallelWorkUnit(int group, WorkUnit& unit) const
{
    return Tools::Contains(group, unit, _parallelWorkTable);
}

int CpnModel::CountParallelWorkUnits(int group) const
{
    const auto units = _parallelWorkTable.Find(group);
    return units ? units->Count() : 0;
}

int CpnModel::CountParallelWorkStarters(int group) const
{
    const auto units = _parallelWorkTable.Find(group);
    // Units that take a later share are left out: of three units, one of them with a later share,
    // two are starters. An unknown group gives 0.
    return units ? static_cast<int>(
                       std::ranges::count_if(*units, [](Ptr<WorkUnit> unit) { return !unit->TakesLaterShare(); }))
                 : 0;
}

bool CpnModel::IsCompletedParallelWork(int group) const
{
    const auto units = _parallelWorkTable.Find(group);
    // A group that is not in the table counts as completed; otherwise all of its units must be
    // staying for the parts of their partners.
    return !units || std::ranges::all_of(*units, [](Ptr<WorkUnit> unit) { return unit->StaysForPartnerParts(); });
}

void CpnModel::ReEvaluateParallelWorkTransition(int group, int count, WorkUnit& unit)
{
    const auto units = _parallelWorkTable.Find(group);
    // Acts only when the number of starters equals the count exactly. With a count of 3, the first
    // two starters to join cause nothing and the third wakes its partners.
    if (!units || CountParallelWorkStarters(group) != count)
        return;
    bool sendsWorkers = false;
    for (const Ptr<WorkUnit> partner : *units) {
        // The unit that triggers this is left out; only its partners are queued.
        if (partner == &unit)
            continue;
        QueueEvaluateTransition(*partner->WorkingTransition());
        const Ptr<const Placement> placement = partner->WorkInfo().Place;
        // A partner whose placement has an assigned device activity also needs people, so its
        // station is reported to the activity manager.
        if (placement && placement->DevActivity && placement->DevActivity->Assign()) {
            _actManager->SetStationActivity(*partner->Owner());
            sendsWorkers = true;
        }
    }
    // The dispatch is evaluated once, after the stations of all such partners have been reported,
    // and not once for each partner.
    if (sendsWorkers)
        EvaluateDevControllerDispatchTransition();
}

void CpnModel::ReEvaluateParallelWorkTransition(int group, WorkUnit& unit, CpnTransition& transition)
{
    const auto units = _parallelWorkTable.Find(group);
    if (!units)
        return;
    // Unlike the overload with a count, this one looks at no number of starters and ties the
    // partners' evaluation to the firing of the given transition.
    for (const Ptr<WorkUnit> partner : *units) {
        if (partner != &unit)
            partner->WorkingTransition()->EvaluateAfterFiring(transition);
    }
}

bool CpnModel::IsSatisfyPlaceAssignment(Placement& placement, double time, WaitReasonCode& reason) const
{
    const Ptr<Assignment> assignment = placement.ActivityAssignment();
    if (!assignment)
        return true;
    for (const Ref<AssignElement>& element : assignment->Elements) {
        if (!isSatisfyHeadcount(*assignment, *element, time)) {
            // The reason only ever rises, so a higher one that the caller already has is kept. If
            // every element is satisfied, the reason is left as it was.
            reason = std::max(reason, WaitReasonCode::NoWorkers);
            return false;
        }
    }
    return true;
}

bool CpnModel::isSatisfyHeadcount(Assignment& assignment, AssignElement& element, double time)
{
    // The number still needed runs on from group to group, so groups fill a requirement together:
    // for 3 people, two members of one group leave 1, and one member of the next completes it.
    // Groups that are not operating at this time add nothing.
    int needed = element.Requirement;
    for (const Ptr<WorkingHourGroup> group : element.Groups) {
        double nextChange = 0.0;
        if (group->GetCurrentStatus(time, nextChange) != CalendarStatus::OPERATE)
            continue;
        const auto members = assignment.GetAssignedGroupMember(group);
        if (members && isExistEnableWorkingMember(*members, needed))
            return true;
    }
    return false;
}

bool CpnModel::isExistEnableWorkingMember(const List<Ptr<Device>>& members, int& needed)
{
    for (const Ptr<Device> member : members) {
        // Null members do not count. If the list runs out first, the caller keeps the lowered
        // number for its next group.
        if (member && --needed <= 0)
            return true;
    }
    return false;
}

double CpnModel::GetDeviceWakeupTime(Assignment& assignment, double time)
{
    std::optional<double> earliest;
    for (const auto& [group, members] : assignment.GroupMembers) {
        double nextChange = 0.0;
        // Only groups that are off duty now and change later than the given time matter. At time
        // 100, with one group off until 500 and another until 300, the answer is 300; with no such
        // group it is -1.0.
        if (!IsOperationTimeStatus(group->GetCurrentDeviceStatus(time, nextChange)) && nextChange > time)
            earliest = std::min(earliest.value_or(nextChange), nextChange);
    }
    return earliest.value_or(-1.0);
}

bool CpnModel::IsOperationTimeStatus(DeviceStatusCode status)
{
    return isOnDuty(status);
}

bool CpnModel::IsOperationTimeStatus(StationStatusCode status)
{
    return isOnDuty(status);
}

bool CpnModel::IsCompletedSchedule(Symbol stationId, Symbol processId, double time) const
{
    return isCompletedSchedule(processId, GetSelectedProcessUnitsCount(stationId, processId), time);
}

bool CpnModel::IsCompletedSchedule(const Station& station, Symbol processId, double time) const
{
    return isCompletedSchedule(processId, station.CountSelectProcessUnits(processId), time);
}

bool CpnModel::isCompletedSchedule(Symbol processId, int selectingUnits, double time) const
{
    // Asked at most of a unit's choices, so the bill is reached here without the call that others make.
    const PBOM& bill = _engBom->Pbom();
    // An incidental process has no plan of its own here, so the question is put to its parent. One
    // that may outlast its parent is reported as not completed before the parent's plan is looked
    // at.
    Symbol plannedId = processId;
    if (const Ptr<IncidentalProcess> incidental = bill.InquireIncProcess(processId)) {
        if (outlastsParent(*incidental))
            return false;
        plannedId = incidental->ParentProcess;
    }
    const Ptr<PbomNode> node = bill.Item(plannedId);
    // Any one of three is enough: the bill has no such process, its node is completed with the
    // units that are selecting counted in, or the loading plan has nothing more for it at this
    // time.
    return !node || node->IsCompleted(selectingUnits, true) || _loadPlan->IsCompletedPlan(plannedId, time);
}

int CpnModel::GetSelectedProcessUnitsCount(Symbol stationId, Symbol processId) const
{
    const Ptr<WorkStation> station = GetWorkStation(stationId);
    // An unknown station counts as having no units, so the caller needs no check of its own.
    return station ? station->CountSelectProcessUnits(processId) : 0;
}

int CpnModel::GetSelectedIncProcessUnitsCount(Symbol stationId, Symbol processId, int code) const
{
    const Ptr<WorkStation> station = GetWorkStation(stationId);
    return station ? station->CountSelectStartUpIncProcessUnits(processId, code) : 0;
}

double CpnModel::GetProductionRate(Symbol processId, int orderIndex) const
{
    return _isBatchProcessingForEachOrder ? _engBom->GetBatchProcessRate(processId, orderIndex)
                                          : _engBom->GetProcessRate(processId, orderIndex);
}

int CpnModel::CalculateProductionOfPart(int count, double rate, bool isAlwaysScaled)
{
    constexpr double LARGEST_PARTIAL_RATE = 0.999;
    // Rates up to 0.999 scale the count and round up: 10 at 0.25 is 2.5 and gives 3. Above that
    // the count is returned unchanged, so 10 at a rate of 2 stays 10, unless scaling is forced,
    // which gives 20.
    return isAlwaysScaled || rate <= LARGEST_PARTIAL_RATE ? CeilingToInt(count * rate) : count;
}

void CpnModel::InitializeProcessProduction()
{
    Pbom().InitializeProcessProduction();
}

void CpnModel::SetStartTime(Symbol processId, Symbol loadCtrlId, double time)
{
    // A process in the loading plan keeps its start time at the load control, any other at the
    // bill. SetEndTime makes the same split, and the two must agree or start and end would be kept
    // in different places.
    if (_loadPlan->IsRegisteredProcess(processId))
        _loadPlan->SetLoadStartTime(loadCtrlId, time);
    else
        _engBom->Pbom().SetStartTime(processId, time);
}

void CpnModel::SetEndTime(const WorkInfo& work, double time)
{
    // The end belongs to the previous process of the work, and the check uses its id as well. If
    // the process is registered but its load control is not found, no end time is recorded.
    if (!_loadPlan->IsRegisteredProcess(work.PreviousProcessId))
        _engBom->Pbom().SetEndTime(work.PreviousProcessId, time);
    else if (const Ptr<LoadControl> control = _loadPlan->Item(work.LoadCtrlId))
        control->SetEndTime(time);
}

void CpnModel::SetStationRoutedPart(CpnToken& token, Ptr<Station> station)
{
    if (station)
        station->AddRoutedPart(token);
}

void CpnModel::SetTargetToActivityManager(Station& station)
{
    _actManager->SetStationActivity(station);
}

const List<Ptr<Activity>>& CpnModel::GetSameAssetActivities(int index) const
{
    return _actManager->InquireSameAssetActivities(index);
}

int CpnModel::GetLotSizeOfInputOrder(int orderIndex) const
{
    return Plan().InquireLotSize(orderIndex);
}

void CpnModel::GetLoadingParameters(LoadControl& control, List<Symbol>& preProcIds, List<Ref<Part>>& inputParts,
                                    List<Ref<Part>>& dummyParts) const
{
    // The process of the control must be in the bill, since its node is used without a check.
    for (const Ptr<PbomNode> supplier : Pbom().Item(control.ProcessId)->InNodes()) {
        if (_loadPlan->IsExistEarlyPlan(control.SerialId, supplier->Id(), control.PlanedTime))
            preProcIds.push_back(supplier->Id());
        // A supplier with an early plan gives input parts, any other gives dummy parts. The list
        // is asked rather than the plan, so a supplier that the caller has already put in counts
        // as an input too.
        List<Ref<Part>>& parts = preProcIds.Contains(supplier->Id()) ? inputParts : dummyParts;
        for (const Ref<Part>& part : supplier->OutputParts()) {
            // A supplier may also make parts for other processes, and those are left out.
            if (part->ProcessId == control.ProcessId)
                parts.push_back(part);
        }
    }
    // The three lists are the caller's and are only added to, never cleared; the control gets them
    // once all suppliers have been sorted.
    control.SetParams(inputParts, dummyParts, preProcIds);
}

} // namespace quorvik::engine
