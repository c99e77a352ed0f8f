#pragma once

#include <functional>
#include <memory>
#include <stop_token>

namespace quorvik::models {
class Project;
class RenderingResult;
} // namespace quorvik::models

namespace quorvik::engine {

class CpnModel;

/// Turns a project into the template model of its runs, reading the seed and mode from the result. It raises an
/// Error that says why a project cannot be converted, and a CancelledError on a stop request.
using ConvertFunction =
    std::function<std::unique_ptr<CpnModel>(const std::stop_token&, models::Project&, models::RenderingResult&)>;

/// The engine's own converter.
ConvertFunction ProjectConverter();

} // namespace quorvik::engine
