/*
 * Finds parts and works in lists, sums and compares part quantities, and builds quoted text and
 * guard errors. Each part lookup runs through one linear scan that yields an index, and the
 * pointer forms turn that index into the stored part or null. Nothing is kept between calls, and
 * only the appending functions change an argument.
 */
#include "engine/support/part_tools.h"

#include "base/number_text.h"
#include "engine/elements/production/work_units/work.h"

#include <fmt/format.h>

namespace quorvik::engine::Tools {
namespace {

template <class Matches>
int indexOfPart(const PartList& parts, Matches matches)
{
    for (int index = 0; index < parts.Count(); ++index) {
        if (matches(*parts[index]))
            return index;
    }
    return -1;
}

Ptr<Part> partAt(const PartList& parts, int index)
{
    // The sign is tested before indexing because -1 stands for no match and is no position in the
    // list.
    return index < 0 ? nullptr : parts[index].Get();
}

/// An exception carries no stack trace, so the position stays blank.
Error guardError(std::string_view title, const std::exception& cause, Symbol transitionName, double now)
{
    return Error(fmt::format("{}\r\nTransition.Name : {}\r\nSimulation.Time : {}\r\nMessage : {}\r\nPosition : ", title,
                             transitionName, NumberText(now), cause.what()));
}

} // namespace

Ptr<Part> SelectPart(const PartList& parts, Symbol id)
{
    return partAt(parts, SelectPartIndex(parts, id));
}

Ptr<Part> SelectPart(const PartList& parts, Symbol id, Symbol processId, bool isFinal)
{
    return partAt(parts, SelectPartIndex(parts, id, processId, isFinal));
}

int SelectPartIndex(const PartList& parts, Symbol id)
{
    return indexOfPart(parts, [&](const Part& part) { return part.Id == id; });
}

int SelectPartIndex(const PartList& parts, Symbol id, Symbol processId, bool isFinal)
{
    return indexOfPart(parts, [&](const Part& part) {
        return part.Id == id && part.ProcessId == processId && part.IsFinal == isFinal;
    });
}

Ptr<Work> SelectWork(const List<Ref<Work>>& works, Symbol id)
{
    for (const Ref<Work>& work : works) {
        if (work->Id == id)
            return work;
    }
    return nullptr;
}

SlotMap<Symbol, int> CreatePartQuantityTable(const PartList& first, const PartList& second)
{
    SlotMap<Symbol, int> quantities;
    // Each sum relies on a new id starting at 0: A 2 in the first list with A 1 and B 4 in the
    // second gives A 3 and B 4.
    for (const PartList* parts : {&first, &second}) {
        for (const Ref<Part>& part : *parts)
            quantities.GetOrAdd(part->Id) += part->Quantity;
    }
    return quantities;
}

bool IsSamePartArray(const PartList& first, const PartList& second, const PartList& third)
{
    const SlotMap<Symbol, int> quantities = CreatePartQuantityTable(first, second);
    // Comparing the counts catches an id that the third list lacks, since the walk looks only at
    // parts it has. With A 2 and A 1 in the first two lists, a third list of A 3 matches, while
    // separate entries A 2 and A 1 count 2 against 1 and fail.
    return quantities.Count() == third.Count() && std::all_of(third.begin(), third.end(), [&](const Ref<Part>& part) {
               const Ptr<const int> quantity = quantities.Find(part->Id);
               return !part->IsFinal && quantity && *quantity == part->Quantity;
           });
}

List<std::pair<int, List<Ref<PrdInstruction>>>>
SortHashIntPrdInstructions(const SlotMap<int, List<Ref<PrdInstruction>>>& ordersByLevel)
{
    return SortToKeyValuePairs(ordersByLevel);
}

// `value` must not point into `text` itself, as the first append may move those characters.
void AppendString(std::string_view value, std::string& text)
{
    text += '"';
    text += value;
    text += '"';
}

void AppendString(Symbol value, std::string& text)
{
    AppendString(value.Text(), text);
}

Error CreatePreGuardErrorMessage(const std::exception& cause, Symbol transitionName, double now)
{
    return guardError("PreGuard Error", cause, transitionName, now);
}

Error CreatePostGuardErrorMessage(const std::exception& cause, Symbol transitionName, double now)
{
    return guardError("PostGuard Error", cause, transitionName, now);
}

} // namespace quorvik::engine::Tools
