#include "engine/run/run_snapshot.h"

#include "base/list.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "engine/convert/layouts/port_placement.h"
#include "models/document/document.h"

#include <utility>

namespace quorvik::engine {
namespace {

/// What the stored form leaves out but a run depends on.
void copyRunChoices(const models::Project& document, models::Project& snapshot)
{
    const models::RenderingCondition& from = document.RenderingCondition();
    models::RenderingCondition& to = snapshot.RenderingCondition();
    to.SetProductionScheduleIndex(from.ProductionScheduleIndex());
    const Ref<models::RenderingParameters>& parameters = from.RenderingParameters();
    if (!parameters || !parameters->Seed)
        return;
    if (!to.RenderingParameters())
        to.SetRenderingParameters(MakeRef<models::RenderingParameters>());
    to.RenderingParameters()->Seed = parameters->Seed;
}

} // namespace

Ref<models::Project> TakeRunSnapshot(models::Project& document)
{
    Ref<models::Project> snapshot = document.Clone();
    copyRunChoices(document, *snapshot);

    // A copy's modules still embed the document's projects. Each of those is copied once, however many modules
    // place it, and a module that places an ancestor finds that ancestor's copy.
    SlotMap<const models::Project*, Ref<models::Project>> copies;
    copies.Set(&document, snapshot);
    List<models::Project*> pending{snapshot.Get()};
    while (!pending.empty()) {
        models::Project& project = *pending.back();
        pending.pop_back();
        for (const Ref<models::Module>& module : project.Modules()) {
            const Ref<models::Project>& shared = module->Project();
            if (!shared)
                continue;
            Ref<models::Project>& copy = copies.GetOrAdd(shared.Get());
            if (!copy) {
                copy = shared->Clone();
                pending.push_back(copy.Get());
            }
            module->SetProject(copy);
            module->ResolveMappings();
        }
    }
    return snapshot;
}

void ReturnPortPlacements(const models::Project& snapshot, models::Project& document)
{
    SlotSet<const models::Project*> done;
    List<std::pair<const models::Project*, models::Project*>> pending{{&snapshot, &document}};
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        if (!done.Add(from))
            continue;
        CopyPortPlacements(*from, *to);
        // The snapshot's modules stand where the document's stood when it was taken.
        const int count = std::min(from->Modules().Count(), to->Modules().Count());
        for (int position = 0; position < count; ++position) {
            const Ref<models::Project>& copied = from->Modules()[position]->Project();
            const Ref<models::Project>& original = to->Modules()[position]->Project();
            if (copied && original && copied.Get() != original.Get())
                pending.push_back({copied.Get(), original.Get()});
        }
    }
}

} // namespace quorvik::engine
