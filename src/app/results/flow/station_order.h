#pragma once

#include "base/list.h"
#include "base/ptr.h"

#include <map>
#include <optional>
#include <string>

namespace quorvik::models {
class Port;
class Process;
class Project;
class Station;
} // namespace quorvik::models

namespace quorvik::app {

/// The vertical order of the material-flow chart's stations and the hiding of stations, kept in each station's own
/// values ("sort" and "hide") so that they are saved with the project.
namespace StationOrder {

/// Station name to row position, from 0 at the top.
using OrderDic = std::map<std::string, int>;
/// Port name to the first port of that name among the ordered stations.
using PortDic = std::map<std::string, Ptr<models::Port>>;

struct Result
{
    OrderDic Order;
    PortDic Ports;
};

/// Finds the stations of every flow, in flow order, that are neither hidden nor outside `selection`, gives them the
/// positions 0, 1, 2 … (stored positions first, the others in the order they were found) and stores each position.
Result Rebuild(models::Project& project, const std::optional<List<std::string>>& selection);

/// The processes reachable from `process` through its outputs, each once, appended depth first to `list`.
List<Ptr<models::Process>> GetAllDestination(const models::Process& process, List<Ptr<models::Process>> list);

bool IsHidden(const models::Station& station);
void SetHide(models::Station& station, bool hide);
std::optional<int> StoredIndex(const models::Station& station);
void SetStoredIndex(models::Station& station, int index);
/// Forgets the stored order and the hiding of every station that has activities.
void Reset(models::Project& project);

/// Swaps the station at `index` with its upper neighbour; false at the top, where nothing changes.
bool MoveUp(OrderDic& order, const std::string& name, int index);
/// Swaps the station at `index` with its lower neighbour; false at the bottom.
bool MoveDown(OrderDic& order, const std::string& name, int index);
/// Puts the dragged station (at `from`) directly above the one it was dropped on (at `to`); the positions may then
/// run from -1 to n until the next rebuild numbers them again.
void Drop(OrderDic& order, const std::string& dragged, int from, int to);

} // namespace StationOrder

} // namespace quorvik::app
