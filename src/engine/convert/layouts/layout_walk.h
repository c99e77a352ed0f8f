#pragma once

#include "base/symbol.h"
#include "engine/convert/convert_fwd.h"

// From the floor plans of the project and of its modules to the model's stations, ports and path graph.

namespace quorvik::engine::convert {

/// Converts every layout of the project, and through the module table those of the projects placed on them, each
/// shifted by the cells of the layouts that carry it.
void createLayouts(Conversion& conversion, models::Project& project, double offsetX, double offsetY);

/// The stations of one layout and their ports. `scale` is the number of model units in one unit of the layout, and
/// the offsets are in cells.
void exportPortAndStation(Conversion& conversion, models::Project& project, models::Layout& layout, Symbol layoutKey,
                          double scale, double offsetX, double offsetY);

/// Adds the layout's nodes to the converter's graph, with the ports that lie on each.
void createCvNodes(Conversion& conversion, const models::Layout& layout, Symbol layoutKey, double scale, double offsetX,
                   double offsetY);

} // namespace quorvik::engine::convert
