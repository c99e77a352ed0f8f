/*
 * Gathers the production flows of a project and of its layout modules into one name-sorted list on
 * the conversion, then checks that list and builds a lookup table from it.
 * tryCreateProductionProcesses has to run first, because the two checks and the table read
 * ProductionProcessList without filling it. The checks return nothing and report a problem by
 * throwing an Error whose text is meant for the project's user. Each list entry pairs a flow with
 * a layout key, and the ids in the table are built from that key and the process.
 */
#include "base/collation.h"
#include "engine/convert/ids.h"
#include "engine/convert/processes/flow_lookups.h"
#include "engine/convert/processes/process_boms.h"
#include "engine/elements/production/stations/station.h"
#include "engine/model/cpn_model.h"
#include "models/document/document.h"

#include <algorithm>
#include <tuple>

namespace quorvik::engine::convert {

namespace {

// The layout key is part of the set's element, so one flow reached under two layout keys makes two
// entries. Its products are noted by pointer alone, without the layout.
void addFlowsOf(Conversion& conversion, const models::Project& project, Symbol layoutKey, SlotSet<KeyedFlow>& flows)
{
    for (const Ref<models::ProductionProcess>& flow : project.ProductionProcesses()) {
        flows.Add({flow.Get(), layoutKey});
        for (const Ref<models::Product>& product : flow->Products())
            conversion.HasProductionProcessProducts.Add(product.Get());
    }
}

} // namespace

// Flows alone are not enough for true: the set of products that have a flow must hold something
// too, so a project whose flows list no products answers false.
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
    // Flows can share a name, as one flow under two layout keys does, and the stable sort keeps
    // such entries in the order the set gave them. The order matters later: requireProductIsMade
    // names the first fitting flow in its error.
    std::stable_sort(flowList.data(), flowList.data() + flowList.size(), [](const KeyedFlow& a, const KeyedFlow& b) {
        return CompareText(models::OrEmpty(a.first->Name()), models::OrEmpty(b.first->Name())) < 0;
    });
    return !conversion.ProductionProcessList.empty() && !conversion.HasProductionProcessProducts.IsEmpty();
}

// Throws at the first unsound line, so one call reports one problem even when there are several.
void requireSoundLines(const Conversion& conversion)
{
    // Only the limit on pieces depends on this; the check of the destination applies in batch
    // processing too.
    const bool countsPieces = !conversion.Model.IsBatchProcessingForEachOrder();
    for (const auto& [flow, layoutKey] : conversion.ProductionProcessList) {
        for (const Ref<models::Process>& process : flow->Processes()) {
            const std::string where =
                fmt::format("{} in {}", models::OrEmpty(process->Name()), models::OrEmpty(flow->Name()));
            // The first element is written out as a tuple to fix the element type, and the bare
            // braces of the second convert to it. Inputs and Outputs must therefore have the same
            // type.
            for (const auto& [lines, kind, verb] :
                 {std::tuple(&process->Inputs(), "input", "takes"), {&process->Outputs(), "output", "gives"}}) {
                for (const Ref<models::InOut>& line : *lines) {
                    if (line->DestValue() && !line->Destination())
                        throw Error(fmt::format("The \"dest\" \"{}\" of an {} of {} names no process.",
                                                line->DestValue().value(), kind, where));
                    for (const Ref<models::Material>& material : line->Materials()) {
                        // A material without a quantity counts as 0 pieces. A quantity equal to
                        // the limit passes and one piece more throws.
                        const int quantity = material->Quantity().value_or(0);
                        if (countsPieces && quantity > Station::MOST_PIECES_AT_ONCE)
                            throw Error(fmt::format("The {} of {} {} {} pieces of {} at once; at most {} can be.", kind,
                                                    where, verb, quantity, partOf(*material).second,
                                                    Station::MOST_PIECES_AT_ONCE));
                    }
                }
            }
        }
    }
}

// Returns as soon as one flow settles the matter and throws only when none has. If flow A has
// three named processes and no product among its outputs, and flow B after it does give one out, A
// is remembered for the message but B ends the check without an error. The goal only appears in
// the message.
void requireProductIsMade(const Conversion& conversion, const models::Product& product, int goal)
{
    Ptr<const models::ProductionProcess> productFlow;
    Ptr<const models::Process> givesNothing;
    for (const auto& [flow, layoutKey] : conversion.ProductionProcessList) {
        if (!flow->Products().Contains(&product))
            continue;
        // A flow of one named process that gives out nothing is only warned of before a run, and its run still shows
        // how that process loads its stations.
        if (std::ranges::count_if(flow->Processes(),
                                  [](const Ref<models::Process>& process) { return process->Name().has_value(); }) <= 1)
            return;
        // Keeps the first flow that lists the product. It stays null when none does, and the
        // message then speaks of "its flows".
        productFlow = productFlow ? productFlow : flow;
        for (const Ref<models::Process>& process : flow->Processes()) {
            for (const Ref<models::InOut>& line : process->Outputs()) {
                if (std::ranges::any_of(line->Materials(), [](const Ref<models::Material>& material) {
                        return isProductMaterial(*material);
                    }))
                    return;
                if (line->Materials().IsEmpty() && !givesNothing)
                    givesNothing = process;
            }
        }
    }
    const std::string why =
        givesNothing ? fmt::format("; the output of {} holds no materials", models::OrEmpty(givesNothing->Name()))
                     : std::string();
    throw Error(fmt::format("No process of {} gives out {}, so its goal of {} can never be met{}.",
                            productFlow ? models::OrEmpty(productFlow->Name()) : std::string("its flows"),
                            models::OrEmpty(product.Name()), goal, why));
}

// Keyed first by product name, then by the id made from layout key and process. Processes without
// a product are left out.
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
