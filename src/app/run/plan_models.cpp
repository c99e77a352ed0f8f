/*
 * Builds the plan editor's rows, launch choices and page positions from a project, and writes
 * typed goals and start-time switches back to it. Rows are made for one page at a time; an order
 * row holds its project order, and a goal row its project goal if there is one, so that an edit
 * reaches the project object directly. Page numbers start at 0, both here and in the plan that the
 * row builders read. PlanProducts settles which products a plan can use, and AddDefaults depends
 * on it to decide whether a default plan is possible.
 */
#include "app/run/plan_models.h"

#include "app/controls/document_text.h"
#include "app/run/parameter_check.h"
#include "app/run/start_offset.h"
#include "models/document/document.h"

#include <algorithm>

namespace quorvik::app {

namespace {

constexpr const char* DEFAULT_PRODUCT = "Product Default";

/// The processes of a flow that no other process of it feeds.
List<Ptr<models::Process>> firstProcesses(const models::ProductionProcess& flow)
{
    // Starts with every process and strikes out each one that some output leads to, so the flow's
    // order is kept. In A -> B -> C only A remains; in a closed loop nothing does.
    List<Ptr<models::Process>> first;
    for (const Ref<models::Process>& process : flow.Processes())
        first.push_back(process);
    for (const Ref<models::Process>& process : flow.Processes())
        for (const Ref<models::InOut>& output : process->Outputs())
            if (const Ptr<models::Process> fed = output->Destination())
                first.RemoveIf([&](const Ptr<models::Process>& candidate) { return candidate == fed; });
    return first;
}

// A process "Cut" at station "S1" described as "Line A" gives "Cut @ Line A(S1)"; without a
// description it gives "Cut @ S1".
QString launchText(const models::Process& process, const models::Station& station)
{
    const QString name = TextOf(station.Name());
    const QString place =
        station.Desc() && !station.Desc()->empty() ? QStringLiteral("%1(%2)").arg(TextOf(station.Desc()), name) : name;
    // Both texts go into one arg() call, so a "%1" or "%2" inside a name is not taken for a
    // placeholder.
    return QStringLiteral("%1 @ %2").arg(TextOf(process.Name()), place);
}

} // namespace

PageState PageState::Of(int page, int count, int unit)
{
    // The last page may be short. Page 1 of 45 rows at 20 a page ends at min(40, 45) = 40 and
    // reads "21 - 40 / 45"; page 2 ends at 45, which turns Next and Last off.
    const int end = std::min((page + 1) * unit, count);
    PageState state;
    state.First = state.Previous = page != 0;
    state.Next = state.Last = end != count;
    // Without rows the range would read "1 - 0 / 0", so a plain "0" stands in for it.
    state.ViewText =
        count == 0 ? QStringLiteral("0") : QStringLiteral("%1 - %2 / %3").arg(page * unit + 1).arg(end).arg(count);
    return state;
}

std::optional<int> PageState::FirstPage(int page)
{
    return page != 0 ? std::optional<int>(0) : std::nullopt;
}

std::optional<int> PageState::PreviousPage(int page)
{
    return page != 0 ? std::optional<int>(page - 1) : std::nullopt;
}

std::optional<int> PageState::NextPage(int page, int count, int unit)
{
    // Integer division gives the number of full pages: for 45 rows at 20 a page that is 2, so page
    // 1 leads to 2 and page 2 leads nowhere.
    return page < count / unit ? std::optional<int>(page + 1) : std::nullopt;
}

std::optional<int> PageState::LastPage(int page, int count, int unit)
{
    if (page >= count / unit)
        return std::nullopt;
    // When the rows fill their pages exactly, the quotient is one past the last page: 40 rows at
    // 20 a page end on page 1, 45 rows on page 2.
    return count % unit == 0 ? count / unit - 1 : count / unit;
}

List<Ptr<models::Product>> PlanRules::PlanProducts(const models::Project& project)
{
    List<Ptr<models::Product>> products;
    for (const Ref<models::ProductionProcess>& flow : project.ProductionProcesses())
        for (const Ref<models::Product>& product : flow->Products()) {
            // One name stands for one product; a second product of the same name is not offered.
            const bool known = std::ranges::any_of(
                products, [&](const Ptr<models::Product>& other) { return other->Name() == product->Name(); });
            // The first product of a name wins, in the order of the flows. Two products without a
            // name also count as equal.
            if (!known)
                products.push_back(product);
        }
    return products;
}

StationItems PlanRules::GetOrderStationItems(const models::Project& project, Ptr<const models::Product> product)
{
    StationItems items;
    // The empty choice has no launch point and stays at index 0, so the index of a choice in this
    // list is what the order grid stores in its cells.
    items.emplace_back(QString(), std::nullopt);
    for (const Ref<models::ProductionProcess>& flow : project.ProductionProcesses()) {
        // The cast only satisfies the pointer type that the list holds; the product is not
        // changed.
        if (!flow->Products().Contains(Ptr<models::Product>(const_cast<models::Product*>(product.Get()))))
            continue;
        for (const Ptr<models::Process>& first : firstProcesses(*flow))
            for (const Ref<models::StationActivity>& activity : project.StationActivities()) {
                const Ptr<models::Station> station = activity->Station();
                // A launch point needs a station, so an activity without one offers nothing.
                if (activity->Process() != first || !station)
                    continue;
                const QString text = launchText(*first, *station);
                // The text is all that the user sees of a choice, so a second launch point with
                // the same text is left out and the first one found stands.
                const bool taken = std::ranges::any_of(items, [&](const auto& item) { return item.first == text; });
                if (!taken)
                    items.emplace_back(text, ProcessWithStation{first, station});
            }
    }
    return items;
}

void PlanRules::AddDefaults(models::Project& project)
{
    // Read before anything is added: a project without stations gets neither the product nor the
    // plan.
    const bool noStations = ParameterCheck::GetParameterCheckOnlyE06(project);
    if (project.Masters().Products().IsEmpty() && !noStations) {
        auto product = MakeRef<models::Product>(models::OptionalText(DEFAULT_PRODUCT));
        project.Masters().Products().Add(product);
        // The product must also enter the flows, since PlanProducts looks only there. A project
        // without flows therefore gets the product but no plan.
        for (const Ref<models::ProductionProcess>& flow : project.ProductionProcesses())
            flow->Products().Add(product);
    }
    const List<Ptr<models::Product>> products = PlanProducts(project);
    models::RenderingCondition& condition = project.RenderingCondition();
    // Existing plans are left as they are, even when they have no goals.
    if (products.IsEmpty() || noStations || !condition.ProductionSchedules().IsEmpty())
        return;
    AddPlanOfOneEach(condition, products);
}

void PlanRules::AddPlanOfOneEach(models::RenderingCondition& condition, const List<Ptr<models::Product>>& products)
{
    // Goals and orders are separate entries of a plan, so each product needs one of both.
    auto schedule = MakeRef<models::ProductionSchedule>();
    for (const Ptr<models::Product>& product : products) {
        auto goal = MakeRef<models::Goal>(product);
        goal->SetProduction(1);
        schedule->Goals().Add(goal);
        auto order = MakeRef<models::Order>(product);
        order->SetLotsize(1);
        schedule->Orders().Add(order);
    }
    condition.ProductionSchedules().Add(schedule);
    // Index 0 is the new plan when the list was empty before, which AddDefaults makes sure of.
    condition.SetProductionScheduleIndex(0);
}

std::vector<std::shared_ptr<ProductionGoal>> PlanRules::GoalRows(const ProductionSchedule& plan,
                                                                 const List<Ptr<models::Product>>& products)
{
    std::vector<std::shared_ptr<ProductionGoal>> rows;
    // The rows follow the products, not the goals: page 1 of 25 products covers indexes 20 to 24.
    const int end = std::min((plan.GoalPageCount + 1) * ProductionSchedule::DataGoalUnit, products.Count());
    for (int index = plan.GoalPageCount * ProductionSchedule::DataGoalUnit; index < end; ++index) {
        const Ptr<models::Product> product = products[index];
        const Ref<models::Goal> goal = plan.ProjectSchedule->Goals().FindIf(
            [&](const Ref<models::Goal>& candidate) { return candidate->Product() == product; });
        // A product without a goal still gets a row, showing "0" with no project goal; EditGoal
        // makes the goal when a number above 0 is typed.
        rows.push_back(std::make_shared<ProductionGoal>(
            ProductionGoal{product, goal ? QString::number(goal->Production()) : QStringLiteral("0"), true, goal}));
    }
    return rows;
}

std::vector<std::shared_ptr<ProductionOrder>> PlanRules::OrderRows(const models::Project& project,
                                                                   const ProductionSchedule& plan,
                                                                   const List<Ptr<models::Product>>& products)
{
    std::vector<std::shared_ptr<ProductionOrder>> rows;
    const auto& orders = plan.ProjectSchedule->Orders();
    // The page is cut from all orders of the plan before the filter below, so a page can have
    // fewer rows than its range says.
    const int end = std::min((plan.OrderPageCount + 1) * ProductionSchedule::DataOrderUnit, orders.Count());
    for (int index = plan.OrderPageCount * ProductionSchedule::DataOrderUnit; index < end; ++index) {
        const Ref<models::Order>& order = orders[index];
        const bool planProduct = std::ranges::any_of(products, [&](const Ptr<models::Product>& p) {
            return order->Product() && p->Name() == order->Product()->Name();
        });
        // An order without a product keeps its row; one with a product needs a plan product of the
        // same name.
        if (order->Product() && !planProduct)
            continue;
        auto row = std::make_shared<ProductionOrder>();
        // Without a start time the day and time stay blank and the row's SetStartTime stays false,
        // which locks both cells in the grid.
        if (const std::optional<std::int64_t> daytime = order->Daytime()) {
            const StartOffset start = StartOffset::FromTicks(*daytime);
            row->InputDay = QString::fromStdString(start.DayText());
            row->InputTime = QString::fromStdString(start.TimeText());
            row->SetStartTime = true;
        }
        row->Choices = GetOrderStationItems(project, order->Product());
        // If the order's station and process are not among the choices, nothing is selected; the
        // order itself is not changed here.
        for (const auto& [text, choice] : row->Choices)
            if (choice && choice->Station == order->Station() && choice->Process == order->Process()) {
                row->SelectedStation = choice;
                break;
            }
        // The first plan product is only shown for an order that has none; it is not written to
        // the order.
        row->Product = order->Product() ? order->Product() : (products.IsEmpty() ? nullptr : products.front());
        row->Quantity = QString::number(order->Lotsize());
        row->Lot = order->Aslot();
        row->ProjectOrder = order;
        rows.push_back(std::move(row));
    }
    return rows;
}

bool PlanRules::AnyStartTime(const models::ProductionSchedule& schedule)
{
    return std::ranges::any_of(schedule.Orders(),
                               [](const Ref<models::Order>& order) { return order->Daytime().has_value(); });
}

void PlanRules::SwitchStartTimes(models::ProductionSchedule& schedule, bool on)
{
    for (const Ref<models::Order>& order : schedule.Orders()) {
        // Switching on keeps the times that orders already have; only those without one start at 0.
        if (!on)
            order->SetDaytime(std::nullopt);
        else if (!order->Daytime())
            order->SetDaytime(0);
    }
}

bool PlanRules::EditGoal(models::ProductionSchedule& schedule, ProductionGoal& row, const QString& text)
{
    bool ok = false;
    // Blank text, letters and numbers too large for an int all fail here. A refused text marks the
    // row but leaves the goal and its shown figure alone.
    const int goal = text.trimmed().toInt(&ok);
    if (!ok || goal < 0) {
        row.ResGoal = false;
        return false;
    }
    if (goal > 0) {
        // The new goal is linked to the row, so that the next edit changes it instead of appending
        // a second goal for the product.
        if (!row.ProjectGoal) {
            auto added = MakeRef<models::Goal>(row.Product);
            added->SetProduction(goal);
            schedule.Goals().Add(added);
            row.ProjectGoal = added;
        } else
            row.ProjectGoal->SetProduction(goal);
    } else if (row.ProjectGoal) {
        // The link goes with the goal; a later number above 0 then appends a fresh one.
        schedule.Goals().Remove(row.ProjectGoal.Get());
        row.ProjectGoal = nullptr;
    }
    // The figure is written back in plain form: " 007 " becomes "7".
    row.Goal = QString::number(goal);
    row.ResGoal = true;
    return true;
}

std::optional<std::int64_t> PlanRules::StartTicks(const QString& day, const QString& time)
{
    bool ok = false;
    const int days = day.trimmed().toInt(&ok);
    // Day and time are checked together because one tick value holds both: "1" and "08:30:00"
    // become day 1, 8 h, 30 min, 0 s.
    const std::optional<TimeOfDay> at = ParseTimeOfDay(time.toStdString());
    if (!ok || days < 0 || !at)
        return std::nullopt;
    return StartOffset::Ticks(days, at->Hour, at->Minute, at->Second);
}

} // namespace quorvik::app
