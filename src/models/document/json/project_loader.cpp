/*
 * Turns the text of a project into a Project whose objects point at each other. Load parses the
 * text into a tree, reads the objects from it, hands over the icons and then has a
 * ReferenceResolver replace the stored ids, names and positions with references. The resolver
 * indexes products, parts and station names once, when it is made, and its steps share those
 * indexes, adding parts as they meet unknown ids. References are looked up in three ways, by
 * position in a list, by name, or by an id with a colon in it. Some failures stop the load with an
 * error, while others leave the reference empty.
 */
#include "base/cancellation.h"
#include "base/number_text.h"
#include "base/slot_map.h"
#include "base/text.h"
#include "models/document/document.h"
#include "models/document/json/document_json.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace quorvik::models {

namespace {

/// Finds objects by a text in constant time. Of several with one text the first counts.
template <class T>
class TextIndex
{
public:
    void Add(const OptionalText& text, Ptr<T> object)
    {
        if (text)
            _objects.TryAdd(text.value(), object);
    }

    // An absent text finds nothing, just as an unknown one does, so callers need to test only for
    // null.
    Ptr<T> Find(const OptionalText& text) const { return text ? _objects.ValueOr(text.value(), nullptr) : nullptr; }

private:
    SlotMap<std::string, Ptr<T>> _objects;
};

/// The item at a position that a file must not get wrong.
template <class T>
const Ref<T>& required(const ObjectList<T>& list, int position, std::string_view what, const std::string& where)
{
    // For positions whose loss would damage the rest of the data; optional links go through
    // AtOrEmpty instead and may stay empty.
    if (position < 0 || position >= list.Count())
        throw IndexError(fmt::format("There is no {} at position {}, which {} refers to.", what, position, where));
    return list[position];
}

/// Whether the text has the form of a process id, although it may name no process.
bool isProcessId(const std::string& text)
{
    // The number may be the second piece or the last, since the name before it can hold a colon.
    // "Flow:2" and "A:B:2" pass; "Flow" has one piece and "Flow:x" has no number, so both fail.
    const List<std::string> pieces = Split(text, ':');
    return pieces.Count() >= 2 && (TryParseInt(pieces[1]) || TryParseInt(pieces.back()));
}

/// Turns the ids, names and positions that a project was read with into references.
class ReferenceResolver
{
public:
    explicit ReferenceResolver(Project& project)
        : _project(project), _lookups(project), _masters(project.Masters()), _assets(project.Assets())
    {
        // Parts are indexed by their own id, and any part made later has to enter this index too,
        // as findOrAddPart sees to. Of stations with one name in several layouts, the one in the
        // first layout is found.
        for (const Ref<Product>& product : _masters.Products())
            _products.Add(product->Name(), product);
        for (const Ref<Part>& part : project.PartsList())
            _parts.Add(part->Id(), part);
        for (const Ref<Layout>& layout : project.Layouts())
            for (const Ref<Station>& station : layout->Stations())
                _stationsByName.Add(station->Name(), station);
    }

    // The order matters for parts: flows and layouts may add parts that the project did not list,
    // while the station states only look parts up. Were the states resolved earlier, stock of such
    // a part would stay without it.
    void ResolveAll()
    {
        linkOwners();
        resolveEach(_masters.WorkingHourGroups());
        resolveEach(_assets.Agents());
        resolveEach(_assets.Members());
        resolveEach(_project.ProductionProcesses());
        resolveEach(_project.Layouts());
        for (const Ptr<Activity> activity : _project.AllActivities())
            activity->Assignments().Assign(_project.GetAssignments(activity->AssignmentsValue()));
        resolveEach(_project.StationActivities());
        resolveEach(_project.TransportActivities());
        resolveEach(_project.RenderingCondition().ProductionSchedules());
        resolveEach(_project.RenderingCondition().StationStatus());
        // Comes after the states were given their stations just above.
        _project.RenderingCondition().RequireOneStateForEachStation();
        for (const Ref<AssetView>& view : _project.AssetViews())
            view->SetAsset(_project.GetAssetById(view->AssetValue()));
    }

    // Serves both the load and InitInOuts. A "dest" that has not the form of a process id raises a
    // FormatError, while a line without one is left as it is.
    void ResolveLines(const ObjectList<InOut>& lines, const ProductionProcess& flow)
    {
        for (const Ref<InOut>& line : lines) {
            if (const OptionalText id = line->DestValue())
                line->SetDestination(destinationOf(id.value(), flow));
            for (const Ref<Material>& material : line->Materials()) {
                // The part carries the id and name from here on, so the material's own are
                // cleared. A material that already has a part and no id skips this step, but still
                // registers the line as a parent below.
                if (material->Id()) {
                    material->SetPart(findOrAddPart(material->Id(), material->Name()));
                    material->SetId(std::nullopt);
                    material->SetName(std::nullopt);
                }
                if (material->Part())
                    material->Part()->AddParent(*line);
            }
        }
    }

private:
    template <class T>
    void resolveEach(const ObjectList<T>& list)
    {
        for (const Ref<T>& item : list)
            resolve(*item);
    }

    void linkOwners()
    {
        for (const Ref<Module>& placed : _project.Modules()) {
            placed->SetParent(_project);
            // Now, before an edit can shift the layouts under the stored position.
            placed->SetLayout(_project.Layouts().AtOrEmpty(placed->LayoutValue()));
        }
        for (const Ref<Layout>& layout : _project.Layouts())
            layout->SetParent(_project);
        for (const Ref<ProductionProcess>& flow : _project.ProductionProcesses()) {
            flow->SetParent(_project);
            // Called for its check alone, the result is not used: a stored index outside 0 to
            // Count() - 1 stops the load, while a process without an index passes.
            for (const Ref<Process>& process : flow->Processes())
                if (process->Index())
                    required(flow->Processes(), process->Index().value(), "process",
                             "an \"index\" in " + OrEmpty(flow->Name()));
        }
    }

    void resolve(WorkingHourGroup& group)
    {
        // A group may name a parent that stands later in the list, because all groups have been
        // read before the first is resolved.
        group.SetWorktime(_masters.Worktimes().AtOrEmpty(group.WorktimeIndex()));
        group.SetCalendar(_masters.Calendars().AtOrEmpty(group.CalendarIndex()));
        group.SetParent(groupAt(group.ParentIndex()));
    }

    void resolve(Agent& agent)
    {
        // A model that was read along with the agent wins; the name is looked up only when there
        // is none.
        if (!agent.AgentModel() && !OrEmpty(agent.Model()).empty())
            agent.SetAgentModel(AgentModel::FindOrAdd(agent.Model().value()));

        // Ids that match no arc are left out. If none match, the agent still gets an empty area,
        // which is not the same as having none: without a stored value the area is not touched.
        if (agent.OperationAreaValue()) {
            List<Ref<Arc>> arcs;
            for (const std::string& id : Split(agent.OperationAreaValue().value(), ','))
                if (const Ptr<Arc> arc = findArc(id))
                    arcs.push_back(Share(arc));
            agent.SetOperationArea(arcs);
        }
        for (const Ref<AgentUnit>& unit : agent.Units().value_or(List<Ref<AgentUnit>>()))
            unit->SetTarget(findTarget(unit->TargetValue()));
    }

    void resolve(Member& member)
    {
        member.SetIcon(iconOf(member.IconValue()));
        member.SetWorkingHourGroup(groupAt(member.WorkingHourGroupIndex()));
        member.SetAgent(_assets.Agents().AtOrEmpty(member.AgentIndex()));
    }

    void resolve(ProductionProcess& flow)
    {
        const std::string where = "\"productIndexes\" of " + OrEmpty(flow.Name());
        // A wrong position is an error and not skipped, because a gap would shift the products
        // after it, and the processes below count within this list.
        for (const int position : flow.ProductIndexes())
            flow.Products().Add(required(_masters.Products(), position, "product", where));

        for (const Ref<Process>& process : flow.Processes()) {
            // The index counts within the flow's own products, not the masters' list, so the loop
            // above must have filled them. With productIndexes 4, 2 a process with index 1 gets
            // the masters' product at position 2. A process without an index asks for -1, which is
            // no position.
            process->SetProduct(flow.Products().AtOrEmpty(process->ProductIndex().value_or(-1)));
            ResolveLines(process->Inputs(), flow);
            ResolveLines(process->Outputs(), flow);
        }
    }

    void resolve(Layout& layout)
    {
        for (const Ref<Station>& station : layout.Stations()) {
            station->SetWorkingHourGroup(groupAt(station->WorkingHourGroupIndex()));
            resolveEach(station->Ports());
        }

        // Made anew for each layout, so that a stop finds only points of its own layout even if
        // another one uses the same names. It has to be complete before the routes below are
        // resolved.
        TextIndex<PathPoint> points;
        for (const Ptr<PathPoint> point : layout.NodesAndPorts()) {
            points.Add(point->Name(), point);
            for (const Ref<Arc>& arc : point->Arcs())
                resolve(*arc, layout);
        }
        for (const Ref<StaticTransportActivity>& route : layout.StaticTransportActivities()) {
            for (const Ref<TransportWork>& stop : route->TransportWorks())
                resolve(*stop, points);
            resolveCarriedParts(*route);
        }
    }

    // Ids that name nothing are dropped, here and below: after a later edit they could name the wrong element.
    void resolve(Port& port)
    {
        port.SetPn(_project.GetPlacementsById(port.PnValue()));
        port.SetPnValue(std::nullopt);
        port.SetSource(_project.GetPlacementsById(port.SrcValue()));
        port.SetSrcValue(std::nullopt);
        port.SetDestination(_project.GetPlacementsById(port.DestValue()));
        port.SetDestValue(std::nullopt);
    }

    void resolve(Arc& arc, const Layout& layout)
    {
        const OptionalText id = arc.DestValue();
        const Ptr<PlacementBase> destination = _project.GetPlacementsById(id);
        // An id that names no placement is tried once more as the name of one of the layout's
        // parent ports.
        arc.SetDestination(destination ? destination : FindByName(layout.ParentPorts(), id));
        arc.SetDestValue(std::nullopt);
    }

    void resolve(TransportWork& stop, const TextIndex<PathPoint>& points)
    {
        stop.SetLocation(points.Find(stop.LocationValue()));

        // A route with a gap is no route.
        List<Ref<PathPoint>> route;
        // An unknown name leaves a null in the list, by which the check below recognises the gap.
        // A stop without route items gets an empty route.
        for (const std::string& name : stop.RouteItemsValue().value_or(List<std::string>()))
            route.push_back(Share(points.Find(name)));
        if (!route.Contains(nullptr))
            stop.RouteItems().Assign(route);
    }

    void resolveCarriedParts(StaticTransportActivity& route)
    {
        const auto records = route.TransportMaterialsValue().value_or(List<Ref<TransportMaterial>>());
        for (const Ref<TransportMaterial>& record : records) {
            // A record with an id is a part, one without is a product by name. If the product is
            // unknown, Count() is the position that the record would have taken: of the records A,
            // X, B with X unknown, the operations at 1 are removed, and B then takes position 1.
            if (record->Id)
                route.TransportMaterials().Add(Share(findOrAddPart(record->Id, record->Name)));
            else if (const Ptr<Product> product = _products.Find(record->Name))
                route.TransportMaterials().AddNew(product);
            else
                route.RemoveOperationsAt(route.TransportMaterials().Count());
        }
        route.SetTransportMaterialsValue(std::nullopt);
    }

    /// What station activities, transport activities and orders all name.
    template <class T>
    void resolveWork(T& work)
    {
        work.SetProduct(_products.Find(work.ProductValue()));
        work.SetProductValue(std::nullopt);
        work.SetProcess(_project.GetProcessById(work.ProcessValue()));
        work.SetProcessValue(std::nullopt);
        work.SetStation(findStation(work.StationValue()));
        work.SetStationValue(std::nullopt);
    }

    void resolve(StationActivity& activity)
    {
        resolveWork(activity);
        for (const Ref<ToolingActivity>& setup : activity.ToolingActivities())
            setup->SetTooling(_assets.Toolings().AtOrEmpty(setup->ToolingIndex()));
    }

    void resolve(TransportActivity& move)
    {
        resolveWork(move);
        move.SetNextProcess(_project.GetProcessById(move.NextProcessValue()));
        move.SetNextProcessValue(std::nullopt);
        move.SetNextStation(findStation(move.NextStationValue()));
        move.SetNextStationValue(std::nullopt);
    }

    // A goal or order must name a product to be read at all, so an unknown product's name stays with it.
    void resolve(ProductionSchedule& plan)
    {
        for (const Ref<Goal>& goal : plan.Goals())
            goal->SetProduct(_products.Find(goal->ProductValue()));

        for (const Ref<Order>& order : plan.Orders()) {
            // Kept aside first, because resolveWork clears the stored name whether or not it finds
            // the product.
            const OptionalText productName = order->ProductValue();
            resolveWork(*order);
            if (!order->Product())
                order->SetProductValue(productName);

            for (const std::string& id : order->StationsValue().value_or(List<std::string>()))
                if (const Ptr<Station> station = findStation(id))
                    order->Stations().Add(Share(station));
            order->SetStationsValue(std::nullopt);
        }
    }

    void resolve(StationStatus& state)
    {
        state.SetStation(findStation(state.StationValue()));
        for (const Ref<Inventory>& stock : state.Inventories()) {
            // Stock with a part id is never tried as a product, so an unknown id leaves it without
            // either.
            if (stock->PartValue())
                stock->SetPart(_parts.Find(stock->PartValue()));
            else
                stock->SetProduct(_products.Find(stock->ProductValue()));
        }

        // Emptied first, so that the state holds just what the stored positions name, and nothing
        // if there are none.
        state.Toolings().Clear();
        const std::string where = "\"toolings\" of the station " + OrEmpty(state.StationValue());
        for (const int position : state.ToolingsValue().value_or(List<int>()))
            state.Toolings().Add(required(_assets.Toolings(), position, "tooling", where));
    }

    Ptr<WorkingHourGroup> groupAt(int position) const { return _masters.WorkingHourGroups().AtOrEmpty(position); }

    Ptr<IconData> iconOf(int number) const
    {
        const Ref<IconCatalogue>& icons = _project.IconList();
        if (!icons || icons->IsEmpty())
            return nullptr;
        // The sum is made in 64 bits, so that a huge number in the file cannot overflow an int. A
        // number that matches no icon gets the first of the list.
        for (const Ref<IconData>& icon : *icons)
            if (icon->Type == std::int64_t{number} + ImageType::Member)
                return icon;
        return icons->front();
    }

    Ptr<Station> findStation(const OptionalText& id) const
    {
        // A colon marks an id; any other text is a station's name, and an empty one counts as
        // absent.
        return ContainsText(OrEmpty(id), ":") ? _project.GetStationById(id) : _stationsByName.Find(UnlessEmpty(id));
    }

    /// A unit names its target, and the name of a point may look like the position of a station.
    Ptr<PlacementBase> findTarget(const OptionalText& id) const
    {
        // A hit that is no point is not returned. The search goes on for a point with exactly this
        // qualified name, and without one the unit has no target.
        const Ptr<PlacementBase> found = _project.GetPlacementsById(id);
        if (!id || found.Is<PathPoint>())
            return found;
        for (const Ref<Layout>& layout : _project.Layouts())
            for (const Ptr<PathPoint> point : layout->NodesAndPorts())
                if (point->Name() && qualifiedName(*layout, *point) == id)
                    return point;
        return nullptr;
    }

    /// An operation area may list every arc of the factory, so the ids that the writer gives are indexed.
    Ptr<Arc> findArc(const std::string& id)
    {
        // Made on the first call and then kept, so layouts and arcs must not be renamed while the
        // resolver lives. Ids in another form than the writer's fall through to GetArcById.
        if (!_arcs) {
            _arcs.emplace();
            for (const Ref<Layout>& layout : _project.Layouts())
                for (const Ptr<PathPoint> point : layout->PathPoints())
                    for (const Ref<Arc>& arc : point->Arcs())
                        if (arc->Name())
                            _arcs.value().Add(UnlessEmpty(qualifiedName(*layout, *arc)), arc);
        }
        const Ptr<Arc> arc = _arcs.value().Find(id);
        return arc ? arc : _project.GetArcById(id);
    }

    std::string qualifiedName(const Layout& layout, const PlacementBase& placement) const
    {
        // Has to give the same text as PlacementNames::Of in the writer, since stored ids are
        // compared with it as wholes.
        return (_project.Layouts().Count() > 1 ? OrEmpty(layout.Name()) + ':' : "") + OrEmpty(placement.Name());
    }

    Ptr<Process> destinationOf(const std::string& id, const ProductionProcess& flow) const
    {
        // Only the form is checked here. An id that is well formed but names no process raises no
        // error in this method.
        if (!isProcessId(id))
            throw FormatError(
                fmt::format("The \"dest\" \"{}\" in {} is not the id of a process.", id, OrEmpty(flow.Name())));

        // The line's own flow comes first, even when an earlier one has the same name.
        const std::string prefix = OrEmpty(flow.Name()) + ':';
        // In the flow "Cut" the id "Cut:3" leaves "3" and so the process at position 3. A position
        // outside the flow is not looked for in others, whereas "Cut:3:x" leaves no number and
        // goes to GetProcessById.
        if (id.starts_with(prefix))
            if (const std::optional<int> position = TryParseInt(id.substr(prefix.size())))
                return flow.Processes().AtOrEmpty(position.value());
        return _project.GetProcessById(id);
    }

    Ptr<Part> findOrAddPart(const OptionalText& id, const OptionalText& name)
    {
        // A part's id is trimmed when the part is made.
        Ptr<Part> part = _parts.Find(std::string(Trim(id.value())));
        // The new part enters both the project's list and the index, under its trimmed id, so that
        // " P1 " and a later "P1" share one part. The name counts only for a new part; one that is
        // found keeps its own. The id must be present.
        if (!part) {
            part = _project.PartsList().AddNew(id, name);
            _parts.Add(part->Id(), part);
        }
        return part;
    }

    Project& _project;
    const Project::IndexedLookups _lookups;
    Masters& _masters;
    Assets& _assets;
    TextIndex<Product> _products;
    TextIndex<Part> _parts;
    TextIndex<Station> _stationsByName;
    std::optional<TextIndex<Arc>> _arcs;
};

} // namespace

Ref<Project> Project::Load(std::string_view json, Ref<IconCatalogue> iconList, LoadPurpose purpose,
                           const std::stop_token& cancellation)
{
    const Ref<Project> project = Read(json, cancellation);
    ThrowIfCancelled(cancellation);
    // Has to precede the next call, in which members pick their icons from this list.
    project->SetIconList(std::move(iconList));
    project->AfterDeserializeObject();
    // A single run takes no initial hash, which IsChanged() would report as a change. Its stored
    // values are still brought up to date, which may rename flows and layouts that share a name.
    if (purpose == LoadPurpose::SingleRun)
        project->refreshForWriting();
    else
        project->InitHash();
    return project;
}

// Stops at the values as they were read. The references are made by AfterDeserializeObject, which
// the caller has still to run.
Ref<Project> Project::Read(std::string_view json, const std::stop_token& cancellation)
{
    const Json tree = ParseJson(json, cancellation);
    ThrowIfCancelled(cancellation);
    return ReadObject<Project>(tree);
}

void Project::AfterDeserializeObject(bool initEvents)
{
    // The access is kept as it was read. Events are set up last, when the references are in place.
    _accessOrg = _access;
    rememberPositions();
    ReferenceResolver(*this).ResolveAll();
    if (initEvents)
        InitEvents();
}

void Project::InitInOuts(const ObjectList<InOut>& lines, const ProductionProcess& productionProcess)
{
    // Each call indexes all products, parts and station names of the project again, so pass many
    // lines at once rather than one at a time.
    ReferenceResolver(*this).ResolveLines(lines, productionProcess);
}

} // namespace quorvik::models
