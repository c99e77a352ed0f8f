#include "engine/proof/example_files.h"
#include "engine/proof/factory_runs.h"
#include "engine/proof/kanban/kanban_factory.h"

#include "engine/elements/production/bom/part.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/agents/kanban.h"
#include "engine/elements/transport/agents/kanban_manager.h"
#include "engine/elements/transport/agents/kanban_unit.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"
#include "engine/run/project_converter.h"
#include "engine/run/standstill.h"
#include "models/document/project.h"
#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// The shelves of the examples, logged with every record a run collects. The saw cuts board n from 13n to 13(n + 1) s,
/// and its cut-out goes into the store beside the saw as the cut ends: a stop at the saw under the boring it waits
/// for, begun and ended as it arrives, and then the drill's. The first lot of five is full at 65 s, reaches the drill
/// in 4 s and is bored one after the other in 37 s each: 106, 143, 180, 217 and 254 s. Every board leads to the cut-out
/// made from it, however many stops under one process that cut-out makes.
TEST_F(KanbanFactory, EveryBoardIsLoggedAsLeadingToItsCutOut)
{
    runToTheEnd(ReadProject(ExamplesFolder() / "kanban-pulled-shelves"));
    ASSERT_EQ(result->BaseResult->Production, 20);
    ASSERT_EQ(result->BaseResult->Period, 809);

    std::unordered_map<models::IdText, const models::PartFlowLog*> cutOuts;
    std::vector<const models::PartFlowLog*> boards;
    for (const auto& [id, logs] : result->FlowLogs.At("0"_sym))
        for (const models::PartFlowLog& log : logs) {
            if (log.PartId == "Cut-out")
                cutOuts[log.PersonalId] = &log;
            else if (log.PartId == "Cut-raw")
                boards.push_back(&log);
        }
    ASSERT_EQ(cutOuts.size(), 20u);
    ASSERT_EQ(boards.size(), 20u);
    std::sort(boards.begin(), boards.end(), [](const models::PartFlowLog* a, const models::PartFlowLog* b) {
        return a->ArrivedTimes[0] < b->ArrivedTimes[0];
    });

    const double boredBy[] = {106, 143, 180, 217, 254};
    for (int n = 0; n < 20; ++n) {
        SCOPED_TRACE(n);
        const models::PartFlowLog& board = *boards[n];
        EXPECT_EQ(board.Stations, (List<Symbol>{"Saw"_sym}));
        EXPECT_EQ(board.Processes, (List<Symbol>{"Flow:0"_sym}));
        EXPECT_EQ(board.ArrivedTimes[0], 13.0 * n);
        EXPECT_EQ(board.EndWorkTimes[0], 13.0 * (n + 1));
        ASSERT_TRUE(cutOuts.contains(board.NextPersonalId));
        const models::PartFlowLog& cutOut = *cutOuts[board.NextPersonalId];
        cutOuts.erase(board.NextPersonalId);
        EXPECT_EQ(cutOut.Stations, (List<Symbol>{"Saw"_sym, "Drill"_sym}));
        EXPECT_EQ(cutOut.Processes, (List<Symbol>{"Flow:1"_sym, "Flow:1"_sym}));
        EXPECT_EQ(cutOut.ArrivedTimes[0], 13.0 * (n + 1));
        EXPECT_EQ(cutOut.EndWorkTimes[0], 13.0 * (n + 1));
        if (n < 5) {
            EXPECT_EQ(cutOut.DepartureTimes[0], 65);
            EXPECT_EQ(cutOut.ArrivedTimes[1], 69);
            EXPECT_EQ(cutOut.EndWorkTimes[1], boredBy[n]);
        }
    }
}

/// The shelves of the examples again. A cut-out's stop in the store beside the saw is logged under the boring it
/// waits for, so a shelf's lead time must not end there: board n comes to the saw at 13n s, and the drill, which
/// has its first lot at 69 s and then works without a gap, finishes shelf n at 69 + 37(n + 1) s.
TEST_F(KanbanFactory, AShelfsLeadTimeEndsWhenItIsBoredNotWhenItLeavesTheStore)
{
    runToTheEnd(ReadProject(ExamplesFolder() / "kanban-pulled-shelves"));
    const std::vector<std::pair<double, double>> leads = LeadSpans(*result);
    ASSERT_EQ(leads.size(), 20u);
    for (int n = 0; n < 20; ++n)
        EXPECT_EQ(leads[n], std::make_pair(13.0 * n, 69 + 37.0 * (n + 1))) << n;
    for (const models::LeadTimeInfo& shelf : result->LeadTimes)
        EXPECT_EQ(shelf.EndStationName, "Drill"_sym);
}

} // namespace
} // namespace quorvik::engine::proof
