/*
 * Resolves a process id to the label under which outputs name it, and keeps that label for later
 * requests. An incidental process is first redirected to its parent, whose PBOM node then supplies
 * the product, id and name. Stored labels are not refreshed, so a model change after the first
 * request for an id does not show in its label.
 */
#include "engine/elements/records/process_labels.h"

#include "engine/elements/production/bom/part.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/elements/records/tool_manager.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {

namespace {

Symbol nameOf(OperateCode operation)
{
    switch (operation) {
    case OperateCode::TEMPORAL:
        return "TEMPORAL"_sym;
    case OperateCode::SET:
        return "SET"_sym;
    case OperateCode::RELEASE:
        return "RELEASE"_sym;
    default:
        return "NA"_sym;
    }
}

} // namespace

const ProcessLabel& ProcessLabels::Of(Symbol processId)
{
    if (const Ptr<ProcessLabel> known = _labels.Find(processId))
        return *known;
    return _labels.Add(processId, lookUp(processId));
}

ProcessLabel ProcessLabels::lookUp(Symbol processId) const
{
    const PBOM& bom = _model.Pbom();
    ProcessLabel label;
    label.MainProcessId = processId;

    if (const Ptr<IncidentalProcess> incidental = bom.InquireIncProcess(processId)) {
        label.MainProcessId = incidental->ParentProcess;
        label.IsIncidental = true;
        // Without tooling, both tooling fields keep their defaults. "NA" therefore means that
        // there is tooling, but with an operation that nameOf does not list.
        if (const Ref<Part>& tooling = incidental->Tooling) {
            label.Tooling = MakeRef<models::BaseInfo>(tooling->Id, _model.ToolManager().GetToolingName(tooling->Id));
            label.ToolingOperation = nameOf(incidental->Operation);
        }
    }

    // Searches by MainProcessId, not processId, so that an incidental process is shown under its
    // parent's name.
    const Ptr<PbomNode> node = bom.Item(label.MainProcessId);
    label.Process = node ? MakeRef<models::ProcessBaseInfo>(node->Product(), node->PrdProcId(), node->Name())
                         : MakeRef<models::ProcessBaseInfo>(""_sym, ""_sym, ""_sym);
    return label;
}

} // namespace quorvik::engine
