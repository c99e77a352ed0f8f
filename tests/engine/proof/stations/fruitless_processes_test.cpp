#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/reports/standstill_account.h"
#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace quorvik::engine::proof {
namespace {

/// Processes that make nothing, drawn as a fuzzed or hastily edited file has them: a production of 0 or less, or a
/// line whose receiver takes 0 or less. Where the work before it takes no time, the saw would cut at 0 s for ever;
/// the run is stopped there instead, and its account names the process that makes nothing.
class FruitlessProcess : public FactoryRunTest
{
protected:
    FruitlessProcess() : FactoryRunTest("fruitless") {}

    void expectSaid(const std::string& words) const
    {
        const std::string message = result->Message.value_or("");
        EXPECT_NE(message.find(words), std::string::npos) << message;
    }

    /// What the conversion warned of parts given out in vain.
    List<std::string> partCountWarnings() const
    {
        const auto told = result->Warnnings.Find("WarnInvalidPartCount"_sym);
        return told ? *told : List<std::string>();
    }
};

/// A bracket is a blank cut at the saw in `cutTime` and drilled in `drillTime`; the plan asks for two. The line from
/// the saw to the drill has the quantity and production given, and the drill makes `made` brackets a work.
nlohmann::json brackets(std::optional<double> cutTime, int quantity, int production, int made,
                        std::optional<double> drillTime = 10)
{
    nlohmann::json project = FactoryDrawing("Brackets")
                                 .Flow("Bracket flow", "Bracket")
                                 .Step("Cut blank", "Saw", cutTime)
                                 .To("Drill bracket", quantity, production)
                                 .Step("Drill bracket", "Drill", drillTime)
                                 .Plan({{"Bracket", 2}})
                                 .Json();
    project["productionProcesses"][0]["processes"][1]["outputs"][0]["materials"][0]["production"] = made;
    return project;
}

struct Fruitless
{
    const char* Case;
    int Quantity;
    int Production;
    int Made;
    const char* Named;
    const char* Warned;
};

TEST_F(FruitlessProcess, WorkOfNoLengthThatComesToNothingStopsTheRunAndNamesWhatMakesNothing)
{
    const Fruitless cases[] = {
        {"the saw makes no blank", 1, 0, 1, "Cut blank",
         "* Warnning : Production=0 is invalid.  Product=\"Bracket\" , Process=\"Cut blank\", Part=\"Cut blank out\" "},
        {"the saw makes minus one", 1, -1, 1, "Cut blank",
         "* Warnning : Production=-1 is invalid.  Product=\"Bracket\" , Process=\"Cut blank\", Part=\"Cut blank "
         "out\" "},
        {"the drill takes no blank", 0, 1, 1, "Cut blank",
         "* Warnning : Quantity=0 is invalid.  Product=\"Bracket\" , Process=\"Cut blank\", Part=\"Cut blank out\" "},
        {"the drill takes minus one", -1, 1, 1, "Cut blank",
         "* Warnning : Quantity=-1 is invalid.  Product=\"Bracket\" , Process=\"Cut blank\", Part=\"Cut blank out\" "},
        {"the drill makes no bracket", 1, 1, 0, "Drill bracket",
         "* Warnning : Production=0 is invalid.  Product=\"Bracket\" , Process=\"Drill bracket\", Part=\"Bracket\" "},
        {"the drill makes minus one", 1, 1, -1, "Drill bracket",
         "* Warnning : Production=-1 is invalid.  Product=\"Bracket\" , Process=\"Drill bracket\", Part=\"Bracket\" "},
    };
    for (const Fruitless& drawn : cases) {
        SCOPED_TRACE(drawn.Case);
        runToAnAbort(brackets(std::nullopt, drawn.Quantity, drawn.Production, drawn.Made));
        // The clock never left 0 s, and the figures up to there are kept.
        ASSERT_TRUE(result->BaseResult);
        EXPECT_TRUE(result->CameToAStandstill);
        EXPECT_EQ(result->BaseResult->Production, 0);
        EXPECT_EQ(result->BaseResult->Period, 0);
        expectSaid("The run was stopped at 0 s, before its goals were met: Saw would begin Cut blank of Bracket again "
                   "and again without the clock moving on, since it takes no time and comes to nothing.\r\nGoals not "
                   "met: Bracket 0 of 2.");
        expectSaid(std::string("\r\nMakes nothing: ") + drawn.Named + " of Bracket, which gives out no product");
        // The window words the same account from its record.
        ASSERT_TRUE(result->Standstill && result->Standstill->Endless);
        EXPECT_EQ(result->Standstill->Endless->Station, "Saw");
        // The saw would cut again at once: it waits for nothing, whatever it waited for before.
        for (const models::Standstill::HeldUp& held : result->Standstill->Waiting)
            EXPECT_NE(held.Element, "Saw");
        EXPECT_EQ(result->Message, models::StandstillText(*result->Standstill));
        EXPECT_EQ(partCountWarnings(), List<std::string>{drawn.Warned});
    }
}

TEST_F(FruitlessProcess, SeveralProcessesThatMakeNothingAreNamedTogether)
{
    // The saw makes no blank and the drill no bracket: both are named, in the order of the line.
    runToAnAbort(brackets(std::nullopt, 1, 0, 0));
    expectSaid("\r\nProcesses that make nothing: Cut blank of Bracket; Drill bracket of Bracket, which give out no "
               "product and no part that a later process takes: give each a production above 0, and the line to its "
               "next process a quantity above 0.");
    EXPECT_EQ(partCountWarnings().size(), 2U);
}

TEST_F(FruitlessProcess, TheSameShopThatMakesSomethingRunsToItsGoals)
{
    // The saw cuts both blanks at 0 s, one work after the other at the same instant, and the drill drills them
    // one after the other.
    runToTheEnd(brackets(std::nullopt, 1, 1, 1));
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 20);
    EXPECT_TRUE(partCountWarnings().empty());
}

TEST_F(FruitlessProcess, WorkThatTakesTimeGoesOnToTheEndOfThePeriod)
{
    // A saw that takes 5 s a blank moves the clock on with each cut, so nothing hangs: the run goes on to the end of
    // its period, as it always has, and makes nothing.
    runToTheEnd(brackets(5, 1, 0, 1));
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_EQ(result->CameToAStandstill, false);
    EXPECT_EQ(partCountWarnings().size(), 1U);
}

TEST_F(FruitlessProcess, WorkOfNoLengthOnPartsThatCameFromElsewhereEndsWithThem)
{
    // The saw cuts two blanks in 5 s, and the drill, which makes nothing, drills both at once at 5 s, 10 s and so
    // on: it is begun again at one instant only while blanks are there, and the saw moves the clock on.
    runToTheEnd(brackets(5, 1, 2, 0, std::nullopt));
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_EQ(result->CameToAStandstill, false);
}

/// A widget is assembled in 60 s from a part that is always there. Beside it, for the same product, a bench passes
/// totes round: "Pass on" takes a tote and hands a rack to "Pass back", which takes `racks` of them and hands a tote
/// back; neither takes any time, neither leads to the widget, and `totes` totes stand at the bench at the start.
nlohmann::json toteLoop(int totes, int racks, const std::string& returnBench = "Bench")
{
    nlohmann::json project = FactoryDrawing("Tote loop")
                                 .Flow("Widget flow", "Widget")
                                 .Step("Assemble widget", "Assembly bench", 60)
                                 .Flow("Tote flow", "Tote")
                                 .Step("Pass on", "Bench", std::nullopt, "rack")
                                 .Step("Pass back", returnBench, std::nullopt, "tote")
                                 .To("Pass on")
                                 .Plan({{"Widget", 1}})
                                 .Json();
    nlohmann::json& loop = project["productionProcesses"][1];
    loop["productIndexes"] = {0};
    loop["processes"][0].erase("inputs");
    loop["processes"][0]["outputs"][0]["materials"][0]["quantity"] = racks;
    project["renderingCondition"]["stationStatus"] =
        nlohmann::json::array({{{"station", "Shop:1"}, {"inventories", {{{"part", "tote"}, {"inputStock", totes}}}}}});
    return project;
}

TEST_F(FruitlessProcess, PartsPassedRoundALoopThatComesToNothingStopTheRun)
{
    struct Loop
    {
        const char* Case;
        nlohmann::json Project;
    };
    nlohmann::json twoUnits = toteLoop(2, 1);
    twoUnits["layouts"][0]["stations"][1]["parallel"] = 2;
    const Loop loops[] = {
        {"one tote", toteLoop(1, 1)},
        {"two totes", toteLoop(2, 1)},
        {"two totes at a bench of two units", twoUnits},
        {"the tote handed back from another bench", toteLoop(1, 1, "Return bench")},
    };
    for (const Loop& drawn : loops) {
        SCOPED_TRACE(drawn.Case);
        // The totes would go round at 0 s for ever, and the widget would never be finished.
        runToAnAbort(drawn.Project);
        ASSERT_TRUE(result->BaseResult);
        EXPECT_TRUE(result->CameToAStandstill);
        EXPECT_EQ(result->BaseResult->Period, 0);
        ASSERT_TRUE(result->Standstill && result->Standstill->Endless);
        expectSaid("The run was stopped at 0 s, before its goals were met: ");
        expectSaid(" again and again without the clock moving on, since it takes no time and comes to nothing.\r\n"
                   "Goals not met: Widget 0 of 1.");
    }
}

TEST_F(FruitlessProcess, ALoopThatTakesMoreThanItHandsRoundRunsDry)
{
    // Two racks make a tote: 8 totes give 8 racks, 4 totes, 4 racks, 2, 2 and a last tote, whose rack is left over.
    // The bench is done at 0 s, and the widget is finished at 60 s.
    runToTheEnd(toteLoop(8, 2));
    EXPECT_EQ(result->BaseResult->Production, 1);
    EXPECT_EQ(result->BaseResult->Period, 60);
    EXPECT_EQ(made("Bench"), 8 + 4 + 2 + 1 + 4 + 2 + 1);
}

} // namespace
} // namespace quorvik::engine::proof
