#include "app/bulk/engine/class_new_factory.h"

#include "app/bulk/engine/data_collector.h"
#include "app/bulk/engine/state_mode.h"
#include "app/controls/texts.h"
#include "models/document/document.h"

#include <unordered_set>

namespace quorvik::app {

using models::MemberValue;

namespace {

constexpr int MAX_KEY_NUMBER = 2'000'000'000;

/// The classes whose objects a user always makes for another object: they cannot be made blank.
bool madeForAnObject(std::string_view className)
{
    return className == "Material" || className == "Order" || className == "StationStatus";
}

void setReference(models::DocumentObject& object, std::string_view member, Ref<models::DocumentObject> target)
{
    if (const auto property = ModelAccess::FindProperty(object, member); property && property->IsWritable())
        property->set(object, MemberValue(std::move(target)));
}

/// The object with its reference set, or none without a target.
Ref<models::DocumentObject> withReference(Ref<models::DocumentObject> object, std::string_view member,
                                          Ref<models::DocumentObject> target)
{
    if (!target)
        return nullptr;
    setReference(*object, member, std::move(target));
    return object;
}

} // namespace

ClassNewFactory::ClassNewFactory(StateMode& state) : _state(state) {}

Ref<models::DocumentObject> ClassNewFactory::placeholder(const Instance& list, std::string_view member,
                                                         const models::ClassInfo& target)
{
    // The objects that the list's elements already refer to, so that a new element refers to another one.
    List<Ref<models::DocumentObject>> used;
    for (const auto& element : list.Objects())
        if (const auto property = ModelAccess::FindProperty(*element, member))
            if (const auto referenced = ModelAccess::Read(*element, *property).Object())
                used.push_back(referenced);
    return DataCollector::GetReferedDataForDummy(target.Name(), _state, &used);
}

Ref<models::DocumentObject> ClassNewFactory::requiredPlaceholder(const Instance& list, std::string_view member,
                                                                 const models::ClassInfo& target)
{
    auto found = placeholder(list, member, target);
    if (!found)
        _messageText = Texts::Get("BulkSettingsDialog__InputFailed_NoReferencedDataMessage").toStdString();
    return found;
}

Ref<models::DocumentObject> ClassNewFactory::activityNew(NodeRef node, const Instance& list, bool transport)
{
    auto activity = CreateArgInstance(node, list);
    if (!activity)
        return nullptr;
    // A missing reference stays empty; the collector then refuses the activity.
    const auto process = requiredPlaceholder(list, "Process", models::Process::StaticClass());
    const auto station = requiredPlaceholder(list, "Station", models::Station::StaticClass());
    setReference(*activity, "Process", process);
    setReference(*activity, "Station", station);
    if (transport) {
        setReference(*activity, "NextProcess", process);
        setReference(*activity, "NextStation", station);
    }
    return activity;
}

Ref<models::DocumentObject> ClassNewFactory::StationActivityClassNew(NodeRef node, const Instance& list)
{
    return activityNew(node, list, false);
}

Ref<models::DocumentObject> ClassNewFactory::TransportActivityClassNew(NodeRef node, const Instance& list)
{
    return activityNew(node, list, true);
}

Ref<models::DocumentObject> ClassNewFactory::MemberClassNew(NodeRef node, const Instance& list)
{
    auto member = CreateArgInstance(node, list);
    if (!member)
        return nullptr;
    const auto agent = requiredPlaceholder(list, "Agent", models::Agent::StaticClass());
    const auto group = requiredPlaceholder(list, "WorkingHourGroup", models::WorkingHourGroup::StaticClass());
    setReference(*member, "Agent", agent);
    setReference(*member, "WorkingHourGroup", group);
    return member;
}

Ref<models::DocumentObject> ClassNewFactory::MaterialClassNew(NodeRef node, const Instance&)
{
    NodeRef partNode;
    if (node)
        for (const auto& child : node->Children())
            if (child->Class() == "Part") {
                partNode = child;
                break;
            }
    std::string identifier;
    if (partNode && !partNode->Content().empty())
        identifier = MakeNewKey(partNode, {}).value_or("Part0");
    auto part = MakeRef<models::Part>(models::OptionalText(identifier), std::nullopt);
    return MakeRef<models::Material>(part);
}

Ref<models::DocumentObject> ClassNewFactory::GoalClassNew(NodeRef, const Instance& list)
{
    return withReference(MakeRef<models::Goal>(), "Product",
                         requiredPlaceholder(list, "Product", models::Product::StaticClass()));
}

Ref<models::DocumentObject> ClassNewFactory::OrderClassNew(NodeRef, const Instance& list)
{
    const auto product = requiredPlaceholder(list, "Product", models::Product::StaticClass());
    if (!product)
        return nullptr;
    return MakeRef<models::Order>(Ptr<models::Product>(product.Cast<models::Product>()));
}

Ref<models::DocumentObject> ClassNewFactory::StationStatusClassNew(NodeRef, const Instance& list)
{
    return withReference(MakeRef<models::StationStatus>(), "Station",
                         requiredPlaceholder(list, "Station", models::Station::StaticClass()));
}

Ref<models::DocumentObject> ClassNewFactory::InventoryClassNew(NodeRef, const Instance& list)
{
    return withReference(MakeRef<models::Inventory>(), "Part",
                         requiredPlaceholder(list, "Part", models::Part::StaticClass()));
}

Ref<models::DocumentObject> ClassNewFactory::CreateArgInstance(NodeRef node, const Instance& list)
{
    const auto elementClass = list.IsCollection() ? list.ElementClass() : nullptr;
    if (!elementClass || madeForAnObject(elementClass->Name()))
        return nullptr;
    try {
        if (!elementClass->TakesKey())
            return elementClass->Create();
        // Its constructor takes the key (and a description) as texts.
        const auto key = MakeNewKey(node, {});
        if (!key)
            return nullptr;
        return elementClass->Create(key.value());
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::optional<std::string> ClassNewFactory::MakeNewKey(NodeRef node, const std::string& keyProperty)
{
    if (!node)
        return std::nullopt;
    const std::string& key = keyProperty.empty() ? EditRuleInfo::DefaultKeyProperty : keyProperty;
    const std::string& prefix = node->Class();
    const auto keyNode = node->FindChild(key);
    if (!keyNode)
        return std::nullopt;

    std::unordered_set<std::string> taken;
    auto& layoutMembers = _state.LayoutMembersController();
    if (layoutMembers.IsTargetNode(keyNode)) {
        taken.insert(layoutMembers.LayoutMemberNameList().begin(), layoutMembers.LayoutMemberNameList().end());
    } else {
        DataStructure structure(_state, List<NodeRef>{keyNode});
        if (structure.GridDataSource())
            for (const auto& row : structure.GridDataSource().value()) {
                if (row->Columns().IsEmpty())
                    continue;
                auto& cell = *row->Columns().back();
                const MemberValue value = cell.Value();
                if (!value.IsAbsent())
                    taken.insert(cell.TextOf(value));
            }
    }
    for (int number = 0; number < MAX_KEY_NUMBER; ++number) {
        std::string candidate = prefix + std::to_string(number);
        if (!taken.contains(candidate))
            return candidate;
    }
    return std::nullopt;
}

} // namespace quorvik::app
