#include "agent_fixture.h"

#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/agents/conveyor.h"
#include "engine/elements/transport/paths/port.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"
#include "engine/run/project_converter.h"
#include "engine/run/qvx_service.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace quorvik::engine::convert {
namespace {

using models::ExecMode;
using models::RunningStatus;

/// The shelves of the first factory with a belt from the saw to the drill in place of the tunnel.
class ConveyorConversion : public testing::Test
{
protected:
    ConveyorConversion()
    {
        factory.Place("Saw", 0, 0).Place("Drill", 20, 0);
        factory.Port("Saw", "Saw-out").Port("Drill", "Drill-in").Path({"Saw-out", "Drill-in"});
        factory.Member("Belt", 1, "BeltConveyor").Transport("Cut", "Bore", std::nullopt, "Belt");
        models::Agent& belt = *factory.MemberNamed("Belt").Agent();
        belt.SetProperties(fixture::makeProperties({{"DOUBLE", "Pitch", "4"}, {"DOUBLE", "Speed", "2"}}));
        belt.SetOperationArea(List<Ref<models::Arc>>{factory.PointNamed("Saw-out").Arcs().front()});
    }

    std::unique_ptr<CpnModel> convert() { return fixture::convertProject(*factory.Build()); }

    test::FactoryBuilder factory = test::ShelfFactory();
};

/// The ports lie at (0.5, 0.5) and (20.5, 0): 20.006 m apart, so the 4 m pitch gives six cells of 3.334375 m. The
/// cells are laid in the whole degrees of the direction, 359, which makes each step (3.33387, -0.05819) after
/// rounding; they are crossed at 2 m/s.
const double CELL_TIME = std::hypot(3.33387, 0.05819) / 2;

TEST_F(ConveyorConversion, TheBeltIsLaidAlongItsArcWithAUnitAtEachStation)
{
    const std::unique_ptr<CpnModel> model = convert();
    ASSERT_EQ(model->Conveyors().Count(), 1);
    const Conveyor& belt = *model->Conveyors().begin()->second;
    EXPECT_EQ(belt.Name(), "Belt"_sym);
    EXPECT_EQ(belt.OutputId(), "0.0"_sym);
    ASSERT_EQ(belt.Transitions().Count(), 6);
    for (const Ptr<CpnTransition> cell : belt.Transitions())
        EXPECT_DOUBLE_EQ(cell->FiringTime(), CELL_TIME);

    // The transport found no units at the stations' ports, so each got one: loading at the saw, unloading at the
    // drill, both for the boards the saw cuts for the drill.
    List<std::string> units;
    for (const auto& [id, node] : belt.Nodes())
        if (const auto mapped = node->GetMappedAgentUnits(belt.Id()))
            for (const Ptr<AgentUnit> unit : *mapped)
                units.push_back(fmt::format("{} {} {}/{} {}", id, unit->UnitType(), unit->LoadTable().Count(),
                                            unit->UnloadTable().Count(), unit->OwnerId()));
    EXPECT_EQ(units, (List<std::string>{"0\tSaw-out LOAD/UNLOAD_UNIT 1/0 0\tSaw",
                                        "0\tDrill-in LOAD/UNLOAD_UNIT 0/1 0\tDrill"}));
}

TEST_F(ConveyorConversion, TheBoardsRideTheBeltToTheDrill)
{
    QVXService facade(ProjectConverter());
    models::RenderingResult result(ExecMode::Minimum);
    facade.Execute(factory.Build().Get(), {}, result);
    ASSERT_EQ(result.RunningStatus, RunningStatus::Completed) << result.Message.value_or("");
    EXPECT_EQ(result.BaseResult->Production, 7);
    // The first board is cut at 13 s and crosses in six cells; the later ones are at the drill before it is free.
    EXPECT_DOUBLE_EQ(result.BaseResult->Period, 13 + 6 * CELL_TIME + 7 * 37.0);
}

TEST_F(ConveyorConversion, TwoRunsOfOneConversionDeliverEveryBoardOnce)
{
    const std::unique_ptr<CpnModel> model = convert();
    for (const auto& [id, station] : model->WorkStations())
        EXPECT_EQ(station->AgentUnits().Count(), 1) << id;
    models::RenderingResult copied(ExecMode::Minimum);
    const std::unique_ptr<CpnModel> run = model->Clone(copied);
    for (const auto& [id, station] : run->WorkStations())
        EXPECT_EQ(station->AgentUnits().Count(), 1) << id;

    // The service converts the project the first time and runs a copy of that model each time.
    QVXService facade(ProjectConverter());
    for (int round = 0; round < 2; ++round) {
        models::RenderingResult result(ExecMode::Minimum);
        facade.Execute(round == 0 ? factory.Build().Get() : nullptr, {}, result);
        ASSERT_EQ(result.RunningStatus, RunningStatus::Completed) << result.Message.value_or("");
        EXPECT_EQ(result.BaseResult->Production, 7);
        EXPECT_DOUBLE_EQ(result.BaseResult->Period, 13 + 6 * CELL_TIME + 7 * 37.0);
    }
}

TEST_F(ConveyorConversion, TheSimulatorRunsTheBeltFromAProjectFolder)
{
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "quorvik-sim";
    if (!std::filesystem::exists(program))
        GTEST_SKIP() << "quorvik-sim is not built";
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quorvik-belt-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "belt");
    std::ofstream(folder / "belt" / "project.json") << factory.Build()->SerializeToJson(false, false, false);

    const std::string command = program.string() + " " + (folder / "belt").string() + " --out " +
                                (folder / "result.json").string() + " >/dev/null 2>&1 </dev/null";
    const int status = std::system(command.c_str());
    std::ifstream file(folder / "result.json");
    const nlohmann::json result = file ? nlohmann::json::parse(file, nullptr, false) : nlohmann::json();
    std::filesystem::remove_all(folder);

    ASSERT_EQ(status, 0);
    EXPECT_EQ(result["RunningStatus"], 3);
    EXPECT_EQ(result["BaseResult"]["Production"], 7);
    EXPECT_DOUBLE_EQ(result["BaseResult"]["Period"].get<double>(), 13 + 6 * CELL_TIME + 7 * 37.0);
}

/// The belt with units of its own: a branch at the saw and an unloading point at the drill with allocated works.
class ConveyorUnits : public ConveyorConversion
{
protected:
    ConveyorUnits()
    {
        using fixture::makeTable;
        const auto branch = MakeRef<models::AgentUnit>();
        branch->SetName("branch_unit");
        branch->SetTarget(factory.PointNamed("Saw-out"));
        branch->SetTables(List<Ref<models::AgentTable>>{
            makeTable("BRANCH", {{{"STRING", "ArcID", "Saw-out-Drill-in"}, {"STRING", "PartID", "Cut-out"}},
                                 {{"STRING", "ArcID", "Saw-out-Drill-in"},
                                  {"STRING", "PartID", "plank,x"},
                                  {"STRING", "BufferCondition", "Drill,10,3"}},
                                 {{"STRING", "ArcID", "Nowhere"}, {"STRING", "PartID", "board"}}})});
        const auto unloading = MakeRef<models::AgentUnit>();
        unloading->SetName("LOAD/UNLOAD_UNIT");
        unloading->SetTarget(factory.PointNamed("Drill-in"));
        const auto row = [](std::optional<std::string> kind, std::optional<std::string> part) {
            return fixture::makeProperties({{"STRING", "LoadUnload", kind},
                                            {"STRING", "PartId", part},
                                            {"INTEGER", "PartNumber", "2"},
                                            {"INTEGER", "MinNumber", "1"},
                                            {"INTEGER", "MaxNumber", "4"},
                                            {"DOUBLE", "Worktime", "3"},
                                            {"BOOL", "IsForcedWork", "true"}});
        };
        const auto works = MakeRef<models::AgentTable>();
        works->Name = "LU";
        works->Rows = List<List<Ref<models::AgentProperty>>>{row("unload", "Cut-out"), row("LOAD", ""),
                                                             row(std::nullopt, "Cut-out")};
        unloading->SetTables(List<Ref<models::AgentTable>>{works});
        factory.MemberNamed("Belt").Agent()->SetUnits(List<Ref<models::AgentUnit>>{branch, unloading});
    }
};

TEST_F(ConveyorUnits, BranchRowsIntoOneArcShareOneCondition)
{
    const std::unique_ptr<CpnModel> model = convert();
    Conveyor& belt = *model->Conveyors().begin()->second;
    ASSERT_TRUE(belt.GetConditions());
    ASSERT_EQ(belt.GetConditions()->Count(), 1);
    const AgentPathCondition& condition = belt.GetConditions()->begin()->second;
    EXPECT_EQ(condition.TargetParts()->ToList(), (List<Symbol>{"Cut-out"_sym, "plank"_sym, "x"_sym}));
    EXPECT_EQ(condition.StationId(), "0\tDrill"_sym);
    EXPECT_EQ(condition.MaxStock(), 10);
    EXPECT_EQ(condition.Threshold(), 7);
}

TEST_F(ConveyorUnits, AllocatedWorksComeFromTheRowsThatNameAKindAndAPart)
{
    const std::unique_ptr<CpnModel> model = convert();
    const Conveyor& belt = *model->Conveyors().begin()->second;
    const AgentUnit& unit = *belt.GetAgentNode("0\tDrill-in"_sym)->GetMappedAgentUnits(belt.Id())->front();
    ASSERT_EQ(unit.UnloadTable().Count(), 1);
    EXPECT_TRUE(unit.LoadTable().IsEmpty());
    const AgentWork& work = unit.UnloadTable().At("Cut-out"_sym);
    // A conveyor's unit has no lot limits, whatever the row says.
    EXPECT_EQ(std::tuple(work.MinimumNumber(), work.MaximumNumber(), work.WorkTime(), work.IsForced()),
              std::tuple(-1, -1, 3.0, true));
    // The transport found the unit at the drill and gave its work the way from the saw; only the saw got a unit
    // made for it, whose load work has that way too.
    const AgentUnit& loader = *belt.GetAgentNode("0\tSaw-out"_sym)->GetMappedAgentUnits(belt.Id())->front();
    ASSERT_EQ(work.TransportTable().Count(), 1);
    const auto& [previousProcess, stations] = *work.TransportTable().begin();
    EXPECT_EQ(stations.Keys(), List<Symbol>{"0\tSaw"_sym});
    EXPECT_TRUE(loader.LoadTable()
                    .At("Cut-out"_sym)
                    .IsTargetProcess(previousProcess, "0\tSaw"_sym, stations.At("0\tSaw"_sym).First()));
    EXPECT_EQ(belt.GetAgentNode("0\tSaw-out"_sym)->GetMappedAgentUnits(belt.Id())->Count(), 1);
}

TEST_F(ConveyorUnits, TheUnloadingTimeDelaysEveryBoard)
{
    QVXService facade(ProjectConverter());
    models::RenderingResult result(ExecMode::Minimum);
    facade.Execute(factory.Build().Get(), {}, result);
    ASSERT_EQ(result.RunningStatus, RunningStatus::Completed) << result.Message.value_or("");
    EXPECT_EQ(result.BaseResult->Production, 7);
    EXPECT_DOUBLE_EQ(result.BaseResult->Period, 13 + 6 * CELL_TIME + 3 + 7 * 37.0);
}

} // namespace
} // namespace quorvik::engine::convert
