#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace quorvik::engine::proof {
namespace {

/// The shelves of the examples, whose saw cuts boards only against production kanbans, with the first cards of a kind
/// set out at one of the system's units, as its property says.
nlohmann::json shelvesSetOut(const std::string& unit, const std::string& property, const std::string& cards)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "kanban-pulled-shelves");
    for (nlohmann::json& each : project["assets"]["agents"][0]["units"])
        if (each["name"] == unit)
            for (nlohmann::json& setting : each["properties"])
                if (setting["name"] == property)
                    setting["value"] = cards;
    return project;
}

using KanbansNeverSetOut = DrawnFactory;

/// The kanban system makes its production kanbans only as it sets them out at the start. With none at the saw's post,
/// the saw is never ordered to cut a board, 13 s each, and nothing is made: the run stands still once the carrier
/// waits at the store for a lot; with no withdrawal kanban at the store either, the carrier goes round its loop until
/// the period ends. Either way the account says that the system has no production kanban for the cut. Before, it
/// told only that the saw waited for one.
TEST_F(KanbansNeverSetOut, ALoopWithoutProductionKanbansMakesNothingAndTheAccountSaysSo)
{
    nlohmann::json none = shelvesSetOut("PRODUCTION_KANBAN_POST_UNIT", "INITIAL_INVENTORY_ON_PKU", "0");
    runToAStandstill(none);
    EXPECT_LT(result->BaseResult->Period, 13);
    EXPECT_EQ(result->BaseResult->Production, 0);
    expectTold({"Saw waits for a production kanban",
                "Carrier has no production kanban for Cut, as none is set out at the start, so it never orders one"});

    for (nlohmann::json& each : none["assets"]["agents"][0]["units"])
        if (each["name"] == "STORE_KANBAN_UNIT")
            each["properties"][0]["value"] = "0";
    runToTheEnd(none);
    EXPECT_EQ(result->BaseResult->Period, 86400);
    EXPECT_EQ(result->BaseResult->Production, 0);
    expectTold({"Carrier has no production kanban for Cut, as none is set out at the start, so it never orders one"});
}

} // namespace
} // namespace quorvik::engine::proof
