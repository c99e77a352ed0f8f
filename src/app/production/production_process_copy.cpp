/*
 * Copies a production process inside the live project in stages that share maps from each original
 * to its copy. CopyProductionProcess makes the processes first and their inputs and outputs
 * afterwards. The two wider variants start from that copy and use the filled process map to decide
 * which station and transport activities belong to it; CopyWithStations adds a map of copied
 * stations. New names and ids come from one search that counts upward until a candidate is free.
 * New activities are gathered in a list and join the project once the loop over the existing ones
 * is over.
 */
#include "app/production/production_process_copy.h"

#include "models/document/document.h"

#include <algorithm>

namespace quorvik::app::ProductionProcessCopy {
namespace {

using models::OptionalText;

/// The first of the texts `prefix` and n, `prefix` and n + 1, and so on, that is not taken.
template <class Taken>
std::string firstFree(const std::string& prefix, int n, Taken taken)
{
    // The search has no upper bound and ends because only finitely many texts can be taken. With
    // prefix "P", n = 1 and both "P1" and "P2" taken, the result is "P3".
    for (;; ++n) {
        std::string candidate = prefix + std::to_string(n);
        if (!taken(candidate))
            return candidate;
    }
}

/// The first name of the source name and a number, from 0 on, that no production process has.
std::string freeProductionProcessName(const models::Project& project, const OptionalText& name)
{
    // A missing source name counts as an empty prefix, so the copy is then called by the bare
    // number. "Line" is copied as "Line0", a second time as "Line1"; copying "Line0" itself gives
    // "Line00", because the number is appended to the whole name.
    return firstFree(name.value_or(std::string()), 0, [&](const std::string& candidate) {
        return std::ranges::any_of(project.ProductionProcesses(), [&](const auto& productionProcess) {
            return productionProcess->Name() == candidate;
        });
    });
}

// Searches the project and also the parts made so far by this copy. Two source parts that share an
// id would otherwise both be offered the same new one if the project's list did not show the first
// copy yet.
bool partTaken(const models::Project& project, const PartMap& parts, const auto& has)
{
    return std::ranges::any_of(project.PartsList(), [&](const Ref<models::Part>& part) { return has(*part); }) ||
           std::ranges::any_of(parts, [&](const auto& entry) { return has(*entry.second); });
}

// The first layout is where copied stations go and where station and port names are checked. It is
// null when the project has no layout, so callers test it.
Ptr<models::Layout> copyTargetLayout(const models::Project& project)
{
    return project.Layouts().IsEmpty() ? nullptr : project.Layouts()[0].Get();
}

/// The part's copy, made on its first use, so that all materials of one part share one copy.
Ref<models::Part> copyOf(const models::Project& project, const Ref<models::Part>& part, PartMap& parts)
{
    // The lookup goes by the object, not by its id: two parts that happen to have equal ids still
    // get a copy each.
    if (const auto found = parts.find(part.Get()); found != parts.end())
        return found->second;
    // Both searches start at 1, so part "A" normally becomes "A1". The id and the name are counted
    // separately and can end in different numbers, for example id "A3" with name "Bolt1".
    auto copy = MakeRef<models::Part>(GeneratePartId(project, part->Id(), parts, 1),
                                      GeneratePartName(project, part->Name(), parts, 1));
    parts.emplace(part.Get(), copy);
    return copy;
}

// The material must have a part, because the new material is built around that part's copy. Both
// callers check this first.
Ref<models::Material> copyOf(const models::Project& project, const models::Material& material, PartMap& parts)
{
    auto copy = MakeRef<models::Material>(copyOf(project, Share(material.Part()), parts));
    copy->SetQuantity(material.Quantity());
    copy->SetProduction(material.Production());
    return copy;
}

/// The part-less material of the copy's final output, which stands for the finished product.
Ptr<models::Material> finalMaterial(const models::Process& process)
{
    for (const Ref<models::InOut>& output : process.Outputs())
        if (!output->Destination()) {
            for (const Ref<models::Material>& material : output->Materials())
                if (!material->Part())
                    return material.Get();
            // The search ends at the first output without a destination. If that output has no
            // part-less material the result is null, and later outputs are not looked at.
            return nullptr;
        }
    return nullptr;
}

// Changes a material that the copy already has and does nothing when there is none. A production
// that is not set is written as 1.
void setFinalProduction(const models::Process& copy, const models::Material& source)
{
    if (const Ptr<models::Material> material = finalMaterial(copy))
        material->SetProduction(source.Production().value_or(1));
}

void copyInputs(const models::Project& project, const models::Process& source, models::Process& copy, PartMap& parts)
{
    // Each input gets a line on the copy, even one that stays empty because no material in it has
    // a part. Part-less materials are passed over, since a material copy needs a part.
    for (const Ref<models::InOut>& input : source.Inputs()) {
        auto line = MakeRef<models::InOut>();
        for (const Ref<models::Material>& material : input->Materials())
            if (material->Part())
                line->Materials().Add(copyOf(project, *material, parts));
        copy.Inputs().Add(line);
    }
}

void copyOutputs(const models::Project& project, const models::Process& source, models::Process& copy,
                 const ProcessMap& processes, PartMap& parts)
{
    const bool final = source.IsFinal();
    for (const Ref<models::InOut>& output : source.Outputs()) {
        const auto& materials = output->Materials();
        // A final output that holds nothing but the finished product's material needs no new line:
        // its production is written into the copy's own final material. An output that also holds
        // materials with a part goes on below and does get a line.
        if (final && !output->Destination() && materials.Count() == 1 && !materials[0]->Part()) {
            setFinalProduction(copy, *materials[0]);
            continue;
        }
        Ref<models::InOut> line;
        // The map knows just the copied processes. A destination in another production process, or
        // one without a name, is not found and is handled like a missing destination.
        const auto destination = output->Destination() ? processes.find(output->Destination().Get()) : processes.end();
        // The line that Connect() returns is not added to the outputs here; only the unlinked line
        // of the other branch is.
        if (destination != processes.end())
            line = copy.Connect(destination->second);
        else {
            // A link that leaves the production process is not kept.
            line = MakeRef<models::InOut>();
            copy.Outputs().Add(line);
        }
        // Materials with a part are copied into the line. A part-less one hands on its production
        // when the process is final and is dropped otherwise.
        for (const Ref<models::Material>& material : materials) {
            if (material->Part())
                line->Materials().Add(copyOf(project, *material, parts));
            else if (final)
                setFinalProduction(copy, *material);
        }
    }
}

Ref<models::ToolingActivity> copyOf(const models::ToolingActivity& source)
{
    auto copy = MakeRef<models::ToolingActivity>();
    copy->SetCondition(source.Condition());
    copy->SetTooling(source.Tooling());
    copy->SetQuantity(source.Quantity());
    copy->SetOperation(source.Operation());
    // The assignees are not duplicated: the source and the copy refer to the same objects, and
    // only the list that holds them is new.
    for (const Ref<models::Assignee>& assignee : source.Assignments())
        copy->Assignments().Add(assignee);
    copy->SetHeadcount(source.Headcount());
    copy->SetWorktime(source.Worktime());
    copy->SetPosition(source.Position());
    copy->SetWorkerBehavior(source.WorkerBehavior());
    copy->SetBehavior(source.Behavior());
    copy->SetActivation(source.Activation());
    return copy;
}

// The process and station come from the caller, which lets one function serve both variants:
// CopyWithActivities passes the original station, CopyWithStations the station's copy. The other
// values are read from the source.
Ref<models::StationActivity> copyOf(const models::StationActivity& source, Ptr<models::Process> process,
                                    Ptr<models::Station> station, bool withActivation)
{
    auto copy = MakeRef<models::StationActivity>();
    copy->SetProcess(process);
    copy->SetStation(station);
    copy->SetBehavior(source.Behavior());
    copy->SetDefectives(source.Defectives());
    copy->SetDispersion(source.Dispersion());
    copy->SetHeadcount(source.Headcount());
    copy->SetProduct(source.Product());
    copy->SetPosition(source.Position());
    copy->SetShowToolingActivities(source.ShowToolingActivities());
    copy->SetWorkerBehavior(source.WorkerBehavior());
    copy->SetWorktime(source.Worktime());
    // CopyWithStations asks for the activation and CopyWithActivities does not; in the second case
    // the copy keeps whatever a new activity starts with.
    if (withActivation)
        copy->SetActivation(source.Activation());
    for (const Ref<models::Assignee>& assignee : source.Assignments())
        copy->Assignments().Add(assignee);
    // A tooling activity without its tooling has nothing to use and is not copied.
    for (const Ref<models::ToolingActivity>& tooling : source.ToolingActivities())
        if (tooling->Tooling())
            copy->ToolingActivities().Add(copyOf(*tooling));
    return copy;
}

// Takes all four ends of the hop from the caller. Both callers make sure that none of them is
// null, so a hop with an open end is not copied.
Ref<models::TransportActivity> copyOf(const models::TransportActivity& source, Ptr<models::Process> process,
                                      Ptr<models::Process> nextProcess, Ptr<models::Station> station,
                                      Ptr<models::Station> nextStation)
{
    auto copy = MakeRef<models::TransportActivity>();
    copy->SetProcess(process);
    copy->SetNextProcess(nextProcess);
    copy->SetStation(station);
    copy->SetNextStation(nextStation);
    copy->SetProduct(source.Product());
    copy->SetBehavior(source.Behavior());
    copy->SetEnabled(source.Enabled());
    copy->SetHeadcount(source.Headcount());
    copy->SetTransferTime(source.TransferTime());
    copy->SetWorkerBehavior(source.WorkerBehavior());
    for (const Ref<models::Assignee>& assignee : source.Assignments())
        copy->Assignments().Add(assignee);
    return copy;
}

/// The copy of a process or station, or none when it was not copied.
template <class Object>
Ptr<Object> copyIn(const std::map<const Object*, Ref<Object>>& copies, Ptr<Object> original)
{
    // Activities may lack a process or a station, so a null original is accepted and gives null.
    if (!original)
        return nullptr;
    // A null result therefore means either that there was no original or that it was not copied.
    // The callers treat both alike and leave the activity out.
    const auto found = copies.find(original.Get());
    return found == copies.end() ? nullptr : found->second.Get();
}

/// Adds the copies once the walk over the originals is over, so that the walk never meets a copy.
template <class Activity>
void addAll(models::ObjectList<Activity>& activities, const List<Ref<Activity>>& copies)
{
    for (const Ref<Activity>& copy : copies)
        activities.Add(copy);
}

/// A copy of the station and its ports, joined to the first layout.
Ref<models::Station> copyStation(models::Project& project, models::Layout& layout, const models::Station& source)
{
    auto copy = MakeRef<models::Station>(GenerateStationName(project, source.Name(), 1), source.Desc());
    copy->SetColor(source.Color());
    copy->SetInputBufferSize(source.InputBufferSize());
    copy->SetOutputBufferSize(source.OutputBufferSize());
    copy->SetTotalBufferSize(source.TotalBufferSize());
    copy->SetMTBF(source.MTBF());
    copy->SetMTTR(source.MTTR());
    copy->SetParallel(source.Parallel());
    copy->SetWorkingHourGroup(source.WorkingHourGroup());
    // The offset is added to the original's position: a station at (100, 40) gets its copy at
    // (105, 45).
    copy->SetX(source.X() + STATION_OFFSET_X);
    copy->SetY(source.Y() + STATION_OFFSET_Y);
    copy->SetH(source.H());
    copy->SetV(source.V());
    // The ports' names are checked against the layout only: the new station is not in it yet.
    for (const Ref<models::Port>& port : source.Ports()) {
        auto portCopy = MakeRef<models::Port>(GeneratePortName(project, port->Name(), 1));
        portCopy->SetColor(port->Color());
        portCopy->SetX(port->X());
        portCopy->SetY(port->Y());
        portCopy->SetPn(port->Pn());
        portCopy->SetNx(port->Nx());
        portCopy->SetNy(port->Ny());
        copy->Ports().Add(portCopy);
    }
    // The station joins the layout before the next one is copied, so that the name searches for
    // the next one see it. Two stations both called "S" thus become "S_1" and "S_2".
    layout.Stations().Add(copy);
    return copy;
}

} // namespace

std::string GeneratePartId(const models::Project& project, const OptionalText& id, const PartMap& parts, int n)
{
    // An absent id counts as an empty prefix, and the result is then the number alone. Existing
    // parts without an id never block a candidate, because an empty optional is unequal to every
    // text.
    return firstFree(id.value_or(std::string()), n, [&](const std::string& candidate) {
        return partTaken(project, parts, [&](const models::Part& part) { return part.Id() == candidate; });
    });
}

OptionalText GeneratePartName(const models::Project& project, const OptionalText& name, const PartMap& parts, int n)
{
    if (!name || name->empty())
        return name;
    return firstFree(*name, n, [&](const std::string& candidate) {
        return partTaken(project, parts, [&](const models::Part& part) { return part.Name() == candidate; });
    });
}

std::string GenerateStationName(const models::Project& project, const OptionalText& name, int n)
{
    const Ptr<models::Layout> layout = copyTargetLayout(project);
    // The underscore belongs to the prefix: "Press" becomes "Press_1", and a copy of "Press_1"
    // becomes "Press_1_1". Without a layout nothing counts as taken and the first candidate is
    // returned.
    return firstFree(name.value_or(std::string()) + "_", n, [&](const std::string& candidate) {
        return layout && layout->Stations().FindIf([&](const auto& station) { return station->Name() == candidate; });
    });
}

std::string GeneratePortName(const models::Project& project, const OptionalText& name, int n)
{
    const Ptr<models::Layout> layout = copyTargetLayout(project);
    // A port name is compared with the ports of all stations in the layout, not just those of one
    // station, so a copied port does not repeat a name used elsewhere in that layout.
    const auto taken = [&](const std::string& candidate) {
        return layout && std::ranges::any_of(layout->Stations(), [&](const Ref<models::Station>& station) {
                   return bool(station->Ports().FindIf([&](const auto& port) { return port->Name() == candidate; }));
               });
    };
    return firstFree(name.value_or(std::string()) + "_", n, taken);
}

Ref<models::ProductionProcess> CopyProductionProcess(models::Project& project, const models::ProductionProcess& source,
                                                     ProcessMap& processes)
{
    auto copy = MakeRef<models::ProductionProcess>(freeProductionProcessName(project, source.Name()), source.Desc());
    project.ProductionProcesses().Add(copy);
    copy->SetTabIndex(source.TabIndex());
    copy->SetVisibility(source.Visibility());
    // The products are linked, not copied: the source and the copy stand for the same product
    // objects.
    for (const Ref<models::Product>& product : source.Products())
        copy->Products().Add(product);

    // Only the ordinary processes: the product variants stay with the source.
    for (const Ref<models::Process>& process : source.Processes()) {
        // A process skipped here gets no entry in the map, and that absence is what later keeps
        // its materials, links and activities out of the copy.
        if (!process->Name())
            continue;
        auto processCopy = MakeRef<models::Process>(process->Name(), process->Desc());
        processes.emplace(process.Get(), processCopy);
        processCopy->SetFrequency(process->Frequency());
        processCopy->SetSetup(process->Setup());
        processCopy->SetWorktime(process->Worktime());
        processCopy->SetX(process->X() + PROCESS_OFFSET_X);
        processCopy->SetY(process->Y() + PROCESS_OFFSET_Y);
        copy->Processes().Add(processCopy);
        processCopy->SetIsFinal(process->IsFinal());
    }

    // One part map serves the whole copy, so a part that one process puts out and the next takes
    // in becomes a single new part on both sides.
    PartMap parts;
    // Needs a pass of its own because a link joins two copies. If A leads to B and B comes later
    // in the list, B has no copy yet while A is being made.
    for (const Ref<models::Process>& process : source.Processes()) {
        const auto found = processes.find(process.Get());
        if (found == processes.end())
            continue;
        copyInputs(project, *process, *found->second, parts);
        copyOutputs(project, *process, *found->second, processes, parts);
    }
    return copy;
}

Ref<models::ProductionProcess> CopyWithActivities(models::Project& project, const models::ProductionProcess& source)
{
    ProcessMap processes;
    Ref<models::ProductionProcess> copy = CopyProductionProcess(project, source, processes);

    // The map decides what belongs to the copy: activities of processes that are not in it are
    // passed over, and so are those without a station.
    List<Ref<models::StationActivity>> stationActivities;
    for (const Ref<models::StationActivity>& activity : project.StationActivities())
        if (const Ptr<models::Process> process = copyIn(processes, activity->Process()); process && activity->Station())
            stationActivities.push_back(copyOf(*activity, process, activity->Station(), false));
    addAll(project.StationActivities(), stationActivities);

    List<Ref<models::TransportActivity>> transports;
    for (const Ref<models::TransportActivity>& activity : project.TransportActivities()) {
        // Both processes must have been copied, so a hop that leads into another production
        // process is left out. The stations stay the original ones.
        const Ptr<models::Process> process = copyIn(processes, activity->Process());
        const Ptr<models::Process> nextProcess = copyIn(processes, activity->NextProcess());
        if (process && nextProcess && activity->Station() && activity->NextStation())
            transports.push_back(copyOf(*activity, process, nextProcess, activity->Station(), activity->NextStation()));
    }
    addAll(project.TransportActivities(), transports);
    return copy;
}

Ref<models::ProductionProcess> CopyWithStations(models::Project& project, const models::ProductionProcess& source)
{
    ProcessMap processes;
    Ref<models::ProductionProcess> copy = CopyProductionProcess(project, source, processes);
    // Without a layout there is no place for station copies, and the caller gets the plain copy
    // with no activities.
    const Ptr<models::Layout> layout = copyTargetLayout(project);
    if (!layout)
        return copy;

    StationMap stations;
    for (const Ref<models::StationActivity>& activity : project.StationActivities()) {
        const Ptr<models::Station> station = activity->Station();
        const Ptr<models::Process> process = activity->Process();
        // The last test makes a station be copied once however many activities use it. Three
        // activities at one station all end up at the same new station.
        if (!station || !process || !source.Processes().Contains(process) || stations.contains(station.Get()))
            continue;
        stations.emplace(station.Get(), copyStation(project, *layout, *station));
    }

    // Both the process and the station are replaced through the maps, so an activity is copied
    // only when each of them has a copy.
    List<Ref<models::StationActivity>> stationActivities;
    for (const Ref<models::StationActivity>& activity : project.StationActivities()) {
        const Ptr<models::Process> process = copyIn(processes, activity->Process());
        const Ptr<models::Station> station = copyIn(stations, activity->Station());
        if (process && station)
            stationActivities.push_back(copyOf(*activity, process, station, true));
    }
    addAll(project.StationActivities(), stationActivities);

    // A hop whose next process is not copied along (one into another production process) has no copy to lead to,
    // and is left out.
    List<Ref<models::TransportActivity>> transports;
    // The station map was filled from station activities alone. A hop that starts or ends at a
    // station where this production process has no station activity finds no copy there and is
    // left out too.
    for (const Ref<models::TransportActivity>& activity : project.TransportActivities()) {
        const Ptr<models::Process> process = copyIn(processes, activity->Process());
        const Ptr<models::Process> nextProcess = copyIn(processes, activity->NextProcess());
        const Ptr<models::Station> station = copyIn(stations, activity->Station());
        const Ptr<models::Station> nextStation = copyIn(stations, activity->NextStation());
        if (process && nextProcess && station && nextStation)
            transports.push_back(copyOf(*activity, process, nextProcess, station, nextStation));
    }
    addAll(project.TransportActivities(), transports);
    return copy;
}

} // namespace quorvik::app::ProductionProcessCopy
