/*
 * Turns job rows into ordered step lists and answers lookups in them. CreateJob files a row under
 * its job; once the rows are in, InitializeJobActivities tells the activities their positions in
 * those lists and registers those that can also be reached outside a job. The positions are list
 * indexes, so a row inserted afterwards would shift the steps behind it away from the positions
 * already handed out.
 */
#include "engine/elements/transport/dispatch/activity_manager.h"

#include "base/number_text.h"
#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/support/collection_tools.h"

#include <algorithm>

namespace quorvik::engine {

namespace {

/// The fields of a job row.
enum JobField
{
    // The values index the row's fields, so their sequence must match the columns.
    JOB_ID,
    ORDER,
    TIMES,
    TYPE,
    EXCLUSIVE
};

JobType jobTypeNamed(std::string_view word)
{
    if (word == "NEXT")
        return JobType::Next;
    // Any word other than the two tested, an empty one included, counts as Wait.
    return word == "ABORT" ? JobType::Abort : JobType::Wait;
}

/// Without an assignment `first` has no members.
bool haveSameMembers(Ptr<const Assignment> first, const Assignment& other)
{
    const List<Ptr<Device>> members = other.MemberTable.Keys();
    // Equal counts plus one-way containment prove the sets equal. When `first` is null, only an
    // empty `members` passes the count, and then the lambda that dereferences it never runs.
    return members.Count() == (first ? first->MemberTable.Count() : 0) &&
           std::ranges::all_of(members, [&](Ptr<Device> device) { return first->ContainsDevice(device); });
}

/// A later step that nobody is assigned to is dropped.
void insertToJobTable(List<JobFactor>& steps, const JobFactor& step)
{
    if (!steps.empty()) {
        const Ptr<Assignment> assignment = step.DevActivity->Assign();
        if (!assignment)
            return;
        // The comparison is with the lowest order filed so far, which need not be the first row
        // read.
        if (!haveSameMembers(steps[0].DevActivity->Assign(), *assignment))
            throw Error(fmt::format("Error: JOB.Id = {}\r\nPlease assign the same workers.", step.Id));
    }
    steps.InsertAt(Tools::InsertionIndex(steps, step.Order, [](const JobFactor& each) { return each.Order; }), step);
}

} // namespace

void ActivityManager::CreateJob(Activity& activity, const List<std::string>& fields)
{
    const JobFactor step{.Id = Symbol(fields[JOB_ID]),
                         .Order = ParseInt(fields[ORDER]),
                         .Times = ParseInt(fields[TIMES]),
                         .Type = jobTypeNamed(fields[TYPE]),
                         .DevActivity = activity,
                         .IsExclusive = fields[EXCLUSIVE] == "TRUE"};
    activity.SetJobParam(step.Id);

    // A row without a job id has just taken the activity out of all jobs, and no device could follow it.
    if (!step.Id.IsEmpty())
        insertToJobTable(CreateJobActivitiesIfNA(step.Id), step);
}

void ActivityManager::InitializeJobActivities()
{
    for (const auto& [jobId, steps] : _jobActs) {
        // The position is handed out, not the order: orders 10, 20 and 30 become steps 0, 1 and 2.
        for (int step = 0; step < steps.Count(); ++step)
            steps[step].DevActivity->AddJobStep(jobId, step);
    }
    for (const auto& [id, activity] : _activities) {
        if (!IsExclusiveJobAct(*activity) && !activity->IsSequenceBehavior())
            RegisterToActList(*activity);
    }
}

bool ActivityManager::IsExclusiveJobAct(const Activity& activity) const
{
    if (!activity.HasJob())
        return false;
    for (const auto& [jobId, steps] : *activity.Jobs()) {
        for (const int step : steps) {
            // One step that is not exclusive is enough to make the activity reachable outside its
            // jobs.
            if (!GetJobFactor(jobId, step)->IsExclusive)
                return false;
        }
    }
    return true;
}

Ptr<const List<JobFactor>> ActivityManager::GetJobActivities(Symbol jobId) const
{
    return jobId.IsEmpty() ? nullptr : _jobActs.Find(jobId);
}

Ptr<const JobFactor> ActivityManager::GetJobFactor(Symbol jobId, int step) const
{
    const Ptr<const List<JobFactor>> steps = GetJobActivities(jobId);
    // Only the job id is checked; `step` must be a valid index into the list.
    return steps ? &(*steps)[step] : nullptr;
}

} // namespace quorvik::engine
