#include "engine/proof/drawings.h"
#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"
#include "support/factory_builder.h"

#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "models/results/status_names.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A saw that cuts a piece in 130 s and a curing oven of two chambers side by side that cure a piece in 130 s each;
/// every chamber fails 60 s after it last came back and is mended in 50 s. Two pieces.
nlohmann::json chambersThatFail()
{
    return FactoryDrawing("Curing oven")
        .Station("Saw")
        .Station("Curing oven", {{"parallel", 2}, {"mtbf", "60"}, {"mttr", "50"}})
        .Flow("Piece flow", "Cured piece")
        .Step("Saw piece", "Saw", 130)
        .Step("Cure piece", "Curing oven", 130)
        .Plan({{"Cured piece", 2}})
        .Json();
}

using PlacesAndSetUps = DrawnFactory;

/// Both chambers fail idle at 60 s and are mended by 110 s. Piece 1 goes in at 130 s: 40 s before the failure at
/// 170 s, 60 s from 220 s to the next at 280 s, the last 30 s from 330 s: done at 360 s. The other chamber fails idle
/// at 170 s and is due again at 280 s: piece 2 goes in at 260 s, 20 s, 60 s from 330 s, and the last 50 s from 440 s:
/// done at 490 s. Whether a chamber begins a piece or goes on with one is its own affair: piece 1, cut when piece 2
/// goes in, does not make piece 2 a resumed one, and piece 1 done at 360 s does not make piece 2's next stretch a new
/// one. So each piece's stay in the oven runs from when it went in to when it was done, and each has its lead time.
TEST_F(PlacesAndSetUps, APieceBegunInOneChamberWhileTheOtherIsInterruptedKeepsItsFlow)
{
    runToTheEnd(chambersThatFail());
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 490);
    const std::vector<std::pair<double, double>> leads = LeadSpans(*result);
    EXPECT_EQ(leads, (std::vector<std::pair<double, double>>{{0, 360}, {130, 490}}));
    std::vector<std::vector<double>> cured; // arrived, begun, ended
    for (const auto& [layout, byPart] : result->FlowLogs)
        for (const auto& [id, logs] : byPart)
            for (const models::PartFlowLog& log : logs)
                if (log.Stations.back() == "Curing oven"_sym)
                    cured.push_back({log.ArrivedTimes.back().value_or(-1), log.StartWorkTimes.back().value_or(-1),
                                     log.EndWorkTimes.back().value_or(-1)});
    std::sort(cured.begin(), cured.end());
    EXPECT_EQ(cured, (std::vector<std::vector<double>>{{130, 130, 360}, {260, 260, 490}}));
}

/// A twin press, two places side by side with one place in front of them for the disc on a place (the front buffer
/// counts the part on the machine), run by one operator whose shift begins at 50 s; a cap takes 10 s from a disc that
/// the press brings in itself, and four are wanted.
nlohmann::json twinPressWithOnePlaceInFront()
{
    nlohmann::json project = FactoryDrawing("Twin press")
                                 .Station("Twin press", {{"parallel", 2}, {"inputBufferSize", 1}})
                                 .Member("Operator", "Worker_Standard")
                                 .Flow("Cap flow", "Cap")
                                 .Step("Press cap", "Twin press", 10)
                                 .Activity({{"assignments", ":0"}})
                                 .Plan({{"Cap", 4}})
                                 .Json();
    project["masters"]["worktimes"] = {
        {{"name", "Shift"}, {"times", {{{"begin", 50 * TICKS_PER_SECOND}, {"end", ticksAt(1)}}}}}};
    project["masters"]["workingHourGroups"][0]["worktime"] = 0;
    return project;
}

/// At 50 s both places choose a cap at once. A disc bound to the work of one place is not there for the other, and
/// the one place in front is taken, so the other waits for room instead of pressing a cap from nothing. One at a time,
/// four caps from four discs take 40 s, to 90 s, and each cap has its lead time.
TEST_F(PlacesAndSetUps, TwoPlacesBehindOneFrontPlaceMakeEveryCapFromItsOwnDisc)
{
    runToTheEnd(twinPressWithOnePlaceInFront());
    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(result->BaseResult->Period, 90);
    EXPECT_EQ(result->PartIdTable.At("Press cap raw"_sym).Count(), 4) << "discs brought in";
    const std::vector<std::pair<double, double>> leads = LeadSpans(*result);
    EXPECT_EQ(leads, (std::vector<std::pair<double, double>>{{50, 60}, {60, 70}, {70, 80}, {80, 90}}));
    auto first = spans("Twin press", 0);
    auto second = spans("Twin press", 1);
    EXPECT_EQ(first["Working"] + second["Working"], 40);
    EXPECT_EQ(first["Idling/NoFreeSpaceInFrontBuffer"] + second["Idling/NoFreeSpaceInFrontBuffer"], 40);
}

/// A press of three places behind one front place, set up for 10 s before it presses a cap in 30 s; two caps, and
/// nobody needed. A place that is setting up will bring its disc in when it starts, so the others find no room for
/// theirs: one place sets up and presses both caps, 10 + 30 + 30 s, and the other two wait for room all along.
TEST_F(PlacesAndSetUps, APlaceSettingUpKeepsTheFrontPlaceForItsOwnDisc)
{
    nlohmann::json project = FactoryDrawing("Triple press")
                                 .Station("Triple press", {{"parallel", 3}, {"inputBufferSize", 1}})
                                 .Flow("Cap flow", "Cap")
                                 .Step("Press cap", "Triple press", 30)
                                 .Process({{"setup", 10}})
                                 .Plan({{"Cap", 2}})
                                 .Json();
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 70);
    EXPECT_EQ(result->BaseResult->ExecCountOfSetup, 1);
    EXPECT_EQ(result->PartIdTable.At("Press cap raw"_sym).Count(), 2) << "discs brought in";
    const std::vector<std::pair<double, double>> leads = LeadSpans(*result);
    EXPECT_EQ(leads, (std::vector<std::pair<double, double>>{{10, 40}, {40, 70}}));
    double waited = 0;
    for (int place = 0; place < 3; ++place)
        waited += spans("Triple press", place)["Idling/NoFreeSpaceInFrontBuffer"];
    EXPECT_EQ(waited, 2 * 70);
}

/// A press with one place in front of it, set up for 50 s before it stamps a plate in 20 s from a sheet that it brings
/// in itself; it also bends, in `bending` seconds, the bracket blank that a band saw cuts in 10 s. One plate and one
/// bracket.
nlohmann::json pressWithABlankComingDuringItsSetUp(int places, double bending)
{
    return FactoryDrawing("Plate shop")
        .Station("Press", {{"parallel", places}, {"inputBufferSize", 1}})
        .Flow("Plate flow", "Plate")
        .Step("Stamp plate", "Press", 20)
        .Process({{"setup", 50}})
        .Flow("Bracket flow", "Bracket")
        .Step("Saw blank", "Band saw", 10)
        .Step("Bend bracket", "Press", bending)
        .Plan({{"Plate", 1}, {"Bracket", 1}})
        .Json();
}

/// The first place sets up for the plate from 0 s; the blank cut by 10 s takes the front place and the second place
/// bends it until 70 s. When the set-up ends at 50 s the front place has no room for the sheet, so the first place
/// waits for it rather than stamp a plate from nothing; it brings the sheet in at 70 s and the plate is done at 90 s.
TEST_F(PlacesAndSetUps, APlaceThatHasSetUpWaitsForRoomForItsSheet)
{
    runToTheEnd(pressWithABlankComingDuringItsSetUp(2, 60));
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 90);
    EXPECT_EQ(result->PartIdTable.At("Stamp plate raw"_sym).Count(), 1) << "sheets brought in";
    const std::vector<std::pair<double, double>> leads = LeadSpans(*result);
    EXPECT_EQ(leads, (std::vector<std::pair<double, double>>{{0, 70}, {70, 90}})) << "bracket, plate";
    // Whichever place chose first sets up.
    auto stamping = spans("Press", 0);
    auto bending = spans("Press", 1);
    if (bending.contains("Maintenance"))
        std::swap(stamping, bending);
    EXPECT_EQ(stamping["Maintenance"], 50);
    EXPECT_EQ(stamping["Idling/NoFreeSpaceInFrontBuffer"], 20);
    EXPECT_EQ(stamping["Working"], 20);
    EXPECT_EQ(bending["Working"], 60);
}

/// With one place the blank that came during the set-up can only leave through the press itself. Holding on to the
/// plate would hold the press for ever, so at 50 s it bends the blank instead, until 55 s. The plate's set-up is for a
/// change of product, and bending a bracket is one: the press sets up again until 105 s, brings the sheet in and has
/// the plate done at 125 s.
TEST_F(PlacesAndSetUps, APressAloneBendsTheBlankThatCameDuringItsSetUpAndSetsUpAgain)
{
    runToTheEnd(pressWithABlankComingDuringItsSetUp(1, 5));
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 125);
    EXPECT_EQ(result->PartIdTable.At("Stamp plate raw"_sym).Count(), 1) << "sheets brought in";
    const std::vector<std::pair<double, double>> leads = LeadSpans(*result);
    EXPECT_EQ(leads, (std::vector<std::pair<double, double>>{{0, 55}, {105, 125}})) << "bracket, plate";
    auto press = spans("Press");
    EXPECT_EQ(press["Maintenance"], 2 * 50);
    EXPECT_EQ(press["Working"], 5 + 20);
    EXPECT_EQ(press["Idling/NoFreeSpaceInFrontBuffer"], 0);
}

/// A press with one place in front of it stamps plates in 20 s from sheets that it brings in itself, in runs of three
/// once it has begun; it also bends, in 5 s, the bracket blank that a band saw cuts in 10 s. Three plates and one
/// bracket.
nlohmann::json pressStampingRunsOfPlates()
{
    return FactoryDrawing("Plate shop")
        .Station("Press", {{"inputBufferSize", 1}})
        .Flow("Plate flow", "Plate")
        .Step("Stamp plate", "Press", 20)
        .Activity({{"behavior", "S:PR,1,0,3"}})
        .Flow("Bracket flow", "Bracket")
        .Step("Saw blank", "Band saw", 10)
        .Step("Bend bracket", "Press", 5)
        .Plan({{"Plate", 3}, {"Bracket", 1}})
        .Json();
}

/// The sheet of the first plate holds the front place until 20 s, when the blank takes it. The second plate of the
/// run then has no room for its sheet, and only the press can make it: it bends the blank from 20 to 25 s and goes on
/// with the run, plates done at 45 and 65 s.
TEST_F(PlacesAndSetUps, APressBendsTheBlankThatTookTheRoomOfItsNextPlateAndGoesOnWithTheRun)
{
    runToTheEnd(pressStampingRunsOfPlates());
    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(result->BaseResult->Period, 65);
    EXPECT_EQ(result->PartIdTable.At("Stamp plate raw"_sym).Count(), 3) << "sheets brought in";
    const std::vector<std::pair<double, double>> leads = LeadSpans(*result);
    EXPECT_EQ(leads, (std::vector<std::pair<double, double>>{{0, 20}, {0, 25}, {25, 45}, {45, 65}}));
    EXPECT_EQ(spans("Press")["Working"], 65);
}

/// A bakery moulds a loaf in 10 s, bakes loaves four at a time in a deck oven for 60 s and bags a loaf in 8 s; twelve
/// loaves are wanted. The oven's process takes four moulded loaves and gives four baked ones.
nlohmann::json deckOven()
{
    return FactoryDrawing("Loaves through a deck oven", "Bakehouse")
        .Flow("Loaf flow", "Farmhouse loaf")
        .Step("Mould loaf", "Moulder", 10)
        .To("Bake four loaves", 4)
        .Step("Bake four loaves", "Deck oven", 60)
        .To("Bag loaf", 1, 4)
        .Step("Bag loaf", "Bagging table", 8)
        .Plan({{"Farmhouse loaf", 12}})
        .Json();
}

using StationPlaces = DrawnFactory;

/// The oven starts a batch when four loaves wait and it is free: the first four are moulded by 40 s and baked 40 to
/// 100 s; the next four wait from 80 s and are baked 100 to 160 s, the last four 160 to 220 s. Each batch is bagged
/// as soon as it comes out, 4 x 8 s: the last loaf at 220 + 32 = 252 s. The oven fires three times, 180 s.
///
/// Ten loaves leave two for the last batch: they are moulded by 100 s and baked 160 to 220 s, a full bake for half
/// a load, and bagged by 236 s.
TEST_F(StationPlaces, ADeckOvenBakesFourLoavesAtOnceBetweenSinglePieceStations)
{
    for (const auto& [loaves, period] : std::vector<std::pair<int, double>>{{12, 252}, {10, 236}}) {
        SCOPED_TRACE(loaves);
        nlohmann::json project = deckOven();
        SetPlannedCount(project, loaves);
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, loaves);
        EXPECT_EQ(result->BaseResult->Period, period);
        EXPECT_EQ(spans("Moulder")["Working"], loaves * 10);
        EXPECT_EQ(spans("Deck oven")["Working"], 180);
        EXPECT_EQ(made("Deck oven"), 3);
        EXPECT_EQ(spans("Bagging table")["Working"], loaves * 8);
        EXPECT_EQ(spans("Bagging table")["Idling/NoInputPartsRequired"], period - loaves * 8);
    }
}

} // namespace
} // namespace quorvik::engine::proof
