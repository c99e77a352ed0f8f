/*
 * Ties the tooling conditions and operations to the names that rows carry and to the translated
 * texts that users see. Two lists fix the order of the choices, and two tables hold a name and a
 * text id per member. Going from member to name or text searches a table; going from name to
 * member walks a list and compares the names from the table. A member therefore has to stand in
 * both its list and its table to be found by name.
 */
#include "app/production/tooling_names.h"

#include "app/controls/texts.h"

#include <cstddef>

namespace quorvik::app {

const std::vector<models::ToolingCondition>& ToolingConditions()
{
    using C = models::ToolingCondition;
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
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

namespace {

/// A member, the name that the choices and the rows carry, and the whole id of its text, spelled out where the
/// translation tool finds it.
template <typename Member>
struct Named
{
    Member member;
    const char* name;
    const char* textId;
};

using C = models::ToolingCondition;
using O = models::ToolingOperation;

// The order here is free, since lookups go by member; what the choices show follows
// ToolingConditions.
constexpr Named<C> conditionNames[]{
    {C::ChangedProduct, "ChangedProduct", "ActivityDialog__ToolingCondition_ChangedProduct"},
    {C::StartedWork, "StartedWork", "ActivityDialog__ToolingCondition_StartedWork"},
    {C::CompletedWork, "CompletedWork", "ActivityDialog__ToolingCondition_CompletedWork"},
    {C::ChangeInAdvance, "ChangeInAdvance", "ActivityDialog__ToolingCondition_ChangeInAdvance"},
    {C::EndOfLife, "EndOfLife", "ActivityDialog__ToolingCondition_EndOfLife"},
    {C::InterruptedWork, "InterruptedWork", "ActivityDialog__ToolingCondition_InterruptedWork"},
    {C::ResumedWork, "ResumedWork", "ActivityDialog__ToolingCondition_ResumedWork"},
};

constexpr Named<O> operationNames[]{
    {O::NA, "NA", "ActivityDialog__ToolingOperation_NA"},
    {O::Set, "Set", "ActivityDialog__ToolingOperation_Set"},
    {O::Release, "Release", "ActivityDialog__ToolingOperation_Release"},
    {O::Temporal, "Temporal", "ActivityDialog__ToolingOperation_Temporal"},
};

// Takes the array by reference so that its length is deduced. The result points into a constant
// table and stays valid; it is null for a member without an entry, which the callers turn into an
// empty text.
template <typename Member, std::size_t N>
const Named<Member>* entryOf(const Named<Member> (&names)[N], Member member)
{
    for (const Named<Member>& entry : names)
        if (entry.member == member)
            return &entry;
    return nullptr;
}

} // namespace

QString ToolingConditionText(models::ToolingCondition condition)
{
    const Named<C>* entry = entryOf(conditionNames, condition);
    return entry ? Texts::Get(entry->textId) : QString();
}

QString ToolingOperationText(models::ToolingOperation operation)
{
    const Named<O>* entry = entryOf(operationNames, operation);
    return entry ? Texts::Get(entry->textId) : QString();
}

QString ToolingConditionName(models::ToolingCondition condition)
{
    const Named<C>* entry = entryOf(conditionNames, condition);
    return entry ? QString::fromLatin1(entry->name) : QString();
}

QString ToolingOperationName(models::ToolingOperation operation)
{
    const Named<O>* entry = entryOf(operationNames, operation);
    return entry ? QString::fromLatin1(entry->name) : QString();
}

// Matches case and all: "StartedWork" gives StartedWork, "startedwork" gives none. A listed member
// without a table entry would have an empty name and so answer to an empty text.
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
