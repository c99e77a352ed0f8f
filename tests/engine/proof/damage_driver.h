#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace quorvik::engine::proof {

/// Damages stored projects the way hands, old versions and other tools do (members dropped, types changed, wrong
/// indexes and ids, zero, negative and huge numbers, references in a circle, garbage in the behaviour texts) and puts
/// each through loading, converting, running and reporting.
///
/// Every case must either run or end with a message, and end soon after it is cancelled, without taking too much
/// memory. A case that breaks one of these is a finding; a crash or undefined behaviour ends the whole program under
/// the sanitizers, so the driver names each case before it starts it.
class DamageDriver
{
public:
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    static constexpr bool IS_SANITIZED = true;
#else
    static constexpr bool IS_SANITIZED = false;
#endif

    struct Limits
    {
        Limits() {}

        /// How long a run may go before it is cancelled.
        std::chrono::milliseconds RunFor{500};
        /// How long a cancelled run may take to end before the program is ended: it cannot be left behind.
        std::chrono::milliseconds EndWithin{10000};
        /// How long a cancelled run may take to end before it counts as a finding. Builds that look for leaks and
        /// undefined behaviour run some times slower.
        std::chrono::milliseconds AnswerWithin{IS_SANITIZED ? 10000 : 2000};
        /// The resident memory that a run may take beyond what the program held before it, above which it counts as
        /// running away.
        std::int64_t MaxResidentBytes = std::int64_t(3) << 30;
        /// Where the damaged project of each finding is kept, when it is given.
        std::filesystem::path KeepFolder;
    };

    /// How the cases ended.
    enum class Outcome
    {
        RefusedToLoad,
        Aborted,
        Completed,
        Cancelled,
        Finding,
    };

    struct Case
    {
        std::uint64_t Number = 0;
        std::string Example;
        /// What was done to the project.
        std::vector<std::string> Damage;
        Outcome Ended = Outcome::Finding;
        /// The message that the case ended with, or what is wrong with it.
        std::string Message;
        /// How long its run took to end once it was cancelled; zero when it ended first.
        std::chrono::milliseconds Stopping{0};
    };

    /// The examples are project folders; the seed fixes every case drawn.
    DamageDriver(const std::filesystem::path& examples, std::uint64_t seed, Limits limits = {});

    /// Draws, damages and runs case `number`; the same number always does the same.
    Case Run(std::uint64_t number);
    /// Runs a damaged project that was kept, as case `number`, for the whole time a run may go.
    Case Replay(std::uint64_t number, const std::filesystem::path& project) const;
    /// The damaged project of case `number`, to keep a finding.
    std::string Damaged(std::uint64_t number, std::vector<std::string>* damage = nullptr) const;

    std::size_t ExampleCount() const
    {
        return _examples.size();
    }

private:
    struct Example
    {
        std::string Name;
        nlohmann::ordered_json Project;
    };

    void damage(nlohmann::ordered_json& project, std::mt19937_64& draw, std::vector<std::string>& done) const;
    Case runProject(Case result, const std::string& text, std::chrono::milliseconds cancelAfter) const;
    void keep(const Case& finding, const std::string& text) const;

    std::vector<Example> _examples;
    std::uint64_t _seed;
    Limits _limits;
};

const char* OutcomeName(DamageDriver::Outcome outcome);

} // namespace quorvik::engine::proof
