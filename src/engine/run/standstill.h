#pragma once

#include "models/results/standstill.h"

#include <string>

namespace quorvik::engine {

class CpnModel;

/// Tells why a run came to a standstill before its goals were met: how far each product fell short, what stands
/// waiting for what at the end, which stations still hold parts, and which can never hold the parts of one work or
/// hold a front full of parts that make none. Nothing in the net can happen any more, so every figure is final.
models::Standstill DescribeStandstill(CpnModel& model, double clock);

/// The account in the words of the run's message, its log and quorvik-sim, one line of it to a kind.
std::string StandstillText(const models::Standstill& standstill);

} // namespace quorvik::engine
