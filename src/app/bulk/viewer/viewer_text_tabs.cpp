/*
 * Turns model objects into the fields of tab-separated text and resolves edited fields back into
 * numbers and model objects. SplitLines gives the lines that DataLinePositions filters, Fields
 * cuts one line at its tabs, and the lookups and number checks take single fields. Lookups compare
 * names exactly and give null when none fits; the writers give empty text for a missing object or
 * value. Only assign changes the project, and it skips unknown names silently, so AssignmentsHold
 * has to be asked beforehand if they matter.
 */
#include "app/bulk/viewer/viewer_text_tabs.h"

#include "app/bulk/viewer/viewer_text_tabs_fields.h"

#include "app/controls/input_text.h"

#include <QRegularExpression>

namespace quorvik::app::ViewerTextTabs {

namespace {

// Written for a member with no name, so that its piece between the backslashes is not blank.
const QString EMPTY_MEMBER = QStringLiteral("EMPTY");

} // namespace

QString text(const OptionalText& value)
{
    // An unset name and an empty one both come out as empty text.
    return QString::fromStdString(value.value_or(""));
}

std::string plain(const QString& value)
{
    return value.toStdString();
}

/// A field, or the empty text beyond the last one.
QString field(const QStringList& fields, int position)
{
    return fields.value(position);
}

/// Optional sign and digits, with blanks around.
std::optional<long long> wholeNumber(const QString& value)
{
    static const QRegularExpression whole(QStringLiteral(R"(^\s*[+-]?\d+\s*$)"));
    if (!whole.match(value).hasMatch())
        return std::nullopt;
    bool ok = false;
    const long long number = value.trimmed().toLongLong(&ok);
    // Digits beyond 64 bits pass the pattern but fail the conversion, and so give no number
    // either.
    return ok ? std::optional(number) : std::nullopt;
}

std::optional<int> wholeInt(const QString& value)
{
    const auto number = wholeNumber(value);
    // The range is tested on the wide number before the cast, which would otherwise change the
    // value: 3000000000 is a whole number but gives no int.
    if (!number || *number < INT32_MIN || *number > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(*number);
}

bool wholeNotBelowZero(const QString& value)
{
    const auto number = wholeInt(value);
    // Empty text and "-1" fail, while "0" and " +5 " pass.
    return number && *number >= 0;
}

/// The product a goal, order or activity may take: listed in the masters and not marked invalid, since the
/// product setters refuse any other, and a refusal after the old objects were removed would lose them.
Ptr<models::Product> productNamed(const models::Project& project, const QString& name)
{
    for (const Ref<models::Product>& product : project.Masters().Products())
        if (product->Name() == plain(name))
            return product->IsValid() ? product.Get() : Ptr<models::Product>();
    return nullptr;
}

Ptr<models::Station> stationNamed(const models::Project& project, const QString& name)
{
    if (project.Layouts().IsEmpty() || name.isEmpty())
        return nullptr;
    // Only the first layout is searched, so a station that stands in another layout alone is not
    // found.
    for (const Ref<models::Station>& station : project.Layouts().front()->Stations())
        if (station->Name() == plain(name))
            return station.Get();
    return nullptr;
}

Ptr<models::Process> processNamed(const models::ProductionProcess& productionProcess, const QString& name)
{
    for (const Ref<models::Process>& process : productionProcess.Processes())
        if (process->Name() == plain(name))
            return process.Get();
    return nullptr;
}

/// The production process's name, a colon and the process's position in it.
QString processId(Ptr<models::Process> process)
{
    if (!process)
        return {};
    const Ptr<models::ProductionProcess> parent = process->Parent();
    if (!parent)
        return {};
    return text(parent->Name()) + QLatin1Char(':') + QString::number(parent->Processes().IndexOf(process.Get()));
}

QString stationName(Ptr<models::Station> station)
{
    return station ? text(station->Name()) : QString();
}

QString stationDesc(Ptr<models::Station> station)
{
    return station ? text(station->Desc()) : QString();
}

QString processName(Ptr<models::Process> process)
{
    return process ? text(process->Name()) : QString();
}

/// The four fields that place an activity: its station's name and description, its process's id and name.
QStringList placeFields(Ptr<models::Station> station, Ptr<models::Process> process)
{
    // A missing station or process still yields its two blank fields, so the list has four entries
    // in any case and later columns do not shift.
    return {stationName(station), stationDesc(station), processId(process), processName(process)};
}

QString productName(Ptr<models::Product> product)
{
    return product ? text(product->Name()) : QString();
}

QString optionalInt(std::optional<int> value)
{
    // Zero is written as 0; only an unset value leaves the field blank.
    return value ? QString::number(*value) : QString();
}

QString optionalReal(std::optional<double> value)
{
    return value ? LocaleDoubleText(*value) : QString();
}

// Adds the assignees named in a backslash-separated list to those the activity already has;
// nothing is cleared first.
void assign(const models::Project& project, models::Activity& activity, const QString& value)
{
    if (value.isEmpty())
        return;
    for (const QString& piece : value.split(QLatin1Char('\\'))) {
        const std::string name = plain(piece);
        for (const Ref<models::Member>& member : project.Assets().Members())
            if (member->Name() == name) {
                activity.Assignments().Add(member);
                // Leaves the member loop only. The groups are searched as well, so a name shared
                // by a member and a group assigns both.
                break;
            }
        for (const Ref<models::WorkingHourGroup>& group : project.Masters().WorkingHourGroups())
            if (group->Name() == name) {
                activity.Assignments().Add(group);
                break;
            }
    }
}

bool isOwnProcess(Ptr<models::Process> process, const models::ProductionProcess& productionProcess)
{
    // Compares the parent by identity, not by name, so a process of a namesake production process
    // does not count.
    return process && process->Parent().Get() == &productionProcess;
}

QString joinLines(const QStringList& lines)
{
    return lines.join(QString::fromLatin1(LINE_END));
}

QStringList SplitLines(const QString& edited)
{
    QString normal = edited;
    // The pair has to go first: replacing single carriage returns before it would turn "a\r\nb"
    // into three lines with a blank one between, and shift the positions of all that follow.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return normal.split(QLatin1Char('\n'));
}

List<int> DataLinePositions(const QStringList& lines, int headerLines)
{
    List<int> positions;
    for (int position = 0; position < lines.size(); ++position) {
        // Looks up the first line with the same text, so a header repeated further down is skipped
        // too. With one header line, H, a, H, b gives positions 1 and 3, and equal data lines are
        // all kept.
        if (lines.indexOf(lines[position]) < headerLines)
            continue;
        QString content = lines[position];
        // Tabs are removed from a copy just for this test: a line of tabs alone counts as empty,
        // one with a space does not.
        content.remove(QLatin1Char('\t'));
        if (content.isEmpty())
            continue;
        positions.push_back(position);
    }
    return positions;
}

QStringList Fields(const QString& line)
{
    // Empty fields are kept, so a field's index is its column: "a", two tabs and "b" give three
    // fields.
    return line.split(QLatin1Char('\t'));
}

// Joins the names in list order, so a member Ann and a group Night give Ann\Night, the form that
// assign and AssignmentsHold split again.
QString GetAssignmentsValue(const List<Ref<models::Assignee>>& assignments)
{
    QStringList names;
    for (const Ref<models::Assignee>& assignee : assignments) {
        if (const auto* member = dynamic_cast<const models::Member*>(assignee.Get())) {
            const QString name = text(member->Name());
            names << (name.isEmpty() ? EMPTY_MEMBER : name);
        } else if (const auto* group = dynamic_cast<const models::WorkingHourGroup*>(assignee.Get())) {
            names << text(group->Name());
        }
    }
    return names.join(QLatin1Char('\\'));
}

bool AssignmentsHold(const models::Project& project, const QString& value)
{
    // Blank means nobody is assigned, which is valid. Without this exit the split would give one
    // empty name to look up.
    if (value.isEmpty())
        return true;
    for (const QString& piece : value.split(QLatin1Char('\\'))) {
        const std::string name = plain(piece);
        const bool member = std::ranges::any_of(project.Assets().Members(),
                                                [&](const Ref<models::Member>& one) { return one->Name() == name; });
        const bool group =
            std::ranges::any_of(project.Masters().WorkingHourGroups(),
                                [&](const Ref<models::WorkingHourGroup>& one) { return one->Name() == name; });
        // One unknown name fails the whole value. A trailing backslash adds an empty piece, which
        // has to match a name like the others.
        if (!member && !group)
            return false;
    }
    return true;
}

} // namespace quorvik::app::ViewerTextTabs
