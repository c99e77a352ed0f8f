/*
 * Gives the stations of a project's flows their chart rows and keeps each station's row and hidden
 * flag as JSON in its extended values. Rebuild collects each flow's processes from its starts,
 * finds their stations through the station activities, sorts these by key and writes gapless
 * positions back, from which the next rebuild begins. MoveUp, MoveDown and Drop change only the
 * map they are given. Rebuild reads stored positions alone, so a changed map counts there only
 * once SetStoredIndex has written it to the stations.
 */
#include "app/results/flow/station_order.h"

#include "models/document/activities/station_activity.h"
#include "models/document/layouts/port.h"
#include "models/document/layouts/station.h"
#include "models/document/processes/in_out.h"
#include "models/document/processes/process.h"
#include "models/document/processes/production_process.h"
#include "models/document/project.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>

namespace quorvik::app::StationOrder {

namespace {

constexpr const char* SORT = "sort";
constexpr const char* HIDE = "hide";
constexpr const char* INDEX = "index";

bool contains(const List<Ptr<models::Process>>& list, const models::Process* process)
{
    return std::any_of(list.begin(), list.end(), [&](const Ptr<models::Process>& p) { return p.Get() == process; });
}

/// Whether another process of the flow sends its output here.
bool isDestinationInFlow(const models::ProductionProcess& flow, const models::Process& process)
{
    for (const auto& other : flow.Processes())
        for (const auto& output : other->Outputs())
            if (output->Destination().Get() == &process)
                return true;
    return false;
}

/// The processes of a flow from each of its starts on; the first process alone when it has no start.
List<Ptr<models::Process>> flowProcesses(const models::ProductionProcess& flow)
{
    List<Ptr<models::Process>> list;
    for (const auto& process : flow.Processes()) {
        // A process with inputs of its own is a start even when another process feeds it; one
        // without inputs is a start only if nothing in the flow leads to it.
        const bool start = !process->Inputs().IsEmpty() || !isDestinationInFlow(flow, *process);
        if (!start)
            continue;
        // A start already reached from an earlier one is listed twice. Rebuild copes with that, as
        // it skips stations it has already placed.
        list.push_back(Ptr<models::Process>(process));
        list = GetAllDestination(*process, std::move(list));
    }
    // A closed ring without inputs has no start. Taking element 0 needs a flow with processes,
    // which Rebuild checks before it calls.
    if (list.empty())
        list.push_back(Ptr<models::Process>(flow.Processes()[0]));
    return list;
}

} // namespace

List<Ptr<models::Process>> GetAllDestination(const models::Process& process, List<Ptr<models::Process>> list)
{
    // Walked with a stack rather than by recursion: a flow read from a file may be as deep as it likes.
    std::vector<std::pair<const models::Process*, int>> stack{{&process, 0}};
    while (!stack.empty()) {
        // Both names refer into the stack's last element. emplace_back may move the elements, so
        // next is advanced before it and neither name is used after it.
        auto& [current, next] = stack.back();
        const auto& outputs = current->Outputs();
        if (next >= outputs.Count()) {
            stack.pop_back();
            continue;
        }
        const Ptr<models::Process> destination = outputs[next++]->Destination();
        // The list is also the record of what was visited, which ends the walk in a ring. The
        // starting process is not entered by itself: for A to B to A and an empty list the result
        // is B, A.
        if (destination && !contains(list, destination.Get())) {
            list.push_back(destination);
            stack.emplace_back(destination.Get(), 0);
        }
    }
    return list;
}

bool IsHidden(const models::Station& station)
{
    const Ptr<const models::Json> hide = station.ExtendedValue().Find(HIDE);
    // Only a JSON true hides; a missing value or one of another type leaves the station visible.
    return hide && hide->is_boolean() && hide->get<bool>();
}

void SetHide(models::Station& station, bool hide)
{
    station.Extended()[HIDE] = hide;
}

std::optional<int> StoredIndex(const models::Station& station)
{
    const Ptr<const models::Json> sort = station.ExtendedValue().Find(SORT);
    if (!sort || !sort->is_object())
        return std::nullopt;
    const auto index = sort->find(INDEX);
    if (index == sort->end() || !index->is_number_integer())
        return std::nullopt;
    return static_cast<int>(index->get<long long>());
}

void SetStoredIndex(models::Station& station, int index)
{
    // Replaces the whole "sort" value, so other members it may have had are lost.
    station.Extended()[SORT] = models::Json::object({{INDEX, index}});
}

Result Rebuild(models::Project& project, const std::optional<List<std::string>>& selection)
{
    // 64-bit keys: a stored position near the top of the int range must not wrap when it is raised.
    std::map<long long, Ptr<models::Station>> order;
    Result result;
    const long long activityCount = project.StationActivities().Count();
    long long accepted = 0;
    auto inOrder = [&](const models::Station* station) {
        return std::any_of(order.begin(), order.end(),
                           [&](const auto& entry) { return entry.second.Get() == station; });
    };
    for (const auto& flow : project.ProductionProcesses()) {
        if (flow->Processes().IsEmpty())
            continue;
        for (const Ptr<models::Process>& process : flowProcesses(*flow)) {
            for (const auto& activity : project.StationActivities()) {
                if (activity->Process().Get() != process.Get())
                    continue;
                const Ptr<models::Station> station = activity->Station();
                // Hidden stations are passed over before numbering, so they keep the position
                // stored earlier.
                if (!station || inOrder(station.Get()) || IsHidden(*station))
                    continue;
                const std::string name = station->Name().value_or(std::string());
                // No selection admits every station, an empty one admits none. A station without a
                // name is compared as the empty string.
                if (selection && std::find(selection->begin(), selection->end(), name) == selection->end())
                    continue;
                // A stored position goes to the next free key when an earlier station holds it. A stored position
                // as high as the unstored ones' keys could take one of them, which then moves on as well, so that
                // no station is lost.
                const auto stored = StoredIndex(*station);
                // Unstored stations get keys near the top of the int range, rising in the order
                // found: with 5 activities and 2 stations accepted so far, the key is INT_MAX - 3.
                long long key = stored ? *stored : INT_MAX - activityCount + accepted;
                while (order.contains(key))
                    ++key;
                order.emplace(key, station);
                ++accepted;
                for (const auto& port : station->Ports())
                    result.Ports.emplace(port->Name().value_or(std::string()), Ptr<models::Port>(port));
            }
        }
    }
    int position = 0;
    // The map runs in key order, so gaps close here: stored positions 0, 2 and 2 got the keys 0, 2
    // and 3 and become 0, 1 and 2.
    for (const auto& [key, station] : order) {
        result.Order[station->Name().value_or(std::string())] = position;
        SetStoredIndex(*station, position);
        ++position;
    }
    return result;
}

void Reset(models::Project& project)
{
    for (const auto& activity : project.StationActivities()) {
        const Ptr<models::Station> station = activity->Station();
        if (!station)
            continue;
        // Stations with neither value are not opened for writing. Erasing a key that is absent
        // does nothing, so one of the two is enough.
        if (station->ExtendedValue().Find(HIDE) || station->ExtendedValue().Find(SORT)) {
            models::Json& own = station->Extended();
            own.erase(HIDE);
            own.erase(SORT);
        }
    }
}

namespace {

// Expects `index` to be the current position of `name`. With A 0, B 1, C 2, moving C up first
// gives B position 2, then C position 1.
bool swapWith(OrderDic& order, const std::string& name, int index, int neighbour)
{
    for (auto& [other, position] : order)
        if (position == neighbour) {
            position = index;
            break;
        }
    order[name] = neighbour;
    return true;
}

} // namespace

bool MoveUp(OrderDic& order, const std::string& name, int index)
{
    if (index == 0)
        return false;
    return swapWith(order, name, index, index - 1);
}

bool MoveDown(OrderDic& order, const std::string& name, int index)
{
    if (index == static_cast<int>(order.size()) - 1)
        return false;
    return swapWith(order, name, index, index + 1);
}

void Drop(OrderDic& order, const std::string& dragged, int from, int to)
{
    // Tests read the copy, so they see the positions from before the drop whatever has been
    // written already.
    const OrderDic before = order;
    for (const auto& [name, position] : before) {
        // Dragged upward, the station takes the target's place and the rows from there on move
        // down: in A 0, B 1, C 2, D 3, dropping D on B gives A 0, D 1, B 2, C 3.
        if (from > to) {
            if (name == dragged)
                order[name] = to;
            else if (position >= to)
                order[name] = position + 1;
        } else {
            // Dragged downward, the target stays and the rows above it move up: dropping B on D
            // gives A -1, C 1, B 2, D 3. A drop on itself also comes here and leaves the sequence
            // as it was.
            if (name == dragged)
                order[name] = to - 1;
            else if (position < to)
                order[name] = position - 1;
        }
    }
}

} // namespace quorvik::app::StationOrder
