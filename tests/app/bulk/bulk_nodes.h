#pragma once

#include "app/bulk/engine/node_list.h"
#include "app/bulk/engine/tree_view_node_extension.h"
#include "models/document/document.h"
#include "support/factory_builder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace quorvik::testing {

/// The factory that the bulk settings are tried on: layout "Hall" with stations F1 (port P1) and F2 (port P2), nodes
/// N1 and N2, product Car made at F1 and F2, and a member Alice of the team "Team".
inline Ref<models::Project> BulkFactory()
{
    test::FactoryBuilder factory;
    factory.Product("Car").Step("Cut", "F1", 10).Step("Weld", "F2", 10).Order("Car", 3);
    factory.Port("F1", "P1").Port("F2", "P2").Node("N1", 3, 10).Node("N2", 13, 10);
    factory.Member("Alice");
    return factory.Build();
}

/// The node of a path text such as "Project/Layouts/Stations/Name" below `root`; fails the test when it does not
/// resolve fully.
inline app::NodeRef NodeAt(const app::NodeRef& root, const std::string& path)
{
    const auto nodes = app::ResolveNodePathTexts(root, {path});
    EXPECT_TRUE(nodes && nodes->front()->NodePathJoinSplitMark() == path) << path;
    return nodes ? nodes->front() : nullptr;
}

inline List<app::NodeRef> NodesAt(const app::NodeRef& root, std::initializer_list<std::string> paths)
{
    List<app::NodeRef> nodes;
    for (const auto& path : paths)
        nodes.push_back(NodeAt(root, path));
    return nodes;
}

} // namespace quorvik::testing
