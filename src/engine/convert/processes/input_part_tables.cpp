/*
 * Files, for each receiving process, the parts that arrive there from the processes before it. The
 * outputs of a flow are walked for one product; for each line the code finds the products it
 * feeds, the list they are filed under and the quantity of each material. A module is replaced by
 * the process where it ends when it sends and by the one where it begins when it receives. Mapped
 * flows are handled by recursion, with a done set shared by all the calls. A line whose quantity
 * or receiver cannot be determined throws.
 */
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

namespace {

// Empty for a material without a part, so two such materials match each other when ids are
// compared.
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
    // On an input, `Destination` is the process at the other end, here the sender. Only the first
    // input from that sender is searched; if it lacks the part, the answer is none and later
    // inputs are not tried.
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
    // Holds references into the flow and lives only while its one output line is being filed.
    const models::InOut& Output;
    Symbol SendingId;
    Symbol SendingProcessId;
    Ptr<const models::Process> DestinationCopy;
    /// The template's own line to the same destination, whose materials give the quantities not otherwise known.
    const models::InOut& Defaults;
};

void fileDelivery(Symbol productName, Symbol receivingId, const DeliveredLine& line, PartList& parts)
{
    const models::ObjectList<models::Material>& materials = line.Output.Materials();
    for (int index = 0; index < materials.Count(); ++index) {
        const models::Material& material = *materials[index];
        // The quantity in the product's copy comes first, then that of the default line. The
        // defaults are matched by position, not by part, so both lines must list their materials
        // in the same order. If the copy says nothing about the second material and the second
        // default is 4, then 4 is filed.
        std::optional<int> quantity = quantityInCopy(line.DestinationCopy, line.SendingProcessId, material);
        if (!quantity) {
            if (index >= line.Defaults.Materials().Count())
                throw Error(fmt::format("The line from process '{}' to process '{}' lacks the quantity of a part.",
                                        line.SendingProcessId, models::OrEmpty(line.Output.Destination()->Id())));
            quantity = line.Defaults.Materials()[index]->Quantity();
        }
        appendInputParts(productName, receivingId, line.SendingId, material, quantity, parts);
    }
}

/// The products that a line of `sender` feeds at its destination. Within the flow that is the sender's own product.
List<Ptr<const models::Product>> productsFed(BRBOM& book, const models::ProductionProcess& flow,
                                             const models::Product& product, const models::InOut& output,
                                             const models::Process& sender, Ptr<const ProcessTable> table)
{
    const Ptr<models::Process> destination = output.Destination();
    // Compares the flow objects themselves, not their ids. A destination in the same flow needs no
    // connection check.
    if (destination->Parent().Get() == &flow)
        return {&product};
    List<Ptr<const models::Product>> fed;
    // A destination that belongs to no flow feeds no product, so nothing is filed for the line.
    if (!destination->Parent())
        return fed;
    for (const Ref<models::Product>& other : destination->Parent()->Products()) {
        // A product of the other flow counts only if the bill of materials knows it and some
        // material with a quantity above 0 reaches it.
        if (book.GetProduct(nameOf(*other)) && hasConnectionOfProcess(*other, output, sender, table))
            fed.push_back(other.Get());
    }
    // The product goes on to another flow: it is an intermediate product.
    if (!fed.empty())
        book.CreateShippingPlan(nameOf(product));
    return fed;
}

/// The sender's own line to the destination, whose materials give the quantities that are not otherwise known.
const models::InOut& ownLineTo(const models::Process& sender, const models::Process& destination)
{
    for (const Ref<models::InOut>& own : sender.Outputs()) {
        if (own->Destination() && idOf(*own->Destination()) == idOf(destination))
            return *own;
    }
    throw Error(fmt::format("Process '{}' has no line of its own to process '{}'.", models::OrEmpty(sender.Id()),
                            models::OrEmpty(destination.Id())));
}

/// Where the parts for the product are filed: at the destination or, for a module, at the process where it begins.
ModuleProcess receiverKey(const Conversion& conversion, const models::ProductionProcess& flow, Symbol productName,
                          Symbol layoutKey, models::Process& destination)
{
    // The module table is searched with the same product, layout and process that serve as the key
    // for an ordinary destination. For a module only the process is exchanged, so the parts end up
    // with the process where its work begins.
    ModuleProcess key{productName, layoutKey, &destination};
    if (!conversion.ModuleProcesses.Contains(key))
        return key;
    const Symbol entryId = ToSymbol(destination.InputProcess());
    for (const Ref<models::Process>& candidate : flow.Processes()) {
        if (idOf(*candidate) == entryId) {
            std::get<2>(key) = candidate.Get();
            return key;
        }
    }
    throw Error(fmt::format("The module of process '{}' begins at process '{}', which is not in the flow.",
                            models::OrEmpty(destination.Id()), entryId));
}

} // namespace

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
        // A pointer, because a module's outputs may take the place of these below.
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
            // Null when the product has no copy of the destination or no table was passed. The
            // quantities then come from the default line.
            const Ptr<models::Process> destinationCopy = copyIn(productTable, layoutKey, idOf(*destination));

            const List<Ptr<const models::Product>> fed =
                productsFed(book, productionProcess, product, *output, *process, table);
            // The default line is sought on the process itself, even when the walked lines belong
            // to its copy or its module. The search runs before the fed products are looked at, so
            // a missing line throws even if nothing would be filed.
            const DeliveredLine line{.Output = *output,
                                     .SendingId = sendingId,
                                     .SendingProcessId = processId,
                                     .DestinationCopy = destinationCopy,
                                     .Defaults = ownLineTo(*process, *destination)};

            for (const Ptr<const models::Product> post : fed) {
                const Symbol postName = nameOf(*post);
                // Lines from different senders to one receiver share this list. If processes A and
                // B both deliver to C for the same product and layout, the second finds the list
                // that the first created.
                PartList& parts = conversion.InpPartTable.GetOrAdd(
                    receiverKey(conversion, productionProcess, postName, layoutKey, *destination));
                // Parts for a module are received by the process where it begins.
                Symbol receivingId = createProcessIdIfNA(conversion, layoutKey, postName, idOf(*destination));
                if (const Ptr<models::Process> module =
                        moduleProcessWithId(conversion, postName, layoutKey, idOf(*destination)))
                    receivingId =
                        createProcessIdIfNA(conversion, layoutKey, postName, ToSymbol(module->InputProcess()));
                // `productName` is the sender's product, while the list and the receiving id
                // belong to the product that is fed. The two differ when the line leads to another
                // flow.
                fileDelivery(productName, receivingId, line, parts);
            }
        }
    }
}

bool hasConnectionOfProcess(const models::Product& /*product*/, const models::InOut& output,
                            const models::Process& outputProcess, Ptr<const ProcessTable> /*table*/)
{
    // A missing quantity counts as 0: materials with no quantity and 0 make no connection, while a
    // single one with 2 does.
    const auto takesSome = [](const models::ObjectList<models::Material>& materials) {
        return std::any_of(materials.begin(), materials.end(),
                           [](const Ref<models::Material>& material) { return material->Quantity().value_or(0) > 0; });
    };
    const Ptr<models::Process> destination = output.Destination();
    if (!destination || !destination->Product())
        return takesSome(output.Materials());
    // A destination that has a product is judged by its own inputs from the sender, not by the
    // materials on the output line.
    for (const Ref<models::InOut>& input : destination->Inputs()) {
        if (input->Destination().Get() == &outputProcess && takesSome(input->Materials()))
            return true;
    }
    return false;
}

// Files the flows that `flow` maps to, directly or through others, but not `flow` itself. A caller
// that has filed `flow` already needs it in `done`, or a mapping back to it files it again.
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
            // No table is passed, so there are no product copies to consult here and the
            // quantities come from the processes' own lines.
            getInputPartTableOfProcess(conversion, *other.first, other.second, *product, nullptr);
            // Has to be entered before the recursion. If A maps to B and B to A, with A done at
            // the start, B is filed, the call for B finds A done, and nothing more is added.
            done.Add({other.first, other.second, nameOf(*product)});
            added = true;
        }
        // Each call adds to the done set or stops, so a cycle of mappings ends here.
        if (added)
            createInputPartTableOfModules(conversion, other, products, done);
    }
}

} // namespace quorvik::engine::convert
