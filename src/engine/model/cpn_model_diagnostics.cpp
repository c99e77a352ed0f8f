// The run's progress as its output asks about it, and what a plug-in asks of a process's parts.
#include "engine/model/cpn_model.h"

#include "base/errors.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/orders/plan.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/kernel/cpn_token.h"

namespace quorvik::engine {

bool CpnModel::IsOverStartOutputLogTime(double time) const
{
    return OutStartTime() < 0.0 || time >= OutStartTime();
}

void CpnModel::CalcReportProgress(double time, double& percent, double& nextReportTime) const
{
    percent = time * 100.0 / Period();
    nextReportTime = (percent + 2.0) * Period() / 100.0;
}

bool CpnModel::IsSimutateFinishTime(double time, double& end) const
{
    if (!IsPastEnd(time))
        return false;
    end = Period();
    return true;
}

void CpnModel::outputFlowLog(SlotSet<Ref<CpnToken>>& tokens, bool all)
{
    outputTokenHistory(tokens);
    if (all) {
        outputTokenHistory(_partTokens);
        _instances.Clear();
    }
    tokens.Clear();
}

template <class Tokens>
void CpnModel::outputTokenHistory(const Tokens& /*tokens*/) const
{
}

void CpnModel::saveIsolatedStorage(std::string_view /*fileName*/, int /*fileMode*/, std::string_view /*text*/)
{
    throw Error("__ISError:The isolated storage of the application is not available.");
}

void CpnModel::outputActivityStatuses(double time)
{
    Pbom().OutputProcStatuses(time);
    _actManager->OutputActStatuses(time);
}

SlotMap<Symbol, int> CpnModel::GetProcessPartInfos(Symbol processId, Symbol targetId)
{
    SlotMap<Symbol, int> quantities;
    const Ptr<PbomNode> node = Pbom().Item(processId);
    if (!node)
        return quantities;
    const Symbol product = Pbom().InquireProcessProductName(processId);
    for (const Ref<Part>& part : node->OutputParts()) {
        // A part that leaves as a product goes to a shipping target; any other goes to the process that takes it.
        const bool goesThere = part->ProcessId.IsEmpty() ? part->IsFinal && Plan().HasShippingTable(product) &&
                                                               Plan().IsShippingTarget(product, targetId)
                                                         : part->ProcessId == targetId;
        if (goesThere)
            quantities.Set(part->Id, part->Quantity);
    }
    return quantities;
}

} // namespace quorvik::engine
