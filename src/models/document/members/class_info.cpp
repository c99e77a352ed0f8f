/*
 * Merges a class's own members with those of its base into one table, and finds tables and members
 * by name. The base table must be complete before a derived one is built, so the chain ends at a
 * root that has no base. Stored members are pointers into the table that declares them, so a base
 * table has to outlive the tables built on it.
 */
#include "models/document/members/class_info.h"

#include "models/document/document.h"

namespace quorvik::models {

namespace {

template <class... Classes>
List<Ptr<const ClassInfo>> tablesOf()
{
    return {Classes::StaticClass()...};
}

} // namespace

const ClassInfo& DocumentObject::StaticClass()
{
    static const ClassInfo info("Object", nullptr, {}, nullptr, false);
    return info;
}

ClassInfo::ClassInfo(std::string_view name, Ptr<const ClassInfo> base, List<MemberInfo> members, Factory factory,
                     bool takesKey)
    : _name(name), _base(base), _members(std::move(members)), _factory(factory), _takesKey(takesKey)
{
    const int ownCount = _members.Count();
    if (base) {
        _members.Append(base->Members());
        _storedMembers = base->StoredMembers();
    }
    // This runs after the base's members are appended, because growing the list could move the
    // entries that are pointed to here. With own members A and B, where B has no key, and an
    // inherited C with a key, _members is A, B, C and _storedMembers is C, A.
    for (int position = 0; position < ownCount; ++position) {
        MemberInfo& member = _members[position];
        member.declaringClass = name;
        if (!member.jsonKey.empty())
            _storedMembers.push_back(member);
    }
}

const List<Ptr<const ClassInfo>>& ClassInfo::All()
{
    // The first call also builds the tables it names. The root table is not listed, so Find does
    // not return it.
    static const auto all =
        tablesOf<Agent, AgentModel, AgentProperty, AgentTable, AgentUnit, Annotation, Arc, AssetView, Assets, Calendar,
                 Column, Geometry, Goal, Holiday, Hyperlink, IconData, ImageInfo, InOut, Inventory, Layout, Mapping,
                 Masters, Material, Member, Module, Node, Operation, Order, Parameters, Part, PlacementBase, Port,
                 Process, Product, ProductionProcess, ProductionSchedule, Project, Property, RenderingCondition,
                 RenderingParameters, Space, StaticTransportActivity, Station, StationActivity, StationStatus, Time,
                 Tooling, ToolingActivity, TransportActivity, TransportMaterial, TransportWork, Unit, WorkingHourGroup,
                 Worktime>();
    return all;
}

Ptr<const ClassInfo> ClassInfo::Find(std::string_view name)
{
    const auto found = std::ranges::find(All(), name, &ClassInfo::Name);
    return found == All().end() ? nullptr : *found;
}

Ptr<const MemberInfo> ClassInfo::FindMember(std::string_view name) const
{
    // Own members stand first, so a redeclared name gives the class's own entry.
    const auto found = std::ranges::find(_members, name, &MemberInfo::name);
    return found == _members.end() ? nullptr : &*found;
}

Ref<DocumentObject> ClassInfo::create(const OptionalText& key) const
{
    if (!_factory)
        throw NotSupportedError("There are no objects of the class " + std::string(_name) + " itself.");
    return _factory(key);
}

} // namespace quorvik::models
