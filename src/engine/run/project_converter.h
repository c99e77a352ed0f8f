#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace quorvik::models {
class Project;
class RenderingResult;
} // namespace quorvik::models

namespace quorvik::engine {

class CpnModel;

/// Turns a project into the template model of its runs, reading the seed and mode from the result, with the memory in
/// bytes that the records of each run may fill where the run's policy gives it (Converter::Execute). It raises an
/// Error that says why a project cannot be converted, and a CancelledError on a stop request.
using ConvertFunction = std::function<std::unique_ptr<CpnModel>(const std::stop_token&, models::Project&,
                                                                models::RenderingResult&, std::optional<std::int64_t>)>;

/// The engine's own converter.
ConvertFunction ProjectConverter();

} // namespace quorvik::engine
