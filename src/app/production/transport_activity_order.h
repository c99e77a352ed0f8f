#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace quorvik::app {

class ExtTransportActivity;

/// The orders of the transport grid's rows: the one it opens in, and the one of a column that the user sorts by.
namespace TransportActivityOrder {

using Rows = std::vector<std::shared_ptr<ExtTransportActivity>>;

/// The grid's default order: source station, next station, creation.
Rows Default(const Rows& rows);

/// The rows ordered by the column of the tag in the direction given, then ascending by source station, next station
/// and creation; stable. None for a tag whose column does not sort.
std::optional<Rows> ByColumn(const Rows& rows, const QString& tag, bool descending);

} // namespace TransportActivityOrder
} // namespace quorvik::app
