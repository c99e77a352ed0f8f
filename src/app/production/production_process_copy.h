#pragma once

#include "base/ref.h"
#include "models/document/core/document_object.h"

#include <map>
#include <string>

namespace quorvik::models {
class Part;
class Process;
class ProductionProcess;
class Project;
class Station;
} // namespace quorvik::models

namespace quorvik::app {

/// Duplicates a production process in the live project: alone, with the station and transport activities of its
/// processes, or with copies of the stations (and their ports) that those activities use. Copies are laid a little
/// below and to the right of their originals, so that both stay visible.
namespace ProductionProcessCopy {

/// Each source object and its copy, by identity.
using ProcessMap = std::map<const models::Process*, Ref<models::Process>>;
using PartMap = std::map<const models::Part*, Ref<models::Part>>;
using StationMap = std::map<const models::Station*, Ref<models::Station>>;

inline constexpr double PROCESS_OFFSET_X = 150.0;
inline constexpr double PROCESS_OFFSET_Y = 50.0;
inline constexpr double STATION_OFFSET_X = 5.0;
inline constexpr double STATION_OFFSET_Y = 5.0;

/// Copies the production process with its ordinary processes, their links among themselves, their materials and
/// parts, and appends it to the project under the first free name of the source name and a number. The product
/// variants are left out. `processes` learns every source process and its copy.
Ref<models::ProductionProcess> CopyProductionProcess(models::Project& project, const models::ProductionProcess& source,
                                                     ProcessMap& processes);

/// The first free part id of the id and a number from `n` on; free means no part of the project and none made by
/// this copy has it.
std::string GeneratePartId(const models::Project& project, const models::OptionalText& id, const PartMap& parts, int n);
/// As GeneratePartId for names; an absent or empty name stays as it is.
models::OptionalText GeneratePartName(const models::Project& project, const models::OptionalText& name,
                                      const PartMap& parts, int n);
/// "name_n" for the first n from `n` on that no station of the first layout has.
std::string GenerateStationName(const models::Project& project, const models::OptionalText& name, int n);
/// "name_n" for the first n from `n` on that no port of a station of the first layout has.
std::string GeneratePortName(const models::Project& project, const models::OptionalText& name, int n);

/// The copy, and copies of the station and transport activities of its processes on the same stations.
Ref<models::ProductionProcess> CopyWithActivities(models::Project& project, const models::ProductionProcess& source);
/// The copy, with copies of the stations its processes are done at, in the first layout, and the activities moved
/// onto those copies.
Ref<models::ProductionProcess> CopyWithStations(models::Project& project, const models::ProductionProcess& source);

} // namespace ProductionProcessCopy
} // namespace quorvik::app
