#pragma once

#include "base/symbol.h"
#include "engine/model/cpn_model.h"
#include "engine/run/standstill_carriers.h"
#include "models/results/standstill.h"

#include <string>
#include <string_view>

/// The steps of the carriers' part of the account of a standstill, which standstill_carriers.cpp puts together: the
/// vehicles of fleets and kanban systems, the plug-in vehicles and the bins of the kanban system of workers each have a
/// source of their own, and these are the steps they share.
namespace quorvik::engine {

class PremiseElement;
class Station;
class AgentDeviceManager;
class KanbanManager;
class BasePlugInAgent;

} // namespace quorvik::engine

namespace quorvik::engine::carrier_account {

// Shared by the vehicles of every kind

/// Names the vehicle unless it is named already.
void nameOnce(List<std::string>& named, const PremiseElement& vehicle);

/// Names the vehicle idle on the node unless it is named already.
void nameOnce(List<models::Standstill::HoldingVehicle>& named, const PremiseElement& vehicle, Symbol node);

/// The tractors other than `self` that stand idle at the node, with nothing to do: one waiting there for them waits for
/// good. A tractor shares a node's places only with other devices, so an idle plug-in vehicle there takes none of them;
/// nor does a tractor that keeps to ways of its own, which `self`'s node does not count.
void addIdleTractorsAt(List<models::Standstill::HoldingVehicle>& named, CpnModel& model, Symbol node,
                       const TowTractor& self);

/// The tractors other than `self` that have reserved the node, as `self`'s own graph counts it, and are not on it yet:
/// one keeps its place there, or its way through, until it has come and gone.
void addReservingTractors(List<models::Standstill::HoldingVehicle>& named, CpnModel& model, Symbol node,
                          const TowTractor& self);

/// The plug-in vehicles other than `self` that stand idle at the node, with nothing to do: one waiting there for them
/// waits for good. A plug-in vehicle shares a node's places only with other plug-in vehicles, so an idle tractor there
/// takes none of them; nor does one that passes others or keeps to ways of its own, which the node does not count.
void addIdlePlugInVehiclesAt(List<models::Standstill::HoldingVehicle>& named, CpnModel& model, const GraphNode& node,
                             const BasePlugInAgent& self);

/// The plug-in vehicles other than `self` that have reserved the node and do not stand on it: one that ran flat on its
/// way there keeps the place for good.
void addReservingPlugInVehicles(List<models::Standstill::HoldingVehicle>& named, const GraphNode& node,
                                const BasePlugInAgent& self);

/// A vehicle of a fleet or a plug-in vehicle that stands where nothing can happen any more: on its way, waiting for a
/// node or for the vehicle in front of it, or at a station, loading or unloading there for good. One that idles waits
/// for nothing.
void addCarrier(models::Standstill& standstill, const PremiseElement& vehicle, bool onItsWay, std::string_view status,
                Symbol at, const SlotSet<Ptr<GraphNode>>* waitNodes);

/// Tells a vehicle that stands on its way between nodes with the one it passed last and the one it heads for, where
/// both are known, and with no place where either is not.
void tellBetween(models::Standstill::HeldUp& held, Symbol passed, Symbol next);

/// The status in which a carrier stands at a station for good: loading, unloading or at work there; otherwise none.
template <class Code>
std::string_view standingStatus(Code status, Code working, Code loading, Code unloading, std::string_view name)
{
    return status == working || status == loading || status == unloading ? name : std::string_view();
}

/// A carrier that waits at a station for a load of `lot` parts, of which the station's room behind holds fewer: the
/// parts behind are all that lie ready for it, and the station gives out no more until they go, so that the load
/// never lies ready. True when it is told.
bool addLoadNeverReady(models::Standstill& standstill, const PremiseElement& carrier, const Station& station,
                       Symbol partId, int lot);

// Vehicles of fleets and kanban systems

/// A vehicle of a fleet that stands on its way, loading, unloading or at work for good, or idle where none of its
/// ways leads on; at a period's end, only one that stands on its way, waits at a store for parts or stands at such an
/// end waits for something, and one parked until a departure of its timetable that comes after the end, which it
/// never saw, while parts lie ready for the fleet.
void addFleetVehicles(models::Standstill& standstill, CpnModel& model, const AgentDeviceManager& manager,
                      bool periodEnd);

/// A kanban carrier whose kanbans on board go to a post that it does not come to: told as above.
void addCarriersWithoutWay(models::Standstill& standstill, const KanbanManager& manager);

/// A vehicle of a fleet with parts on board that it does not come to any of the load points for, where stations would
/// take them: told as above.
void addVehiclesWithoutWayToUnload(models::Standstill& standstill, const AgentDeviceManager& manager);

/// The parts that a kanban store keeps for a withdrawal kanban of which its loop has none at all, neither at the store
/// nor at a post nor aboard: no lot is ever exchanged and none goes, and the station that makes them stops once its
/// production kanbans are bound to them. A leveling post makes its withdrawal kanbans as its timetable calls for them.
void addLotsWithoutWithdrawalKanban(models::Standstill& standstill, const CpnModel& model,
                                    const KanbanManager& manager);

/// The parts that a kanban store keeps of a lot that never fills: the plan's works of the process that makes them are
/// done and ended, and the store with what the stations that feed it hold made has less than the lot. None of them is
/// released, exchanged or carried, and the station that takes the lot waits for it for good. A loop without a
/// withdrawal kanban is told with its parts as such.
void addShortLots(models::Standstill& standstill, const CpnModel& model, const KanbanManager& manager);

/// The kanbans of a kanban system whose lot is of no parts, none or fewer: a withdrawal kanban's fetches none, and a
/// production kanban's orders none, so that nothing of its loop is ever made or carried. Each is named by the process
/// it orders or fetches for, as the user knows it.
void addKanbansOfNoParts(models::Standstill& standstill, const CpnModel& model, const KanbanManager& manager);

/// The production kanbans of a kanban system of which no card is set out at its posts or its store at the start: the
/// system makes its production kanbans only then, so that the process each orders is never ordered, and nothing of its
/// loop is ever made. Each is named by that process.
void addProductionKanbansNeverSetOut(models::Standstill& standstill, const CpnModel& model,
                                     const KanbanManager& manager);

// Plug-in vehicles

void addPlugInVehicle(models::Standstill& standstill, CpnModel& model, BasePlugInAgent& agent);

/// A plug-in vehicle that stands on its way at a period's end, for nodes or stretches that others hold, that has
/// nothing to do at all, or that waits for a load that never lies ready.
void addPlugInVehicleAtPeriodEnd(models::Standstill& standstill, CpnModel& model, BasePlugInAgent& agent);

// Bins of the kanban system of workers

/// The kanbans that wait at the station they take parts from, or where a production kanban's are made, until a full
/// bin of them lies there; a bin that is not full never goes. A full one that waits there to be carried away may
/// find no room where it is to go. At a period's end, only the bins that never fill, as the room behind is smaller,
/// and the parts kept for a withdrawal kanban that the system lacks, which never go either. Kanbans that are not
/// electrical and lie empty where their bins were taken never go back for the next, and are told at both.
void addUnfilledBins(models::Standstill& standstill, CpnModel& model, bool periodEnd);

} // namespace quorvik::engine::carrier_account
