#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/convert/activities/cv_maintenance_activity.h"
#include "engine/convert/activities/cv_transport_activity.h"
#include "engine/convert/convert_fwd.h"

#include <array>
#include <optional>
#include <string>
#include <tuple>

namespace quorvik::engine {
class AgentInfo;
class BaseAgent;
class BasePlugInAgent;
class Device;
class IAgentPlugIn;
class KsController;
} // namespace quorvik::engine

namespace quorvik::engine::convert {

/// A way out of a station: the process whose output leaves, the station it leaves and the process it goes to.
using RouteKey = std::tuple<Symbol, Ptr<Station>, Symbol>;
/// The transports of a route, by the station that receives the parts.
using TransportsByGoal = SlotMap<Ptr<Station>, List<CvTransportActivity>>;

/// The parts that something carries away from a station and those that it brings.
struct TransportedParts
{
    static constexpr int LOADED = 0;
    static constexpr int UNLOADED = 1;
    std::array<SlotSet<Symbol>, 2> Sets;
};

/// What the steps for assets, activities and transports hand to each other during one conversion.
struct AssetTables
{
    /// How many activities have been numbered, of all kinds together.
    int ActivityCount = 0;

    // ---- Who can do work, filled by the export of the members

    /// One list of devices for each member of the team.
    SlotMap<Ptr<models::WorkingHourGroup>, List<List<Ptr<Device>>>> GroupDevicesTable;
    SlotMap<Ptr<models::Member>, SlotSet<Ptr<Device>>> DeviceTable;
    SlotMap<Ptr<models::Member>, Ptr<BaseAgent>> MemberBaseAgents;
    /// The engine's record of each agent that a member has been built from.
    SlotMap<Ptr<models::Agent>, Ptr<AgentInfo>> AgentInfos;
    SlotMap<Ptr<models::WorkingHourGroup>, SlotSet<Ptr<BaseAgent>>> GroupBaseAgents;
    /// The agent that each engine agent was made from.
    SlotMap<Ptr<BaseAgent>, Ptr<models::Agent>> BaseAgents;
    SlotMap<Ptr<models::Member>, SlotSet<Ptr<BasePlugInAgent>>> BasePlugInAgentTable;
    SlotMap<Ptr<models::WorkingHourGroup>, SlotSet<Ptr<BasePlugInAgent>>> GroupPlugInAgents;
    /// By agent model: the first decision plug-in made for the model, from which copies can be taken.
    SlotMap<Symbol, Ref<IAgentPlugIn>> AgentPlugIns;

    // ---- Transports

    /// Those that nobody is assigned to; they become routings of the stations.
    SlotMap<RouteKey, TransportsByGoal> NonAssignedTransActs;
    /// Those that a device or agent carries.
    List<CvTransportActivity> AssignedTransActs;
    /// By engine station.
    SlotMap<Ptr<Station>, TransportedParts> TransPartsTable;
    /// By station id: the processes to which something carries parts from there.
    SlotMap<Symbol, SlotSet<Symbol>> LinkedRouteTable;

    // ---- What the worker behaviours ask for, by activity id

    /// The "SQ" keys.
    SlotMap<Symbol, List<std::string>> SqActTable;
    /// The "JOB" rows.
    SlotMap<Symbol, List<std::string>> JobActTable;

    List<Ref<CvMaintenanceActivity>> CvMaintenanceActs;

    // ---- The second kanban design

    /// By the id of the agent's record: the controller that its first member made.
    SlotMap<Symbol, Ptr<KsController>> KsControllers;
    /// The agent that each controller was made from.
    SlotMap<Ptr<KsController>, Ptr<models::Agent>> KsQvkAgents;
    /// By part name, the ids of the parts of that name; absent for a product's part. Made for the first controller.
    std::optional<SlotMap<Symbol, SlotSet<Symbol>>> PartNameTable;
};

} // namespace quorvik::engine::convert
