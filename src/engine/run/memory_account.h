#pragma once

#include <string>

namespace quorvik::models {
class RenderingResult;
}

namespace quorvik::engine {

class CpnModel;

/// Why a run ran out of memory at `time`: which of its records had grown the most, the parts in the plant, the status
/// log, the part log, the routes of the parts or the course of one element's statuses, and what keeps it smaller.
/// It takes next to no memory itself.
std::string DescribeMemoryRunOut(CpnModel& model, const models::RenderingResult& result, double time);

} // namespace quorvik::engine
