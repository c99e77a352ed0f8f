#include "app/bulk/viewer/viewer_text_tabs.h"

#include "app/bulk/viewer/bulk_setting_viewer_dialog.h"
#include "app/bulk/viewer/viewer_text_tabs_fields.h"
#include "app/controls/input_text.h"

#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace quorvik::app::ViewerTextTabs {

namespace {

constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;

constexpr std::int64_t SECONDS_PER_DAY = 86'400;

constexpr int ORDER_FIELDS = 7;

} // namespace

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
