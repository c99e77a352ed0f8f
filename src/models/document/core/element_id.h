#pragma once

#include "models/document/core/document_object.h"

namespace quorvik::models {

/// The id of the element numbered `index` within the owner that is called `prefix`; absent without a prefix.
inline OptionalText ElementId(const OptionalText& prefix, int index)
{
    if (!prefix)
        return std::nullopt;
    return prefix.value() + ':' + std::to_string(index);
}

} // namespace quorvik::models
