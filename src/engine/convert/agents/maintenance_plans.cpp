/*
 * Reads maintenance plans from text lines in the project's description and turns them into
 * maintenance times on the work units of the station each line names. exportMaintenanceTime checks
 * a line and tries it in the layouts the conversion has a key for; tryCreateCvMaintenanceActivity
 * then builds the time, and an activity too when the line names members that are found. Layout
 * keys, stations and the clock must be in the conversion beforehand, since they are only looked up
 * here. A line that cannot be used is skipped without a message.
 */
#include "base/date_time.h"
#include "base/errors.h"
#include "base/number_text.h"
#include "base/text.h"
#include "engine/convert/activities/activity_steps.h"
#include "engine/convert/activities/cv_maintenance_activity.h"
#include "engine/convert/agents/agent_steps.h"
#include "engine/convert/assets/asset_steps.h"
#include "engine/convert/conversion.h"
#include "engine/convert/ids.h"
#include "engine/convert/working_hours.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/transport/devices/maintenance_time.h"
#include "engine/model/cpn_model.h"
#include "engine/support/time_tools.h"
#include "models/document/document.h"

#include <fmt/format.h>

namespace quorvik::engine::convert {

namespace {

// Zero-based positions in a comma-separated plan line. In "S1,2026-03-09 07:00,2026-03-09
// 08:00,,2,T1.M1&T2,3" the empty fourth field is the periodicity and the last 3 is the headcount.
constexpr std::size_t PLAN_STATION = 0;
constexpr std::size_t PLAN_START = 1;
constexpr std::size_t PLAN_END = 2;
constexpr std::size_t PLAN_PERIODICITY = 3;
constexpr std::size_t PLAN_FINISH_MODE = 4;
constexpr std::size_t PLAN_ASSIGNMENTS = 5;
constexpr std::size_t PLAN_HEADCOUNT = 6;
// Fields up to the finish mode must be present, though the periodicity may be empty; assignments
// and headcount may be left off the end.
constexpr std::size_t PLAN_REQUIRED_FIELDS = 5;

bool isPlansHeader(std::string_view line)
{
    return line == "$$MAINTENANCEPLANS" || line == "#MAINTENANCEPLANS";
}

/// "2026/03/09 07:05", "2026-03-09T07:05:30", "03/09/2026 07:05" or a date alone, which is its midnight. The year
/// comes last when it alone of the outer fields is written with more than two digits.
std::optional<DateTime> tryParseDateTime(std::string_view text)
{
    const List<std::string> parts = SplitAny(Trim(text), " T", EmptyPieces::Drop);
    if (parts.empty() || parts.size() > 2)
        return std::nullopt;
    const List<std::string> date = SplitAny(parts[0], "/-");
    const List<std::string> time = parts.size() == 2 ? Split(parts[1], ':') : List<std::string>{"0", "0"};
    if (date.size() != 3 || time.size() < 2 || time.size() > 3)
        return std::nullopt;
    List<int> fields;
    for (const List<std::string>* group : {&date, &time})
        for (const std::string& field : *group) {
            // Only digits pass, so a sign or an empty piece, as in "2026//09", is refused before
            // the number is read.
            if (field.empty() || !std::ranges::all_of(field, [](char c) { return c >= '0' && c <= '9'; }))
                return std::nullopt;
            const std::optional<int> value = TryParseInt(field);
            if (!value)
                return std::nullopt;
            fields.push_back(*value);
        }
    // Three date fields are followed by two or three time fields, so a sixth exists only when
    // seconds were written.
    const int second = fields.size() == 6 ? fields[5] : 0;
    if (fields[3] > 23 || fields[4] > 59 || second > 59)
        return std::nullopt;
    // "03/09/2026" has outer lengths 2 and 4, so it reads month first, as 9 March 2026. "03/09/26"
    // stays year first and gives year 3, month 9, day 26.
    const bool yearLast = date[0].size() <= 2 && date[2].size() > 2;
    const int year = yearLast ? fields[2] : fields[0];
    const int month = yearLast ? fields[0] : fields[1];
    const int day = yearLast ? fields[1] : fields[2];
    // Month and day have not been checked so far; a date the constructor refuses with
    // ArgumentError becomes an empty result, like other unreadable text.
    try {
        return DateTime(year, month, day, fields[3], fields[4], second);
    } catch (const ArgumentError&) {
        return std::nullopt;
    }
}

// Returns false only when the model has no such station, before anything is changed. A plan for
// which no members are found still counts as created, since its times reach the work units. The
// caller must pass at least the five required fields, because the finish mode is read without a
// size check.
bool tryCreateCvMaintenanceActivity(Conversion& conversion, const models::Project& project, Symbol stationId,
                                    Symbol planId, double start, double end, double periodicity,
                                    const List<std::string>& fields)
{
    CpnModel& model = conversion.Model;
    const Ptr<WorkStation> station = model.GetWorkStation(stationId);
    if (!station)
        return false;
    MaintenanceTime time(planId, start, end, periodicity, createFinishMode(fields[PLAN_FINISH_MODE]), StopCode::NA);
    // A service whose time ended before the run began was done before it.
    time.PassOverPeriodsEndedBy(conversion.SystemClock);

    // Stays null when the line has no assignments or none of them match; the loop below then fills
    // the work units alone.
    Ptr<CvMaintenanceActivity> activity;
    if (fields.size() > PLAN_ASSIGNMENTS) {
        const List<Ptr<models::Assignee>> members =
            createAssignmentsOfMaintenanceAct(project, fields[PLAN_ASSIGNMENTS]);
        // A headcount that is missing or does not read as a number becomes 1 when the activity is
        // made.
        const std::optional<int> headcount =
            fields.size() > PLAN_HEADCOUNT ? TryParseInt(fields[PLAN_HEADCOUNT]) : std::nullopt;
        if (!members.empty()) {
            const Ref<CvMaintenanceActivity> made = MakeRef<CvMaintenanceActivity>(
                planId, station.Get(), headcount.value_or(1), const_cast<models::Project*>(&project), members);
            conversion.Assets.CvMaintenanceActs.push_back(made);
            activity = made.Get();
        }
    }
    for (const Ptr<WorkUnit> unit : station->WorkUnits()) {
        // Each work unit gets a clone of its own, made after the past periods were passed over, so
        // the clones start from the adjusted time.
        Ref<MaintenanceTime> copy = time.Clone(model);
        if (activity)
            activity->MaintenanceTimes.push_back(copy);
        // This comes last because the move gives copy away; the activity must have taken its
        // reference by then.
        Tools::InsertToMaintenaceTimes(std::move(copy), unit->MaintenanceTimes());
    }
    return true;
}

} // namespace

void exportMaintenanceTime(Conversion& conversion, models::Project& project)
{
    if (!project.Desc())
        return;
    int planCount = 0;
    // Once a header is met, the rest of the description is read as plans; nothing closes the
    // block, and a repeated header is just passed over.
    bool inBlock = false;
    for (const std::string& rawLine : SplitAny(*project.Desc(), "\r\n", EmptyPieces::Drop)) {
        const std::string_view line = Trim(rawLine);
        if (isPlansHeader(line)) {
            inBlock = true;
            continue;
        }
        if (!inBlock)
            continue;
        const List<std::string> fields = Split(line, ',');
        if (fields.size() < PLAN_REQUIRED_FIELDS)
            continue;
        const std::optional<DateTime> start = tryParseDateTime(fields[PLAN_START]);
        const std::optional<DateTime> end = tryParseDateTime(fields[PLAN_END]);
        // An end equal to the start is refused too, so a plan that gets through has a positive
        // length.
        if (!start || !end || *start >= *end)
            continue;
        // An empty periodicity means 0, while one that does not read as a number drops the whole
        // line.
        double periodicity = 0;
        if (!fields[PLAN_PERIODICITY].empty()) {
            const std::optional<double> read = TryParseDouble(fields[PLAN_PERIODICITY]);
            if (!read)
                continue;
            periodicity = *read;
        }
        for (const Ref<models::Layout>& layout : project.Layouts()) {
            const Ptr<const Symbol> layoutKey = conversion.LayoutTable.Find(layout.Get());
            if (!layoutKey)
                continue;
            const Symbol stationId = createUniqueId(*layoutKey, fields[PLAN_STATION]);
            const Symbol planId(fmt::format("mp.{}", planCount));
            // A number is used up only on success, so the ids have no gaps: a first line whose
            // station exists in two layouts gives mp.0 and mp.1, and a line with an unknown
            // station takes none.
            if (tryCreateCvMaintenanceActivity(conversion, project, stationId, planId, convertDateTimeToSecond(*start),
                                               convertDateTimeToSecond(*end), periodicity, fields))
                ++planCount;
        }
    }
}

// Matches a digit or one of two exact spellings. Anything else, such as "1", an empty field or
// another mix of capitals, gives TerminateBeforeEndTime without a report.
FinishMode createFinishMode(std::string_view text)
{
    if (text == "0" || text == "TerminateOnEndTime" || text == "TERMINATEONENDTIME")
        return FinishMode::TerminateWithoutTakeOver;
    if (text == "2" || text == "TerminateAfterEndTime" || text == "TERMINATEAFTERENDTIME")
        return FinishMode::ContinueUntilCompleted;
    if (text == "3" || text == "TerminateWithTakeOver" || text == "TERMINATEWITHTAKEOVER")
        return FinishMode::TakeOverAndExit;
    return FinishMode::TerminateBeforeEndTime;
}

// Splits the text at "&" into references and each reference at "." into a group and an optional
// name: "T1.M1&T2" yields the members matching T1 and M1, then those matching T2. A member matched
// by two references is listed twice, and no text gives an empty list.
List<Ptr<models::Assignee>> createAssignmentsOfMaintenanceAct(const models::Project& project,
                                                              const std::optional<std::string>& text)
{
    List<Ptr<models::Assignee>> members;
    if (!text)
        return members;
    for (const std::string& reference : Split(*text, '&')) {
        const List<std::string> names = Split(reference, '.');
        // A reference with more than one dot fits neither form and is passed over; the others
        // still count.
        if (names.size() > 2)
            continue;
        for (const Ref<models::Member>& member : project.Assets().Members()) {
            const bool named = names.size() == 1 ? isMaintenanceMemberOfGroup(*member, names[0])
                                                 : isMaintenanceMemberOfGroupAndName(*member, names[0], names[1]);
            if (named)
                members.push_back(member.Get());
        }
    }
    return members;
}

} // namespace quorvik::engine::convert
