#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <tuple>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// One row of a belt's branch table: the arc a path leaves the fork along, the parts it takes and when it closes.
struct Branch
{
    std::string Arc;
    std::string Parts;
    std::string BufferCondition;
};

/// A saw feeds a belt that forks 8 m on: one arm runs 8 m to drill A, the other 8 m to drill B. The belt runs at
/// 2 m/s in 4 m cells, so a board reaches either drill 8 s after it leaves the saw. The branches are those given.
FactoryDrawing forkedBelt(const std::string& name, const std::vector<Branch>& branches)
{
    nlohmann::json rows = nlohmann::json::array();
    for (const Branch& branch : branches)
        rows.push_back({{{"type", "STRING"}, {"name", "ArcID"}, {"value", branch.Arc}},
                        {{"type", "STRING"}, {"name", "PartID"}, {"value", branch.Parts}},
                        {{"type", "STRING"}, {"name", "BufferCondition"}, {"value", branch.BufferCondition}}});
    nlohmann::json belt = {{"operationArea", "Feed,To A,To B"},
                           {"properties",
                            {{{"type", "DOUBLE"}, {"name", "Pitch"}, {"value", "4"}},
                             {{"type", "DOUBLE"}, {"name", "Speed"}, {"value", "2"}}}},
                           {"units", nlohmann::json::array()}};
    if (!branches.empty())
        belt["units"].push_back(
            {{"name", "BRANCH_UNIT"}, {"target", "Hall:Fork"}, {"tables", {{{"name", "BRANCH"}, {"rows", rows}}}}});
    FactoryDrawing drawing(name, "Hall");
    drawing
        .Layout({{"size", "40,24"},
                 {"nodes",
                  {{{"name", "Fork"},
                    {"x", 10},
                    {"y", 11},
                    {"arcs", {{{"name", "To A"}, {"dest", "Hall:1:0"}}, {{"name", "To B"}, {"dest", "Hall:2:0"}}}}}}}})
        .Station("Saw", nlohmann::json::parse(R"({"x": 0, "y": 10, "h": 2, "v": 2,
          "ports": [{"name": "Saw out", "x": 2, "y": 1, "arcs": [{"name": "Feed", "dest": "Hall::0"}]}]})"))
        .Station("Drill A", nlohmann::json::parse(R"({"x": 9, "y": 1, "h": 2, "v": 2,
          "ports": [{"name": "A in", "x": 1, "y": 2}]})"))
        .Station("Drill B", nlohmann::json::parse(R"({"x": 9, "y": 19, "h": 2, "v": 2,
          "ports": [{"name": "B in", "x": 1, "y": 0}]})"))
        .Member("Belt", "BeltConveyor", 1, belt);
    return drawing;
}

/// The saw cuts a board in 5 s and either drill bores it in 20 s; twelve shelves are wanted.
nlohmann::json boardsForEitherDrill(const std::vector<Branch>& branches)
{
    return forkedBelt("Boards for either drill", branches)
        .Flow("Shelf flow", "Shelf")
        .Step("Saw board", "Saw", 5, "Board")
        .Step("Drill board", "Drill A", 20)
        .AlsoAt("Drill B", 20)
        .Transport("Saw board", "Drill board")
        .Transport("Saw board", "Drill board", nlohmann::json::object(), "Drill B")
        .Plan({{"Shelf", 12}})
        .Json();
}

using BeltBranches = DrawnFactory;

/// The saw cuts three red boards and then three blue ones, 10 s each, and each drill bores only its own colour in
/// 10 s: the red ones reach drill A at 18, 28 and 38 s, the blue ones drill B at 48, 58 and 68 s, and the last is
/// bored by 78 s. Without branches every board takes the first arm, and the blue ones stand at drill A, which has no
/// use for them, until nothing more can happen.
TEST_F(BeltBranches, EachArmTakesTheBoardsItsBranchNames)
{
    const auto colours = [](const std::vector<Branch>& branches) {
        return forkedBelt("Red and blue boards", branches)
            .Flow("Red flow", "Red shelf")
            .Step("Saw red board", "Saw", 10, "Red board")
            .Step("Drill red board", "Drill A", 10)
            .Transport("Saw red board", "Drill red board")
            .Flow("Blue flow", "Blue shelf")
            .Step("Saw blue board", "Saw", 10, "Blue board")
            .Step("Drill blue board", "Drill B", 10)
            .Transport("Saw blue board", "Drill blue board")
            .Plan({{"Red shelf", 3}, {"Blue shelf", 3}})
            .Json();
    };
    runToTheEnd(colours({{"To A", "Red board", ""}, {"To B", "Blue board", ""}}));
    EXPECT_EQ(result->BaseResult->Production, 6);
    EXPECT_EQ(result->BaseResult->Period, 78);
    EXPECT_EQ(spans("Drill A")["Working"], 30);
    EXPECT_EQ(spans("Drill B")["Working"], 30);

    runToAStandstill(colours({}));
    EXPECT_EQ(productionOf("Red shelf"), 3);
    EXPECT_EQ(productionOf("Blue shelf"), 0);
    EXPECT_EQ(spans("Drill B")["Working"], 0);
}

/// Boards come to the fork every 5 s from 9 s on. The arm to drill A closes when the drill's stock (the boards on
/// their way to it, in front of it and under it) reaches the maximum, and opens again once it has fallen by the
/// threshold; a closed arm sends the board down the other. Drill A bores a board from 13 to 33 s and the next to 53 s:
/// - at most 2, falling by 2: A takes the boards at 9 and 14 s, closes at 19 s, opens when it is empty at 53 s for
///   the boards at 54 and 59 s and closes at 64 s: 4 boards for A, 8 for B, the last of which B bores by 183 s;
/// - at most 3, falling by 1: A takes the boards at 9, 14 and 19 s, closes at 24 s and opens for one board each time
///   it has bored one, at 34 and 54 s: 5 for A, 7 for B, bored by 168 s;
/// - a threshold beyond the maximum opens the arm only when the drill is empty, as a threshold equal to it does;
/// - with no limit readable, or none at all, every board takes the first arm, to drill A, which bores the last by
///   13 + 12 x 20 = 253 s.
TEST_F(BeltBranches, AnArmClosesWhenItsDrillHoldsItsMaximumAndOpensOnceTheStockHasFallen)
{
    for (const auto& [condition, forA, period] :
         std::vector<std::tuple<std::string, int, double>>{{"Drill A,2,2", 4, 183},
                                                           {"Drill A,3,1", 5, 168},
                                                           {"Drill A,2,5", 4, 183},
                                                           {"Drill A,ten,2", 12, 253},
                                                           {"Drill A,2", 12, 253},
                                                           {"", 12, 253}}) {
        SCOPED_TRACE(condition);
        runToTheEnd(boardsForEitherDrill({{"To A", "", condition}}));
        EXPECT_EQ(result->BaseResult->Production, 12);
        EXPECT_EQ(result->BaseResult->Period, period);
        EXPECT_EQ(spans("Drill A")["Working"], 20 * forA);
        EXPECT_EQ(spans("Drill B")["Working"], 20 * (12 - forA));
    }
}

} // namespace
} // namespace quorvik::engine::proof
