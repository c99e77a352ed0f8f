#pragma once

#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "engine/kernel/kernel_types.h"

// The kernel's classes by name only, for headers that just pass them on.
namespace quorvik::engine {

class Container;
class ArcName;
class CpnArc;
class CpnInpArc;
class CpnKernel;
class CpnLocation;
class CpnModel;
class CpnOutArc;
class CpnPlace;
class CpnPolyLine;
class CpnToken;
class CpnTransition;
class PremiseElement;
class ProductionAdjuster;
struct LayoutDesc;

template <class T, bool CanKeepGap, int INLINE>
class QueueList;

/// A place's tokens. Most places hold one token or none at a time, and keep it inside the list.
using TokenList = QueueList<Ref<CpnToken>, true, 2>;

using TransitionSet = SlotSet<Ptr<CpnTransition>>;

/// The transitions that wait for an element to enter a status.
template <class Status>
using CallbackTable = SlotMap<Status, TransitionSet>;

/// Leads from each token of a template model to its copy in the run's model.
using TokenMap = SlotMap<Ptr<CpnToken>, Ref<CpnToken>>;

} // namespace quorvik::engine
