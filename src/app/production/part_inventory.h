#pragma once

#include "base/ptr.h"

#include <QBrush>
#include <QFont>
#include <QString>

namespace quorvik::models {
class Inventory;
class Part;
class Product;
} // namespace quorvik::models

namespace quorvik::app {

class PresetItemExtention;
class TreeViewNodeExtension;

/// One initial inventory of a station as the bulk settings views list it: a part (or a product) and its stock.
class PartInventory
{
public:
    Ptr<models::Part> Part;
    Ptr<models::Inventory> Inventory;
    /// The product of an entry without a part.
    Ptr<models::Product> Product;

    /// "id,name,stock,buffer size" of the input side, or of the output side when `input` is false.
    QString GetViewString(bool input) const;
};

/// How an item of a list or tree is drawn.
struct ItemStyle
{
    QBrush foreground;
    QBrush background;
    QFont::Weight weight = QFont::Normal;
};

/// Gives the nodes of the project tree of the bulk settings an enabled or a disabled look.
class CustomItemContainerStyleSelector
{
public:
    ItemStyle EnableStyle;
    ItemStyle DisableStyle;

    const ItemStyle& SelectStyleCore(const TreeViewNodeExtension& node) const;
};

/// Marks the preset that is opened in the preset list.
class CustomListItemContainerStyleSelector
{
public:
    ItemStyle DefaultStyle;
    ItemStyle OpenedStyle;

    const ItemStyle& SelectStyleCore(const PresetItemExtention& preset) const;
};

} // namespace quorvik::app
