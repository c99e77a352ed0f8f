/*
 * Turns the project's work times into chart data that is ready to draw: one chart of stations
 * stacked by product, one of a single product's processes. Rows of the product list supply the
 * processes, and ids, not object identity, tie these to the activities at stations. A piece
 * travels through the helpers as a segment whose top first holds only its own height in seconds.
 * That height is then converted to a unit or to percent, copied into the series, and only then
 * stacked, so the order of these steps matters. The project is only read; results are returned by
 * value.
 */
#include "app/production/stacked_column_chart_rules.h"

#include "app/controls/document_text.h"
#include "app/controls/texts.h"
#include "base/collation.h"
#include "base/rounding.h"
#include "models/document/document.h"

#include <algorithm>

namespace quorvik::app {
namespace {

// Two absent ids do not match, so a process without an id is never paired with an activity.
bool sameId(const models::OptionalText& a, const models::OptionalText& b)
{
    return a && b && *a == *b;
}

/// The stations that have activities, by name, each once.
List<Ref<models::Station>> activityStations(const models::Project& project)
{
    List<Ref<models::Station>> stations;
    for (const Ref<models::StationActivity>& activity : project.StationActivities()) {
        const Ptr<models::Station> station = activity->Station();
        if (station && station->Name() && !stations.Contains(station))
            stations.push_back(Share(station));
    }
    // The stable sort keeps stations of equal name in the order of their activities, so columns
    // don't swap between redraws.
    std::ranges::stable_sort(stations, [](const Ref<models::Station>& a, const Ref<models::Station>& b) {
        return CompareText(models::OrEmpty(a->Name()), models::OrEmpty(b->Name())) < 0;
    });
    return stations;
}

/// The first activity at the station that does a process with the id.
Ptr<models::StationActivity> activityAt(const models::Project& project, const models::Station& station,
                                        const models::OptionalText& processId)
{
    // Matching by id lets a product's nameless variant find the activity of the ordinary process,
    // since both carry the same id.
    const models::OptionalText stationId = station.Id();
    for (const Ref<models::StationActivity>& activity : project.StationActivities()) {
        const Ptr<models::Station> at = activity->Station();
        const Ptr<models::Process> process = activity->Process();
        if (at && process && sameId(at->Id(), stationId) && sameId(process->Id(), processId))
            return activity.Get();
    }
    return nullptr;
}

// A label's position is its column number. New labels go to the end, so columns stand in order of
// first use: if the first product is only at C and the second at A, C comes before A.
int indexOfCategory(QStringList& categories, const QString& label)
{
    int index = static_cast<int>(categories.indexOf(label));
    if (index < 0) {
        categories << label;
        index = static_cast<int>(categories.size()) - 1;
    }
    return index;
}

/// Puts the pieces into the series, one value per category, before they are stacked.
void fillSeries(ColumnChartData& data)
{
    for (ColumnSeries& series : data.series)
        series.values.assign(static_cast<std::size_t>(data.categories.size()), 0.0);
    // Reads top as the piece's own height, which holds only until stack() has run. Categories and
    // series must be complete by now, because the item's numbers index them directly.
    for (const BarGraphItem& item : data.items)
        data.series[static_cast<std::size_t>(item.Item.series)].values[static_cast<std::size_t>(item.Item.category)] =
            item.Item.top;
}

/// Several products are compared in percent of the tallest column.
void scaleToPercent(ColumnChartData& data)
{
    // Totals per column come first, as the scale depends on the tallest one. With columns of 30 +
    // 50 and 40, the tallest is 80 and the pieces become 37.5, 62.5 and 50.
    std::map<int, double> totals;
    for (const BarGraphItem& item : data.items)
        totals[item.Item.category] += item.Item.top;
    double tallest = 0;
    for (const auto& [category, total] : totals)
        tallest = std::max(tallest, total);
    // When no column has any work, the pieces become 0 instead of being divided by zero.
    for (BarGraphItem& item : data.items)
        item.Item.top = tallest > 0 ? RoundHalfEven(item.Item.top / tallest * 100, 2) : 0;
}

/// Stacks the pieces of each column in series order, as the chart draws them.
void stack(ColumnChartData& data)
{
    // Holds the height reached so far in each column, starting at 0. Pieces of 30 and 50 in one
    // column end up spanning 0 to 30 and 30 to 80.
    std::map<int, double> heights;
    for (std::size_t series = 0; series < data.series.size(); ++series)
        for (BarGraphItem& item : data.items)
            if (item.Item.series == static_cast<int>(series)) {
                const double value = item.Item.top;
                item.Item.bottom = heights[item.Item.category];
                item.Item.top = item.Item.bottom + value;
                heights[item.Item.category] = item.Item.top;
            }
}

} // namespace

// Rows

void ProductListItem::SetIsChecked(std::optional<bool> checked)
{
    if (checked == _IsChecked)
        return;
    // Stored before the signal goes out, so a listener that asks IsChecked() sees the new value.
    // The state starts out empty, so a first change to false also raises OnChangeUnchecked.
    _IsChecked = checked;
    if (checked == true)
        OnChangeChecked.Emit();
    else
        OnChangeUnchecked.Emit();
}

// Rules

const std::array<QString, 4>& StackedColumnChartRules::UnitName()
{
    // The order must follow the values of TypeUnit, because the unit number is used as the index.
    static const std::array<QString, 4> NAMES = {QStringLiteral("sec"), QStringLiteral("min"), QStringLiteral("hour"),
                                                 QStringLiteral("day")};
    return NAMES;
}

// Larger units keep more decimals so that short work stays visible: 36 seconds are 0.01 hours and
// 0.00042 days, which two decimals would show as 0.
double StackedColumnChartRules::ConvertUnitWorkTime(double seconds, int unit)
{
    switch (static_cast<TypeUnit>(unit)) {
    case TypeUnit::SEC:
        return RoundHalfEven(seconds, 2);
    case TypeUnit::MIN:
        return RoundHalfEven(seconds / 60, 2);
    case TypeUnit::HOUR:
        return RoundHalfEven(seconds / 3600, 4);
    case TypeUnit::DAY:
        return RoundHalfEven(seconds / 86400, 5);
    }
    // Reached for numbers outside the enum, such as -1.
    return 0;
}

QString StackedColumnChartRules::GetToolTipTextFloorChart(const QString& name, const QString& description)
{
    const QString station = QLatin1Char('(') + name.trimmed() + QLatin1Char(')');
    return description.isEmpty() ? station : description.trimmed() + station;
}

QString StackedColumnChartRules::GetProcessName(const models::ProductionProcess& productionProcess,
                                                const models::Process& process)
{
    if (process.Name())
        return TextOf(process.Name());
    const models::OptionalText id = process.Id();
    // A product's variant has no name of its own, so the name comes from the process it stands in
    // for.
    const Ref<models::Process> named = productionProcess.Processes().FindIf(
        [&](const Ref<models::Process>& other) { return other->Name() && other->Id() == id; });
    return named ? TextOf(named->Name()) : QString();
}

List<Ref<models::Process>> StackedColumnChartRules::GetProductProcesses(const models::Product& product,
                                                                        const List<Ref<models::Process>>& processes)
{
    List<Ref<models::Process>> result;
    for (const Ref<models::Process>& process : processes) {
        // Variants are passed over here and enter the result only in place of their ordinary
        // process, which keeps one entry per ordinary process.
        if (!process->Name() || process->Product())
            continue;
        const models::OptionalText id = process->Id();
        const auto own = std::ranges::find_if(processes, [&](const Ref<models::Process>& other) {
            return other->Id() == id && !other->Name() && other->Product().Get() == &product;
        });
        result.push_back(own != processes.end() ? *own : process);
    }
    return result;
}

int StackedColumnChartRules::GetProductionNum(const models::Project& project, const models::Product& product)
{
    const models::RenderingCondition& condition = project.RenderingCondition();
    const int index = condition.ProductionScheduleIndex();
    // An index outside the schedules means that none is current, and the work then counts for a
    // single piece.
    if (index < 0 || index >= condition.ProductionSchedules().Count())
        return 1;
    const Ref<models::Goal> goal = condition.ProductionSchedules()[index]->Goals().FindIf(
        [&](const Ref<models::Goal>& one) { return one->Product().Get() == &product; });
    return goal ? goal->Production() : 1;
}

ColumnChartData StackedColumnChartRules::FloorChart(const models::Project& project,
                                                    const std::vector<std::shared_ptr<ProductListItem>>& chosen,
                                                    int unit)
{
    ColumnChartData data;
    data.valueTitle = chosen.size() == 1 && unit >= 0 && unit < static_cast<int>(UnitName().size())
                          ? UnitName()[static_cast<std::size_t>(unit)]
                          : QStringLiteral("%");
    data.categoryTitle = Texts::Get("StackedColumnChartDialog__Station");
    const List<Ref<models::Station>> stations = activityStations(project);
    for (const std::shared_ptr<ProductListItem>& row : chosen) {
        // Multiplies the time of one run: 30 seconds at a goal of 20 give 600, shown as 10 in
        // minutes.
        const int quantity = GetProductionNum(project, *row->Product);
        const int series = static_cast<int>(data.series.size());
        data.series.push_back({TextOf(row->Product->Name()), row->ProducttionProcessColor, {}});
        for (const Ref<models::Station>& station : stations) {
            // The first of the product's processes done at the station counts there.
            for (const Ref<models::Process>& process : row->Processes) {
                // A station where none of the product's processes is done gets no piece, and no
                // column unless another product has one there.
                const Ptr<models::StationActivity> activity = activityAt(project, *station, process->Id());
                if (!activity)
                    continue;
                const QString label = GetToolTipTextFloorChart(TextOf(station->Name()), TextOf(station->Desc()));
                const int category = indexOfCategory(data.categories, label);
                // The time the run takes: the station's own, else that of the product's variant of the process.
                const double work = activity->Worktime().value_or(process->Worktime()) * quantity;
                // The name is taken from the activity's process, as the row may hold a nameless
                // variant.
                data.items.push_back(
                    {row->ProducttionProcessName + QLatin1Char('.') + TextOf(activity->Process()->Name()),
                     ColumnSegment{category, series, 0, work}, station.Get(), activity->Process()});
                break;
            }
        }
    }
    // Percentages are worked out from the unrounded seconds, so the chosen unit has no effect on
    // them.
    if (chosen.size() > 1 && !data.categories.isEmpty()) {
        data.unitVisible = false;
        scaleToPercent(data);
    } else {
        for (BarGraphItem& item : data.items)
            item.Item.top = ConvertUnitWorkTime(item.Item.top, unit);
    }
    // Must come before stack(), which turns each top into a running total; the series would
    // otherwise receive sums instead of single values.
    fillSeries(data);
    stack(data);
    return data;
}

// Shows the time of one run, without the goal quantity that the floor chart multiplies by.
ColumnChartData StackedColumnChartRules::ProcessChart(const models::Project& project, const ProductListItem& product,
                                                      int unit)
{
    ColumnChartData data;
    data.valueTitle = Texts::Get("StackedColumnChartDialog__WorkTime");
    data.categoryTitle = Texts::Get("StackedColumnChartDialog__Process");
    data.series.push_back({QString(), product.ProducttionProcessColor, {}});
    for (const Ref<models::Process>& process : product.Processes) {
        const QString label = GetProcessName(*product.BaseProductionProcess, *process);
        // Every process has its own column, even where two share a name.
        const int category = static_cast<int>(data.categories.size());
        data.categories << label;
        // The time the run takes where a station gives none of its own.
        double work = process->Worktime();
        const models::OptionalText id = process->Id();
        // The first activity with a time of its own wins, whichever station it belongs to; those
        // without one are passed over.
        for (const Ref<models::StationActivity>& activity : project.StationActivities())
            if (activity->Station() && activity->Process() && sameId(activity->Process()->Id(), id) &&
                activity->Worktime()) {
                work = *activity->Worktime();
                break;
            }
        data.items.push_back({label, ColumnSegment{category, 0, 0, ConvertUnitWorkTime(work, unit)}, nullptr, process});
    }
    // Each column has a single piece starting at 0, so no stacking is needed.
    fillSeries(data);
    return data;
}

} // namespace quorvik::app
