#pragma once

#include <string>

namespace quorvik::engine {

class CpnModel;

/// Tells why a run came to a standstill before its goals were met: what it made of each product, and what stands
/// waiting for what at the end. Nothing in the net can happen any more, so every figure is final.
std::string DescribeStandstill(CpnModel& model, double clock);

} // namespace quorvik::engine
