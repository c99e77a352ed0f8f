#include "app/designer/models/abstract_agent_model.h"
#include "app/designer/models/designer_grid.h"

#include "base/not_built.h"

namespace quorvik::app {

void AbstractAgentModel::SetInteractivePassageTable(DesignerGrid&, Ptr<models::Agent>, const models::OptionalText&)
{
    NotBuilt("AbstractAgentModel::SetInteractivePassageTable");
}

void AbstractAgentModel::CreateInteractivePassageTableDataGrid(DesignerGrid&, const models::Property&)
{
    NotBuilt("AbstractAgentModel::CreateInteractivePassageTableDataGrid");
}

} // namespace quorvik::app
