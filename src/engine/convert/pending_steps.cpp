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

} // namespace quorvik::engine::convert
