/*
 * Serves colours from two fixed lists, either by index or as the next in turn. Lookups by index
 * wrap through cyclic, so the turn counters may run past the end of a list without being reset.
 * The lists are built on first use and handed out by reference.
 */
#include "app/playback/graph_tool.h"

namespace quorvik::app {

namespace {

std::vector<QColor> fromArgb(std::initializer_list<QRgb> values)
{
    std::vector<QColor> colors;
    colors.reserve(values.size());
    for (const QRgb value : values)
        colors.push_back(QColor::fromRgba(value));
    return colors;
}

/// Index `index` of a cyclic list; a negative index counts from the end like a positive one from the start.
QColor cyclic(const std::vector<QColor>& colors, int index)
{
    const int count = static_cast<int>(colors.size());
    // In C++ the remainder takes the sign of the dividend: with seven colours, -1 gives -1, then
    // 6, the last colour. The list must not be empty.
    return colors[static_cast<std::size_t>(((index % count) + count) % count)];
}

} // namespace

const std::vector<QColor>& GraphTool::GetMaterialFlowCustomColors()
{
    static const std::vector<QColor> COLORS =
        fromArgb({0xFF416590, 0xFF984241, 0xFF7D944A, 0xFF675281, 0xFF3F899C, 0xFFC2783C, 0xFF848484});
    return COLORS;
}

QColor GraphTool::GetMaterialFlowCustomColor(int index)
{
    return cyclic(GetMaterialFlowCustomColors(), index);
}

QColor GraphTool::GetNextMaterialFlowCustomColor()
{
    // fetch_add returns the count before the step, so the first call after a reset to 0 gets
    // colour 0.
    return GetMaterialFlowCustomColor(MaterialFlowCustomColorIndex.fetch_add(1));
}

const std::vector<QColor>& GraphTool::GetCustomColors()
{
    static const std::vector<QColor> COLORS = fromArgb({
        0x800000FF, 0x80FF0000, 0x8000FF00, 0x80FF00FF, 0x8000FFFF, 0x80008000, 0x80000080, 0x80808000, 0x8099CCFF,
        0x80993300, 0x809999FF, 0x80AACCCC, 0x80660066, 0x80FF8080, 0x800066CC, 0x80CCCCFF, 0x80008080, 0x8000CCFF,
        0x80AACCAA, 0x80CC99FF, 0x80FFCC99, 0x803366FF, 0x8033CCCC, 0x80FFCC00, 0x80993366, 0x80333399,
    });
    return COLORS;
}

QColor GraphTool::GetCustomColor(int index)
{
    return cyclic(GetCustomColors(), index);
}

QColor GraphTool::GetNextCustomColor()
{
    return GetCustomColor(CustomColorIndex.fetch_add(1));
}

} // namespace quorvik::app
