/*
 * Builds the placements of one process of one product: one for each station activity that serves
 * the product and whose station is exported. The activities come from the conversion's
 * StationActivities, are put in order of station name there, and are then turned one by one into a
 * placement with its work time, selection rule and conditions. On the way the conversion also
 * collects what later steps need: work plans, sequence keys, same-asset conditions and the
 * parallel-work members.
 */
#include "engine/convert/processes/placements.h"

#include "base/collation.h"
#include "base/number_text.h"
#include "base/text.h"
#include "engine/convert/assets/asset_steps.h"
#include "engine/convert/ids.h"
#include "engine/convert/processes/incidental_processes.h"
#include "engine/convert/processes/parallel_work.h"
#include "engine/convert/processes/process_behavior.h"
#include "engine/elements/production/expressions/binary_tree.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/work_units/cycletime.h"
#include "engine/elements/production/work_units/inc_process_table.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/model/cpn_model.h"
#include "engine/support/resources.h"
#include "models/document/document.h"

#include <algorithm>

namespace quorvik::engine::convert {

namespace {

/// The activities for the product when it has any, else those that serve every product.
bool servesProduct(const models::StationActivity& activity, Symbol productName, bool hasOwnActivities)
{
    const Ptr<models::Product> product = activity.Product();
    // The flag is decided once for the whole list, so activities for the product and general ones
    // are not mixed in one result.
    if (hasOwnActivities)
        return product && product->Name() == productName.Text();
    return !product;
}

double worktimeOf(const models::StationActivity& activity, Ptr<const models::Process> copy)
{
    // The activity's own time goes first, then that of the copy, then that of the activity's
    // process. The last step needs a process, which the caller checks before it asks.
    if (activity.Worktime())
        return *activity.Worktime();
    return copy ? copy->Worktime() : activity.Process()->Worktime();
}

/// A work time below 0 s, which the window refuses but a file may hold, is worked in no time, and the user is told.
double checkedWorktime(CpnModel& model, double worktime, Symbol productName, const models::Process& process)
{
    if (worktime >= 0)
        return worktime;
    model.TellWarnning("WarnInvalidWorktimeOnProcess"_sym,
                       FormatMessage(ErrorResources::WarnInvalidWorktimeOnProcess, productName,
                                     models::OrEmpty(process.Id()), NumberText(worktime)));
    return 0;
}

} // namespace

PlacementTable generatePlacements(Conversion& conversion, Symbol layoutKey, models::Project& project,
                                  Symbol productName, Symbol engineId, Symbol processId,
                                  Ptr<const models::Process> copy)
{
    CpnModel& model = conversion.Model;
    PlacementTable result;
    SlotMap<Ptr<Station>, SlotSet<Symbol>> placedHere;

    const Ptr<List<Ptr<models::StationActivity>>> found =
        conversion.StationActivities.Find(createUniqueId(layoutKey, processId.Text()));
    if (!found || found->empty())
        return result;
    List<Ptr<models::StationActivity>>& activities = *found;

    // Asked before the activities without a station are removed, so an activity for this product
    // counts here even if it has no station.
    const bool hasOwnActivities =
        std::any_of(activities.begin(), activities.end(), [&](const Ptr<models::StationActivity>& activity) {
            return activity->Product() && activity->Product()->Name() == productName.Text();
        });
    // The list is kept in this order for every later reader. An activity without a station has no place in it.
    activities.RemoveIf([](const Ptr<models::StationActivity>& activity) { return !activity->Station(); });
    // The comparison reads each station's name, so the removal above has to come first. A stable
    // sort keeps activities at the same station in their given order, which decides which of them
    // counts as the repeated one below.
    std::stable_sort(activities.data(), activities.data() + activities.size(),
                     [](const Ptr<models::StationActivity>& a, const Ptr<models::StationActivity>& b) {
                         return CompareText(models::OrEmpty(a->Station()->Name()),
                                            models::OrEmpty(b->Station()->Name())) < 0;
                     });

    for (const Ptr<models::StationActivity> activity : activities) {
        if (!servesProduct(*activity, productName, hasOwnActivities) || !activity->Process())
            continue;
        const Ptr<Station> station = getExportedStation(conversion, activity->Station());
        if (!station)
            continue;

        const std::string& behaviorText = models::OrEmpty(activity->Behavior());
        ProcessBehavior behavior;
        parseProcessBehavior(behaviorText, behavior);
        // ExecutedTimes gets one zero for each work unit that the station has at this moment, so
        // the station's units have to be in place before.
        const int workUnits = station->WorkUnits().Count();
        const Ref<IncProcessTable> incidentals =
            generateIncProcessTable(conversion, layoutKey, project, *station, *activity, productName, workUnits, "");
        const Ptr<Activity> engineActivity =
            createStationActivity(conversion, layoutKey, project, STATION_ACT, "", productName, *activity);

        const Ref<Placement> placement = MakeRef<Placement>();
        placement->Station = station;
        placement->IncProcTable = incidentals;
        placement->DevActivity = engineActivity;
        placement->StartTime = behavior.StartTime;
        placement->FinishMode = behavior.Finish;
        placement->ExecutedTimes = List<double>(workUnits, 0.0);
        // The cycle time is handed a pointer to the placement, so the placement has to exist
        // before it.
        placement->Cycletime =
            MakeRef<Cycletime>(behavior.Distribution,
                               checkedWorktime(model, worktimeOf(*activity, copy), productName, *activity->Process()),
                               activity->Dispersion(), models::OrEmpty(activity->Formula()), placement.Get(), model);

        // A worker behaviour that cannot be read leaves no entry in SameAssetPlacements, and
        // nothing is reported here.
        if (!models::OrEmpty(activity->WorkerBehavior()).empty()) {
            if (auto statuses = tryGenerateSameAssetConditions(models::OrEmpty(activity->WorkerBehavior())))
                conversion.SameAssetPlacements.Set(placement.Get(), std::move(*statuses));
        }

        SlotSet<Symbol>& processesHere = placedHere.GetOrAdd(station);
        // With two activities of the process at one station, the first placement gets false and
        // the second true. At another station the count starts afresh.
        const bool isRepeated = processesHere.Contains(processId);
        // The rule is cut into its alternatives again, so "FI+LC" arrives as "FI" and "LC".
        placement->SetSelectCondition(engineId, Split(behavior.SelectionRule, '+'), isRepeated);
        if (!isRepeated)
            processesHere.Add(processId);

        // True means failure here: the last sequence item of the text could not be read, and the
        // user is warned. The placement is kept all the same.
        if (trySetQvkSequence(conversion, engineId, station->Id(), *placement, behaviorText))
            model.AddWarnning(createWarnningBehaviorOnStA("Behavior", "", behaviorText));

        if (!behavior.StartCondition.empty())
            placement->Initiation = MakeRef<BinaryTree>(model, station->LayoutId(), behavior.StartCondition);
        if (!models::OrEmpty(activity->Activation()).empty())
            placement->Activation =
                MakeRef<BinaryTree>(model, station->LayoutId(), models::OrEmpty(activity->Activation()));

        result.GetOrAdd(station).push_back(placement);
        if (behavior.WorkPlan)
            conversion.WorkPlans.push_back(
                {.ProcessId = engineId, .Plan = *behavior.WorkPlan, .Place = placement.Get()});
        // createParallelWorkTable later finds the placement through its activity, so the pair has
        // to be noted here for each placement made.
        addToParallelWorkActivities(conversion, productName, *placement, *activity);
    }
    return result;
}

} // namespace quorvik::engine::convert
