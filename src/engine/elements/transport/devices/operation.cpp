/*
 * Sets up the operations of a device and answers how long a part takes to load and whether a load
 * is complete.
 */
#include "engine/elements/transport/devices/operation.h"

#include "engine/elements/production/work_units/work.h"
#include "engine/kernel/cpn_token.h"
#include "engine/support/part_tools.h"

#include <algorithm>

namespace quorvik::engine {

WorkOperation::WorkOperation(engine::TaskCode task, Symbol processId, Symbol workPlace, int unitIndex)
    : Operation(task), ProcessId(processId), WorkPlace(workPlace), UnitIndex(unitIndex)
{
}

LoadOperation::LoadOperation(engine::TaskCode task, Symbol preProcId, Symbol postProcId, Symbol loadPlace,
                             const List<Ref<Work>>& loadParts)
    : Operation(task), PreProcId(preProcId), PostProcId(postProcId), LoadPlace(loadPlace), LoadParts(loadParts)
{
}

double LoadOperation::GetLoadingTime(Ptr<const CpnToken> part) const
{
    const Ptr<Work> work = part ? Tools::SelectWork(LoadParts, part->Name()) : nullptr;
    return work ? work->Time : 0.0;
}

bool LoadOperation::IsFinished(const SlotMap<Symbol, int>& handledCounts) const
{
    // Each work is held against its own count: with quantities 2 and 1 and counts 2 and 0 the load
    // goes on. A negative quantity keeps it open for good, and a load without works is finished at
    // once.
    return std::all_of(LoadParts.begin(), LoadParts.end(), [&](const Ref<Work>& work) {
        return work->Quantity >= 0 && handledCounts.ValueOr(work->Id) >= work->Quantity;
    });
}

MoveViaOperation::MoveViaOperation(int viaPoint, Symbol goalPlaceId)
    : Operation(engine::TaskCode::MOVE), ViaPoint(viaPoint), GoalPlaceId(goalPlaceId)
{
}

} // namespace quorvik::engine
