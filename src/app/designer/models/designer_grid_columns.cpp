#include "app/designer/models/designer_grid_columns.h"

namespace quorvik::app {
namespace {

std::optional<QString> shown(const models::OptionalText& text)
{
    return text ? std::optional<QString>(QString::fromStdString(*text)) : std::nullopt;
}

} // namespace

void AppendDesignerColumnPair(DesignerGrid& grid, const std::string& header, const std::string& name, int valueWidth,
                              int typeWidth, std::optional<bool> valueCanSort)
{
    DesignerGridColumn value;
    value.header = QString::fromStdString(header);
    value.tag = QString::fromStdString(name);
    value.binding = value.tag;
    value.canSort = valueCanSort;
    value.widthNumber = valueWidth;

    DesignerGridColumn type;
    type.header = value.header + TYPE_ENTRY_SUFFIX;
    type.tag = value.tag + TYPE_ENTRY_SUFFIX;
    type.binding = type.tag;
    type.widthNumber = typeWidth;
    type.visible = false;

    grid.AppendColumn(std::move(value));
    grid.AppendColumn(std::move(type));
}

void AddDesignerBagEntries(PropertyBag& bag, const models::AgentProperty& cell)
{
    const QString name = QString::fromStdString(models::OrEmpty(cell.Name));
    bag.Set(name, shown(cell.Value));
    bag.Set(name + TYPE_ENTRY_SUFFIX, shown(cell.Type));
}

} // namespace quorvik::app
