/*
 * Edits the process graph of the document: it deletes processes and flows, walks chains of linked
 * processes, moves a chain to another flow and assigns processes to stations. Links are found
 * through the outputs of processes, whose destinations are compared by address. Since removing a
 * process from its flow also drops lines, activities and order bindings, the move first records
 * all of these, then transfers the processes, and only then puts everything back. Flows that may
 * have become empty are reported by name to the caller's cleanup.
 */
#include "app/process/process_flow_edits.h"

#include "app/shell/station_processes.h"
#include "models/document/processes/part_registration.h"

#include <nlohmann/json.hpp>

namespace quorvik::app::ProcessFlowEdits {

namespace {

using models::InOut;
using models::Process;
using models::ProductionProcess;
using models::Project;

// Individual copies carry a product, so this test keeps them out of chains; they move along with
// their process instead.
bool isOrdinary(const Process& process)
{
    return !process.Product();
}

// A null destination, a process of another flow and an individual copy all fail here, which is
// what confines a chain to one flow.
bool inFlowOf(const Process& process, Ptr<Process> other)
{
    return other && other->Parent() == process.Parent() && isOrdinary(*other);
}

bool recorded(const ChainRecord& record, const Process& process)
{
    return std::ranges::any_of(record, [&](const auto& entry) { return entry.first.Get() == &process; });
}

// The materials are gathered into a list held by the record, so it can still be read after the
// move has cut the line itself. The material objects are shared.
ChainLinks linksInFlow(const Process& process)
{
    ChainLinks links;
    for (const Ref<InOut>& output : process.Outputs())
        if (inFlowOf(process, output->Destination()))
            links.emplace_back(output->Destination(), output->Materials().ToList());
    return links;
}

// Looks from the supplier's side, because the output's destination is what defines a link here.
bool feeds(const Process& supplier, const Process& receiver)
{
    return std::ranges::any_of(supplier.Outputs(),
                               [&](const Ref<InOut>& output) { return output->Destination().Get() == &receiver; });
}

/// What a move must give back to a process and its copies: their lines as they were.
struct SavedLines
{
    Ptr<Process> process;
    List<Ref<InOut>> inputs;
    List<Ref<InOut>> outputs;
    // One entry for each of the process's lines, read back by position in inputs followed by
    // outputs: with 2 inputs and 1 output, destinations[2] belongs to the output.
    List<Ptr<Process>> destinations;
};

// Has to run before the process leaves its flow, while its lines and their destinations are still
// whole.
SavedLines saveLines(Process& process)
{
    SavedLines saved{process, process.Inputs().ToList(), process.Outputs().ToList(), {}};
    for (const Ref<InOut>& line : process.Lines())
        saved.destinations.push_back(line->Destination());
    return saved;
}

// Going upwards through the saved list puts each missing line back at its old place: with A, B, C
// saved and only B left, A goes in at 0 and C at 2. The limit to Count() keeps the index valid
// when the list is shorter than it was.
void restoreLines(models::ObjectList<InOut>& lines, const List<Ref<InOut>>& saved)
{
    for (int i = 0; i < saved.Count(); ++i)
        if (!lines.Contains(saved[i]))
            lines.Insert(std::min(i, lines.Count()), saved[i]);
}

// The lists are refilled first, then the destinations corrected. This also mends a line that
// stayed in its list but no longer leads where it did.
void restore(const SavedLines& saved)
{
    restoreLines(saved.process->Inputs(), saved.inputs);
    restoreLines(saved.process->Outputs(), saved.outputs);
    // Must keep the order inputs, then outputs, that the destinations are indexed by.
    List<Ref<InOut>> all = saved.inputs;
    all.Append(saved.outputs);
    for (int i = 0; i < all.Count(); ++i)
        if (all[i]->Destination() != saved.destinations[i])
            all[i]->SetDestination(saved.destinations[i]);
}

/// The orders of a project that name a process, with the process and station they name.
struct BoundOrder
{
    Ref<models::Order> order;
    Ptr<Process> process;
    Ptr<models::Station> station;
};

/// Everything that removing processes from their flow takes with it, noted for one move.
class MoveNotes
{
public:
    // Must be constructed before the first process is removed, since it reads the project as it
    // stands. It keeps a reference to the project, which has to outlive it.
    MoveNotes(Project& project, const List<Ptr<Process>>& members) : _project(project), _keeper(MakeRef<InOut>())
    {
        // The members include the individual copies, so an activity or order that names a copy is
        // noted as well.
        const auto isMember = [&](Ptr<Process> process) { return process && members.Contains(process); };
        _stationActivities = project.StationActivities().Where(
            [&](const Ref<models::StationActivity>& activity) { return isMember(activity->Process()); });
        // One end in the chain is enough: a transport from a moved process to one that stays
        // behind is noted too.
        _transportActivities = project.TransportActivities().Where([&](const Ref<models::TransportActivity>& move) {
            return isMember(move->Process()) || isMember(move->NextProcess());
        });
        for (const Ref<models::ProductionSchedule>& plan : project.RenderingCondition().ProductionSchedules())
            for (const Ref<models::Order>& order : plan->Orders())
                if (isMember(order->Process()))
                    _orders.push_back({order, order->Process(), order->Station()});
        // A part that has no user for a moment would leave the parts list with its stocks: hold each one here.
        for (const Ptr<Process> member : members)
            for (const Ref<InOut>& line : member->Lines())
                for (const Ref<models::Material>& material : line->Materials())
                    if (material->Part() && !_parts.Contains(material->Part())) {
                        // Each part is registered once however many lines use it, so that the
                        // single unregistration in ReleaseParts() balances it.
                        _parts.push_back(Share(material->Part()));
                        models::RegisterPart(project.PartsList(), *material->Part(), *_keeper);
                    }
    }

    // An activity still in its list is not added a second time. Orders are bound again in any
    // case, whether or not the removal had released them.
    void RestoreActivities()
    {
        for (const Ref<models::StationActivity>& activity : _stationActivities)
            if (!_project.StationActivities().Contains(activity))
                _project.StationActivities().Add(activity);
        for (const Ref<models::TransportActivity>& move : _transportActivities)
            if (!_project.TransportActivities().Contains(move))
                _project.TransportActivities().Add(move);
        for (const BoundOrder& bound : _orders) {
            bound.order->SetProcess(bound.process);
            bound.order->SetStation(bound.station);
        }
    }

    // Call this only after the lines are restored, when the parts have their real users again;
    // earlier, the keeper could be the last user and the part would leave the list. Emptying
    // _parts makes a second call do nothing.
    void ReleaseParts()
    {
        for (const Ref<models::Part>& part : _parts)
            models::UnregisterPart(_project.PartsList(), *part, *_keeper);
        _parts = {};
    }

private:
    Project& _project;
    Ref<InOut> _keeper;
    List<Ref<models::StationActivity>> _stationActivities;
    List<Ref<models::TransportActivity>> _transportActivities;
    List<BoundOrder> _orders;
    List<Ref<models::Part>> _parts;
};

// `except` lets a process already in the flow be tested against the others; null tests against all
// of them. A process without a name never matches.
bool nameTaken(const ProductionProcess& flow, const std::string& name, Ptr<const Process> except)
{
    return std::ranges::any_of(flow.Processes(), [&](const Ref<Process>& process) {
        return process.Get() != except.Get() && process->Name() == models::OptionalText(name);
    });
}

} // namespace

// Both signs are needed to make a copy: a process without a name but with no product is still an
// own one, and so is a named one with a product.
bool IsOwnProcess(const Process& process)
{
    return !(models::OrEmpty(process.Name()).empty() && process.Product());
}

int CountOwnProcesses(const ProductionProcess& flow)
{
    return static_cast<int>(
        std::ranges::count_if(flow.Processes(), [](const Ref<Process>& process) { return IsOwnProcess(*process); }));
}

// The process's own lines are left as they are; only those of other processes are cut.
void RemoveLinksInto(Project& project, const Process& process)
{
    for (const Ref<ProductionProcess>& flow : project.ProductionProcesses().ToList()) {
        for (const Ref<Process>& other : flow->Processes().ToList()) {
            if (other.Get() == &process)
                continue;
            const auto leadsHere = [&](const Ref<InOut>& line) { return line->Destination().Get() == &process; };
            // Going from the back keeps the indices still to be visited valid when a line is
            // removed.
            for (int i = other->Inputs().Count() - 1; i >= 0; --i)
                if (leadsHere(other->Inputs()[i]))
                    other->Inputs().RemoveAt(i);
            for (int i = other->Outputs().Count() - 1; i >= 0; --i)
                if (leadsHere(other->Outputs()[i]))
                    other->Outputs().RemoveAt(i);
        }
    }
}

void DeleteProcess(Project& project, Process& process, const Cleanup& cleanup)
{
    // Holds the process alive to the end, as the flow may have held the last other reference and
    // its address is still used below.
    const Ref<Process> keep = Share<Process>(process);
    project.StationActivities().RemoveIf(
        [&](const Ref<models::StationActivity>& activity) { return activity->Process().Get() == &process; });
    RemoveLinksInto(project, process);

    const List<Ref<ProductionProcess>> holders = project.ProductionProcesses().Where(
        [&](const Ref<ProductionProcess>& flow) { return flow->Processes().Contains(&process); });
    // A process that is in no flow has lost its activities and incoming links by now, and cleanup
    // is not called.
    if (holders.IsEmpty())
        return;
    const Ref<ProductionProcess> first = holders.front();
    const models::OptionalText id = process.Id();
    // Copies are recognised by the id they share with the process, which is itself part of this
    // family. The list is gathered before removing, so the flow is not changed while being
    // searched.
    const List<Ref<Process>> family =
        first->Processes().Where([&](const Ref<Process>& other) { return other->Id() == id; });
    for (const Ref<Process>& member : family)
        first->Processes().Remove(member);
    cleanup(first->Name());
    // The first flow comes up again here with the process already gone, so cleanup must bear being
    // called twice with the same name.
    for (const Ref<ProductionProcess>& flow : holders) {
        flow->Processes().Remove(&process);
        cleanup(flow->Name());
    }
}

void DeleteProductionProcess(Project& project, ProductionProcess& flow, const Cleanup& cleanup)
{
    // A flow that an earlier edit removed has nothing left to delete here.
    if (!flow.Parent())
        return;
    // Cleanup may take the flow out of the project; this reference keeps it, and the name passed
    // along, valid during the call.
    const Ref<ProductionProcess> keep = Share<ProductionProcess>(flow);
    project.StationActivities().RemoveIf([&](const Ref<models::StationActivity>& activity) {
        return activity->Process() && activity->Process()->Parent().Get() == &flow;
    });
    // The flow's own removals cut only its inner links; those from other flows would point at nothing.
    for (const Ref<Process>& process : flow.Processes().ToList())
        RemoveLinksInto(project, *process);
    // The list is asked again on each pass, so the loop stays right even if one removal takes
    // further processes with it.
    while (!flow.Processes().IsEmpty())
        flow.Processes().RemoveAt(0);
    cleanup(flow.Name());
}

// Without the first check an absent name would equal that of an unnamed flow. Individual copies do
// not count, so a flow holding nothing else is removed as empty. The returned reference keeps the
// flow alive for the caller.
Ref<ProductionProcess> RemoveEmptyProductionProcess(Project& project, const models::OptionalText& name)
{
    if (!name)
        return nullptr;
    const Ref<ProductionProcess> empty = project.ProductionProcesses().FindIf(
        [&](const Ref<ProductionProcess>& flow) { return flow->Name() == name && CountOwnProcesses(*flow) == 0; });
    if (empty)
        project.ProductionProcesses().Remove(empty);
    return empty;
}

// With links A to B and C to B, starting at A records A, then B as its successor, then C as
// another supplier of B. Passing the same record again gathers several chains without repeating a
// process.
ChainRecord& GetConectedProcesses(Process& process, ChainRecord& record)
{
    // Depth first, as a recursion would go, but on a stack of its own: a chain may be long.
    struct Visit
    {
        Ptr<Process> process;
        bool upstream = false;
        // Position in the outputs while going downstream, then in the flow's process list while
        // going upstream. It lets a visit resume where it left off once the processes found from
        // it are finished.
        int next = 0;
    };
    if (recorded(record, process))
        return record;
    std::vector<Visit> stack;
    // A process is recorded on entry and not when it is finished, which is what ends the walk on a
    // loop. The push may move the stack's storage, so `visit` must not be used after this call.
    const auto enter = [&](Process& next) {
        record.emplace_back(next, linksInFlow(next));
        stack.push_back({next});
    };
    enter(process);
    while (!stack.empty()) {
        Visit& visit = stack.back();
        Process& current = *visit.process;
        Ptr<Process> found;
        if (!visit.upstream) {
            while (!found && visit.next < current.Outputs().Count()) {
                const Ptr<Process> destination = current.Outputs()[visit.next++]->Destination();
                if (inFlowOf(current, destination) && !recorded(record, *destination))
                    found = destination;
            }
            if (!found) {
                visit.upstream = true;
                visit.next = 0;
            }
        }
        if (visit.upstream) {
            // Suppliers are found by searching the whole flow for processes with an output to this
            // one; the inputs are not consulted.
            const auto& flow = current.Parent()->Processes();
            while (!found && visit.next < flow.Count()) {
                const Ptr<Process> supplier = flow[visit.next++];
                if (isOrdinary(*supplier) && !recorded(record, *supplier) && feeds(*supplier, current))
                    found = supplier;
            }
            if (!found) {
                stack.pop_back();
                continue;
            }
        }
        enter(*found);
    }
    return record;
}

// The plain name is not tried: "Weld" becomes "Weld-0" even if no process is called "Weld", and
// "Weld-1" if "Weld-0" is taken.
std::string FreeProcessName(const ProductionProcess& flow, const std::string& name)
{
    for (int i = 0;; ++i) {
        std::string candidate = name + "-" + std::to_string(i);
        if (!nameTaken(flow, candidate, nullptr))
            return candidate;
    }
}

std::string NewProductionProcessName(const Project& project)
{
    // With three flows the first try is "Untitled3"; if a flow already bears that name,
    // "Untitled4" follows.
    for (int n = project.ProductionProcesses().Count();; ++n) {
        std::string candidate = "Untitled" + std::to_string(n);
        if (!project.ProductionProcesses().FindIf(
                [&](const Ref<ProductionProcess>& flow) { return flow->Name() == models::OptionalText(candidate); }))
            return candidate;
    }
}

// The order is fixed: record the chain and its surroundings, move every process, restore the
// lines, then the activities and orders, and release the parts last. Moving a process into its own
// flow changes nothing.
void ChangeProductionProcess(Project& project, Process& process, ProductionProcess& target, const Cleanup& cleanup)
{
    ChainRecord record;
    GetConectedProcesses(process, record);
    // Held as a reference because the old flow is still needed after its last process has left.
    const Ref<ProductionProcess> old = Share(process.Parent());
    if (old.Get() == &target)
        return;

    // The copies of each chain process move with it; note everything their removal would take along.
    List<Ptr<Process>> members;
    std::vector<List<Ref<Process>>> copies;
    for (const auto& [chained, links] : record) {
        members.push_back(chained);
        copies.push_back(chained->Individuals());
        members.Append(copies.back());
    }
    std::vector<SavedLines> saved;
    for (const Ptr<Process> member : members)
        saved.push_back(saveLines(*member));
    // Built after the members are complete and before anything is removed; its notes would
    // otherwise miss what the removals take away.
    MoveNotes notes(project, members);

    for (std::size_t i = 0; i < record.size(); ++i) {
        // Keeps the process alive between leaving the old flow and entering the new one.
        const Ref<Process> chained = Share(record[i].first);
        old->Processes().Remove(chained);
        target.Processes().Add(chained);
        // The process is already in the target, so it is excluded from its own test. Chain members
        // moved earlier are there too, and a clash with them is also resolved.
        if (chained->Name() && nameTaken(target, chained->Name().value(), chained))
            chained->SetName(FreeProcessName(target, chained->Name().value()));
        // A copy's index is the position of its process in the flow, so the one from the old flow
        // has to be replaced.
        const int base = target.Processes().IndexOf(chained);
        for (const Ref<Process>& copy : copies[i]) {
            copy->SetIndex(base);
            target.Processes().Add(copy);
        }
    }

    // Waits until the whole chain has moved: a later removal from the old flow could cut again a
    // line restored too early.
    for (const SavedLines& lines : saved)
        restore(lines);
    // Named processes also have their recorded links connected again with the recorded materials,
    // skipping those already on the output. For an unnamed one the restored lines alone count.
    for (const auto& [chained, links] : record) {
        if (!chained->Name())
            continue;
        for (const auto& [destination, materials] : links) {
            const Ref<InOut> output = chained->Connect(destination);
            for (const Ref<models::Material>& material : materials)
                if (!output->Materials().Contains(material))
                    output->Materials().Add(material);
        }
    }

    // The old flow keeps its products as well, since processes outside the chain may remain in it.
    for (const Ref<models::Product>& product : old->Products())
        if (!target.Products().Contains(product))
            target.Products().Add(product);
    notes.RestoreActivities();
    notes.ReleaseParts();
    if (old->Processes().IsEmpty())
        cleanup(old->Name());
}

// An empty station list removes every activity of the process. Stations that kept theirs are
// passed to AddProcessToStation() as well.
void AssociateProcess(Project& project, Process& process, const List<Ptr<models::Station>>& stations)
{
    auto& activities = project.StationActivities();
    for (int i = activities.Count() - 1; i >= 0; --i)
        if (activities[i]->Process().Get() == &process && !stations.Contains(activities[i]->Station()))
            activities.RemoveAt(i);
    for (const Ptr<models::Station> station : stations)
        if (station)
            StationProcesses::AddProcessToStation(project, *station, process);
}

// Writes into the flow's own extension data, replacing an earlier place and leaving its other keys
// alone.
void StoreModulePlace(ProductionProcess& flow, double x, double y)
{
    models::Json& entry = flow.Extended();
    entry["moduleX"] = x;
    entry["moduleY"] = y;
}

// An output without a destination is skipped, so the result can be shorter than the list of
// outputs.
List<Ptr<Process>> GetDestination(const Process& process)
{
    List<Ptr<Process>> destinations;
    for (const Ref<InOut>& output : process.Outputs())
        if (output->Destination())
            destinations.push_back(output->Destination());
    return destinations;
}

// `found` is also the set of visited processes: whatever the caller puts in beforehand is neither
// added nor followed again. The start is not entered by itself, so for a loop of A to B to A an
// empty list ends as B, A.
List<Ptr<Process>>& GetAllDestination(const Process& process, List<Ptr<Process>>& found)
{
    // Depth first in pre-order, on a stack of its own.
    std::vector<std::pair<Ptr<const Process>, int>> stack{{&process, 0}};
    while (!stack.empty()) {
        auto& [current, next] = stack.back();
        if (next >= current->Outputs().Count()) {
            stack.pop_back();
            continue;
        }
        // The position is advanced before the push below, which may move the stack and leave
        // `current` and `next` dangling.
        const Ptr<Process> destination = current->Outputs()[next++]->Destination();
        if (!destination || found.Contains(destination))
            continue;
        found.push_back(destination);
        stack.emplace_back(destination, 0);
    }
    return found;
}

} // namespace quorvik::app::ProcessFlowEdits
