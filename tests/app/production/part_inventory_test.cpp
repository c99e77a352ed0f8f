/*
 * Checks the comma-separated text of an inventory entry, built from a part, its stock and a
 * product that may each be missing, and the choice of item style by a tree node's enabled state or
 * a preset's default.
 */
#include "app/bulk/engine/preset_item.h"
#include "app/bulk/engine/tree_view_node_extension.h"
#include "app/production/part_inventory.h"
#include "models/document/document.h"

#include <gtest/gtest.h>

namespace quorvik::testing {
namespace {

using app::PartInventory;

TEST(PartInventory, AnEntryIsItsIdNameStockAndBufferSize)
{
    auto car = MakeRef<models::Product>(std::string("Car"));
    auto productPart = MakeRef<models::Part>(car.Get());
    auto bolt = MakeRef<models::Part>(std::string("b1"), std::string("Bolt"));
    auto stock = MakeRef<models::Inventory>();
    stock->SetInputStock(4);
    stock->SetInputBufferSize(10);
    stock->SetOutputStock(2);

    // The flag picks the side: true reads the input stock 4 and buffer 10, false the output stock
    // 2, whose unset buffer size leaves the last field empty.
    EXPECT_EQ((PartInventory{bolt.Get(), stock.Get(), nullptr}.GetViewString(true)), QStringLiteral("b1,Bolt,4,10"));
    EXPECT_EQ((PartInventory{bolt.Get(), stock.Get(), nullptr}.GetViewString(false)), QStringLiteral("b1,Bolt,2,"));
    // A part made from a product has no id and shows the product's name, as does an entry with a
    // product alone. Without an inventory the stock counts as 0.
    EXPECT_EQ((PartInventory{productPart.Get(), nullptr, nullptr}.GetViewString(true)), QStringLiteral(",Car,0,"));
    EXPECT_EQ((PartInventory{nullptr, nullptr, car.Get()}.GetViewString(true)), QStringLiteral(",Car,0,"));
    EXPECT_EQ(PartInventory{}.GetViewString(false), QStringLiteral(",,0,"));
}

TEST(PartInventory, TreeNodesAndPresetsGetTheStyleOfTheirState)
{
    app::CustomItemContainerStyleSelector nodes;
    nodes.EnableStyle.weight = QFont::Bold;
    app::TreeViewNodeExtension node;
    node.SetIsEnabled(false);
    // Addresses are compared, so the selector must return its own member and not an equal copy.
    EXPECT_EQ(&nodes.SelectStyleCore(node), &nodes.DisableStyle);
    node.SetIsEnabled(true);
    EXPECT_EQ(&nodes.SelectStyleCore(node), &nodes.EnableStyle);

    app::CustomListItemContainerStyleSelector presets;
    EXPECT_EQ(&presets.SelectStyleCore(app::PresetItemExtention()), &presets.DefaultStyle);
}

} // namespace
} // namespace quorvik::testing
