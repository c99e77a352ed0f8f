#include "base/text.h"
#include "engine/convert/activities/activity_steps.h"
#include "engine/convert/agents/agent_steps.h"
#include "engine/convert/assets/asset_steps.h"
#include "engine/convert/conversion.h"
#include "engine/convert/cv_graph.h"
#include "engine/convert/ids.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/production/work_units/work.h"
#include "engine/elements/transport/devices/device_command.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/elements/transport/paths/graph_node.h"
#include "engine/elements/transport/paths/port.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/contracts/agent_action.h"
#include "engine/plugins/contracts/i_plug_in_function_unit.h"
#include "engine/support/resources.h"
#include "models/document/activities/static_transport_activity.h"
#include "models/document/layouts/path_point.h"
#include "models/document/masters/product.h"
#include "models/document/processes/part.h"

namespace quorvik::engine::convert {

namespace {

using Commands = List<Ref<DeviceCommand>>;
using Works = List<Ref<Work>>;

/// A carried material as the works name it: a product by its name, a part by its id or else its name.
struct Material
{
    Symbol Key;
    Symbol Name;
};

Material materialOf(const models::Part& part)
{
    if (const Ptr<models::Product> product = part.Product()) {
        const Symbol name = ToSymbol(product->Name());
        return {name, name};
    }
    const Symbol name = ToSymbol(part.Name());
    return {part.Id() ? ToSymbol(part.Id()) : name, name};
}

/// The station at a place, or the station whose port it is.
Ptr<Station> stationAt(const CpnModel& model, Symbol placeId)
{
    if (const Ptr<Station> station = model.GetStation(placeId))
        return station;
    const Ptr<Port> port = model.GetPort(placeId);
    return port ? port->Owner() : nullptr;
}

/// The time that one piece takes to load, and one to unload, over the first `count` operations of a stop: those that
/// have a material.
std::pair<double, double> calcMeanLoadTime(const models::ObjectList<models::Operation>& operations, int count)
{
    double loadTime = 0;
    double unloadTime = 0;
    int loads = 0;
    int unloads = 0;
    for (int index = 0; index < count; ++index) {
        const Ref<models::Operation>& operation = operations[index];
        if (operation->Load > 0) {
            loadTime += operation->LoadTime;
            loads += operation->Load;
        }
        if (operation->Unload > 0) {
            unloadTime += operation->UnloadTime;
            unloads += operation->Unload;
        }
    }
    return {loads == 0 ? loadTime : loadTime / loads, unloads == 0 ? unloadTime : unloadTime / unloads};
}

void convertToTransportWorks(const Material& material, int quantity, double time, Works& works)
{
    if (material.Key.IsEmpty())
        return;
    works.push_back(MakeRef<Work>(Work{material.Key, material.Name, quantity, time, {}}));
}

Symbol withLayout(Symbol layoutKey, Symbol id)
{
    return id.Text().find('\t') == std::string::npos ? createUniqueId(layoutKey, id.Text()) : id;
}

/// The points that a stop's route passes, all of them or all but the last.
List<Symbol> createRoutings(const Conversion& conversion, Symbol layoutKey, const models::TransportWork& stop,
                            bool allItems)
{
    List<Symbol> ids;
    const auto& items = stop.RouteItems();
    const int wanted = allItems ? items.Count() : items.Count() - 1;
    for (int index = 0; index < wanted; ++index) {
        if (const Symbol id = getNodeOrPortId(conversion, items[index]); id.IsPresent())
            ids.push_back(id);
    }
    const std::string& routing = models::OrEmpty(stop.Routing());
    if (ids.IsEmpty() && !routing.empty()) {
        const List<std::string> names = Split(routing, '-');
        const int count = allItems ? names.Count() : names.Count() - 1;
        for (int index = 0; index < count; ++index)
            ids.push_back(createUniqueId(layoutKey, names[index]));
    }
    return ids;
}

void addViaPoints(const List<Symbol>& points, List<Symbol>& path)
{
    for (int index = path.IsEmpty() ? 0 : 1; index < points.Count(); ++index)
        path.push_back(points[index]);
}

/// The way from the last working stop through the points passed since to this stop; none shorter than two points.
std::optional<List<Symbol>> recalculateMovePath(const CpnModel& model, Symbol layoutKey,
                                                const std::optional<List<Symbol>>& viaPoints, Symbol from, Symbol to)
{
    if (!viaPoints)
        return std::nullopt;
    List<Symbol> stops;
    if (from.IsPresent() && !from.IsEmpty())
        stops.push_back(from);
    stops.Append(*viaPoints);
    if (viaPoints->IsEmpty() || viaPoints->back() != to)
        stops.push_back(to);

    List<Symbol> path;
    for (int index = 0; index + 1 < stops.Count(); ++index) {
        const Symbol a = withLayout(layoutKey, stops[index]);
        const Symbol b = withLayout(layoutKey, stops[index + 1]);
        const List<Symbol> points = model.GetMoveViaPoints(nullptr, a, b);
        if (!points.IsEmpty()) {
            addViaPoints(points, path);
        } else if (a != b) {
            if (path.IsEmpty())
                path.push_back(a);
            path.push_back(b);
        }
    }
    if (path.Count() < 2)
        return std::nullopt;
    return path;
}

/// The unload and the load of one stop. The unload comes first and alone carries the way there.
Commands createLoadAndUnloadDeviceCommands(const Conversion& conversion, Symbol layoutKey,
                                           const models::StaticTransportActivity& activity,
                                           const models::TransportWork& stop,
                                           const std::optional<List<Symbol>>& viaPoints, Symbol placeId,
                                           std::optional<List<Symbol>>& carriedViaPoints)
{
    const Ptr<Station> station = stationAt(conversion.Model, placeId);
    const auto& materials = activity.TransportMaterials();
    Works unloads;
    Works loads;
    if (station && !stop.Operations().IsEmpty()) {
        // An operation beyond the materials has nothing to carry and takes no time.
        const int count = std::min(stop.Operations().Count(), materials.Count());
        for (int index = 0; index < count; ++index)
            checkStopHandlingTimes(stop, *materials[index], *stop.Operations()[index]);
        const auto [meanLoad, meanUnload] = calcMeanLoadTime(stop.Operations(), count);
        for (int index = 0; index < count; ++index) {
            const models::Operation& operation = *stop.Operations()[index];
            const Material material = materialOf(*materials[index]);
            if (operation.Unload > 0 && !station->GetInputPartProcTable(material.Key).IsEmpty())
                convertToTransportWorks(material, operation.Unload, meanUnload, unloads);
            if (operation.Load > 0 && station->IsRelatedProcessOutputPartId(material.Key))
                convertToTransportWorks(material, operation.Load, meanLoad, loads);
        }
    }

    if (!unloads.IsEmpty() || !loads.IsEmpty()) {
        carriedViaPoints = createRoutings(conversion, layoutKey, stop, true);
    } else {
        List<Symbol> collected = viaPoints ? *viaPoints : carriedViaPoints.value_or(List<Symbol>());
        collected.Append(createRoutings(conversion, layoutKey, stop, false));
        if (!collected.IsEmpty())
            carriedViaPoints = collected;
    }
    if (!carriedViaPoints)
        carriedViaPoints = List<Symbol>{placeId};

    Commands commands;
    const List<Symbol> way = viaPoints.value_or(List<Symbol>());
    if (!unloads.IsEmpty())
        commands.push_back(MakeRef<DeviceCommand>(TaskCode::UNLOAD, placeId, nullptr, way, unloads));
    if (!loads.IsEmpty())
        commands.push_back(
            MakeRef<DeviceCommand>(TaskCode::LOAD, placeId, nullptr, unloads.IsEmpty() ? way : List<Symbol>(), loads));
    return commands;
}

/// A round may call at a stop that loads a part more than once, as where it takes pins for one bench, leaves them
/// and comes back for the next bench's. Each load takes its goals from every unload of the round, first the one that
/// comes first in the round; a later load would be charged to a stop that the round has passed, and its parts would
/// stay on board. Each load of such a part is left first at the stops that the round calls at after it, in the order
/// of the round, and then at those before it. Where the round leaves the part at some stop after the load, those before
/// it only count towards whether there is a load: a part charged to one would ride on into the next round, which sets
/// out only when there are parts to load and so may never come, and whose charge, counting only what it loads, would
/// send that stop another part beside it. The next round's first loads bring such a stop its parts as soon.
void leaveFirstWhereTheRoundGoesNext(CpnModel& model, const Commands& commands)
{
    SlotMap<Symbol, int> loads;
    for (const Ref<DeviceCommand>& command : commands) {
        if (command->Task() == TaskCode::LOAD) {
            for (const Ref<Work>& work : command->Works())
                ++loads.GetOrAdd(work->Id);
        }
    }
    for (int index = 0; index < commands.Count(); ++index) {
        DeviceCommand& load = *commands[index];
        if (load.Task() != TaskCode::LOAD)
            continue;
        Commands unloads;
        int ahead = 0;
        for (int step = 1; step <= commands.Count(); ++step) {
            const Ref<DeviceCommand>& command = commands[(index + step) % commands.Count()];
            if (command->Task() != TaskCode::UNLOAD)
                continue;
            unloads.push_back(command);
            if (index + step < commands.Count())
                ahead = unloads.Count();
        }
        for (const Ref<Work>& work : load.Works()) {
            if (loads.ValueOr(work->Id, 0) <= 1)
                continue;
            load.SetPartDestination(model, Commands(unloads.begin(), unloads.begin() + ahead), work->Id);
            const int leftAhead = work->Ends.Count();
            load.SetPartDestination(model, unloads, work->Id);
            for (int goal = leftAhead; leftAhead > 0 && goal < work->Ends.Count(); ++goal)
                work->Ends[goal].IsPassed = true;
        }
    }
}

} // namespace

std::optional<Commands> createStaticTransActDeviceCommand(Conversion& conversion, Symbol layoutKey,
                                                          models::StaticTransportActivity& activity)
{
    CpnModel& model = conversion.Model;
    Commands commands;
    Commands unloadCommands;
    SlotSet<Symbol> targetProcessIds;
    SlotMap<Symbol, std::pair<int, int>> partTable;
    std::optional<List<Symbol>> carriedViaPoints;
    Symbol previousPlaceId;

    const auto& stops = activity.TransportWorks();
    for (int index = 0; index < stops.Count(); ++index) {
        const models::TransportWork& stop = *stops[index];
        const Symbol placeId = getNodeOrPortId(conversion, stop.Location());
        if (placeId.IsEmpty())
            continue;
        const std::optional<List<Symbol>> via =
            recalculateMovePath(model, layoutKey, carriedViaPoints, previousPlaceId, placeId);
        const Commands stopCommands =
            createLoadAndUnloadDeviceCommands(conversion, layoutKey, activity, stop, via, placeId, carriedViaPoints);
        for (const Ref<DeviceCommand>& command : stopCommands) {
            if (command->Task() == TaskCode::LOAD) {
                for (const Ref<Work>& work : command->Works())
                    partTable.GetOrAdd(work->Id).first = work->Quantity;
            } else if (command->Task() == TaskCode::UNLOAD) {
                unloadCommands.push_back(command);
                if (const Ptr<Station> station = model.GetPlaceStation(command->WorkPlaceId()))
                    station->SetContainsInputPartProcess(command->Works(), targetProcessIds);
                for (const Ref<Work>& work : command->Works())
                    partTable.GetOrAdd(work->Id).second = work->Quantity;
            }
        }
        // A trip that ends where nothing is done goes back there all the same.
        if (stopCommands.IsEmpty() && index == stops.Count() - 1 && via && !via->IsEmpty())
            commands.push_back(MakeRef<DeviceCommand>(TaskCode::MOVE, placeId, nullptr, *via));
        commands.Append(stopCommands);
        if (!stopCommands.IsEmpty())
            previousPlaceId = stopCommands.back()->WorkPlaceId();
    }

    const bool carriesSomething = std::any_of(partTable.begin(), partTable.end(), [](const auto& entry) {
        return entry.second.first > 0 && entry.second.second > 0;
    });
    if (!carriesSomething)
        return std::nullopt;
    for (auto command = commands.rbegin(); command != commands.rend(); ++command)
        (*command)->SetPartDestination(model, unloadCommands);
    leaveFirstWhereTheRoundGoesNext(model, commands);
    for (const Ref<DeviceCommand>& command : commands) {
        if (command->Task() != TaskCode::LOAD)
            continue;
        for (const Symbol processId : targetProcessIds)
            addLinkedTable(conversion, command->WorkPlaceId(), processId);
    }
    return commands;
}

Symbol transportPartKey(const models::Part& material)
{
    return materialOf(material).Key;
}

void collectStaticTransportActivities(Conversion& conversion, models::Layout& layout,
                                      models::StaticTransportActivity& activity)
{
    const auto& stops = activity.TransportWorks();
    const auto& materials = activity.TransportMaterials();
    if (toAssignees(activity).IsEmpty() || stops.Count() < 2 || materials.IsEmpty())
        return;

    // Per material, the pieces loaded and unloaded at stations.
    SlotMap<Ptr<models::Part>, std::pair<int, int>> counts;
    for (const Ref<models::TransportWork>& stop : stops) {
        if (!conversion.Model.GetPlaceStation(getNodeOrPortId(conversion, stop->Location())))
            continue;
        const int count = std::min(stop->Operations().Count(), materials.Count());
        for (int index = 0; index < count; ++index) {
            const models::Operation& operation = *stop->Operations()[index];
            const Ptr<models::Part> material = materials[index];
            if (operation.Load > 0)
                counts.GetOrAdd(material).first += operation.Load;
            if (operation.Unload > 0)
                counts.GetOrAdd(material).second += operation.Unload;
        }
    }
    const bool balanced = std::none_of(counts.begin(), counts.end(),
                                       [](const auto& entry) { return entry.second.first > entry.second.second; });
    if (!counts.IsEmpty() && balanced)
        conversion.StaticTransportActs.GetOrAdd(layout).push_back(activity);
}

void createStaticTransportActivity(Conversion& conversion, Symbol layoutKey, models::StaticTransportActivity& activity,
                                   StaticTransports& leftOver)
{
    CpnModel& model = conversion.Model;
    const std::string& behavior = models::OrEmpty(activity.Behavior());
    const StartCondition start = generateTransActBehavior(behavior);
    if (start.Invalid)
        model.AddWarnning(FormatMessage(ErrorResources::WarnInvalidBehaviorOnConstTrA, behavior));

    const Symbol id = createActivityId(conversion, TRANS_ACT);
    const DeviceBehavior device = tryGenerateDeviceBehavior(conversion, id, activity.WorkerBehavior(), "");
    if (device.HasInvalidItem)
        model.AddWarnning(FormatMessage(ErrorResources::WarnInvalidDeviceBehaviorOnConstTrA,
                                        models::OrEmpty(activity.WorkerBehavior())));

    std::optional<Commands> commands = createStaticTransActDeviceCommand(conversion, layoutKey, activity);
    if (!commands || commands->Count() < 2) {
        leftOver.push_back(activity);
        return;
    }
    Ref<Assignment> assignment = createAssignInfoForTransportAct(conversion, *commands, toAssignees(activity));
    if (!assignment) {
        leftOver.push_back(activity);
        return;
    }
    model.ActManager().Add(MakeRef<Activity>(id, layoutKey, Symbol(), Symbol(), Symbol(), *commands,
                                             std::move(assignment), start.Words, device.Selection, device.Finish,
                                             model));
    createTransportPartsTable(conversion, *commands);
}

void registerTransPartTable(Conversion& conversion, Ptr<Station> station, Symbol partId, bool isLoad)
{
    auto& sets = conversion.Assets.TransPartsTable.GetOrAdd(station).Sets;
    if (partId.IsPresent())
        sets[isLoad ? TransportedParts::LOADED : TransportedParts::UNLOADED].Add(partId);
}

void registerTransPartTableOfAction(Conversion& conversion, Ptr<Station> station, const AgentAction& action)
{
    for (Ptr<const AgentAction> next = action; next; next = next->NextAgentAction) {
        const bool isLoad = next->AgentActionCode == AgentActionCode::Load;
        for (const PlugInTransportWork& work : next->TransportWorks)
            registerTransPartTable(conversion, station, work.PartId, isLoad);
    }
}

void createTransportPartsTable(Conversion& conversion, const Commands& commands)
{
    for (const Ref<DeviceCommand>& command : commands) {
        const bool isLoad = command->Task() == TaskCode::LOAD;
        if (!isLoad && command->Task() != TaskCode::UNLOAD)
            continue;
        // A stop at a path node belongs to no station.
        const Ptr<Station> station = stationAt(conversion.Model, command->WorkPlaceId());
        if (!station)
            continue;
        for (const Ref<Work>& work : command->Works())
            registerTransPartTable(conversion, station, work->Id, isLoad);
    }
}

void setFunctionUnitParameter(Conversion& conversion, Ptr<AgentInfo> agentInfo, IPlugInFunctionUnit& unit)
{
    if (const Ptr<Station> station = stationAt(conversion.Model, unit.WorkPoint())) {
        for (const Ref<AgentAction>& action : unit.AgentActions())
            registerTransPartTableOfAction(conversion, station, *action);
    }
    if (const Ptr<GraphNode> node = conversion.Model.GetPathNode(agentInfo, unit.WorkPoint()))
        node->SetWaitCapacity(unit.EnableWaitAgentCount());
}

} // namespace quorvik::engine::convert
