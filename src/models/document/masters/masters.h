#pragma once

#include "models/document/masters/product.h"
#include "models/document/masters/working_hours.h"

namespace quorvik::models {

class Project;

/// The products of a project and the working hours of its teams.
class Masters : public DocumentObject
{
public:
    Masters();
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    Ptr<Project> Parent() const { return _parent; }
    void SetParent(Ptr<Project> parent) { _parent = parent; }

    /// Names are unique. Removing a product removes everything in the project that was made for it.
    ObjectList<Product>& Products() { return _products; }
    const ObjectList<Product>& Products() const { return _products; }
    ObjectList<Worktime>& Worktimes() { return _worktimes; }
    const ObjectList<Worktime>& Worktimes() const { return _worktimes; }
    ObjectList<Calendar>& Calendars() { return _calendars; }
    const ObjectList<Calendar>& Calendars() const { return _calendars; }
    /// Removing a group takes it out of all assignments, and clearing the list empties them: sort it with Reorder.
    ObjectList<WorkingHourGroup>& WorkingHourGroups() { return _workingHourGroups; }
    const ObjectList<WorkingHourGroup>& WorkingHourGroups() const { return _workingHourGroups; }

    bool HasData() const;

private:
    void checkProducts(const ObjectChange<Product>& change) const;
    void Products_CollectionChanged(const ObjectChange<Product>& change);
    void checkWorkingHourGroups(const ObjectChange<WorkingHourGroup>& change) const;
    void WorkingHourGroups_CollectionChanged(const ObjectChange<WorkingHourGroup>& change);

    Ptr<Project> _parent;
    ObjectList<Product> _products;
    ObjectList<Worktime> _worktimes;
    ObjectList<Calendar> _calendars;
    ObjectList<WorkingHourGroup> _workingHourGroups;
};

} // namespace quorvik::models
