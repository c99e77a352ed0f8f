#pragma once

#include "models/document/activities/station_activity.h"

#include <QString>

#include <optional>
#include <vector>

namespace quorvik::app {

/// The conditions of a tooling activity in the order the choices list them.
const std::vector<models::ToolingCondition>& ToolingConditions();
/// The operations as the choices list them: by value read as unsigned, so that NA comes last.
const std::vector<models::ToolingOperation>& ToolingOperations();

/// The names of the tooling conditions and operations, as the choices and the rows carry them.
QString ToolingConditionName(models::ToolingCondition condition);
QString ToolingOperationName(models::ToolingOperation operation);
/// The member of that exact name, or none.
std::optional<models::ToolingCondition> ToolingConditionNamed(const QString& name);
std::optional<models::ToolingOperation> ToolingOperationNamed(const QString& name);

/// The text of a condition or an operation, as the choices and the clipboard texts show it.
QString ToolingConditionText(models::ToolingCondition condition);
QString ToolingOperationText(models::ToolingOperation operation);

} // namespace quorvik::app
