#include "app/bulk/viewer/viewer_text_tabs.h"

#include "app/bulk/viewer/bulk_setting_viewer_dialog.h"
#include "app/bulk/viewer/viewer_text_tabs_fields.h"
#include "app/controls/input_text.h"

namespace quorvik::app::ViewerTextTabs {

namespace {

constexpr int STATION_FIELDS = 14;

constexpr int TOOLING_FIELDS = 11;

/// The first line after the two header lines of the station-activity text.
constexpr int FIRST_STATION_DATA_LINE = 2;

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

Ptr<models::Tooling> toolingNamed(const models::Project& project, const QString& name)
{
    for (const Ref<models::Tooling>& tooling : project.Assets().Toolings())
        if (tooling->Name() == plain(name))
            return tooling.Get();
    return nullptr;
}

} // namespace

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

} // namespace quorvik::app::ViewerTextTabs
