#pragma once

#include "base/ref.h"

namespace quorvik::models {
class Project;
} // namespace quorvik::models

namespace quorvik::engine {

/// A copy of `document` that a run may convert on another thread: the projects of its modules, at every depth, are
/// copies too, since the conversion writes into them where their ports meet the path network. The seed and the
/// chosen plan, which the stored form does not carry, come along. Take it on the document's thread.
Ref<models::Project> TakeRunSnapshot(models::Project& document);

/// Hands the places that a run's conversion found for the ports of `snapshot` and of its modules' projects to the
/// same ports of `document` and its modules. Call it on the document's thread once the run is over.
void ReturnPortPlacements(const models::Project& snapshot, models::Project& document);

} // namespace quorvik::engine
