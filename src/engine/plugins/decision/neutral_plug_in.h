#pragma once

#include "engine/plugins/contracts/i_agent_plug_in.h"

namespace quorvik::engine {

/// The answers of a decision plug-in to the questions it has no say in: it takes nothing, objects to nothing, asks
/// for no wake-up and writes no report. A plug-in overrides what it decides.
class NeutralPlugIn : public IAgentPlugIn
{
public:
    Tokens SelectPartsLogic(IModel& /*model*/, IAgent& /*agent*/, Symbol /*stationId*/,
                            const TokensByPart& /*offered*/) override
    {
        return {};
    }
    List<Tokens> SelectGroupPartLogic(IModel& /*model*/, IAgent& /*agent*/, Symbol /*stationId*/,
                                      const TokensByPart& /*offered*/) override
    {
        return {};
    }
    Tokens SelectProductLogic(IModel& /*model*/, IAgent& /*agent*/, Symbol /*stationId*/,
                              const Tokens& /*offered*/) override
    {
        return {};
    }
    bool IsSatisfyCondition(IAgent& /*agent*/, IStation& /*station*/) override { return true; }
    /// Leaves the next time as it came.
    bool IsExecuteEventTime(IAgent& /*agent*/, Symbol /*stationId*/, double /*now*/, double& /*nextTime*/) override
    {
        return true;
    }
    std::optional<std::string> OutputResult() override { return std::nullopt; }
};

} // namespace quorvik::engine
