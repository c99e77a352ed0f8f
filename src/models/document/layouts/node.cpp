/*
 * Builds the node's file id from its current place in the layout's node list, so reordering that
 * list changes the id.
 */
#include "models/document/layouts/node.h"

#include "models/document/core/extension_methods.h"
#include "models/document/layouts/layout.h"

namespace quorvik::models {

Node::Node(const OptionalText& name)
{
    SetName(name);
}

OptionalText Node::Gid() const
{
    return Parent() ? ExtensionMethods::GetId(*this, PositionIn(Parent()->Nodes())) : Name();
}

void Node::SetParent(Ptr<Layout> parent)
{
    _parent = Share(parent);
}

} // namespace quorvik::models
