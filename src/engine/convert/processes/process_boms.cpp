#include "engine/convert/processes/process_boms.h"

#include "base/collation.h"
#include "engine/convert/ids.h"
#include "engine/convert/processes/part_lists.h"
#include "engine/convert/processes/placements.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/records/historical_data.h"
#include "engine/kernel/cpn_model.h"
#include "models/document/document.h"

#include <algorithm>

namespace quorvik::engine::convert {

namespace {

const models::ObjectList<models::InOut> NO_LINES;

Symbol nameOf(const models::Product& product)
{
    return ToSymbol(product.Name());
}

Symbol idOf(const models::Process& process)
{
    return ToSymbol(process.Id());
}

/// The first module process of the product, in any layout, whose named end is the process.
template <class End>
Ptr<models::Process> moduleProcessEndingAt(const Conversion& conversion, Symbol productName, Symbol processId, End end)
{
    for (const auto& [product, layout, process] : conversion.ModuleProcesses) {
        if (product == productName && ToSymbol(end(*process)) == processId)
            return process;
    }
    return nullptr;
}

/// The first module process of the product in the layout that has the process's id.
Ptr<models::Process> moduleProcessWithId(const Conversion& conversion, Symbol productName, Symbol layoutKey,
                                         Symbol processId)
{
    for (const auto& [product, layout, process] : conversion.ModuleProcesses) {
        if (product == productName && layout == layoutKey && idOf(*process) == processId)
            return process;
    }
    return nullptr;
}

Ptr<models::Process> copyIn(Ptr<const ProductProcessTable> productTable, Symbol layoutKey, Symbol processId)
{
    return productTable ? productTable->ValueOr(createUniqueId(layoutKey, processId.Text())) : nullptr;
}

/// A process's input lines, unless a module's flow begins there.
const models::ObjectList<models::InOut>& inputsOf(const Conversion& conversion, const models::Process& process)
{
    return conversion.DroppedInputs.Contains(&process) ? NO_LINES : process.Inputs();
}

Symbol partIdOf(const models::Material& material)
{
    return material.Part() ? ToSymbol(material.Part()->Id()) : Symbol();
}

/// The quantity that the product's copy of the destination takes of the material from the sending process.
std::optional<int> quantityInCopy(Ptr<const models::Process> destinationCopy, Symbol sendingProcessId,
                                  const models::Material& material)
{
    if (!destinationCopy)
        return std::nullopt;
    for (const Ref<models::InOut>& input : destinationCopy->Inputs()) {
        if (!input->Destination() || idOf(*input->Destination()) != sendingProcessId)
            continue;
        for (const Ref<models::Material>& taken : input->Materials()) {
            if (partIdOf(*taken) == partIdOf(material))
                return taken->Quantity();
        }
        return std::nullopt;
    }
    return std::nullopt;
}

/// Files what one output line delivers for one product at its destination.
struct DeliveredLine
{
    const models::InOut& Output;
    Symbol SendingId;
    Symbol SendingProcessId;
    Ptr<const models::Process> DestinationCopy;
    /// The template's own line to the same destination, whose materials give the quantities not otherwise known.
    Ptr<const models::InOut> Defaults;
};

void fileDelivery(Symbol productName, Symbol receivingId, const DeliveredLine& line, PartList& parts)
{
    const models::ObjectList<models::Material>& materials = line.Output.Materials();
    for (int index = 0; index < materials.Count(); ++index) {
        const models::Material& material = *materials[index];
        std::optional<int> quantity = quantityInCopy(line.DestinationCopy, line.SendingProcessId, material);
        if (!quantity) {
            if (index >= line.Defaults->Materials().Count())
                throw Error(fmt::format("The line from process '{}' to process '{}' lacks the quantity of a part.",
                                        line.SendingProcessId, models::OrEmpty(line.Output.Destination()->Id())));
            quantity = line.Defaults->Materials()[index]->Quantity();
        }
        appendInputParts(productName, receivingId, line.SendingId, material, quantity, parts);
    }
}

} // namespace

// ---- The whole export

void exportProcessBoms(Conversion& conversion)
{
    ProcessTable table;
    collectProductionProcessTable(conversion, table);
    conversion.ModuleProcesses = createModuleProcesses(conversion, table);
    createModuleMappingTable(conversion);

    InputTablesDone done;
    for (const KeyedFlow& flow : conversion.ProductionProcessList) {
        bool added = false;
        for (const Ref<models::Product>& product : flow.first->Products()) {
            if (done.Contains({flow.first, flow.second, nameOf(*product)}))
                continue;
            getInputPartTableOfProcess(conversion, *flow.first, flow.second, *product, &table);
            done.Add({flow.first, flow.second, nameOf(*product)});
            added = true;
        }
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
            if (!book.GetProduct(name) || converted.Contains({name, flow.first}))
                continue;
            createPbom(conversion, flow, name, table.Find(name), stationProcesses, converted);
            converted.Add({name, flow.first});
        }
    }

    appendInputParts(conversion, stationProcesses);

    SlotMap<Symbol, List<Symbol>> processLists;
    for (const auto& [productName, ids] : conversion.ProcessIdTable) {
        List<Symbol>& withNodes = processLists.GetOrAdd(productName);
        for (const auto& entry : ids) {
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
                Ptr<models::Process> taken = process.Get();
                if (const Ptr<models::Process> copy = productTable ? productTable->ValueOr(key) : nullptr)
                    taken = copy;
                if (!models::OrEmpty(taken->InputProcess()).empty() && !models::OrEmpty(taken->OutputProcess()).empty())
                    moduleProcesses.Add({name, layoutKey, taken});
                users.GetOrAdd(key).Add(name);
            }
        }
    }

    // A module counts for a product only where its flow begins at a process of that product in the same layout.
    moduleProcesses.RemoveIf([&](const ModuleProcess& moduleProcess) {
        const auto& [name, layoutKey, process] = moduleProcess;
        const Symbol entryKey = createUniqueId(layoutKey, models::OrEmpty(process->InputProcess()));
        const Ptr<const SlotSet<Symbol>> entryUsers = users.Find(entryKey);
        if (!entryUsers)
            throw Error(fmt::format("The module of process '{}' begins at process '{}', which is not in the flow.",
                                    models::OrEmpty(process->Id()), models::OrEmpty(process->InputProcess())));
        return !entryUsers->Contains(name);
    });
    return moduleProcesses;
}

// ---- The nodes of one flow and product

void createPbom(Conversion& conversion, const KeyedFlow& flow, Symbol productName,
                Ptr<const ProductProcessTable> productTable, StationProcessLists& stationProcesses,
                ConvertedFlows& converted)
{
    const auto& [productionProcess, layoutKey] = flow;
    BRBOM& book = conversion.Model.EngineeringBom();

    List<Ptr<models::Process>> processes;
    for (const Ref<models::Process>& process : productionProcess->Processes())
        processes.push_back(process.Get());
    std::stable_sort(processes.data(), processes.data() + processes.size(),
                     [](Ptr<models::Process> a, Ptr<models::Process> b) {
                         return CompareText(models::OrEmpty(a->Id()), models::OrEmpty(b->Id())) < 0;
                     });

    for (const Ptr<models::Process> base : processes) {
        if (base->Product())
            continue;
        const Symbol processId = idOf(*base);
        const Symbol engineId = createProcessIdIfNA(conversion, layoutKey, productName, processId);
        if (book.GetProcessbomNode(engineId))
            continue;
        const Ptr<models::Process> copy = copyIn(productTable, layoutKey, processId);
        if (conversion.ModuleProcesses.Contains({productName, layoutKey, copy ? copy : base}))
            continue;

        Ptr<const models::Process> inputOwner = base;
        if (copy && !inputsOf(conversion, *copy).IsEmpty())
            inputOwner = copy;
        const models::ObjectList<models::InOut>* inputs = &inputsOf(conversion, *inputOwner);
        if (!inputs->IsEmpty() && moduleProcessEndingAt(
                                      conversion, productName, processId,
                                      [](const models::Process& p) -> const auto& { return p.InputProcess(); })) {
            // The module delivers what this process would otherwise take in, for every product from now on.
            conversion.DroppedInputs.Add(inputOwner);
            inputs = &NO_LINES;
        }

        const models::ObjectList<models::InOut>& outputs = createCorrectedOutputs(*base, copy);
        SlotSet<Symbol> nextIds;
        PartList outputParts =
            generateOutputPartInfo(conversion, layoutKey, productName, processId, engineId, outputs, nextIds);
        if (!outputParts.empty()) {
            if (const Ptr<models::Process> module = moduleProcessEndingAt(
                    conversion, productName, processId,
                    [](const models::Process& p) -> const auto& { return p.OutputProcess(); })) {
                // The product leaves through the module instead.
                clearFinalProduct(outputParts);
                outputParts.Append(generateOutputPartInfo(conversion, layoutKey, productName, processId, engineId,
                                                          module->Outputs(), nextIds));
            }
        }

        PartList createdParts = generateCreatePartsInfo(layoutKey, productName, engineId, *inputs);
        PartList inputParts = generateInputPartsInfo(conversion, layoutKey, productName, *base, copy, createdParts);
        if (inputParts.empty() && createdParts.empty() && outputParts.empty())
            continue;

        const bool isShipped =
            book.IsIntermediateProduct(productName) && hasOutputToOtherProductionProcess(outputs, *base->Parent());
        PlacementTable placements = generatePlacements(conversion, layoutKey, *productionProcess->Parent(), productName,
                                                       engineId, processId, copy);
        const List<Ptr<Station>> stations = placements.Keys();
        book.EntryPbom({.LayoutId = layoutKey,
                        .PrdProcId = processId,
                        .Id = engineId,
                        .NextProcIds = List<Symbol>(nextIds.begin(), nextIds.end()),
                        .ProductName = productName,
                        .Placements = std::move(placements),
                        .Creates = std::move(createdParts),
                        .Inputs = {},
                        .Outputs = std::move(outputParts),
                        .Name = ToSymbol(base->Name()),
                        .ClearFinal = isShipped});
        conversion.InputPartsTable.Set(engineId, std::move(inputParts));

        for (const Ptr<Station> station : stations) {
            stationProcesses.GetOrAdd(station).push_back(engineId);
            // A station that can finish a product counts what it finishes.
            const Ptr<PbomNode> node = book.GetProcessbomNode(engineId);
            if (node && node->HasFinalProductOutput() && station->History().Production() < 0)
                station->History().SetProduction(0);
        }
    }

    const Ptr<const SlotMap<KeyedFlow, List<Ptr<models::Mapping>>>> mapped = conversion.MappingTable.Find(flow);
    if (!mapped)
        return;
    // Copied, since converting the other flow may reach this table again.
    const List<KeyedFlow> others = mapped->Keys();
    for (const KeyedFlow& other : others) {
        if (!converted.Contains({productName, other.first}) && other.first != productionProcess) {
            converted.Add({productName, other.first});
            createPbom(conversion, other, productName, productTable, stationProcesses, converted);
        }
        createConnectionBetweenProductionProcesses(conversion, productName, layoutKey, *productionProcess, other.second,
                                                   *other.first, mapped->At(other));
    }
}

const models::ObjectList<models::InOut>& createCorrectedOutputs(const models::Process& base,
                                                                Ptr<const models::Process> copy)
{
    if (copy) {
        const models::ObjectList<models::InOut>& outputs = copy->Outputs();
        if (std::any_of(outputs.begin(), outputs.end(),
                        [](const Ref<models::InOut>& line) { return !line->Materials().IsEmpty(); }))
            return outputs;
    }
    return base.Outputs();
}

void clearFinalProduct(PartList& parts)
{
    for (int index = parts.Count() - 1; index >= 0; --index) {
        if (parts[index]->IsFinal)
            parts.RemoveAt(index);
    }
}

bool hasOutputToOtherProductionProcess(const models::ObjectList<models::InOut>& outputs,
                                       const models::ProductionProcess& productionProcess)
{
    for (const Ref<models::InOut>& line : outputs) {
        const Ptr<models::Process> destination = line->Destination();
        if (!destination || destination->Parent().Get() == &productionProcess)
            continue;
        for (const Ref<models::Material>& material : line->Materials()) {
            const bool isProduct =
                models::OrEmpty(material->Part() ? material->Part()->Id() : material->Id()).empty() &&
                models::OrEmpty(material->Part() ? material->Part()->Name() : material->Name()).empty();
            if (isProduct && material->Production().value_or(0) > 0)
                return true;
        }
    }
    return false;
}

void createConnectionBetweenProductionProcesses(Conversion& conversion, Symbol productName, Symbol layoutKey,
                                                const models::ProductionProcess& productionProcess, Symbol otherKey,
                                                const models::ProductionProcess& /*otherProductionProcess*/,
                                                const List<Ptr<models::Mapping>>& mappings)
{
    BRBOM& book = conversion.Model.EngineeringBom();
    const auto keyOf = [&](const models::Process& process) {
        return process.Parent().Get() == &productionProcess ? layoutKey : otherKey;
    };
    for (const Ptr<models::Mapping> mapping : mappings) {
        const Ptr<models::AssetView> view = mapping->View();
        const auto viewProcess = view ? view->Asset().As<models::Process>() : nullptr;
        const auto mappedProcess = mapping->Asset().As<models::Process>();
        if (!viewProcess || !mappedProcess)
            continue;
        const Symbol viewId = createProcessIdIfNA(conversion, keyOf(*viewProcess), productName, *viewProcess);
        const Symbol mappedId = createProcessIdIfNA(conversion, keyOf(*mappedProcess), productName, *mappedProcess);
        const Ptr<PbomNode> viewNode = book.GetProcessbomNode(viewId);
        const Ptr<PbomNode> mappedNode = book.GetProcessbomNode(mappedId);
        if (!viewNode || !mappedNode)
            continue;

        switch (mapping->Type()) {
        case models::Mapping::MappingType::Inbound: {
            if (viewNode->CreateParts().IsEmpty())
                break;
            // The parts as they were before the view node took them as inputs.
            const PartList parts = viewNode->CreateParts().Items();
            viewNode->ChangeCreateToInputs(mappedId);
            mappedNode->AppendOutputParts(parts, viewId);
            book.RemoveFromBottomProcessIdsOfPbom(productName, mappedId);
            break;
        }
        case models::Mapping::MappingType::Outbound: {
            PartList local;
            for (const Ref<Part>& part : viewNode->OutputParts()) {
                if (part->ProcessId.IsEmpty())
                    local.push_back(part);
            }
            if (local.empty())
                break;
            viewNode->ChangeLocalOutToOutputs(mappedId);
            mappedNode->AppendInputParts(local, viewId);
            book.RemoveFromBottomProcessIdsOfPbom(productName, viewId);
            break;
        }
        case models::Mapping::MappingType::Equal:
            break;
        }
    }
}

// ---- What arrives where

void getInputPartTableOfProcess(Conversion& conversion, const models::ProductionProcess& productionProcess,
                                Symbol layoutKey, const models::Product& product, Ptr<const ProcessTable> table)
{
    BRBOM& book = conversion.Model.EngineeringBom();
    const Symbol productName = nameOf(product);
    const Ptr<const ProductProcessTable> productTable = table ? table->Find(productName) : nullptr;

    for (const Ref<models::Process>& process : productionProcess.Processes()) {
        if (process->Product())
            continue;
        const Symbol processId = idOf(*process);
        const Ptr<models::Process> copy = copyIn(productTable, layoutKey, processId);
        const models::ObjectList<models::InOut>* walked = &createCorrectedOutputs(*process, copy);
        Symbol sendingId = createProcessIdIfNA(conversion, layoutKey, productName, processId);
        if (const Ptr<models::Process> module = moduleProcessWithId(conversion, productName, layoutKey, processId)) {
            // Parts leave a module through its output process.
            walked = &module->Outputs();
            sendingId = createProcessIdIfNA(conversion, layoutKey, productName, ToSymbol(module->OutputProcess()));
        }

        for (const Ref<models::InOut>& output : *walked) {
            const Ptr<models::Process> destination = output->Destination();
            if (!destination)
                continue;
            const Ptr<models::Process> destinationCopy = copyIn(productTable, layoutKey, idOf(*destination));

            List<Ptr<const models::Product>> fed;
            if (destination->Parent().Get() == &productionProcess) {
                fed.push_back(&product);
            } else if (destination->Parent()) {
                for (const Ref<models::Product>& other : destination->Parent()->Products()) {
                    if (book.GetProduct(nameOf(*other)) && hasConnectionOfProcess(*other, *output, *process, table))
                        fed.push_back(other.Get());
                }
                if (!fed.empty())
                    book.CreateShippingPlan(productName);
            }

            Ptr<const models::InOut> defaults;
            for (const Ref<models::InOut>& own : process->Outputs()) {
                if (own->Destination() && idOf(*own->Destination()) == idOf(*destination)) {
                    defaults = own.Get();
                    break;
                }
            }
            if (!defaults)
                throw Error(fmt::format("Process '{}' has no line of its own to process '{}'.", processId,
                                        models::OrEmpty(destination->Id())));
            const DeliveredLine line{.Output = *output,
                                     .SendingId = sendingId,
                                     .SendingProcessId = processId,
                                     .DestinationCopy = destinationCopy,
                                     .Defaults = defaults};

            for (const Ptr<const models::Product> post : fed) {
                const Symbol postName = nameOf(*post);
                ModuleProcess key{postName, layoutKey, destination};
                if (conversion.ModuleProcesses.Contains(key)) {
                    // Parts for a module enter through its input process.
                    const Symbol entryId = ToSymbol(destination->InputProcess());
                    const auto& candidates = productionProcess.Processes();
                    const auto entry =
                        std::find_if(candidates.begin(), candidates.end(), [&](const Ref<models::Process>& candidate) {
                            return idOf(*candidate) == entryId;
                        });
                    if (entry == candidates.end())
                        throw Error(fmt::format("The module of process '{}' begins at process '{}', which is not in "
                                                "the flow.",
                                                models::OrEmpty(destination->Id()), entryId));
                    std::get<2>(key) = entry->Get();
                }
                PartList& parts = conversion.InpPartTable.GetOrAdd(key);

                Symbol receivingId = createProcessIdIfNA(conversion, layoutKey, postName, idOf(*destination));
                if (const Ptr<models::Process> module =
                        moduleProcessWithId(conversion, postName, layoutKey, idOf(*destination)))
                    receivingId =
                        createProcessIdIfNA(conversion, layoutKey, postName, ToSymbol(module->InputProcess()));
                fileDelivery(productName, receivingId, line, parts);
            }
        }
    }
}

bool hasConnectionOfProcess(const models::Product& /*product*/, const models::InOut& output,
                            const models::Process& outputProcess, Ptr<const ProcessTable> /*table*/)
{
    const auto takesSome = [](const models::ObjectList<models::Material>& materials) {
        return std::any_of(materials.begin(), materials.end(),
                           [](const Ref<models::Material>& material) { return material->Quantity().value_or(0) > 0; });
    };
    const Ptr<models::Process> destination = output.Destination();
    if (!destination || !destination->Product())
        return takesSome(output.Materials());
    for (const Ref<models::InOut>& input : destination->Inputs()) {
        if (input->Destination().Get() == &outputProcess && takesSome(input->Materials()))
            return true;
    }
    return false;
}

void createInputPartTableOfModules(Conversion& conversion, const KeyedFlow& flow,
                                   const models::ObjectList<models::Product>& products, InputTablesDone& done)
{
    const Ptr<const SlotMap<KeyedFlow, List<Ptr<models::Mapping>>>> mapped = conversion.MappingTable.Find(flow);
    if (!mapped)
        return;
    for (const KeyedFlow& other : mapped->Keys()) {
        bool added = false;
        for (const Ref<models::Product>& product : products) {
            if (done.Contains({other.first, other.second, nameOf(*product)}))
                continue;
            getInputPartTableOfProcess(conversion, *other.first, other.second, *product, nullptr);
            done.Add({other.first, other.second, nameOf(*product)});
            added = true;
        }
        // Each call adds to the done set or stops, so a cycle of mappings ends here.
        if (added)
            createInputPartTableOfModules(conversion, other, products, done);
    }
}

// ---- Handing the nodes their input parts

void appendInputParts(Conversion& conversion, const StationProcessLists& stationProcesses)
{
    BRBOM& book = conversion.Model.EngineeringBom();
    for (const auto& [engineId, parts] : conversion.InputPartsTable) {
        PartList kept;
        PartList created;
        for (const Ref<Part>& part : parts) {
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

void reCreateInputParts(const Ref<Part>& part, const List<Symbol>& missingIds, PartList& kept, PartList& created)
{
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
    if (moved >= 1) {
        const Ref<Part> made = part->Clone();
        made->OutProcTable.Clear();
        made->AddOutProcess(""_sym, moved);
        made->Quantity = moved;
        created.push_back(made);
    }
}

} // namespace quorvik::engine::convert
