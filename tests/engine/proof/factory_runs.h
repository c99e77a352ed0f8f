#pragma once

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {

/// The ticks of one second in the document's times.
constexpr long long TICKS_PER_SECOND = 10'000'000;

/// The document's time of the given hour of the run.
inline long long ticksAt(double hours)
{
    return static_cast<long long>(hours * 3600) * TICKS_PER_SECOND;
}

/// One order of a production plan: a product and the size of its lot.
struct PlannedLot
{
    std::string Product;
    int Count;
};

/// Gives the project a plan of one order for each lot, and a goal of as many of each product.
void SetPlan(nlohmann::json& project, const std::vector<PlannedLot>& lots);
/// Makes the one order of the project's plan, and the goal of its product, the given count.
void SetPlannedCount(nlohmann::json& project, int count);

/// The seconds of each status of one work unit of a station, by status name and, for a wait, its reason:
/// "Idling/NoWorker".
std::map<std::string, double> StationSpans(const models::RenderingResult& result, const char* station, int unit = 0);
/// The pieces that one work unit of a station finished.
int MadeBy(const models::RenderingResult& result, const char* station, int unit = 0);
/// The seconds of each status of the run's assets, all of them together.
std::map<std::string, double> AssetSpans(const models::RenderingResult& result);
/// The lead times of the run's products, from the start of each to its end, added up.
double TotalLeadTime(const models::RenderingResult& result);
/// The start and end of each product's lead time, in order of start and then of end.
std::vector<std::pair<double, double>> LeadSpans(const models::RenderingResult& result);
/// When the station began each of its works, earliest first; the run must log the flow of every part.
std::vector<double> StartsAt(const models::RenderingResult& result, const std::string& station);

/// Where each tooling spent its time: the station that had it or "FREE", with the seconds, in order.
using ToolingStays = std::map<std::string, std::vector<std::pair<std::string, double>>>;
/// The stays of every tooling of the run, by tooling.
ToolingStays StaysOfToolings(const models::RenderingResult& result);

/// Fails the test and stops it unless the run ended without an error in the status expected and, where it did not
/// abort, left its figures: a figure read from a run that went wrong would be nonsense.
void RequireEnded(const models::RenderingResult& result, const std::optional<std::string>& error,
                  models::RunningStatus expected = models::RunningStatus::Completed);
/// The same for a run that came to a standstill before its goals were met: it aborts, and keeps its figures.
void RequireStandstill(const models::RenderingResult& result, const std::optional<std::string>& error);

/// Runs drawn factories one at a time as the application runs them, with the catalogue of agent models loaded.
class FactoryRunTest : public testing::Test
{
protected:
    /// The name tells this fixture's run slots and semaphore from those of the others; the records are what each
    /// run collects.
    explicit FactoryRunTest(const std::string& name, models::ExecMode records = models::ExecMode::All);
    ~FactoryRunTest() override;

    /// Runs the drawing and stops the test unless the run completed with its figures.
    const models::RenderingResult& runToTheEnd(const nlohmann::json& document, int seed = 1);
    /// Runs the drawing and stops the test unless the run aborted.
    const models::RenderingResult& runToAnAbort(const nlohmann::json& document, int seed = 1);
    /// Runs the drawing and stops the test unless nothing could happen any more before the goals were met.
    const models::RenderingResult& runToAStandstill(const nlohmann::json& document, int seed = 1);

    std::map<std::string, double> spans(const char* station, int unit = 0) const
    {
        return StationSpans(*result, station, unit);
    }
    int made(const char* station, int unit = 0) const { return MadeBy(*result, station, unit); }
    /// The seconds of each status of the run's assets, one map per asset in the order of the run's assets.
    std::vector<std::map<std::string, double>> assetsSpans() const;
    /// Checks that the account of the run's standstill, or of its period's end, tells each of the lines.
    void expectTold(std::initializer_list<std::string> lines) const;

    std::filesystem::path folder;
    std::unique_ptr<models::RenderingResult> result;

private:
    const models::RenderingResult& run(const nlohmann::json& document, int seed, models::RunningStatus expected);

    std::string _semaphore;
    models::ExecMode _records;
};

} // namespace quorvik::engine::proof
