#pragma once

#include "base/errors.h"

#include <string>
#include <string_view>

namespace quorvik {

/// Stands where an operation needs a class that has not been written yet.
[[noreturn]] inline void NotBuilt(std::string_view operation)
{
    throw Error(std::string(operation) + " is not built yet.");
}

} // namespace quorvik
