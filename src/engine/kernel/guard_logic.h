#pragma once

#include "engine/kernel/kernel_types.h"

#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace quorvik::engine {

class CpnTransition;
class PremiseElement;

/// A guard of an element kind under its name.
struct NamedGuard
{
    using Routine = CpnGuardCode (PremiseElement::*)(CpnTransition&, double);

    /// A post-guard whose failure some kinds report as that of a pre-guard says so with `failsAsPreGuard`.
    template <class Element>
    NamedGuard(std::string_view name, CpnGuardCode (Element::*method)(CpnTransition&, double),
               bool failsAsPreGuard = false)
        : Name(name), Method(static_cast<Routine>(method)), FailsAsPreGuard(failsAsPreGuard)
    {
    }

    /// Marks a pre-guard that refuses, and changes nothing, while the place of its transition's first input arc is
    /// empty, so that it need not be asked then.
    struct IdleWhileFirstInputEmpty
    {
    };
    template <class Element>
    NamedGuard(std::string_view name, CpnGuardCode (Element::*method)(CpnTransition&, double),
               IdleWhileFirstInputEmpty /*mark*/)
        : NamedGuard(name, method)
    {
        IsIdleWhileFirstInputEmpty = true;
    }

    std::string_view Name;
    Routine Method;
    bool FailsAsPreGuard;
    bool IsIdleWhileFirstInputEmpty = false;
};

/// All the guards of one element kind. It serves both for building a sub-net and for binding a clone's guards.
class GuardTable
{
public:
    GuardTable() = default;
    GuardTable(std::initializer_list<NamedGuard> guards) : _guards(guards) {}
    /// The guards of a subclass: its own, and those of `inherited` that it does not name again.
    GuardTable(const GuardTable& inherited, std::initializer_list<NamedGuard> guards);

    bool IsEmpty() const { return _guards.empty(); }
    const NamedGuard* Find(std::string_view name) const;

private:
    std::vector<NamedGuard> _guards;
};

/// A guard bound to its element, or none.
///
/// Guards catch nothing themselves: what one throws is turned here into the error that names the transition and the
/// time. Only a cancellation passes unchanged.
class GuardLogic
{
public:
    GuardLogic() = default;
    /// `guard` is an entry of the element's own table.
    GuardLogic(PremiseElement& element, const NamedGuard& guard) : _element(&element), _guard(&guard) {}

    explicit operator bool() const { return _guard != nullptr; }
    std::string_view Name() const { return _guard ? _guard->Name : std::string_view(); }
    /// Of a bound guard: NamedGuard::IdleWhileFirstInputEmpty.
    bool IsIdleWhileFirstInputEmpty() const { return _guard->IsIdleWhileFirstInputEmpty; }

    // Asked some fifty times an operation, so the call is made here and only a failure goes out of line.
    CpnGuardCode AskToStart(CpnTransition& transition, double now) const
    {
        try {
            return (_element->*_guard->Method)(transition, now);
        } catch (...) {
            failPreGuard(transition, now);
        }
    }
    CpnGuardCode AskToFinish(CpnTransition& transition, double now) const
    {
        try {
            return (_element->*_guard->Method)(transition, now);
        } catch (...) {
            if (_guard->FailsAsPreGuard)
                failPreGuard(transition, now);
            failPostGuard(transition, now);
        }
    }

private:
    /// Called in a handler: passes a cancellation on as it is, and turns any other standard exception into the error
    /// that names the transition and the time.
    [[noreturn, gnu::cold]] static void failPreGuard(const CpnTransition& transition, double now);
    [[noreturn, gnu::cold]] static void failPostGuard(const CpnTransition& transition, double now);

    PremiseElement* _element = nullptr;
    const NamedGuard* _guard = nullptr;
};

/// A named routine that gives a transition's delay. A transition keeps it for its owner; the kernel never calls it.
struct OptionalLogic
{
    std::string_view Name;
    std::function<double(CpnTransition&)> Routine;
};

} // namespace quorvik::engine
