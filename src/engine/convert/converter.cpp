/*
 * Turns a project document into a `CpnModel` that is ready to run, in one fixed sequence of steps.
 * `Execute` hands over to `convertProject`, which checks the run's times, creates the model and
 * lets the steps fill it: module tree and teams, layouts, assets, order book, activities and the
 * final initialization. The steps pass their results on through the tables of `Conversion` and
 * `AssetTables`, so each finds only what earlier ones have entered, and moving a call can leave a
 * later step with empty tables. Cancellation is checked between the larger stages.
 */
#include "engine/convert/converter.h"

#include "base/cancellation.h"
#include "base/number_text.h"
#include "engine/convert/assets/asset_steps.h"
#include "engine/convert/assets/asset_tables.h"
#include "engine/convert/conversion.h"
#include "engine/convert/description.h"
#include "engine/convert/initial_settings.h"
#include "engine/convert/layout_output.h"
#include "engine/convert/layouts/layout_walk.h"
#include "engine/convert/module_tree.h"
#include "engine/convert/orders/initial_state.h"
#include "engine/convert/orders/order_book.h"
#include "engine/convert/orders/planning.h"
#include "engine/convert/orders/relation_constraints.h"
#include "engine/convert/orders/station_schedules.h"
#include "engine/convert/processes/parallel_work.h"
#include "engine/convert/run_records.h"
#include "engine/convert/working_hours.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/product.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/plan.h"
#include "engine/elements/production/orders/prd_instruction.h"
#include "engine/elements/transport/dispatch/activity_status_log_parameters.h"
#include "engine/model/cpn_model.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"

#include <fmt/format.h>

namespace quorvik::engine {

namespace convert {
namespace {

/// The run's times, whole seconds in the project; what is not given takes the model's default.
ModelSettings readRunParameters(const models::Project& project, const models::RenderingResult& result)
{
    ModelSettings settings;
    settings.Project = models::OrEmpty(project.Name());
    settings.Seed = result.Seed;
    if (const Ref<models::RenderingParameters>& parameters = project.RenderingCondition().RenderingParameters()) {
        // Writes only what the document gives, so a missing value keeps the default of
        // `ModelSettings`, while a given 0 does replace it.
        const auto take = [](std::optional<int> seconds, double& setting) {
            if (seconds)
                setting = *seconds;
        };
        // `Period` is compared with the start below as a time on the same clock, not as a length:
        // with a start of 3600, a period of 1800 throws and one of 3600 passes.
        take(parameters->CurrentTime, settings.SimulationStartTime);
        take(parameters->StartTime, settings.OutStartTime);
        take(parameters->Sampling, settings.Sampling);
        take(parameters->DataInterval, settings.DataInterval);
        take(parameters->Period, settings.Period);
    }
    // The kernel never takes an event before 0 s, so such a run would fail at once with nothing that says why.
    if (settings.SimulationStartTime < 0)
        throw Error(fmt::format("The run would start at {} s, before 0 s, where its clock begins.",
                                NumberText(settings.SimulationStartTime)));
    // Such a run would simulate nothing and still report itself completed.
    if (settings.Period < settings.SimulationStartTime)
        throw Error(fmt::format("The run would end at {} s, before it starts at {} s.", NumberText(settings.Period),
                                NumberText(settings.SimulationStartTime)));
    settings.Mode = SimMode::Mining_Min;
    settings.UnitOfTime = "SECOND"_sym;
    return settings;
}

// Each project holds its own assets, so the modules' are exported along with those of the
// converted project. The layout key tells the steps which project they work on and is "" for the
// converted one.
void exportAssets(Conversion& conversion)
{
    for (const KeyedProject& keyed : conversion.Projects) {
        models::Assets& assets = keyed.Project->Assets();
        exportMemberAssets(conversion, *keyed.Project, keyed.LayoutKey, assets);
        createToolings(conversion, keyed.LayoutKey, assets);
    }
}

/// Plans the order book, and with it the stations' schedules.
void createOrderBook(Conversion& conversion, models::Project& project)
{
    createBRBOM(conversion, project);
    createCanStartWorkingTimesOfStations(conversion);
    setStationSequence(conversion);
    // The checks on both sides of the shipping plan keep a cancellation from having to wait for
    // the whole of the planning.
    ThrowIfCancelled(conversion.Cancellation);
    createProductShippingPlan(conversion);
    ThrowIfCancelled(conversion.Cancellation);
    createStationSchedule(conversion);
}

/// The stations that an order ties its processes to bind the processes before them too.
void applyRelationConstraints(Conversion& conversion)
{
    BRBOM& book = conversion.Model.EngineeringBom();
    for (const Ref<PrdInstruction>& order : book.Plan().PrdInstructions()) {
        if (!order->DefinedStationConstraints())
            continue;
        // The process that defines the constraint is skipped, as it is the one the others are
        // matched to: with target stations for P1, P2 and P3 and P2 as the defining process, the
        // call is made for P1 and P3.
        for (const Symbol processId : order->TargetStations().Keys())
            if (processId.Text() != order->DefinedProcId().Text())
                correspondRelationConstraint(book, *order, processId);
    }
}

/// The routes that no activity could be made for are handed on to the placing of the vehicles.
StaticTransports createStaticTransportActivities(Conversion& conversion)
{
    // One list gathers the routes of all layouts. `LayoutTable` must already hold each layout that
    // has an entry in `StaticTransportActs`, since its key is looked up for every one.
    StaticTransports leftOver;
    for (const auto& [layout, activities] : conversion.StaticTransportActs) {
        const Symbol key = conversion.LayoutTable.At(layout);
        for (const Ptr<models::StaticTransportActivity> activity : activities)
            createStaticTransportActivity(conversion, key, *activity, leftOver);
    }
    return leftOver;
}

void createActivities(Conversion& conversion, models::Project& project)
{
    // The defaults have to exist first, because the export that follows puts each project's own
    // transport activities in their place.
    createDefaultTransportActivities(conversion, project);
    for (const KeyedProject& keyed : conversion.Projects)
        exportTransportActivities(conversion, *keyed.Project, keyed.LayoutKey);
    // A loop of its own, so that the transports of all projects are in place before the first
    // plug-in settings are made.
    for (const KeyedProject& keyed : conversion.Projects)
        createBasePlugInAgentSettings(conversion, *keyed.Project);
    // Sorts the transports without an assignee and makes the stations' routings from them, so it
    // has to wait until every project has exported its transports.
    createRoutingControls(conversion);
    applyRelationConstraints(conversion);
    // `ParallelWorks` has entries only if some activity is assigned to a member of
    // `ParallelWorkAgents`; other projects need no such table.
    if (!conversion.ParallelWorks.IsEmpty())
        createParallelWorkTable(conversion, project);
    createInputSchedule(conversion);
    createStationHistory(conversion);
}

void finishModel(Conversion& conversion, const StaticTransports& leftOver)
{
    CpnModel& model = conversion.Model;
    createAgentUnits(conversion);
    createAssignedTransportActs(conversion);
    createMaintenanceActs(conversion);
    // Comes after the steps for assigned transports and maintenance, since only activities that
    // exist by now can be connected to their devices.
    model.ConnectDeviceToActivities();
    setActivityJobs(conversion);
    setDeviceSequenceActivities(conversion);
    createSameAgentAssetActs(conversion);
    for (const KeyedProject& keyed : conversion.Projects)
        createProductionAdjusters(conversion, *keyed.Project);
    // Needs the routes in `leftOver` as well as the model, because a vehicle's route may have got
    // no activity.
    setAssetsInitialPosition(conversion, leftOver);
    createTransportTunnel(conversion);
    // A run that begins later on the clock has no finished unit at 0 to measure its first pitch from; finished
    // products in stock at the start count at the start.
    for (const auto& [name, product] : model.Pbom().Products())
        product->StartPitchesAt(conversion.SystemClock);
    for (const KeyedProject& keyed : conversion.Projects)
        exportInitialSettings(conversion, *keyed.Project);
    initializeStations(conversion, conversion.SystemClock);
    model.CreateTimeShiftHeader();
    checkWarnningOfProductionPlan(conversion);
    // The model's own initialization waits until the steps above have entered their activities,
    // positions and initial settings. The path searches and the process production are prepared
    // after it.
    model.Initialize();
    initializePersonalPaths(conversion);
    model.Pbom().InitializeProcessProduction();
}

std::unique_ptr<CpnModel> convertProject(const std::stop_token& token, models::Project& project,
                                         models::RenderingResult& result, std::optional<std::int64_t> room)
{
    // The document always carries its run conditions, so only the layouts can be missing.
    if (project.Layouts().IsEmpty())
        throw Error("FoorPlan is not defined.");

    // Throws on impossible times before the model exists and before `result` is written to.
    ModelSettings settings = readRunParameters(project, result);
    // The model is constructed from `settings`, so the unit and the log parameters must be filled
    // in before that.
    settings.UnitOfLength = getUnitOfLength(project);
    settings.ActivityStatusLogParameters = createActivityStatusLogParameters(project);
    auto model = std::make_unique<CpnModel>(settings);
    model->SetMemoryRoom(room);
    // `Conversion` keeps references to the project, the model and these tables, so `assets` is
    // declared before it. Both end with this function, and the returned model must not refer to
    // either.
    AssetTables assets;
    Conversion conversion(project, *model, assets);
    conversion.SystemClock = settings.SimulationStartTime;
    conversion.Cancellation = token;

    // Must run before the loops below: `Projects` starts out empty, and they would pass over every
    // project, the converted one included.
    createModuleTable(conversion, project);
    for (const KeyedProject& keyed : conversion.Projects)
        createWorkingHourGroupTable(conversion, *keyed.Project);
    setOptionSettingsFromDescription(conversion, project);
    // The model receives the address of the caller's object, so the caller has to keep `result`
    // alive for as long as the model uses it.
    model->SetResult(&result);
    result.Project = models::OrEmpty(project.Name());
    // A fresh summary replaces whatever an earlier run left in the same result.
    result.Summary = models::SummaryResult();
    ThrowIfCancelled(token);

    createLayouts(conversion, project, 0, 0);
    // The activities are filed under the layout key together with the process id, so equal process
    // ids in two modules stay apart.
    for (const KeyedProject& keyed : conversion.Projects)
        createStationActivityTable(conversion, *keyed.Project, keyed.LayoutKey);
    ThrowIfCancelled(token);

    exportAssets(conversion);
    ThrowIfCancelled(token);

    createOrderBook(conversion, project);
    ThrowIfCancelled(token);

    createActivities(conversion, project);
    ThrowIfCancelled(token);

    if (result.Collects(models::ExecMode::Cost))
        createCostData(conversion);
    createKs2ProcessList(conversion);
    // Runs before `finishModel`, which needs the routes left over from all layouts to place the
    // vehicles.
    const StaticTransports leftOver = createStaticTransportActivities(conversion);
    finishModel(conversion, leftOver);
    ThrowIfCancelled(token);

    // Comes last, so a conversion that fails or is cancelled earlier does not get this far; the
    // project name and the empty summary have been set in `result` by then.
    outputLayoutsToRenderingResult(conversion, result);
    return model;
}

} // namespace
} // namespace convert

// The returned model is never null: a failure or a cancellation reaches the caller as an
// exception.
std::unique_ptr<CpnModel> Converter::Execute(const std::stop_token& token, models::Project& project,
                                             models::RenderingResult& result, std::optional<std::int64_t> room) const
{
    return convert::convertProject(token, project, result, room);
}

} // namespace quorvik::engine
