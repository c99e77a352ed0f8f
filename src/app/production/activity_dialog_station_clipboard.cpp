/*
 * Turns station activities into clipboard text and uses such text to update or remove activities
 * of the project. Writing puts two header lines first, then a line for each station activity with
 * its tooling lines right below. Reading runs in stages: the lines are checked, the user is asked,
 * detached activities are built from the lines, and these are matched with the project's by
 * station name and process id. Nothing in the project changes before the user agrees. Writer,
 * checker and setters refer to columns by position, so a change to the column order has to be made
 * in all of them.
 */
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/production/activity_clipboard_rules.h"
#include "app/production/activity_dialog.h"
#include "base/collation.h"
#include "models/document/document.h"

#include <algorithm>

namespace quorvik::app {
namespace {

using Rules = ActivityClipboardRules;

// Columns 0 to 13 of a station line and 0 to 10 of a tooling line; the readers address cells by
// these numbers.
constexpr int STATION_ROW_CELLS = 14;
constexpr int TOOLING_ROW_CELLS = 11;
/// The index of the first line after the two header lines, where a tooling row cannot stand.
constexpr int FIRST_DATA_LINE = 2;

// A missing number is written as an empty cell, not as 0, so that reading the line back leaves the
// value unset.
QString numberCell(std::optional<double> value)
{
    return value ? ActivityNumbers::Text(*value) : QString();
}

QString numberCell(std::optional<int> value)
{
    return value ? ActivityNumbers::Text(*value) : QString();
}

/// The assignments, headcount, worker behaviour and work time, which station and tooling lines keep in the same
/// columns.
template <class Activity, class Cell>
void setWorkerCells(const Rules& rules, Activity& activity, const Cell& cell)
{
    // Assignments are applied even from an empty cell, whereas the values below are set only from
    // a filled one and otherwise keep what the new activity started with.
    rules.ApplyAssignments(cell(5), activity.Assignments());
    if (!cell(6).isEmpty())
        activity.SetHeadcount(ActivityNumbers::ReadInteger(cell(6)));
    if (!cell(7).isEmpty())
        activity.SetWorkerBehavior(cell(7).toStdString());
    if (!cell(8).isEmpty())
        activity.SetWorktime(ActivityNumbers::ReadDecimal(cell(8)));
}

bool isDecimal(const QString& cell)
{
    return ActivityNumbers::ReadDecimal(cell).has_value();
}

// Stricter than isDecimal by refusing negative numbers. isStationRow uses the looser test, so a
// line with a dispersion of -1 still counts as a station line and is refused as one, not taken for
// a tooling line.
bool isDecimalFrom0(const QString& cell)
{
    const std::optional<double> value = ActivityNumbers::ReadDecimal(cell);
    return value && *value >= 0;
}

/// A station row has all its cells and numbers in its dispersion and defectives cells; any other line is a tooling
/// row.
bool isStationRow(const QStringList& cells)
{
    // The count is tested first, which makes reading cells 9 and 10 valid on short lines. In a
    // tooling line these two columns hold the position and the behaviour instead.
    return cells.size() >= STATION_ROW_CELLS && isDecimal(cells[9]) && isDecimal(cells[10]);
}

QString stationNameOf(const models::StationActivity& activity)
{
    return activity.Station() ? Rules::Text(activity.Station()->Name()) : QString();
}

// An activity without a process and one whose process has no id both give no value.
models::OptionalText processIdOf(const models::StationActivity& activity)
{
    return activity.Process() ? activity.Process()->Id() : std::nullopt;
}

// Both stations and a process id must be present, so two activities that merely lack the same
// things do not match.
bool sameStationAndProcess(const models::StationActivity& a, const models::StationActivity& b)
{
    return a.Station() && b.Station() && a.Station()->Name() == b.Station()->Name() && processIdOf(a) &&
           processIdOf(a) == processIdOf(b);
}

bool sameWorkValues(const models::WorkActivity& a, const models::WorkActivity& b)
{
    // Two missing values count as equal, while a missing headcount or work time differs from 0.
    return a.Headcount() == b.Headcount() && Rules::IsSameString(a.WorkerBehavior(), b.WorkerBehavior()) &&
           a.Worktime() == b.Worktime();
}

} // namespace

// Tells whether two activities hold the same values, so that an update can leave unchanged ones
// alone. The process is not compared; UpdateStationActivity passes in candidates already narrowed
// to one station and process.
bool ActivityDialog::IsSameSatationActivity(const models::StationActivity& a, const models::StationActivity& b,
                                            bool withTooling)
{
    if (stationNameOf(a) != stationNameOf(b))
        return false;
    if (!Rules::IsSameAssignments(a.Assignments(), b.Assignments()) || !sameWorkValues(a, b))
        return false;
    if (a.Dispersion() != b.Dispersion() || a.Defectives() != b.Defectives())
        return false;
    // A missing position differs from an empty one.
    if (a.Position() != b.Position())
        return false;
    if (!Rules::IsSameString(a.Behavior(), b.Behavior()) || !Rules::IsSameString(a.Activation(), b.Activation()))
        return false;
    // Without tooling the comparison ends here, and activities with different toolings may count
    // as the same.
    if (!withTooling)
        return true;
    const auto& toolingsA = a.ToolingActivities();
    const auto& toolingsB = b.ToolingActivities();
    // Equal counts also keep the index into the second list within range below.
    if (toolingsA.Count() != toolingsB.Count())
        return false;
    // Toolings are compared pair by pair in their order, so the same toolings in another order
    // make the activities differ.
    for (int at = 0; at < toolingsA.Count(); ++at) {
        const models::ToolingActivity& x = *toolingsA[at];
        const models::ToolingActivity& y = *toolingsB[at];
        if (x.Condition() != y.Condition() || x.Quantity() != y.Quantity() || x.Operation() != y.Operation())
            return false;
        if (!Rules::IsSameAssignments(x.Assignments(), y.Assignments()) || !sameWorkValues(x, y))
            return false;
        if (!Rules::IsSameString(x.Position(), y.Position()) || !Rules::IsSameString(x.Behavior(), y.Behavior()))
            return false;
    }
    return true;
}

// Gives the first match or null. The pointer is not an owning one; the activity is kept alive by
// the list that holds it.
Ptr<models::StationActivity> ActivityDialog::GetSameSatationActivity(const models::StationActivity& target,
                                                                     const List<Ref<models::StationActivity>>& list,
                                                                     bool withTooling)
{
    for (const Ref<models::StationActivity>& candidate : list)
        if (IsSameSatationActivity(target, *candidate, withTooling))
            return candidate.Get();
    return nullptr;
}

models::StationActivity& ActivityDialog::CopyStationActivity(const models::StationActivity& source,
                                                             models::StationActivity& destination, bool withCollections)
{
    // The plain values are overwritten on each call, so copying them a second time onto the same
    // destination does no harm.
    destination.SetStation(source.Station());
    destination.SetProcess(source.Process());
    destination.SetActivation(source.Activation());
    destination.SetBehavior(source.Behavior());
    destination.SetDefectives(source.Defectives());
    destination.SetDispersion(source.Dispersion());
    destination.SetHeadcount(source.Headcount());
    destination.SetPosition(source.Position());
    destination.SetProduct(source.Product());
    destination.SetShowToolingActivities(source.ShowToolingActivities());
    destination.SetWorkerBehavior(source.WorkerBehavior());
    destination.SetWorktime(source.Worktime());
    // The collections are appended to, not replaced: asking for them twice on one destination
    // would double the entries. The tooling objects themselves are passed on, not cloned.
    if (withCollections) {
        // ToList gives a separate list to walk, so changes to the source's collection during the
        // loop cannot disturb it.
        for (const Ref<models::Assignee>& assignee : source.Assignments().ToList())
            destination.Assignments().Add(assignee);
        for (const Ref<models::ToolingActivity>& tooling : source.ToolingActivities().ToList())
            destination.ToolingActivities().Add(tooling);
    }
    return destination;
}

QString ActivityDialog::MakeStringStationActivity(const List<Ptr<models::ProductionProcess>>& productionProcesses)
{
    // Without a project the result is the two header lines alone.
    QStringList lines{StationActivityHeader1, StationActivityHeader2};
    if (!MyProject)
        return lines.join(Rules::LINE_BREAK);
    // Sorts a copy, so the project keeps its own order. The sort is stable, and activities of one
    // station come out in project order.
    List<Ref<models::StationActivity>> activities = MyProject->StationActivities().ToList();
    std::ranges::stable_sort(activities, [](const auto& a, const auto& b) {
        return CompareText(stationNameOf(*a).toStdString(), stationNameOf(*b).toStdString()) < 0;
    });
    for (const Ref<models::StationActivity>& activity : activities) {
        const models::Process* process = activity->Process().Get();
        // An activity is written if its process belongs to at least one of the given production
        // processes; null entries among them are passed over, as are activities without a process.
        const bool chosen = process && std::ranges::any_of(productionProcesses, [&](const auto& productionProcess) {
                                return productionProcess && productionProcess->Processes().Contains(process);
                            });
        if (!chosen)
            continue;
        const models::Station* station = activity->Station().Get();
        const models::Process* named = process->Original().Get();
        // Columns in order: 0 product, 1 station, 2 station description, 3 process, 4 process
        // name, 5 assignments, 6 headcount, 7 worker behaviour, 8 work time, 9 dispersion, 10
        // defectives, 11 position, 12 behaviour, 13 activation. Column 2 is there for the reader
        // of the text and is not read back; column 4 is used only to check column 3.
        lines << QStringList{activity->Product() ? Rules::Text(activity->Product()->Name()) : QString(),
                             station ? Rules::Text(station->Name()) : QString(),
                             station ? Rules::Text(station->Desc()) : QString(),
                             Rules::ProcessCell(*process),
                             Rules::Text(named->Name()),
                             GetAssignmentsValue(activity->Assignments()),
                             numberCell(activity->Headcount()),
                             Rules::Text(activity->WorkerBehavior()),
                             numberCell(activity->Worktime()),
                             ActivityNumbers::Text(activity->Dispersion()),
                             ActivityNumbers::Text(activity->Defectives()),
                             Rules::Text(activity->Position()),
                             Rules::EscapeBehavior(activity->Behavior()),
                             Rules::Text(activity->Activation())}
                     .join(Rules::COLUMN_SEPARATOR);
        // Tooling lines must follow their station line directly, because reading attaches them to
        // the last station line above.
        for (const Ref<models::ToolingActivity>& tooling : activity->ToolingActivities()) {
            const auto condition = StartConditionClip.find(tooling->Condition());
            const auto operation = ToolOperationClip.find(tooling->Operation());
            // The dash fills column 0, which is not read back. Columns 5 to 8 match those of a
            // station line, which lets setWorkerCells serve both kinds.
            lines << QStringList{QStringLiteral("-"),
                                 condition != StartConditionClip.end() ? condition->second : QString(),
                                 tooling->Tooling() ? Rules::Text(tooling->Tooling()->Name()) : QString(),
                                 ActivityNumbers::Text(tooling->Quantity()),
                                 operation != ToolOperationClip.end() ? operation->second : QString(),
                                 GetAssignmentsValue(tooling->Assignments()),
                                 numberCell(tooling->Headcount()),
                                 Rules::Text(tooling->WorkerBehavior()),
                                 numberCell(tooling->Worktime()),
                                 Rules::Text(tooling->Position()),
                                 Rules::EscapeBehavior(tooling->Behavior())}
                         .join(Rules::COLUMN_SEPARATOR);
        }
    }
    return lines.join(Rules::LINE_BREAK);
}

// Checks one line without changing anything: 0 means valid, 1 invalid. The setters rely on this
// check, since they look up names again without reporting a failed search.
int ActivityDialog::SingleCheckStationActivity(const QString& line, int position) const
{
    constexpr int VALID = 0;
    constexpr int INVALID = 1;
    if (!MyProject)
        return INVALID;
    const Rules rules(*MyProject);
    const QStringList cells = line.split(Rules::COLUMN_SEPARATOR);
    const auto integer = [](const QString& cell) { return ActivityNumbers::ReadInteger(cell).has_value(); };
    // The same test that buildStationActivities uses, so a line is checked as the kind it will be
    // built as.
    if (isStationRow(cells)) {
        if (!cells[0].isEmpty()) {
            // The model takes only a valid product, so a row naming another would fail half-way through the update.
            const Ptr<models::Product> product = rules.FindProduct(cells[0]);
            if (!product || !product->IsValid())
                return INVALID;
        }
        // The station is required and must exist in the project, whereas an empty product cell is
        // allowed.
        if (cells[1].isEmpty() || !rules.FindStation(cells[1]))
            return INVALID;
        const Ptr<models::Process> process = rules.FindProcess(cells[3]);
        // The process is found through column 3 and confirmed by its name in column 4, so a line
        // whose two cells disagree is refused.
        if (!process || cells[4] != Rules::Text(process->Name()))
            return INVALID;
        if (!cells[5].isEmpty() && !rules.AssignmentsResolve(cells[5]))
            return INVALID;
        if (!cells[6].isEmpty() && !integer(cells[6]))
            return INVALID;
        // An empty work time is valid and means none; a filled one must be a number from zero up.
        if (!cells[8].isEmpty() && !isDecimalFrom0(cells[8]))
            return INVALID;
        if (!cells[9].isEmpty() && !isDecimalFrom0(cells[9]))
            return INVALID;
        if (!cells[10].isEmpty()) {
            const std::optional<double> defectives = ActivityNumbers::ReadDecimal(cells[10]);
            // Both ends of the range are allowed: 100 passes and 101 does not.
            if (!defectives || *defectives < 0 || *defectives > 100)
                return INVALID;
        }
        if (!cells[11].isEmpty() && !Rules::IsWorkPosition(cells[11]))
            return INVALID;
        return VALID;
    }
    // A tooling line needs a station line above it. On the first line after the headers there can
    // be none, so it is refused there however well it is formed.
    if (cells.size() < TOOLING_ROW_CELLS || position == FIRST_DATA_LINE)
        return INVALID;
    const auto isText = [](const auto& clip, const QString& cell) {
        return std::ranges::any_of(clip, [&](const auto& entry) { return entry.second == cell; });
    };
    // The cell must be one of the texts that the writer takes from the same table; otherwise no
    // condition could be found for it later.
    if (!isText(StartConditionClip, cells[1]))
        return INVALID;
    // A tooling that the project lacks would be lost without a word.
    if (!cells[2].isEmpty() && !FindByName(MyProject->Assets().Toolings(), cells[2].toStdString()))
        return INVALID;
    // Unlike the headcount, the quantity may not be left empty.
    const std::optional<int> quantity = ActivityNumbers::ReadInteger(cells[3]);
    if (!quantity || *quantity < 0)
        return INVALID;
    if (!isText(ToolOperationClip, cells[4]))
        return INVALID;
    if (!cells[5].isEmpty() && !rules.AssignmentsResolve(cells[5]))
        return INVALID;
    if (!cells[6].isEmpty() && !integer(cells[6]))
        return INVALID;
    if (!cells[8].isEmpty() && !isDecimalFrom0(cells[8]))
        return INVALID;
    if (!cells[9].isEmpty() && !Rules::IsWorkPosition(cells[9]))
        return INVALID;
    return VALID;
}

// Fills a new activity from a checked line. It needs a project, and empty cells are skipped, so
// the activity keeps its starting value for them.
void ActivityDialog::SetStationActivityParam(models::StationActivity& activity, const QStringList& cells) const
{
    const Rules rules(*MyProject);
    // A column beyond the end of the line reads as empty and is thus skipped like an unfilled
    // cell.
    const auto cell = [&](int column) { return column < cells.size() ? cells[column] : QString(); };
    if (!cell(0).isEmpty())
        activity.SetProduct(rules.FindProduct(cell(0)));
    if (!cell(1).isEmpty())
        activity.SetStation(rules.FindStation(cell(1)));
    // Columns 2 and 4 are left out: the station and the process found by columns 1 and 3 bring
    // their own description and name.
    if (!cell(3).isEmpty())
        activity.SetProcess(rules.FindProcess(cell(3)));
    setWorkerCells(rules, activity, cell);
    if (!cell(9).isEmpty())
        activity.SetDispersion(ActivityNumbers::ReadDecimal(cell(9)).value_or(0));
    if (!cell(10).isEmpty())
        activity.SetDefectives(ActivityNumbers::ReadDecimal(cell(10)).value_or(0));
    if (!cell(11).isEmpty())
        activity.SetPosition(cell(11).toStdString());
    // Undoes the escaping that the writer applied to the behaviour text.
    if (!cell(12).isEmpty())
        activity.SetBehavior(Rules::UnescapeBehavior(cell(12)));
    if (!cell(13).isEmpty())
        activity.SetActivation(cell(13).toStdString());
}

// The tooling counterpart of SetStationActivityParam, with the same need for a project and the
// same skipping of empty cells.
void ActivityDialog::SetToolingActivityParam(models::ToolingActivity& activity, const QStringList& cells) const
{
    const Rules rules(*MyProject);
    const auto cell = [&](int column) { return column < cells.size() ? cells[column] : QString(); };
    if (!cell(1).isEmpty())
        for (const auto& [condition, text] : StartConditionClip)
            if (text == cell(1)) {
                activity.SetCondition(condition);
                break;
            }
    if (!cell(2).isEmpty())
        activity.SetTooling(FindByName(MyProject->Assets().Toolings(), cell(2).toStdString()));
    if (!cell(3).isEmpty())
        activity.SetQuantity(ActivityNumbers::ReadInteger(cell(3)).value_or(0));
    if (!cell(4).isEmpty())
        for (const auto& [operation, text] : ToolOperationClip)
            if (text == cell(4)) {
                activity.SetOperation(operation);
                break;
            }
    setWorkerCells(rules, activity, cell);
    if (!cell(9).isEmpty())
        activity.SetPosition(cell(9).toStdString());
    if (!cell(10).isEmpty())
        activity.SetBehavior(Rules::UnescapeBehavior(cell(10)));
}

bool ActivityDialog::isSkippedStationLine(const QString& line) const
{
    // Headers are skipped wherever they stand, so several copied blocks pasted one below the other
    // can be read as one text.
    return line == StationActivityHeader1 || line == StationActivityHeader2 || Rules::IsBlankLine(line);
}

// Builds activities that do not belong to the project and hands each one over when it is finished.
// For the lines station A, tooling, tooling, station B, the first call gets A with two toolings as
// B begins, and the call after the loop gets B with none.
void ActivityDialog::buildStationActivities(
    const QStringList& lines, const std::function<void(const Ref<models::StationActivity>&)>& complete) const
{
    Ref<models::StationActivity> current;
    for (const QString& line : lines) {
        if (isSkippedStationLine(line))
            continue;
        const QStringList cells = line.split(Rules::COLUMN_SEPARATOR);
        if (isStationRow(cells)) {
            // The next station line is the sign that the previous activity has all its toolings.
            if (current)
                complete(current);
            current = MakeRef<models::StationActivity>();
            SetStationActivityParam(*current, cells);
        } else if (cells.size() >= TOOLING_ROW_CELLS && current) {
            auto tooling = MakeRef<models::ToolingActivity>();
            SetToolingActivityParam(*tooling, cells);
            current->ToolingActivities().Add(tooling);
        }
    }
    // The last activity has no station line after it and would be lost without this call; with no
    // station line at all, nothing is handed over.
    if (current)
        complete(current);
}

// Runs the header test, the line tests and the question to the user in that order, and gives true
// only if all three succeed. The parameters are references, which a coroutine does not copy, so
// the caller must keep the lines and both functions alive until it has finished.
QCoro::Task<bool> ActivityDialog::checkClipboardLines(const QStringList& lines, bool headerAccepted,
                                                      const std::function<bool(const QString&)>& skipped,
                                                      const std::function<bool(const QString&, int)>& valid)
{
    if (!headerAccepted) {
        auto refusal = MsgDialog::SimpleDialog(this, QStringLiteral("BulkSettingViewer__Dialog_ClipboardError"));
        co_await Tasks::Guard(this, std::move(refusal));
        co_return false;
    }
    for (int at = 0; at < lines.size(); ++at) {
        // Checking stops at the first invalid line, so the user is told of one line at a time.
        if (skipped(lines[at]) || valid(lines[at], static_cast<int>(lines.indexOf(lines[at]))))
            continue;
        const QString message = Texts::Format(Texts::Get("ActivityDialog__DDButton_UpdateClipboard_InvalidError"),
                                              {QString::number(at + 1)});
        auto invalid = MsgDialog::SummaryDialog(this, message);
        co_await Tasks::Guard(this, std::move(invalid));
        co_return false;
    }
    auto question =
        MsgDialog::OkCancelDialogDefaultCancel(this, QStringLiteral("BulkSettingViewer__Dialog_UpdateChange"));
    const MsgDialog::Result answer = co_await Tasks::Guard(this, std::move(question));
    // Only an explicit Ok goes on; any other way of closing the dialog counts as a refusal.
    co_return answer == MsgDialog::Result::Ok;
}

QCoro::Task<bool> ActivityDialog::checkStationClipboard(const QStringList& lines)
{
    // Both headers must be the first two lines, with at least one more line after them. The size
    // is tested first, so a short text is not read past its end.
    const bool header = lines.size() >= 3 && lines[0] == StationActivityHeader1 && lines[1] == StationActivityHeader2;
    // Both functions are locals of this coroutine and stay alive while the check they are passed
    // to is awaited.
    const std::function<bool(const QString&)> skipped = [this](const QString& line) {
        return isSkippedStationLine(line);
    };
    const std::function<bool(const QString&, int)> valid = [this](const QString& line, int position) {
        return SingleCheckStationActivity(line, position) == 0;
    };
    co_return co_await Tasks::Guard(this, checkClipboardLines(lines, header, skipped, valid));
}

QCoro::Task<> ActivityDialog::reportClipboardCount(int count, bool removal)
{
    // Zero gets the same message for updates and removals.
    if (count == 0) {
        auto none =
            MsgDialog::SimpleDialog(this, QStringLiteral("ActivityDialog__DDButton_UpdateClipboard_NotUpdated"));
        co_await Tasks::Guard(this, std::move(none));
        co_return;
    }
    const QString pattern = removal ? Texts::Get("ActivityDialog__DDButton_RemoveClipboard_RemovedItems")
                                    : Texts::Get("ActivityDialog__DDButton_UpdateClipboard_UpdatedItems");
    auto summary = MsgDialog::SummaryDialog(this, Texts::Format(pattern, {QString::number(count)}));
    co_await Tasks::Guard(this, std::move(summary));
}

QCoro::Task<bool> ActivityDialog::UpdateStationActivity(std::optional<QString> text)
{
    // A missing text becomes a single empty line, which fails the header test, so the user sees
    // the clipboard error and the result is false.
    const QStringList lines = text.value_or(QString()).split(Rules::LINE_BREAK);
    auto checking = checkStationClipboard(lines);
    if (!co_await Tasks::Guard(this, std::move(checking)))
        co_return false;

    // Built only after the user has agreed, so the names are looked up in the project as it is at
    // that moment.
    List<Ref<models::StationActivity>> built;
    buildStationActivities(lines, [&](const Ref<models::StationActivity>& activity) { built.push_back(activity); });
    // Groups by station name and process id, in the order of their first activity.
    std::vector<List<Ref<models::StationActivity>>> groups;
    for (const Ref<models::StationActivity>& activity : built) {
        // Comparing with the first member is enough, because the members of a group agree in
        // station name and process id.
        const auto group = std::ranges::find_if(groups, [&](const auto& members) {
            return stationNameOf(*members.front()) == stationNameOf(*activity) &&
                   processIdOf(*members.front()) == processIdOf(*activity);
        });
        if (group != groups.end())
            group->push_back(activity);
        else
            groups.push_back({activity});
    }
    int count = 0;
    auto& projectActivities = MyProject->StationActivities();
    for (const List<Ref<models::StationActivity>>& group : groups) {
        // This list is taken before the group changes anything, so position j keeps its meaning
        // while the project's own list is altered.
        const List<Ref<models::StationActivity>> existing = projectActivities.Where([&](const auto& activity) {
            return stationNameOf(*activity) == stationNameOf(*group.front()) && activity->Station() &&
                   processIdOf(*activity) == processIdOf(*group.front());
        });
        // Pairs pasted and existing activities by position. With two existing and three pasted
        // ones, all different, the first two are replaced and the third is added, which counts 3.
        for (int j = 0; j < group.Count(); ++j) {
            const Ref<models::StationActivity>& activity = group[j];
            // An activity equal to any existing one of its group is left out and not counted, so
            // pasting an unchanged text reports no update.
            if (GetSameSatationActivity(*activity, existing, true))
                continue;
            if (j >= existing.Count()) {
                auto added = MakeRef<models::StationActivity>();
                // The plain values go in first, because the activity should know its station and
                // process when it joins the project. Its assignments and toolings are added by the
                // second copy, once it is a member.
                CopyStationActivity(*activity, *added, false);
                projectActivities.Add(added);
                CopyStationActivity(*activity, *added, true);
            } else {
                // The index is looked up anew by identity. Groups differ in station or process, so
                // their existing activities do not overlap and each is replaced at most once.
                projectActivities.Replace(projectActivities.IndexOf(existing[j].Get()), activity);
            }
            ++count;
        }
    }
    // The process lists are emptied before they are filled again from all activities, so replaced
    // ones leave no entries behind.
    ClearAllMyActivityList(projectActivities.ToList());
    for (const Ref<models::StationActivity>& activity : projectActivities)
        UpdateMyActivityList(*activity);
    auto reporting = reportClipboardCount(count, false);
    co_await Tasks::Guard(this, std::move(reporting));
    // True means that the user agreed and the update ran, even if nothing had to change.
    co_return true;
}

QCoro::Task<bool> ActivityDialog::RemoveStationActivity(std::optional<QString> text)
{
    const QStringList lines = text.value_or(QString()).split(Rules::LINE_BREAK);
    auto checking = checkStationClipboard(lines);
    if (!co_await Tasks::Guard(this, std::move(checking)))
        co_return false;
    int count = 0;
    // Each station line removes at most one activity, so two equal lines are needed to remove two.
    // Tooling lines are part of their station line here and remove nothing themselves.
    buildStationActivities(lines, [&](const Ref<models::StationActivity>& activity) {
        if (RemoveStationActivity(*activity))
            ++count;
    });
    auto reporting = reportClipboardCount(count, true);
    co_await Tasks::Guard(this, std::move(reporting));
    co_return true;
}

// Removes the first activity with the same station name and process id. The other values are not
// compared, so an activity edited since the text was copied is removed as well.
bool ActivityDialog::RemoveStationActivity(const models::StationActivity& activity)
{
    if (!MyProject)
        return false;
    auto& activities = MyProject->StationActivities();
    for (int at = 0; at < activities.Count(); ++at)
        if (activities[at]->Station() && sameStationAndProcess(*activities[at], activity)) {
            // Returns right after the removal, so the loop does not run on over shifted indexes.
            activities.RemoveAt(at);
            return true;
        }
    return false;
}

} // namespace quorvik::app
