#include "example_files.h"
#include "factory_drawing.h"
#include "hunt_factories.h"

#include "engine/plugins/contracts/plug_in_codes.h"
#include "engine/run/standstill.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvik::engine::proof::hunt {
namespace {

// ---- Vehicles sharing a lane

/// A saw cuts a stack of boards every 10 s and tow tractors at 2 m/s take each stack to the kiln, whose dock lies
/// 20 m down one two-way lane from the saw's, 5 s to load and 5 s to unload; the kiln dries a stack in 1 s and four
/// are wanted. The lane runs through a node halfway, where `sidingPlaces` vehicles may wait (none when 0). A planer
/// beside them, which no tractor serves, planes `planks` planks, 60 s each.
nlohmann::json yardTractors(int tractors, int sidingPlaces, int planks = 0)
{
    const auto dock = [](const std::string& name, const std::string& lane, const std::string& to) {
        return nlohmann::json{
            {"ports",
             {{{"name", name}, {"x", 1}, {"y", 2}, {"arcs", {{{"name", lane}, {"dest", to}, {"twoway", true}}}}}}}};
    };
    nlohmann::json siding = {{"name", "Siding"},
                             {"x", 11},
                             {"y", 2},
                             {"arcs", {{{"name", "Kiln lane"}, {"dest", "Saw yard:1:0"}, {"twoway", true}}}}};
    if (sidingPlaces > 0)
        siding["standby"] = sidingPlaces;
    nlohmann::json saw = dock("Saw dock", "Saw lane", "Saw yard::0");
    saw.update({{"x", 0}, {"h", 3}});
    nlohmann::json kiln = dock("Kiln dock", "Kiln spur", "Saw yard::1");
    kiln.update({{"x", 20}, {"h", 3}});
    FactoryDrawing yard("Saw yard", "Saw yard");
    yard.Station("Saw", saw)
        .Station("Kiln", kiln)
        .Layout({{"nodes", {siding, {{"name", "Kiln yard end"}, {"x", 21}, {"y", 6}}}}})
        .Member("Tractor", "TowTractor", tractors,
                {{"properties", {{{"type", "double"}, {"name", "Speed"}, {"value", "2"}}}}})
        .Flow("Stack flow", "Dried stack")
        .Step("Saw boards", "Saw", 10)
        .Step("Dry boards", "Kiln", 1)
        .Transport("Saw boards", "Dry boards", {{"behavior", "TW,1,5"}});
    if (planks == 0)
        return yard.Plan({{"Dried stack", 4}}).Json();
    return yard.Station("Planer", {{"x", 0}, {"y", 10}})
        .Flow("Plank flow", "Plank")
        .Step("Plane plank", "Planer", 60)
        .Plan({{"Dried stack", 4}, {"Plank", planks}})
        .Json();
}

/// One tractor, starting at the saw's dock: each trip is 5 + 10 + 5 s and the way back 10 s, so it loads stack 1 at
/// 10 s and stacks 2 to 4 as it comes back at 40, 70 and 100 s; the last is dried by 121 s. It drives seven legs.
///
/// Two tractors on the lane: a tractor enters a stretch of two-way arcs only when no other vehicle drives on it and
/// a node it may stop at lies before its end, and a vehicle standing on the node at its end holds it. The first
/// tractor brings stack 1 by 25 s and, its work done, stays on the kiln's dock; the second loads stack 2 by 25 s and
/// waits for that dock, while the first, sent for stack 3, waits for the saw's dock, which the second holds. Once the
/// saw has cut its four stacks at 40 s nothing can happen any more: the run stops there with one stack made, and
/// says that each tractor waits for the dock that the other holds, and that the second has stack 2 on board while
/// stacks 3 and 4 wait at the saw.
///
/// With two waiting places at the siding they pass each other there: the second waits at the siding from 30 s for
/// the kiln's dock, and drives on at 35 s, when the first, coming for stack 3, has left the lane; they cross at the
/// siding at 50 s with stacks 3 and 4 the other way round. But the first stays on the kiln's dock after stack 3,
/// dried by 61 s, and the second, with stack 4, waits at the siding from 65 s for good: three stacks, and a standstill.
TEST_F(HuntFactories, TractorsOnOneLaneWaitForTheDocksTheOtherHolds)
{
    runToTheEnd(yardTractors(1, 0));
    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(result->BaseResult->Period, 121);
    auto tractor = assetsSpans().at(0);
    EXPECT_EQ(tractor["Moving"], 70);
    EXPECT_EQ(tractor["Loading"], 20);
    EXPECT_EQ(tractor["Unloading"], 20);

    runToAStandstill(yardTractors(2, 0));
    EXPECT_EQ(result->BaseResult->Production, 1);
    EXPECT_EQ(result->BaseResult->Period, 40);
    EXPECT_EQ(spans("Saw")["Working"], 40);
    const std::string message = result->Message.value_or("");
    for (const char* said : {"standstill at 40 s", "Dried stack 1 of 4.",
                             "Tractor 0.0 stands on its way at Kiln dock, waiting for Saw dock",
                             "Tractor 0.1 stands on its way at Saw dock, waiting for Kiln dock",
                             "Parts held: Saw holds 2; Tractor 0.1 carries 1."})
        EXPECT_NE(message.find(said), std::string::npos) << said << " in " << message;

    runToAStandstill(yardTractors(2, 2));
    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_EQ(result->BaseResult->Period, 65);
    auto first = assetsSpans().at(0);
    auto second = assetsSpans().at(1);
    EXPECT_EQ(first["Moving"], 30);
    EXPECT_EQ(second["Moving"], 5 + 5 + 10 + 5);
    EXPECT_EQ(first["Loading"] + second["Loading"], 20);
    EXPECT_EQ(first["Unloading"] + second["Unloading"], 15);
}

/// Four tractors on the lane, with one waiting place at the siding, all at the saw's dock at the start. The first
/// loads stack 1 by 15 s, is at the siding by 20 s and on the kiln's dock by 25 s, unloads by 30 s and, with an idle
/// tractor at the saw for each stack still to come, stays there, its work done. The second loads stack 2 by 25 s and
/// waits at the siding from 30 s for the kiln's dock for good. The third and the fourth load stacks 3 and 4 by 35 and
/// 45 s and wait at the saw's dock for both the siding, which the second holds, and the kiln's dock, which the first
/// holds; then nothing can happen any more. The account tells of the first, idle, which of the two places it holds;
/// before, it named it after both, as if it held the siding too.
TEST_F(HuntFactories, AVehicleWaitingForSeveralPlacesIsToldWhichOneAnIdleVehicleHolds)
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
TEST_F(HuntFactories, TractorsWaitingForEachOthersDocksAreToldAtThePeriodsEnd)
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
TEST_F(HuntFactories, AVehicleWaitingForADockWhereAnIdleOneStandsIsToldWhichStandsThere)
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
TEST_F(HuntFactories, ATractorWaitingForADockThatAnotherReservedIsToldWhichReservedIt)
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
TEST_F(HuntFactories, ATractorQueuedBetweenTwoNodesIsToldBetweenWhichItStands)
{
    runToAStandstill(sawYardOneWayRound());
    expectTold({"Waiting: Tractor 0.0 stands on its way between Siding and Kiln dock, waiting for Kiln dock, held by "
                "idle Porter 1.0."});
}

/// The tractor of the examples set to carry stacks three at a time to a kiln with room for two in front: the saw
/// cuts a stack every 40 s, and from 120 s three wait for the tractor, which sets off only where there is room for its
/// whole load, and that there never is. The saw cuts its six stacks by 240 s and nothing can happen any more; the
/// account says what the tractor waits for. A worker in the tractor's place waits alike, and is told alike.
TEST_F(HuntFactories, ACarrierWhoseLoadIsMoreThanTheKilnHasRoomForIsToldWaitingForRoom)
{
    for (const auto& [model, name] : {std::pair{"TowTractor", "Yard tractor"}, {"Worker_Standard", "Yard hand"}}) {
        SCOPED_TRACE(model);
        nlohmann::json project = ReadProject(ExamplesFolder() / "tractor-to-the-kiln");
        project["transportActivities"][0]["behavior"] = "TW,3,5";
        project["layouts"][0]["stations"][1]["inputBufferSize"] = 2;
        project["assets"]["agents"][0]["model"] = model;
        project["assets"]["agents"][0]["name"] = name;
        project["assets"]["members"][0]["name"] = name;
        runToAStandstill(project);
        EXPECT_EQ(result->BaseResult->Production, 0);
        EXPECT_EQ(result->BaseResult->Period, 240);
        const std::string message = result->Message.value_or("");
        for (const std::string& said :
             {std::string("Goals not met: Dried board stack 0 of 6."),
              "\r\nWaiting: " + std::string(name) + " 0.0 waits for room for 3 parts at Drying kiln.",
              std::string("\r\nParts held: Log saw holds 6.")})
            EXPECT_NE(message.find(said), std::string::npos) << said << " in " << message;
    }
}

/// The tractor of the examples drawn as a plug-in vehicle of a model of the user's own, with no operation area and no
/// units: such a vehicle takes its work from its units' actions alone, so it never fetches the stacks it is assigned to
/// carry, although they fit in front of the kiln. The saw cuts its six stacks, one every 40 s, by 240 s, and the run
/// stands still; with a period of 100 s, the saw has cut two and is at the third when it ends. Either account says why
/// the stacks stay at the saw.
TEST_F(HuntFactories, APlugInVehicleWithoutUnitsIsToldToHaveNoWork)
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

/// Two battery vehicles of a model of the user's own at 2 m/s on a two-way lane, which runs 10 m from the saw's dock
/// to a siding with room for one and 10 m on to the kiln's dock. Cart A waits 10 m behind the saw's dock and takes
/// each stack from the saw to the kiln; cart B waits 4 m beyond the kiln's dock and takes each tray from the kiln to
/// the saw. The saw cuts a stack in 10 s and the kiln stacks a tray in `trayTime`, 10 s unless told; the kiln dries a
/// stack and the saw fills a tray in 1 s. Loading and unloading take 5 s; `stacks` stacks and `trays` trays are wanted.
/// Cart A's battery lasts `rangeOfA` metres, for good when none; cart B has no home, where it waits when it has nothing
/// to do, unless `homeOfB`.
nlohmann::json cartsBothWays(std::optional<double> rangeOfA, bool homeOfB = true, int stacks = 2, int trays = 2,
                             double trayTime = 10)
{
    const auto dock = [](double x, const std::string& name, const std::string& lane, const std::string& to) {
        return nlohmann::json{
            {"x", x},
            {"h", 3},
            {"ports",
             {{{"name", name}, {"x", 1}, {"y", 2}, {"arcs", {{{"name", lane}, {"dest", to}, {"twoway", true}}}}}}}};
    };
    const auto cart = [](const std::string& home) {
        return nlohmann::json{{"operationArea", "Saw spur,Saw lane,Kiln lane,Kiln spur"},
                              {"properties",
                               {{{"type", "double"}, {"name", "MoveSpeed"}, {"value", "2"}},
                                {{"type", "double"}, {"name", "Length"}, {"value", "1"}}}},
                              {"units", {{{"name", "WAIT_UNIT"}, {"target", home}}}}};
    };
    nlohmann::json cartA = cart("Saw yard end");
    if (rangeOfA)
        cartA["properties"].push_back(
            {{"type", "double"}, {"name", "PowerConsumption"}, {"value", std::to_string(*rangeOfA / 100)}});
    nlohmann::json cartB = cart("Kiln yard end");
    if (!homeOfB)
        cartB.erase("units");
    FactoryDrawing yard("Saw yard", "Saw yard");
    yard.Station("Saw", dock(0, "Saw dock", "Saw lane", "Saw yard::0"))
        .Station("Kiln", dock(20, "Kiln dock", "Kiln spur", "Saw yard::1"))
        .Layout({{"nodes",
                  {{{"name", "Siding"},
                    {"x", 11},
                    {"y", 2},
                    {"standby", 1},
                    {"arcs", {{{"name", "Kiln lane"}, {"dest", "Saw yard:1:0"}, {"twoway", true}}}}},
                   {{"name", "Kiln yard end"}, {"x", 21}, {"y", 6}},
                   {{"name", "Saw yard end"},
                    {"x", -9},
                    {"y", 2},
                    {"arcs", {{{"name", "Saw spur"}, {"dest", "Saw yard:0:0"}, {"twoway", true}}}}}}}})
        .Member("Cart A", "AdvancedAgv2", 1, cartA)
        .Member("Cart B", "AdvancedAgv2", 1, cartB)
        .Flow("Stack flow", "Dried stack")
        .Step("Saw boards", "Saw", 10)
        .Step("Dry boards", "Kiln", 1)
        .Transport("Saw boards", "Dry boards", {{"behavior", "TW,1,5"}, {"assignments", "0"}})
        .Flow("Tray flow", "Filled tray")
        .Step("Stack trays", "Kiln", trayTime)
        .Step("Fill trays", "Saw", 1)
        .Transport("Stack trays", "Fill trays", {{"behavior", "TW,1,5"}, {"assignments", "1"}});
    return yard.Plan({{"Dried stack", stacks}, {"Filled tray", trays}}).Json();
}

/// Cart A's battery lasts 15 m. Cart A is at the saw's dock at 15 s and loads stack 1 by 20 s; cart B is at the kiln's
/// dock at 12 s, loads tray 1 by 17 s and drives towards the siding, and cart A waits for it to be there, at 22 s. Cart
/// B then waits at the siding, as cart A drives on the lane beyond it towards it. Cart A's battery runs flat 5 m on, at
/// 24.5 s, and it stands there for good, between the saw's dock and the siding; cart B waits for it to move on, and
/// nothing else can happen. The account says both, and where cart A stands: before, it told only that cart B stood at
/// the siding, not what for, and then cart A with no place.
TEST_F(HuntFactories, AVehicleWaitingForAStretchWhereAnotherRanFlatIsToldWhatItWaitsFor)
{
    runToAStandstill(cartsBothWays(15));
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_EQ(result->BaseResult->Period, 24.5);
    expectTold({"Waiting: Cart A 0.0 stands with a flat battery between Saw dock and Siding; Cart B 1.0 stands on its "
                "way at Siding, waiting for Cart A 0.0 ahead of it to move on."});
}

/// Cart A's battery lasts 25 m, and the kiln stacks the one tray wanted in 40 s. Cart A is at the saw's dock at 15 s,
/// loads stack 1 by 20 s, is at the siding at 25 s and sets off for the kiln's dock, which it reserves, and runs flat
/// 5 m on, at 27.5 s; stack 2, cut by 20 s, stays at the saw. Cart B sets off from its home for the kiln's dock once
/// the tray is stacked at 40 s, but waits at its home for good, as cart A keeps its place on the dock; nothing else can
/// happen. The account names cart A as the one that reserved the dock, and where it ran flat, between the siding and
/// the dock; before, it told only the dock, and cart A with no place.
TEST_F(HuntFactories, AVehicleWaitingForAPlaceThatAnotherReservedIsToldWhichReservedIt)
{
    runToAStandstill(cartsBothWays(25, true, 2, 1, 40));
    EXPECT_EQ(result->BaseResult->Period, 40);
    const std::string message = result->Message.value_or("");
    const char* said =
        "Goals not met: Dried stack 0 of 2; Filled tray 0 of 1.\r\nWaiting: Cart A 0.0 stands with a flat "
        "battery between Siding and Kiln dock; Cart B 1.0 stands on its way at Kiln yard end, waiting for Kiln dock, "
        "reserved by Cart A "
        "0.0.\r\nParts held: Saw holds 1; Kiln holds 1; Cart A 0.0 carries 1.";
    EXPECT_NE(message.find(said), std::string::npos) << said << " in " << message;
}

/// Cart B, of no home, carries one tray from the kiln to the saw and, its work done, stays on the saw's dock, which
/// has room for one cart; cart A brings stack 1 to the kiln and, on its way back for stack 2, waits at the siding for
/// the saw's dock for good. The account names cart B standing there.
TEST_F(HuntFactories, APlugInVehicleWaitingForADockWhereAnIdleOneStandsIsToldWhichStandsThere)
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
TEST_F(HuntFactories, AnIdleVehicleThatTakesNoPlaceOnTheDockIsNotToldAsHoldingIt)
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

/// Cart A's battery lasts. Cart B loads tray 1 by 17 s and drives towards the siding, reserving it; cart A, with stack
/// 1 on board at 20 s, waits at the saw's dock until cart B is at the siding at 22 s, and passes it there at 27 s, at
/// the kiln's dock by 32 s, while cart B waits at the siding for the lane cart A drives towards it, and is at the saw's
/// dock at 32 s too. Both unload by 37 s and set off again, and each time one waits for the lane the other drives on:
/// cart B at the saw's dock until 42 s, cart A at the siding until 47 s; both load by 57 s; cart A waits at the saw's
/// dock until 62 s, cart B at the siding until 67 s. Both unload by 77 s; the last stack is dried and the last tray
/// filled by 78 s. Before, a cart that drove the lane from the kiln's dock towards the siding, against the way the lane
/// is drawn, was on no stretch of it, so that the other drove onto the lane from the siding towards it: on the way back
/// after the first trips the two drove through each other between 55 and 60 s, and the run ended at 71 s.
TEST_F(HuntFactories, AVehicleWaitsForOneComingTheOtherWayOnATwoWayLaneAsDrawnOrAgainstIt)
{
    runToTheEnd(cartsBothWays(std::nullopt));
    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(result->BaseResult->Period, 78);
    std::vector<double> idling;
    for (const auto& [id, asset] : result->Summary.AssetStatuses) {
        double seconds = 0;
        for (const models::StatusInfo& record : asset.Statuses)
            if (record.Status == static_cast<int>(AgentStatusCode::Idling))
                seconds += record.SpanTime;
        idling.push_back(seconds);
    }
    // Besides 10 s at home at the start and the last second.
    EXPECT_EQ(idling, (std::vector<double>{10 + 2 + 5 + 5 + 1, 10 + 5 + 5 + 5 + 1}));
}

/// A station of 2 by 2 at `x` with one port, `dock`, whose arc `aisle` leads to `to`, drawn two-way if `twoWay`.
nlohmann::json dockedStation(double x, const std::string& dock, const std::string& aisle, const std::string& to,
                             bool twoWay = false)
{
    nlohmann::json arc{{"name", aisle}, {"dest", to}};
    if (twoWay)
        arc["twoway"] = true;
    return nlohmann::json{{"x", x},
                          {"h", 2},
                          {"v", 2},
                          {"ports", {{{"name", dock}, {"x", 1}, {"y", 2}, {"arcs", nlohmann::json::array({arc})}}}}};
}

/// The hall's crossing, Mid, 10 m above the AGVs' bay, with the ways `fromMid` that lead on from it, and the bay's lane
/// to Mid.
nlohmann::json hallWithACrossing(nlohmann::json fromMid)
{
    return {
        {"nodes",
         {{{"name", "Mid"}, {"x", 11}, {"y", 2}, {"arcs", std::move(fromMid)}},
          {{"name", "Bay"}, {"x", 11}, {"y", 12}, {"arcs", {{{"name", "Bay lane"}, {"dest", "Bracket hall::0"}}}}}}}};
}

/// The settings of an AGV at 1 m/s, 1 m long, with room for `load` parts, at home at Bay and driving the lanes of
/// `area`.
nlohmann::json agvOfTheBay(const std::string& area, int load)
{
    return {{"operationArea", area},
            {"properties",
             {{{"type", "double"}, {"name", "Speed"}, {"value", "1"}},
              {{"type", "double"}, {"name", "Length"}, {"value", "1"}},
              {{"type", "integer"}, {"name", "MaxLoadage"}, {"value", std::to_string(load)}}}},
            {"units", {{{"name", "WAIT_UNIT"}, {"target", "Bay"}}}}};
}

/// One or more AGVs on call, one blank or bracket at a time, go round a one-way loop of 60 m at 1 m/s: from their
/// bay 10 m up to the blank rack, 10 m on to the drill, 10 m on to the packer and 30 m back round a corner. They
/// take blanks from the rack to the drill, which drills one in 10 s, and brackets from the drill to the packer, which
/// packs one in 5 s; three brackets. Loading and unloading take no time.
nlohmann::json agvRound(int vehicles)
{
    return FactoryDrawing("AGV round", "Bracket hall")
        .Station("Blank rack", dockedStation(10, "Rack dock", "Rack aisle", "Bracket hall:1:0"))
        .Station("Drill", dockedStation(20, "Drill dock", "Drill aisle", "Bracket hall:2:0"))
        .Station("Packer", dockedStation(30, "Pack dock", "Pack exit", "Bracket hall::1"))
        .Layout({{"nodes",
                  {{{"name", "Bay"},
                    {"x", 11},
                    {"y", 12},
                    {"arcs", {{{"name", "Bay lane"}, {"dest", "Bracket hall:0:0"}}}}},
                   {{"name", "Corner"},
                    {"x", 31},
                    {"y", 12},
                    {"arcs", {{{"name", "Return"}, {"dest", "Bracket hall::0"}}}}}}}})
        .Member("AGV", "AGV_Unscheduled", vehicles, agvOfTheBay("Bay lane,Rack aisle,Drill aisle,Pack exit,Return", 1))
        .Flow("Bracket flow", "Packed bracket")
        .Step("Pick blank", "Blank rack", std::nullopt)
        .Step("Drill bracket", "Drill", 10)
        .Step("Pack bracket", "Packer", 5)
        .Transport("Pick blank", "Drill bracket")
        .Transport("Drill bracket", "Pack bracket")
        .Plan({{"Packed bracket", 3}})
        .Json();
}

/// Nothing holds an AGV at the bay while there is work, so each goes round and round, and at each dock it unloads
/// before it loads. One AGV takes blank k from the rack at 10 + 60 (k - 1) s, 10 s later to the drill; the bracket
/// is drilled 10 s after the AGV has left, so it goes on the next round, when the AGV has unloaded the next blank:
/// brackets leave the drill at 80, 140 and 200 s, are at the packer 10 s later, and the last is packed at 215 s.
/// A second AGV follows one cell, a second, behind: the first two blanks reach the drill at 20 and 21 s, and the
/// second waits until 30 s; the round after, the first AGV brings the third blank and takes bracket 1 (at the packer
/// at 90 s), the second takes bracket 2 (at 91 s, packed after the first, by 100 s); bracket 3 goes the round after
/// that, packed by 155 s.
TEST_F(HuntFactories, AgvsGoingRoundTakeEachBracketOnTheRoundAfterItsBlank)
{
    struct Case
    {
        int Vehicles;
        double Period;
        std::vector<double> Loaded;    // blanks leaving the rack
        std::vector<double> Delivered; // brackets reaching the packer
    };
    for (const Case& round : {Case{1, 215, {10, 70, 130}, {90, 150, 210}}, Case{2, 155, {10, 11, 70}, {90, 91, 150}}}) {
        SCOPED_TRACE(round.Vehicles);
        runToTheEnd(agvRound(round.Vehicles));
        EXPECT_EQ(result->BaseResult->Production, 3);
        EXPECT_EQ(result->BaseResult->Period, round.Period);
        EXPECT_EQ(spans("Drill")["Working"], 30);
        EXPECT_EQ(spans("Packer")["Working"], 15);
        std::vector<double> loaded;
        std::vector<double> delivered;
        for (const auto& [layout, byPart] : result->FlowLogs)
            for (const auto& [id, logs] : byPart)
                for (const models::PartFlowLog& log : logs) {
                    if (log.Stations[0] == "Blank rack")
                        loaded.push_back(log.DepartureTimes[0].value_or(-1));
                    if (log.Stations[0] == "Packer")
                        delivered.push_back(log.ArrivedTimes[0].value_or(-1));
                }
        std::sort(loaded.begin(), loaded.end());
        std::sort(delivered.begin(), delivered.end());
        EXPECT_EQ(loaded, round.Loaded);
        EXPECT_EQ(delivered, round.Delivered);
    }
}

/// An AGV on call, with room for two blanks, drives a one-way line at 1 m/s: from its bay 10 m to the blank rack,
/// 10 m on to a drill and 10 m on to a second drill, which the schedule gives the order's drilling from the start;
/// both drills do the drilling, 10 s a blank, and the AGV is to take the blanks from the rack to either. Loading and
/// unloading take no time. One order of two brackets; `scheduled` false leaves the schedule out. `plugIn` draws a
/// battery vehicle of a model of the user's own in the AGV's place, with the way back in its area too, which takes
/// both blanks in each move and spends next to no charge.
nlohmann::json agvPastAnUnscheduledDrill(bool scheduled = true, bool plugIn = false)
{
    FactoryDrawing drawing("AGV past a drill", "Bracket hall");
    drawing.Station("Blank rack", dockedStation(10, "Rack dock", "Rack aisle", "Bracket hall:1:0"))
        .Station("Drill", dockedStation(20, "Drill dock", "Drill aisle", "Bracket hall:2:0"))
        .Station("Scheduled drill", dockedStation(30, "Scheduled dock", "Way back", "Bracket hall::0"))
        .Layout({{"nodes",
                  {{{"name", "Bay"},
                    {"x", 1},
                    {"y", 2},
                    {"arcs", {{{"name", "Bay lane"}, {"dest", "Bracket hall:0:0"}}}}}}}})
        .Flow("Bracket flow", "Drilled bracket")
        .Step("Pick blank", "Blank rack", std::nullopt)
        .Step("Drill bracket", "Drill", 10)
        .AlsoAt("Scheduled drill", 10);
    if (scheduled)
        drawing.Activity({{"behavior", "P:WORKPLAN,0,0"}});
    const nlohmann::json bay = {{"units", {{{"name", "WAIT_UNIT"}, {"target", "Bay"}}}}};
    nlohmann::json move = nlohmann::json::object();
    if (plugIn) {
        nlohmann::json cart = {{"operationArea", "Bay lane,Rack aisle,Drill aisle,Way back"},
                               {"properties",
                                {{{"type", "double"}, {"name", "MoveSpeed"}, {"value", "1"}},
                                 {{"type", "double"}, {"name", "Length"}, {"value", "1"}}}}};
        cart.update(bay);
        drawing.Member("AGV", "AdvancedAgv2", 1, cart);
        move = {{"behavior", "TW,2,0"}};
    } else {
        nlohmann::json agv = {{"operationArea", "Bay lane,Rack aisle,Drill aisle"},
                              {"properties",
                               {{{"type", "double"}, {"name", "Speed"}, {"value", "1"}},
                                {{"type", "double"}, {"name", "Length"}, {"value", "1"}},
                                {{"type", "integer"}, {"name", "MaxLoadage"}, {"value", "2"}}}}};
        agv.update(bay);
        drawing.Member("AGV", "AGV_Unscheduled", 1, agv);
    }
    return drawing.Transport("Pick blank", "Drill bracket", move)
        .Transport("Pick blank", "Drill bracket", move, "Scheduled drill")
        .Plan({{"Drilled bracket", 2}})
        .Json();
}

/// The AGV loads both blanks at the rack at 10 s and passes the first drill at 20 s: the order is not to be drilled
/// there, so it keeps them on board, as the routing would keep a carrier from taking them there, and puts both down
/// at the scheduled drill at 30 s, which drills them by 40 and 50 s. The first drill never works.
TEST_F(HuntFactories, AnAgvCarriesThePartsOnPastADrillThatIsNotToWorkTheirOrder)
{
    runToTheEnd(agvPastAnUnscheduledDrill());
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 50);
    EXPECT_EQ(spans("Drill")["Working"], 0);
    EXPECT_EQ(spans("Scheduled drill")["Working"], 20);
    std::vector<double> arrived;
    for (const auto& [layout, byPart] : result->FlowLogs)
        for (const auto& [id, logs] : byPart)
            for (const models::PartFlowLog& log : logs)
                if (log.Stations[0] == "Scheduled drill")
                    arrived.push_back(log.ArrivedTimes[0].value_or(-1));
    EXPECT_EQ(arrived, (std::vector<double>{30, 30}));
}

/// Without the schedule either drill may drill the order, so the AGV puts both blanks down at the first drill it
/// passes, at 20 s, which drills them by 30 and 40 s; the second drill never works.
TEST_F(HuntFactories, AnAgvPutsThePartsDownAtTheFirstDrillWhenNoScheduleKeepsThemFromIt)
{
    runToTheEnd(agvPastAnUnscheduledDrill(false));
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 40);
    EXPECT_EQ(spans("Drill")["Working"], 20);
    EXPECT_EQ(spans("Scheduled drill")["Working"], 0);
}

/// The hall's AGV, at 1 m/s with room for one blank, at home at Bay and driving the lanes of the area given, and two
/// blanks that it takes from the rack to the drill, which drills each in 10 s.
nlohmann::json agvFromTheBay(FactoryDrawing& hall, const std::string& area)
{
    return hall.Member("AGV", "AGV_Unscheduled", 1, agvOfTheBay(area, 1))
        .Flow("Bracket flow", "Drilled bracket")
        .Step("Pick blank", "Blank rack", std::nullopt)
        .Step("Drill bracket", "Drill", 10)
        .Transport("Pick blank", "Drill bracket")
        .Plan({{"Drilled bracket", 2}})
        .Json();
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

TEST_F(HuntFactories, AnAgvAtANodeFromWhichNoneOfItsLanesLeadsOnIsToldStandingThere)
{
    runToAStandstill(agvAtADeadEnd());
    EXPECT_EQ(result->BaseResult->Period, 10);
    EXPECT_EQ(result->BaseResult->Production, 0);
    const std::string message = result->Message.value_or("");
    const char* said = "Goals not met: Drilled bracket 0 of 2.\r\nWaiting: AGV 0.0 stands at Mid, from which none of "
                       "its ways leads on.\r\nParts held: Blank rack holds 2.";
    EXPECT_NE(message.find(said), std::string::npos) << said << " in " << message;
}

/// An AGV at 1 m/s, with room for one blank, whose lanes all meet at a crossing, Mid, 10 m from its bay, the rack's
/// dock and the drill's dock: from the bay and from either dock to Mid, and from Mid to the rack's dock and, with
/// `wayToTheDrill`, on to the drill's, listed after the rack's in its area, or before it with `drillFirst`. The rack
/// puts out two blanks; loading and unloading take no time; the period is 95 s.
nlohmann::json agvAtACrossing(bool wayToTheDrill, bool drillFirst = false)
{
    nlohmann::json out = nlohmann::json::array({{{"name", "Mid to rack"}, {"dest", "Bracket hall:0:0"}}});
    if (wayToTheDrill)
        out.push_back({{"name", "Mid to drill"}, {"dest", "Bracket hall:1:0"}});
    FactoryDrawing hall("AGV at a crossing", "Bracket hall");
    hall.Station("Blank rack", dockedStation(0, "Rack dock", "Rack aisle", "Bracket hall::0"))
        .Station("Drill", dockedStation(20, "Drill dock", "Drill aisle", "Bracket hall::0"))
        .Layout(hallWithACrossing(out));
    nlohmann::json project =
        agvFromTheBay(hall, drillFirst ? "Bay lane,Rack aisle,Drill aisle,Mid to drill,Mid to rack"
                                       : std::string("Bay lane,Rack aisle,Drill aisle,Mid to rack") +
                                             (wayToTheDrill ? ",Mid to drill" : ""));
    project["renderingCondition"]["renderingParameters"]["period"] = 95;
    return project;
}

/// Without the way on to the drill, the AGV leaves its bay at once and is at Mid by 10 s, keeps to the way to the
/// rack's dock, where it loads blank 1 at 20 s, and back at Mid by 30 s, it has no other way than round to the rack
/// again, and so round and round, at the rack by 40, 60 and 80 s and on its way from Mid to it again when the period
/// ends: no bracket is drilled. The account of the period's end says that it carries the blank for the drill's dock,
/// to which none of its ways leads from where it stands, between Mid and the rack's dock. Before, it told the node it
/// last left as where it stood.
TEST_F(HuntFactories, AnAgvGoingRoundALoopThatMissesTheDrillIsToldAtThePeriodsEnd)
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
TEST_F(HuntFactories, AnAgvCarryingPartsForDifferentLoadPointsThatNoneOfItsWaysLeadsToIsToldOfEachApart)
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

/// With the way on to the drill listed after the rack's, the AGV loaded at Mid kept to the first way, round and round
/// by the rack, where it has nothing to do with a blank on board and no room for another, while the drill waited: no
/// bracket was drilled by the period's end. A loaded vehicle now passes over such a round at a crossing, as one with
/// nothing on board does, where another way leads to where it may put its load down: it loads blank 1 at the rack at
/// 20 s, takes the way from Mid to the drill at 30 s and puts the blank down there at 40 s; with nothing on board it is
/// back at Mid by 50 s and keeps to the rack's way, loads blank 2 at 60 s and brings it by 80 s. Both are drilled by
/// 90 s.
TEST_F(HuntFactories, ALoadedAgvAtACrossingPassesOverARoundThatMissesWhereItPutsItsLoadDown)
{
    runToTheEnd(agvAtACrossing(true));
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 90);
}

/// With the way on to the drill listed first, the AGV at Mid with nothing on board kept to it, round and round between
/// Mid and the drill's dock, where it has nothing to load, while the blanks waited at the rack: no bracket was drilled
/// by the period's end, and the account told nothing of it. A vehicle with nothing on board now passes over a way at a
/// crossing that only takes it round where it has nothing to do, where another leads to where it may load: it is at
/// the rack by 20 s and, loaded, keeps to the first way at Mid, bringing blank 1 to the drill by 40 s; back at Mid by
/// 50 s it passes over the drill's round again, and brings blank 2 by 80 s. Both are drilled by 90 s.
TEST_F(HuntFactories, AnEmptyAgvAtACrossingPassesOverARoundWhereItHasNothingToDo)
{
    runToTheEnd(agvAtACrossing(true, true));
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 90);
}

/// The kanban-pulled shelves with the carrier's lanes drawn one way: from its park to a crossing, J, from J to the
/// saw's store, on to the drill's post and back to J, and from J, listed after the way to the store, to the saw's post
/// and on to the park. The carrier comes to J from its park with nothing on board, and the round of the store and the
/// drill's post, whose units list no loads, read as one where it had nothing to do: it was sent round the saw's post
/// and the park again and again, and no shelf was made in the day. At the store it loads the lot of the store's
/// kanban, so it keeps to that round, and the loop runs as in the example: 20 shelves by 809 s.
TEST_F(HuntFactories, AnEmptyKanbanCarrierAtACrossingKeepsToTheRoundOfItsStoreAndPost)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "kanban-pulled-shelves");
    nlohmann::json& hall = project["layouts"][0];
    const auto lane = [](const char* name, const char* to) { return nlohmann::json{{"name", name}, {"dest", to}}; };
    hall["stations"][0]["ports"][0]["arcs"] = {lane("Saw-post-Park", "Hall::0")};
    hall["stations"][0]["ports"][1]["arcs"] = {lane("Saw-store-Drill-in", "Hall:1:0")};
    hall["stations"][1]["ports"][0]["arcs"] = {lane("Drill-in-J", "Hall::1")};
    hall["nodes"][0]["arcs"] = {lane("Park-J", "Hall::1")};
    hall["nodes"].push_back(
        {{"name", "J"}, {"x", 10}, {"y", 12}, {"arcs", {lane("J-store", "Hall:0:1"), lane("J-Saw-post", "Hall:0:0")}}});
    project["assets"]["agents"][0]["operationArea"] =
        "Park-J,Saw-store-Drill-in,Drill-in-J,J-store,J-Saw-post,Saw-post-Park";
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 20);
    EXPECT_EQ(result->BaseResult->Period, 809);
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
TEST_F(HuntFactories, AnAgvBringingABlankToOneOfTwoDrillsIsNotToldAsMissingTheOther)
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

/// The AGV of the schedule with room for one blank and the way back in its area: 30 m from the scheduled drill round
/// to its bay. The rack puts out two blanks at a time, both made for the first of two orders of one bracket, and the
/// schedule gives the first order's drilling to the second drill.
nlohmann::json agvWithASpareBlank()
{
    nlohmann::json project = agvPastAnUnscheduledDrill();
    nlohmann::json& agv = project["assets"]["agents"][0];
    agv["operationArea"] = "Bay lane,Rack aisle,Drill aisle,Way back";
    agv["properties"][2]["value"] = "1";
    project["productionProcesses"][0]["processes"][0]["outputs"][0]["materials"][0]["production"] = 2;
    SetPlan(project, {{"Drilled bracket", 1}, {"Drilled bracket", 1}});
    project["renderingCondition"]["productionSchedules"][0]["goals"] = {
        {{"product", "Drilled bracket"}, {"production", 2}}};
    return project;
}

/// The AGV takes a blank at 10 s past the first drill to the scheduled one at 30 s, which drills it by 40 s: the first
/// order is done. The AGV drives round to its bay and on to the rack, takes the spare blank, made for the first order,
/// at 70 s and puts it down at the first drill at 80 s, since that order no longer keeps it from there; the drill
/// drills it for the second order by 90 s. Before, the AGV kept the spare blank on board at each drill, as made for an
/// order that neither was to work, and the second order was never drilled: the run went on to its limit, 86,400 s, with
/// 1 of 2 made.
TEST_F(HuntFactories, AnAgvPutsDownAPartOfAnOrderThatIsDoneWhereTheOrderWasNotToBeWorked)
{
    runToTheEnd(agvWithASpareBlank());
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 90);
    EXPECT_EQ(spans("Drill")["Working"], 10);
    EXPECT_EQ(spans("Scheduled drill")["Working"], 10);
    EXPECT_EQ(arrivalsBesides("Blank rack"),
              (std::vector<std::pair<std::string, double>>{{"Drill", 80}, {"Scheduled drill", 30}}));
}

/// The battery vehicle in the AGV's place, taking one blank in each move, from a rack that puts out the two blanks of
/// the first order. The move to the first drill finds no blank that it may put down there, so the vehicle takes one to
/// the scheduled drill at 30 s, which begins the first order's one bracket there: that order is then done for the
/// drilling, and the move to the first drill, which comes first, takes the spare blank. Round by the way back to the
/// bay, the vehicle is at the rack at 70 s and puts the blank down at the first drill at 80 s, drilled for the second
/// order by 90 s. Before, that move took no blank of the first order still, and the vehicle took the spare blank round
/// to the scheduled drill instead, at 90 s, drilled by 100 s.
TEST_F(HuntFactories, ABatteryVehicleTakesOnAPartOfAnOrderThatIsDoneForWhereTheOrderWasNotToBeWorked)
{
    nlohmann::json project = agvPastAnUnscheduledDrill(true, true);
    for (nlohmann::json& move : project["transportActivities"])
        move["behavior"] = "TW,1,0";
    project["productionProcesses"][0]["processes"][0]["outputs"][0]["materials"][0]["production"] = 2;
    SetPlan(project, {{"Drilled bracket", 1}, {"Drilled bracket", 1}});
    project["renderingCondition"]["productionSchedules"][0]["goals"] = {
        {{"product", "Drilled bracket"}, {"production", 2}}};
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 90);
    EXPECT_EQ(arrivalsBesides("Blank rack"),
              (std::vector<std::pair<std::string, double>>{{"Drill", 80}, {"Scheduled drill", 30}}));
}

/// The same with the battery vehicle, which has a move to each drill and picks the first that can start. With the
/// schedule, the move to the first drill finds no blank that it may put down there and cannot start, so the vehicle
/// takes the move to the scheduled drill: it loads both blanks at 10 s, drives past the first drill and puts them down
/// at 30 s, drilled by 40 and 50 s. Without it, it takes the move to the first drill, which drills them from 20 s by
/// 40 s. Before, it took both blanks to the first drill with the schedule too, which may not drill their order: the
/// run stood still at 20 s with 0 of 2 made and the blanks held there.
TEST_F(HuntFactories, APlugInVehicleTakesOnlyThePartsThatItsMovePutsDownWhereTheirOrderMayBeWorked)
{
    struct Case
    {
        bool Scheduled;
        double Period;
        double AtDrill;
        double AtScheduledDrill;
        std::vector<double> Arrived;
    };
    for (const Case& drawn : {Case{true, 50, 0, 20, {30, 30}}, Case{false, 40, 20, 0, {20, 20}}}) {
        SCOPED_TRACE(drawn.Scheduled);
        runToTheEnd(agvPastAnUnscheduledDrill(drawn.Scheduled, true));
        EXPECT_EQ(result->BaseResult->Production, 2);
        EXPECT_EQ(result->BaseResult->Period, drawn.Period);
        EXPECT_EQ(spans("Drill")["Working"], drawn.AtDrill);
        EXPECT_EQ(spans("Scheduled drill")["Working"], drawn.AtScheduledDrill);
        std::vector<double> arrived;
        for (const auto& [layout, byPart] : result->FlowLogs)
            for (const auto& [id, logs] : byPart)
                for (const models::PartFlowLog& log : logs)
                    if (log.Stations[0] != "Blank rack")
                        arrived.push_back(log.ArrivedTimes[0].value_or(-1));
        EXPECT_EQ(arrived, drawn.Arrived);
    }
}

/// A rack puts out a blank for the saw and a blank for the drill of each bracket, and a bench joins the sawn and the
/// drilled blank in 5 s; the saw and the drill take 10 s a blank. The vehicle, with room for one blank, has a move from
/// the rack to the saw and one to the drill, and goes round a one-way loop of 60 m at 1 m/s: 10 m from its bay to the
/// rack, 10 m on to the saw, 10 m on to the drill and 30 m back. Loading and unloading take no time; two brackets.
/// `plugIn` draws a battery vehicle of a model of the user's own in place of the AGV on call.
nlohmann::json blanksForTheSawAndTheDrill(bool plugIn)
{
    FactoryDrawing drawing("Blanks for two machines", "Bracket hall");
    drawing.Station("Blank rack", dockedStation(10, "Rack dock", "Rack aisle", "Bracket hall:1:0"))
        .Station("Saw", dockedStation(20, "Saw dock", "Saw aisle", "Bracket hall:2:0"))
        .Station("Drill", dockedStation(30, "Drill dock", "Way back", "Bracket hall::0"))
        .Station("Bench", {{"x", 40}, {"h", 2}, {"v", 2}})
        .Layout({{"nodes",
                  {{{"name", "Bay"},
                    {"x", 1},
                    {"y", 2},
                    {"arcs", {{{"name", "Bay lane"}, {"dest", "Bracket hall:0:0"}}}}}}}})
        .Flow("Bracket flow", "Bracket")
        .Step("Pick blank", "Blank rack", std::nullopt, "Blank")
        .To("Saw blank")
        .To("Drill blank")
        .Step("Saw blank", "Saw", 10)
        .To("Join")
        .Step("Drill blank", "Drill", 10)
        .To("Join")
        .Step("Join", "Bench", 5);
    nlohmann::json vehicle = {{"operationArea", "Bay lane,Rack aisle,Saw aisle,Way back"},
                              {"units", {{{"name", "WAIT_UNIT"}, {"target", "Bay"}}}}};
    nlohmann::json move = nlohmann::json::object();
    if (plugIn) {
        vehicle["properties"] = {{{"type", "double"}, {"name", "MoveSpeed"}, {"value", "1"}},
                                 {{"type", "double"}, {"name", "Length"}, {"value", "1"}}};
        drawing.Member("AGV", "AdvancedAgv2", 1, vehicle);
        move = {{"behavior", "TW,1,0"}};
    } else {
        vehicle["properties"] = {{{"type", "double"}, {"name", "Speed"}, {"value", "1"}},
                                 {{"type", "double"}, {"name", "Length"}, {"value", "1"}},
                                 {{"type", "integer"}, {"name", "MaxLoadage"}, {"value", "1"}}};
        drawing.Member("AGV", "AGV_Unscheduled", 1, vehicle);
    }
    return drawing.Transport("Pick blank", "Saw blank", move)
        .Transport("Pick blank", "Drill blank", move)
        .Plan({{"Bracket", 2}})
        .Json();
}

/// The move to the saw comes first, and takes the saw's blanks: at the saw at 20 s and, once round, at 80 s, sawn by
/// 30 and 90 s. Then the move to the drill takes the drill's: at the drill at 150 s and, round again, at 210 s,
/// drilled by 160 and 220 s, and the second bracket is joined by 225 s. The AGV takes each blank only to the machine
/// that it was put out for; the battery vehicle does as well. Before, its move to the saw took all four blanks there,
/// at 20, 80, 140 and 200 s, the drill never had one, and the run stood still at 200 s with 0 of 2 made.
TEST_F(HuntFactories, AVehicleTakesEachBlankToTheMachineThatItWasPutOutFor)
{
    for (const bool plugIn : {false, true}) {
        SCOPED_TRACE(plugIn);
        runToTheEnd(blanksForTheSawAndTheDrill(plugIn));
        EXPECT_EQ(result->BaseResult->Production, 2);
        EXPECT_EQ(result->BaseResult->Period, 225);
        EXPECT_EQ(spans("Saw")["Working"], 20);
        EXPECT_EQ(spans("Drill")["Working"], 20);
        std::vector<std::pair<std::string, double>> atTheMachines;
        for (const auto& [station, time] : arrivalsBesides("Blank rack"))
            if (station != "Bench")
                atTheMachines.emplace_back(station, time);
        EXPECT_EQ(atTheMachines, (std::vector<std::pair<std::string, double>>{
                                     {"Drill", 150}, {"Drill", 210}, {"Saw", 20}, {"Saw", 80}}));
    }
}

/// The battery vehicle of the catalogue in its place, with none of its battery's values set: the catalogue's default
/// spends 1 % of charge every 100 m, so the 30 m to the scheduled drill leave it nearly full, and it runs as the one of
/// the user's own model, ending at 50 s. Before, the default spent 1 % every 0.01 m, and the battery was flat after 1
/// m: the run stood still at 1 s with 0 of 2 made.
TEST_F(HuntFactories, TheCatalogueBatteryVehicleRunsOnItsDefaultCharge)
{
    nlohmann::json project = agvPastAnUnscheduledDrill(true, true);
    project["assets"]["agents"][0]["model"] = "AdvancedAgv";
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 50);
}

/// The battery cart of the examples, which fetches two blanks from the rack in one trip and drops them at the drill
/// press, with its charging bay made a charge point: it charges at 1 % a second and never sets off below 93 %. The
/// bay is 20 m from the rack and the rack 30 m from the drill, at 2 m/s; a charge is spent every 10 m. Loading and
/// unloading take 10 s and the drill drills a blank in 10 s; six brackets.
nlohmann::json batteryCart()
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "battery-cart-to-the-drill");
    nlohmann::json& cart = project["assets"]["agents"][0];
    cart["properties"].push_back({{"type", "double"}, {"name", "MinimumChargeRate"}, {"value", "93"}});
    cart["properties"].push_back({{"type", "double"}, {"name", "ChargingSpeed"}, {"value", "60"}});
    cart["units"][0]["properties"] = {{{"type", "BOOL"}, {"name", "IsChargePoint"}, {"value", "true"}}};
    SetPlannedCount(project, 6);
    return project;
}

/// A trip from the bay costs 2 % out and 3 % with the blanks, one from the drill 3 % back: the cart brings blanks
/// 1 and 2 at 45 s with 95 % left, blanks 3 and 4 at 95 s with 89 %. Below its minimum it goes to charge: 25 s to the
/// bay, where it has 84 %, and 9 s to charge up to the minimum, not full; back at the rack at 139 s it brings blanks 5
/// and 6 at 174 s, drilled by 194 s, when it is on its way to charge again. It charges once, drives 10 + 15 + 25 + 10
/// + 20 s empty and 3 x 15 s loaded.
TEST_F(HuntFactories, ABatteryCartChargesUpToItsMinimumWhenItHasFallenBelow)
{
    runToTheEnd(batteryCart());
    EXPECT_EQ(result->BaseResult->Production, 6);
    EXPECT_NEAR(result->BaseResult->Period, 194, 1e-6);
    std::vector<double> arrived;
    for (const auto& [layout, byPart] : result->FlowLogs)
        for (const auto& [id, logs] : byPart)
            for (const models::PartFlowLog& log : logs)
                if (log.Stations[0] == "Drill press")
                    arrived.push_back(log.ArrivedTimes[0].value_or(-1));
    std::sort(arrived.begin(), arrived.end());
    EXPECT_EQ(arrived, (std::vector<double>{45, 45, 95, 95, 174, 174}));
    std::map<std::string, double> cart;
    for (const models::StatusInfo& record : result->Summary.AssetStatuses.begin()->second.Statuses)
        cart[std::string(models::AGENT_STATUS_NAMES[static_cast<std::size_t>(record.Status) - 100])] += record.SpanTime;
    EXPECT_NEAR(cart["Undefined"], 9, 1e-6) << "charging";
    EXPECT_NEAR(cart["Moving"], 80, 1e-6);
    EXPECT_EQ(cart["Transporting"], 45);
    EXPECT_EQ(cart["Loading"], 30);
    EXPECT_EQ(cart["Unloading"], 30);
}

/// The two battery vehicles of the examples as they stand: each drives 20 m from its bay to the rack at 2 m/s, loads
/// both blanks there in 10 s and sets off with them. The blanks leave the rack when the loading ends, at 20 s, and the
/// flow log says so, as it does for every other carrier.
TEST_F(HuntFactories, APlugInVehicleLogsTheBlanksLeavingTheRackWhenItHasLoadedThem)
{
    for (const char* example : {"battery-agv-round-the-corner", "battery-cart-to-the-drill"}) {
        SCOPED_TRACE(example);
        runToTheEnd(ReadProject(ExamplesFolder() / example));
        std::vector<std::optional<double>> left;
        for (const auto& [layout, byPart] : result->FlowLogs)
            for (const auto& [id, logs] : byPart)
                for (const models::PartFlowLog& log : logs)
                    if (log.Stations[0] == "Blank rack")
                        left.push_back(log.DepartureTimes[0]);
        EXPECT_EQ(left, (std::vector<std::optional<double>>{20.0, 20.0}));
    }
}

/// The battery cart of the examples with room for one blank in front of the drill: it carries both blanks in one trip
/// and sets off only when there is room for the whole of its load where it is to put it down, which there never is.
/// Nothing moves from the start, and the account names the cart and the room it waits for, and the two blanks at the
/// rack, which is named "Blank rack 2" here, as the second of two racks would be: its count reads apart from its name.
TEST_F(HuntFactories, ABatteryCartWhoseLoadIsMoreThanTheDrillHasRoomForIsToldWaitingForRoom)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "battery-cart-to-the-drill");
    project["layouts"][0]["stations"][0]["name"] = "Blank rack 2";
    project["layouts"][0]["stations"][1]["inputBufferSize"] = 1;
    runToAStandstill(project);
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_EQ(result->BaseResult->Period, 0);
    const std::string message = result->Message.value_or("");
    for (const char* said : {"Goals not met: Drilled bracket 0 of 2.",
                             "\r\nWaiting: Battery cart 0.0 waits for room for 2 parts at Drill press.",
                             "\r\nParts held: Blank rack 2 holds 2."})
        EXPECT_NE(message.find(said), std::string::npos) << said << " in " << message;
}

/// The battery AGV of the examples with room behind the rack for one blank: it loads both blanks in one trip and
/// sets off only once both lie ready behind the rack, where only one ever can, as the rack picks no more until that one
/// goes. Nothing moves from the start, and the account names the AGV, the load it waits for and the room behind.
TEST_F(HuntFactories, APlugInVehicleWhoseLoadIsMoreThanTheRoomBehindTheRackIsToldWaitingForIt)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "battery-agv-round-the-corner");
    project["layouts"][0]["stations"][0]["outputBufferSize"] = 1;
    runToAStandstill(project);
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_EQ(result->BaseResult->Period, 0);
    const std::string message = result->Message.value_or("");
    for (const char* said : {"Goals not met: Drilled bracket 0 of 2.",
                             "\r\nWaiting: Battery AGV 0.0 waits for a load of 2 parts at Blank rack, which has room "
                             "behind for 1."})
        EXPECT_NE(message.find(said), std::string::npos) << said << " in " << message;
}

/// The driver and the tractor of the examples, each set to carry two at a time, with room behind the station they
/// load at for one: as the AGV above, each waits for a load that never lies ready, and the account names it, beside
/// the station that waits for room behind.
TEST_F(HuntFactories, ACarrierWhoseLoadIsMoreThanTheRoomBehindIsToldWaitingForIt)
{
    for (const auto& [example, said] :
         {std::pair{"pallet-transfer", "Driver 0.0 waits for a load of 2 parts at Nailing station, which has room "
                                       "behind for 1"},
          {"tractor-to-the-kiln", "Yard tractor 0.0 waits for a load of 2 parts at Log saw, which has room behind "
                                  "for 1"}}) {
        SCOPED_TRACE(example);
        nlohmann::json project = ReadProject(ExamplesFolder() / example);
        project["layouts"][0]["stations"][0]["outputBufferSize"] = 1;
        project["transportActivities"][0]["behavior"] = "TW,2,0";
        runToAStandstill(project);
        EXPECT_EQ(result->BaseResult->Production, 0);
        const std::string message = result->Message.value_or("");
        EXPECT_NE(message.find(said), std::string::npos) << message;
    }
}

/// The tractor of the examples set to carry two stacks at a time, with no room behind the saw: the saw cuts stack 1 by
/// 40 s and keeps it, as it may put none behind, and waits for room there; the tractor waits for a load that never lies
/// ready. The account says that the saw has no room behind, where before it said room behind for 0.
TEST_F(HuntFactories, ACarrierLoadingWhereThereIsNoRoomBehindIsToldSo)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "tractor-to-the-kiln");
    project["layouts"][0]["stations"][0]["outputBufferSize"] = 0;
    project["transportActivities"][0]["behavior"] = "TW,2,0";
    runToAStandstill(project);
    EXPECT_EQ(result->BaseResult->Period, 40);
    expectTold({"Waiting: Log saw waits for room behind for its parts; Yard tractor 0.0 waits for a load of 2 parts at "
                "Log saw, which has no room behind.",
                "\r\nParts held: Log saw holds 1."});
}

/// The same tractor set to carry three stacks at a time, with room behind the saw for one, and two stacks wanted: the
/// saw cuts both by 80 s, one behind and one that it keeps, and its work is done. No third stack is to be cut, so the
/// tractor may take the two as a short last load, but only once the saw holds none, and the one it keeps waits for the
/// room behind: with room for two the same drawing makes both. The account says that the load is beyond the room
/// behind, where before it said that the saw was to make no more, as if more room would not help. With a load of two
/// it says the same.
TEST_F(HuntFactories, ACarrierAtAStationThatHasMadeAllItsPartsIsToldWaitingBeyondTheRoomBehind)
{
    for (const auto& [load, said] :
         {std::pair<int, std::string_view>{3, "Yard tractor 0.0 waits for a load of 3 parts at Log saw, which has room "
                                              "behind for 1"},
          {2, "Yard tractor 0.0 waits for a load of 2 parts at Log saw, which has room behind for 1"}}) {
        SCOPED_TRACE(load);
        nlohmann::json project = ReadProject(ExamplesFolder() / "tractor-to-the-kiln");
        project["layouts"][0]["stations"][0]["outputBufferSize"] = 1;
        project["transportActivities"][0]["behavior"] = "TW," + std::to_string(load) + ",0";
        SetPlannedCount(project, 2);
        runToAStandstill(project);
        EXPECT_EQ(result->BaseResult->Production, 0);
        EXPECT_EQ(result->BaseResult->Period, 80);
        expectTold({std::string(said), "\r\nParts held: Log saw holds 2."});
    }
}

/// Three battery carts of the examples for eight blanks, at the bay 20 m from the rack, the rack 30 m from the drill,
/// at 2 m/s, 10 s to load or unload, and the rack's dock and the drill's each take one cart: the first to leave the bay
/// drops blanks 1 and 2 at the drill by 45 s and heads back for the rack, whose dock the second holds, loaded with
/// blanks 3 and 4 and waiting for the drill's dock, which the first holds; the third waits at the bay for the rack's
/// dock. The drill drills the two blanks by 65 s, and then nothing can happen any more. A period that ends at 50 s,
/// while the drill is at work, finds the three carts standing as they stand at the standstill, and says so.
TEST_F(HuntFactories, PlugInCartsWaitingForEachOthersDocksAreToldAtThePeriodsEnd)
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

/// A saw that cuts a blank in the seconds given, a carrier that takes it to the drill in 5 s, and a drill that makes a
/// bracket of it in 10 s and fails 30 s after the start and after each repair, mended in 100 s; one bracket wanted.
nlohmann::json carriedBracket(double sawSeconds)
{
    return FactoryDrawing("Carried brackets")
        .Member("Carrier", "Worker_Standard")
        .Flow("Bracket flow", "Bracket")
        .Step("Saw blank", "Saw", sawSeconds)
        .Step("Drill bracket", "Drill", 10)
        .Station("Drill", {{"mtbf", "30"}, {"mttr", "100"}})
        .Transport("Saw blank", "Drill bracket", {{"transferTime", 5}})
        .Plan({{"Bracket", 1}})
        .Json();
}

/// A saw cuts a blank in 40 s, a carrier takes it to the drill in 5 s, and the drill makes a bracket of it in 10 s. The
/// drill fails 30 s after the start and after each repair, and is mended in 100 s.
TEST_F(HuntFactories, ACarrierTakesTheBlankOnOnceTheDrillIsMended)
{
    // When the blank is cut at 40 s, the drill is down, and nothing else is going on that would have the carrier look
    // again. Once the drill is mended at 130 s, it carries the blank by 135 s, and the drill drills it by 145 s.
    runToTheEnd(carriedBracket(40));
    EXPECT_EQ(result->BaseResult->Production, 1);
    EXPECT_EQ(result->BaseResult->Period, 145);
}

/// As above, with the blank cut in 30 s, just as the drill fails: the carrier, called for it in that instant, finds the
/// drill down by the time it would set out.
TEST_F(HuntFactories, ACarrierCalledJustAsTheDrillFailsTakesTheBlankOnOnceItIsMended)
{
    // The drill is mended at 130 s; the carrier carries the blank by 135 s, and the drill drills it by 145 s. Before,
    // nothing had the carrier look again, and the blank stayed at the saw for the rest of the day.
    runToTheEnd(carriedBracket(30));
    EXPECT_EQ(result->BaseResult->Production, 1);
    EXPECT_EQ(result->BaseResult->Period, 145);
}

/// As above, with a paint booth after the drill (10 s), which fails 50 s after the start and is mended in 100 s. The
/// carrier makes both moves, one after the other, as the steps of a sequence or of a job that waits for each.
TEST_F(HuntFactories, ACarrierInASequenceOrJobTakesTheBracketOnOnceThePaintBoothIsMended)
{
    // The blank is carried by 45 s and drilled by 55 s. The carrier then goes straight on to its second move and finds
    // the booth down. Once it is mended at 150 s, the bracket is carried by 155 s and painted by 165 s.
    for (const auto& [first, second] :
         {std::pair{"S:SQ,1,1", "S:SQ,2,1"}, std::pair{"S:JOB,Brackets,1,1,WAIT", "S:JOB,Brackets,2,1,WAIT"}}) {
        SCOPED_TRACE(first);
        nlohmann::json project =
            FactoryDrawing("Painted brackets")
                .Member("Carrier", "Worker_Standard")
                .Flow("Bracket flow", "Bracket")
                .Step("Saw blank", "Saw", 40)
                .Step("Drill bracket", "Drill", 10)
                .Step("Paint bracket", "Paint booth", 10)
                .Station("Paint booth", {{"mtbf", "50"}, {"mttr", "100"}})
                .Transport("Saw blank", "Drill bracket", {{"transferTime", 5}, {"workerBehavior", first}})
                .Transport("Drill bracket", "Paint bracket", {{"transferTime", 5}, {"workerBehavior", second}})
                .Plan({{"Bracket", 1}})
                .Json();
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 1);
        EXPECT_EQ(result->BaseResult->Period, 165);
    }
}

} // namespace
} // namespace quorvik::engine::proof::hunt
