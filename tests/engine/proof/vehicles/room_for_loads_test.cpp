#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"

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

namespace quorvik::engine::proof {
namespace {

using RoomForLoads = DrawnFactory;

/// The tractor of the examples set to carry stacks three at a time to a kiln with room for two in front: the saw
/// cuts a stack every 40 s, and from 120 s three wait for the tractor, which sets off only where there is room for its
/// whole load, and that there never is. The saw cuts its six stacks by 240 s and nothing can happen any more; the
/// account says what the tractor waits for. A worker in the tractor's place waits alike, and is told alike.
TEST_F(RoomForLoads, ACarrierWhoseLoadIsMoreThanTheKilnHasRoomForIsToldWaitingForRoom)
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

/// The battery cart of the examples with room for one blank in front of the drill: it carries both blanks in one trip
/// and sets off only when there is room for the whole of its load where it is to put it down, which there never is.
/// Nothing moves from the start, and the account names the cart and the room it waits for, and the two blanks at the
/// rack, which is named "Blank rack 2" here, as the second of two racks would be: its count reads apart from its name.
TEST_F(RoomForLoads, ABatteryCartWhoseLoadIsMoreThanTheDrillHasRoomForIsToldWaitingForRoom)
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
TEST_F(RoomForLoads, APlugInVehicleWhoseLoadIsMoreThanTheRoomBehindTheRackIsToldWaitingForIt)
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
TEST_F(RoomForLoads, ACarrierWhoseLoadIsMoreThanTheRoomBehindIsToldWaitingForIt)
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
TEST_F(RoomForLoads, ACarrierLoadingWhereThereIsNoRoomBehindIsToldSo)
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
TEST_F(RoomForLoads, ACarrierAtAStationThatHasMadeAllItsPartsIsToldWaitingBeyondTheRoomBehind)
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

} // namespace
} // namespace quorvik::engine::proof
