#pragma once

#include "base/ref.h"
#include "engine/convert/convert_fwd.h"

// The run options that a project keeps in its description, on lines that begin with "$$".

namespace quorvik::engine {
struct ActivityStatusLogParameters;
} // namespace quorvik::engine

namespace quorvik::engine::convert {

/// Switches on the options that the description names and notes the stations that start in failure.
void setOptionSettingsFromDescription(Conversion& conversion, const models::Project& project);

/// The stations and the time window whose activity statuses the run logs; none unless the description's block
/// switches the log on.
Ref<ActivityStatusLogParameters> createActivityStatusLogParameters(const models::Project& project);

} // namespace quorvik::engine::convert
