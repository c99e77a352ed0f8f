#include "engine/kernel/guard_logic.h"

#include "engine/kernel/cpn_transition.h"
#include "engine/kernel/premise_element.h"
#include "engine/support/part_tools.h"

#include <algorithm>

namespace quorvik::engine {
namespace {

template <auto DESCRIBE_FAILURE>
CpnGuardCode ask(PremiseElement& element, const NamedGuard& guard, CpnTransition& transition, double now)
{
    try {
        return (element.*guard.Method)(transition, now);
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception& cause) {
        throw DESCRIBE_FAILURE(cause, transition.Name(), now);
    }
}

} // namespace

GuardTable::GuardTable(const GuardTable& inherited, std::initializer_list<NamedGuard> guards) : _guards(guards)
{
    _guards.insert(_guards.end(), inherited._guards.begin(), inherited._guards.end());
}

const NamedGuard* GuardTable::Find(std::string_view name) const
{
    const auto found = std::ranges::find(_guards, name, &NamedGuard::Name);
    return found == _guards.end() ? nullptr : &*found;
}

CpnGuardCode GuardLogic::AskToStart(CpnTransition& transition, double now) const
{
    return ask<Tools::CreatePreGuardErrorMessage>(*_element, *_guard, transition, now);
}

CpnGuardCode GuardLogic::AskToFinish(CpnTransition& transition, double now) const
{
    if (_guard->FailsAsPreGuard)
        return ask<Tools::CreatePreGuardErrorMessage>(*_element, *_guard, transition, now);
    return ask<Tools::CreatePostGuardErrorMessage>(*_element, *_guard, transition, now);
}

} // namespace quorvik::engine
