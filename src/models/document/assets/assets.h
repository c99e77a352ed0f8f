#pragma once

#include "models/document/assets/member.h"
#include "models/document/masters/tooling.h"

namespace quorvik::models {

class Project;

/// The resources that do a project's work.
class Assets : public DocumentObject
{
public:
    Assets();
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    Ptr<Project> Parent() const { return _parent; }
    void SetParent(Ptr<Project> parent) { _parent = parent; }

    ObjectList<Agent>& Agents() { return _agents; }
    const ObjectList<Agent>& Agents() const { return _agents; }
    /// Removing a tooling takes it from the tooling activities and the station states.
    ObjectList<Tooling>& Toolings() { return _toolings; }
    const ObjectList<Tooling>& Toolings() const { return _toolings; }
    /// A member needs a group and an agent, which join their own lists with it.
    ObjectList<Member>& Members() { return _members; }
    const ObjectList<Member>& Members() const { return _members; }

    bool HasData() const;

private:
    void Agents_CollectionChanged(const ObjectChange<Agent>& change);
    void checkToolings(const ObjectChange<Tooling>& change) const;
    void Toolings_CollectionChanged(const ObjectChange<Tooling>& change);
    void checkMembers(const ObjectChange<Member>& change) const;
    void Members_CollectionChanged(const ObjectChange<Member>& change);

    Ptr<Project> _parent;
    ObjectList<Agent> _agents;
    ObjectList<Tooling> _toolings;
    ObjectList<Member> _members;
};

} // namespace quorvik::models
