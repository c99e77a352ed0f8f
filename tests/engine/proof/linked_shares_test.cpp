#include "factory_drawing.h"
#include "factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {

/// A linked line whose extruder makes more profiles a cycle than its saw takes a cut.
struct SharedCycle
{
    std::string Name;
    int ProfilesACycle;
    int ProfilesACut;
    double CutSeconds;
    int SawPlaces;
    int Windows; ///< The goal, in cut windows.
    double Period;
    int Cuts;
    int Extrusions;
};

void PrintTo(const SharedCycle& cycle, std::ostream* out)
{
    *out << cycle.Name;
}

namespace {

/// The parts that one extrusion makes for the saw are shared out among as many of its cuts as they make; each cut
/// takes what it is drawn to take, and works it as long as it is drawn to.
class LinkedShares : public FactoryRunTest, public testing::WithParamInterface<SharedCycle>
{
protected:
    LinkedShares() : FactoryRunTest("linked-shares") {}

    /// An extruder extrudes in 30 s, and a saw cuts 5 s behind it, linked. The works' settings add to their link.
    static FactoryDrawing drawing(const SharedCycle& cycle, const nlohmann::json& extruding = nlohmann::json::object(),
                                  const nlohmann::json& sawing = nlohmann::json::object())
    {
        const nlohmann::json link = {{"properties", {{{"type", "DOUBLE"}, {"name", "DELAYTIME"}, {"value", "5"}}}}};
        FactoryDrawing line("Profile shop");
        line.Member("Line link", "ConnectPipeMachine", 1, link)
            .Flow("Profile flow", "Window profile")
            .Step("Extrude profiles", "Extruder", 30)
            .Activity({{"assignments", "0"}})
            .Activity(extruding)
            .To("Saw to length", cycle.ProfilesACut, cycle.ProfilesACycle)
            .Step("Saw to length", "Saw", cycle.CutSeconds)
            .Activity({{"assignments", "0"}})
            .Activity(sawing)
            .Station("Saw", {{"parallel", cycle.SawPlaces}});
        return line;
    }

    static nlohmann::json line(const SharedCycle& cycle)
    {
        return drawing(cycle).Plan({{"Window profile", cycle.Windows}}).Json();
    }
};

TEST_P(LinkedShares, EachCutTakesItsShareOfTheProfiles)
{
    const SharedCycle& cycle = GetParam();
    runToTheEnd(line(cycle));
    EXPECT_EQ(result->BaseResult->Production, cycle.Windows);
    EXPECT_EQ(result->BaseResult->Period, cycle.Period);
    int cuts = 0;
    double cutting = 0;
    for (int place = 0; place < cycle.SawPlaces; ++place) {
        cuts += made("Saw", place);
        cutting += spans("Saw", place)["Working"];
    }
    EXPECT_EQ(cuts, cycle.Cuts);
    EXPECT_EQ(cutting, cycle.Cuts * cycle.CutSeconds) << "each cut as long as one";
    EXPECT_EQ(made("Extruder"), cycle.Extrusions);
}

/// An odd goal of windows, two profiles a cycle and a cut of one, then three sills of 10 s at the extruder, which is
/// not linked. The seventh window needs only half the fourth extrusion, and the extruder, held back for the saw to take
/// what it made, must still be free for the sills: as above, a pair every 95 s, the fourth extrusion from 285 s cut
/// from 290 s to 335 s, when the saw leaves the linked work, and the sills from then until 365 s.
TEST_F(LinkedShares, AnExtruderHeldForItsSawIsFreeForOtherWorkOnceTheGoalIsCut)
{
    const SharedCycle cycle{"", 2, 1, 45, 1, 7, 0, 0, 0};
    runToTheEnd(drawing(cycle)
                    .Flow("Sill flow", "Sill")
                    .Step("Extrude sill", "Extruder", 10)
                    .Plan({{"Window profile", 7}, {"Sill", 3}})
                    .Json());
    EXPECT_EQ(result->BaseResult->Production, 10);
    EXPECT_EQ(result->BaseResult->Period, 365);
    EXPECT_EQ(made("Saw"), 7);
}

/// The extruder fails 10 s into its third profile, at 110 s, while the saw cuts that profile from 105 s to 150 s, and
/// is repaired by 170 s. It takes its resume step of 5 s and extrudes the 20 s left until 195 s, within the linked work
/// it began; the saw has cut that profile already, and gets no second one. The fourth profile, extruded from 195 s,
/// is cut from 200 s to 245 s, before the next failure at 170 + 110 = 280 s. The saw never fails, so a resume step of
/// its own changes nothing.
TEST_F(LinkedShares, AnExtruderResumesItsLinkedWorkAfterTheResumeStepOfAFailure)
{
    const nlohmann::json resumeStep = {{"condition", 6}, {"operation", 2}, {"worktime", 5}, {"assignments", "0"}};
    const nlohmann::json withStep = {{"toolingActivities", {resumeStep}}};
    for (const bool sawHasTheStep : {false, true}) {
        SCOPED_TRACE(sawHasTheStep);
        const SharedCycle cycle{"", 1, 1, 45, 1, 4, 0, 0, 0};
        runToTheEnd(drawing(cycle, withStep, sawHasTheStep ? withStep : nlohmann::json::object())
                        .Station("Extruder", {{"mtbf", "110"}, {"mttr", "60"}})
                        .Plan({{"Window profile", cycle.Windows}})
                        .Json());
        EXPECT_EQ(result->BaseResult->Production, 4);
        EXPECT_EQ(result->BaseResult->Period, 245);
        EXPECT_EQ(result->BaseResult->Setuptime, 5);
        EXPECT_EQ(made("Saw"), 4);
        EXPECT_EQ(made("Extruder"), 4) << "the third extrusion is one execution, in two stretches";
        EXPECT_EQ(spans("Extruder")["Working"], 4 * 30) << "the third extrusion in two stretches, 10 s and 20 s";
        EXPECT_EQ(spans("Saw")["Working"], 4 * 45);
    }
}

/// Three profiles an extrusion, one a cut, eight windows; the extruder fails 45 s after each repair of 20 s, also while
/// it waits, and takes a resume step of 5 s. The first two extrusions, from 0 and 140 s, give three cuts each, the last
/// until 280 s; the third makes the two profiles still wanted from 280 s and fails at 305 s, while the saw cuts its
/// first from 285 s. Repaired at 325 s, it takes its step until 330 s, when the saw is done; the saw, which found no
/// call while the step ran, is called again as the extruder takes its profile up again. The extruder has worked 25 s at
/// that profile, far more than the 5 s that the saw keeps behind it: the last cut from 330 s to 375 s. Counting only
/// the stretch it takes up, the saw waited until 335 s.
TEST_F(LinkedShares, AnExtruderBackFromItsResumeStepCallsItsSawForTheProfilesLeft)
{
    const nlohmann::json withStep = {
        {"toolingActivities", {{{"condition", 6}, {"operation", 2}, {"worktime", 5}, {"assignments", "0"}}}}};
    const SharedCycle cycle{"", 3, 1, 45, 1, 8, 0, 0, 0};
    runToTheEnd(drawing(cycle, withStep)
                    .Station("Extruder", {{"mtbf", "45"}, {"mttr", "20"}})
                    .Plan({{"Window profile", cycle.Windows}})
                    .Json());
    EXPECT_EQ(result->BaseResult->Production, 8);
    EXPECT_EQ(result->BaseResult->Period, 375);
    EXPECT_EQ(result->BaseResult->Setuptime, 5);
    EXPECT_EQ(made("Saw"), 8);
    EXPECT_EQ(spans("Saw")["Working"], 8 * 45);
}

/// Two profiles an extrusion, one a cut at each place of the saw; the extruder fails at 120 s, 20 s into its third
/// extrusion, and is repaired by 150 s. Each pair is cut 5 s behind its extrusion: from 5 s, 55 s, 105 s and, after the
/// third extrusion's last 10 s from 150 s, 165 s. Counting the stretch until the failure as worked as soon as it
/// began, a cut began with the third extrusion, at 100 s.
TEST_F(LinkedShares, ASawKeepsItsDelayBehindAnExtrusionThatAFailureCuts)
{
    const SharedCycle cycle{"", 2, 1, 45, 2, 8, 0, 0, 0};
    runToTheEnd(drawing(cycle)
                    .Station("Extruder", {{"mtbf", "120"}, {"mttr", "30"}})
                    .Plan({{"Window profile", cycle.Windows}})
                    .Json());
    EXPECT_EQ(result->BaseResult->Production, 8);
    EXPECT_EQ(result->BaseResult->Period, 210);
    std::vector<double> cuts;
    for (const auto& [layout, byPart] : result->FlowLogs)
        for (const auto& [id, logs] : byPart)
            for (const models::PartFlowLog& log : logs)
                if (log.Stations.back() == "Saw"_sym)
                    cuts.push_back(log.StartWorkTimes.back().value_or(-1));
    std::sort(cuts.begin(), cuts.end());
    EXPECT_EQ(cuts, (std::vector<double>{5, 5, 55, 55, 105, 105, 165, 165}));
}

/// The extruder, the saw and the drill linked 5 s apart; the saw cuts two blanks of each profile, which the drill
/// drills one at a time, in 20 s unless `drillSeconds` says otherwise, and four blanks are wanted. With an operator, he
/// runs the extruder and the drill.
FactoryDrawing profileChain(bool withOperator, double drillSeconds = 20)
{
    const nlohmann::json link = {{"properties", {{{"type", "DOUBLE"}, {"name", "DELAYTIME"}, {"value", "5"}}}}};
    const char* atTheEnds = withOperator ? "0,1" : "0";
    FactoryDrawing chain("Profile shop");
    chain.Member("Line link", "ConnectPipeMachine", 1, link);
    if (withOperator)
        chain.Member("Operator", "Worker_Standard");
    chain.Flow("Profile flow", "Drilled blank")
        .Step("Extrude profile", "Extruder", 30)
        .Activity({{"assignments", atTheEnds}})
        .Step("Saw blanks", "Saw", 45)
        .Activity({{"assignments", "0"}})
        .To("Drill blank", 1, 2)
        .Step("Drill blank", "Drill", drillSeconds)
        .Activity({{"assignments", atTheEnds}})
        .Plan({{"Drilled blank", 4}});
    return chain;
}

/// The document of a drawing in which one `part` lies at the start at the station, in its stock of that `kind`:
/// "inputStock" before the station, "outputStock" behind it.
nlohmann::json withStock(nlohmann::json project, const char* station, const char* kind, const char* part)
{
    project["renderingCondition"]["stationStatus"] = {
        {{"station", station}, {"inventories", {{{"part", part}, {kind, 1}}}}}};
    return project;
}

/// Where a blank of the chain may lie at the start: before the drill, or behind the saw.
constexpr std::pair<const char*, const char*> BLANK_STOCKS[] = {{"Shop:2", "inputStock"}, {"Shop:1", "outputStock"}};

/// A set-up of 5 s before each work, by the workers assigned.
nlohmann::json setUpBeforeEachWork(const char* assignments)
{
    return {{"condition", 1}, {"operation", 2}, {"worktime", 5}, {"assignments", assignments}};
}

/// The chain, with or without its operator, with a drill of two places that sets up before each work, by the workers
/// `setUpBy`, and a blank at the start at `station`, in its stock of that `kind`.
nlohmann::json setUpDrillAndABlank(bool withOperator, const char* setUpBy, const char* station, const char* kind)
{
    return withStock(profileChain(withOperator)
                         .Activity({{"toolingActivities", {setUpBeforeEachWork(setUpBy)}}})
                         .Station("Drill", {{"parallel", 2}})
                         .Json(),
                     station, kind, "Saw blanks out");
}

/// The extruder, the saw and the drill behind it are all linked, 5 s apart; the saw cuts two blanks of each profile,
/// which the drill drills one at a time, and one operator runs the extruder and the drill, 12 m apart. The operator
/// extrudes the first profile from 0 to 30 s, the saw cuts it from 5 to 50 s, and the operator, at the drill by 42 s,
/// drills from 42 to 62 s and, at once, the second blank until 82 s: only then is the linked work over. He is back
/// at the extruder by 94 s for the second profile, until 124 s, cut from 99 to 144 s, and at the drill by 136 s, done
/// at 176 s. Had the extruder begun its second profile when the drill was done with its first blank, the operator
/// would have gone to it, and it would have waited for the saw, which waited for the drill, which waited for him.
TEST_F(LinkedShares, ALinkedChainWithOneOperatorAtBothEndsWaitsForItsLastPartner)
{
    runToTheEnd(profileChain(true).Json());
    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(result->BaseResult->Period, 176);
    EXPECT_EQ(made("Extruder"), 2);
    EXPECT_EQ(made("Saw"), 2);
    EXPECT_EQ(made("Drill"), 4);
    EXPECT_EQ(spans("Drill")["Working"], 4 * 20);
    EXPECT_EQ(AssetSpans(*result)["Moving"], 3 * 12);
}

/// The extruder makes two profiles, one for each place of the saw, which cuts each into a blank for the drill; all
/// three are linked, the partners `delay` behind, and an operator runs the saw, and a drill hand stands by, 6 m apart.
/// The drill's work is run as `drilling` says.
FactoryDrawing sawAndDrill(const char* delay, const char* drilling)
{
    const nlohmann::json link = {{"properties", {{{"type", "DOUBLE"}, {"name", "DELAYTIME"}, {"value", delay}}}}};
    return std::move(FactoryDrawing("Profile shop")
                         .Member("Line link", "ConnectPipeMachine", 1, link)
                         .Member("Operator", "Worker_Standard")
                         .Member("Drill hand", "Worker_Standard")
                         .Flow("Profile flow", "Drilled blank")
                         .Step("Extrude profiles", "Extruder", 30)
                         .Activity({{"assignments", "0"}})
                         .To("Saw blank", 1, 2)
                         .Step("Saw blank", "Saw", 45)
                         .Activity({{"assignments", "0,1"}})
                         .Station("Saw", {{"parallel", 2}})
                         .Step("Drill blank", "Drill", 20)
                         .Activity({{"assignments", drilling}})
                         .Plan({{"Drilled blank", 2}}));
}

/// The operator runs the drill too. The drill joins the linked work of the saw's second place, which waits for the
/// operator while he cuts at the first. That cut done, he goes to the second place, not to the drill, which could
/// begin only after the second place had. With a delay of 5 s: the extrusion from 0 to 30 s, the cuts from 5 s to 50 s
/// and to 95 s, the walk to the drill, and the blanks from 101 s to 121 s and to 141 s. With partners that wait until
/// the work before them has ended: the cuts from 30 s to 75 s and to 120 s, the blanks from 126 s to 146 s and to
/// 166 s. Sent to the drill, he waited there for a cut that he alone could make.
TEST_F(LinkedShares, ALinkedPartnerGetsNoWorkerThatItsOpenerStillWaitsFor)
{
    for (const auto& [delay, period] : {std::pair{"5", 141.0}, std::pair{"-1", 166.0}}) {
        SCOPED_TRACE(delay);
        runToTheEnd(sawAndDrill(delay, "0,1").Json());
        EXPECT_EQ(result->BaseResult->Production, 2);
        EXPECT_EQ(result->BaseResult->Period, period);
        EXPECT_EQ(made("Saw", 0), 1);
        EXPECT_EQ(made("Saw", 1), 1);
        EXPECT_EQ(made("Drill"), 2);
        EXPECT_EQ(AssetSpans(*result)["Moving"], 6);
    }
}

/// The operator or the drill hand may run the drill. The operator cuts at the first place from 5 s to 50 s and at the
/// second from 50 s to 95 s, and the drill hand, who could not help at the saw, drills each blank 5 s behind its cut:
/// the run is over with the second cut, at 95 s, and nobody walks. Held back from the drill like the operator, the
/// drill hand came only once the second place had begun, and the blanks waited.
TEST_F(LinkedShares, ALinkedPartnerStillGetsAWorkerThatItsOpenerDoesNotTake)
{
    runToTheEnd(sawAndDrill("5", "0,1,2").Json());
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 95);
    EXPECT_EQ(made("Saw", 0), 1);
    EXPECT_EQ(made("Saw", 1), 1);
    EXPECT_EQ(made("Drill"), 2);
    EXPECT_EQ(spans("Drill")["Working"], 2 * 20);
    EXPECT_EQ(AssetSpans(*result)["Moving"], 0);
}

/// The extruder fails 10 s into its third profile, at 110 s, and is repaired by 170 s; the saw cuts that profile from
/// 105 s to 150 s, so that the window is finished while its material is still being extruded, until 190 s. The
/// material is logged with the others, leading to its profile: before, it was left out of the flow log, and the
/// profile came from nothing.
TEST_F(LinkedShares, TheMaterialOfAProfileCutBeforeItsExtrusionEndsIsLoggedAsLeadingToIt)
{
    const SharedCycle cycle{"", 1, 1, 45, 1, 4, 0, 0, 0};
    runToTheEnd(
        drawing(cycle).Station("Extruder", {{"mtbf", "110"}, {"mttr", "60"}}).Plan({{"Window profile", 4}}).Json());
    std::vector<std::vector<double>> extruded; // begun, ended, left
    int intoProfiles = 0;
    for (const auto& [layout, byPart] : result->FlowLogs)
        for (const auto& [id, logs] : byPart)
            for (const models::PartFlowLog& log : logs)
                if (log.Stations.back() == "Extruder"_sym) {
                    extruded.push_back({log.StartWorkTimes.back().value_or(-1), log.EndWorkTimes.back().value_or(-1),
                                        log.DepartureTimes.back().value_or(-1)});
                    intoProfiles += log.NextPersonalId.IsEmpty() ? 0 : 1;
                }
    std::sort(extruded.begin(), extruded.end());
    EXPECT_EQ(extruded,
              (std::vector<std::vector<double>>{{0, 30, 30}, {50, 80, 80}, {100, 190, 190}, {190, 220, 220}}));
    EXPECT_EQ(intoProfiles, 4);
}

/// One profile lies at the start before the saw, or behind the extruder, and eight windows are wanted: the extruder
/// makes seven. The saw cuts the stocked profile alone from 0 to 45 s, as nobody is to join that cut, while the
/// extruder's call waits for it; from then on a profile every 5 + 45 = 50 s, the seventh extruded from 345 s and cut
/// from 350 s to 395 s. Had the saw opened a linked work of its own for the stocked profile, which nobody joins, the
/// extruder's call would never have been answered and the line stood still at 0 s.
TEST_F(LinkedShares, AStartingStockOfTheLinkedLineIsCutAloneBeforeTheFirstExtrusion)
{
    for (const auto& [station, stock] : {std::pair{"Shop:1", "inputStock"}, std::pair{"Shop:0", "outputStock"}}) {
        SCOPED_TRACE(stock);
        runToTheEnd(withStock(line({"", 1, 1, 45, 1, 8, 0, 0, 0}), station, stock, "Extrude profiles out"));
        EXPECT_EQ(result->BaseResult->Production, 8);
        EXPECT_EQ(result->BaseResult->Period, 395);
        EXPECT_EQ(made("Extruder"), 7);
        EXPECT_EQ(made("Saw"), 8);
        EXPECT_EQ(spans("Extruder")["Working"], 7 * 30);
    }
}

/// The extruder, the saw and the drill are linked, 5 s apart; the saw cuts two blanks of each profile, which the drill
/// drills one at a time, and four blanks are wanted. One profile lies at the start before the saw, or behind the
/// extruder: the saw and the drill work it as a linked pair of their own, the saw cutting from 0 to 45 s and the drill
/// drilling its blanks from 5 to 25 s and 25 to 45 s, while the extruder's call waits for them. Then the whole line
/// works the one profile still wanted: extruded from 45 to 75 s, cut from 50 to 95 s, its blanks drilled from 55 to
/// 75 s and 75 to 95 s. Before, the saw's linked work on the stocked profile waited for the extruder as well, which
/// never joins a work it made nothing for, and the line stood still at 0 s.
TEST_F(LinkedShares, AStartingStockBeforeTheMiddleOfALinkedChainIsWorkedByTheMachinesFromThereOn)
{
    const nlohmann::json chain = profileChain(false).Json();
    for (const auto& [station, stock] : {std::pair{"Shop:1", "inputStock"}, std::pair{"Shop:0", "outputStock"}}) {
        SCOPED_TRACE(stock);
        runToTheEnd(withStock(chain, station, stock, "Extrude profile out"));
        EXPECT_EQ(result->BaseResult->Production, 4);
        EXPECT_EQ(result->BaseResult->Period, 95);
        EXPECT_EQ(made("Extruder"), 1);
        EXPECT_EQ(made("Saw"), 2);
        EXPECT_EQ(made("Drill"), 4);
        EXPECT_EQ(spans("Drill")["Idling/NoInputPartsRequired"], 5 + 10) << "from 0 to 5 s and from 45 to 55 s";
    }
}

/// The extruder, the saw and the drill linked 5 s apart, one operator at the extruder and the drill, 12 m apart, four
/// blanks wanted and a starting stock. The extruder's linked work waits for the drill, which works the stock first and
/// needs the operator for it: he goes there, not to the extruder, where he would have waited for a partner that waited
/// for him, and the line stood still. A blank before the drill, or behind the saw: he drills it from 12 s to 32 s, is
/// back at the extruder by 44 s and extrudes a profile until 74 s, which is cut from 49 s to 94 s, and drills its
/// blanks from 86 s to 106 s and 126 s; the fourth blank is one of a second profile, extruded from 138 s to 168 s, cut
/// from 143 s and drilled from 180 s to 200 s. A profile before the saw, or behind the extruder: the saw cuts it from 0
/// to 45 s, the drill 5 s behind, and he drills its blanks from 12 s to 32 s and 52 s; then the one profile still
/// wanted, extruded from 64 s to 94 s, cut from 69 s and drilled from 106 s to 126 s and 146 s. The operator, not a
/// machine, sets the pace, so a second place at the extruder or the saw changes none of it.
TEST_F(LinkedShares, ALinkedChainWithOneOperatorAtBothEndsWorksItsStartingStockFirst)
{
    const auto chain = [](const char* twoPlaces) {
        FactoryDrawing drawing = profileChain(true);
        if (*twoPlaces)
            drawing.Station(twoPlaces, {{"parallel", 2}});
        return drawing.Json();
    };
    struct Stock
    {
        const char* Station;
        const char* Kind;
        const char* Part;
        double Period;
        int Extrusions;
        int Cuts;
        double Walked;
    };
    const auto madeAt = [&](const char* station, const char* twoPlaces) {
        return made(station) + (std::string(station) == twoPlaces ? made(station, 1) : 0);
    };
    for (const char* twoPlaces : {"", "Extruder", "Saw"}) {
        for (const Stock& stock : {Stock{"Shop:2", "inputStock", "Saw blanks out", 200, 2, 2, 5 * 12},
                                   Stock{"Shop:1", "outputStock", "Saw blanks out", 200, 2, 2, 5 * 12},
                                   Stock{"Shop:1", "inputStock", "Extrude profile out", 146, 1, 2, 3 * 12},
                                   Stock{"Shop:0", "outputStock", "Extrude profile out", 146, 1, 2, 3 * 12}}) {
            SCOPED_TRACE(std::string(stock.Part) + " " + stock.Kind + ", two places at " + twoPlaces);
            runToTheEnd(withStock(chain(twoPlaces), stock.Station, stock.Kind, stock.Part));
            EXPECT_EQ(result->BaseResult->Production, 4);
            EXPECT_EQ(result->BaseResult->Period, stock.Period);
            EXPECT_EQ(madeAt("Extruder", twoPlaces), stock.Extrusions);
            EXPECT_EQ(madeAt("Saw", twoPlaces), stock.Cuts);
            EXPECT_EQ(made("Drill"), 4);
            EXPECT_EQ(spans("Drill")["Working"], 4 * 20);
            EXPECT_EQ(AssetSpans(*result)["Moving"], stock.Walked);
        }
    }
}

/// The same chain and stock with a second place at the drill, a blank before the drill or behind the saw: the stocked
/// blank holds the line back no longer, and the operator takes the longer work first. With a drill of 20 s he extrudes
/// from 0 to 30 s and drills both blanks of the profile from 42 s to 82 s; back at the extruder by 94 s, he extrudes
/// until 124 s and, at the drill by 136 s, drills a blank of that profile until 156 s and the stocked one at the second
/// place until 176 s. With a drill of 40 s he drills the stocked blank first, from 12 s to 52 s, while the first place
/// waits in the extruder's linked work behind the saw, which needs nobody and waits for the extruder, which waits for
/// him: he is sent back to the extruder, not to the first place, and extrudes from 64 s to 94 s, and the line goes on
/// as with one place: the blanks from 106 s to 146 s and to 186 s, the last profile extruded from 198 s and its blank
/// drilled from 240 s to 280 s. Held back only for the saw, which waits for nobody, he was sent to the first place and
/// waited there for good.
TEST_F(LinkedShares, AStockedBlankAtASecondPlaceOfTheDrillGoesByTheLengthOfItsWork)
{
    struct Drilling
    {
        double Seconds;
        double Period;
        double Walked;
    };
    for (const Drilling& drilling : {Drilling{20, 176, 3 * 12}, Drilling{40, 280, 5 * 12}}) {
        for (const auto& [station, kind] : BLANK_STOCKS) {
            SCOPED_TRACE(std::to_string(drilling.Seconds) + " s, " + kind);
            runToTheEnd(withStock(profileChain(true, drilling.Seconds).Station("Drill", {{"parallel", 2}}).Json(),
                                  station, kind, "Saw blanks out"));
            EXPECT_EQ(result->BaseResult->Production, 4);
            EXPECT_EQ(result->BaseResult->Period, drilling.Period);
            EXPECT_EQ(made("Extruder"), 2);
            EXPECT_EQ(made("Drill") + made("Drill", 1), 4);
            EXPECT_EQ(spans("Drill")["Working"] + spans("Drill", 1)["Working"], 4 * drilling.Seconds);
            EXPECT_EQ(AssetSpans(*result)["Moving"], drilling.Walked);
        }
    }
}

/// The chain without an operator, a drill of two places that sets up in 5 s before each work, and a blank before the
/// drill or behind the saw. Both places set up from 0 to 5 s, the first to join the extruder's call and the second for
/// the stocked blank, which it drills from 5 s to 25 s. The extruder extrudes from 5 s, the saw cuts from 10 s to 55 s,
/// and the first place drills a blank of the profile from 15 s to 35 s; the second sets up again by 30 s and drills the
/// other until 50 s. The extruder calls again once the saw is done, at 55 s, the second place sets up to join by 60 s,
/// and drills the fourth blank from 70 s to 90 s. Before, the second place counted the first, set up for the call,
/// against the stocked blank, found it one too few, and opened a linked work of its own that nobody would join: the
/// run stood still at 115 s with three blanks.
TEST_F(LinkedShares, AStockedBlankIsLeftToThePlaceSetUpForItNotToOneSetUpToJoinTheLine)
{
    for (const auto& [station, kind] : BLANK_STOCKS) {
        SCOPED_TRACE(kind);
        runToTheEnd(setUpDrillAndABlank(false, "0", station, kind));
        EXPECT_EQ(result->BaseResult->Production, 4);
        EXPECT_EQ(result->BaseResult->Period, 90);
        EXPECT_EQ(result->BaseResult->Setuptime, 4 * 5);
        EXPECT_EQ(made("Extruder"), 2);
        EXPECT_EQ(made("Drill"), 1);
        EXPECT_EQ(made("Drill", 1), 3);
    }
}

/// The same with the operator at the extruder and the drill, 12 m apart. He walks to the drill and sets up its first
/// place to join the extruder's call from 12 s to 17 s, extrudes from 29 s to 59 s, drills the profile's blanks from
/// 71 s, setting up between them, until 116 s, and sets up for the next call until 121 s; he extrudes again from 133 s
/// to 163 s and drills a blank of that profile from 175 s to 195 s. The stocked blank is the fourth: he sets up the
/// second place for it until 200 s and drills it until 220 s. Before, the second place, set up for the last blank
/// wanted, found nothing to choose, since the station counted that blank as done by the place set up for it, and the
/// run stood still at 200 s.
TEST_F(LinkedShares, APlaceSetUpForTheLastBlankWantedDrillsIt)
{
    for (const auto& [station, kind] : BLANK_STOCKS) {
        SCOPED_TRACE(kind);
        runToTheEnd(setUpDrillAndABlank(true, "0,1", station, kind));
        EXPECT_EQ(result->BaseResult->Production, 4);
        EXPECT_EQ(result->BaseResult->Period, 220);
        EXPECT_EQ(result->BaseResult->Setuptime, 4 * 5);
        EXPECT_EQ(made("Drill"), 3);
        EXPECT_EQ(made("Drill", 1), 1);
        EXPECT_EQ(AssetSpans(*result)["Moving"], 5 * 12);
    }
}

/// The drill hand also runs a press, busy with a bracket until 60 s, while the operator is free at 50 s, his first cut
/// done. He goes to the second place of the saw and cuts there from 50 s to 95 s; the drill hand, at the drill 6 m on
/// by 66 s, drills the blanks from 66 s to 86 s and to 106 s. Sent to the drill, whose other hand was busy, the
/// operator waited there for a cut that he alone could make, and the line stood still.
TEST_F(LinkedShares, ALinkedPartnerWhoseOwnHandIsBusyIsNotSentTheWorkerItsOpenerWaitsFor)
{
    runToTheEnd(sawAndDrill("5", "0,1,2")
                    .Flow("Bracket flow", "Pressed bracket")
                    .Step("Press bracket", "Press", 60)
                    .Activity({{"assignments", "2"}})
                    .Plan({{"Drilled blank", 2}, {"Pressed bracket", 1}})
                    .Json());
    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_EQ(result->BaseResult->Period, 106);
    EXPECT_EQ(made("Saw", 0), 1);
    EXPECT_EQ(made("Saw", 1), 1);
    EXPECT_EQ(made("Drill"), 2);
    EXPECT_EQ(spans("Drill")["Working"], 2 * 20);
    EXPECT_EQ(AssetSpans(*result)["Moving"], 6);
}

/// The same, and the drill sets up in 5 s before each work, by the operator or the drill hand. The operator sets it up
/// from 6 s to 11 s, when the extruder begins, is back at the saw by 17 s and cuts at the first place until 62 s.
/// Worked plainly, the drill hand, back from the press, drills a blank from 67 s, 5 s behind the cut at the second
/// place, sets up again from 87 s and drills the other from 92 s to 112 s. Where the drill's work goes to the worker
/// who set it up, the drill hand may not take it, and the operator is not sent to it while the saw's second place,
/// which it follows, waits for him: he cuts there from 62 s to 107 s, is at the drill by 113 s, drills until 133 s,
/// sets up again and drills the other blank from 138 s to 158 s. Sent to the drill at 62 s as its kept worker, he
/// waited there for the second place, which waited for him, and no blank was ever drilled.
TEST_F(LinkedShares, AWorkerKeptForALinkedPartnerThatHeSetUpIsLeftToItsOpenerFirst)
{
    for (const auto& [behaviour, period] : {std::pair{"", 112.0}, std::pair{"A:SA", 158.0}}) {
        SCOPED_TRACE(behaviour);
        nlohmann::json drilling = {{"toolingActivities", {setUpBeforeEachWork("0,1,2")}}};
        if (*behaviour)
            drilling["workerBehavior"] = behaviour;
        runToTheEnd(sawAndDrill("5", "0,1,2")
                        .Activity(drilling)
                        .Flow("Bracket flow", "Pressed bracket")
                        .Step("Press bracket", "Press", 60)
                        .Activity({{"assignments", "2"}})
                        .Plan({{"Drilled blank", 2}, {"Pressed bracket", 1}})
                        .Json());
        EXPECT_EQ(result->BaseResult->Production, 3);
        EXPECT_EQ(result->BaseResult->Period, period);
        EXPECT_EQ(result->BaseResult->Setuptime, 2 * 5);
        EXPECT_EQ(made("Drill"), 2);
        EXPECT_EQ(spans("Drill")["Working"], 2 * 20);
        EXPECT_EQ(AssetSpans(*result)["Moving"], 3 * 6);
    }
}

/// A packer is linked behind the drill, and the operator carries what the drill hands on unlinked: a drilled blank lies
/// there at the start. The drill joins the linked work of the saw's second place, which waits for the operator. The
/// stocked blank is no work of the drill's, so he carries it first, as a transport goes before station work: from the
/// saw to the drill by 6 s, to the packer by 12 s and back to the saw by 24 s. He cuts at the two places from 24 s to
/// 69 s and to 114 s, and, at the drill by 120 s, drills the blanks until 140 s and 160 s. Before, the carry was held
/// back as though it were the drill's own work, the transport's first run being taken for the drill's first unit, and
/// he carried the blank only after the cuts.
TEST_F(LinkedShares, AWorkerThatALinkedOpenerWaitsForStillCarriesFromItsPartnersStation)
{
    runToTheEnd(withStock(sawAndDrill("5", "0,1")
                              .Step("Pack blank", "Packer", 10)
                              .Activity({{"assignments", "0"}})
                              .Transport("Drill blank", "Pack blank", {{"assignments", "1"}})
                              .Plan({{"Drilled blank", 3}})
                              .Json(),
                          "Shop:2", "outputStock", "Drill blank out"));
    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_EQ(result->BaseResult->Period, 160);
    EXPECT_EQ(made("Drill"), 2);
    EXPECT_EQ(made("Packer"), 3);
    EXPECT_EQ(AssetSpans(*result)["Moving"], 6 + 6 + 12 + 6);
    EXPECT_EQ(spans("Saw", 0)["Working"], 45);
    EXPECT_EQ(spans("Saw", 0)["Idling/WaitingWorkers"], 24 - 5) << "from the end of the extruder's delay";
}

/// Gives the shift of every hand one break, between the seconds given.
void breakTheShift(nlohmann::json& project, int begins, int ends)
{
    constexpr long long ticksPerSecond = 10'000'000;
    project["masters"]["worktimes"] = {
        {{"name", "Shift"},
         {"times",
          {{{"begin", 0}, {"end", begins * ticksPerSecond}, {"behaviorOnTerminate", 0}},
           {{"begin", ends * ticksPerSecond}, {"end", 3600 * ticksPerSecond}, {"behaviorOnTerminate", 0}}}}}};
    project["masters"]["workingHourGroups"][0]["worktime"] = 0;
}

/// The operator runs the saw and the drill, as above, and the shift of both hands breaks for 30 s: the line goes on
/// where the break cut it, 30 s later. Cut at the first place at 20 s, 15 s into it, he cuts on from 50 s to 80 s, at
/// the second place until 125 s, and drills the blanks from 131 s to 151 s and to 171 s. Cut at the drill at 110 s, 9 s
/// into the first blank, he drills on from 140 s to 151 s and the second blank until 171 s: back from the break, he
/// turns to the work that it cut, whether the linked work that it belongs to waits for him or has begun.
TEST_F(LinkedShares, ABreakThatCutsTheOperatorOfALinkedChainHoldsItBackByItsLength)
{
    for (const int breakAt : {20, 110}) {
        SCOPED_TRACE(breakAt);
        nlohmann::json project = sawAndDrill("5", "0,1").Json();
        breakTheShift(project, breakAt, breakAt + 30);
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 2);
        EXPECT_EQ(result->BaseResult->Period, 171);
        EXPECT_EQ(made("Saw", 0), 1);
        EXPECT_EQ(made("Saw", 1), 1);
        EXPECT_EQ(made("Drill"), 2);
        EXPECT_EQ(spans("Drill")["Working"], 2 * 20);
        EXPECT_EQ(AssetSpans(*result)["Moving"], 6);
    }
}

/// The operator or the drill hand may run the drill, and the drill hand drills both blanks while the operator cuts at
/// the second place, 5 s behind him, done by 95 s without a break. The shift of both hands breaks from 55 s to 70 s:
/// the operator 5 s into that cut, and the drill hand as he was to begin. The saw has worked its 5 s when the break
/// comes, so the drill begins once its hand is back, at 70 s, while the saw cuts its last 40 s: the blanks from 70 s to
/// 90 s and to 110 s, the line held back by the break alone. Counting the cut as not worked at all while it waited to
/// go on, the drill waited another 5 s behind the saw taking it up again, and the run ended at 115 s.
TEST_F(LinkedShares, APartnerWhoseDelayIsOverWhenABreakComesBeginsAsSoonAsItsHandIsBack)
{
    nlohmann::json project = sawAndDrill("5", "0,1,2").Json();
    breakTheShift(project, 55, 70);
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 110);
    EXPECT_EQ(made("Drill"), 2);
    EXPECT_EQ(spans("Drill")["Working"], 2 * 20);
    EXPECT_EQ(spans("Drill")["Idling/WaitingWorkers"], 70 - 55) << "its hand on his break";
    EXPECT_EQ(spans("Saw", 1)["Working"], 45);
}

INSTANTIATE_TEST_SUITE_P(
    Cycles, LinkedShares,
    testing::Values(
        // The saw cuts the first profile of each pair from 5 s after the extruder begins until 50 s and the second
        // at once after it, until 95 s; only then is it free to be linked to the next extrusion, which begins with
        // it. A pair every 95 s: the eighth profile is cut by 3 x 95 + 95 = 380 s.
        SharedCycle{"TwoProfilesACycleOneACut", 2, 1, 45, 1, 8, 380, 8, 4},
        // Each place takes one profile of the pair, and both cut from 5 s to 50 s; the extruder, whose partners
        // have all left, begins the next pair at 50 s: the last pair begins at 150 s and is cut by 200 s.
        SharedCycle{"TwoProfilesACycleAtTwoPlaces", 2, 1, 45, 2, 8, 200, 8, 4},
        // A saw of 20 s cuts the first profile from 5 s to 25 s and the second from 25 s to 45 s, while the
        // extruder, done at 30 s, has begun nothing: the next pair begins when the saw is free, at 45 s. The
        // fourth pair, begun at 135 s, is cut by 135 + 5 + 2 x 20 = 180 s.
        SharedCycle{"TwoProfilesACycleAtAFastSaw", 2, 1, 20, 1, 8, 180, 8, 4},
        // Three profiles where a cut takes two: the third is no cut of its own and waits for the next extrusion,
        // whose first cut takes it with one of its own. The first window is cut from 5 s to 50 s and, the next,
        // from 55 s to 100 s.
        SharedCycle{"ThreeProfilesACycleTwoACut", 3, 2, 45, 1, 2, 100, 2, 2},
        // The same for eight windows, 16 profiles out of six extrusions of three: an extrusion that finds a profile
        // left gives two cuts, the next one. The extrusions begin at 0, 50, 145, 195, 290 and 340 s, each when the
        // saw is done with the last; the cuts end at 50, 100, 145, 195, 245, 290, 340 and 390 s.
        SharedCycle{"ThreeProfilesACycleTwoACutCarriesTheThird", 3, 2, 45, 1, 8, 390, 8, 6}),
    [](const testing::TestParamInfo<SharedCycle>& info) { return info.param.Name; });

} // namespace
} // namespace quorvik::engine::proof
