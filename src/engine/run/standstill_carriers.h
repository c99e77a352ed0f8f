#pragma once

#include "base/symbol.h"
#include "engine/model/cpn_model.h"
#include "models/results/standstill.h"

#include <string>

/// The carriers' part of the account of a standstill or a period's end: tractors, the vehicles of fleets and kanban
/// systems, plug-in vehicles, workers and robots, and the bins that wait for them. The stations' part and the whole
/// account are in standstill.h.
namespace quorvik::engine {

/// An engine id without the key of its layout, which is of no help to the reader: "Kiln dock".
std::string PlainId(Symbol id);

/// The tractors, the vehicles of fleets and the plug-in vehicles that stand for good, the workers that wait for room
/// for a load, and the kanbans whose bins wait.
void AddStandingCarriers(models::Standstill& standstill, CpnModel& model);

/// What each vehicle, worker and robot still has on board: parts that no station holds any more and none has yet.
void AddCarriedParts(models::Standstill& standstill, CpnModel& model);

/// The tractors and vehicles that stand on their way when a period ends, the kanban carriers that wait at their store
/// for parts, those that no way leads to their post from where they are, and the tractors, workers, plug-in vehicles
/// and bins that wait for a load that never lies ready.
void AddCarriersWaitingAtPeriodEnd(models::Standstill& standstill, CpnModel& model);

} // namespace quorvik::engine
