#include "engine/convert/processes/parallel_work.h"

#include "models/document/document.h"

namespace quorvik::engine::convert {

void addToParallelWorkActivities(Conversion& conversion, Symbol productName, Placement& placement,
                                 models::StationActivity& activity)
{
    const auto add = [&](Ptr<models::Member> member) {
        conversion.ParallelWorks.GetOrAdd(productName).Add({member, &activity});
    };
    for (const Ref<models::Assignee>& assignee : activity.Assignments()) {
        if (const auto group = Ptr<models::Assignee>(assignee).As<models::WorkingHourGroup>()) {
            if (const auto members = conversion.ParallelWorkAgents.Find(group)) {
                for (const Ptr<models::Member> member : *members)
                    add(member);
            }
        } else if (const auto member = Ptr<models::Assignee>(assignee).As<models::Member>()) {
            const auto members = conversion.ParallelWorkAgents.Find(member->WorkingHourGroup());
            if (members && members->Contains(member))
                add(member);
        }
    }
    // An activity placed for several products keeps its last placement.
    conversion.PlacementTable.Set(&activity, &placement);
}

} // namespace quorvik::engine::convert
