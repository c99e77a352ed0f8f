/*
 * Brings a project's stored numbers and texts in line with its references and then writes it as
 * JSON. Both ways of writing, to a string and to a stream, first run refreshForWriting, which
 * records positions, makes names unique and derives indexes and ids from the objects as they now
 * stand. The reference resolver of the loader reads these values back, so the two must agree on
 * their form. The refresh works on the live project and not on a copy, so that writing can change
 * it.
 */
#include "base/slot_map.h"
#include "models/document/document.h"
#include "models/document/json/document_json.h"

namespace quorvik::models {

namespace {

template <class T>
void numberByPosition(const ObjectList<T>& list)
{
    for (int position = 0; position < list.Count(); ++position)
        list[position]->SetIndex(position);
}

/// Ids are built from these names. Of those that share one, all but the last get the first free "-n".
template <class T>
void makeNamesUnique(const ObjectList<T>& list)
{
    // Counts how many items bear each name at the moment; an absent name counts as the empty one.
    SlotMap<std::string, int> bearers;
    for (const Ref<T>& item : list)
        ++bearers.GetOrAdd(OrEmpty(item->Name()));

    // Remembers the last number tried for each name, so that many items with one name do not each
    // start again from 1.
    SlotMap<std::string, int> lastSuffixes;
    // With the names A, A, A-1 the first A finds "A-1" taken and becomes "A-2". That leaves one
    // bearer of A, so the second keeps its name, as does A-1.
    for (const Ref<T>& item : list) {
        const std::string name = OrEmpty(item->Name());
        if (bearers.At(name) == 1)
            continue;
        std::string unique;
        do
            unique = name + '-' + std::to_string(++lastSuffixes.GetOrAdd(name));
        while (bearers.Contains(unique));
        item->SetName(unique);
        --bearers.At(name);
        // Entered at once, so that no later item is given the same name.
        bearers.Add(unique, 1);
    }
}

void refreshGroups(Masters& masters)
{
    numberByPosition(masters.WorkingHourGroups());
    for (const Ref<WorkingHourGroup>& group : masters.WorkingHourGroups()) {
        group->SetWorktimeIndex(masters.Worktimes().IndexOf(group->Worktime()));
        group->SetCalendarIndex(masters.Calendars().IndexOf(group->Calendar()));
    }
}

/// Names the points and arcs that agents refer to: "name", or "Hall:name" in a project of several layouts.
class PlacementNames
{
public:
    explicit PlacementNames(const ObjectList<Layout>& layouts) : _qualified(layouts.Count() > 1)
    {
        for (const Ref<Layout>& layout : layouts) {
            for (const Ptr<PathPoint> point : layout->NodesAndPorts())
                _holders.TryAdd(point, layout);
            for (const Ptr<PathPoint> point : layout->PathPoints())
                for (const Ref<Arc>& arc : point->Arcs())
                    _holders.TryAdd(arc, layout);
        }
    }

    /// Absent for a placement that no layout holds.
    OptionalText Of(Ptr<PlacementBase> placement) const
    {
        if (!_holders.Contains(placement))
            return std::nullopt;
        const std::string& name = OrEmpty(placement->Name());
        return _qualified ? OrEmpty(_holders.At(placement)->Name()) + ':' + name : name;
    }

    OptionalText Of(const List<Ref<Arc>>& arcs) const
    {
        // Arcs that no layout holds are left out, and if none remain the result is absent rather
        // than empty. The loader splits the text at the commas.
        OptionalText names;
        for (const Ref<Arc>& arc : arcs)
            if (const OptionalText name = Of(arc))
                names = names ? std::move(names).value() + ',' + name.value() : name;
        return names;
    }

private:
    bool _qualified;
    SlotMap<Ptr<PlacementBase>, Ptr<Layout>> _holders;
};

void refreshAgents(Project& project)
{
    const ObjectList<Agent>& agents = project.Assets().Agents();
    // Without agents nobody needs the names, and the table of all points and arcs is not built.
    if (agents.IsEmpty())
        return;
    numberByPosition(agents);

    const PlacementNames names(project.Layouts());
    for (const Ref<Agent>& agent : agents) {
        // An agent without an area loses its stored text, unless the project has no layouts: then
        // no arc could have been found for it, and the text is kept as it was read.
        if (agent->OperationArea() || project.Layouts().IsEmpty())
            agent->SetOperationAreaValue(names.Of(agent->OperationArea().value_or(List<Ref<Arc>>())));
        for (const Ref<AgentUnit>& unit : agent->Units().value_or(List<Ref<AgentUnit>>())) {
            const Ptr<PathPoint> target = unit->Target();
            // A target without a name is written as absent, since its text would be empty or just
            // "Hall:".
            unit->SetTargetValue(target && target->Name() ? names.Of(target) : std::nullopt);
        }
    }
}

/// An individual process says what it takes on its inputs and what it makes on its outputs, and nothing else.
void dropNumbersOfTheOtherSide(const Process& individual)
{
    // The process is const but its materials are not: the numbers disappear from the project in
    // memory, not only from the text.
    for (const Ref<InOut>& input : individual.Inputs())
        for (const Ref<Material>& material : input->Materials())
            material->SetProduction(std::nullopt);
    for (const Ref<InOut>& output : individual.Outputs())
        for (const Ref<Material>& material : output->Materials())
            if (material->Part())
                material->SetQuantity(std::nullopt);
}

void refreshFlow(ProductionProcess& flow, const Masters& masters)
{
    // One position for each product, in the flow's own order, because the loader rebuilds the
    // flow's list from them and its processes count within that list.
    List<int> productIndexes;
    for (const Ref<Product>& product : flow.Products())
        productIndexes.push_back(product->PositionIn(masters.Products()));
    flow.SetProductIndexes(std::move(productIndexes));

    for (const Ref<Process>& process : flow.Processes())
        if (process->Product())
            dropNumbersOfTheOtherSide(*process);
}

void refreshMountedToolings(StationStatus& state)
{
    // Relies on the toolings having been numbered already. One with a negative index is left out,
    // and an empty list is written as absent.
    List<int> indexes;
    for (const Ref<Tooling>& tooling : state.Toolings())
        if (tooling->Index() >= 0)
            indexes.push_back(tooling->Index());
    state.SetToolingsValue(indexes.IsEmpty() ? std::nullopt : std::optional(indexes));
}

/// Brings the numbers and texts by which objects name each other up to date.
void refreshStoredValues(Project& project)
{
    // First, because the texts that follow are built from these names.
    makeNamesUnique(project.ProductionProcesses());
    makeNamesUnique(project.Layouts());

    refreshGroups(project.Masters());
    refreshAgents(project);
    numberByPosition(project.Assets().Members());
    // Before the station states at the end, which store these numbers.
    numberByPosition(project.Assets().Toolings());

    for (const Ref<ProductionProcess>& flow : project.ProductionProcesses())
        refreshFlow(*flow, project.Masters());
    for (const Ptr<Activity> activity : project.AllActivities())
        activity->SetAssignmentsValue(Project::GetAssignmentsValue(activity->Assignments()));
    for (const Ref<StationStatus>& state : project.RenderingCondition().StationStatus())
        refreshMountedToolings(*state);
}

} // namespace

// Runs after a read and again before a write, as edits in between can move elements.
void Project::rememberPositions() const
{
    RememberPositions(Masters().Products());
    for (const Ref<ProductionProcess>& flow : _productionProcesses)
        RememberPositions(flow->Processes());
    for (const Ref<Layout>& layout : _layouts) {
        RememberPositions(layout->Nodes());
        RememberPositions(layout->Stations());
        for (const Ref<Station>& station : layout->Stations())
            RememberPositions(station->Ports());
    }
}

void Project::refreshForWriting()
{
    // Goes first, because refreshFlow then asks the products for their positions.
    rememberPositions();
    refreshStoredValues(*this);
}

std::string Project::SerializeToJson(bool includeAgentModels, bool forPatch, bool includeBackgroundImageData)
{
    refreshForWriting();
    return WriteObject(*this, {includeAgentModels, forPatch, includeBackgroundImageData});
}

void Project::writePatchForm(std::ostream& out)
{
    // Stale numbers would otherwise enter the hash. As GetHashString comes through here, even
    // asking IsChanged() can rename flows and layouts and update stored values.
    refreshForWriting();
    WriteObject(*this, {true, true, true}, out);
}

} // namespace quorvik::models
