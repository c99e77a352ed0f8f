/*
 * Raises a CancelledError at the points where running work polls its token.
 */
#pragma once

#include "base/errors.h"

#include <stop_token>

namespace quorvik {

inline void ThrowIfCancelled(const std::stop_token& token)
{
    if (token.stop_requested())
        throw CancelledError();
}

} // namespace quorvik
