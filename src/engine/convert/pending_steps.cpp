// Steps that the pipeline calls before their own sources exist. Each block goes when its step is written.

#include "base/not_built.h"
#include "engine/convert/assets/asset_steps.h"
#include "engine/convert/conversion.h"
#include "engine/convert/orders/initial_state.h"
#include "engine/convert/orders/order_book.h"
#include "engine/convert/orders/planning.h"
#include "engine/convert/orders/relation_constraints.h"
#include "engine/convert/orders/station_schedules.h"
#include "engine/convert/processes/parallel_work.h"
#include "engine/convert/working_hours.h"
#include "engine/kernel/cpn_model.h"
#include "models/document/document.h"

namespace quorvik::engine::convert {

// ---- Assets, activities and transports

void createBasePlugInAgentSettings(Conversion& conversion, models::Project& project)
{
    // Without hosted plug-in agents there is nothing to set up.
    if (project.Assets().Members().IsEmpty() || conversion.Model.BasePlugInAgents().IsEmpty())
        return;
    NotBuilt("createBasePlugInAgentSettings");
}

void createKs2ProcessList(Conversion& conversion)
{
    // Only agents of the second kanban design have controllers to complete.
    for (const KeyedProject& keyed : conversion.Projects)
        for (const Ref<models::Member>& member : keyed.Project->Assets().Members())
            if (const Ptr<models::Agent> agent = member->Agent(); agent && agent->Model() == "Kanban_System2")
                NotBuilt("createKs2ProcessList");
}

} // namespace quorvik::engine::convert
