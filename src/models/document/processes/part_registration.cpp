/*
 * Keeps the parts list of a project and the Parents of each part consistent as lines come and go.
 * The checks come first and throw without changing anything; registration then adds a part with
 * its first line, and unregistration drops it with its last. Parts of products have no id, so they
 * are never listed here, but their Parents are kept all the same.
 */
#include "models/document/processes/part_registration.h"

#include "base/slot_map.h"

namespace quorvik::models {

Ptr<Part> FindPart(const ObjectList<Part>& partsList, const OptionalText& id)
{
    // Without the test for an absent id, the search could match any listed part that has no id.
    return id ? partsList.FindIf([&](const Ref<Part>& part) { return part->Id() == id; }) : nullptr;
}

void CheckPartId(const ObjectList<Part>& partsList, const Part& part)
{
    const Ptr<Part> known = FindPart(partsList, part.Id());
    // The same object may be used again on further lines; only a different part with the same id
    // is refused.
    if (known && known.Get() != &part)
        throw ArgumentError("Invalid part id specified: " + OrEmpty(part.Id()));
}

void CheckPartIds(const ObjectList<Part>& partsList, const List<Ref<InOut>>& lines)
{
    // The parts list alone cannot show a clash between two new parts. If two lines bring different
    // parts with the id "P1", both pass CheckPartId, TryAdd keeps the first, and the comparison
    // with the second throws.
    SlotMap<std::string, Ptr<Part>> used;
    for (const Ref<InOut>& line : lines) {
        for (const Ref<Material>& material : line->Materials()) {
            const Ptr<Part> part = material->Part();
            if (!part || !part->Id())
                continue;
            CheckPartId(partsList, *part);
            used.TryAdd(part->Id().value(), part);
            if (used.At(part->Id().value()) != part)
                ThrowDuplicatePart(*part);
        }
    }
}

void RegisterPart(ObjectList<Part>& partsList, Part& part, InOut& line)
{
    // Adds the part only the first time, while AddParent below runs for every line.
    if (part.Id() && !partsList.Contains(part))
        partsList.Add(Share<Part>(part));
    part.AddParent(line);
}

void RegisterParts(ObjectList<Part>& partsList, const List<Ref<InOut>>& lines)
{
    for (const Ref<InOut>& line : lines)
        for (const Ref<Material>& material : line->Materials())
            if (material->Part())
                RegisterPart(partsList, *material->Part(), *line);
}

void UnregisterPart(ObjectList<Part>& partsList, Part& part, const InOut& line)
{
    // The line has to go first, because the test below asks whether any line is left.
    part.RemoveParent(line);
    if (part.Parents().IsEmpty() && !part.Product())
        partsList.Remove(part);
}

void UnregisterParts(ObjectList<Part>& partsList, const List<Ref<InOut>>& lines)
{
    // Walks a copy of the materials, so the loop stays valid if removing a part leads to changes
    // in the line's own list.
    for (const Ref<InOut>& line : lines)
        for (const Ref<Material>& material : line->Materials().ToList())
            if (material->Part())
                UnregisterPart(partsList, *material->Part(), *line);
}

void ThrowDuplicatePart(const Part& part)
{
    throw ArgumentError("Duplicated in Project.PartsList: " + part.Name().value_or(OrEmpty(part.Id())));
}

} // namespace quorvik::models
