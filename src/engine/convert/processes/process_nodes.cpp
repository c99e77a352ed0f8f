#include "base/collation.h"
#include "engine/convert/processes/flow_lookups.h"
#include "engine/convert/processes/part_lists.h"
#include "engine/convert/processes/placements.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/records/historical_data.h"
#include "engine/model/cpn_model.h"
#include "engine/support/resources.h"

#include <algorithm>

namespace quorvik::engine::convert {

namespace {

const models::ObjectList<models::InOut> NO_LINES;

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

/// A process's input lines, unless a module's flow begins there.
const models::ObjectList<models::InOut>& inputsOf(const Conversion& conversion, const models::Process& process)
{
    return conversion.DroppedInputs.Contains(&process) ? NO_LINES : process.Inputs();
}

/// The flow's processes in the order of their ids. A template and its copies share an id, and only templates count.
List<Ptr<models::Process>> sortedById(const models::ProductionProcess& flow)
{
    // Each id's collation key is made once: comparing the texts made both keys at every comparison, which for a
    // line of a thousand stations cost more than converting its processes.
    List<std::pair<std::string, Ptr<models::Process>>> keyed;
    for (const Ref<models::Process>& process : flow.Processes())
        keyed.emplace_back(CollationKey(models::OrEmpty(process->Id())), process.Get());
    std::stable_sort(keyed.data(), keyed.data() + keyed.size(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    List<Ptr<models::Process>> processes;
    for (const auto& [key, process] : keyed)
        processes.push_back(process);
    return processes;
}

/// One process of one product in one layout, on its way to a node.
struct ProcessToConvert
{
    Symbol LayoutKey;
    Symbol ProductName;
    Symbol ProcessId;
    Symbol EngineId;
    models::Process& Base;
    Ptr<models::Process> Copy;
};

/// The copy's input lines when it has any, else the template's; none where a module's flow begins.
const models::ObjectList<models::InOut>& chooseInputs(Conversion& conversion, const ProcessToConvert& process)
{
    Ptr<const models::Process> owner = &process.Base;
    if (process.Copy && !inputsOf(conversion, *process.Copy).IsEmpty())
        owner = process.Copy;
    const models::ObjectList<models::InOut>& inputs = inputsOf(conversion, *owner);
    if (inputs.IsEmpty() || !moduleProcessEndingAt(
                                conversion, process.ProductName, process.ProcessId,
                                [](const models::Process& p) -> const auto& { return p.InputProcess(); }))
        return inputs;
    // The module delivers what the process would otherwise take in, for every product from now on.
    conversion.DroppedInputs.Add(owner);
    return NO_LINES;
}

/// What the process delivers. Where a module's flow ends, it delivers what the module process would.
PartList deliveredParts(Conversion& conversion, const ProcessToConvert& process,
                        const models::ObjectList<models::InOut>& outputs, SlotSet<Symbol>& nextIds)
{
    PartList parts = generateOutputPartInfo(conversion, process.LayoutKey, process.ProductName, process.ProcessId,
                                            process.EngineId, outputs, nextIds);
    if (parts.empty())
        return parts;
    if (const Ptr<models::Process> module = moduleProcessEndingAt(
            conversion, process.ProductName, process.ProcessId,
            [](const models::Process& p) -> const auto& { return p.OutputProcess(); })) {
        clearFinalProduct(parts);
        parts.Append(generateOutputPartInfo(conversion, process.LayoutKey, process.ProductName, process.ProcessId,
                                            process.EngineId, module->Outputs(), nextIds));
    }
    return parts;
}

/// Warns of each part that the process gives out none of: a production of 0 or less makes none, and a receiver that
/// takes 0 or less takes none. Where nothing else comes of the process, its works lead nowhere.
void warnOfPartsGivenOutInVain(CpnModel& model, const ProcessToConvert& process,
                               const models::ObjectList<models::InOut>& outputs)
{
    const auto warn = [&](std::string_view member, int value, const models::Material& material) {
        const Symbol part = isProductMaterial(material) ? process.ProductName : partOf(material).second;
        model.TellWarnning("WarnInvalidPartCount"_sym,
                           FormatMessage(ErrorResources::WarnInvalidPartCount,
                                         std::string(member) + std::to_string(value), process.ProductName.Text(),
                                         models::OrEmpty(process.Base.Name()), part.Text()));
    };
    for (const Ref<models::InOut>& line : outputs) {
        for (const Ref<models::Material>& material : line->Materials()) {
            if (const std::optional<int> production = material->Production(); production && *production <= 0)
                warn("Production=", *production, *material);
            if (const std::optional<int> quantity = material->Quantity();
                line->Destination() && quantity && *quantity <= 0)
                warn("Quantity=", *quantity, *material);
        }
    }
}

/// Makes the node of the process, unless it has no parts at all.
void convertProcess(Conversion& conversion, const ProcessToConvert& process, models::Project& project,
                    StationProcessLists& stationProcesses)
{
    BRBOM& book = conversion.Model.EngineeringBom();
    const models::ObjectList<models::InOut>& inputs = chooseInputs(conversion, process);
    const models::ObjectList<models::InOut>& outputs = createCorrectedOutputs(process.Base, process.Copy);
    warnOfPartsGivenOutInVain(conversion.Model, process, outputs);
    SlotSet<Symbol> nextIds;
    PartList outputParts = deliveredParts(conversion, process, outputs, nextIds);
    PartList createdParts = generateCreatePartsInfo(process.LayoutKey, process.ProductName, process.EngineId, inputs);
    PartList inputParts = generateInputPartsInfo(conversion, process.LayoutKey, process.ProductName, process.Base,
                                                 process.Copy, createdParts);
    if (inputParts.empty() && createdParts.empty() && outputParts.empty())
        return;

    const bool isShipped = book.IsIntermediateProduct(process.ProductName) &&
                           hasOutputToOtherProductionProcess(outputs, *process.Base.Parent());
    PlacementTable placements = generatePlacements(conversion, process.LayoutKey, project, process.ProductName,
                                                   process.EngineId, process.ProcessId, process.Copy);
    const List<Ptr<Station>> stations = placements.Keys();
    book.EntryPbom({.LayoutId = process.LayoutKey,
                    .PrdProcId = process.ProcessId,
                    .Id = process.EngineId,
                    .NextProcIds = List<Symbol>(nextIds.begin(), nextIds.end()),
                    .ProductName = process.ProductName,
                    .Placements = std::move(placements),
                    .Creates = std::move(createdParts),
                    .Inputs = {},
                    .Outputs = std::move(outputParts),
                    .Name = ToSymbol(process.Base.Name()),
                    .ClearFinal = isShipped});
    conversion.InputPartsTable.Set(process.EngineId, std::move(inputParts));

    for (const Ptr<Station> station : stations) {
        stationProcesses.GetOrAdd(station).push_back(process.EngineId);
        // A station that can finish a product counts what it finishes.
        const Ptr<PbomNode> node = book.GetProcessbomNode(process.EngineId);
        if (node && node->HasFinalProductOutput() && station->History().Production() < 0)
            station->History().SetProduction(0);
    }
}

} // namespace

// ---- The nodes of one flow and product

void createPbom(Conversion& conversion, const KeyedFlow& flow, Symbol productName,
                Ptr<const ProductProcessTable> productTable, StationProcessLists& stationProcesses,
                ConvertedFlows& converted)
{
    const auto& [productionProcess, layoutKey] = flow;
    const BRBOM& book = conversion.Model.EngineeringBom();
    for (const Ptr<models::Process> base : sortedById(*productionProcess)) {
        if (base->Product())
            continue;
        const Symbol processId = idOf(*base);
        const Symbol engineId = createProcessIdIfNA(conversion, layoutKey, productName, processId);
        if (book.GetProcessbomNode(engineId))
            continue;
        const Ptr<models::Process> copy = copyIn(productTable, layoutKey, processId);
        // A process that stands for a module gets no node: the module's processes have them.
        if (conversion.ModuleProcesses.Contains({productName, layoutKey, copy ? copy : base}))
            continue;
        convertProcess(conversion, {layoutKey, productName, processId, engineId, *base, copy},
                       *productionProcess->Parent(), stationProcesses);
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
            if (isProductMaterial(*material) && material->Production().value_or(0) > 0)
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

} // namespace quorvik::engine::convert
