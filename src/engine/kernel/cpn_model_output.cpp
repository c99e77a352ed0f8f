// The periodic samples and the completion of the result.
#include "engine/kernel/cpn_model.h"

#include "base/not_built.h"

namespace quorvik::engine {

using models::ExecMode;

void CpnModel::OutputReactorResult(double /*eventTime*/, double& /*clock*/, bool& /*isChanged*/)
{
    if (Collects(ExecMode::PartLog | ExecMode::StatusLog) || isRequiredStatisticalData())
        NotBuilt("CpnModel::OutputReactorResult");
}

void CpnModel::OutputRenderingResult(double endTime)
{
    creatreBaseResult(endTime);
    if (Collects(ExecMode::All))
        NotBuilt("CpnModel::OutputRenderingResult");
}

void CpnModel::outputReactorFlowLog(SlotSet<Ref<CpnToken>>& /*tokens*/, bool /*isLast*/)
{
    NotBuilt("CpnModel::outputReactorFlowLog");
}

} // namespace quorvik::engine
