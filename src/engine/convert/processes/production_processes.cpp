#include "engine/convert/ids.h"
#include "engine/convert/processes/process_boms.h"
#include "models/document/document.h"

#include <algorithm>

namespace quorvik::engine::convert {

namespace {

void addFlowsOf(Conversion& conversion, const models::Project& project, Symbol layoutKey, SlotSet<KeyedFlow>& flows)
{
    for (const Ref<models::ProductionProcess>& flow : project.ProductionProcesses()) {
        flows.Add({flow.Get(), layoutKey});
        for (const Ref<models::Product>& product : flow->Products())
            conversion.HasProductionProcessProducts.Add(product.Get());
    }
}

} // namespace

bool tryCreateProductionProcesses(Conversion& conversion, const models::Project& project)
{
    SlotSet<KeyedFlow> flows;
    addFlowsOf(conversion, project, ""_sym, flows);
    // A disabled module takes part as well.
    for (const auto& [layout, module] : conversion.ModuleTable) {
        if (module->Project())
            addFlowsOf(conversion, *module->Project(), conversion.LayoutTable.At(layout), flows);
    }

    conversion.ProductionProcessList = List<KeyedFlow>(flows.begin(), flows.end());
    List<KeyedFlow>& flowList = conversion.ProductionProcessList;
    std::stable_sort(flowList.data(), flowList.data() + flowList.size(), [](const KeyedFlow& a, const KeyedFlow& b) {
        return CompareText(models::OrEmpty(a.first->Name()), models::OrEmpty(b.first->Name())) < 0;
    });
    return !conversion.ProductionProcessList.empty() && !conversion.HasProductionProcessProducts.IsEmpty();
}

void collectProductionProcessTable(const Conversion& conversion, ProcessTable& table)
{
    for (const auto& [flow, layoutKey] : conversion.ProductionProcessList) {
        for (const Ref<models::Process>& process : flow->Processes()) {
            if (!process->Product())
                continue;
            // A later copy under the same keys replaces an earlier one.
            table.GetOrAdd(ToSymbol(process->Product()->Name()))
                .Set(createUniqueProductionProcessId(layoutKey, *process), process.Get());
        }
    }
}

} // namespace quorvik::engine::convert
