/*
 * Prepares a run by choosing what it collects and working out the changed project it runs on.
 * ApplyRenderingMode clones the project, lets the drop helpers empty what a switched-off option
 * excludes, marks missing final processes and returns the difference as a patch.
 * NeedTerminationProcess serves it twice, first as a read-only question on the project, then as a
 * change on the clone.
 */
#include "app/run/rendering_mode.h"

#include "models/document/document.h"

#include <algorithm>

namespace quorvik::app {

namespace {

void dropInitialStocks(models::Project& copy)
{
    for (const Ref<models::StationStatus>& status : copy.RenderingCondition().StationStatus())
        for (const Ref<models::Inventory>& inventory : status->Inventories()) {
            inventory->SetInputStock(0);
            inventory->SetOutputStock(0);
        }
}

void dropBuffers(models::Project& copy)
{
    for (const Ref<models::Layout>& layout : copy.Layouts())
        for (const Ref<models::Station>& station : layout->Stations()) {
            station->SetTotalBufferSize(std::nullopt);
            station->SetInputBufferSize(std::nullopt);
            station->SetOutputBufferSize(std::nullopt);
        }
    for (const Ref<models::StationStatus>& status : copy.RenderingCondition().StationStatus())
        for (const Ref<models::Inventory>& inventory : status->Inventories()) {
            inventory->SetInputBufferSize(std::nullopt);
            inventory->SetOutputBufferSize(std::nullopt);
        }
}

void dropAssignments(models::Project& copy)
{
    for (const Ref<models::StationActivity>& activity : copy.StationActivities()) {
        activity->Assignments().Clear();
        for (const Ref<models::ToolingActivity>& tooling : activity->ToolingActivities())
            tooling->Assignments().Clear();
    }
    for (const Ref<models::TransportActivity>& transport : copy.TransportActivities())
        transport->Assignments().Clear();
    for (const Ref<models::Layout>& layout : copy.Layouts())
        for (const Ref<models::StaticTransportActivity>& activity : layout->StaticTransportActivities())
            activity->Assignments().Clear();
}

// Also true for a process without outputs; a single output with a destination makes it false.
bool endsTheFlow(const models::Process& process)
{
    for (const Ref<models::InOut>& output : process.Outputs())
        if (output->Destination())
            return false;
    return true;
}

} // namespace

models::ExecMode RenderingMode::GetRenderingMode(bool firstLot)
{
    using models::ExecMode;
    // The modes are combined as flags, so and-ing with a complement takes one out and leaves the
    // others.
    ExecMode mode = models::ExecMode::All & ~ExecMode::LeadTimes;
    if (firstLot)
        mode = mode & ~(ExecMode::MaterialFlowLogOfAll | ExecMode::ProductionOrderStartEndTime);
    return mode;
}

std::optional<std::string>
RenderingMode::ApplyRenderingMode(models::Project& project, const RenderingSwitches& switches,
                                  const std::function<Ref<models::Project>(models::Project&)>& clone)
{
    // The flow check stands last, so it runs only when the three switches are on, and with false
    // it writes nothing. FirstLot plays no part in the patch.
    if (switches.Initial && switches.Buffer && switches.Agent && !NeedTerminationProcess(project, false))
        return std::nullopt;
    // The clone must not share stations, inventories, activities or processes with the project,
    // because the steps below write through its references.
    const Ref<models::Project> copy = clone(project);
    if (!switches.Initial)
        dropInitialStocks(*copy);
    if (!switches.Buffer)
        dropBuffers(*copy);
    if (!switches.Agent)
        dropAssignments(*copy);
    NeedTerminationProcess(*copy, true);
    return project.CreatePatchDoc(copy);
}

bool RenderingMode::NeedTerminationProcess(models::Project& project, bool apply)
{
    bool needed = false;
    for (const Ref<models::ProductionProcess>& flow : project.ProductionProcesses()) {
        List<Ptr<models::Process>> named;
        for (const Ref<models::Process>& process : flow->Processes())
            if (process->Name())
                named.push_back(process);
        if (named.Count() == 1 && named.front()->IsFinal())
            continue;
        List<Ptr<models::Process>> ends;
        for (const Ptr<models::Process>& process : named)
            if (endsTheFlow(*process))
                ends.push_back(process);
        // With two or more ends it is unclear which one closes the flow, so it stays untouched.
        // Where A leads to B and B to C, C alone lacks a destination and gets marked; if B lacked
        // one too, neither would.
        if (ends.Count() > 1)
            continue;
        for (const Ptr<models::Process>& end : ends) {
            if (end->IsFinal())
                continue;
            needed = true;
            // One hit settles the question, and returning here keeps the asking mode free of
            // writes.
            if (!apply)
                return true;
            end->SetIsFinal(true);
        }
    }
    return needed;
}

List<Ref<models::Order>> RenderingMode::SortedByStart(const List<Ref<models::Order>>& orders)
{
    // The list is copied, so the caller's order stays as it was; the Order objects themselves are
    // not changed.
    List<Ref<models::Order>> sorted = orders;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Ref<models::Order>& a, const Ref<models::Order>& b) {
        // An absent start sorts before every present one.
        return a->Daytime() < b->Daytime();
    });
    return sorted;
}

} // namespace quorvik::app
