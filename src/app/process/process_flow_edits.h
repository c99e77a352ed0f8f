#pragma once

#include "base/list.h"
#include "base/ref.h"
#include "models/document/document.h"

#include <functional>
#include <utility>
#include <vector>

namespace quorvik::app {

/// The structural edits of the process diagram, on the document alone: deleting processes and whole flows, and
/// moving a chain of linked processes into another flow. The process pane calls them and then mends its boxes.
namespace ProcessFlowEdits {

/// Called with a flow's name after an edit that may have emptied it.
using Cleanup = std::function<void(const models::OptionalText& name)>;

/// The links of one chain process inside its flow: each destination with the materials of that link, in the order
/// of the process's outputs.
using ChainLinks = std::vector<std::pair<Ptr<models::Process>, List<Ref<models::Material>>>>;
/// The processes of a chain in the order they were met, each with its links inside the chain.
using ChainRecord = std::vector<std::pair<Ptr<models::Process>, ChainLinks>>;

/// An own process of a flow is any that is not an individual copy (a copy has a product and no name).
bool IsOwnProcess(const models::Process& process);
int CountOwnProcesses(const models::ProductionProcess& flow);

/// Cuts every input and output of the other processes that names `process`, in every flow.
void RemoveLinksInto(models::Project& project, const models::Process& process);

/// Removes a process with its individual copies, its station activities and the links into it. `cleanup` is asked
/// for each flow the process was in.
void DeleteProcess(models::Project& project, models::Process& process, const Cleanup& cleanup);

/// Removes all processes of a flow with their station activities; links into them from other flows go too.
/// `cleanup` is then asked for the flow's name. A flow no longer in its project is left alone.
void DeleteProductionProcess(models::Project& project, models::ProductionProcess& flow, const Cleanup& cleanup);

/// The first flow of that name that has no own process left, removed from the project; none when there is none.
Ref<models::ProductionProcess> RemoveEmptyProductionProcess(models::Project& project, const models::OptionalText& name);

/// Adds the chain of `process` to the record: every process joined to it by links inside its flow, in either
/// direction, visited depth first (downstream before upstream). A process already recorded is left alone.
ChainRecord& GetConectedProcesses(models::Process& process, ChainRecord& record);

/// Moves the chain of `process` into `target`. The processes keep their objects, positions, links, materials,
/// individual copies, station and transport activities and the orders bound to them, and the parts they use stay
/// in the parts list with their stocks. A process whose name is taken in `target` gets "-0", "-1" ... appended.
/// Products of the old flow that `target` lacks are copied; `cleanup` is asked for the old flow's name when it
/// has no process left.
void ChangeProductionProcess(models::Project& project, models::Process& process, models::ProductionProcess& target,
                             const Cleanup& cleanup);

/// The first name of "name-0", "name-1" ... that no process of the flow bears.
std::string FreeProcessName(const models::ProductionProcess& flow, const std::string& name);

/// "Untitled{n}", n counting up from the number of flows until no flow has that name.
std::string NewProductionProcessName(const models::Project& project);

/// Makes the process performed by exactly these stations, in order: the activities of stations that keep it stay
/// as they are (with their times, assignments and toolings), the others go, and missing ones are added.
void AssociateProcess(models::Project& project, models::Process& process, const List<Ptr<models::Station>>& stations);

/// Keeps a module box's place, in diagram coordinates, on the flow it stands beside.
void StoreModulePlace(models::ProductionProcess& flow, double x, double y);

/// The direct successors of a process, by its outputs in order; one listed twice when two outputs lead to it.
List<Ptr<models::Process>> GetDestination(const models::Process& process);
/// Every process reachable from `process`, depth first in pre-order, each once, appended to `found`.
List<Ptr<models::Process>>& GetAllDestination(const models::Process& process, List<Ptr<models::Process>>& found);

} // namespace ProcessFlowEdits
} // namespace quorvik::app
