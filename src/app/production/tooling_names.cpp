#include "app/production/tooling_names.h"

#include "app/controls/texts.h"

namespace quorvik::app {

const std::vector<models::ToolingCondition>& ToolingConditions()
{
    using C = models::ToolingCondition;
    static const std::vector<C> conditions{C::ChangedProduct, C::StartedWork,     C::CompletedWork, C::ChangeInAdvance,
                                           C::EndOfLife,      C::InterruptedWork, C::ResumedWork};
    return conditions;
}

const std::vector<models::ToolingOperation>& ToolingOperations()
{
    using O = models::ToolingOperation;
    static const std::vector<O> operations{O::Set, O::Release, O::Temporal, O::NA};
    return operations;
}

// Each text is asked for by its whole id, where the translation tool finds it.
QString ToolingConditionText(models::ToolingCondition condition)
{
    switch (condition) {
    case models::ToolingCondition::ChangedProduct:
        return Texts::Get("ActivityDialog__ToolingCondition_ChangedProduct");
    case models::ToolingCondition::StartedWork:
        return Texts::Get("ActivityDialog__ToolingCondition_StartedWork");
    case models::ToolingCondition::CompletedWork:
        return Texts::Get("ActivityDialog__ToolingCondition_CompletedWork");
    case models::ToolingCondition::ChangeInAdvance:
        return Texts::Get("ActivityDialog__ToolingCondition_ChangeInAdvance");
    case models::ToolingCondition::EndOfLife:
        return Texts::Get("ActivityDialog__ToolingCondition_EndOfLife");
    case models::ToolingCondition::InterruptedWork:
        return Texts::Get("ActivityDialog__ToolingCondition_InterruptedWork");
    case models::ToolingCondition::ResumedWork:
        return Texts::Get("ActivityDialog__ToolingCondition_ResumedWork");
    }
    return {};
}

QString ToolingOperationText(models::ToolingOperation operation)
{
    switch (operation) {
    case models::ToolingOperation::NA:
        return Texts::Get("ActivityDialog__ToolingOperation_NA");
    case models::ToolingOperation::Set:
        return Texts::Get("ActivityDialog__ToolingOperation_Set");
    case models::ToolingOperation::Release:
        return Texts::Get("ActivityDialog__ToolingOperation_Release");
    case models::ToolingOperation::Temporal:
        return Texts::Get("ActivityDialog__ToolingOperation_Temporal");
    }
    return {};
}

QString ToolingConditionName(models::ToolingCondition condition)
{
    switch (condition) {
    case models::ToolingCondition::ChangedProduct:
        return QStringLiteral("ChangedProduct");
    case models::ToolingCondition::StartedWork:
        return QStringLiteral("StartedWork");
    case models::ToolingCondition::CompletedWork:
        return QStringLiteral("CompletedWork");
    case models::ToolingCondition::ChangeInAdvance:
        return QStringLiteral("ChangeInAdvance");
    case models::ToolingCondition::EndOfLife:
        return QStringLiteral("EndOfLife");
    case models::ToolingCondition::InterruptedWork:
        return QStringLiteral("InterruptedWork");
    case models::ToolingCondition::ResumedWork:
        return QStringLiteral("ResumedWork");
    }
    return {};
}

QString ToolingOperationName(models::ToolingOperation operation)
{
    switch (operation) {
    case models::ToolingOperation::NA:
        return QStringLiteral("NA");
    case models::ToolingOperation::Set:
        return QStringLiteral("Set");
    case models::ToolingOperation::Release:
        return QStringLiteral("Release");
    case models::ToolingOperation::Temporal:
        return QStringLiteral("Temporal");
    }
    return {};
}

std::optional<models::ToolingCondition> ToolingConditionNamed(const QString& name)
{
    for (models::ToolingCondition condition : ToolingConditions())
        if (ToolingConditionName(condition) == name)
            return condition;
    return std::nullopt;
}

std::optional<models::ToolingOperation> ToolingOperationNamed(const QString& name)
{
    for (models::ToolingOperation operation : ToolingOperations())
        if (ToolingOperationName(operation) == name)
            return operation;
    return std::nullopt;
}

} // namespace quorvik::app
