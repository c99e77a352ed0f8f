#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/convert/convert_fwd.h"

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

// What the pipeline and the steps for layouts and processes ask of the steps for assets, activities and transports.
// A step that takes a project runs for the converted project and for each module's.

namespace quorvik::engine::convert {

using StaticTransports = List<Ptr<models::StaticTransportActivity>>;

// ---- While the layouts are walked

/// Notes a usable fixed route in `StaticTransportActs`.
void collectStaticTransportActivities(Conversion& conversion, models::Layout& layout,
                                      models::StaticTransportActivity& activity);
/// Reads the maintenance plans of the project's description, once all its layouts have their stations.
void exportMaintenanceTime(Conversion& conversion, models::Project& project);

// ---- Before the order book

void exportMemberAssets(Conversion& conversion, models::Project& project, Symbol layoutKey, models::Assets& assets);
void createToolings(Conversion& conversion, Symbol layoutKey, models::Assets& assets);

// ---- While the processes are placed. `kind` starts the activity's id and `context` labels it in messages.

/// Nothing when no one is assigned to the work.
Ptr<Activity> createStationActivity(Conversion& conversion, Symbol layoutKey, models::Project& project,
                                    std::string_view kind, std::string_view context, Symbol productName,
                                    models::StationActivity& activity);
Ptr<Activity> createToolingActivity(Conversion& conversion, models::Project& project, Symbol incidentalProcessId,
                                    std::string_view kind, std::string_view context,
                                    models::StationActivity& stationActivity, models::ToolingActivity& activity);

/// The statuses through which a work keeps its asset; nothing when the text does not ask for that.
std::optional<List<DeviceStatusCode>> tryGenerateSameAssetConditions(std::string_view workerBehavior);
/// The finish mode of an upper-case word; nothing for any other text.
std::optional<FinishMode> tryGenerateFinishMode(std::string_view word);
// From the comma-separated fields of one selection key, the first of which is its word; empty when unreadable.
std::string generatePriorityCondition(const List<std::string>& fields);
std::string generateSequenceCondition(const List<std::string>& fields);
std::string createWarnningBehaviorOnStA(std::string_view item, std::string_view context, std::string_view text);

// ---- After the order book, in the order of the pipeline

void createDefaultTransportActivities(Conversion& conversion, models::Project& project);
/// Puts the project's own transport activities in place of the default ones.
void exportTransportActivities(Conversion& conversion, models::Project& project, Symbol layoutKey);
void createBasePlugInAgentSettings(Conversion& conversion, models::Project& project);
/// Sorts the transports that no one is assigned to, if there are any, and gives the stations their routings.
void createRoutingControls(Conversion& conversion);

/// By process id, station and next process id: the stations to which the parts are carried.
using TransportTable = SlotMap<std::tuple<Symbol, Ptr<Station>, Symbol>, SlotSet<Ptr<Station>>>;
TransportTable createTransportActs(Conversion& conversion, models::Project& project);

void createKs2ProcessList(Conversion& conversion);
/// A route for which no activity can be made is appended to `leftOver`.
void createStaticTransportActivity(Conversion& conversion, Symbol layoutKey, models::StaticTransportActivity& activity,
                                   StaticTransports& leftOver);
void createAgentUnits(Conversion& conversion);
/// Sorts the transports that someone is assigned to, if there are any, and makes their activities.
void createAssignedTransportActs(Conversion& conversion);
void createMaintenanceActs(Conversion& conversion);
void setActivityJobs(Conversion& conversion);
void setDeviceSequenceActivities(Conversion& conversion);
void createSameAgentAssetActs(Conversion& conversion);
void setAssetsInitialPosition(Conversion& conversion, const StaticTransports& leftOver);
void createTransportTunnel(Conversion& conversion);
/// Prepares the path searches of the agents that have a graph of their own.
void initializePersonalPaths(Conversion& conversion);

} // namespace quorvik::engine::convert
