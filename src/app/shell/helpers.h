#pragma once

namespace quorvik::app::Helpers {

/// The negation of `flag`: a time that may be edited is not read-only.
inline bool SetTimeReadOnly(bool flag)
{
    return !flag;
}

} // namespace quorvik::app::Helpers
