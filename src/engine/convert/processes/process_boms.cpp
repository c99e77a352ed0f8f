/*
 * Turns the flows of the run into the nodes of the engineering bill of materials and gives those
 * nodes their input parts. The work goes in passes over the same flow list, and each pass leaves
 * results in the conversion that later ones read: module processes first, then the deliveries to
 * each receiver, then the nodes. Input parts are handed over only after the last node is made,
 * because a part's source depends on which of its senders got a node. Process lists by product and
 * by station are entered at the end.
 */
#include "engine/convert/processes/process_boms.h"

#include "base/collation.h"
#include "engine/convert/processes/flow_lookups.h"
#include "engine/convert/processes/part_lists.h"
#include "engine/convert/processes/placements.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/records/historical_data.h"
#include "engine/model/cpn_model.h"

#include <algorithm>

namespace quorvik::engine::convert {

// ---- The whole export

void exportProcessBoms(Conversion& conversion)
{
    ProcessTable table;
    collectProductionProcessTable(conversion, table);
    // Must be set before any node is made: createPbom skips the processes in this set, and the
    // inputs and outputs at a module's ends are chosen by it.
    conversion.ModuleProcesses = createModuleProcesses(conversion, table);
    createModuleMappingTable(conversion);

    InputTablesDone done;
    for (const KeyedFlow& flow : conversion.ProductionProcessList) {
        bool added = false;
        for (const Ref<models::Product>& product : flow.first->Products()) {
            // An earlier flow may already have filled this one through its module mappings;
            // filling it again would file the same deliveries twice.
            if (done.Contains({flow.first, flow.second, nameOf(*product)}))
                continue;
            getInputPartTableOfProcess(conversion, *flow.first, flow.second, *product, &table);
            done.Add({flow.first, flow.second, nameOf(*product)});
            added = true;
        }
        // When every product was already done, the modules behind this flow are not visited again.
        if (added)
            createInputPartTableOfModules(conversion, flow, flow.first->Products(), done);
    }

    BRBOM& book = conversion.Model.EngineeringBom();
    ConvertedFlows converted;
    StationProcessLists stationProcesses;
    for (const KeyedFlow& flow : conversion.ProductionProcessList) {
        if (flow.first->Products().IsEmpty() || flow.first->Processes().IsEmpty())
            continue;
        List<Ptr<models::Product>> products;
        for (const Ref<models::Product>& product : flow.first->Products())
            products.push_back(product.Get());
        std::stable_sort(products.data(), products.data() + products.size(),
                         [](Ptr<models::Product> a, Ptr<models::Product> b) {
                             return CompareText(models::OrEmpty(a->Name()), models::OrEmpty(b->Name())) < 0;
                         });
        for (const Ptr<models::Product> product : products) {
            const Symbol name = nameOf(*product);
            // createPbom also converts the flows it reaches through mappings and notes them in
            // this set, so a flow can be finished before its own turn.
            if (!book.GetProduct(name) || converted.Contains({name, flow.first}))
                continue;
            createPbom(conversion, flow, name, table.Find(name), stationProcesses, converted);
            converted.Add({name, flow.first});
        }
    }

    appendInputParts(conversion, stationProcesses);

    SlotMap<Symbol, List<Symbol>> processLists;
    for (const auto& [productName, ids] : conversion.ProcessIdTable) {
        // Added before the filter, so a product whose processes all lack nodes still gets an
        // entry, with an empty list.
        List<Symbol>& withNodes = processLists.GetOrAdd(productName);
        for (const auto& entry : ids) {
            // An id can exist without a node, as for a process that has no parts at all.
            if (book.GetProcessbomNode(entry.second))
                withNodes.push_back(entry.second);
        }
    }
    book.EntryProcessList(stationProcesses, processLists);
    book.ConnectProcessFlow();
    book.SortProcessFlow();
}

SlotSet<ModuleProcess> createModuleProcesses(Conversion& conversion, const ProcessTable& table)
{
    const BRBOM& book = conversion.Model.EngineeringBom();
    SlotSet<ModuleProcess> moduleProcesses;
    SlotMap<Symbol, SlotSet<Symbol>> users;
    for (const auto& [flow, layoutKey] : conversion.ProductionProcessList) {
        for (const Ref<models::Product>& product : flow->Products()) {
            const Symbol name = nameOf(*product);
            if (!book.GetProduct(name))
                continue;
            const Ptr<const ProductProcessTable> productTable = table.Find(name);
            for (const Ref<models::Process>& process : flow->Processes()) {
                const Symbol key = createUniqueProductionProcessId(layoutKey, *process);
                // The set must hold the product's copy where there is one, since createPbom looks
                // up the copy first and the template only without it.
                Ptr<models::Process> taken = process.Get();
                if (const Ptr<models::Process> copy = productTable ? productTable->ValueOr(key) : nullptr)
                    taken = copy;
                if (!models::OrEmpty(taken->InputProcess()).empty() && !models::OrEmpty(taken->OutputProcess()).empty())
                    moduleProcesses.Add({name, layoutKey, taken});
                // Noted for every process, module or not, because the check below needs all
                // possible entry processes and one may come later in the list than its module.
                users.GetOrAdd(key).Add(name);
            }
        }
    }

    // A module counts for a product only where its flow begins at a process of that product in the same layout.
    moduleProcesses.RemoveIf([&](const ModuleProcess& moduleProcess) {
        const auto& [name, layoutKey, process] = moduleProcess;
        const Symbol entryKey = createUniqueId(layoutKey, models::OrEmpty(process->InputProcess()));
        // An entry process unknown to the layout is an error, while one used only by other
        // products just drops the module. If "A" serves only product Q, a module of P that begins
        // at "A" is removed.
        const Ptr<const SlotSet<Symbol>> entryUsers = users.Find(entryKey);
        if (!entryUsers)
            throw Error(fmt::format("The module of process '{}' begins at process '{}', which is not in the flow.",
                                    models::OrEmpty(process->Id()), models::OrEmpty(process->InputProcess())));
        return !entryUsers->Contains(name);
    });
    return moduleProcesses;
}

// ---- Handing the nodes their input parts

void appendInputParts(Conversion& conversion, const StationProcessLists& stationProcesses)
{
    BRBOM& book = conversion.Model.EngineeringBom();
    for (const auto& [engineId, parts] : conversion.InputPartsTable) {
        PartList kept;
        PartList created;
        for (const Ref<Part>& part : parts) {
            // Gathered first and removed later, so that the sender table does not change while it
            // is being walked.
            List<Symbol> missing;
            for (const auto& sender : part->OutProcTable) {
                if (!book.GetProcessbomNode(sender.first))
                    missing.push_back(sender.first);
            }
            if (missing.empty())
                kept.push_back(part);
            else
                reCreateInputParts(part, missing, kept, created);
        }
        book.AddProcessPartsInfo(engineId, kept, created);
    }
    for (const auto& [station, ids] : stationProcesses) {
        for (const Symbol id : ids)
            station->RegisterRelatedPart(id);
    }
}

// Changes the given part in place. With a quantity of 5, 2 from A and 3 from B, a missing B leaves
// a kept part of 2 from A and adds a created part of 3; if both are missing, the whole 5 is
// created. Each missing id must be a key of the part's sender table.
void reCreateInputParts(const Ref<Part>& part, const List<Symbol>& missingIds, PartList& kept, PartList& created)
{
    // The missing ids are taken from this table's own keys, so equal counts mean that no sender is
    // left.
    if (part->OutProcTable.Count() == missingIds.Count()) {
        // No sender can deliver: the process makes the part itself.
        part->OutProcTable.Clear();
        part->AddOutProcess(""_sym, part->Quantity);
        created.push_back(part);
        return;
    }
    int moved = 0;
    for (const Symbol id : missingIds) {
        const int amount = static_cast<int>(part->OutProcTable.At(id));
        moved += amount;
        part->Quantity -= amount;
        part->OutProcTable.Remove(id);
    }
    kept.push_back(part);
    // Senders that were to deliver 0 are removed without leaving an empty created part.
    if (moved >= 1) {
        const Ref<Part> made = part->Clone();
        // The clone still carries the senders that remain, which belong to the kept part alone.
        made->OutProcTable.Clear();
        made->AddOutProcess(""_sym, moved);
        made->Quantity = moved;
        created.push_back(made);
    }
}

} // namespace quorvik::engine::convert
