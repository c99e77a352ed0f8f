#include "app/bulk/viewer/viewer_text_tabs.h"

#include "app/bulk/viewer/bulk_setting_viewer_dialog.h"
#include "app/controls/input_text.h"
#include "models/document/document.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

namespace quorvik::app::ViewerTextTabs {

using models::OptionalText;

namespace {

constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
constexpr std::int64_t SECONDS_PER_DAY = 86'400;
constexpr int TRANSPORT_FIELDS = 15;
constexpr int STATION_FIELDS = 14;
constexpr int TOOLING_FIELDS = 11;
constexpr int ORDER_FIELDS = 7;
/// The first line after the two header lines of the station-activity text.
constexpr int FIRST_STATION_DATA_LINE = 2;
const QString EMPTY_MEMBER = QStringLiteral("EMPTY");

QString text(const OptionalText& value)
{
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
    return ok ? std::optional(number) : std::nullopt;
}

std::optional<int> wholeInt(const QString& value)
{
    const auto number = wholeNumber(value);
    if (!number || *number < INT32_MIN || *number > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(*number);
}

bool wholeNotBelowZero(const QString& value)
{
    const auto number = wholeInt(value);
    return number && *number >= 0;
}

std::optional<double> realNumber(const QString& value)
{
    return ParseLocaleDouble(value.trimmed());
}

bool realNotBelowZero(const QString& value)
{
    const auto number = realNumber(value);
    return number && *number >= 0;
}

/// Empty, or two numbers separated by one comma.
bool positionHolds(const QString& value)
{
    if (value.isEmpty())
        return true;
    const QStringList parts = value.split(QLatin1Char(','));
    return parts.size() == 2 && realNumber(parts[0]) && realNumber(parts[1]);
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

Ptr<models::Tooling> toolingNamed(const models::Project& project, const QString& name)
{
    for (const Ref<models::Tooling>& tooling : project.Assets().Toolings())
        if (tooling->Name() == plain(name))
            return tooling.Get();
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
    return {stationName(station), stationDesc(station), processId(process), processName(process)};
}

QString productName(Ptr<models::Product> product)
{
    return product ? text(product->Name()) : QString();
}

QString optionalInt(std::optional<int> value)
{
    return value ? QString::number(*value) : QString();
}

QString optionalReal(std::optional<double> value)
{
    return value ? LocaleDoubleText(*value) : QString();
}

/// Sets a text member only from a field that is not empty.
template <class Setter>
void setText(const QString& value, Setter set)
{
    if (!value.isEmpty())
        set(OptionalText(plain(value)));
}

void assign(const models::Project& project, models::Activity& activity, const QString& value)
{
    if (value.isEmpty())
        return;
    for (const QString& piece : value.split(QLatin1Char('\\'))) {
        const std::string name = plain(piece);
        for (const Ref<models::Member>& member : project.Assets().Members())
            if (member->Name() == name) {
                activity.Assignments().Add(member);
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
    return process && process->Parent().Get() == &productionProcess;
}

/// The station activities that carry out a process at a station.
List<Ptr<models::StationActivity>> stationActivitiesOf(const models::Project& project, const models::Process& process)
{
    List<Ptr<models::StationActivity>> found;
    for (const Ref<models::StationActivity>& activity : project.StationActivities())
        if (activity->Process().Get() == &process && activity->Station())
            found.push_back(activity.Get());
    return found;
}

QString joinLines(const QStringList& lines)
{
    return lines.join(QString::fromLatin1(LINE_END));
}

} // namespace

QStringList SplitLines(const QString& edited)
{
    QString normal = edited;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return normal.split(QLatin1Char('\n'));
}

List<int> DataLinePositions(const QStringList& lines, int headerLines)
{
    List<int> positions;
    for (int position = 0; position < lines.size(); ++position) {
        if (lines.indexOf(lines[position]) < headerLines)
            continue;
        QString content = lines[position];
        content.remove(QLatin1Char('\t'));
        if (content.isEmpty())
            continue;
        positions.push_back(position);
    }
    return positions;
}

QStringList Fields(const QString& line)
{
    return line.split(QLatin1Char('\t'));
}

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
    if (value.isEmpty())
        return true;
    for (const QString& piece : value.split(QLatin1Char('\\'))) {
        const std::string name = plain(piece);
        const bool member = std::ranges::any_of(project.Assets().Members(),
                                                [&](const Ref<models::Member>& one) { return one->Name() == name; });
        const bool group =
            std::ranges::any_of(project.Masters().WorkingHourGroups(),
                                [&](const Ref<models::WorkingHourGroup>& one) { return one->Name() == name; });
        if (!member && !group)
            return false;
    }
    return true;
}

// Transport activities

QString TransportActivityText(const models::Project& project, Ptr<models::ProductionProcess> productionProcess)
{
    QStringList lines{BulkSettingViewerTexts::TransportActivityHeader};
    if (productionProcess) {
        List<Ptr<models::TransportActivity>> shown;
        for (const Ref<models::TransportActivity>& activity : project.TransportActivities())
            if (isOwnProcess(activity->Process(), *productionProcess))
                shown.push_back(activity.Get());
        for (const Ptr<models::TransportActivity>& activity : shown) {
            lines << (QStringList{activity->Enabled() ? QStringLiteral("True") : QStringLiteral("False"),
                                  productName(activity->Product())} +
                      placeFields(activity->Station(), activity->Process()) +
                      placeFields(activity->NextStation(), activity->NextProcess()) +
                      QStringList{optionalReal(activity->TransferTime()),
                                  GetAssignmentsValue(activity->Assignments().Items()),
                                  optionalInt(activity->Headcount()), text(activity->WorkerBehavior()),
                                  text(activity->Behavior())})
                         .join(QLatin1Char('\t'));
        }
        // A hop between two station activities without a transport activity gets a line to fill in.
        for (const Ref<models::Process>& process : productionProcess->Processes()) {
            for (const Ptr<models::StationActivity>& from : stationActivitiesOf(project, *process)) {
                for (const Ref<models::InOut>& output : process->Outputs()) {
                    const Ptr<models::Process> destination = output->Destination();
                    if (!destination)
                        continue;
                    for (const Ptr<models::StationActivity>& to : stationActivitiesOf(project, *destination)) {
                        if (to->Station().Get() == from->Station().Get())
                            continue;
                        const bool covered = std::ranges::any_of(shown, [&](const Ptr<models::TransportActivity>& a) {
                            return a->Process() && a->Station() && a->NextProcess() && a->NextStation() &&
                                   a->Process().Get() == from->Process().Get() &&
                                   a->Station().Get() == from->Station().Get() &&
                                   a->NextProcess().Get() == to->Process().Get() &&
                                   a->NextStation().Get() == to->Station().Get();
                        });
                        if (covered)
                            continue;
                        lines << QStringLiteral("true\t\t") +
                                     (placeFields(from->Station(), from->Process()) +
                                      placeFields(to->Station(), to->Process()))
                                         .join(QLatin1Char('\t')) +
                                     QStringLiteral("\t\t\t\t\t");
                    }
                }
            }
        }
    }
    return joinLines(lines);
}

bool SingleCheckTransportActivity(const models::Project& project, Ptr<models::ProductionProcess> productionProcess,
                                  const QString& line)
{
    const QStringList fields = Fields(line);
    if (fields.size() != TRANSPORT_FIELDS)
        return false;
    if (!ParseBoolText(fields[0]))
        return false;
    if (!fields[1].isEmpty() && !productNamed(project, fields[1]))
        return false;
    if (!stationNamed(project, fields[2]))
        return false;
    if (!productionProcess || !processNamed(*productionProcess, fields[5]))
        return false;
    if (!stationNamed(project, fields[6]))
        return false;
    if (!processNamed(*productionProcess, fields[9]))
        return false;
    if (!fields[10].isEmpty() && !wholeNumber(fields[10]))
        return false;
    if (!AssignmentsHold(project, fields[11]))
        return false;
    return fields[12].isEmpty() || fields[12] == QLatin1String("1");
}

void SetTransportActivityParam(const models::Project& project, models::TransportActivity& activity,
                               const QStringList& fields, const models::ProductionProcess& productionProcess)
{
    activity.SetEnabled(ParseBoolText(field(fields, 0)).value_or(true));
    if (!field(fields, 1).isEmpty())
        activity.SetProduct(productNamed(project, fields[1]));
    activity.SetStation(stationNamed(project, field(fields, 2)));
    if (!field(fields, 5).isEmpty())
        activity.SetProcess(processNamed(productionProcess, fields[5]));
    activity.SetNextStation(stationNamed(project, field(fields, 6)));
    if (!field(fields, 9).isEmpty())
        activity.SetNextProcess(processNamed(productionProcess, fields[9]));
    if (const auto transfer = wholeNumber(field(fields, 10)))
        activity.SetTransferTime(static_cast<double>(*transfer));
    assign(project, activity, field(fields, 11));
    if (const auto headcount = wholeInt(field(fields, 12)))
        activity.SetHeadcount(*headcount);
    setText(field(fields, 13), [&](OptionalText value) { activity.SetWorkerBehavior(std::move(value)); });
    setText(field(fields, 14), [&](OptionalText value) { activity.SetBehavior(std::move(value)); });
}

// Station activities

QString StationActivityText(const models::Project& project, Ptr<models::ProductionProcess> productionProcess,
                            const ConditionTexts& conditions, const OperationTexts& operations)
{
    QStringList lines{BulkSettingViewerTexts::StationActivityHeader1, BulkSettingViewerTexts::StationActivityHeader2};
    if (productionProcess) {
        for (const Ref<models::StationActivity>& activity : project.StationActivities()) {
            if (!isOwnProcess(activity->Process(), *productionProcess))
                continue;
            lines << (QStringList{productName(activity->Product())} +
                      placeFields(activity->Station(), activity->Process()) +
                      QStringList{GetAssignmentsValue(activity->Assignments().Items()),
                                  optionalInt(activity->Headcount()), text(activity->WorkerBehavior()),
                                  optionalReal(activity->Worktime()), LocaleDoubleText(activity->Dispersion()),
                                  LocaleDoubleText(activity->Defectives()), text(activity->Position()),
                                  text(activity->Behavior()), text(activity->Activation())})
                         .join(QLatin1Char('\t'));
            for (const Ref<models::ToolingActivity>& tooling : activity->ToolingActivities()) {
                const auto condition = conditions.find(tooling->Condition());
                const auto operation = operations.find(tooling->Operation());
                lines << QStringList{QStringLiteral("-"),
                                     condition == conditions.end() ? QString() : condition->second,
                                     tooling->Tooling() ? text(tooling->Tooling()->Name()) : QString(),
                                     QString::number(tooling->Quantity()),
                                     operation == operations.end() ? QString() : operation->second,
                                     GetAssignmentsValue(tooling->Assignments().Items()),
                                     optionalInt(tooling->Headcount()),
                                     text(tooling->WorkerBehavior()),
                                     optionalReal(tooling->Worktime()),
                                     text(tooling->Position()),
                                     text(tooling->Behavior())}
                             .join(QLatin1Char('\t'));
            }
        }
    }
    return joinLines(lines);
}

bool IsStationActivityLine(const QStringList& fields)
{
    return fields.size() >= STATION_FIELDS && wholeNumber(fields[9]) && wholeNumber(fields[10]);
}

bool SingleCheckStationActivity(const models::Project& project, Ptr<models::ProductionProcess> productionProcess,
                                const QString& line, int index, const ConditionTexts& conditions,
                                const OperationTexts& operations)
{
    const QStringList fields = Fields(line);
    const auto optionalWhole = [](const QString& value) { return value.isEmpty() || wholeNumber(value); };
    const auto optionalTime = [](const QString& value) { return value.isEmpty() || realNotBelowZero(value); };
    if (IsStationActivityLine(fields)) {
        if (!fields[0].isEmpty() && !productNamed(project, fields[0]))
            return false;
        if (!stationNamed(project, fields[1]))
            return false;
        if (!productionProcess || !processNamed(*productionProcess, fields[4]))
            return false;
        return AssignmentsHold(project, fields[5]) && optionalWhole(fields[6]) && optionalTime(fields[8]) &&
               wholeNotBelowZero(fields[9]) && wholeNotBelowZero(fields[10]) && positionHolds(fields[11]);
    }
    if (fields.size() < TOOLING_FIELDS || index == FIRST_STATION_DATA_LINE)
        return false;
    const bool condition =
        std::ranges::any_of(conditions, [&](const auto& entry) { return entry.second == fields[1]; });
    const bool operation =
        std::ranges::any_of(operations, [&](const auto& entry) { return entry.second == fields[4]; });
    return condition && toolingNamed(project, fields[2]) && wholeNotBelowZero(fields[3]) && operation &&
           AssignmentsHold(project, fields[5]) && optionalWhole(fields[6]) && optionalTime(fields[8]) &&
           positionHolds(fields[9]);
}

void SetStationActivityParam(const models::Project& project, models::StationActivity& activity,
                             const QStringList& fields, const models::ProductionProcess& productionProcess)
{
    if (!field(fields, 0).isEmpty())
        activity.SetProduct(productNamed(project, fields[0]));
    activity.SetStation(stationNamed(project, field(fields, 1)));
    activity.SetProcess(processNamed(productionProcess, field(fields, 4)));
    assign(project, activity, field(fields, 5));
    if (const auto headcount = wholeInt(field(fields, 6)))
        activity.SetHeadcount(*headcount);
    setText(field(fields, 7), [&](OptionalText value) { activity.SetWorkerBehavior(std::move(value)); });
    if (const auto worktime = realNumber(field(fields, 8)); worktime && !field(fields, 8).isEmpty())
        activity.SetWorktime(*worktime);
    activity.SetDispersion(wholeInt(field(fields, 9)).value_or(0));
    activity.SetDefectives(wholeInt(field(fields, 10)).value_or(0));
    setText(field(fields, 11), [&](OptionalText value) { activity.SetPosition(std::move(value)); });
    setText(field(fields, 12), [&](OptionalText value) { activity.SetBehavior(std::move(value)); });
    setText(field(fields, 13), [&](OptionalText value) { activity.SetActivation(std::move(value)); });
}

void SetToolingActivityParam(const models::Project& project, models::ToolingActivity& activity,
                             const QStringList& fields, const ConditionTexts& conditions,
                             const OperationTexts& operations)
{
    for (const auto& [condition, name] : conditions)
        if (name == field(fields, 1)) {
            activity.SetCondition(condition);
            break;
        }
    activity.SetTooling(toolingNamed(project, field(fields, 2)));
    activity.SetQuantity(wholeInt(field(fields, 3)).value_or(0));
    for (const auto& [operation, name] : operations)
        if (name == field(fields, 4)) {
            activity.SetOperation(operation);
            break;
        }
    assign(project, activity, field(fields, 5));
    if (const auto headcount = wholeInt(field(fields, 6)))
        activity.SetHeadcount(*headcount);
    setText(field(fields, 7), [&](OptionalText value) { activity.SetWorkerBehavior(std::move(value)); });
    if (const auto worktime = realNumber(field(fields, 8)); worktime && !field(fields, 8).isEmpty())
        activity.SetWorktime(*worktime);
    setText(field(fields, 9), [&](OptionalText value) { activity.SetPosition(std::move(value)); });
    setText(field(fields, 10), [&](OptionalText value) { activity.SetBehavior(std::move(value)); });
}

// Planning

std::pair<QString, QString> DaytimeTexts(std::optional<std::int64_t> ticks)
{
    if (!ticks)
        return {};
    const std::int64_t seconds = *ticks / TICKS_PER_SECOND;
    const std::int64_t rest = seconds % SECONDS_PER_DAY;
    const QTime clock = QTime(0, 0).addSecs(static_cast<int>(rest));
    return {QString::number(seconds / SECONDS_PER_DAY), clock.toString(QStringLiteral("HH:mm:ss"))};
}

namespace {

/// A time of day, also as part of a date and time; only hours, minutes and seconds count.
std::optional<QTime> clockOf(const QString& value)
{
    const QString trimmed = value.trimmed();
    for (const char* format : {"H:mm:ss", "HH:mm:ss", "H:mm", "HH:mm"})
        if (const QTime time = QTime::fromString(trimmed, QString::fromLatin1(format)); time.isValid())
            return time;
    const QLocale locale;
    for (const QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        if (const QTime time = locale.toTime(trimmed, format); time.isValid())
            return time;
        if (const QDateTime moment = locale.toDateTime(trimmed, format); moment.isValid())
            return moment.time();
    }
    for (const char* format : {"yyyy/MM/dd H:mm:ss", "yyyy/MM/dd H:mm", "yyyy-MM-dd H:mm:ss"})
        if (const QDateTime moment = QDateTime::fromString(trimmed, QString::fromLatin1(format)); moment.isValid())
            return moment.time();
    if (const QDateTime moment = QDateTime::fromString(trimmed, Qt::ISODate); moment.isValid())
        return moment.time();
    return std::nullopt;
}

/// The station activity that the station and process fields of an order name; none when they name none.
Ptr<models::StationActivity> orderActivity(const models::Project& project, const QString& station,
                                           const QString& process)
{
    const QStringList parts = process.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return nullptr;
    Ptr<models::ProductionProcess> productionProcess;
    for (const Ref<models::ProductionProcess>& candidate : project.ProductionProcesses())
        if (candidate->Name() == plain(parts[0])) {
            productionProcess = candidate.Get();
            break;
        }
    const auto position = wholeInt(parts[1]);
    if (!productionProcess || !position || *position < 0 || *position >= productionProcess->Processes().Count())
        return nullptr;
    const Ref<models::Process>& named = productionProcess->Processes()[*position];
    for (const Ref<models::StationActivity>& activity : project.StationActivities())
        if (activity->Process().Get() == named.Get() && activity->Station() &&
            activity->Station()->Name() == plain(station))
            return activity.Get();
    return nullptr;
}

} // namespace

std::optional<std::int64_t> DaytimeOf(const QString& day, const QString& time)
{
    if (day.isEmpty() || time.isEmpty())
        return std::nullopt;
    const auto days = wholeNumber(day);
    const auto clock = clockOf(time);
    if (!days || *days < 0 || !clock)
        return std::nullopt;
    // Counted in 64 bits, so that any whole number of days that fits the count of ticks stays exact.
    const std::int64_t seconds =
        (*days * 24 + clock->hour()) * 3600 + static_cast<std::int64_t>(clock->minute()) * 60 + clock->second();
    if (seconds > INT64_MAX / TICKS_PER_SECOND)
        return std::nullopt;
    return seconds * TICKS_PER_SECOND;
}

QString PlanningText(Ptr<models::ProductionSchedule> schedule)
{
    QStringList lines{BulkSettingViewerTexts::PlanningHeader};
    if (schedule) {
        for (const Ref<models::Goal>& goal : schedule->Goals())
            lines << productName(goal->Product()) + QLatin1Char('\t') + QString::number(goal->Production());
        for (const Ref<models::Order>& order : schedule->Orders()) {
            const auto [day, time] = DaytimeTexts(order->Daytime());
            lines << QStringList{productName(order->Product()),
                                 QString::number(order->Lotsize()),
                                 stationName(order->Station()),
                                 processId(order->Process()),
                                 order->Aslot() ? QStringLiteral("True") : QStringLiteral("False"),
                                 day,
                                 time}
                         .join(QLatin1Char('\t'));
        }
    }
    return joinLines(lines);
}

bool IsGoalLine(const QStringList& fields)
{
    if (fields.size() < 2)
        return false;
    if (fields.size() < ORDER_FIELDS)
        return true;
    for (int position = 2; position < ORDER_FIELDS; ++position)
        if (!fields[position].isEmpty())
            return false;
    return true;
}

bool SingleCheckPlanning(const models::Project& project, const QString& line)
{
    const QStringList fields = Fields(line);
    if (fields.size() < 2)
        return false;
    if (!productNamed(project, fields[0]) || !wholeNotBelowZero(fields[1]))
        return false;
    if (IsGoalLine(fields))
        return true;
    if (!fields[2].isEmpty() && !fields[3].isEmpty() && !orderActivity(project, fields[2], fields[3]))
        return false;
    if (!ParseBoolText(fields[4]))
        return false;
    if (!fields[5].isEmpty() && !fields[6].isEmpty() && !DaytimeOf(fields[5], fields[6]))
        return false;
    return true;
}

void SetOrderParam(const models::Project& project, models::Order& order, const QStringList& fields)
{
    order.SetLotsize(wholeInt(field(fields, 1)).value_or(0));
    if (!field(fields, 2).isEmpty() && !field(fields, 3).isEmpty())
        if (const Ptr<models::StationActivity> activity = orderActivity(project, fields[2], fields[3])) {
            order.SetStation(activity->Station());
            order.SetProcess(activity->Process());
        }
    order.SetAslot(ParseBoolText(field(fields, 4)).value_or(false));
    order.SetDaytime(DaytimeOf(field(fields, 5), field(fields, 6)));
}

} // namespace quorvik::app::ViewerTextTabs
