/*
 * Moves transport activities to and from clipboard text, one row per CR-separated line. The export
 * builds the table rows of each production process and writes them as lines. Update and removal go
 * the other way: they split the text, await the check, turn each line into a fresh activity and
 * match it to existing ones by hop. The check has to come first, since the filling step looks up
 * the same cells without testing the results. Update edits the project's list, while removal works
 * through the drawn row lists and takes the stored activity along.
 */
#include "app/controls/tasks.h"
#include "app/production/activity_clipboard_rules.h"
#include "app/production/activity_dialog.h"
#include "app/production/ext_transport_activity.h"
#include "models/document/document.h"

#include <algorithm>

namespace quorvik::app {
// Named, since the waiting update keeps its values in its frame.
namespace transport_text {

using TransportRules = ActivityClipboardRules;

// Matches what transportLine writes: 2 cells for enabled and product, 4 pairs for stations and
// processes, and 5 from transfer time to behavior, so 2 + 8 + 5 = 15. Writer, check and
// SetTransportActivityParam address cells by position and must change together.
constexpr int TRANSPORT_ROW_CELLS = 15;

const QStringList& enabledTexts()
{
    // The match is exact, so "tRUE" fails the check. SetTransportActivityParam reads the first
    // three as true and anything else as false.
    static const QStringList texts{QStringLiteral("true"),  QStringLiteral("True"),  QStringLiteral("TRUE"),
                                   QStringLiteral("false"), QStringLiteral("False"), QStringLiteral("FALSE")};
    return texts;
}

/// The four ids that name a hop: station name, process id, next station name, next process id.
struct HopKey
{
    models::OptionalText station;
    models::OptionalText process;
    models::OptionalText nextStation;
    models::OptionalText nextProcess;

    // Two absent values compare equal, so hops that both lack a next station can still match.
    bool operator==(const HopKey&) const = default;
};

HopKey hopOf(const models::TransportActivity& activity)
{
    return {activity.Station() ? activity.Station()->Name() : std::nullopt,
            activity.Process() ? activity.Process()->Id() : std::nullopt,
            activity.NextStation() ? activity.NextStation()->Name() : std::nullopt,
            activity.NextProcess() ? activity.NextProcess()->Id() : std::nullopt};
}

/// The lines of a transport text: split at CR, each freed of the LF at its ends.
QStringList transportLines(const std::optional<QString>& text)
{
    // Missing text becomes one empty line, not an empty list. With CR LF breaks, "a\r\nb\r\n"
    // splits into "a", "\nb" and "\n", which the trimming turns into "a", "b" and "". An LF inside
    // a line stays.
    QStringList lines = text.value_or(QString()).split(QLatin1Char('\r'));
    for (QString& line : lines) {
        while (line.startsWith(QLatin1Char('\n')))
            line.remove(0, 1);
        while (line.endsWith(QLatin1Char('\n')))
            line.chop(1);
    }
    return lines;
}

/// Whether a transport text line is its header or blank and so skipped.
bool isSkippedTransportLine(const QString& line)
{
    // The header is skipped wherever it stands, not just on the first line.
    return line == ActivityDialog::TransportActivityHeader || TransportRules::IsBlankLine(line);
}

} // namespace transport_text

using namespace transport_text;

// Returns 0 for a row that may be applied and 1 for one that may not, so callers compare with 0
// and must not read it as a bool. Cells 3, 7, 13 and 14 are not tested, so any text passes there.
int ActivityDialog::SingleCheckTransportActivity(const QString& line) const
{
    constexpr int VALID = 0;
    constexpr int INVALID = 1;
    if (!MyProject)
        return INVALID;
    const TransportRules rules(*MyProject);
    const QStringList cells = line.split(TransportRules::COLUMN_SEPARATOR);
    // The size test comes first because all the indexing below relies on it. The split keeps empty
    // cells, so a row needs exactly 14 separators.
    if (cells.size() != TRANSPORT_ROW_CELLS || !enabledTexts().contains(cells[0]))
        return INVALID;
    if (!cells[1].isEmpty()) {
        // The model takes only a valid product, so a row naming another would fail half-way through the update.
        const Ptr<models::Product> product = rules.FindProduct(cells[1]);
        if (!product || !product->IsValid())
            return INVALID;
    }
    if (cells[2].isEmpty() || !rules.FindStation(cells[2]))
        return INVALID;
    // Cell 4 finds the process and cell 5 must repeat its name, so an id that now belongs to a
    // differently named process is refused. Cells 8 and 9 follow the same rule.
    const Ptr<models::Process> process = rules.FindProcess(cells[4]);
    if (!process || cells[5] != TransportRules::Text(process->Name()))
        return INVALID;
    if (cells[6].isEmpty() || !rules.FindStation(cells[6]))
        return INVALID;
    const Ptr<models::Process> next = rules.FindProcess(cells[8]);
    if (!next || cells[9] != TransportRules::Text(next->Name()))
        return INVALID;
    if (!cells[10].isEmpty()) {
        // An empty cell means that no time is given; otherwise 0 passes and -1 fails.
        const std::optional<double> time = ActivityNumbers::ReadDecimal(cells[10]);
        if (!time || *time < 0)
            return INVALID;
    }
    if (!cells[11].isEmpty() && !rules.AssignmentsResolve(cells[11]))
        return INVALID;
    // Headcount is either left out or exactly "1"; "0", "2" and "01" are all refused.
    if (!cells[12].isEmpty() && cells[12] != QStringLiteral("1"))
        return INVALID;
    return VALID;
}

// Expects cells that SingleCheckTransportActivity has accepted, and a project, which is
// dereferenced at once. Except for the enabled flag and the assignments, an empty cell skips its
// setter, so the activity keeps the value it was made with. Cells 3, 5, 7 and 9 only describe what
// their neighbours identify and are not read.
void ActivityDialog::SetTransportActivityParam(models::TransportActivity& activity, const QStringList& cells) const
{
    const TransportRules rules(*MyProject);
    // A column past the end reads as an empty cell, so a short row does not index out of range.
    const auto cell = [&](int column) { return column < cells.size() ? cells[column] : QString(); };
    activity.SetEnabled(cell(0) == QStringLiteral("true") || cell(0) == QStringLiteral("True") ||
                        cell(0) == QStringLiteral("TRUE"));
    if (!cell(1).isEmpty())
        activity.SetProduct(rules.FindProduct(cell(1)));
    if (!cell(2).isEmpty())
        activity.SetStation(rules.FindStation(cell(2)));
    if (!cell(4).isEmpty())
        activity.SetProcess(rules.FindProcess(cell(4)));
    if (!cell(6).isEmpty())
        activity.SetNextStation(rules.FindStation(cell(6)));
    if (!cell(8).isEmpty())
        activity.SetNextProcess(rules.FindProcess(cell(8)));
    if (!cell(10).isEmpty())
        activity.SetTransferTime(ActivityNumbers::ReadDecimal(cell(10)));
    rules.ApplyAssignments(cell(11), activity.Assignments());
    if (!cell(12).isEmpty())
        activity.SetHeadcount(ActivityNumbers::ReadInteger(cell(12)));
    if (!cell(13).isEmpty())
        activity.SetWorkerBehavior(cell(13).toStdString());
    if (!cell(14).isEmpty())
        activity.SetBehavior(TransportRules::UnescapeBehavior(cell(14)));
}

// Leaves the hop out of the comparison, so a match means something only between activities of one
// hop. UpdateTransportActivity sees to that by passing only stored activities with the group's
// key.
bool ActivityDialog::IsSameTransportActivity(const models::TransportActivity& a, const models::TransportActivity& b)
{
    return a.Enabled() == b.Enabled() && a.Product() == b.Product() &&
           TransportRules::IsSameAssignments(a.Assignments(), b.Assignments()) &&
           a.TransferTime() == b.TransferTime() && a.Headcount() == b.Headcount() &&
           TransportRules::IsSameString(a.WorkerBehavior(), b.WorkerBehavior()) && a.Behavior() == b.Behavior();
}

Ptr<models::TransportActivity>
ActivityDialog::GetSameTransportActivity(const models::TransportActivity& target,
                                         const List<Ref<models::TransportActivity>>& list)
{
    for (const Ref<models::TransportActivity>& candidate : list)
        if (IsSameTransportActivity(target, *candidate))
            return candidate.Get();
    return nullptr;
}

// Both parameters are references, so the caller must keep them alive until this coroutine ends.
// Update and removal do so by holding text and lines in their own frames while they await it.
QCoro::Task<bool> ActivityDialog::checkTransportClipboard(const std::optional<QString>& text, const QStringList& lines)
{
    // The first piece comes from the raw text, before any LF is trimmed. The header alone is one
    // line and gives false; the header followed by a CR makes two lines and gives true.
    const bool header =
        lines.size() >= 2 && text.value_or(QString()).split(QLatin1Char('\r')).front() == TransportActivityHeader;
    const std::function<bool(const QString&)> skipped = [](const QString& line) {
        return isSkippedTransportLine(line);
    };
    const std::function<bool(const QString&, int)> valid = [this](const QString& line, int) {
        return SingleCheckTransportActivity(line) == 0;
    };
    co_return co_await Tasks::Guard(this, checkClipboardLines(lines, header, skipped, valid));
}

QCoro::Task<bool> ActivityDialog::UpdateTransportActivity(std::optional<QString> text)
{
    const QStringList lines = transportLines(text);
    auto checking = checkTransportClipboard(text, lines);
    if (!co_await Tasks::Guard(this, std::move(checking)))
        co_return false;

    // Rows are gathered by hop before the project is touched, because a row's position within its
    // group decides which stored activity it is paired with. Each group is created with one
    // member, so front() is valid.
    std::vector<List<Ref<models::TransportActivity>>> groups;
    for (const QString& line : lines) {
        if (isSkippedTransportLine(line))
            continue;
        auto activity = MakeRef<models::TransportActivity>();
        SetTransportActivityParam(*activity, line.split(TransportRules::COLUMN_SEPARATOR));
        const auto group = std::ranges::find_if(
            groups, [&](const auto& members) { return hopOf(*members.front()) == hopOf(*activity); });
        if (group != groups.end())
            group->push_back(activity);
        else
            groups.push_back({activity});
    }
    int count = 0;
    auto& projectActivities = MyProject->TransportActivities();
    for (const List<Ref<models::TransportActivity>>& group : groups) {
        const HopKey key = hopOf(*group.front());
        // Gathered once per group, before its edits, so activities added below do not disturb the
        // pairing by j.
        const List<Ref<models::TransportActivity>> existing =
            projectActivities.Where([&](const auto& activity) { return hopOf(*activity) == key; });
        for (int j = 0; j < group.Count(); ++j) {
            // A row whose values are already stored anywhere in its hop changes nothing and is not
            // counted.
            if (GetSameTransportActivity(*group[j], existing))
                continue;
            // The row at j replaces the stored activity at j, and rows beyond the stored ones are
            // added. With one stored activity and two differing rows, j = 0 replaces, j = 1 adds
            // and count ends at 2. IndexOf is needed because j counts within the hop, not within
            // the project's list.
            if (j >= existing.Count())
                projectActivities.Add(group[j]);
            else
                projectActivities.Replace(projectActivities.IndexOf(existing[j].Get()), group[j]);
            ++count;
        }
    }
    auto reporting = reportClipboardCount(count, false);
    co_await Tasks::Guard(this, std::move(reporting));
    co_return true;
}

QString ActivityDialog::transportLine(const ExtTransportActivity& row)
{
    // A missing station still gives two empty cells; without them every later column would shift
    // left.
    const auto stationCells = [](const Ptr<models::Station>& station) {
        return station ? QStringList{TransportRules::Text(station->Name()), TransportRules::Text(station->Desc())}
                       : QStringList{QString(), QString()};
    };
    const auto processCells = [](const Ptr<models::Process>& process) {
        return process ? QStringList{TransportRules::ProcessCell(*process),
                                     TransportRules::Text(process->Original()->Name())}
                       : QStringList{QString(), QString()};
    };
    QStringList cells{row.Enabled ? QStringLiteral("True") : QStringLiteral("False"),
                      row.Product ? TransportRules::Text(row.Product->Name()) : QString()};
    cells << stationCells(row.Station) << processCells(row.Process) << stationCells(row.NextStation)
          << processCells(row.NextProcess);
    // EscapeBehavior is the counterpart of the UnescapeBehavior call in SetTransportActivityParam,
    // so the two must stay in step.
    cells << (row.TransferTime ? ActivityNumbers::Text(*row.TransferTime) : QString())
          << GetAssignmentsValue(row.Assignments) << (row.Headcount ? ActivityNumbers::Text(*row.Headcount) : QString())
          << TransportRules::Text(row.WorkerBehavior) << TransportRules::EscapeBehavior(row.Behavior);
    return cells.join(TransportRules::COLUMN_SEPARATOR);
}

QString ActivityDialog::MakeStringTransportActivity(const List<Ptr<models::ProductionProcess>>& productionProcesses)
{
    QStringList lines{TransportActivityHeader};
    if (MyProject)
        for (const Ptr<models::ProductionProcess>& productionProcess : productionProcesses) {
            if (!productionProcess)
                continue;
            // The rows as the table builds them, placeholders included, in the order they are built.
            TransportRows rows;
            // Both lists start empty for each production process and go through both calls. The
            // second call needs the number returned by the first, so the order is fixed.
            TransportRows hops;
            const int next =
                createTransportActivityList(MyProject->TransportActivities(), 0, *productionProcess, rows, hops);
            CreateDummyTransportActivity({}, MyProject->StationActivities(), next, *productionProcess, rows, hops);
            for (const std::shared_ptr<ExtTransportActivity>& row : rows)
                lines << transportLine(*row);
        }
    return lines.join(TransportRules::LINE_BREAK);
}

// Changes nothing: it is the row counterpart of IsSameTransportActivity and likewise ignores the
// hop, which the caller has matched beforehand.
bool ActivityDialog::CheckUpdateTransportActivity2(const models::TransportActivity& activity,
                                                   const ExtTransportActivity& row)
{
    return activity.Enabled() == row.Enabled && activity.Product() == row.Product &&
           TransportRules::IsSameAssignments(&activity.Assignments().Items(), &row.Assignments) &&
           activity.TransferTime() == row.TransferTime && activity.Headcount() == row.Headcount &&
           TransportRules::IsSameString(activity.WorkerBehavior(), row.WorkerBehavior) &&
           activity.Behavior() == row.Behavior;
}

QCoro::Task<bool> ActivityDialog::RemoveTransportActivity(std::optional<QString> text)
{
    const QStringList lines = transportLines(text);
    auto checking = checkTransportClipboard(text, lines);
    if (!co_await Tasks::Guard(this, std::move(checking)))
        co_return false;

    // The row lists of every production process drawn so far; a list that is also the one shown loses its rows
    // there too.
    std::vector<int> drawn;
    for (const auto& entry : TransportActivityListDic)
        drawn.push_back(entry.first);
    int count = 0;
    for (const QString& line : lines) {
        if (isSkippedTransportLine(line))
            continue;
        // Serves only for comparison and is never added to the project.
        auto built = MakeRef<models::TransportActivity>();
        SetTransportActivityParam(*built, line.split(TransportRules::COLUMN_SEPARATOR));
        const HopKey key = hopOf(*built);
        for (int position : drawn) {
            TransportRows& rows = TransportActivityListDic[position];
            const auto row = std::ranges::find_if(rows, [&](const std::shared_ptr<ExtTransportActivity>& candidate) {
                // Stations are compared by name because that is what a clipboard line carries;
                // ExtTransportActivity::SameHop uses station ids instead.
                return HopKey{candidate->Station ? candidate->Station->Name() : std::nullopt, candidate->processId(),
                              candidate->NextStation ? candidate->NextStation->Name() : std::nullopt,
                              candidate->nextProcessId()} == key;
            });
            // The values must match as well as the hop, so a row edited since it was copied stays.
            // On a mismatch the next drawn list is tried.
            if (row == rows.end() || !CheckUpdateTransportActivity2(*built, **row))
                continue;
            // Keeps the row alive, since erasing invalidates the iterator while the row is still
            // needed for the shown list and its stored activity.
            const std::shared_ptr<ExtTransportActivity> removed = *row;
            rows.erase(row);
            std::erase(TransportActivityList, removed);
            // A row with no stored activity behind it leaves only the lists.
            if (removed->originalActivity)
                MyProject->TransportActivities().Remove(removed->originalActivity.Get());
            ++count;
            // One line removes at most one row, so removing two equal rows takes two equal lines.
            break;
        }
    }
    ShowTransportActivityList();
    auto reporting = reportClipboardCount(count, true);
    co_await Tasks::Guard(this, std::move(reporting));
    co_return true;
}

} // namespace quorvik::app
