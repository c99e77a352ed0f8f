#pragma once

#include "base/ptr.h"
#include "base/ref.h"
#include "base/symbol.h"
#include "engine/elements/production/work_units/work_codes.h"
#include "engine/elements/transport/dispatch/activity_codes.h"

#include <optional>

namespace quorvik::engine {

class CpnModel;
class Part;
class Placement;

/// A set-up, tool change or similar step that a unit does for the sake of a main process.
class IncidentalProcess
{
public:
    IncidentalProcess(Symbol id, Ref<Placement> place, Ref<Part> tooling, engine::PartStatusCode partStatusCode,
                      StartupCode startCode, std::optional<int> conditionValue, OperateCode operation,
                      Symbol parentProcess);

    Symbol Id;
    Symbol ParentProcess;
    Ref<Part> Tooling; ///< The tooling master's id and name and the number handled; empty when there is none.
    Ref<Placement> Place;
    OperateCode Operation;
    engine::PartStatusCode PartStatusCode;
    StartupCode StartCode;
    std::optional<int> ConditionValue; ///< For StartupCode::Frequency: every how many executions.

    IncProcessKey Key() const { return {PartStatusCode, StartCode}; }

    /// Whether it may begin now and, if `breakTime` lies ahead, end before then. Raises `reason` when not.
    bool IsSatisfyPlaceCondition(double now, double breakTime, WaitReasonCode& reason) const;
    Ptr<Placement> SelectPlacement(double now, double breakTime, WaitReasonCode& reason) const;

    bool IsSameCondition(StartupCode code) const { return StartCode == code; }
    /// Whether the main process follows it.
    bool IsStartOrChangeStartup() const;
    /// Whether it follows a finished main process.
    bool IsFinishedStartup() const;
    /// Whether the wear of a tooling calls for it.
    bool IsLifeStartup() const
    {
        return StartCode == StartupCode::LifeIsShort || StartCode == StartupCode::LifeIsUsedup;
    }

    Ref<IncidentalProcess> Clone(CpnModel& clonedModel) const;
};

} // namespace quorvik::engine
