/*
 * Writes an inventory entry as one comma-separated line, and picks between two ready-made item
 * styles by a single yes-or-no state of a tree node or preset. The style selectors return
 * references to their own members, so a selector must outlive the use of the style it gave.
 */
#include "app/production/part_inventory.h"

#include "app/bulk/engine/preset_item.h"
#include "app/bulk/engine/tree_view_node_extension.h"
#include "models/document/document.h"

namespace quorvik::app {

QString PartInventory::GetViewString(bool input) const
{
    QString id;
    QString name;
    if (Part) {
        // A product's part is named by its product and has no id of its own.
        if (Part->Product())
            name = QString::fromStdString(models::OrEmpty(Part->Product()->Name()));
        else {
            id = QString::fromStdString(models::OrEmpty(Part->Id()));
            name = QString::fromStdString(models::OrEmpty(Part->Name()));
        }
    } else if (Product) {
        name = QString::fromStdString(models::OrEmpty(Product->Name()));
    }
    // Without an inventory the stock reads 0 and the buffer field stays empty. A part A1 named
    // Bolt with 3 in stock and no buffer size gives "A1,Bolt,3,".
    QString stock = QStringLiteral("0");
    QString buffer;
    if (Inventory) {
        stock = QString::number(input ? Inventory->InputStock() : Inventory->OutputStock());
        if (const std::optional<int> size = input ? Inventory->InputBufferSize() : Inventory->OutputBufferSize())
            buffer = QString::number(*size);
    }
    return id + QLatin1Char(',') + name + QLatin1Char(',') + stock + QLatin1Char(',') + buffer;
}

const ItemStyle& CustomItemContainerStyleSelector::SelectStyleCore(const TreeViewNodeExtension& node) const
{
    return node.IsEnabled() ? EnableStyle : DisableStyle;
}

const ItemStyle& CustomListItemContainerStyleSelector::SelectStyleCore(const PresetItemExtention& preset) const
{
    return preset.IsOpened() ? OpenedStyle : DefaultStyle;
}

} // namespace quorvik::app
