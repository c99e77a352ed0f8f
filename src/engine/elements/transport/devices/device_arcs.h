#pragma once

#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"

// The positions of a device's own arcs at its transitions, and the steps that all its guards take with them.
// The arcs to stations come after these.
namespace quorvik::engine {

/// The first input and the first output of every transition carry the device's token.
inline constexpr int DEVICE_ARC = 0;
/// At RECEIVE and RELEASE, in and out.
inline constexpr int INSTRUCTION_ARC = 1;
/// Into SWITCH, and out of M_WORK and S_WORK.
inline constexpr int IDLE_TOKEN_ARC = 1;
/// Out of LOAD, into and out of UNLOAD, and the control arc into FIN_UNLOAD.
inline constexpr int PART_ARC = 1;

/// Has the firing move the token along the two arcs.
inline void PassToken(CpnToken& token, CpnInpArc& from, CpnOutArc& to)
{
    from.AddTarget(token);
    to.AddTarget(token);
    token.StartMove();
}

/// Whether the device's token waits at the transition, and no firing is under way.
inline bool CanPassDeviceToken(const CpnTransition& transition)
{
    return !transition.IsFiring() && !transition.InpArc(DEVICE_ARC).Place()->IsEmpty();
}

inline void PassDeviceToken(CpnTransition& transition, int outputArc = DEVICE_ARC)
{
    CpnInpArc& from = transition.InpArc(DEVICE_ARC);
    PassToken(*from.Place()->Tokens().front(), from, transition.OutArc(outputArc));
}

inline CpnGuardCode StartFiringFor(CpnTransition& transition, double now, double duration = 0.0)
{
    transition.SetFiringTime(now, duration);
    return CpnGuardCode::EnableStartFiring;
}

} // namespace quorvik::engine
