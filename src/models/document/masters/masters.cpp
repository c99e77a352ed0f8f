/*
 * Keeps the rest of the project consistent with its master lists. Each guarded list has a check
 * that can refuse a change by throwing and a handler that carries the consequences into the
 * project. A new product is passed to the parts list, and a removed one takes its parts,
 * activities, process entries, goals, orders and inventories along. Removed working hour groups
 * are taken out of the assignments. The handlers rely on the checks having run first, since they
 * use the project without testing for it again when something is removed.
 */
#include "models/document/masters/masters.h"

#include "models/document/core/list_rules.h"
#include "models/document/document.h"

namespace quorvik::models {

namespace {

/// Removes everything that was made for one of the products that `isGone`.
template <class Predicate>
void removeDependents(Project& project, Predicate isGone)
{
    // Items without a product never match, not even when all products are gone; that is why
    // clearing the list also needs emptyPlans.
    const auto isForGoneProduct = [&](const auto& item) { return item->Product() && isGone(item->Product()); };

    project.PartsList().RemoveIf(isForGoneProduct);
    // Routes outlive the product; they lose just the materials made for it.
    for (const Ref<Layout>& layout : project.Layouts())
        for (const Ref<StaticTransportActivity>& route : layout->StaticTransportActivities())
            route->RemoveTransportMaterials([&](const Part& part) { return isForGoneProduct(&part); });

    for (const Ref<ProductionProcess>& flow : project.ProductionProcesses()) {
        flow->Processes().RemoveIf(isForGoneProduct);
        // This list holds the products themselves, so the predicate applies directly.
        flow->Products().RemoveIf(isGone);
    }
    project.StationActivities().RemoveIf(isForGoneProduct);
    project.TransportActivities().RemoveIf(isForGoneProduct);

    for (const Ref<ProductionSchedule>& plan : project.RenderingCondition().ProductionSchedules()) {
        plan->Goals().RemoveIf(isForGoneProduct);
        plan->Orders().RemoveIf(isForGoneProduct);
    }
    for (const Ref<StationStatus>& state : project.RenderingCondition().StationStatus())
        state->Inventories().RemoveIf(isForGoneProduct);
}

/// Also takes the goals and orders whose product was never found.
void emptyPlans(Project& project)
{
    for (const Ref<ProductionSchedule>& plan : project.RenderingCondition().ProductionSchedules()) {
        plan->Goals().Clear();
        plan->Orders().Clear();
    }
}

void unassign(Project& project, const WorkingHourGroup& group)
{
    for (const Ptr<Activity> activity : project.AllActivities())
        activity->Unassign(group);
}

// A template because station and transport activities are kept in lists of different types.
template <class T>
void clearAssignments(const ObjectList<T>& activities)
{
    for (const Ref<T>& activity : activities)
        if (!activity->Assignments().IsEmpty())
            activity->Assignments().Clear();
}

} // namespace

Masters::Masters()
{
    _products.CheckWith(this, &Masters::checkProducts);
    _products.HandleWith(this, &Masters::Products_CollectionChanged);
    _workingHourGroups.CheckWith(this, &Masters::checkWorkingHourGroups);
    _workingHourGroups.HandleWith(this, &Masters::WorkingHourGroups_CollectionChanged);
}

bool Masters::HasData() const
{
    return _products.Count() + _worktimes.Count() + _calendars.Count() + _workingHourGroups.Count() > 0;
}

void Masters::checkProducts(const ObjectChange<Product>& change) const
{
    // The product is not in the list yet, or it would match itself. Absent names are equal too, so
    // a second unnamed product is refused.
    for (const Ref<Product>& product : change.Added()) {
        const OptionalText& name = product->Name();
        if (_products.FindIf([&](const Ref<Product>& other) { return other->Name() == name; }))
            throw ArgumentError("Duplicated in Masters.Products: " + OrEmpty(name));
    }
    // Clearing an empty list passes without a project, as nothing depends on it.
    if (!change.RemovedOrCleared().IsEmpty())
        RequireProject(_parent, "Masters.Products");
}

void Masters::Products_CollectionChanged(const ObjectChange<Product>& change)
{
    for (const Ref<Product>& product : change.Added()) {
        // Marked valid first, so that RequireValidProduct accepts the product by the time the
        // parts list receives it.
        product->SetIsValid(true);
        if (_parent)
            _parent->PartsList().AddNew(product);
    }
    for (const Ref<Product>& product : change.Removed())
        removeDependents(*_parent, [&](Ptr<Product> other) { return other == product; });

    // The project is tested here because an empty list may be cleared without one. The plans are
    // emptied first to catch goals and orders that have no product.
    if (change.action == ListAction::Reset && _parent) {
        emptyPlans(*_parent);
        removeDependents(*_parent, [](Ptr<Product>) { return true; });
    }
    // Comes last, after the dependents are gone; from here on RequireValidProduct refuses these
    // products.
    for (const Ref<Product>& product : change.RemovedOrCleared())
        product->SetIsValid(false);
}

void Masters::checkWorkingHourGroups(const ObjectChange<WorkingHourGroup>& change) const
{
    if (change.action == ListAction::Remove || change.action == ListAction::Reset)
        RequireProject(_parent, "Masters.WorkingHourGroups");
}

void Masters::WorkingHourGroups_CollectionChanged(const ObjectChange<WorkingHourGroup>& change)
{
    // While a project is being read, none of the steps below run.
    if (_parent && _parent->OnDeserializing())
        return;

    // A group brings its worktime and calendar into the master lists unless they are there
    // already.
    for (const Ref<WorkingHourGroup>& group : change.Added()) {
        AddIfMissing(_worktimes, group->Worktime());
        AddIfMissing(_calendars, group->Calendar());
    }
    ForgetIndexes(change);
    for (const Ref<WorkingHourGroup>& group : change.Removed())
        unassign(*_parent, *group);

    // Clearing empties every assignment list of these activities, whoever is assigned, instead of
    // taking out group after group.
    if (change.action == ListAction::Reset) {
        clearAssignments(_parent->StationActivities());
        clearAssignments(_parent->TransportActivities());
    }
}

} // namespace quorvik::models
