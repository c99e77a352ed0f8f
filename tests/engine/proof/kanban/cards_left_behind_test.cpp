#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace quorvik::engine::proof {
namespace {

/// The bracket loop of the examples, whose one kanban, of the type given, goes back to the press by hand rather than
/// by signal: the press stamps a blank every 10 s, the runner carries a bin of two 10 m at 1 m/s, and the bender
/// bends a blank in 15 s; four brackets.
nlohmann::json bracketLoopByHand(const std::string& type)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "bracket-kanban-loop");
    for (nlohmann::json& cell : project["assets"]["agents"][0]["tables"][0]["rows"][0]) {
        if (cell["name"] == "IsElectrical")
            cell["value"] = "false";
        if (cell["name"] == "Type")
            cell["value"] = type;
    }
    return project;
}

using CardsLeftBehind = DrawnFactory;

/// A runner carries a kanban only with the bin bound to it, and an empty one never goes back. The first bin is full at
/// 20 s and at the bender at 30 s, which bends it by 60 s; its card is let go at the bender once its first blank is
/// taken and lies there empty, so that no second bin is ever carried, or, for a production kanban, ever ordered: the
/// press then waits for one. Nothing is left to happen once the bender is done, and the account says which kanban
/// lies where and why. Before, it named only the two blanks at the press, or the press waiting.
TEST_F(CardsLeftBehind, AKanbanThatIsNotElectricalLiesEmptyWhereItsBinWasTakenAndTheAccountSaysSo)
{
    for (const char* type : {"Withdrawal", "Production"}) {
        SCOPED_TRACE(type);
        runToAStandstill(bracketLoopByHand(type));
        EXPECT_EQ(result->BaseResult->Period, 60);
        EXPECT_EQ(result->BaseResult->Production, 2);
        expectTold({"Goals not met: Wall bracket 2 of 4.",
                    "Bin runner BIN-1 lies empty at Bending machine and never goes back to Blanking press: it is not "
                    "electrical, and a worker carries a kanban only with its bin"});
    }
}

} // namespace
} // namespace quorvik::engine::proof
