#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>

namespace quorvik::models {
class Project;
class RenderingResult;
} // namespace quorvik::models

namespace quorvik::engine {

class CpnModel;

/// Turns a project, with all the modules placed in it, into the template model of its runs.
///
/// The work is done by the steps in the `convert` namespace, which share one `convert::Conversion`.
class Converter
{
public:
    /// Reads the result's seed and mode, and fills in its project name and layouts. The one change to the project is
    /// that ports learn where they meet the path network. The model keeps no pointer into the project.
    ///
    /// The stocks of the stations must fit in `room`, the memory in bytes that the records of each run may fill, where
    /// the run's policy gives it; else in what the process may still take.
    ///
    /// A project that cannot be converted raises an Error that says why, and a stop request a CancelledError.
    std::unique_ptr<CpnModel> Execute(const std::stop_token& token, models::Project& project,
                                      models::RenderingResult& result,
                                      std::optional<std::int64_t> room = std::nullopt) const;
};

} // namespace quorvik::engine
