// Texts that summarise or dump the state of a model, for those who look into a run by hand.
#include "engine/model/diagnostic_text.h"

#include "engine/model/cpn_model.h"

#include "base/errors.h"
#include "base/number_text.h"
#include "base/rounding.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/bom/product.h"
#include "engine/elements/production/orders/plan.h"
#include "engine/elements/production/orders/prd_instruction.h"
#include "engine/elements/production/stations/station_set.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/records/historical_data.h"
#include "engine/elements/records/time_shift_data.h"
#include "engine/elements/transport/devices/worker.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/kernel/cpn_token.h"
#include "engine/plugins/lcs/base_agent_controller.h"

#include <ostream>

namespace quorvik::engine {
namespace {

// Turns the state of a CpnModel into text for reading by hand: key figures, tab-separated tables,
// lists of orders and parts, guard timings and a plant status line. The methods reach the model
// through one const reference and keep nothing between calls, so they can be called in whatever
// order suits the caller. Some return a string, some append to the caller's string, and the two
// Save methods write to a stream in large pieces. The helpers in the unnamed namespace work out
// rates and delivery sums and decide when a piece is handed over. CollectLineMembers is the
// exception, as it fills a table instead of a text.
constexpr std::string_view LINE_BREAK = "\r\n";

// Writes one row for one guard of a transition. The guard index selects the entry in each of the
// measured lists, so it must be one of the two positions that CreateProcessTimeString defines.
void appendGuardTimes(const CpnTransition& transition, int guard, std::string_view position, std::string_view logic,
                      std::string& text)
{
    text += transition.OwnerKey();
    text += '\t';
    text += position;
    text += '\t';
    text += logic;
    text += '\t' + std::to_string(transition.MeasuredExecCounts()[guard]);
    // The order of summary, minimum, maximum and average has to match the column titles that
    // CreateProcessTimeString writes.
    for (const double time : {transition.MeasuredSummaryTimes()[guard], transition.MeasuredMinimumTimes()[guard],
                              transition.MeasuredMaximumTimes()[guard], transition.MeasuredAverageTimes()[guard]})
        text += '\t' + NumberText(time);
    text += LINE_BREAK;
}

/// The texts are handed over in pieces of this size.
constexpr std::size_t FLUSH_SIZE = 16'777'216;

// Callers ask after each complete row, so a piece ends at a row's end and may exceed the limit by
// part of a row. The text is cleared once written, which lets the caller go on appending and write
// the remainder at its end without repeating anything.
void flushIfFull(std::ostream& writer, std::string& text)
{
    if (text.size() >= FLUSH_SIZE) {
        writer << text;
        text.clear();
    }
}

// Share of the available unit time that was worked, in percent. Two units over 3600 seconds with
// 1200 seconds out of hours have 6000 available; 5400 seconds of work then give 90.
double plantRate(double working, int units, double time, double outOfHours)
{
    const double available = units * time - outOfHours;
    // With no units, no elapsed time or nothing but time out of hours there is nothing to divide
    // by, and the rate is 0.
    return available > 0.0 ? RoundHalfEven(working * 100.0 / available, 1) : 0.0;
}

/// How far the finished orders missed their delivery times, in seconds. Each sum stays empty until an order counts
/// towards it; only orders with a delivery time that have finished count.
struct DeliveryFigures
{
    std::optional<double> Late;
    std::optional<double> OnTime;
    std::optional<double> Absolute;
    std::optional<double> Signed;
    int NotLate = 0;
};

// Adds up the delays of the finished orders. An order due at 1000 that ends at 1300 adds 300 to
// Late; one due at 1000 that ends at 900 adds 100 to OnTime and one to NotLate. Together they give
// 400 in Absolute and 200 in Signed.
DeliveryFigures sumDeliveries(const List<Ref<PrdInstruction>>& orders)
{
    DeliveryFigures figures;
    for (const Ref<PrdInstruction>& order : orders) {
        const double end = order->ProductTime()[1];
        // An end of zero or less marks an order that has not finished, so it must not be taken for
        // a very early one.
        if (!order->DeliveryTime() || end <= 0.0)
            continue;
        const double delay = end - *order->DeliveryTime();
        // An order that ends exactly on its delivery time is not late. It adds 0 to OnTime, which
        // then holds a value instead of staying empty.
        if (delay > 0.0) {
            figures.Late = figures.Late.value_or(0.0) + std::abs(delay);
        } else {
            figures.OnTime = figures.OnTime.value_or(0.0) + std::abs(delay);
            ++figures.NotLate;
        }
        figures.Absolute = figures.Absolute.value_or(0.0) + std::abs(delay);
        figures.Signed = figures.Signed.value_or(0.0) + delay;
    }
    return figures;
}

} // namespace

// The figures carry no labels, so a reader knows each only by its line position. A figure that has
// no value therefore still writes an empty line, and lines must not be reordered or dropped.
std::string DiagnosticText::createMinResultString() const
{
    // Positions in the list that GetStatusSumTime returns, used below for units, station sets and
    // workers alike.
    constexpr int WORKING = 0;
    constexpr int MAINTENANCE = 4;
    constexpr double MINUTE = 60.0;
    constexpr double DAY = 86400.0;
    const double clock = _model.SystemClock();
    const auto line = [](std::string& text, std::string_view value) {
        text += value;
        text += LINE_BREAK;
    };
    const auto minutes = [](double seconds) { return NumberText(RoundHalfEven(seconds / MINUTE)); };

    std::string text;
    line(text, "$$Mining");
    int production = 0;
    for (const auto& [name, product] : _model.Pbom().Products())
        production += product->ActualProduction();
    line(text, std::to_string(production));

    double working = 0.0;
    double maintenance = 0.0;
    int units = 0;
    int setups = 0;
    // Captures by reference, so that the units and the station sets add to the same two sums.
    const auto addStatuses = [&](const HistoricalData& history) {
        const List<double> times = history.GetStatusSumTime(10, 6, clock);
        working += times[WORKING];
        maintenance += times[MAINTENANCE];
    };
    // Setups and the unit count come from the work units alone; the station sets below add only
    // their times.
    for (const Ptr<WorkStation> station : _model.stationsWithUnits()) {
        for (const Ptr<WorkUnit> unit : station->WorkUnits()) {
            addStatuses(unit->History());
            setups += unit->History().SumSetupCount();
            ++units;
        }
    }
    for (const auto& [id, stationSet] : _model._stationSets)
        addStatuses(stationSet->History());
    // Shares of the time that the run went on, as the key figures' rates are. A model that has not run yet has worked
    // nothing, a share of its period.
    const double ran = clock - _model.SimulationStartTime();
    // The fallback also keeps the divisions below from having a span of zero before the run has
    // started.
    const double span = ran > 0.0 ? ran : _model.Period();
    // A station set counts as one more unit. Three units and one set over 3600 seconds have 14400
    // seconds, so 7200 seconds of work give 0.5: a fraction, not a percentage as in plantRate.
    line(text, NumberText(working / ((units + _model._stationSets.Count()) * span)));

    double workerTime = 0.0;
    for (const auto& [id, worker] : _model._workers)
        workerTime += worker->History().GetStatusSumTime(11, 6, clock)[WORKING];
    line(text, NumberText(workerTime / (_model._workers.Count() * span)));
    line(text, minutes(clock));
    line(text, minutes(_model._timeShift->IntegralInventory()));
    const std::optional<double> firstStart = _model.Pbom().InquireFirstStartTime();
    const std::optional<double> lastEnd = _model.Pbom().InquireLastEndTime();
    // Both ends are needed for a duration; if either is absent, the line stays empty but keeps its
    // place.
    line(text, firstStart && lastEnd ? minutes(*lastEnd - *firstStart) : std::string());
    line(text, std::to_string(setups));
    line(text, minutes(maintenance));

    const DeliveryFigures delivery = sumDeliveries(_model.Plan().PrdInstructions());
    // The sums are turned into days before they are rounded: 129600 seconds are 1.5 days going
    // into TolerantCeiling. An empty sum gives an empty line, which tells "no such order" from a
    // sum of zero. Signed can be negative when orders finish early on balance.
    for (const std::optional<double>& sum : {delivery.Late, delivery.OnTime, delivery.Absolute, delivery.Signed})
        line(text, sum ? NumberText(TolerantCeiling(*sum / DAY)) : std::string());
    line(text, std::to_string(delivery.NotLate));
    text += LINE_BREAK;
    return text;
}

// Builds three tables one after another, each with a title line, a line of column names and its
// rows, with an empty line between tables.
std::string DiagnosticText::CreateDebugString() const
{
    std::string text = "シミュレーション終了時間\t" + NumberText(_model.SystemClock());
    text += LINE_BREAK;
    text += LINE_BREAK;
    text += "Product";
    text += LINE_BREAK;
    text += "Name\t実績生産数\t目標生産数";
    text += LINE_BREAK;
    for (const auto& [name, product] : _model.Pbom().Products()) {
        text += std::string(name.Text()) + "\t" + std::to_string(product->ActualProduction()) + "\t" +
                std::to_string(product->TargetProduction());
        text += LINE_BREAK;
    }
    text += LINE_BREAK;
    text += "Process";
    text += LINE_BREAK;
    text += "ProcessId\t出来高";
    text += LINE_BREAK;
    // Processes are reached through their products, and nothing here removes repeats: a process
    // listed by two products gets a row under each.
    for (const auto& [name, product] : _model.Pbom().Products()) {
        for (const Symbol processId : product->ProcessIds()) {
            // A process without a node in the bill is still listed, with a count of 0.
            const Ptr<PbomNode> node = _model.Pbom().Item(processId);
            text +=
                std::string(processId.Text()) + "\t" + std::to_string(node ? node->CountSumOutputParts() : 0) + "\t";
            text += LINE_BREAK;
        }
    }
    text += LINE_BREAK;
    text += "Inventory";
    text += LINE_BREAK;
    text += "PartId\tPlaceId\tX\tY\tPreProcess\tPostProcess\t入力時間\tUserAttribute";
    text += LINE_BREAK;
    for (const Ref<CpnToken>& token : _model._partTokens) {
        const Ptr<CpnPlace> place = token->Place();
        // The PlaceId column shows the id of the element that owns the place, not the name of the
        // place. It stays empty when the token lies in no place or the place has no owner.
        const Ptr<PremiseElement> owner = place ? place->Owner() : nullptr;
        const Ref<PartInfo>& part = token->PartItem();
        text += std::string(token->Name().Text()) + "\t" + std::string(owner ? owner->Id().Text() : "") + "\t" +
                NumberText(token->Location()->X()) + "\t" + NumberText(token->Location()->Y()) + "\t" +
                std::string(part ? part->PreProcess().Text() : "") + "\t" +
                std::string(part ? part->PostProcess().Text() : "") + "\t" + NumberText(token->InputTime()) + "\t" +
                token->IdText();
        text += LINE_BREAK;
    }
    return text;
}

// Gathers the ids of matching stations first and those of matching station sets after them, each
// in the order of the model's table.
void DiagnosticText::CollectLineMembers(Symbol lineName, SlotMap<Symbol, std::optional<List<Symbol>>>& table) const
{
    List<Symbol> members;
    for (const auto& [id, station] : _model._workStations) {
        if (station->IsLineMember(lineName.Text()))
            members.push_back(id);
    }
    for (const auto& [id, stationSet] : _model._stationSets) {
        if (stationSet->IsLineMember(lineName.Text()))
            members.push_back(id);
    }
    // The line is entered even when nothing matches, with an empty optional in place of an empty
    // list. The emptiness test comes before the move, so it sees the list still filled.
    table.Set(lineName, members.empty() ? std::nullopt : std::optional(std::move(members)));
}

// Appends one row of production, unit rate and worker rate, or nothing at all unless the model has
// marked this as an output time.
void DiagnosticText::OutputPlantStatus(double time, std::string& text) const
{
    if (!_model._isOutputTime)
        return;
    // Shares of the time that the run went on, as those of the status log are.
    const double ran = time - _model.SimulationStartTime();
    int units = 0;
    double working = 0.0;
    double outOfHours = 0.0;
    int production = 0;
    for (const auto& [id, station] : _model._workStations) {
        units += station->WorkUnits().Count();
        working += station->GetUnitsSumTime(time, outOfHours);
        // A negative production is left out, so that it cannot lower the total.
        if (station->History().Production() >= 0)
            production += station->History().Production();
    }
    units += _model._stationSets.Count();
    for (const auto& [id, stationSet] : _model._stationSets) {
        const HistoricalData& history = stationSet->History();
        working += history.SumWorkTime();
        outOfHours += history.SumOutOfHourTime();
        // The time since the current status began is added to the recorded sums. With 600 seconds
        // recorded and a set working since 900, the total at time 1000 is 700.
        if (stationSet->Status() == StationStatusCode::Working)
            working += time - history.StatusStartTime();
        else if (stationSet->Status() == StationStatusCode::OutOfHours)
            outOfHours += time - history.StatusStartTime();
        if (history.Production() >= 0)
            production += history.Production();
    }
    text += "1\t" + std::to_string(production) + "\t" + NumberText(plantRate(working, units, ran, outOfHours)) + "\t";

    double workerTime = 0.0;
    double workerOff = 0.0;
    for (const auto& [id, worker] : _model._workers) {
        const HistoricalData& history = worker->History();
        workerTime += history.SumWorkTime();
        workerOff += history.SumOutOfHourTime();
        // The current status is treated as for the station sets, and each worker counts as one
        // unit in the rate.
        if (worker->DeviceStatus() == DeviceStatusCode::Working)
            workerTime += time - history.StatusStartTime();
        else if (worker->DeviceStatus() == DeviceStatusCode::OutOfHours)
            workerOff += time - history.StatusStartTime();
    }
    text += NumberText(plantRate(workerTime, _model._workers.Count(), ran, workerOff));
    text += LINE_BREAK;
}

// Writes one comma-separated row per order, led by the order's position in the whole plan. Skipped
// orders leave gaps: if the second of three is skipped, the rows start with 0 and 2.
void DiagnosticText::SaveOrderProductTimeStringToFile(std::ostream& writer) const
{
    // A negative time means that there is none, so its field stays empty while the commas keep the
    // columns in place.
    const auto timeText = [](double time) { return time < 0.0 ? std::string() : NumberText(time); };
    std::string text = "$$OrderProductTime";
    text += LINE_BREAK;
    const List<Ref<PrdInstruction>>& orders = _model.Plan().PrdInstructions();
    for (int index = 0; index < orders.Count(); ++index) {
        if (_model.Plan().HasShippingTable(orders[index]->ProductName()))
            continue;
        const auto [start, end] = orders[index]->ProductTime();
        text += std::to_string(index) + "," + timeText(start) + "," + timeText(end);
        text += LINE_BREAK;
        flushIfFull(writer, text);
    }
    // Hands over what has gathered since the last full piece; for a short list this is the only
    // write.
    writer << text;
}

// Each row holds a part id, a tab and its serial numbers joined by commas, such as 3,7,9. A part
// without serials keeps its row, which then ends after the tab.
void DiagnosticText::SavePartStringToFile(std::ostream& writer) const
{
    std::string text = "$$PartIds";
    text += LINE_BREAK;
    for (const auto& [partId, serials] : _model._partList) {
        text += partId.Text();
        text += '\t';
        for (int index = 0; index < serials.Count(); ++index)
            text += (index > 0 ? "," : "") + std::to_string(serials[index]);
        text += LINE_BREAK;
        flushIfFull(writer, text);
    }
    // An empty line closes the list.
    text += LINE_BREAK;
    writer << text;
}

// Both series get the same interval and clock, and the process series comes first.
void DiagnosticText::outputActivityStatuses(std::string& text) const
{
    _model.Pbom().SaveProcessStatuses(_model.DataInterval(), _model.SystemClock(), text);
    _model._actManager->SaveActivityStatuses(_model.DataInterval(), _model.SystemClock(), text);
}

// Lists a guard only if it has run and its measured time is above zero, so a transition gives no
// row, one or two.
std::string DiagnosticText::CreateProcessTimeString() const
{
    constexpr int PRE_GUARD = 0;
    constexpr int POST_GUARD = 1;
    std::string text = "ParentName(Id)\tPosition\tLogicName\tExecuteCount\tSummary[sec]\tMinimum[sec]\tMaximum[sec]\t"
                       "Average[sec]";
    text += LINE_BREAK;
    for (const auto& [name, transition] : _model._transitions) {
        const auto counts = transition->MeasuredExecCounts();
        const auto sums = transition->MeasuredSummaryTimes();
        if (counts[PRE_GUARD] > 0 && sums[PRE_GUARD] > 0.0)
            appendGuardTimes(*transition, PRE_GUARD, "PreGuard", transition->PreGuardMethod(), text);
        if (counts[POST_GUARD] > 0 && sums[POST_GUARD] > 0.0) {
            // A transition without a named post guard is labelled by its pre guard, so that the
            // row can still be traced to its logic.
            const std::string logic = transition->PostGuardMethod().empty()
                                          ? "DefaultPostGuard of " + std::string(transition->PreGuardMethod())
                                          : std::string(transition->PostGuardMethod());
            appendGuardTimes(*transition, POST_GUARD, "PostGuard", logic, text);
        }
    }
    return text;
}

// Reports follow the order of sortedBaseAgentControllers and each ends with a plain newline, not
// LINE_BREAK. A controller with an empty report leaves no blank line.
std::string DiagnosticText::OutputBaseAgentControllerInfo() const
{
    std::string text;
    for (const auto& [id, controller] : _model.sortedBaseAgentControllers()) {
        const std::string report = controller->OutputResult();
        text += report;
        if (!report.empty())
            text += "\n";
    }
    return text;
}

} // namespace quorvik::engine
