#pragma once

#include "engine/model/cpn_model.h"
#include "models/results/standstill.h"

namespace quorvik::engine {

/// Tells why a run came to a standstill before its goals were met: how far each product fell short, what stands
/// waiting for what at the end, which stations still hold parts, and which can never hold the parts of one work or
/// hold a front full of parts that make none. Nothing in the net can happen any more, so every figure is final.
models::Standstill DescribeStandstill(CpnModel& model, double clock);

/// Tells how a run that went on to the end of its period fell short of its goals: how far each product fell short,
/// and what waited at the end, which is only where the factory stood then.
models::Standstill DescribePeriodEnd(CpnModel& model, double clock);

/// Tells why a run was stopped where a station would have begun a work of no length again and again, since the work
/// comes to nothing: the station and the process, then the account of a standstill at that instant, and each process
/// that makes nothing.
models::Standstill DescribeEndlessWork(CpnModel& model, const CpnModel::EndlessWork& work);

} // namespace quorvik::engine
