#pragma once

#include "engine/elements/transport/agents/conveyor_unit.h"

namespace quorvik::engine {

/// A unit of a conveyor that keeps its parts in the order they came on: input units number the parts, wait units let
/// only the oldest on, and output units strike them off.
class FifoConveyorUnit : public ConveyorUnit
{
public:
    using ConveyorUnit::ConveyorUnit;
    FifoConveyorUnit(const FifoConveyorUnit& source, CpnModel& model, AgentNode& node, Ptr<BaseAgent> agent);

    Ptr<AgentUnit> Clone(CpnModel& model, AgentNode& node, Ptr<BaseAgent> agent) const override;

    CpnGuardCode LoadingGuard(CpnTransition& transition, double time) override;
    CpnGuardCode UnloadingGuard(CpnTransition& transition, double time) override;
    Ptr<CpnToken> selectLoadPart(CpnPlace& place) override;
    Ptr<CpnToken> getPartToken(CpnPlace& place, Symbol partId, const AgentWork& work) override;

protected:
    void createLoadUnloadUnitCpnElement(CpnPlace& nodePlace) override;
};

} // namespace quorvik::engine
