#include "engine/elements/production/bom/process_yield.h"

#include "base/slot_set.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"

#include <algorithm>

namespace quorvik::engine {
namespace {

bool takesPart(const PbomNode& node, const Part& part)
{
    const auto same = [&](const Ref<Part>& taken) { return taken->Id == part.Id; };
    return std::ranges::any_of(node.InputParts(), same) || std::ranges::any_of(node.CreateParts(), same);
}

/// The process that takes the output part on, or none where the part is a product, goes to another flow or to a
/// process that this bill of materials does not know: those come to something, as far as the process can tell.
Ptr<PbomNode> takerOf(const PBOM& bom, const Part& part, bool& comesToSomething)
{
    comesToSomething = part.IsFinal || part.ProcessId.IsEmpty();
    if (comesToSomething)
        return nullptr;
    const Ptr<PbomNode> next = bom.Item(part.ProcessId);
    comesToSomething = !next;
    return next && takesPart(*next, part) ? next : nullptr;
}

} // namespace

bool HandsOnNothing(const PBOM& bom, const PbomNode& node)
{
    for (const Ref<Part>& part : node.OutputParts()) {
        bool comesToSomething = false;
        if (takerOf(bom, *part, comesToSomething) || comesToSomething)
            return false;
    }
    return true;
}

bool LeadsToNothing(const PBOM& bom, const PbomNode& node)
{
    // A loop back to an earlier process is walked once.
    List<const PbomNode*> open{&node};
    SlotSet<Symbol> seen;
    seen.Add(node.Id());
    while (!open.empty()) {
        const PbomNode& walked = *open.back();
        open.pop_back();
        for (const Ref<Part>& part : walked.OutputParts()) {
            bool comesToSomething = false;
            const Ptr<PbomNode> next = takerOf(bom, *part, comesToSomething);
            if (comesToSomething)
                return false;
            if (next && !seen.Contains(next->Id())) {
                seen.Add(next->Id());
                open.push_back(next.Get());
            }
        }
    }
    return true;
}

} // namespace quorvik::engine
