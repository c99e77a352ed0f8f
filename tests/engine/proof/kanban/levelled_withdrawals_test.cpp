#include "engine/proof/example_files.h"
#include "engine/proof/factory_runs.h"
#include "engine/proof/kanban/kanban_factory.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// The shelves of the examples, whose drill asks for its lots by a levelling schedule instead of sending back the
/// kanbans it frees: one kanban of `product` at the start, one at 0:10 and one at 0:20. With the kanban the store
/// starts with, that is four lots of five.
nlohmann::json levelledShelves(const std::string& product)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "kanban-pulled-shelves");
    nlohmann::json rows = nlohmann::json::array();
    for (const char* time : {"0:00", "0:10", "0:20"})
        rows.push_back({{{"type", "STRING"}, {"name", "Time"}, {"value", time}},
                        {{"type", "STRING"}, {"name", "Product"}, {"value", product}},
                        {{"type", "INTEGER"}, {"name", "Day"}, {"value", "0"}},
                        {{"type", "INTEGER"}, {"name", "Number"}, {"value", "1"}}});
    project["assets"]["agents"][0]["units"][1] = {{"name", "LEVELING_WITHDRAWAL_KANBAN_POST_UNIT"},
                                                  {"target", "Drill-in"},
                                                  {"tables", {{{"name", "LW_KANBAN_TABLE"}, {"rows", rows}}}}};
    project["renderingCondition"]["renderingParameters"]["period"] = 3600;
    return project;
}

/// When the drill began each of its lots.
std::vector<double> lotStarts(const models::RenderingResult& result)
{
    std::vector<double> starts;
    const std::vector<double> all = StartsAt(result, "Drill");
    for (std::size_t k = 0; k < all.size(); k += 5)
        starts.push_back(all[k]);
    return starts;
}

/// The first lot comes with the store's own kanban, at 69 s as in the example; the carrier takes the kanban of the
/// start at the drill then, and brings the second lot by 134 s, long before the drill is done with the first at
/// 254 s: ten shelves without a gap, to 439 s. The kanbans of 600 and 1200 s wait at the drill for the carrier, which
/// goes round its ring of 24.14 m at 2 m/s, 12.07 s, while it has nothing to do: it reaches the drill's post within a
/// round, and takes the kanban round by the store and back to the drill in another. So each of the last two lots
/// begins between 12.07 and 24.14 s after its kanban, and takes 185 s.
TEST_F(KanbanFactory, ALevellingScheduleSendsForALotAtEachOfItsTimes)
{
    for (const char* product : {"DEFAULT", "Shelf"}) {
        SCOPED_TRACE(product);
        runToTheEnd(levelledShelves(product));
        EXPECT_EQ(result->BaseResult->Production, 20);
        const std::vector<double> starts = lotStarts(*result);
        ASSERT_EQ(starts.size(), 4u);
        EXPECT_EQ(starts[0], 69);
        EXPECT_EQ(starts[1], 69 + 5 * 37);
        for (const auto& [lot, kanban] : std::vector<std::pair<int, double>>{{2, 600}, {3, 1200}}) {
            EXPECT_GE(starts[lot], kanban + 12.07) << "lot " << lot + 1;
            EXPECT_LE(starts[lot], kanban + 24.15) << "lot " << lot + 1;
        }
        EXPECT_NEAR(result->BaseResult->Period, starts[3] + 5 * 37, 0.001) << "the flow log keeps three decimals";
        EXPECT_FALSE(result->Warnnings.Find(Symbol("WarnLevelingScheduleOfUnmadeProduct")));
    }
}

/// The schedule goes by the clock, and a run begun later has missed its times before the start: those kanbans were
/// sent for before the run, and only the store's own kanban fetches a lot at once. Begun at 300 s, the first lot comes
/// at 300 + 69 s and the drill is done with it at 554 s, long before the kanban of 600 s, which brings the second lot
/// within a round or two of the carrier's ring as when the run begins at 0, and the kanban of 1200 s the third:
/// fifteen shelves. Begun at 600 s, the run keeps the kanban of its start, so the first two lots come as in a run
/// begun at 0, 600 s later, and the kanban of 1200 s the third.
TEST_F(KanbanFactory, ALevellingScheduleBegunLaterPassesOverTheTimesBeforeTheStart)
{
    // For each lot, the earliest and the latest the drill may begin it.
    using Window = std::pair<double, double>;
    const Window afterKanbanOf1200{1200 + 12.07, 1200 + 24.15};
    for (const auto& [start, windows] :
         std::vector<std::pair<double, std::vector<Window>>>{{300, {{369, 369}, {612.07, 624.15}, afterKanbanOf1200}},
                                                             {600, {{669, 669}, {854, 854}, afterKanbanOf1200}}}) {
        SCOPED_TRACE(start);
        nlohmann::json project = levelledShelves("DEFAULT");
        nlohmann::json& parameters = project["renderingCondition"]["renderingParameters"];
        parameters["currentTime"] = start;
        parameters["period"] = start + 3600;
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 15);
        const std::vector<double> starts = lotStarts(*result);
        ASSERT_EQ(starts.size(), windows.size());
        for (std::size_t lot = 0; lot < starts.size(); ++lot) {
            EXPECT_GE(starts[lot], windows[lot].first) << "lot " << lot + 1;
            EXPECT_LE(starts[lot], windows[lot].second) << "lot " << lot + 1;
        }
    }
}

/// Kanbans of a product the shop does not make match no lot: only the store's own kanban fetches one, and the run is
/// told why the drill waits.
TEST_F(KanbanFactory, ALevellingScheduleOfAProductNotMadeIsToldAndFetchesNothing)
{
    runToTheEnd(levelledShelves("Table"));
    EXPECT_EQ(result->BaseResult->Production, 5);
    const List<std::string> told{"* Warnning : The levelling schedule at Drill-in asks for kanbans of Table, which the "
                                 "run does not make, so they never fetch a lot.\r\n                    "
                                 "AgentModel:Kanban_System / Asset:Carrier"};
    EXPECT_EQ(result->Warnnings.ValueOr(Symbol("WarnLevelingScheduleOfUnmadeProduct")), told);
}

} // namespace
} // namespace quorvik::engine::proof
