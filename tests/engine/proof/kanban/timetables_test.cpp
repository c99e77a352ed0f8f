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

/// The bracket loop whose bins are called by a timetable at the bender instead of by the card coming back: each
/// entry day:hour:minute+count makes that many cards at the bender, which go to the press by signal and leave it with
/// the runner as soon as two blanks are there for them. The press makes its four blanks by 40 s whatever happens.
/// - One card at 0 and one at 2 minutes: the first bin leaves at 20 s and is put down at 30, bent by 60; the runner
///   waits at the bender until the second card comes at 120 s, walks the 10 m aisle and leaves the press at 130, and
///   the bender bends from 140 to 170. An entry without its day (8:00+1) is passed over.
/// - Two cards at 0, in one entry or two: the second bin is full at 40 s, the runner is back for it at 50, and the
///   bender works from 60 to 90 without a gap, as with two cards that come back.
/// Used cards leave the loop, so with no card later in the timetable the blanks after them would stay at the press.
TEST_F(KanbanFactory, ATimetableAtTheBenderCallsTheBinsFromThePress)
{
    struct Case
    {
        const char* timetable;
        double period;
        std::vector<double> departures;
    };
    for (const Case& check : {Case{"LEVELING,0:0:0+1,8:00+1,0:0:2+1", 170, {20, 20, 130, 130}},
                              Case{"LEVELING,0:0:0+2", 90, {20, 20, 50, 50}},
                              Case{"leveling,0:0:0+1,,0:0:0+1,0:0:5+0", 90, {20, 20, 50, 50}}}) {
        SCOPED_TRACE(check.timetable);
        runToTheEnd(timetabledBins(check.timetable));
        EXPECT_EQ(result->BaseResult->Production, 4);
        EXPECT_EQ(result->BaseResult->Period, check.period);
        EXPECT_EQ(pressDepartures(), check.departures);
        EXPECT_EQ(spans("Bending machine")["Working"], 60);
        EXPECT_EQ(spans("Bending machine")["Idling/NoInputPartsRequired"], check.period - 60);
    }
}

/// The timetable goes by the clock, and a run begun later has missed the cards before its start. Begun at 2 minutes,
/// the card at 0 was sent before the run and only the one of 2 minutes comes, at the start: the run goes as one with a
/// single card at 0, two minutes later. The first bin leaves at 140 s and is bent by 180, and the two other blanks wait
/// at the press for a card that never comes, which the account tells once the timetable has none left.
TEST_F(KanbanFactory, ATimetableBegunLaterPassesOverTheCardsBeforeTheStart)
{
    nlohmann::json project = timetabledBins("LEVELING,0:0:0+1,0:0:2+1");
    nlohmann::json& parameters = project["renderingCondition"]["renderingParameters"];
    parameters["currentTime"] = 120;
    parameters["period"] = 120 + 3600;
    runToAStandstill(project);
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 180);
    EXPECT_EQ(pressDepartures(), (std::vector<double>{140, 140}));
    EXPECT_EQ(spans("Bending machine")["Working"], 30);
    expectTold({"Goals not met: Wall bracket 2 of 4.", "Parts held: Blanking press holds 2.",
                "\r\nWaiting: Bin runner keeps 2 parts at Blanking press for a withdrawal kanban, of which it has "
                "none."});
}

/// Only a behaviour that begins with the word LEVELING and a comma is a timetable; anything before it makes the card an
/// ordinary withdrawal kanban, of which the post holds none here. So no bin is ever called: the press makes its four
/// blanks by 40 s and they stay there, and the run comes to a standstill with nothing made.
TEST_F(KanbanFactory, ATimetableThatDoesNotBeginWithTheWordIsNoTimetable)
{
    runToAStandstill(timetabledBins("0:0:9+1,LEVELING,0:0:0+2"));
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_EQ(result->BaseResult->Period, 40);
    EXPECT_EQ(spans("Blanking press")["Working"], 40);
    EXPECT_TRUE(pressDepartures().empty());
    expectTold({"\r\nWaiting: Bin runner keeps 4 parts at Blanking press for a withdrawal kanban, of which it has "
                "none."});
}

} // namespace
} // namespace quorvik::engine::proof
