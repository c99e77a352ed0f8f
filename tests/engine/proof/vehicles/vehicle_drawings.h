#pragma once

#include "engine/proof/factory_drawing.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>

namespace quorvik::engine::proof {

/// A saw cuts a stack of boards every 10 s and tow tractors at 2 m/s take each stack to the kiln, whose dock lies
/// 20 m down one two-way lane from the saw's, 5 s to load and 5 s to unload; the kiln dries a stack in 1 s and four
/// are wanted. The lane runs through a node halfway, where `sidingPlaces` vehicles may wait (none when 0). A planer
/// beside them, which no tractor serves, planes `planks` planks, 60 s each.
inline nlohmann::json yardTractors(int tractors, int sidingPlaces, int planks = 0)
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

/// Two battery vehicles of a model of the user's own at 2 m/s on a two-way lane, which runs 10 m from the saw's dock
/// to a siding with room for one and 10 m on to the kiln's dock. Cart A waits 10 m behind the saw's dock and takes
/// each stack from the saw to the kiln; cart B waits 4 m beyond the kiln's dock and takes each tray from the kiln to
/// the saw. The saw cuts a stack in 10 s and the kiln stacks a tray in `trayTime`, 10 s unless told; the kiln dries a
/// stack and the saw fills a tray in 1 s. Loading and unloading take 5 s; `stacks` stacks and `trays` trays are wanted.
/// Cart A's battery lasts `rangeOfA` metres, for good when none; cart B has no home, where it waits when it has nothing
/// to do, unless `homeOfB`.
inline nlohmann::json cartsBothWays(std::optional<double> rangeOfA, bool homeOfB = true, int stacks = 2, int trays = 2,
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

/// A station of 2 by 2 at `x` with one port, `dock`, whose arc `aisle` leads to `to`, drawn two-way if `twoWay`.
inline nlohmann::json dockedStation(double x, const std::string& dock, const std::string& aisle, const std::string& to,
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
inline nlohmann::json hallWithACrossing(nlohmann::json fromMid)
{
    return {
        {"nodes",
         {{{"name", "Mid"}, {"x", 11}, {"y", 2}, {"arcs", std::move(fromMid)}},
          {{"name", "Bay"}, {"x", 11}, {"y", 12}, {"arcs", {{{"name", "Bay lane"}, {"dest", "Bracket hall::0"}}}}}}}};
}

/// The settings of an AGV at 1 m/s, 1 m long, with room for `load` parts, at home at Bay and driving the lanes of
/// `area`.
inline nlohmann::json agvOfTheBay(const std::string& area, int load)
{
    return {{"operationArea", area},
            {"properties",
             {{{"type", "double"}, {"name", "Speed"}, {"value", "1"}},
              {{"type", "double"}, {"name", "Length"}, {"value", "1"}},
              {{"type", "integer"}, {"name", "MaxLoadage"}, {"value", std::to_string(load)}}}},
            {"units", {{{"name", "WAIT_UNIT"}, {"target", "Bay"}}}}};
}

/// An AGV on call, with room for two blanks, drives a one-way line at 1 m/s: from its bay 10 m to the blank rack,
/// 10 m on to a drill and 10 m on to a second drill, which the schedule gives the order's drilling from the start;
/// both drills do the drilling, 10 s a blank, and the AGV is to take the blanks from the rack to either. Loading and
/// unloading take no time. One order of two brackets; `scheduled` false leaves the schedule out. `plugIn` draws a
/// battery vehicle of a model of the user's own in the AGV's place, with the way back in its area too, which takes
/// both blanks in each move and spends next to no charge.
inline nlohmann::json agvPastAnUnscheduledDrill(bool scheduled = true, bool plugIn = false)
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

/// The hall's AGV, at 1 m/s with room for one blank, at home at Bay and driving the lanes of the area given, and two
/// blanks that it takes from the rack to the drill, which drills each in 10 s.
inline nlohmann::json agvFromTheBay(FactoryDrawing& hall, const std::string& area)
{
    return hall.Member("AGV", "AGV_Unscheduled", 1, agvOfTheBay(area, 1))
        .Flow("Bracket flow", "Drilled bracket")
        .Step("Pick blank", "Blank rack", std::nullopt)
        .Step("Drill bracket", "Drill", 10)
        .Transport("Pick blank", "Drill bracket")
        .Plan({{"Drilled bracket", 2}})
        .Json();
}

/// An AGV at 1 m/s, with room for one blank, whose lanes all meet at a crossing, Mid, 10 m from its bay, the rack's
/// dock and the drill's dock: from the bay and from either dock to Mid, and from Mid to the rack's dock and, with
/// `wayToTheDrill`, on to the drill's, listed after the rack's in its area, or before it with `drillFirst`. The rack
/// puts out two blanks; loading and unloading take no time; the period is 95 s.
inline nlohmann::json agvAtACrossing(bool wayToTheDrill, bool drillFirst = false)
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

} // namespace quorvik::engine::proof
