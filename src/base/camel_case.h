#pragma once

#include <string>
#include <string_view>

namespace quorvik {

/// A name as JSON has it: "parentPorts" for ParentPorts, "mtbf" for MTBF, "urlText" for URLText.
std::string ToCamelCase(std::string_view name);

} // namespace quorvik
