/*
 * Keeps a flow's processes and products in step with each other and with the project around them.
 * The constructor gives each list a check, which may refuse a change by throwing before it
 * happens, and a handler, which repairs everything that depends on the list afterwards: parents,
 * base positions, links, activities and the project's parts list. Removing a product removes its
 * processes, and removing a process removes the individual processes based on it, so one change
 * can run the handlers several times. Adding works without a project, but removing or clearing
 * processes needs one.
 */
#include "models/document/processes/production_process.h"

#include "models/document/core/list_rules.h"
#include "models/document/document.h"
#include "models/document/processes/part_registration.h"

namespace quorvik::models {

namespace {

// The packed visibility: the state stands above the four bits of the tab index.
constexpr int TAB_BITS = 4;
// Has to cover exactly TAB_BITS bits, so the two change together. Tab indexes from 0 to 15 fit.
constexpr int TAB_MASK = 0xF;
// Two bits can hold 0 to 3, one value more than VisibilityEx has, so a reader must still cap the
// result.
constexpr int STATE_MASK = 0x3;

/// Removes the activities that name a process that `isGone`.
template <class Predicate>
void removeActivities(Project& project, Predicate isGone)
{
    // An activity without a process names nothing and is kept.
    const auto names = [&](Ptr<Process> process) { return process && isGone(*process); };
    project.StationActivities().RemoveIf([&](const Ref<StationActivity>& work) { return names(work->Process()); });
    // A transport joins two processes and makes no sense with one end missing, so losing either is
    // enough to remove it.
    project.TransportActivities().RemoveIf(
        [&](const Ref<TransportActivity>& move) { return names(move->Process()) || names(move->NextProcess()); });
}

/// Gives each individual process the position that its base has after a change of the list.
template <class NewPosition>
void followBases(const ObjectList<Process>& processes, Ptr<const Process> except, NewPosition newPosition)
{
    // Processes without an Index have no base and are skipped. A newly inserted process is passed
    // as `except`, so that the Index it came with is left as given.
    for (const Ref<Process>& process : processes)
        if (process->Index() && except != process.Get())
            process->SetIndex(newPosition(process->Index().value()));
}

// Gives the new position of an item after the one at `from` has moved to `to`. Moving 1 to 3 turns
// 1, 2, 3 into 3, 1, 2; moving 3 to 1 turns 1, 2, 3 into 2, 3, 1.
int positionAfterMove(int position, int from, int to)
{
    if (position == from)
        return to;
    // Works in two steps: first close the gap that the moved item leaves, then open one where it
    // lands. `to` counts in the list without the moved item, so the comparison must use the closed
    // position.
    const int withoutMoved = position > from ? position - 1 : position;
    return withoutMoved >= to ? withoutMoved + 1 : withoutMoved;
}

} // namespace

// The lists are live from construction, before the flow can have a project, so the code that runs
// on adding has to cope with an absent Parent().
ProductionProcess::ProductionProcess()
{
    _processes.CheckWith(this, &ProductionProcess::checkProcesses);
    _processes.HandleWith(this, &ProductionProcess::Processes_CollectionChanged);
    _products.CheckWith(this, &ProductionProcess::checkProducts);
    _products.HandleWith(this, &ProductionProcess::Products_CollectionChanged);
}

ProductionProcess::ProductionProcess(const OptionalText& name, const OptionalText& desc) : ProductionProcess()
{
    SetName(name);
    _desc = UnlessEmpty(desc);
}

void ProductionProcess::SetParent(Ptr<Project> parent)
{
    _parent = Share(parent);
}

void ProductionProcess::SetName(const OptionalText& name)
{
    _name = ExtensionMethods::ValidateNotNullorWhiteSpace(name, "ProductionProcess.Name");
}

// Hidden gives 0 and drops the tab index. The initial tab index of -1 is clamped to 0, so a new
// expanded flow gives 32, and a tab index of 20 gives 32 + 15 = 47.
std::optional<int> ProductionProcess::VisibilityValue() const
{
    const int state = static_cast<int>(_visibility) << TAB_BITS;
    // A larger tab index would spill into the state and read back as another one.
    return state > 0 ? state + std::clamp(_tabIndex, 0, TAB_MASK) : state;
}

// An absent number leaves both the state and the tab index as they are.
void ProductionProcess::SetVisibilityValue(std::optional<int> packed)
{
    if (!packed)
        return;
    // 35 gives state 2, Expanded. 48 gives state 3, which no enumerator has, and is capped to
    // Expanded.
    _visibility =
        std::min(static_cast<VisibilityEx>((packed.value() >> TAB_BITS) & STATE_MASK), VisibilityEx::Expanded);
    // A hidden flow is packed without its tab index, so the low bits say nothing and the present
    // index is kept.
    if (_visibility != VisibilityEx::Hidden)
        _tabIndex = packed.value() & TAB_MASK;
}

DateTime ProductionProcess::Updated() const
{
    return DateTime(_updatedLong.value_or(0));
}

List<Ref<InOut>> ProductionProcess::Lines() const
{
    List<Ref<InOut>> lines;
    for (const Ref<Process>& process : _processes)
        lines.Append(process->Lines());
    return lines;
}

// Without a project there is no parts list to check against, so a flow can be filled first; the
// project checks all its lines when the flow is added.
void ProductionProcess::checkProcesses(const ObjectChange<Process>& change) const
{
    if (Parent())
        for (const Ref<Process>& process : change.Added())
            CheckPartIds(Parent()->PartsList(), process->Lines());
    // release and releaseAll use Parent() without testing it, so a removal without a project has
    // to be stopped here, while the list is still unchanged.
    if (change.action == ListAction::Remove || change.action == ListAction::Reset)
        RequireProject(Parent(), "ProductionProcess.Processes");
}

void ProductionProcess::Processes_CollectionChanged(const ObjectChange<Process>& change)
{
    switch (change.action) {
    case ListAction::Add:
        adopt(*change.newItems.front(), change.newIndex);
        break;
    case ListAction::Remove:
        release(*change.oldItems.front(), change.oldIndex);
        break;
    case ListAction::Reset:
        releaseAll(change.oldItems);
        break;
    case ListAction::Move:
        // A move changes no owner, link or part, only the positions that Index values refer to.
        followBases(_processes, nullptr,
                    [&](int base) { return positionAfterMove(base, change.oldIndex, change.newIndex); });
        break;
    case ListAction::Replace:
        break;
    }
}

void ProductionProcess::adopt(Process& process, int position)
{
    // The process is already in the list here. Appending shifts nobody; inserting at 1 turns an
    // Index of 1 into 2 and leaves 0 alone.
    if (position < _processes.Count() - 1)
        followBases(_processes, process, [&](int base) { return base >= position ? base + 1 : base; });

    process.SetParent(this);
    // The counter only grows while processes come and go, so a number is not given out again until
    // the list is cleared.
    if (!process.ProductIndex())
        process.SetIdx(_processIdx++);
    if (Parent())
        RegisterParts(Parent()->PartsList(), process.Lines());
}

// Runs after the process has left the list, so `position` is where it used to be. Individual
// processes based on it are collected before the shift: on removing position 2, an Index of 3
// becomes 2 and could no longer be told from theirs.
void ProductionProcess::release(Process& process, int position)
{
    // Every index must be right again before anything reads Original.
    const auto individuals = _processes.Where([&](const Ref<Process>& other) { return other->Index() == position; });
    for (const Ref<Process>& individual : individuals)
        individual->SetIndex(std::nullopt);
    followBases(_processes, nullptr, [&](int base) { return base > position ? base - 1 : base; });
    process.SetParent(nullptr);
    // Each removal comes back into this function for the individual process, which cleans up its
    // own links, activities and parts.
    for (const Ref<Process>& individual : individuals)
        _processes.Remove(individual);

    for (const Ref<Process>& other : _processes) {
        other->Disconnect(process);
        other->Inputs().RemoveIf([&](const Ref<InOut>& input) { return input->Destination() == process; });
    }
    removeActivities(*Parent(), [&](const Process& other) { return &other == &process; });
    UnregisterParts(Parent()->PartsList(), process.Lines());
}

void ProductionProcess::releaseAll(const List<Ref<Process>>& processes)
{
    // Matching by parent finds the activities of all the flow's processes in one pass, so the
    // parents must still be set at this point.
    removeActivities(*Parent(), [this](const Process& process) { return process.Parent() == this; });
    _processIdx = 0;
    for (const Ref<Process>& process : processes)
        UnregisterParts(Parent()->PartsList(), process->Lines());
}

// Not const, unlike checkProcesses, because it may add the product to the project's master list.
void ProductionProcess::checkProducts(const ObjectChange<Product>& change)
{
    for (const Ref<Product>& product : change.Added()) {
        if (_products.Contains(product))
            throw ArgumentError("Duplicated in ProductionProcess.Products: " + OrEmpty(product->Name()));
        if (product->IsValid())
            continue;
        if (!Parent())
            throw ArgumentError("Must be available in the Masters.Products: " + OrEmpty(product->Name()));
        // This comes last and before the change, because the master list may refuse the product too.
        Parent()->Masters().Products().Add(product);
    }
}

void ProductionProcess::Products_CollectionChanged(const ObjectChange<Product>& change)
{
    // Goes through the process list, so that its own check and handler also clean up links,
    // activities and parts.
    for (const Ref<Product>& product : change.RemovedOrCleared())
        _processes.RemoveIf([&](const Ref<Process>& process) { return process->Product() == product; });
}

} // namespace quorvik::models
