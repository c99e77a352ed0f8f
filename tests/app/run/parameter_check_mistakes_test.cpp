#include "app/run/parameter_check.h"
#include "models/document/assets/agent_model.h"
#include "models/document/assets/agent_model_catalogue.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvik::app {
namespace {

using No = ParameterCheckMessageNo;

/// The message texts with their arguments in view, and the buffer kinds as words.
std::string kindWords(std::string_view key)
{
    if (key.starts_with("ProductionRenderingPage__Buffer"))
        return std::string(key.substr(std::string_view("ProductionRenderingPage__Buffer").size()));
    return std::string(key) + " {0}|{1}";
}

/// The texts of the messages of one number.
std::vector<std::string> warningTexts(const models::Project& project, No number,
                                      const ParameterEntryState& entries = {})
{
    std::vector<std::string> found;
    for (const ParameterCheckMessage& message : ParameterCheck::Run(project, entries, kindWords))
        if (message.MessageNo == number) {
            EXPECT_EQ(message.MessageType, ParameterCheckMessageType::Warning);
            found.push_back(message.Message);
        }
    return found;
}

/// A saw that hands its shelves to a drill.
test::FactoryBuilder& sawAndDrill(test::FactoryBuilder& factory)
{
    return factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37).Order("Shelf", 7);
}

/// A buffer of 0 holds no part, so a line through it makes nothing in the whole period: the check says which buffer
/// of which station. Empty or below 0 (both no limit to a run), 1 and a run that does not keep the buffer sizes are
/// not told, nor the output buffer of a station that only finishes products, which leave the factory at once.
TEST(ParameterCheckMistakes, ABufferWithRoomForNoPartIsToldBeforeTheRun)
{
    test::FactoryBuilder factory;
    sawAndDrill(factory).Buffers("Saw", 1, 0).Buffers("Drill", 0, 0);
    const auto project = factory.Build();
    factory.StationNamed("Drill").SetTotalBufferSize(0);
    factory.StationNamed("Saw").SetTotalBufferSize(-1);

    EXPECT_EQ(warningTexts(*project, No::W04),
              (std::vector<std::string>{"ProductionRenderingPage__ZeroBufferSize Saw|Output",
                                        "ProductionRenderingPage__ZeroBufferSize Drill|Total",
                                        "ProductionRenderingPage__ZeroBufferSize Drill|Input"}));
    EXPECT_TRUE(warningTexts(*project, No::W04, {.BuffersKept = false}).empty());
}

/// A bench whose front holds fewer pieces than one work of its process takes (a frame and three bolts) never starts
/// it: the check names the bench, the process, its room and the pieces, the tighter of its total and input buffers
/// counting. A bench that holds one set exactly, an unlimited one, one of no room (told on its own) and a run that does
/// not keep the buffer sizes are not told.
TEST(ParameterCheckMistakes, AStationTooSmallForOneWorkIsToldBeforeTheRun)
{
    test::FactoryBuilder factory;
    factory.Product("Frame")
        .Step("Weld", "Welder", 10)
        .Step("Join", "Small bench", 20)
        .FedBy("Cut bolt", "Cutter", 5, 3)
        .AlsoAt("Big bench", 20)
        .AlsoAt("Exact bench", 20)
        .AlsoAt("Open bench", 20)
        .AlsoAt("Empty bench", 20)
        .Order("Frame", 4)
        .Buffers("Small bench", 5, std::nullopt)
        .Buffers("Big bench", 9, std::nullopt)
        .Buffers("Exact bench", 4, std::nullopt)
        .Buffers("Empty bench", 0, std::nullopt);
    const auto project = factory.Build();
    factory.StationNamed("Small bench").SetTotalBufferSize(3);

    const std::vector<std::string> told = warningTexts(*project, No::I03);
    EXPECT_EQ(told, (std::vector<std::string>{"ProductionRenderingPage__StationTooSmallForOneWork Small bench|Join"}));
    EXPECT_TRUE(warningTexts(*project, No::I03, {.BuffersKept = false}).empty());
}

/// The room and the pieces fill the text's own places beside the names.
TEST(ParameterCheckMistakes, AStationTooSmallForOneWorkIsToldWithItsRoomAndThePieces)
{
    test::FactoryBuilder factory;
    factory.Product("Frame").Step("Weld", "Welder", 10).Step("Join", "Bench", 20).FedBy("Cut bolt", "Cutter", 5, 3);
    factory.Order("Frame", 1).Buffers("Bench", 2, std::nullopt);
    const auto project = factory.Build();
    const auto texts = [](std::string_view) { return std::string("{0} {1} {2} {3}"); };
    List<std::string> found;
    for (const ParameterCheckMessage& message : ParameterCheck::Run(*project, {}, texts))
        if (message.MessageNo == No::I03)
            found.push_back(message.Message);
    EXPECT_EQ(found, List<std::string>{"Bench Join 2 4"});
}

class VehicleCheck : public testing::Test
{
protected:
    VehicleCheck()
    {
        models::AgentModel::SetItems(models::LoadAgentModelCatalogue(models::DefaultAgentModelCataloguePath()));
    }
};

/// A vehicle or a conveyor that drives its own path net at a speed of 0 or less moves in no time, and an AGV with a
/// maximum load of 0 carries nothing: both are told, with the speed given. A vehicle without values of its own takes
/// its model's (1 m/s, one part), a member of no vehicles builds none, and a tractor set to 0 is driven at a default
/// speed, which the run itself reports.
TEST_F(VehicleCheck, AVehicleThatCannotMoveOrCarryIsToldBeforeTheRun)
{
    test::FactoryBuilder factory;
    sawAndDrill(factory)
        .Member("Floor AGV", 1, "AGV_Unscheduled")
        .Parameter("Floor AGV", "Speed", "0")
        .Parameter("Floor AGV", "MaxLoadage", "0")
        .Member("Timetabled AGV", 1, "AGV_Scheduled")
        .Parameter("Timetabled AGV", "Speed", "-1.5")
        .Member("Bin loop", 1, "Kanban_System")
        .Parameter("Bin loop", "MaxLoadage", "0")
        .Member("Spare AGV", 0, "AGV_Unscheduled")
        .Parameter("Spare AGV", "Speed", "0")
        .Member("Yard tractor", 1, "TowTractor")
        .Parameter("Yard tractor", "Speed", "0")
        .Member("Plain AGV", 2, "AGV_Unscheduled")
        .Member("Cooling belt", 1, "BeltConveyor")
        .Parameter("Cooling belt", "Speed", "0")
        .Member("Pie belt", 1, "ConveyorAsyncFifo")
        .Parameter("Pie belt", "Speed", "-2")
        .Member("Fast belt", 1, "BeltConveyor");
    const auto project = factory.Build();

    EXPECT_EQ(warningTexts(*project, No::W00),
              (std::vector<std::string>{"ProductionRenderingPage__VehicleMovesInNoTime Floor AGV|0",
                                        "ProductionRenderingPage__VehicleMovesInNoTime Timetabled AGV|-1.5",
                                        "ProductionRenderingPage__VehicleMovesInNoTime Cooling belt|0",
                                        "ProductionRenderingPage__VehicleMovesInNoTime Pie belt|-2"}));
    EXPECT_EQ(warningTexts(*project, No::W09),
              std::vector<std::string>{"ProductionRenderingPage__VehicleCarriesNothing Floor AGV|{1}"});
}

/// A station activity that wants more workers at once than its teams and members hold never starts, and the run would
/// stand still: the check names the process and the station. Members count with all their workers, a team with those
/// of its members; a vehicle on call is no worker, and an assignment without any worker lets the station work alone.
TEST_F(VehicleCheck, ACrewShortOfItsHeadcountIsToldBeforeTheRun)
{
    test::FactoryBuilder factory;
    sawAndDrill(factory).Member("Sawyer").Member("Drillers", 2).Member("Floor AGV", 3, "AGV_Unscheduled");
    factory.Assign("Sawyer", "Cut").Assign("Drillers", "Bore");
    const auto project = factory.Build();
    models::StationActivity& cut = factory.ActivityOf("Cut");
    models::StationActivity& bore = factory.ActivityOf("Bore");
    const auto warned = [&](std::optional<int> sawyers, std::optional<int> drillers) {
        cut.SetHeadcount(sawyers);
        bore.SetHeadcount(drillers);
        return warningTexts(*project, No::E08);
    };
    EXPECT_TRUE(warned(std::nullopt, 2).empty());
    EXPECT_EQ(warned(2, 3), (std::vector<std::string>{"ProductionRenderingPage__CrewShortOfHeadcount Cut|Saw",
                                                      "ProductionRenderingPage__CrewShortOfHeadcount Bore|Drill"}));

    // The whole team is the sawyer and both drillers.
    bore.Assignments().Clear();
    bore.Assignments().Add(models::Share<models::WorkingHourGroup>(*project->Masters().WorkingHourGroups().front()));
    EXPECT_TRUE(warned(1, 3).empty());
    EXPECT_EQ(warned(1, 4), std::vector<std::string>{"ProductionRenderingPage__CrewShortOfHeadcount Bore|Drill"});

    cut.Assignments().Clear();
    factory.Assign("Floor AGV", "Cut");
    EXPECT_TRUE(warned(2, 3).empty());
}

/// A "DH," item splits the headcount over teams: a share that its teams cannot make up keeps the work from starting,
/// though the crew as a whole is large enough, and so does what is left for the teams that the item does not name.
TEST_F(VehicleCheck, ACrewShortOfTheShareOfSomeOfItsTeamsIsToldBeforeTheRun)
{
    test::FactoryBuilder factory;
    sawAndDrill(factory).Member("Sawyer").Member("Drillers", 2);
    const auto project = factory.Build();
    auto& teams = project->Masters().WorkingHourGroups();
    const Ref<models::WorkingHourGroup> day = teams.AddNew("Day");
    factory.MemberNamed("Sawyer").SetWorkingHourGroup(day.Get());
    models::StationActivity& bore = factory.ActivityOf("Bore");
    bore.Assignments().Clear();
    bore.Assignments().Add(models::Share<models::WorkingHourGroup>(*teams.front()));
    bore.Assignments().Add(models::Share<models::WorkingHourGroup>(*day));
    bore.SetHeadcount(3);
    const auto warned = [&](std::optional<std::string> behavior) {
        bore.SetWorkerBehavior(std::move(behavior));
        return !warningTexts(*project, No::E08).empty();
    };
    // The drillers' team is the first, the sawyer's the second.
    EXPECT_FALSE(warned(std::nullopt));
    EXPECT_FALSE(warned("DH,TEAM.1=2"));
    EXPECT_FALSE(warned("dh,team.1+team.2=3"));
    EXPECT_TRUE(warned("DH,TEAM.2=2"));
    EXPECT_TRUE(warned("DH,TEAM.1=1"));
    // A behaviour that does not read is the conversion's to refuse.
    EXPECT_FALSE(warned("DH,TEAM.2=="));
}

/// Without a catalogue of agent models, every model has only its name, and a run would give the agents none of their
/// models' settings, to a result that looks sound: the check tells each agent put to work as an error, which keeps
/// the run from starting. Once a catalogue is read, a model it lacks is built from the agent's own settings.
TEST(ParameterCheckMistakes, AgentsWithoutACatalogueOfTheirModelsKeepTheRunFromStarting)
{
    test::FactoryBuilder factory;
    sawAndDrill(factory)
        .Member("Yard tractor", 1, "TowTractor")
        .Member("Hover", 2, "Hovercraft")
        .Member("Spare", 0, "AGV_Unscheduled");
    const auto project = factory.Build();
    const auto told = [&] {
        std::vector<std::string> texts;
        for (const ParameterCheckMessage& message : ParameterCheck::Run(*project, {}, kindWords))
            if (message.MessageNo == No::E09) {
                EXPECT_EQ(message.MessageType, ParameterCheckMessageType::Error);
                texts.push_back(message.Message);
            }
        return texts;
    };

    models::AgentModel::SetItems({});
    for (const Ref<models::Agent>& agent : project->Assets().Agents()) {
        auto nameOnly = MakeRef<models::AgentModel>();
        nameOnly->SetName(agent->Model());
        agent->SetAgentModel(nameOnly);
        models::AgentModel::AddMissing({nameOnly});
    }
    EXPECT_EQ(told(),
              (std::vector<std::string>{"ProductionRenderingPage__NoAgentModelCatalogue Yard tractor|TowTractor",
                                        "ProductionRenderingPage__NoAgentModelCatalogue Hover|Hovercraft"}));

    models::AgentModel::SetItems(models::LoadAgentModelCatalogue(models::DefaultAgentModelCataloguePath()));
    EXPECT_TRUE(told().empty());
}

/// What the run told of settings it could not take, one paragraph each, its lines as the engine broke them.
TEST(ParameterCheckMistakes, TheRunsWarningsAreToldOnePerParagraph)
{
    models::RenderingResult result(models::ExecMode::Minimum);
    EXPECT_EQ(ParameterCheck::RunWarnings(result), "");
    result.Warnnings.GetOrAdd("WarnInvalidAsset"_sym)
        .push_back("* Warnning : Speed=0\r\n    Group:\t0 / Asset:Tractor");
    result.Warnnings.GetOrAdd("WarnInvalidAsset"_sym).push_back("* Warnning : Width=0");
    result.Warnnings.GetOrAdd("WarnInvalidKanbanIdInKanbanSystem2"_sym).push_back("* Warnning : Kanban Id");
    EXPECT_EQ(ParameterCheck::RunWarnings(result),
              "* Warnning : Speed=0\nGroup: 0 / Asset:Tractor\n\n* Warnning : Width=0\n\n* Warnning : Kanban Id");
}

} // namespace
} // namespace quorvik::app
