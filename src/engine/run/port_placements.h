#pragma once

namespace quorvik::models {
class Project;
} // namespace quorvik::models

namespace quorvik::engine {

/// Gives the ports of `project` the places where they meet the path network that a conversion found for the ports
/// of `snapshot`, a copy of it that a run worked on. Call it on the thread that owns `project`.
///
/// Only ports that stand at the same position under the same id in both are changed, so that what the user edited
/// during the run is left alone.
void TakeOverPortPlacements(const models::Project& snapshot, models::Project& project);

} // namespace quorvik::engine
