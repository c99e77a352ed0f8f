/*
 * Turns the materials on the lines of a flow into the lists of parts that a process delivers,
 * creates or receives. Delivered parts come from the output lines, and the ids of the following
 * processes are resolved and gathered in the caller's set on the way. Received parts are looked up
 * in the conversion's InpPartTable, which has to be filled before and which the lookup changes.
 * Both append functions merge a material into a part that the list already holds, but they match
 * on different keys.
 */
#include "engine/convert/processes/part_lists.h"

#include "engine/convert/ids.h"
#include "engine/convert/processes/flow_lookups.h"
#include "engine/support/part_tools.h"
#include "models/document/processes/process.h"

namespace quorvik::engine::convert {

namespace {

/// What a material carries, as the engine names it. A material with neither id nor name is the product itself.
struct PartIdentity
{
    Symbol Id;
    Symbol Name;
    bool IsFinal = false;
};

PartIdentity identityOf(Symbol productName, const models::Material& material)
{
    if (isProductMaterial(material))
        return {productName, productName, true};
    const auto [id, name] = partOf(material);
    return {id, name, false};
}

} // namespace

Symbol addToNextProcessIds(Conversion& conversion, Symbol layoutKey, Symbol nextId, SlotSet<Symbol>& nextIds)
{
    // Every comparison asks for an id, and so numbers the processes it passes: the walk must not stop early or
    // skip a triple.
    for (const auto& [product, layout, process] : conversion.ModuleProcesses) {
        if (createProcessIdIfNA(conversion, layoutKey, product, *process) != nextId)
            continue;
        // The id found here is not looked up in turn: the first match ends the walk, and its entry
        // process is the result.
        nextId = createProcessIdIfNA(conversion, layoutKey, product, ToSymbol(process->InputProcess()));
        break;
    }
    nextIds.Add(nextId);
    return nextId;
}

PartList generateOutputPartInfo(Conversion& conversion, Symbol layoutKey, Symbol productName, Symbol processId,
                                Symbol engineId, const models::ObjectList<models::InOut>& outputs,
                                SlotSet<Symbol>& nextIds)
{
    PartList parts;
    for (const Ref<models::InOut>& line : outputs) {
        const Ptr<models::Process> destination = line->Destination();
        const Symbol destinationId = destination ? ToSymbol(destination->Id()) : Symbol();
        // A destination whose id is empty counts as no destination, so its materials get an empty
        // next id.
        if (destinationId.IsEmpty()) {
            for (const Ref<models::Material>& material : line->Materials())
                appendOutputParts(productName, engineId, ""_sym, *material, parts);
        } else if (isSameProductionProcessId(processId.Text(), destinationId.Text())) {
            // The destination gets its engine id before the walk over the modules starts, because
            // the argument is evaluated first.
            const Symbol next = addToNextProcessIds(
                conversion, layoutKey, createProcessIdIfNA(conversion, layoutKey, productName, destinationId), nextIds);
            // The parts carry the resolved id, the same one that went into `nextIds`, not the id
            // of the destination on the line.
            addToOutputParts(productName, engineId, next, line.Get(), parts);
        } else {
            // Another flow takes it; the flows are joined when both have their nodes.
            addToOutputParts(productName, engineId, ""_sym, line.Get(), parts);
        }
    }
    return parts;
}

void addToOutputParts(Symbol productName, Symbol engineId, Symbol nextId, Ptr<const models::InOut> line,
                      PartList& parts)
{
    if (!line)
        return;
    for (const Ref<models::Material>& material : line->Materials())
        appendOutputParts(productName, engineId, nextId, *material, parts);
}

void appendOutputParts(Symbol productName, Symbol engineId, Symbol nextId, const models::Material& material,
                       PartList& parts)
{
    const std::optional<int> amount = material.Production();
    if (!amount || *amount <= 0)
        return;
    const PartIdentity identity = identityOf(productName, material);
    // Parts are kept apart by next process and finished flag as well as by id. With 2 pieces known
    // and 3 more for the same next process, Quantity becomes 5 and AddOutProcess gets just the 3.
    if (const Ptr<Part> known = Tools::SelectPart(parts, identity.Id, nextId, identity.IsFinal)) {
        known->Quantity += *amount;
        known->AddOutProcess(engineId, *amount);
        return;
    }
    const Ref<Part>& part =
        parts.emplace_back(MakeRef<Part>(identity.Id, identity.Name, *amount, nextId, identity.IsFinal));
    part->AddOutProcess(engineId, *amount);
}

PartList generateCreatePartsInfo(Symbol /*layoutKey*/, Symbol productName, Symbol engineId,
                                 const models::ObjectList<models::InOut>& inputs)
{
    PartList parts;
    for (const Ref<models::InOut>& line : inputs) {
        if (!line || line->Destination())
            continue;
        for (const Ref<models::Material>& material : line->Materials())
            appendInputParts(productName, engineId, ""_sym, *material, std::nullopt, parts);
    }
    return parts;
}

PartList generateInputPartsInfo(Conversion& conversion, Symbol layoutKey, Symbol productName, models::Process& base,
                                Ptr<models::Process> copy, PartList& created)
{
    const auto entryOf = [&](models::Process& process) {
        return conversion.InpPartTable.Find({productName, layoutKey, &process});
    };
    // The copy's entry comes first, and the base's is used when there is no copy or the copy has
    // no entry. The two are not joined.
    Ptr<PartList> entry = copy ? entryOf(*copy) : nullptr;
    if (!entry)
        entry = entryOf(base);
    if (!entry)
        return {};

    // A finished product of another flow that arrives here is, for this product, made here.
    PartList& parts = *entry;
    // Going backwards keeps the indexes still to be visited valid after RemoveAt. It also means
    // that `created` receives the parts in reverse order.
    for (int index = parts.Count() - 1; index >= 0; --index) {
        const Ref<Part> part = parts[index];
        if (part->ProcessId.IsEmpty() || !part->IsFinal)
            continue;
        part->IsFinal = false;
        created.push_back(part);
        parts.RemoveAt(index);
    }
    return parts;
}

void appendInputParts(Symbol productName, Symbol receivingId, Symbol sendingId, const models::Material& material,
                      std::optional<int> quantity, PartList& parts)
{
    // The fallback applies to a missing quantity, not to 0: a material with 0 adds nothing even if
    // `quantity` is 4, while one without a quantity adds 4.
    const int amount = material.Quantity().value_or(quantity.value_or(1));
    if (amount <= 0)
        return;
    const PartIdentity identity = identityOf(productName, material);
    // Matched by id alone, so deliveries from several senders become one part, which keeps the
    // receiving id and finished flag of the first.
    if (const Ptr<Part> known = Tools::SelectPart(parts, identity.Id)) {
        known->Quantity += amount;
        known->AddOutProcess(sendingId, amount);
        return;
    }
    const Ref<Part>& part =
        parts.emplace_back(MakeRef<Part>(identity.Id, identity.Name, amount, receivingId, identity.IsFinal));
    part->AddOutProcess(sendingId, amount);
}

} // namespace quorvik::engine::convert
