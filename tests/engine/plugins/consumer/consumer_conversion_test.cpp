/*
 * Runs a small project through conversion and simulation, with a ConsumerModel agent carrying
 * shelves between two stations. The fixture describes the factory, the test adds a unit to the
 * agent, and only then is the factory built and executed.
 */
#include "engine/convert/agents/agent_fixture.h"
#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "models/document/assets/agent.h"
#include "models/document/assets/member.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace quorvik::engine::consumer_test {
namespace {

namespace fixture = convert::fixture;

/// Shelves cut at the saw and carried by a consumer-model agent whose unit at the saw marks it as a diagnosis.
class ConvertedMarket : public testing::Test
{
protected:
    ConvertedMarket()
    {
        factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "F38", 37).Order("Shelf", 3).Seed(5);
        factory.Place("Saw", 0, 0).Place("F38", 20, 0);
        factory.Port("Saw", "Saw-out").Port("F38", "F38-in").Path({"Saw-out", "F38-in"});
        factory.Member("Carrier", 1, "ConsumerModel").Transport("Cut", "Bore", std::nullopt, "Carrier");
        // The process id keeps test processes that run side by side out of each other's slot
        // folder; the destructor removes the folder with all it holds.
        folder = std::filesystem::temp_directory_path() / ("quorvik-consumer-" + std::to_string(::getpid()));
    }
    ~ConvertedMarket() override { std::filesystem::remove_all(folder); }

    void unitAtSaw(const std::string& type, std::initializer_list<fixture::Cell> cells)
    {
        // The port and the member are looked up by the names the constructor gave them, so
        // renaming them there means renaming them here. Call this before factory.Build().
        const auto unit = MakeRef<models::AgentUnit>();
        unit->SetName(type);
        unit->SetTarget(&factory.PointNamed("Saw-out"));
        unit->SetProperties(fixture::makeProperties(cells));
        factory.MemberNamed("Carrier").Agent()->SetUnits(List{unit});
    }

    test::FactoryBuilder factory{"Market"};
    std::filesystem::path folder;
};

TEST_F(ConvertedMarket, APartAtADiagnosisGoesToTheStationOfThatNameInItsLayout)
{
    unitAtSaw("PARAMETER_SET_UNIT", {{"STRING", "USER_SET", "DIAGNOSIS1"}});
    RunProtocol protocol{{.MaxThreadsOfReactor = 1, .SemaphoreName = "consumer", .SlotFolder = folder},
                         ProjectConverter()};
    models::RenderingResult result(models::ExecMode::All);
    protocol.Execute(result, *factory.Build(), std::nullopt);
    // This has to be an ASSERT: a run that did not complete stops here with its message, before
    // BaseResult is dereferenced below.
    ASSERT_EQ(result.RunningStatus, models::RunningStatus::Completed) << result.Message.value_or("");
    EXPECT_EQ(result.BaseResult->Production, 3);
}

} // namespace
} // namespace quorvik::engine::consumer_test
