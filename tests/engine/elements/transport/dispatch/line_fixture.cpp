/*
 * Builds the line that the dispatch tests run on and turns a simulation into a short text
 * timeline. The helpers add stations, workers, routings and activities to a template model, and
 * `complete` then connects them, enters the orders and puts everything into its starting state.
 * `watch` clones the completed template for each run, so one test can watch several times and get
 * the same result. Since `complete` connects only what it finds, additions belong before it or
 * before the first `watch`.
 */
#include "engine/elements/transport/dispatch/line_fixture.h"

#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/transport/agents/transport_tunnel.h"
#include "engine/elements/transport/devices/command_info.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/elements/transport/dispatch/device_controller.h"
#include "engine/elements/transport/dispatch/routing.h"
#include "engine/kernel/cpn_kernel.h"
#include "models/results/rendering_result.h"

namespace quorvik::engine {

namespace {

// Puts all crews into a single element that requires one worker, so any member of any crew will do
// and the priorities only rank them. For {{early}, 1}, {{relief}, 2} that is one element with two
// groups. Without crews there is no assignment.
Ref<Assignment> assignOneOf(const auto& crews)
{
    if (crews.empty())
        return nullptr;
    const auto assignment = MakeRef<Assignment>(1);
    const auto anyone = MakeRef<AssignElement>();
    anyone->Requirement = 1;
    for (const auto& crew : crews) {
        // The first member's group stands for the whole crew, so a crew must not be empty and its
        // members must belong to the same group.
        anyone->Groups.push_back(crew.Members[0]->Group());
        assignment->AddGroupMemberTable(*anyone->Groups.back(), crew.Members, crew.Priority);
    }
    assignment->SetElementList({anyone});
    return assignment;
}

} // namespace

LineFixture::LineFixture()
{
    // The initializers of `saw` and `always` run before this body, so the saw is already in the
    // model when its layout "L" is described.
    model.CreateLayoutDesc("L"_sym, 0, 0, UnitOfLength::m);
}

// An `inputSize` of -1, the default, sets no limit on the parts waiting in front of the station.
WorkStation& LineFixture::station(std::string_view id, double x, int inputSize)
{
    const Symbol name(id);
    WorkStation& made =
        *model.Make<WorkStation>(name, name, "L"_sym, name, -1, inputSize, -1, 1, x, 0.0, 1.0, 1.0, "", "", model);
    made.SetWorkUnitsToolManager(model.ToolManager());
    model.WorkStations().Add(name, made);
    model.RegisterCpnElements(made);
    return made;
}

// One blank goes into each frame, so `goal` is also the number of blanks cut. The welding is
// linked but not placed: the test has to place it, which lets it choose the station and the time.
void LineFixture::makeBlanks(int goal, double cutTime)
{
    product("frame", goal);
    creates("cut", "bar");
    link("cut", 1, "blank", 1, "weld");
    finishes("weld");
    place("cut", saw, cutTime);
}

RoutingControl& LineFixture::route(std::string_view rule, const List<Exit>& exits, Symbol nextProcessId)
{
    RoutingControl::Routings routings;
    for (const Exit& exit : exits) {
        routings.push_back(MakeRef<Routing>(exit.Goal, exit.MoveTime, false));
        routings.back()->SetTransportParameters(model, saw, *exit.Goal, exit.Condition);
    }
    // The control is created on first use and reused afterwards, so a second call for another next
    // process adds to the same control, and its rule then holds for both.
    RoutingControl& control = saw.CreateRoutingControlIfNA("cut"_sym);
    control.CreateRouting(nextProcessId, rule, routings);
    return control;
}

WorkingHourGroup& LineFixture::group(std::string_view id, std::optional<Shift> shift)
{
    const Symbol name(id);
    return *model.WorkingHourGroups().Add(name, model.Make<WorkingHourGroup>(name, name, shift, std::nullopt));
}

Worker& LineFixture::worker(std::string_view id, double x, Ptr<WorkingHourGroup> hours)
{
    const Symbol name(id);
    Worker& made = *model.Make<Worker>(name, name, name, 1, 1.0, 1.0, x, 0.0, 1.0, 1.0, nullptr, model);
    // Without hours of their own, workers join the `always` group, and workers left there count as
    // one group in an assignment.
    made.SetGroup(hours ? hours : always);
    model.Workers().Add(name, made);
    // Joining the controller gives the worker the device token and the instruction that the
    // dispatch works with. Idling from second 0 makes the worker available from the start.
    model.DevController().AddMember(made);
    model.RegisterCpnElements(made);
    made.StartIdling(0.0);
    return made;
}

Activity& LineFixture::activity(std::string_view id, Activity::Commands commands, const List<Crew>& crews,
                                const Rules& rules)
{
    const auto made = MakeRef<Activity>(Symbol(id), "L"_sym, "cut"_sym, "weld"_sym, Symbol(), commands,
                                        assignOneOf(crews), rules.Start, rules.Selection, rules.Finish, model);
    // Activities begin without a job; a test that needs one sets it afterwards.
    made->SetJobParam({});
    model.ActManager().Add(made);
    return *made;
}

Activity& LineFixture::carry(std::string_view id, Station& goal, const List<Crew>& crews, const Rules& rules)
{
    const auto load = MakeRef<DeviceCommand>(TaskCode::LOAD, saw.Id());
    const auto unload = MakeRef<DeviceCommand>(TaskCode::UNLOAD, goal.Id());
    // Loading and unloading share one list of works, a single blank, so what is picked up at the
    // saw is what is set down at the goal. More blanks mean more trips.
    load->SetWorks({MakeRef<Work>(Work{"blank"_sym, "blank"_sym, 1, 0.0, {}})});
    unload->SetWorks(load->Works());
    load->SetPartDestination(model, {unload});
    return activity(id, {load, unload}, crews, rules);
}

Activity& LineFixture::errand(std::string_view id, Station& goal, const List<Crew>& crews, const Rules& rules)
{
    return activity(id, {MakeRef<DeviceCommand>(TaskCode::MOVE, goal.Id())}, crews, rules);
}

Activity& LineFixture::operate(std::string_view id, Placement& welding, const List<Crew>& crews, const Rules& rules)
{
    const auto work = MakeRef<DeviceCommand>(TaskCode::S_WORK, welding.Station->Id(), welding.Station->Location());
    // This link is what makes the welding wait for an operator. A placement without an activity is
    // worked by the station alone.
    welding.DevActivity = activity(id, {work}, crews, rules);
    return *welding.DevActivity;
}

void LineFixture::complete(const List<int>& frameLots)
{
    // Set here so that `watch` does not complete the line a second time.
    _isComplete = true;
    connect();
    // Without lots, each product gets one order of its full goal, so `makeBlanks(4, 1)` yields one
    // order of 4 frames. Lots of {1, 3} would give two orders instead, for frames only.
    if (frameLots.empty()) {
        for (const auto& [name, each] : pbom.Products())
            enter(name.Text(), each->TargetProduction());
    }
    for (const int lot : frameLots)
        enter("frame", lot);
    prepare();
    pbom.InsertMasterProduct("never made"_sym, 1, 0, false); // Keeps the run going after the last part.

    // Visits each pair of station and process placed on it. A station without any process yields
    // null and is skipped, as happens to a welder that is only the goal of an errand.
    const auto forEachPlacedProcess = [&](auto visit) {
        for (const auto& [id, each] : model.WorkStations()) {
            if (const Ptr<const List<Symbol>> processIds = pbom.InquireRelatedProcesses(each)) {
                for (const Symbol processId : *processIds)
                    visit(*each, processId);
            }
        }
    };
    forEachPlacedProcess([&](Station& each, Symbol processId) {
        for (const Ref<Placement>& placement : *pbom.Item(processId)->GetPlacements(each))
            placement->ExecutedTimes = {0.0};
        each.RegisterRelatedPart(processId);
        bom.InitializePlanOrderTable(processId, each);
    });

    model.ConnectDeviceToActivities();
    model.ActManager().InitializeJobActivities();
    model.ConnectIsolatedStations({});
    model.RegisterCpnElements(model.TransTunnel());
    model.RegisterCpnElements(model.DevController());

    // Each station's first work unit is set idle at second 0 before the initial target processes
    // are chosen.
    for (const auto& [id, each] : model.WorkStations()) {
        each->CreateCanStartWorkingTimes();
        each->WorkUnits().front()->StartIdling(0.0, {}, WaitReasonCode::NA);
    }
    forEachPlacedProcess([](Station& each, Symbol processId) { each.SetInitialTargetProcess(processId); });
    model.Initialize();
    bom.InitializeProcessProduction();
}

std::string LineFixture::watch(const Probe& probe)
{
    if (!_isComplete)
        complete();
    models::RenderingResult result(models::ExecMode::Minimum);
    // The run works on a clone, so the template keeps its starting state. Probes must therefore
    // look things up in `run`, by id, and not through references held by the test.
    const std::unique_ptr<CpnModel> run = model.Clone(result);
    CpnKernel kernel(*run, 0.0);
    kernel.SetWatchdogLimit(10000);

    std::string timeline;
    std::string last;
    for (int second = 0; second < WATCHED_SECONDS; ++second) {
        // The event fires long after this pass of the loop, so `second` is captured by value. The
        // text and the last answer are shared by reference, and they outlive the simulation below.
        const auto look = [&, second](double now) {
            const std::string seen = probe(*run, now);
            if (seen != std::exchange(last, seen))
                timeline += fmt::format("{}{} {}", timeline.empty() ? "" : ", ", second, seen);
        };
        // Looking half a second late lets the events of the full second settle first. A change at
        // 35.0 is seen at 35.5 and noted as 35, and one between two looks that is undone before
        // the second goes unnoticed.
        kernel.ScheduleTimeEvent(look, second + 0.5, TIMER_LANE);
    }
    kernel.Simulate({}, [](double) {});
    return timeline;
}

LineFixture::Probe LineFixture::stockAt(List<Symbol> stationIds)
{
    // The ids are copied into the probe, which is called after this function has returned.
    return [stationIds](CpnModel& run, double) {
        List<int> counts;
        for (const Symbol id : stationIds)
            counts.push_back(run.GetStation(id)->CountInStockParts());
        return fmt::to_string(fmt::join(counts, "/"));
    };
}

std::string LineFixture::jobsInHand(CpnModel& run, double /*now*/)
{
    List<Symbol> ids;
    // The columns follow the order in which the test made its workers, not their ids.
    for (const auto& [id, each] : run.Workers())
        ids.push_back(each->SelectedCommandInfo() ? each->SelectedCommandInfo()->ActivityId() : "-"_sym);
    return fmt::to_string(fmt::join(ids, "/"));
}

} // namespace quorvik::engine
