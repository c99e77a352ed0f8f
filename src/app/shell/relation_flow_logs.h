#pragma once

#include "base/list.h"

#include <vector>

namespace quorvik::models {
class RenderingResult;
struct PartFlowLog;
} // namespace quorvik::models

namespace quorvik::app {

/// One polyline of the material-flow chart: the flow logs of a part and of the parts it turned into, in that order.
struct RelationFlowItem
{
    int groupId = 0;
    List<const models::PartFlowLog*> logs;
};

/// Chains the flow logs of the first layout of a result, part by part, through the personal ids of the parts that
/// each one turned into. Item i has the group id i.
std::vector<RelationFlowItem> CreateRelationFlowLog(const models::RenderingResult& result);

} // namespace quorvik::app
