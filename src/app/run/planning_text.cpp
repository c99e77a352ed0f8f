/*
 * Writes production plans as tab-separated text and reads such text back into a project's plans.
 * Each plan becomes a block that opens with the header line, followed by goal lines and then order
 * lines; the header is also what separates the blocks on reading. Reading takes two passes over
 * the same blocks: Check reports the lines that cannot be taken, and Replace then builds the plans
 * with the same lookups but without testing their results. Replace therefore needs a text for
 * which Check, run on the same project, returned no errors.
 */
#include "app/run/planning_text.h"

#include "app/run/start_offset.h"
#include "base/number_text.h"
#include "base/text.h"
#include "models/document/document.h"

#include <fmt/format.h>

namespace quorvik::app {

namespace {

std::string plainText(const models::OptionalText& text)
{
    return text.value_or("");
}

/// The lines of a text, broken at CR LF or a line feed alone.
List<std::string> linesOf(std::string_view text)
{
    List<std::string> lines = Split(text, '\n');
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
    return lines;
}

// Accepts zero and above: "0" gives 0, while "-1" gives nothing, just like text that is no number.
std::optional<int> countOf(std::string_view text)
{
    const std::optional<int> value = TryParseInt(text);
    return value && *value >= 0 ? value : std::nullopt;
}

// Compares the whole name exactly; where several master products share a name, the first one is
// taken.
Ptr<models::Product> masterProduct(const models::Project& project, const std::string& name)
{
    for (const Ref<models::Product>& product : project.Masters().Products())
        if (product->Name() == name)
            return product;
    return nullptr;
}

Ptr<models::ProductionProcess> productionProcessNamed(const models::Project& project, const std::string& name)
{
    for (const Ref<models::ProductionProcess>& flow : project.ProductionProcesses())
        if (flow->Name() == name)
            return flow;
    return nullptr;
}

// The station is matched by name but the process by identity, so an equally named process in
// another flow does not match. Activities without a station are passed over.
Ptr<models::StationActivity> activityAt(const models::Project& project, const std::string& station,
                                        const models::Process& process)
{
    for (const Ref<models::StationActivity>& activity : project.StationActivities())
        if (activity->Station() && activity->Station()->Name() == station && activity->Process().Get() == &process)
            return activity;
    return nullptr;
}

// A line may have fewer columns than an order needs; a missing column reads as empty.
std::string field(const List<std::string>& fields, int index)
{
    return index < fields.Count() ? fields[index] : std::string();
}

/// "Flow:2" for the third process of the flow "Flow".
std::string processText(const models::Process& process)
{
    // A process outside any flow has no position to write, so its column stays empty. On reading,
    // an empty process column makes the station column ignored as well.
    const Ptr<models::ProductionProcess> flow = process.Parent();
    if (!flow)
        return {};
    int position = 0;
    for (const Ref<models::Process>& step : flow->Processes()) {
        if (step.Get() == &process)
            break;
        ++position;
    }
    return fmt::format("{}:{}", plainText(flow->Name()), position);
}

// Writes seven columns in the order in which SingleCheckPlanning and SetOrderParam index them:
// product, quantity, station, process, lot flag, day, time. A new column or a changed order has to
// be carried through all of them and IsGoalLine.
std::string orderLine(const models::Order& order)
{
    List<std::string> fields;
    fields.push_back(order.Product() ? plainText(order.Product()->Name()) : std::string());
    fields.push_back(std::to_string(order.Lotsize()));
    fields.push_back(order.Station() ? plainText(order.Station()->Name()) : std::string());
    fields.push_back(order.Process() ? processText(*order.Process()) : std::string());
    fields.push_back(std::string(BoolText(order.Aslot())));
    if (const std::optional<std::int64_t> daytime = order.Daytime()) {
        const StartOffset start = StartOffset::FromTicks(*daytime);
        fields.push_back(start.DayText());
        fields.push_back(start.TimeText());
    } else {
        // An order without a start time still gets its day and time columns, because a line with
        // six columns or fewer would be read as a goal.
        fields.push_back({});
        fields.push_back({});
    }
    return fmt::format("{}", fmt::join(fields, "\t"));
}

// Returns false in every case, so a check can record its error and leave in one statement.
bool fail(std::string& errorKey, std::string& offending, std::string_view key, std::string text)
{
    errorKey = key;
    offending = std::move(text);
    return false;
}

/// The ticks of a checked day and time, or nothing when the day is too far for the ticks.
std::optional<std::int64_t> startTicks(const std::string& day, const std::string& time)
{
    const std::optional<int> days = countOf(day);
    const std::optional<TimeOfDay> at = ParseGeneralTimeOfDay(time);
    if (!days || !at)
        return std::nullopt;
    return StartOffset::Ticks(*days, at->Hour, at->Minute, at->Second);
}

} // namespace

// Writes a goal line for each given product, with 0 where the plan has no goal for it, so the
// products passed in decide which goals appear. A null schedule gives the header alone. The last
// line gets no line break; MakeText puts one between plans.
std::string PlanningText::MakeStringPlanning(Ptr<const models::ProductionSchedule> schedule,
                                             const List<Ptr<models::Product>>& productItems)
{
    List<std::string> lines;
    lines.push_back(std::string(HEADER));
    if (schedule) {
        for (const Ptr<models::Product>& product : productItems) {
            const Ref<models::Goal> goal =
                schedule->Goals().FindIf([&](const Ref<models::Goal>& g) { return g->Product() == product; });
            lines.push_back(fmt::format("{}\t{}", plainText(product->Name()), goal ? goal->Production() : 0));
        }
        for (const Ref<models::Order>& order : schedule->Orders())
            lines.push_back(orderLine(*order));
    }
    return fmt::format("{}", fmt::join(lines, LINE_BREAK));
}

std::string PlanningText::MakeText(const List<Ptr<const models::ProductionSchedule>>& schedules,
                                   const List<Ptr<models::Product>>& productItems)
{
    List<std::string> blocks;
    for (const Ptr<const models::ProductionSchedule>& schedule : schedules)
        blocks.push_back(MakeStringPlanning(schedule, productItems));
    return fmt::format("{}", fmt::join(blocks, LINE_BREAK));
}

// Cuts the text at every occurrence of the header, wherever it stands, and returns each plan as
// its lines with the header put back as the first. With H as the header, "H\nA\t5\nH\nB\t1" gives
// the pieces "", "\nA\t5\n" and "\nB\t1", and from them the blocks [H, "A\t5", ""] and [H,
// "B\t1"].
List<List<std::string>> PlanningText::Blocks(std::string_view text)
{
    List<std::string> pieces;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(HEADER, from);
        pieces.push_back(std::string(text.substr(from, at == std::string_view::npos ? text.npos : at - from)));
        if (at == std::string_view::npos)
            break;
        from = at + HEADER.size();
    }
    // A text that starts with the header leaves an empty piece in front, which would otherwise
    // become an extra plan. Text before the first header is kept as a block of its own, and an
    // empty text ends with no blocks at all.
    if (!pieces.IsEmpty() && pieces.front().empty())
        pieces.RemoveAt(0);

    List<List<std::string>> blocks;
    for (const std::string& piece : pieces) {
        List<std::string> lines = linesOf(piece);
        // This is the remainder of the header's own line, not a line of the plan.
        if (!lines.IsEmpty() && lines.front().empty())
            lines.RemoveAt(0);
        lines.InsertAt(0, std::string(HEADER));
        blocks.push_back(std::move(lines));
    }
    return blocks;
}

// Lines that are empty or hold only tabs are passed over, such as the empty last line of a block
// that is followed by another header.
bool PlanningText::IsSkipped(const std::string& line)
{
    return line == HEADER || line.find_first_not_of('\t') == std::string::npos;
}

// Tells goals from orders by shape alone. Six columns or fewer make a goal whatever they contain;
// with seven or more, columns 2 to 6 must all be empty. After a false result, fields[2] to
// fields[6] are known to exist, and SingleCheckPlanning indexes them on that basis.
bool PlanningText::IsGoalLine(const List<std::string>& fields)
{
    if (fields.Count() <= 6)
        return true;
    for (int index = 2; index < 7; ++index)
        if (!fields[index].empty())
            return false;
    return true;
}

// Gives at most one error per line, since checking a line stops at its first problem. Line numbers
// start again at 1 in every block.
List<PlanningText::LineError> PlanningText::Check(const models::Project& project, std::string_view text)
{
    List<LineError> errors;
    for (const List<std::string>& block : Blocks(text)) {
        for (int index = 0; index < block.Count(); ++index) {
            if (IsSkipped(block[index]))
                continue;
            LineError error{index + 1, {}, {}};
            if (!SingleCheckPlanning(project, block[index], error.ErrorKey, error.Offending))
                errors.push_back(std::move(error));
        }
    }
    return errors;
}

// On success both output texts are left empty; on failure they hold the message key and the part
// of the line it refers to. The project is only read.
bool PlanningText::SingleCheckPlanning(const models::Project& project, std::string_view line, std::string& errorKey,
                                       std::string& offending)
{
    errorKey.clear();
    offending.clear();
    const List<std::string> fields = Split(line, '\t');
    if (fields.Count() < 2)
        return fail(errorKey, offending, "ProductionRenderingPage__DDButton_UpdateClipboard_IncorrectFormat",
                    std::string(line));
    if (!masterProduct(project, fields[0]))
        return fail(errorKey, offending, "ProductionRenderingPage__DDButton_UpdateClipboard_ProductNotExist",
                    fields[0]);
    if (IsGoalLine(fields)) {
        if (!countOf(fields[1]))
            return fail(errorKey, offending, "ProductionRenderingPage__DDButton_UpdateClipboard_IncorrectGoalFormat",
                        fields[1]);
        return true;
    }
    if (!countOf(fields[1]))
        return fail(errorKey, offending, "ProductionRenderingPage__DDButton_UpdateClipboard_IncorrectQuantityFormat",
                    fields[1]);
    const std::string station = fields[2];
    const std::string process = fields[3];
    // Station and process count only as a pair: if either is empty, neither is checked here nor
    // set by SetOrderParam.
    if (!station.empty() && !process.empty()) {
        const List<std::string> parts = Split(process, ':');
        if (parts.Count() != 2)
            return fail(errorKey, offending, "ProductionRenderingPage__DDButton_UpdateClipboard_IncorrectProcessFormat",
                        process);
        const Ptr<models::ProductionProcess> flow = productionProcessNamed(project, parts[0]);
        if (!flow)
            return fail(errorKey, offending,
                        "ProductionRenderingPage__DDButton_UpdateClipboard_ProductionProcessNotExist", parts[0]);
        const std::optional<int> position = countOf(parts[1]);
        if (!position)
            return fail(errorKey, offending,
                        "ProductionRenderingPage__DDButton_UpdateClipboard_IncorrectProcessIndexFormat", parts[1]);
        // Positions start at 0, so a flow with three processes accepts "Flow:2" and refuses
        // "Flow:3". Together with countOf, which rules out negatives, this keeps the index below
        // within the list.
        if (*position >= flow->Processes().Count())
            return fail(errorKey, offending, "ProductionRenderingPage__DDButton_UpdateClipboard_IncorrectProcessIndex",
                        parts[1]);
        // It is not enough that the flow has the process: the project must have an activity
        // joining it to this station, because SetOrderParam takes both from that activity.
        if (!activityAt(project, station, *flow->Processes()[*position]))
            return fail(errorKey, offending,
                        "ProductionRenderingPage__DDButton_UpdateClipboard_StationActivityNotExist",
                        station + " " + process);
    }
    if (!TryParseBool(fields[4]))
        return fail(errorKey, offending, "ProductionRenderingPage__DDButton_UpdateClipboard_IncorrectLotFormat",
                    fields[4]);
    const std::string day = fields[5];
    const std::string time = fields[6];
    // Day and time are a pair too; with only one of them filled in, the order gets no start time.
    if (!day.empty() && !time.empty()) {
        if (!countOf(day))
            return fail(errorKey, offending, "ProductionRenderingPage__DDButton_UpdateClipboard_IncorrectDayFormat",
                        day);
        if (!ParseGeneralTimeOfDay(time))
            return fail(errorKey, offending, "ProductionRenderingPage__DDButton_UpdateClipboard_IncorrectTimeFormat",
                        time);
        // A day so far ahead that its ticks overflow cannot be stored.
        if (!startTicks(day, time))
            return fail(errorKey, offending, "ProductionRenderingPage__DDButton_UpdateClipboard_IncorrectDayFormat",
                        day);
    }
    return true;
}

// Expects a line that passed SingleCheckPlanning. The number is unwrapped with value(), which
// throws when there is none, and the flow and activity found are used without a null test.
void PlanningText::SetOrderParam(const models::Project& project, models::Order& order, const List<std::string>& fields)
{
    order.SetLotsize(TryParseInt(fields[1]).value());
    const std::string station = field(fields, 2);
    const std::string process = field(fields, 3);
    if (!station.empty() && !process.empty()) {
        const List<std::string> parts = Split(process, ':');
        const Ptr<models::ProductionProcess> flow = productionProcessNamed(project, parts[0]);
        const Ref<models::Process>& step = flow->Processes()[TryParseInt(parts[1]).value()];
        const Ptr<models::StationActivity> activity = activityAt(project, station, *step);
        order.SetStation(activity->Station());
        order.SetProcess(activity->Process());
    }
    order.SetAslot(TryParseBool(field(fields, 4)).value_or(false));
    const std::string day = field(fields, 5);
    const std::string time = field(fields, 6);
    if (!day.empty() && !time.empty())
        order.SetDaytime(startTicks(day, time));
}

// Discards all existing plans before the first new line is read, so nothing remains to fall back
// on if a line cannot be taken. Each block becomes one plan, even if it holds only the header.
void PlanningText::Replace(models::Project& project, std::string_view text, int selectedIndex)
{
    models::RenderingCondition& condition = project.RenderingCondition();
    for (const Ref<models::ProductionSchedule>& schedule : condition.ProductionSchedules()) {
        schedule->Goals().Clear();
        schedule->Orders().Clear();
    }
    condition.ProductionSchedules().Clear();

    for (const List<std::string>& block : Blocks(text)) {
        auto schedule = MakeRef<models::ProductionSchedule>();
        for (const std::string& line : block) {
            if (IsSkipped(line))
                continue;
            const List<std::string> fields = Split(line, '\t');
            const Ptr<models::Product> product = masterProduct(project, fields[0]);
            if (IsGoalLine(fields)) {
                // Each goal line adds a goal of its own; lines repeating a product are not merged.
                auto goal = MakeRef<models::Goal>(product);
                goal->SetProduction(TryParseInt(fields[1]).value());
                schedule->Goals().Add(goal);
            } else {
                auto order = MakeRef<models::Order>(product);
                SetOrderParam(project, *order, fields);
                schedule->Orders().Add(order);
            }
        }
        condition.ProductionSchedules().Add(schedule);
    }
    const int count = condition.ProductionSchedules().Count();
    // An index outside the new plans falls back to the first: with two plans, 1 is kept while 2
    // and -1 become 0. The index is also 0 when the text gave no plans.
    condition.SetProductionScheduleIndex(selectedIndex >= 0 && selectedIndex < count ? selectedIndex : 0);
}

} // namespace quorvik::app
