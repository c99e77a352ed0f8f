#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/vehicles/vehicle_drawings.h"

#include "engine/plugins/contracts/plug_in_codes.h"
#include "models/reports/standstill_account.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

using WaitingVehicleAccounts = DrawnFactory;

/// Four tractors on the lane, with one waiting place at the siding, all at the saw's dock at the start. The first
/// loads stack 1 by 15 s, is at the siding by 20 s and on the kiln's dock by 25 s, unloads by 30 s and, with an idle
/// tractor at the saw for each stack still to come, stays there, its work done. The second loads stack 2 by 25 s and
/// waits at the siding from 30 s for the kiln's dock for good. The third and the fourth load stacks 3 and 4 by 35 and
/// 45 s and wait at the saw's dock for both the siding, which the second holds, and the kiln's dock, which the first
/// holds; then nothing can happen any more. The account tells of the first, idle, which of the two places it holds;
/// before, it named it after both, as if it held the siding too.
TEST_F(WaitingVehicleAccounts, AVehicleWaitingForSeveralPlacesIsToldWhichOneAnIdleVehicleHolds)
{
    runToAStandstill(yardTractors(4, 1));
    EXPECT_EQ(result->BaseResult->Period, 45);
    const std::string message = result->Message.value_or("");
    const char* said =
        "Goals not met: Dried stack 1 of 4.\r\nWaiting: Tractor 0.1 stands on its way at Siding, waiting for Kiln "
        "dock, held by idle Tractor 0.0; Tractor 0.2 stands on its way at Saw dock, waiting for Siding, Kiln dock, "
        "held by idle Tractor 0.0 at Kiln dock; Tractor 0.3 stands on its way at Saw dock, waiting for Siding, Kiln "
        "dock, held by idle Tractor 0.0 at Kiln dock.\r\nParts held: Tractor 0.1 carries 1; Tractor 0.2 carries 1; "
        "Tractor 0.3 carries 1.";
    EXPECT_NE(message.find(said), std::string::npos) << said << " in " << message;
}

/// The two tractors of the lane without a siding wait for each other's docks from 40 s on, as above, while the planer
/// keeps the run going: a plank at 60 s, the next on the planer when the period ends at 100 s. The account of the
/// period's end says, as a standstill's does, that each tractor waits for the dock that the other holds.
TEST_F(WaitingVehicleAccounts, TractorsWaitingForEachOthersDocksAreToldAtThePeriodsEnd)
{
    nlohmann::json project = yardTractors(2, 0, 5);
    project["renderingCondition"]["renderingParameters"]["period"] = 100;
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Period, 100);
    ASSERT_TRUE(result->Standstill);
    EXPECT_TRUE(result->Standstill->PeriodEnded);
    expectTold({"The period ended at 100 s", "Dried stack 1 of 4; Plank 1 of 5.",
                "Tractor 0.0 stands on its way at Kiln dock, waiting for Saw dock",
                "Tractor 0.1 stands on its way at Saw dock, waiting for Kiln dock"});
}

/// The saw's and the kiln's docks 10 m either side of a siding, with a tractor at 2 m/s for the stacks, 5 s to load and
/// 5 s to unload, and a planer whose dock is 10 m from the siding: a porter, a second tractor, carries its one plank,
/// planed in 60 s, to the kiln, where it is stacked in 1 s. With `cartOnTheKilnDock`, a plug-in cart also carries a
/// load of chips from a chipper, its dock 10 m from the siding, to the kiln, and, its work done, stays on the kiln's
/// dock.
nlohmann::json sawYardWithAPorter(bool cartOnTheKilnDock, double plankTime = 60,
                                  const std::string& planerSpurTo = "Saw yard::0")
{
    const auto dock = [](double x, double y, const std::string& name, const std::string& lane, const std::string& to) {
        return nlohmann::json{
            {"x", x},
            {"y", y},
            {"h", 3},
            {"ports",
             {{{"name", name}, {"x", 1}, {"y", 2}, {"arcs", {{{"name", lane}, {"dest", to}, {"twoway", true}}}}}}}};
    };
    FactoryDrawing yard("Saw yard", "Saw yard");
    yard.Station("Saw", dock(0, 0, "Saw dock", "Saw lane", "Saw yard::0"))
        .Station("Kiln", dock(20, 0, "Kiln dock", "Kiln spur", "Saw yard::0"))
        .Station("Planer", dock(10, 10, "Planer dock", "Planer spur", planerSpurTo))
        .Layout({{"nodes", {{{"name", "Siding"}, {"x", 11}, {"y", 2}}}}})
        .Member("Tractor", "TowTractor", 1, {{"properties", {{{"type", "double"}, {"name", "Speed"}, {"value", "2"}}}}})
        .Member("Porter", "TowTractor", 1, {{"properties", {{{"type", "double"}, {"name", "Speed"}, {"value", "2"}}}}});
    if (cartOnTheKilnDock)
        yard.Station("Chipper", dock(10, -10, "Chipper dock", "Chipper spur", "Saw yard::0"))
            .Member("Cart", "AdvancedAgv2", 1,
                    {{"operationArea", "Chipper spur,Kiln spur"},
                     {"properties", {{{"type", "double"}, {"name", "MoveSpeed"}, {"value", "2"}}}}})
            .Flow("Chip flow", "Burnt chips")
            .Step("Cut chips", "Chipper", 1)
            .Step("Burn chips", "Kiln", 1)
            .Transport("Cut chips", "Burn chips", {{"behavior", "TW,1,5"}, {"assignments", "2"}});
    return yard.Flow("Stack flow", "Dried stack")
        .Step("Saw boards", "Saw", 10)
        .Step("Dry boards", "Kiln", 1)
        .Transport("Saw boards", "Dry boards", {{"behavior", "TW,1,5"}, {"assignments", "0"}})
        .Flow("Plank flow", "Stacked plank")
        .Step("Plane plank", "Planer", plankTime)
        .Step("Stack plank", "Kiln", 1)
        .Transport("Plane plank", "Stack plank", {{"behavior", "TW,1,5"}, {"assignments", "1"}})
        .Plan(cartOnTheKilnDock ? std::vector<PlannedLot>{{"Dried stack", 4}, {"Stacked plank", 1}, {"Burnt chips", 1}}
                                : std::vector<PlannedLot>{{"Dried stack", 4}, {"Stacked plank", 1}})
        .Json();
}

/// The tractor brings stack 1 by 30 s and stack 2 by 60 s, and loads stack 3 by 75 s; the porter, loaded by 65 s, is on
/// the kiln's dock by 75 s, unloads by 80 s and, its work done, stays there. The tractor waits at the saw's dock for
/// the kiln's for good, and once the plank is stacked at 81 s nothing can happen any more. The account names the porter
/// standing idle on the dock; before, it told only the dock. The idle cart on the dock takes none of the places that
/// tractors share, and changes nothing: before, the account named it too, as one the tractor waited for. Nor does it
/// as a tractor that keeps to ways of its own, whose places the tractor's dock does not count: before, the account
/// named it too.
TEST_F(WaitingVehicleAccounts, AVehicleWaitingForADockWhereAnIdleOneStandsIsToldWhichStandsThere)
{
    for (const std::string cart : {"", "AdvancedAgv2", "TowTractorWithPassage"}) {
        SCOPED_TRACE(cart);
        nlohmann::json project = sawYardWithAPorter(!cart.empty());
        if (cart == "TowTractorWithPassage") {
            project["assets"]["agents"][2]["model"] = cart;
            project["assets"]["agents"][2]["properties"] = {{{"type", "double"}, {"name", "Speed"}, {"value", "2"}}};
        }
        runToAStandstill(project);
        EXPECT_EQ(result->BaseResult->Period, 81);
        const std::string message = result->Message.value_or("");
        const char* said = "Goals not met: Dried stack 2 of 4.\r\nWaiting: Tractor 0.0 stands on its way at Saw dock, "
                           "waiting for Kiln dock, held by idle Porter 1.0.\r\nParts held: Saw "
                           "holds 1; Tractor 0.0 carries 1.";
        EXPECT_NE(message.find(said), std::string::npos) << said << " in " << message;
    }
}

/// As above, with the planer's spur leading straight to the kiln's dock, 14.1 m, and the plank planed in 72 s. The
/// tractor loads stack 3 by 75 s and drives to the siding, where three lanes meet and vehicles may wait, by 80 s,
/// reserving no more than that; the porter, loaded by 77 s, sets off for the kiln's dock, which it reserves, there by
/// 84.1 s. So the tractor waits at the siding for the dock when the period ends at 82 s. The account names the porter
/// as the one that reserved it; before, it told only the dock.
TEST_F(WaitingVehicleAccounts, ATractorWaitingForADockThatAnotherReservedIsToldWhichReservedIt)
{
    nlohmann::json project = sawYardWithAPorter(false, 72, "Saw yard:1:0");
    project["renderingCondition"]["renderingParameters"]["period"] = 82;
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Period, 82);
    expectTold({"Waiting at the end: Tractor 0.0 stands on its way at Siding, waiting for Kiln dock, reserved by "
                "Porter 1.0."});
}

/// The saw yard of the porter with its lanes drawn one way round: from the saw's and the planer's docks to the siding,
/// from there 30 m on to the kiln's dock, and from the kiln's dock by a corner back to the saw's and the planer's.
nlohmann::json sawYardOneWayRound()
{
    const auto dock = [](double x, double y, const std::string& name, const std::string& lane, const std::string& to) {
        return nlohmann::json{
            {"x", x},
            {"y", y},
            {"h", 3},
            {"ports", {{{"name", name}, {"x", 1}, {"y", 2}, {"arcs", {{{"name", lane}, {"dest", to}}}}}}}};
    };
    FactoryDrawing yard("Saw yard", "Saw yard");
    return yard.Station("Saw", dock(0, 0, "Saw dock", "Saw lane", "Saw yard::0"))
        .Station("Kiln", dock(40, 0, "Kiln dock", "Kiln exit", "Saw yard::1"))
        .Station("Planer", dock(10, 10, "Planer dock", "Planer spur", "Saw yard::0"))
        .Layout(
            {{"nodes",
              {{{"name", "Siding"}, {"x", 11}, {"y", 2}, {"arcs", {{{"name", "Kiln lane"}, {"dest", "Saw yard:1:0"}}}}},
               {{"name", "Corner"},
                {"x", 41},
                {"y", 20},
                {"arcs",
                 {{{"name", "Back lane"}, {"dest", "Saw yard:0:0"}},
                  {{"name", "Planer lane"}, {"dest", "Saw yard:2:0"}}}}}}}})
        .Member("Tractor", "TowTractor", 1, {{"properties", {{{"type", "double"}, {"name", "Speed"}, {"value", "2"}}}}})
        .Member("Porter", "TowTractor", 1, {{"properties", {{{"type", "double"}, {"name", "Speed"}, {"value", "2"}}}}})
        .Flow("Stack flow", "Dried stack")
        .Step("Saw boards", "Saw", 10)
        .Step("Dry boards", "Kiln", 1)
        .Transport("Saw boards", "Dry boards", {{"behavior", "TW,1,5"}, {"assignments", "0"}})
        .Flow("Plank flow", "Stacked plank")
        .Step("Plane plank", "Planer", 60)
        .Step("Stack plank", "Kiln", 1)
        .Transport("Plane plank", "Stack plank", {{"behavior", "TW,1,5"}, {"assignments", "1"}})
        .Plan({{"Dried stack", 4}, {"Stacked plank", 1}})
        .Json();
}

/// The porter, its plank unloaded, stays on the kiln's dock, and the tractor, bringing the next stack along the lane
/// from the siding, draws up behind it short of the dock and stands there for good, between the two nodes. The account
/// tells where it stands; before, it told it standing on its way with no place.
TEST_F(WaitingVehicleAccounts, ATractorQueuedBetweenTwoNodesIsToldBetweenWhichItStands)
{
    runToAStandstill(sawYardOneWayRound());
    expectTold({"Waiting: Tractor 0.0 stands on its way between Siding and Kiln dock, waiting for Kiln dock, held by "
                "idle Porter 1.0."});
}

/// The tractor of the examples drawn as a plug-in vehicle of a model of the user's own, with no operation area and no
/// units: such a vehicle takes its work from its units' actions alone, so it never fetches the stacks it is assigned to
/// carry, although they fit in front of the kiln. The saw cuts its six stacks, one every 40 s, by 240 s, and the run
/// stands still; with a period of 100 s, the saw has cut two and is at the third when it ends. Either account says why
/// the stacks stay at the saw.
TEST_F(WaitingVehicleAccounts, APlugInVehicleWithoutUnitsIsToldToHaveNoWork)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "tractor-to-the-kiln");
    project["assets"]["agents"][0]["model"] = "Worker";
    project["assets"]["agents"][0]["name"] = "Yard hand";
    project["assets"]["members"][0]["name"] = "Yard hand";
    runToAStandstill(project);
    EXPECT_EQ(result->BaseResult->Period, 240);
    const std::string message = result->Message.value_or("");
    const char* said =
        "Goals not met: Dried board stack 0 of 6.\r\nWaiting: Yard hand 0.0 has no unit with work for it "
        "and never sets off.\r\nParts held: Log saw holds 6.";
    EXPECT_NE(message.find(said), std::string::npos) << said << " in " << message;

    project["renderingCondition"]["renderingParameters"]["period"] = 100;
    runToTheEnd(project);
    ASSERT_TRUE(result->Standstill);
    EXPECT_EQ(StandstillText(*result->Standstill),
              "The period ended at 100 s, before the run's goals were met.\r\nGoals not met: Dried board stack 0 of 6."
              "\r\nWaiting at the end: Yard hand 0.0 has no unit with work for it and never sets off.");
}

/// Cart A's battery lasts 15 m. Cart A is at the saw's dock at 15 s and loads stack 1 by 20 s; cart B is at the kiln's
/// dock at 12 s, loads tray 1 by 17 s and drives towards the siding, and cart A waits for it to be there, at 22 s. Cart
/// B then waits at the siding, as cart A drives on the lane beyond it towards it. Cart A's battery runs flat 5 m on, at
/// 24.5 s, and it stands there for good, between the saw's dock and the siding; cart B waits for it to move on, and
/// nothing else can happen. The account says both, and where cart A stands: before, it told only that cart B stood at
/// the siding, not what for, and then cart A with no place.
TEST_F(WaitingVehicleAccounts, AVehicleWaitingForAStretchWhereAnotherRanFlatIsToldWhatItWaitsFor)
{
    runToAStandstill(cartsBothWays(15));
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_EQ(result->BaseResult->Period, 24.5);
    expectTold(
        {"Waiting: Cart A 0.0 stands with a flat battery between Saw dock and Siding; Cart A 0.0 has nowhere "
         "to charge, as none of its wait units is a charge point; Cart B 1.0 stands on its way at Siding, waiting "
         "for Cart A 0.0 ahead of it to move on."});
}

/// Cart A's battery lasts 25 m, and the kiln stacks the one tray wanted in 40 s. Cart A is at the saw's dock at 15 s,
/// loads stack 1 by 20 s, is at the siding at 25 s and sets off for the kiln's dock, which it reserves, and runs flat
/// 5 m on, at 27.5 s; stack 2, cut by 20 s, stays at the saw. Cart B sets off from its home for the kiln's dock once
/// the tray is stacked at 40 s, but waits at its home for good, as cart A keeps its place on the dock; nothing else can
/// happen. The account names cart A as the one that reserved the dock, and where it ran flat, between the siding and
/// the dock; before, it told only the dock, and cart A with no place.
TEST_F(WaitingVehicleAccounts, AVehicleWaitingForAPlaceThatAnotherReservedIsToldWhichReservedIt)
{
    runToAStandstill(cartsBothWays(25, true, 2, 1, 40));
    EXPECT_EQ(result->BaseResult->Period, 40);
    const std::string message = result->Message.value_or("");
    const char* said =
        "Goals not met: Dried stack 0 of 2; Filled tray 0 of 1.\r\nWaiting: Cart A 0.0 stands with a flat "
        "battery between Siding and Kiln dock; Cart A 0.0 has nowhere to charge, as none of its wait units is a charge "
        "point; Cart B 1.0 stands on its way at Kiln yard end, waiting for Kiln dock, reserved by Cart A "
        "0.0.\r\nParts held: Saw holds 1; Kiln holds 1; Cart A 0.0 carries 1.";
    EXPECT_NE(message.find(said), std::string::npos) << said << " in " << message;
}

/// Cart B, of no home, carries one tray from the kiln to the saw and, its work done, stays on the saw's dock, which
/// has room for one cart; cart A brings stack 1 to the kiln and, on its way back for stack 2, waits at the siding for
/// the saw's dock for good. The account names cart B standing there.
TEST_F(WaitingVehicleAccounts, APlugInVehicleWaitingForADockWhereAnIdleOneStandsIsToldWhichStandsThere)
{
    runToAStandstill(cartsBothWays(std::nullopt, false, 3, 1));
    const std::string message = result->Message.value_or("");
    const char* said = "Goals not met: Dried stack 1 of 3.\r\nWaiting: Cart A 0.0 stands on its way at Siding, waiting "
                       "for Saw dock, held by idle Cart B 1.0.\r\nParts held: Saw holds 2.";
    EXPECT_NE(message.find(said), std::string::npos) << said << " in " << message;
}

/// As above, with cart C, of the catalogue's battery model and with no work, idle at its home on the saw's dock from
/// the start: it passes others and keeps to ways of its own, so it takes none of the dock's places, and cart A waits
/// for cart B alone. Before, the account named cart C too, as holding the dock.
TEST_F(WaitingVehicleAccounts, AnIdleVehicleThatTakesNoPlaceOnTheDockIsNotToldAsHoldingIt)
{
    nlohmann::json project = cartsBothWays(std::nullopt, false, 3, 1);
    nlohmann::json cartC = project["assets"]["agents"][1];
    cartC["name"] = "Cart C";
    cartC["model"] = "AdvancedAgv";
    cartC["units"] = {{{"name", "WAIT_UNIT"}, {"target", "Saw dock"}}};
    nlohmann::json member = project["assets"]["members"][1];
    member["name"] = "Cart C";
    member["agent"] = 2;
    project["assets"]["agents"].push_back(cartC);
    project["assets"]["members"].push_back(member);
    runToAStandstill(project);
    const std::string message = result->Message.value_or("");
    const char* said = "Goals not met: Dried stack 1 of 3.\r\nWaiting: Cart A 0.0 stands on its way at Siding, waiting "
                       "for Saw dock, held by idle Cart B 1.0; Cart C 2.0 has no unit with work for it and never sets "
                       "off.\r\nParts held: Saw holds 2.";
    EXPECT_NE(message.find(said), std::string::npos) << said << " in " << message;
}

/// An AGV whose lanes are all drawn two-way towards a crossing, Mid, 10 m from its bay, the rack's dock and the
/// drill's dock alike. A fleet's vehicle drives its lanes only the way they are drawn, so the AGV leaves the bay at
/// once, is at Mid by 10 s and stands there for good, no lane leading on from it, while the rack's two blanks wait
/// for it. The account says where it stands; before, it told only the blanks at the rack.
nlohmann::json agvAtADeadEnd()
{
    FactoryDrawing hall("AGV at a dead end", "Bracket hall");
    hall.Station("Blank rack", dockedStation(0, "Rack dock", "Rack aisle", "Bracket hall::0", true))
        .Station("Drill", dockedStation(20, "Drill dock", "Drill aisle", "Bracket hall::0", true))
        .Layout({{"nodes",
                  {{{"name", "Mid"}, {"x", 11}, {"y", 2}, {"arcs", nlohmann::json::array()}},
                   {{"name", "Bay"},
                    {"x", 11},
                    {"y", 12},
                    {"arcs", {{{"name", "Bay lane"}, {"dest", "Bracket hall::0"}, {"twoway", true}}}}}}}});
    return agvFromTheBay(hall, "Bay lane,Rack aisle,Drill aisle");
}

TEST_F(WaitingVehicleAccounts, AnAgvAtANodeFromWhichNoneOfItsLanesLeadsOnIsToldStandingThere)
{
    runToAStandstill(agvAtADeadEnd());
    EXPECT_EQ(result->BaseResult->Period, 10);
    EXPECT_EQ(result->BaseResult->Production, 0);
    const std::string message = result->Message.value_or("");
    const char* said = "Goals not met: Drilled bracket 0 of 2.\r\nWaiting: AGV 0.0 stands at Mid, from which none of "
                       "its ways leads on.\r\nParts held: Blank rack holds 2.";
    EXPECT_NE(message.find(said), std::string::npos) << said << " in " << message;
}

/// Without the way on to the drill, the AGV leaves its bay at once and is at Mid by 10 s, keeps to the way to the
/// rack's dock, where it loads blank 1 at 20 s, and back at Mid by 30 s, it has no other way than round to the rack
/// again, and so round and round, at the rack by 40, 60 and 80 s and on its way from Mid to it again when the period
/// ends: no bracket is drilled. The account of the period's end says that it carries the blank for the drill's dock,
/// to which none of its ways leads from where it stands, between Mid and the rack's dock. Before, it told the node it
/// last left as where it stood.
TEST_F(WaitingVehicleAccounts, AnAgvGoingRoundALoopThatMissesTheDrillIsToldAtThePeriodsEnd)
{
    runToTheEnd(agvAtACrossing(false));
    EXPECT_EQ(result->BaseResult->Period, 95);
    EXPECT_EQ(result->BaseResult->Production, 0);
    ASSERT_TRUE(result->Standstill);
    EXPECT_TRUE(result->Standstill->PeriodEnded);
    expectTold({"Goals not met: Drilled bracket 0 of 2.",
                "AGV 0.0 carries 1 part for Drill dock, to which none of its ways leads from where it stands between "
                "Mid and Rack dock"});
}

/// The AGV of the crossing with no way on from Mid but round by the rack, room for two and a second product: blanks
/// picked at the rack for the drill or a spare drill beside it, and plates picked there for a press, one of each. It
/// loads the blank and the plate at the rack at 20 s and goes round and round with them. The account tells the blank
/// with the two drills' docks, either of which would take it, and the plate with the press's apart; before, it joined
/// all three docks with "and", as if the load were for each of them.
TEST_F(WaitingVehicleAccounts, AnAgvCarryingPartsForDifferentLoadPointsThatNoneOfItsWaysLeadsToIsToldOfEachApart)
{
    FactoryDrawing hall("AGV at a crossing", "Bracket hall");
    hall.Station("Blank rack", dockedStation(0, "Rack dock", "Rack aisle", "Bracket hall::0"))
        .Station("Drill", dockedStation(20, "Drill dock", "Drill aisle", "Bracket hall::0"))
        .Station("Spare drill", dockedStation(30, "Spare dock", "Spare aisle", "Bracket hall::0"))
        .Station("Press", dockedStation(40, "Press dock", "Press aisle", "Bracket hall::0"))
        .Layout(hallWithACrossing(nlohmann::json::array({{{"name", "Mid to rack"}, {"dest", "Bracket hall:0:0"}}})))
        .Member("AGV", "AGV_Unscheduled", 1,
                agvOfTheBay("Bay lane,Rack aisle,Drill aisle,Spare aisle,Press aisle,Mid to rack", 2))
        .Flow("Bracket flow", "Drilled bracket")
        .Step("Pick blank", "Blank rack", std::nullopt)
        .Step("Drill bracket", "Drill", 10)
        .AlsoAt("Spare drill", 10)
        .Transport("Pick blank", "Drill bracket")
        .Transport("Pick blank", "Drill bracket", nlohmann::json::object(), "Spare drill")
        .Flow("Plate flow", "Pressed plate")
        .Step("Pick plate", "Blank rack", std::nullopt)
        .Step("Press plate", "Press", 10)
        .Transport("Pick plate", "Press plate")
        .Plan({{"Drilled bracket", 1}, {"Pressed plate", 1}});
    nlohmann::json project = hall.Json();
    project["renderingCondition"]["renderingParameters"]["period"] = 95;
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 0);
    expectTold({"AGV 0.0 carries 1 part for Drill dock or Spare dock, to which none of its ways leads from where it "
                "stands between Mid and Rack dock; AGV 0.0 carries 1 part for Press dock, to which none of its ways "
                "leads from where it stands between Mid and Rack dock."});
}

/// The AGV of the crossing with a spare drill beside the drill, which drills blanks too, 20 m from Mid: the rack's
/// aisle leads on to the drill's dock, 20 m, and from there the drill's aisle back to Mid; from Mid a second way,
/// listed after the one to the rack, leads to the spare drill's dock, and its aisle back to Mid. The fleet carries
/// blanks to both drills.
nlohmann::json agvWithASpareDrill()
{
    return FactoryDrawing("AGV with a spare drill", "Bracket hall")
        .Station("Blank rack", dockedStation(0, "Rack dock", "Rack aisle", "Bracket hall:1:0"))
        .Station("Drill", dockedStation(20, "Drill dock", "Drill aisle", "Bracket hall::0"))
        .Station("Spare drill", dockedStation(30, "Spare dock", "Spare aisle", "Bracket hall::0"))
        .Layout(hallWithACrossing(nlohmann::json::array({{{"name", "Mid to rack"}, {"dest", "Bracket hall:0:0"}},
                                                         {{"name", "Mid to spare"}, {"dest", "Bracket hall:2:0"}}})))
        .Member("AGV", "AGV_Unscheduled", 1,
                agvOfTheBay("Bay lane,Rack aisle,Drill aisle,Mid to rack,Mid to spare,Spare aisle", 1))
        .Flow("Bracket flow", "Drilled bracket")
        .Step("Pick blank", "Blank rack", std::nullopt)
        .Step("Drill bracket", "Drill", 10)
        .AlsoAt("Spare drill", 10)
        .Transport("Pick blank", "Drill bracket")
        .Transport("Pick blank", "Drill bracket", nlohmann::json::object(), "Spare drill")
        .Plan({{"Drilled bracket", 2}})
        .Json();
}

/// The AGV is at Mid by 10 s and keeps to the way to the rack, where it loads blank 1 at 20 s, and brings it on to the
/// drill by 40 s; back at Mid by 50 s, it loads blank 2 at 60 s and brings it to the drill by 80 s, and both brackets
/// are drilled by 90 s, the spare drill never having been come to. A period that ends while it is on its way to the
/// drill with a blank, at 30 or 70 s, tells nothing of it: a blank that one of its load points takes is not carried in
/// vain for the other. Before, the account said that it carried the blank for the spare drill's dock, to which it
/// keeps to the first way at Mid that never leads.
TEST_F(WaitingVehicleAccounts, AnAgvBringingABlankToOneOfTwoDrillsIsNotToldAsMissingTheOther)
{
    runToTheEnd(agvWithASpareDrill());
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 90);
    for (const auto& [period, made] : {std::pair{30, 0}, std::pair{70, 1}}) {
        SCOPED_TRACE(period);
        nlohmann::json project = agvWithASpareDrill();
        project["renderingCondition"]["renderingParameters"]["period"] = period;
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, made);
        ASSERT_TRUE(result->Standstill);
        const std::string text = StandstillText(*result->Standstill);
        EXPECT_EQ(text.find("AGV 0.0"), std::string::npos) << text;
    }
}

/// Three battery carts of the examples for eight blanks, at the bay 20 m from the rack, the rack 30 m from the drill,
/// at 2 m/s, 10 s to load or unload, and the rack's dock and the drill's each take one cart: the first to leave the bay
/// drops blanks 1 and 2 at the drill by 45 s and heads back for the rack, whose dock the second holds, loaded with
/// blanks 3 and 4 and waiting for the drill's dock, which the first holds; the third waits at the bay for the rack's
/// dock. The drill drills the two blanks by 65 s, and then nothing can happen any more. A period that ends at 50 s,
/// while the drill is at work, finds the three carts standing as they stand at the standstill, and says so.
TEST_F(WaitingVehicleAccounts, PlugInCartsWaitingForEachOthersDocksAreToldAtThePeriodsEnd)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "battery-cart-to-the-drill");
    project["assets"]["members"][0]["count"] = 3;
    SetPlannedCount(project, 8);
    const std::string standing = "Battery cart 0.0 stands on its way at Charging bay, waiting for Rack dock; Battery "
                                 "cart 0.1 stands on its way at Rack dock, waiting for Drill dock; Battery cart 0.2 "
                                 "stands on its way at Drill dock, waiting for Rack dock.";
    runToAStandstill(project);
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 65);
    const std::string message = result->Message.value_or("");
    EXPECT_NE(message.find("\r\nWaiting: " + standing), std::string::npos) << message;

    project["renderingCondition"]["renderingParameters"]["period"] = 50;
    runToTheEnd(project);
    ASSERT_TRUE(result->Standstill);
    EXPECT_EQ(StandstillText(*result->Standstill), "The period ended at 50 s, before the run's goals were met.\r\n"
                                                   "Goals not met: Drilled bracket 0 of 8.\r\nWaiting at the end: " +
                                                       standing);
}

} // namespace
} // namespace quorvik::engine::proof
