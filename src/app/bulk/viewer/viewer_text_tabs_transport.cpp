#include "app/bulk/viewer/viewer_text_tabs.h"

#include "app/bulk/viewer/bulk_setting_viewer_dialog.h"
#include "app/bulk/viewer/viewer_text_tabs_fields.h"
#include "app/controls/input_text.h"

namespace quorvik::app::ViewerTextTabs {

namespace {

constexpr int TRANSPORT_FIELDS = 15;

/// The station activities that carry out a process at a station.
List<Ptr<models::StationActivity>> stationActivitiesOf(const models::Project& project, const models::Process& process)
{
    List<Ptr<models::StationActivity>> found;
    for (const Ref<models::StationActivity>& activity : project.StationActivities())
        if (activity->Process().Get() == &process && activity->Station())
            found.push_back(activity.Get());
    return found;
}

} // namespace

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

} // namespace quorvik::app::ViewerTextTabs
