/*
 * Builds the incidental work around a placed process from two sources: the tooling activities of
 * the station activity, and the set-up time and frequency text of the process itself. Each piece
 * of work gets a fresh id under the parent process, a placement of its own and an entry in the
 * bill of materials, from which it is read back into the returned table. Tooling comes first, then
 * the set-up, then the recurring work, and the shared counter numbers them in that order. Times or
 * texts that cannot be used lead to warnings and do not stop the conversion.
 */
#include "engine/convert/processes/incidental_processes.h"

#include "base/number_text.h"
#include "base/text.h"
#include "engine/convert/assets/asset_steps.h"
#include "engine/convert/ids.h"
#include "engine/convert/processes/frequency_text.h"
#include "engine/convert/processes/process_behavior.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/work_units/cycletime.h"
#include "engine/elements/production/work_units/inc_process_table.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/model/cpn_model.h"
#include "engine/support/resources.h"
#include "models/document/document.h"

#include <algorithm>

namespace quorvik::engine::convert {

namespace {

// What the tooling activity does, with the time it takes when the activity states none of its own.
struct ToolingWork
{
    OperateCode Operation = OperateCode::NA;
    double DefaultTime = 0;
};

// Only setting and releasing have a default time, taken from the tooling. Without a tooling, or
// for the other operations, the default is 0.
ToolingWork toolingWorkOf(const models::ToolingActivity& activity)
{
    const Ptr<models::Tooling> tooling = activity.Tooling();
    switch (activity.Operation()) {
    case models::ToolingOperation::Set:
        return {OperateCode::SET, tooling ? tooling->SetTime() : 0};
    case models::ToolingOperation::Release:
        return {OperateCode::RELEASE, tooling ? tooling->ReleaseTime() : 0};
    case models::ToolingOperation::Temporal:
        return {OperateCode::TEMPORAL, 0};
    default:
        return {OperateCode::NA, 0};
    }
}

StartupCode startupOf(models::ToolingCondition condition)
{
    switch (condition) {
    case models::ToolingCondition::ChangedProduct:
        return StartupCode::ProductChanged;
    case models::ToolingCondition::StartedWork:
        return StartupCode::StartWork;
    case models::ToolingCondition::CompletedWork:
        return StartupCode::EndWork;
    case models::ToolingCondition::ChangeInAdvance:
        return StartupCode::LifeIsShort;
    case models::ToolingCondition::EndOfLife:
        return StartupCode::LifeIsUsedup;
    case models::ToolingCondition::InterruptedWork:
        return StartupCode::InterruptWork;
    case models::ToolingCondition::ResumedWork:
        return StartupCode::ResumeWork;
    }
    // The switch has no default, so a value outside the listed conditions ends here, without a
    // startup.
    return StartupCode::NA;
}

/// A tooling's work below 0 s, which the window refuses but a file may hold, is done in no time, and the user is told.
double checkedToolingWorktime(CpnModel& model, double worktime, Symbol productName, const models::Process& process,
                              Ptr<const models::Tooling> tooling)
{
    if (worktime >= 0)
        return worktime;
    model.TellWarnning("WarnInvalidWorktimeOfTooling"_sym,
                       FormatMessage(ErrorResources::WarnInvalidWorktimeOfTooling, productName,
                                     models::OrEmpty(process.Id()), tooling ? models::OrEmpty(tooling->Name()) : "",
                                     NumberText(worktime)));
    return 0;
}

/// A placement for incidental work at the station, which the unit does in the given time.
Ref<Placement> incidentalPlacement(CpnModel& model, Station& station, int workUnitCount, DistributionType distribution,
                                   double worktime)
{
    const Ref<Placement> placement = MakeRef<Placement>();
    placement->Station = station;
    // One executed time per work unit, starting at 0. A negative count is raised to 0 first, as it
    // would otherwise turn into a huge size.
    placement->ExecutedTimes = List<double>(std::max(workUnitCount, 0), 0.0);
    // The cycle time is given a pointer to its placement, so the placement has to exist before it.
    placement->Cycletime = MakeRef<Cycletime>(distribution, worktime, 0.0, "", placement.Get(), model);
    return placement;
}

} // namespace

Ref<IncProcessTable> generateIncProcessTable(Conversion& conversion, Symbol layoutKey, models::Project& project,
                                             Station& station, models::StationActivity& activity, Symbol productName,
                                             int workUnitCount, std::string_view context)
{
    CpnModel& model = conversion.Model;
    const Ref<IncProcessTable> table = MakeRef<IncProcessTable>();
    const Symbol parentId = createProcessIdIfNA(conversion, layoutKey, productName, *activity.Process());

    for (const Ref<models::ToolingActivity>& toolingActivity : activity.ToolingActivities()) {
        const Symbol id = generateIncidentalProcessId(conversion, parentId);
        const Symbol toolId = getToolingId(conversion, toolingActivity->Tooling());
        const ToolingWork work = toolingWorkOf(*toolingActivity);
        // The activity's own time wins, even when it is 0. With a set time of 30 s on the tooling,
        // an activity without a time takes 30 s and one that states 0 takes none.
        const double worktime = checkedToolingWorktime(model, toolingActivity->Worktime().value_or(work.DefaultTime),
                                                       productName, *activity.Process(), toolingActivity->Tooling());

        // One text is read twice: the first parser gives the distribution and finish mode of the
        // work, the second gives the startup, part status and conditional cycle times.
        const std::string_view behaviorText = models::OrEmpty(toolingActivity->Behavior());
        ProcessBehavior behavior;
        parseProcessBehavior(behaviorText, behavior);
        ToolingBehavior toolingBehavior;
        parseToolingActivityBehavior(behaviorText, toolingBehavior);

        const Ptr<Activity> engineActivity =
            createToolingActivity(conversion, project, id, TOOLING_ACT, context, activity, *toolingActivity);
        const Ref<Placement> placement =
            incidentalPlacement(model, station, workUnitCount, behavior.Distribution, worktime);
        placement->DevActivity = engineActivity;
        placement->FinishMode = behavior.Finish;
        placement->ConditionalCycletime = toolingBehavior.ConditionalCycletimes;

        // Stays empty when the tool has no id or the quantity is below 1; the work is then entered
        // without a tooling part.
        Ref<Part> toolingPart;
        if (!IsBlank(toolId.Text()) && toolingActivity->Quantity() >= 1)
            toolingPart = MakeRef<Part>(toolId, toolId, toolingActivity->Quantity(), id, false);

        // A startup in the behavior text takes precedence over the activity's condition, which
        // counts only when the text gives none. The part status below depends on the final
        // startup, so it has to be worked out after this.
        StartupCode startup = toolingBehavior.Startup;
        if (startup == StartupCode::NA)
            startup = startupOf(toolingActivity->Condition());
        const PartStatusCode partStatus = updatePartStatusCodeIfRequired(startup, toolingBehavior.PartStatus);

        BRBOM& book = model.EngineeringBom();
        book.EntryIncPbom(id, placement, toolingPart, partStatus, startup, std::nullopt, work.Operation, parentId);
        // Reads back the entry made on the line above, so the entry must come first.
        table->Add(*book.Pbom().InquireIncProcess(id));

        if (work.Operation == OperateCode::SET || work.Operation == OperateCode::RELEASE) {
            // Keeps the largest quantity that a single activity needs at this station, not the
            // sum. Set activities with quantities 2, 3 and 1 leave `Set` at 3; releases are
            // tracked apart, and temporal work is not counted.
            ToolUse& use = conversion.UseToolingTable.GetOrAdd({station, toolId});
            int& most = work.Operation == OperateCode::SET ? use.Set : use.Release;
            most = std::max(most, toolingActivity->Quantity());
        }
    }

    for (const Symbol id :
         createIncProcessesDefinedInProcess(conversion, activity, station, productName, parentId, workUnitCount))
        table->Add(*model.EngineeringBom().Pbom().InquireIncProcess(id));
    return table;
}

List<Symbol> createIncProcessesDefinedInProcess(Conversion& conversion, const models::StationActivity& activity,
                                                Station& station, Symbol productName, Symbol parentId,
                                                int workUnitCount)
{
    CpnModel& model = conversion.Model;
    PBOM& bom = model.EngineeringBom().Pbom();
    const models::Process& process = *activity.Process();
    List<Symbol> ids;

    // Shared by the set-up and the recurring work: both have a uniform time and no tooling part,
    // and differ only in time, startup and interval.
    const auto insert = [&](double worktime, StartupCode startup, std::optional<int> every) {
        const Ref<Placement> placement =
            incidentalPlacement(model, station, workUnitCount, DistributionType::Uniform, worktime);
        const Symbol id = generateIncidentalProcessId(conversion, parentId);
        bom.InsertIncidentalProcess(id, placement, {}, PartStatusCode::Release, startup, every, OperateCode::NA,
                                    parentId);
        ids.push_back(id);
    };

    // A set-up of 120 s gives one process that starts when the product changes. A set-up of 0
    // gives nothing, and a negative one gives only a warning.
    if (process.Setup() > 0)
        insert(process.Setup(), StartupCode::ProductChanged, std::nullopt);
    else if (process.Setup() < 0)
        model.TellWarnning("WarnInvalidSetupWorkOnProcess"_sym,
                           FormatMessage(ErrorResources::WarnInvalidSetupWorkOnProcess, productName,
                                         models::OrEmpty(process.Id()), NumberText(process.Setup())));

    const std::string& frequency = models::OrEmpty(process.Frequency());
    const FrequencyText read = ReadFrequency(frequency);
    for (const FrequencyWork& work : read.Works)
        insert(work.Worktime, StartupCode::Frequency, work.Every);
    // One warning for the whole text, however many items failed; the items that did read have been
    // entered by now.
    if (!read.AllRead)
        model.AddWarnning(FormatMessage(ErrorResources::WarnInvalidFrequencyWork, productName,
                                        models::OrEmpty(process.Id()), frequency));
    return ids;
}

// The counter advances on every call whatever the parent, so no number is used twice while it only
// grows. After "Shelf.3.incP5" the next id ends in "incP6", even under another process.
Symbol generateIncidentalProcessId(Conversion& conversion, Symbol parentId)
{
    return Symbol(fmt::format("{}.incP{}", parentId, conversion.TlCount++));
}

// Changes only an attached part: `Attach` with a product change becomes `Release`, while `Attach`
// at the end of work or with a tool life that is short or used up stays. Other statuses pass
// through unchanged.
PartStatusCode updatePartStatusCodeIfRequired(StartupCode startup, PartStatusCode partStatus)
{
    const bool followsWork =
        startup == StartupCode::EndWork || startup == StartupCode::LifeIsShort || startup == StartupCode::LifeIsUsedup;
    return partStatus == PartStatusCode::Attach && !followsWork ? PartStatusCode::Release : partStatus;
}

} // namespace quorvik::engine::convert
