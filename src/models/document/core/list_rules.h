#pragma once

#include "models/document/core/document_object.h"

namespace quorvik::models {

class Project;

// Rules that the handlers of several lists share.

/// Refuses a removal that needs the project, to clean up after it, when there is none.
inline void RequireProject(Ptr<const Project> project, std::string_view listName)
{
    if (!project)
        throw InvalidOperationError(std::string(listName) + " must belong to a project.");
}

/// Marks the objects that leave a list, so that no reference to them is written as the position of another.
template <class T>
void ForgetIndexes(const ObjectChange<T>& change)
{
    if (change.action != ListAction::Move)
        for (const Ref<T>& item : change.oldItems)
            item->SetIndex(-1);
}

/// Appends `item` unless it is empty or in the list already.
template <class T>
void AddIfMissing(ObjectList<T>& list, Ptr<T> item)
{
    if (item && !list.Contains(item))
        list.Add(Share(item));
}

/// Keeps the owner and the running numbers of stations, nodes or ports. `counter` is the next number.
template <class T, class Owner>
void KeepNumbered(const ObjectList<T>& list, const ObjectChange<T>& change, Owner& owner, int& counter)
{
    for (const Ref<T>& item : change.Added()) {
        item->SetParent(owner);
        item->SetIdx(counter++);
    }
    for (const Ref<T>& item : change.Removed())
        item->SetParent(nullptr);

    if (change.action == ListAction::Remove || change.action == ListAction::Reset) {
        counter = 0;
        for (const Ref<T>& item : list)
            item->SetIdx(counter++);
    }
}

} // namespace quorvik::models
