#pragma once

#include "base/list.h"
#include "base/slot_map.h"
#include "base/symbol.h"

#include <string>
#include <variant>

namespace quorvik::engine {

/// The value of an agent's or a unit's parameter.
using ParameterValue = std::variant<std::string, double, int, bool>;

/// Parameters of one type by name, or one row of a table by column.
template <class T>
using ParameterRow = SlotMap<Symbol, T>;

/// The columns of one type of a parameter table.
template <class T>
using ParameterTable = List<ParameterRow<T>>;

} // namespace quorvik::engine
