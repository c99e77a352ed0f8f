/*
 * Builds the fixed model tables, one row per model, filled by position in the field order of
 * ModelList. Within each table the production windows join without gap or overlap from day 0 to
 * day 10950, so one row at most matches a given day.
 */
#include "engine/plugins/consumer/model_list.h"

namespace quorvik::engine {

List<ModelList> LibModelList()
{
    const Symbol category("LIB_SOH");
    // The end day is exclusive, so day 3650 belongs to 1272 alone.
    return {{category, 1271, 0, 3650, 32351, 62, 0, 0, 0, 0},
            {category, 1272, 3650, 7300, 32352, 66, 0, 0, 0, 0},
            {category, 1273, 7300, 10950, 32353, 78, 0, 0, 0, 0}};
}

List<ModelList> ModModelList()
{
    const Symbol category("MOD_SOH");
    return {{category, 11, 0, 3650, 6091, 62, 15, 14, 15, 31},
            {category, 12, 3650, 7300, 6092, 66, 27, 9, 9, 30},
            {category, 13, 7300, 10950, 6093, 78, 36, 4, 5, 30}};
}

List<ModelList> ModpartModelList()
{
    // Two successive rows share an interface value, matching the module built over both windows:
    // 271 and 272 carry 6091, as 11 does.
    const Symbol category("MODPART_SOH");
    return {{category, 271, 0, 1825, 6091, 0, 0, 0, 0, 0},    {category, 272, 1825, 3650, 6091, 0, 0, 0, 0, 0},
            {category, 273, 3650, 5475, 6092, 0, 0, 0, 0, 0}, {category, 274, 5475, 7300, 6092, 0, 0, 0, 0, 0},
            {category, 275, 7300, 9125, 6093, 0, 0, 0, 0, 0}, {category, 276, 9125, 10950, 6093, 0, 0, 0, 0, 0}};
}

List<ModelList> CarModelList()
{
    const Symbol category("CAR_DIST");
    return {{category, 281, 0, 1825, 32351, 0, 0, 0, 0, 0},    {category, 282, 1825, 3650, 32351, 0, 0, 0, 0, 0},
            {category, 283, 3650, 5475, 32352, 0, 0, 0, 0, 0}, {category, 284, 5475, 7300, 32352, 0, 0, 0, 0, 0},
            {category, 285, 7300, 9125, 32353, 0, 0, 0, 0, 0}, {category, 286, 9125, 10950, 32353, 0, 0, 0, 0, 0}};
}

} // namespace quorvik::engine
