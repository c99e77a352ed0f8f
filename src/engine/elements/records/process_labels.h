#pragma once

#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/symbol.h"
#include "models/results/base_info.h"

namespace quorvik::engine {

class CpnModel;

/// How the outputs name a process.
struct ProcessLabel
{
    /// For an incidental process, the process that it serves.
    Symbol MainProcessId;
    /// The project's id, the name and the product of that process; they are empty symbols when it is unknown.
    Ref<models::ProcessBaseInfo> Process;
    bool IsIncidental = false;
    /// The tools that an incidental process handles, if any, and what it does with them.
    Ref<models::BaseInfo> Tooling;
    Symbol ToolingOperation;
};

/// Looks each process up once, for the many records that name it.
class ProcessLabels
{
public:
    explicit ProcessLabels(CpnModel& model) : _model(model) {}

    const ProcessLabel& Of(Symbol processId);

private:
    ProcessLabel lookUp(Symbol processId) const;

    CpnModel& _model;
    SlotMap<Symbol, ProcessLabel> _labels;
};

} // namespace quorvik::engine
