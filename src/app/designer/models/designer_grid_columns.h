#pragma once

#include "app/designer/models/designer_grid.h"
#include "models/document/assets/agent.h"

#include <optional>
#include <string>

namespace quorvik::app {

/// The suffix of the entry and column that carry a cell's type beside its value.
inline const QString TYPE_ENTRY_SUFFIX = QStringLiteral("Type");

/// Appends the two columns of one cell name: the value, shown, and its type, hidden. Both carry the width number.
void AppendDesignerColumnPair(DesignerGrid& grid, const std::string& header, const std::string& name, int valueWidth,
                              int typeWidth, std::optional<bool> valueCanSort = std::nullopt);

/// Adds a cell's value under its name and its type under its name followed by "Type".
void AddDesignerBagEntries(PropertyBag& bag, const models::AgentProperty& cell);

} // namespace quorvik::app
