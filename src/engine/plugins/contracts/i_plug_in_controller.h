#pragma once

#include "base/symbol.h"

#include <any>

namespace quorvik::engine {

/// Keeps the tables that the decision plug-ins of one model share.
class IPlugInController
{
public:
    virtual ~IPlugInController() = default;

    /// A `Ptr` to the table "PART_STATUS_MATTING_TABLE", "STATUS_MASTER" or "CONSUMER_MASTER"; empty for other names.
    virtual std::any GetParameters(Symbol name) = 0;
};

} // namespace quorvik::engine
