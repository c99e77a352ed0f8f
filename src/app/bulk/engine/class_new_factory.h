#pragma once

#include "app/bulk/engine/model_access.h"
#include "app/bulk/engine/node_list.h"

namespace quorvik::app {

class StateMode;

/// Makes the object of a new grid row: valid at once, its references filled with objects of the project copy that
/// the other elements of the same list do not use yet where possible, its key texts given free names.
class ClassNewFactory
{
public:
    explicit ClassNewFactory(StateMode& state);

    // `node` is the tree node of the list and `list` the collection the new element is for.
    Ref<models::DocumentObject> StationActivityClassNew(NodeRef node, const Instance& list);
    Ref<models::DocumentObject> TransportActivityClassNew(NodeRef node, const Instance& list);
    Ref<models::DocumentObject> MemberClassNew(NodeRef node, const Instance& list);
    Ref<models::DocumentObject> MaterialClassNew(NodeRef node, const Instance& list);
    Ref<models::DocumentObject> GoalClassNew(NodeRef node, const Instance& list);
    Ref<models::DocumentObject> OrderClassNew(NodeRef node, const Instance& list);
    Ref<models::DocumentObject> StationStatusClassNew(NodeRef node, const Instance& list);
    Ref<models::DocumentObject> InventoryClassNew(NodeRef node, const Instance& list);
    /// An element of the list's class made as a user would make it, for any other class.
    Ref<models::DocumentObject> CreateArgInstance(NodeRef node, const Instance& list);
    /// The class name followed by the first number from 0 that no object below the node uses for `keyProperty`
    /// ("Name" when empty); none when the node has no such member.
    std::optional<std::string> MakeNewKey(NodeRef node, const std::string& keyProperty);

    /// The failure text of the last operation that failed; the empty text until one fails.
    const std::string& MessageText() const { return _messageText; }

private:
    Ref<models::DocumentObject> placeholder(const Instance& list, std::string_view member,
                                            const models::ClassInfo& target);
    /// The placeholder; when there is none, the failure text says so.
    Ref<models::DocumentObject> requiredPlaceholder(const Instance& list, std::string_view member,
                                                    const models::ClassInfo& target);
    /// A station or transport activity; a transport moves from and to the same station and process.
    Ref<models::DocumentObject> activityNew(NodeRef node, const Instance& list, bool transport);

    StateMode& _state;
    std::string _messageText;
};

} // namespace quorvik::app
