#pragma once

#include "base/list.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/symbol.h"
#include "models/results/base_info.h"
#include "models/results/id_text.h"

namespace quorvik::models {

/// The status codes of plug-in agents start here; those of stations and devices lie below.
inline constexpr int FIRST_PLUG_IN_STATUS = 100;

/// One stretch of time that a station, an asset or a tool spent in one status.
struct StatusInfo
{
    int Status = 0;
    /// How many executions the stretch covers.
    int ExecutedNumber = 0;
    /// Qualifies the status, as a wait reason does.
    Symbol Attribute;
    double SpanTime = 0;
    Symbol Place;
    /// May be empty. The records of one element share it, as they do `Tooling`.
    Ref<ProcessBaseInfo> Process;
    IdText Order;
    bool IsToolingActivity = false;
    Ref<BaseInfo> Tooling;
    Symbol ToolingOperation;
    SlotMap<Symbol, int> LoadedParts;
    List<Symbol> DeviceIds;
};

} // namespace quorvik::models
