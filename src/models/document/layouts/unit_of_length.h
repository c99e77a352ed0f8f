#pragma once

namespace quorvik::models {

/// The unit of a layout's coordinates.
enum class UnitOfLength
{
    mm,
    cm,
    m,
    km
};

} // namespace quorvik::models
