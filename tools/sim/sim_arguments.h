#pragma once

#include "models/results/exec_mode.h"
#include "models/results/log_mode.h"

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace quorvik::sim {

/// What the command line asks of one run.
struct SimArguments
{
    std::filesystem::path Folder;
    std::filesystem::path Out;
    /// None for the whole result as JSON.
    std::optional<models::LogMode> Report;
    /// Everything but the lead times, as the run page asks by default; with the lead-time report, everything.
    models::ExecMode Mode = static_cast<models::ExecMode>(67108847);
    std::optional<int> Seed;
    /// A line study of this many runs, the seeds counted on from the first, which writes its averaged table; none
    /// for a single run.
    std::optional<int> Runs;
    /// How many runs of a study go at once; 0 for one a core.
    int ParallelRuns = 0;
};

/// The command line was bad; the text says why.
struct UsageError
{
    std::string Message;
};

/// The command line asked for the help.
struct HelpRequest
{
};

using ParsedArguments = std::variant<SimArguments, UsageError, HelpRequest>;

ParsedArguments ParseArguments(int argc, const char* const* argv);

/// The first line of the help, which also follows the message of a bad command line.
extern const char* const SYNOPSIS;
/// The rest of the help: what the options mean and what the exit status says.
extern const char* const HELP;

} // namespace quorvik::sim
