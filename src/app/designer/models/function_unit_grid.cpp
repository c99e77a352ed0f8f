#include "app/designer/models/abstract_agent_model.h"
#include "app/designer/models/designer_grid.h"

#include "base/not_built.h"

#include <QLabel>

namespace quorvik::app {

void AbstractAgentModel::SetFunctionUnit_ParameterColumn(DesignerGrid&, QLabel&, models::Agent&, FunctionUnitPlace*,
                                                         const FunctionUnitItemInfo&)
{
    NotBuilt("AbstractAgentModel::SetFunctionUnit_ParameterColumn");
}

void AbstractAgentModel::CreateFunctionUnitParameterDataGrid(DesignerGrid&, Ptr<const AgentPropertys>, bool,
                                                             const List<Ref<models::Unit>>&)
{
    NotBuilt("AbstractAgentModel::CreateFunctionUnitParameterDataGrid");
}

} // namespace quorvik::app
