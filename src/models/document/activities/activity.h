#pragma once

#include "models/document/core/document_object.h"
#include "models/document/masters/assignee.h"

namespace quorvik::models {

/// What the four kinds of activity have in common: who does the work, and how.
class Activity : public DocumentObject
{
public:
    /// Groups and members. An empty entry is a placeholder of the bulk editor and is never written.
    ObjectList<Assignee>& Assignments() { return _assignments; }
    const ObjectList<Assignee>& Assignments() const { return _assignments; }
    /// Removes every occurrence of `assignee`.
    void Unassign(const Assignee& assignee)
    {
        _assignments.RemoveIf([&](const Ref<Assignee>& other) { return other == &assignee; });
    }
    /// The assignments as the project was last read or written, such as ":0,2".
    const OptionalText& AssignmentsValue() const { return _assignmentsValue; }
    void SetAssignmentsValue(OptionalText assignmentsValue) { _assignmentsValue = std::move(assignmentsValue); }

    const OptionalText& WorkerBehavior() const { return _workerBehavior; }
    void SetWorkerBehavior(OptionalText workerBehavior) { _workerBehavior = std::move(workerBehavior); }
    const OptionalText& Behavior() const { return _behavior; }
    void SetBehavior(OptionalText behavior) { _behavior = std::move(behavior); }

private:
    ObjectList<Assignee> _assignments;
    OptionalText _assignmentsValue;
    OptionalText _workerBehavior;
    OptionalText _behavior;
};

} // namespace quorvik::models
