#pragma once

#include "base/list.h"
#include "base/symbol.h"
#include "engine/elements/production/bom/part_array.h"

#include <optional>
#include <utility>

namespace quorvik::engine {

/// One planned load of serial production: so many outputs of a process, due at a time.
struct LoadControl
{
    bool IsCompleted() const { return OutputNo + ReserveNo >= RequireNo; }

    void SetParams(PartList inputParts, PartList dummyParts, List<Symbol> preProcIds)
    {
        InputParts = std::move(inputParts);
        DummyParts = std::move(dummyParts);
        PreProcIds = std::move(preProcIds);
    }

    /// Only the first end at which the load is complete counts.
    void SetEndTime(double time)
    {
        if (IsCompleted() && !EndTime)
            EndTime = time;
    }

    Symbol Id;
    Symbol SerialId;
    Symbol ProcessId;
    PartArray InputParts;
    PartArray DummyParts;
    double PlanedTime = 0;
    int RequireNo = 0;
    List<Symbol> PreProcIds;
    std::optional<double> StartTime;
    std::optional<double> EndTime;
    int OutputNo = 0;
    int ReserveNo = 0;
};

} // namespace quorvik::engine
