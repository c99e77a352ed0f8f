/*
 * Turns the text ids of a project into its objects. An id is the name of a layout or flow, a
 * colon, and a rest that gives a position or a name; findInOwner splits off the owner and passes
 * the rest to a small finder chosen by the Get method. Some Get methods then fall back to plain
 * names without an owner. While an IndexedLookups object lives, the project points at an index of
 * owner names and findInOwner uses that instead of scanning the owners. The index is filled once,
 * when the scope opens, so owners renamed or added after that are not seen in it.
 */
#include "base/number_text.h"
#include "base/slot_map.h"
#include "base/text.h"
#include "models/document/document.h"

namespace quorvik::models {

namespace {

// Text that is no integer becomes position -1, which counts on AtOrEmpty giving nothing for a
// position outside the list.
template <class T>
Ptr<T> atPosition(const ObjectList<T>& list, const std::string& position)
{
    return list.AtOrEmpty(TryParseInt(position).value_or(-1));
}

/// The first owner of each name.
template <class Owner>
SlotMap<std::string, Ptr<Owner>> firstOfEachName(const ObjectList<Owner>& owners)
{
    // Owners come in list order and TryAdd leaves an existing entry alone, so the first of two
    // equal names stays. Owners without a name can't be reached by id and are left out.
    SlotMap<std::string, Ptr<Owner>> firsts;
    for (const Ref<Owner>& owner : owners)
        if (owner->Name())
            firsts.TryAdd(owner->Name().value(), owner);
    return firsts;
}

/// Finds what `id` names, with `find(owner, rest)`, in the layout or flow whose name begins it.
///
/// A name may hold colons itself, so every name that fits is tried, the longest first. Of two owners with one name
/// only the first counts.
template <class Owner, class Find>
auto findInOwner(const ObjectList<Owner>& owners, const SlotMap<std::string, Ptr<Owner>>* firsts, const std::string& id,
                 Find find)
{
    // Has the type that `find` returns and starts out empty, so it also serves as the "nothing
    // found" result.
    decltype(find(std::declval<const Owner&>(), id)) found;
    if (firsts) {
        // Walks the colons from right to left: "A:B:3" is tried as owner "A:B" with rest "3", then
        // as "A" with "B:3". A colon at 0 has to end the loop by hand, because colon - 1 would
        // wrap round to the largest value and rfind would start again from the end.
        for (std::size_t colon = id.rfind(':'); colon != std::string::npos && !found;
             colon = colon == 0 ? std::string::npos : id.rfind(':', colon - 1))
            if (const Ptr<Owner> owner = firsts->ValueOr(id.substr(0, colon), nullptr))
                found = find(*owner, id.substr(colon + 1));
        return found;
    }

    // Without an index, this collects the owners whose name is followed directly by a colon in the
    // id. The size test must come before id[name.size()], which could otherwise read past the end.
    List<Ref<Owner>> candidates = owners.Where([&](const Ref<Owner>& owner) {
        const std::string& name = OrEmpty(owner->Name());
        return owner->Name() && id.size() > name.size() && id[name.size()] == ':' && id.starts_with(name);
    });
    const auto nameLength = [](const Ref<Owner>& owner) { return OrEmpty(owner->Name()).size(); };
    // Names of equal length that both begin the id are the same name, so after sorting duplicates
    // lie side by side. The stable sort keeps them in list order, and the comparison with the
    // previous candidate then skips all but the first, as the index does.
    std::ranges::stable_sort(candidates, std::greater(), nameLength);
    for (int position = 0; position < candidates.Count() && !found; ++position) {
        const Ref<Owner>& owner = candidates[position];
        if (position == 0 || owner->Name() != candidates[position - 1]->Name())
            found = find(*owner, id.substr(nameLength(owner) + 1));
    }
    return found;
}

// Without a colon, find gives npos and the whole text comes back; "3:1" gives "3".
std::string firstPart(const std::string& id)
{
    return id.substr(0, id.find(':'));
}

Ptr<PlacementBase> pointNamed(const Layout& layout, const std::string& name)
{
    for (const Ptr<PathPoint> point : layout.PathPoints())
        if (point->Name() == name)
            return point;
    return nullptr;
}

// Arc names are searched point by point, so of two arcs with one name the one on the earlier path
// point is found.
Ptr<Arc> arcNamed(const Layout& layout, const std::string& name)
{
    for (const Ptr<PathPoint> point : layout.PathPoints())
        if (const Ptr<Arc> arc = FindByName(point->Arcs(), name))
            return arc;
    return nullptr;
}

/// The node (":5") or port ("3:1") that the rest of an id names by position.
Ptr<PlacementBase> pointAt(const Layout& layout, const std::string& rest)
{
    // ":5" splits into an empty part and "5", and the empty first part marks a node. Parts after
    // the second are ignored, so "3:1:9" is read like "3:1".
    const List<std::string> parts = Split(rest, ':');
    if (parts.Count() < 2)
        return nullptr;
    if (parts[0].empty())
        return atPosition(layout.Nodes(), parts[1]);
    const Ptr<Station> station = atPosition(layout.Stations(), parts[0]);
    return station ? atPosition(station->Ports(), parts[1]) : nullptr;
}

Ptr<PlacementBase> stationAtOrPointNamed(const Layout& layout, const std::string& rest)
{
    // A rest that parses as an integer is taken as a station position and is not tried as a point
    // name, even if no station is there.
    if (TryParseInt(rest))
        return atPosition(layout.Stations(), rest);
    return pointNamed(layout, rest);
}

} // namespace

/// The first layout and flow of each name.
class OwnerNameIndex
{
public:
    explicit OwnerNameIndex(const Project& project)
        : Layouts(firstOfEachName(project.Layouts())), Flows(firstOfEachName(project.ProductionProcesses()))
    {
    }

    const SlotMap<std::string, Ptr<Layout>> Layouts;
    const SlotMap<std::string, Ptr<ProductionProcess>> Flows;
};

namespace {

// Null means that no index is active, and makes findInOwner scan the owners.
const SlotMap<std::string, Ptr<Layout>>* layoutsIn(const OwnerNameIndex* index)
{
    return index ? &index->Layouts : nullptr;
}

const SlotMap<std::string, Ptr<ProductionProcess>>* flowsIn(const OwnerNameIndex* index)
{
    return index ? &index->Flows : nullptr;
}

} // namespace

// The index is complete before the body installs it, so an exception while building leaves the
// project as it was. The earlier index is kept in _outer so that scopes can nest; they must end in
// reverse order.
Project::IndexedLookups::IndexedLookups(const Project& project)
    : _project(project), _outer(project._ownerNames), _names(std::make_unique<OwnerNameIndex>(project))
{
    _project._ownerNames = _names.get();
}

Project::IndexedLookups::~IndexedLookups()
{
    // Runs before the member _names is destroyed, so the project doesn't keep a pointer to an
    // index that is gone.
    _project._ownerNames = _outer;
}

Ptr<Station> Project::GetStationById(const OptionalText& id) const
{
    if (OrEmpty(id).empty())
        return nullptr;
    Ptr<Station> station =
        findInOwner(_layouts, layoutsIn(_ownerNames), id.value(), [](const Layout& layout, const std::string& rest) {
            // Only the part before the next colon counts, so the port id "L:3:1" leads to the
            // station at position 3 of layout "L".
            return atPosition(layout.Stations(), firstPart(rest));
        });
    // No owner matched, so the whole id is taken as a station name and the first layout that has
    // it wins.
    for (int position = 0; position < _layouts.Count() && !station; ++position)
        station = FindByName(_layouts[position]->Stations(), id);
    return station;
}

Ptr<Process> Project::GetProcessById(const OptionalText& id) const
{
    // An empty id needs no check of its own: it holds no colon, so neither way of searching finds
    // an owner. There is no fallback to a process name.
    return findInOwner(_productionProcesses, flowsIn(_ownerNames), OrEmpty(id),
                       [](const ProductionProcess& flow, const std::string& rest) {
                           return atPosition(flow.Processes(), firstPart(rest));
                       });
}

Ptr<PlacementBase> Project::GetPlacementsById(const OptionalText& id) const
{
    if (OrEmpty(id).empty() || _layouts.IsEmpty())
        return nullptr;
    // Nodes and ports are tried under every fitting layout before stations and named points.
    // "L:3:1" is settled here, while "L:3" has too few parts for pointAt and goes on to the
    // station at position 3.
    if (const Ptr<PlacementBase> point = findInOwner(_layouts, layoutsIn(_ownerNames), id.value(), pointAt))
        return point;
    if (const Ptr<PlacementBase> placement =
            findInOwner(_layouts, layoutsIn(_ownerNames), id.value(), stationAtOrPointNamed))
        return placement;
    // An id without a layout can still name a path point of the first layout; the check at the top
    // ensures that there is one.
    return pointNamed(*_layouts.front(), id.value());
}

Ptr<Arc> Project::GetArcById(const OptionalText& id) const
{
    if (OrEmpty(id).empty() || _layouts.IsEmpty())
        return nullptr;
    const Ptr<Arc> arc =
        findInOwner(_layouts, layoutsIn(_ownerNames), id.value(), [](const Layout& layout, const std::string& rest) {
            // An arc name may hold a colon, so the whole rest is tried before the part ahead of
            // its first colon.
            const Ptr<Arc> exact = arcNamed(layout, rest);
            return exact ? exact : arcNamed(layout, firstPart(rest));
        });
    return arc ? arc : arcNamed(*_layouts.front(), id.value());
}

Ptr<Product> Project::GetProductByName(const OptionalText& name) const
{
    return FindByName(Masters().Products(), name);
}

Ptr<DocumentObject> Project::GetAssetById(const OptionalText& id) const
{
    // If a flow and a layout share a name, "A:2" means the process, and the placement is returned
    // only when no such process exists.
    if (const Ptr<Process> process = GetProcessById(id))
        return process;
    return GetPlacementsById(id);
}

} // namespace quorvik::models
