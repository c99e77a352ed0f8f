#pragma once

#include "base/symbol.h"
#include "engine/convert/convert_fwd.h"

// The tree of projects that modules place on each other's layouts, flattened into the tables of one conversion.

namespace quorvik::engine::convert {

/// Keys the layouts of the project and of every module below it, and files the modules depth first. Fills
/// `Projects` as well. A project that is placed inside itself cannot be converted.
void createModuleTable(Conversion& conversion, models::Project& project);

/// The finest unit of all layouts of the project and of its modules; undefined when there is no layout at all.
UnitOfLength getUnitOfLength(const models::Project& project);
UnitOfLength convertToUnitOfLength(models::UnitOfLength unit);

/// Files the project's station activities under the layout key, a tab and the id of their process.
void createStationActivityTable(Conversion& conversion, models::Project& project, Symbol layoutKey);

} // namespace quorvik::engine::convert
