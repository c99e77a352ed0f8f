/*
 * Decides whether a set-up step may begin at its placement and tells by its start code on which
 * side of the main process it falls. SelectPlacement runs the time check and hands out the
 * placement only when that passes; otherwise the caller gets null and a raised reason.
 */
#include "engine/elements/production/work_units/incidental_process.h"

#include "engine/elements/production/bom/part.h"
#include "engine/elements/production/work_units/cycletime.h"
#include "engine/elements/production/work_units/placement.h"

namespace quorvik::engine {

IncidentalProcess::IncidentalProcess(Symbol id, Ref<Placement> place, Ref<Part> tooling,
                                     engine::PartStatusCode partStatusCode, StartupCode startCode,
                                     std::optional<int> conditionValue, OperateCode operation, Symbol parentProcess)
    : Id(id), ParentProcess(parentProcess), Tooling(std::move(tooling)), Place(std::move(place)), Operation(operation),
      PartStatusCode(partStatusCode), StartCode(startCode), ConditionValue(conditionValue)
{
}

bool IncidentalProcess::IsSatisfyPlaceCondition(double now, double breakTime, WaitReasonCode& reason) const
{
    // The start time is tested first, so a step that is too early reports UnfulfilledTI even when
    // a break is also in the way.
    if (Place->StartTime > now)
        RaiseWaitReason(reason, WaitReasonCode::UnfulfilledTI);
    else if (breakTime > now && now + Place->Cycletime->Mean >= breakTime)
        RaiseWaitReason(reason, WaitReasonCode::UnfulfilledFinishCondition);
    else
        return true;
    return false;
}

Ptr<Placement> IncidentalProcess::SelectPlacement(double now, double breakTime, WaitReasonCode& reason) const
{
    return IsSatisfyPlaceCondition(now, breakTime, reason) ? Place.Get() : nullptr;
}

bool IncidentalProcess::IsStartOrChangeStartup() const
{
    return StartCode != StartupCode::NA && StartCode != StartupCode::EndWork && StartCode != StartupCode::Frequency;
}

bool IncidentalProcess::IsFinishedStartup() const
{
    // Attaching a worn tooling's replacement also passes IsStartOrChangeStartup, so the two tests
    // do not exclude each other.
    return StartCode == StartupCode::EndWork || StartCode == StartupCode::Frequency ||
           (IsLifeStartup() && PartStatusCode == engine::PartStatusCode::Attach);
}

Ref<IncidentalProcess> IncidentalProcess::Clone(CpnModel& clonedModel) const
{
    // The copy constructor shares Place and Tooling with the source; the lines below replace them
    // so that the copy owns its own.
    auto copy = MakeRef<IncidentalProcess>(*this);
    if (Place)
        copy->Place = Place->Clone(clonedModel);
    if (Tooling)
        copy->Tooling = Tooling->Clone();
    return copy;
}

} // namespace quorvik::engine
