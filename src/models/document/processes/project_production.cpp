/*
 * Guards the project's lists of flows and parts and carries their changes through the document.
 * The checks only look and throw, so a refused change leaves nothing half done; the handlers then
 * set parents, register the parts of new flows and take removed parts out of whatever uses them.
 */
#include "models/document/document.h"
#include "models/document/processes/part_registration.h"

namespace quorvik::models {

void Project::checkProductionProcesses(const ObjectChange<ProductionProcess>& change) const
{
    for (const Ref<ProductionProcess>& flow : change.Added()) {
        // Names must be unique because a process is looked up by its flow's name, as in "Flow:2".
        if (_productionProcesses.FindIf(
                [&](const Ref<ProductionProcess>& other) { return other->Name() == flow->Name(); }))
            throw ArgumentError("Duplicated in Project.ProductionProcesses: " + OrEmpty(flow->Name()));
        CheckPartIds(_partsList, flow->Lines());
    }
}

void Project::ProductionProcesses_CollectionChanged(const ObjectChange<ProductionProcess>& change)
{
    for (const Ref<ProductionProcess>& flow : change.Added()) {
        flow->SetParent(this);
        for (const Ref<Process>& process : flow->Processes()) {
            process->SetParent(flow);
            for (const Ref<InOut>& line : process->Lines())
                line->SetParent(process);
        }
        // Processes added while the flow had no project could not register their parts, so this is
        // done here for the whole flow.
        RegisterParts(_partsList, flow->Lines());
    }
    for (const Ref<ProductionProcess>& flow : change.RemovedOrCleared()) {
        flow->SetParent(nullptr);
        // Uses the project's own list, so it still works after the flow has lost its parent.
        UnregisterParts(_partsList, flow->Lines());
    }
}

void Project::checkPartsList(const ObjectChange<Part>& change) const
{
    if (change.action == ListAction::Reset)
        throw NotSupportedError("");
    for (const Ref<Part>& part : change.Added())
        if (_partsList.Contains(part) || FindPart(_partsList, part->Id()))
            ThrowDuplicatePart(*part);
    // The part of a master product stays as long as the product does; the product has to leave the
    // master list first.
    for (const Ref<Part>& part : change.Removed())
        if (part->Product() && Masters().Products().Contains(part->Product()))
            throw ArgumentError("Cannot remove the part for product: " + OrEmpty(part->Name()));
}

void Project::PartsList_CollectionChanged(const ObjectChange<Part>& change)
{
    // Removed() is enough, because the check refuses to clear the list.
    for (const Ref<Part>& part : change.Removed()) {
        if (!part->Id())
            continue;
        // Loops over a copy, since taking the material out of a line may change the part's own
        // list of parents. The references are weak, so a line may be gone already.
        for (const WeakRef<InOut>& line : List<WeakRef<InOut>>(part->Parents()))
            if (line)
                line->RemoveMaterial(part);
        for (const Ref<Layout>& layout : _layouts)
            for (const Ref<StaticTransportActivity>& route : layout->StaticTransportActivities())
                route->RemoveTransportMaterials([&](const Part& carried) { return part == &carried; });
        for (const Ref<StationStatus>& state : RenderingCondition().StationStatus())
            state->Inventories().RemoveIf([&](const Ref<Inventory>& stock) { return stock->Part() == part; });
    }
}

} // namespace quorvik::models
