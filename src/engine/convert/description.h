#pragma once

#include "base/list.h"
#include "base/ref.h"
#include "base/text.h"
#include "engine/convert/convert_fwd.h"

#include <string>
#include <string_view>

// The run options that a project keeps in its description, on lines that begin with "$$".

namespace quorvik::engine {
struct ActivityStatusLogParameters;
} // namespace quorvik::engine

namespace quorvik::engine::convert {

/// The lines of a description, whichever of the three line breaks it uses.
List<std::string> splitLines(std::string_view text, EmptyPieces empty);

/// Switches on the options that the description names and notes the stations that start in failure.
void setOptionSettingsFromDescription(Conversion& conversion, const models::Project& project);

/// The stations and the time window whose activity statuses the run logs; none unless the description's block
/// switches the log on.
Ref<ActivityStatusLogParameters> createActivityStatusLogParameters(const models::Project& project);

} // namespace quorvik::engine::convert
