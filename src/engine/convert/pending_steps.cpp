// Steps that the pipeline calls before their own sources exist. Each block goes when its step is written.

#include "base/not_built.h"
#include "engine/convert/assets/asset_steps.h"
#include "engine/convert/assets/asset_tables.h"
#include "engine/convert/conversion.h"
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
    // Only agents of the second kanban design that the member export took have controllers to complete.
    const auto isKanbanSystem2 = [](Ptr<models::Member> member) {
        const Ptr<models::Agent> agent = member->Agent();
        return agent && agent->Model() == "Kanban_System2";
    };
    const AssetTables& assets = conversion.Assets;
    for (const Ptr<models::Member> member : assets.DeviceTable.Keys())
        if (isKanbanSystem2(member))
            NotBuilt("createKs2ProcessList");
    for (const Ptr<models::Member> member : assets.MemberBaseAgents.Keys())
        if (isKanbanSystem2(member))
            NotBuilt("createKs2ProcessList");
    for (const Ptr<models::Member> member : assets.BasePlugInAgentTable.Keys())
        if (isKanbanSystem2(member))
            NotBuilt("createKs2ProcessList");
}

} // namespace quorvik::engine::convert
