/*
 * Builds a small production model from a few calls, runs it and notes what happened. The Add
 * methods create stations at once but only collect the processes; Prepare then turns these into
 * the process flow, the plan, the routes and the initial state of the stations. Simulate prepares
 * if that has not been done, clones the model and runs the clone, so the prepared model itself is
 * not simulated. During the run look samples the clone once a second and fills the finishes and
 * the timelines that tests compare. A process added after Prepare does not reach the model.
 */
#include "engine/elements/production/work_units/workshop.h"

#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/work_units/cycletime.h"
#include "engine/elements/records/tool_manager.h"
#include "engine/elements/records/tool_master.h"
#include "engine/elements/transport/agents/transport_tunnel.h"
#include "engine/elements/transport/dispatch/device_controller.h"
#include "engine/elements/transport/dispatch/routing.h"
#include "engine/elements/transport/dispatch/routing_control.h"
#include "engine/kernel/cpn_kernel.h"

#include <fmt/format.h>

namespace quorvik::engine {
namespace {

// Gives the text a timeline shows for a unit. Running work and set-ups appear under the name of
// their process, an idle unit under its reason for waiting, and the rest under their status.
std::string describe(const WorkUnit& unit)
{
    // Indexed by the numeric value of the status, so the order here must follow the enumeration. A
    // status past the last entry makes at() throw.
    constexpr std::array STATUS_NAMES{"",        "",           "BreakDown", "Failure",           "",
                                      "Resting", "OutOfHours", "Repairing", "PlanedMaintenance", "DayOff"};
    if (unit.IsWorking() || unit.IsMaintenance())
        return unit.ProceedingProcess().Text();
    // Relies on the order of the reasons: those up to NoInputPartsRequired are all shown as plain
    // Idling.
    if (unit.IsIdling())
        return unit.WaitReason() > WaitReasonCode::NoInputPartsRequired ? ToString(unit.WaitReason()) : "Idling";
    return STATUS_NAMES.at(static_cast<std::size_t>(unit.Status()));
}

} // namespace

WorkStation& Workshop::AddStation(std::string_view name, StationShape shape, std::string mtbf, std::string mttr)
{
    const Symbol id(fmt::format("{}\t{}", LayoutId(), name));
    WorkStation& station =
        *_model.Make<WorkStation>(id, Symbol(name), LayoutId(), Symbol(name), shape.Total, shape.Front, shape.Back,
                                  shape.Units, 0.0, 0.0, 1.0, 1.0, mtbf, mttr, _model);
    station.SetWorkUnitsToolManager(_model.ToolManager());
    station.CreateProduction();
    // The run finds its stations through this collection; look would keep no timeline for one that
    // is not entered.
    _model.WorkStations().Add(id, station);
    _model.RegisterCpnElements(station);
    return station;
}

// Unlike a single station, a set gets no failure times and no tool manager here, and look keeps no
// timeline for it.
StationSet& Workshop::AddStationSet(std::string_view name, StationShape shape)
{
    const Symbol id(fmt::format("{}\t{}", LayoutId(), name));
    StationSet& station = *_model.Make<StationSet>(id, Symbol(name), LayoutId(), Symbol(name), shape.Total, shape.Front,
                                                   shape.Back, 0.0, 0.0, 1.0, 1.0, _model);
    station.CreateProduction();
    _model.StationSets().Add(id, station);
    _model.RegisterCpnElements(station);
    return station;
}

SynchronizeController& Workshop::AddLine(std::string_view name, double tactTime)
{
    SynchronizeController& line = *_model.Make<SynchronizeController>(Symbol(name), Symbol(name), tactTime, _model);
    _model.SyncControllers().push_back(line);
    _model.RegisterCpnElements(line);
    return line;
}

// The line must have been made with AddLine before. The link goes both ways: the station is built
// with its controller and is then entered there as a member.
SyncStation& Workshop::AddSyncStation(std::string_view name, SynchronizeController& line, StationShape shape)
{
    const Symbol id(fmt::format("{}\t{}", LayoutId(), name));
    SyncStation& station = *_model.Make<SyncStation>(id, Symbol(name), LayoutId(), Symbol(name), shape.Total,
                                                     shape.Front, shape.Back, 0.0, 0.0, 1.0, 1.0, "", "", line, _model);
    station.SetWorkUnitsToolManager(_model.ToolManager());
    station.CreateProduction();
    _model.SyncStations().Add(id, station);
    _model.RegisterCpnElements(station);
    line.AddMember(station);
    line.ConnectMemberCpnElement(station);
    return station;
}

void Workshop::AddGoal(std::string_view product, int goal)
{
    _model.EngineeringBom().EntryMasterProduct(Symbol(product), goal, 0, false, false);
}

// Product and process share one name, and the process has no inputs, so it starts from blanks and
// yields the finished product.
Placement& Workshop::AddProduct(std::string_view name, Station& station, double cycleTime, int goal)
{
    AddGoal(name, goal);
    return AddProcess(name, name, station, cycleTime, {});
}

Placement& Workshop::AddProcess(std::string_view product, std::string_view id, Station& station, double cycleTime,
                                PartList inputs, PartList outputs)
{
    // With no outputs given, the process is the last one of its product and makes the final part.
    // Outputs passed in are taken as they are and are not marked final.
    if (outputs.IsEmpty()) {
        outputs = {Link(product, id, "")};
        outputs.front()->IsFinal = true;
    }
    const Ref<Placement> placement = makePlacement(station, cycleTime);
    ProcessDefinition process{.LayoutId = LayoutId(),
                              .PrdProcId = Symbol(id),
                              .Id = Symbol(id),
                              .ProductName = Symbol(product),
                              .Placements = {{station, {placement}}},
                              .Creates = inputs.IsEmpty() ? PartList{Link("Blank", "", id)} : PartList{},
                              .Inputs = inputs,
                              .Outputs = outputs,
                              .Name = Symbol(id)};
    for (const Ref<Part>& output : outputs) {
        // An output that leads nowhere, such as a final part or a by-product, adds no successor.
        if (!output->ProcessId.IsEmpty())
            process.NextProcIds.push_back(output->ProcessId);
    }
    _processes.push_back(std::move(process));
    // AddSetup looks up the process of a placement here, so it accepts only placements that
    // AddProcess or AddProduct returned.
    _processIds.Add(placement, Symbol(id));
    return *placement;
}

// Adds a step that runs on the station of the main work when the trigger occurs. It has a
// placement and time of its own, and without a tooling id it handles no tooling.
void Workshop::AddSetup(Placement& main, std::string_view id, double time, IncProcessKey trigger, OperateCode operation,
                        std::string_view toolingId)
{
    BRBOM& bom = _model.EngineeringBom();
    bom.EntryIncPbom(Symbol(id), makePlacement(*main.Station, time),
                     toolingId.empty() ? nullptr : Link(toolingId, "", ""), trigger.PartStatus, trigger.StartCode,
                     std::nullopt, operation, _processIds.At(main));
    // The table is created with the first set-up; later ones join it.
    if (!main.IncProcTable)
        main.IncProcTable = MakeRef<IncProcessTable>();
    main.IncProcTable->Add(*bom.GetIncProcess(Symbol(id)));
}

void Workshop::AddToolMaster(std::string_view id, int quantity, double life)
{
    const Symbol key(id);
    // Tests give the life in seconds, the master takes hours: 15 s become 15 / 3600.
    _model.ToolManager().InputMaster(MakeRef<ToolMaster>(key, key, key, LayoutId(), quantity, life / 3600, 0, 0));
    _model.SetToolingKey(key);
}

// Describes a part passed from one process to another. An empty target means that no process
// consumes it, and an empty source that none makes it. Each call creates a new part.
Ref<Part> Workshop::Link(std::string_view partId, std::string_view from, std::string_view to, int quantity)
{
    auto part = MakeRef<Part>(Symbol(partId), Symbol(partId), quantity, Symbol(to), false);
    part->AddOutProcess(Symbol(from), quantity);
    return part;
}

Ref<Placement> Workshop::makePlacement(Station& station, double cycleTime)
{
    auto placement = MakeRef<Placement>();
    placement->Station = station;
    placement->Cycletime = MakeRef<Cycletime>(DistributionType::Uniform, cycleTime, 0.0);
    // One entry for each unit of the station, since executed time is kept per unit.
    placement->ExecutedTimes.assign(station.WorkUnits().size(), 0.0);
    return placement;
}

// Enters everything collected so far into the model. It must run only once, as it does not check
// the flag itself; Simulate does.
void Workshop::Prepare()
{
    BRBOM& bom = _model.EngineeringBom();
    SlotMap<Ptr<Station>, List<Symbol>> ofStations;
    SlotMap<Symbol, List<Symbol>> ofProducts;
    for (const ProcessDefinition& process : _processes) {
        bom.EntryPbom(process);
        const Ptr<Station> station = process.Placements.Keys().front();
        station->RegisterRelatedPart(process.Id);
        ofStations.GetOrAdd(station).push_back(process.Id);
        ofProducts.GetOrAdd(process.ProductName).push_back(process.Id);
    }
    // Comes after the loop because the flow can be connected only when all processes are known.
    bom.EntryProcessList(ofStations, ofProducts);
    bom.ConnectProcessFlow();
    bom.SortProcessFlow();
    for (const auto& [name, product] : bom.Pbom().Products())
        bom.EntryPlan(name, product->TargetProduction(), 0, std::nullopt, std::nullopt, false);
    bom.CreateProductPlan();
    bom.PrepairPlan();
    // Needs the connected flow, since the routes follow the successors of each process.
    connectStations();

    // Only stations that have a process are set up here. The order tables of a station are filled
    // before its first target process is chosen.
    for (const auto& [station, processIds] : ofStations) {
        for (const Symbol processId : processIds)
            bom.InitializePlanOrderTable(processId, *station);
        station->CreateCanStartWorkingTimes();
        for (const Ptr<WorkUnit> unit : station->WorkUnits())
            unit->StartIdling(0.0, {}, WaitReasonCode::NA);
        if (const Ptr<StationSet> set = station.As<StationSet>())
            set->StartIdling(0.0, {}, WaitReasonCode::NA);
        for (const Symbol processId : processIds)
            station->SetInitialTargetProcess(processId);
    }
    _model.RegisterCpnElements(_model.DevController());
    _model.RegisterCpnElements(_model.TransTunnel());
    _isPrepared = true;
    _model.Initialize();
    bom.InitializeProcessProduction();
}

// Gives each process a route to the station of each of its successors, so that parts can move on.
void Workshop::connectStations()
{
    for (const auto& [id, node] : _model.Pbom().Nodes()) {
        Station& from = *node->RelatedStations().front();
        for (const Symbol nextId : node->NextProcIds()) {
            const Ptr<Station> to = _model.Pbom().Item(nextId)->RelatedStations().front();
            from.CreateRoutingControlIfNA(id).CreateRouting(nextId, "", {MakeRef<Routing>(to, 0.0, false)});
        }
    }
    _model.RegisterCpnElements(_model.TransTunnel());
    _model.ConnectIsolatedStations({});
}

void Workshop::Simulate()
{
    if (!_isPrepared)
        Prepare();
    // The clone is what runs, and it is what InRun refers to afterwards.
    _run = _model.Clone(_result);
    CpnKernel kernel(*_run, 0.0);
    // Looking half a second late lets everything that happens at a full second settle first, yet
    // the result is noted under that full second. A state that begins and ends between two looks
    // is not seen.
    for (int second = 0; second < PERIOD; ++second)
        _run->WaitUntil([this, second](double) { look(second); }, second + 0.5);
    for (const auto& [time, action] : _actions)
        _run->WaitUntil([action](double) { action(); }, time);
    kernel.Simulate({}, [](double) {});
    // Picks up finishes since the last look and notes them with the exact end of the run, so a
    // last finish at 101.3 is not rounded to 101.
    look(_run->Period());
}

void Workshop::look(double second)
{
    for (const auto& [name, product] : _run->Pbom().Products()) {
        // Adds one time for each piece made since the last look, so a lot of ten finished together
        // gives ten equal times.
        for (List<double>& times = _finishes.GetOrAdd(name); times.Count() < product->ActualProduction();)
            times.push_back(second);
    }
    // At the end of the run only the finishes matter; the timelines get no entry for the state
    // after it.
    if (second == _run->Period())
        return;
    const auto follow = [&](const WorkStation& station) {
        Record& record = _timelines.GetOrAdd(station.Id());
        const std::string doing = describe(UnitOf(station));
        // The exchange stores the new state in any case and returns the old one, so text is added
        // only on a change.
        if (doing != std::exchange(record.Last, doing))
            record.Text += fmt::format("{}{} {}", record.Text.empty() ? "" : ", ", second, doing);
    };
    for (const auto& [id, station] : _run->WorkStations())
        follow(*station);
    for (const auto& [id, station] : _run->SyncStations())
        follow(*station);
}

} // namespace quorvik::engine
