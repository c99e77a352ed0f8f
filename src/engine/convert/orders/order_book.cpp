/*
 * Builds the order book in a fixed sequence. createBRBOM gathers goals and orders per layout key
 * from the selected schedules, enters a master product for the goals it accepts, exports the
 * process boms, and lets exportInputPlan turn orders into production instructions before the plans
 * are created and prepared. The goals must go in first, because an order whose product is not in
 * the book is dropped. Cancellation is checked between the long steps and inside the loops over
 * orders and processes.
 */
#include "engine/convert/orders/order_book.h"

#include "base/cancellation.h"
#include "engine/convert/ids.h"
#include "engine/convert/processes/process_boms.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station.h"
#include "engine/model/cpn_model.h"
#include "engine/support/resources.h"
#include "models/document/document.h"

namespace quorvik::engine::convert {

namespace {

/// An order's release time: ticks of 100 ns from the start of the run.
constexpr double TICKS_PER_SECOND = 10'000'000.0;

// An index outside the list, negative ones included, means that no schedule is selected; the
// project then adds neither goals nor orders.
Ptr<const models::ProductionSchedule> selectedSchedule(const models::Project& project)
{
    const models::RenderingCondition& condition = project.RenderingCondition();
    const int index = condition.ProductionScheduleIndex();
    const auto& schedules = condition.ProductionSchedules();
    if (index < 0 || index >= schedules.Count())
        return nullptr;
    return schedules[index].Get();
}

void defineProcessAndStation(Conversion& conversion, Symbol layoutKey, Symbol productName, const models::Order& order,
                             PrdInstruction& instruction)
{
    const BRBOM& book = conversion.Model.EngineeringBom();
    const Symbol processId =
        order.Process() ? createProcessIdIfNA(conversion, layoutKey, productName, *order.Process()) : Symbol();
    const Ptr<Station> station = order.Station() ? getExportedStation(conversion, order.Station()) : nullptr;
    // Both halves are needed: a process without a station, a station that was not exported or one
    // that has no placement for the process leaves the order unpinned, though it stays in the
    // plan.
    if (processId.IsEmpty() || !station || !book.GetProcessPlacements(processId, station))
        return;
    instruction.SetChargeStations(processId, station);
    instruction.SetDefinedProcId(processId);
    instruction.SetDefinedStation(station);
}

// Narrows the processes of the order's product to the stations named in it. Has to run after
// defineProcessAndStation, since the process pinned there is left out and keeps the station it was
// given.
void constrainStations(Conversion& conversion, const models::Order& order, PrdInstruction& instruction)
{
    if (order.Stations().IsEmpty())
        return;
    const BRBOM& book = conversion.Model.EngineeringBom();
    SlotSet<Symbol> stationIds;
    for (const Symbol processId : instruction.Product()->ProcessIds()) {
        if (instruction.DefinedProcId().IsPresent() && processId == instruction.DefinedProcId())
            continue;
        for (const Ref<models::Station>& named : order.Stations()) {
            const Ptr<Station> station = getExportedStation(conversion, named.Get());
            // With stations S1 and S2 named and a process placed on S2 alone, the process is tied
            // to S2. A process that none of them can do is left unconstrained here.
            if (!station || !book.GetProcessPlacements(processId, station))
                continue;
            instruction.SetChargeStations(processId, station);
            stationIds.Add(station->Id());
        }
    }
    if (!stationIds.IsEmpty())
        instruction.SetDefinedStationConstraints(List<Symbol>(stationIds.begin(), stationIds.end()));
}

} // namespace

void createBRBOM(Conversion& conversion, models::Project& project)
{
    if (!tryCreateProductionProcesses(conversion, project))
        throw Error(std::string(ErrorResources::InvalidProjZeroProductionProcesses));
    requireSoundLines(conversion);

    GoalTable goals;
    OrderTable orders;
    collectProductGoals(project, ""_sym, goals, orders);
    for (const auto& [layout, module] : conversion.ModuleTable) {
        if (module->Project())
            collectProductGoals(*module->Project(), conversion.LayoutTable.At(layout), goals, orders);
    }
    // No goals at all and goals that all fail the checks below end in different errors.
    if (goals.IsEmpty())
        throw Error(std::string(ErrorResources::InvalidProjZeroGoal));

    BRBOM& book = conversion.Model.EngineeringBom();
    for (const auto& entry : goals) {
        for (const Ptr<models::Goal> goal : entry.second) {
            const Ptr<models::Product> product = goal->Product();
            if (goal->Production() <= 0 || !product || !conversion.HasProductionProcessProducts.Contains(product))
                continue;
            // The first goal of a name sets the target; goals are not added up.
            const Symbol name = ToSymbol(product->Name());
            // Goals of 100 and then 50 for one product name give a target of 100, and the check
            // that the product can be made runs for the first alone.
            if (!book.GetProduct(name)) {
                requireProductIsMade(conversion, *product, goal->Production());
                book.EntryMasterProduct(name, goal->Production(), 0, false, false);
            }
        }
    }
    if (book.Pbom().Products().IsEmpty())
        throw Error(std::string(ErrorResources::InvalidProjNoValidGoal));

    // A plan may hold up to a million lots, and each of these steps walks them.
    exportProcessBoms(conversion);
    ThrowIfCancelled(conversion.Cancellation);
    if (!orders.IsEmpty())
        exportInputPlan(conversion, orders);
    ThrowIfCancelled(conversion.Cancellation);
    book.CreateProductPlan(conversion.Cancellation);
    ThrowIfCancelled(conversion.Cancellation);
    book.PrepairPlan();
    ThrowIfCancelled(conversion.Cancellation);

    for (const auto& [name, product] : book.Pbom().Products()) {
        for (const Symbol processId : product->ProcessIds()) {
            ThrowIfCancelled(conversion.Cancellation);
            for (const Ptr<Station> station : book.GetProcessbomNode(processId)->RelatedStations())
                book.InitializePlanOrderTable(processId, *station);
        }
    }
}

void collectProductGoals(const models::Project& project, Symbol layoutKey, GoalTable& goals, OrderTable& orders)
{
    const Ptr<const models::ProductionSchedule> schedule = selectedSchedule(project);
    if (!schedule)
        return;
    for (const Ref<models::Goal>& goal : schedule->Goals())
        goals.GetOrAdd(layoutKey).push_back(goal.Get());
    for (const Ref<models::Order>& order : schedule->Orders())
        orders.GetOrAdd(layoutKey).push_back(order.Get());
}

void exportInputPlan(Conversion& conversion, const OrderTable& orders)
{
    BRBOM& book = conversion.Model.EngineeringBom();
    for (const auto& [layoutKey, list] : orders) {
        for (const Ptr<models::Order> order : list) {
            // Each order is set against every process of its product: thousands of each take seconds.
            ThrowIfCancelled(conversion.Cancellation);
            const Ptr<models::Product> product = order->Product();
            // Orders without a product or with a lot size below 1 are passed over without an
            // error, as are products that the goals did not bring in.
            if (!product || order->Lotsize() < 1)
                continue;
            const Symbol productName = ToSymbol(product->Name());
            if (!book.GetProduct(productName))
                continue;

            // 36'000'000'000 ticks become 3600 seconds. An order without a time keeps an empty
            // value, not 0, and createInputSchedule ends its run of timed releases at the first
            // such order.
            std::optional<double> inputTime;
            if (order->Daytime())
                inputTime = static_cast<double>(*order->Daytime()) / TICKS_PER_SECOND;
            const Ref<PrdInstruction> instruction =
                book.EntryPlan(productName, order->Lotsize(), 0, inputTime, order->DeliveryTime(), order->Aslot());
            if (!instruction)
                continue;
            // The layout key is that of the project the order came from, so a process in a module
            // is looked up under the module's layout.
            defineProcessAndStation(conversion, layoutKey, productName, *order, *instruction);
            constrainStations(conversion, *order, *instruction);
        }
    }
}

} // namespace quorvik::engine::convert
