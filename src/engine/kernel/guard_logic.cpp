/*
 * Looks up guards by name and turns what a guard throws into an error that names the transition
 * and the time.
 */
#include "engine/kernel/guard_logic.h"

#include "engine/kernel/cpn_transition.h"
#include "engine/model/premise_element.h"
#include "engine/support/part_tools.h"

#include <algorithm>
#include <new>

namespace quorvik::engine {
namespace {

template <auto DESCRIBE_FAILURE>
[[noreturn]] void rethrowDescribed(const CpnTransition& transition, double now)
{
    try {
        // Rethrows what the calling handler holds, to sort it by type; outside a handler this
        // would terminate the program.
        throw;
    } catch (const CancelledError&) {
        throw;
    } catch (const std::bad_alloc&) {
        // The run tells what took the memory, which no one guard did.
        throw;
    } catch (const std::exception& cause) {
        throw DESCRIBE_FAILURE(cause, transition.Name(), now);
    }
}

} // namespace

void GuardLogic::failPreGuard(const CpnTransition& transition, double now)
{
    rethrowDescribed<Tools::CreatePreGuardErrorMessage>(transition, now);
}

void GuardLogic::failPostGuard(const CpnTransition& transition, double now)
{
    rethrowDescribed<Tools::CreatePostGuardErrorMessage>(transition, now);
}

GuardTable::GuardTable(const GuardTable& inherited, std::initializer_list<NamedGuard> guards) : _guards(guards)
{
    // Own guards come first and Find takes the first match, so they hide inherited ones of the
    // same name.
    _guards.insert(_guards.end(), inherited._guards.begin(), inherited._guards.end());
}

const NamedGuard* GuardTable::Find(std::string_view name) const
{
    const auto found = std::ranges::find(_guards, name, &NamedGuard::Name);
    // Points into the vector, so the table must outlive each GuardLogic bound to the entry.
    return found == _guards.end() ? nullptr : &*found;
}

} // namespace quorvik::engine
