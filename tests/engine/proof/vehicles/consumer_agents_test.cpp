#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

// ---- Products used by consumers

/// A station's dock, with a two-way lane to the point `to`.
nlohmann::json dockOf(const std::string& name, const std::string& lane, const std::string& to)
{
    return nlohmann::json{
        {"ports",
         {{{"name", name}, {"x", 4}, {"y", 1}, {"arcs", {{{"name", lane}, {"dest", to}, {"twoway", true}}}}}}}};
}

/// A life-cycle agent that hands products at one dock to the free members of a team of `drivers` drivers, who use
/// each for 20 s, and takes them back at the other dock, freeing their drivers. Agents that name the same team share
/// it, as drawn by the first of them.
nlohmann::json lifeCycleAgent(int drivers, const std::string& handOutDock, const std::string& returnDock)
{
    const auto cell = [](const char* type, const char* name, const std::string& value) {
        return nlohmann::json{{"type", type}, {"name", name}, {"value", value}};
    };
    return {{"tables",
             {{{"name", "CONSUMER_MASTER"},
               {"rows",
                {{cell("STRING", "ID", "Drivers"), cell("STRING", "DISTRIBUTION", "UNIFORM"),
                  cell("INTEGER", "NUMBER_OF_CONSUMERS", std::to_string(drivers)), cell("DOUBLE", "USAGE_TIME", "20"),
                  cell("DOUBLE", "VARIATION_IN_USAGE_TIME", "0"), cell("BOOL", "REQUIRED_UPATE", "false")}}}}}},
            {"units",
             {{{"name", "SELECT_PRODUCT_UNIT"},
               {"target", handOutDock},
               {"properties", {cell("STRING", "CONSUMER_ID", "Drivers")}}},
              {{"name", "UPDATE_STATUS_UNIT"}, {"target", returnDock}}}}};
}

/// A pack line assembles a battery pack in 5 s, and a life-cycle agent hands each pack at the line's dock to a free one
/// of `drivers` drivers, who use it for 20 s in the field, which has room for one pack; at the field's dock the agent
/// takes the pack back, frees its driver and sends it on to the recycler, which takes 5 s. Three packs. A spare field,
/// where one is named, may use packs as well, but no transport leads there.
nlohmann::json packsUsedByDrivers(int drivers, const std::string& spareField = {})
{
    nlohmann::json field = dockOf("Field dock", "Return lane", "Pack yard:0:0");
    field["inputBufferSize"] = 1;
    FactoryDrawing drawing("Packs in use", "Pack yard");
    drawing.Station("Pack line", dockOf("Line dock", "Hand-out lane", "Pack yard:1:0"))
        .Station("Field", field)
        .Station("Recycler")
        .Member("Life cycle", "LCS_VC2_AGENT", 1, lifeCycleAgent(drivers, "Line dock", "Field dock"))
        .Flow("Pack flow", "Recycled pack")
        .Step("Assemble pack", "Pack line", 5)
        // A process so named lasts as long as its pack's driver uses it.
        .Step("Drive pack.USE", "Field", 1);
    if (!spareField.empty())
        drawing.AlsoAt(spareField, 1);
    return drawing.Step("Recycle pack", "Recycler", 5)
        .Transport("Assemble pack", "Drive pack.USE")
        .Transport("Drive pack.USE", "Recycle pack")
        .Plan({{"Recycled pack", 3}})
        .Json();
}

/// The life of a product that drivers use, as `flow`: "Assemble <item>" at `line` in 5 s, "Drive <item>.USE" at
/// `field` for as long as its driver uses it, and "Recycle <item>" at `recycler` in 5 s, with a transport from each
/// step to the next on the settings given.
FactoryDrawing& usedProduct(FactoryDrawing& drawing, const std::string& flow, const std::string& item,
                            const std::string& line, const std::string& field, const std::string& recycler,
                            const nlohmann::json& carrying = nlohmann::json::object())
{
    const std::string assemble = "Assemble " + item;
    const std::string use = "Drive " + item + ".USE";
    const std::string recycle = "Recycle " + item;
    return drawing.Flow(flow, "Recycled " + item)
        .Step(assemble, line, 5)
        .Step(use, field, 1)
        .Step(recycle, recycler, 5)
        .Transport(assemble, use, carrying)
        .Transport(use, recycle, carrying);
}

using ConsumerAgents = DrawnFactory;

/// One driver uses the packs one after another: each is handed out as the one before comes back, at 5, 25 and 45 s,
/// and recycled by 30, 50 and 70 s. With two drivers the second pack is handed out at 10 s and waits with the agent
/// for room in the field until the first comes back at 25 s; the third goes to the driver freed then, and the agent
/// puts it down for the field just as the field takes in the second. It waits there for room in turn and is used from
/// 45 s, when the second comes back, instead of staying with the agent for good, counted as a product left at the line.
TEST_F(ConsumerAgents, PacksHandedToDriversAllReachTheField)
{
    struct Case
    {
        int Drivers;
        std::vector<double> HandedOut; // packs leaving the line
    };
    for (const Case& drivers : {Case{1, {5, 25, 45}}, Case{2, {5, 10, 25}}}) {
        SCOPED_TRACE(testing::Message() << drivers.Drivers << " drivers");
        runToTheEnd(packsUsedByDrivers(drivers.Drivers));
        EXPECT_EQ(result->BaseResult->Production, 3);
        EXPECT_EQ(result->BaseResult->Period, 70);
        const std::vector<std::pair<double, double>> leads = LeadSpans(*result);
        EXPECT_EQ(leads, (std::vector<std::pair<double, double>>{{0, 30}, {5, 50}, {10, 70}}));
        std::vector<double> handedOut;
        std::vector<std::pair<double, double>> used;
        for (const auto& [layout, byPart] : result->FlowLogs)
            for (const auto& [id, logs] : byPart)
                for (const models::PartFlowLog& log : logs)
                    for (int stop = 0; stop < log.Processes.Count(); ++stop) {
                        if (log.Processes[stop] == "Pack flow:0"_sym)
                            handedOut.push_back(log.DepartureTimes[stop].value());
                        if (log.Processes[stop] == "Pack flow:1"_sym)
                            used.emplace_back(log.StartWorkTimes[stop].value(), log.EndWorkTimes[stop].value());
                    }
        std::sort(handedOut.begin(), handedOut.end());
        std::sort(used.begin(), used.end());
        EXPECT_EQ(handedOut, drivers.HandedOut);
        EXPECT_EQ(used, (std::vector<std::pair<double, double>>{{5, 25}, {25, 45}, {45, 65}}));
        EXPECT_EQ(spans("Field")["Working"], 60);
    }
}

/// Three drivers use packs and cells in the field, which has room for one of either, in front or in all: the line
/// assembles three packs and then three cells, each in 5 s, and the recycler takes 5 s for either. The first pack is
/// used from 5 to 25 s; the second and third, handed out at 10 and 15 s, wait with the agent. At 25 s the first comes
/// back and its driver takes the first cell, so that the agent puts down the second pack and that cell for the field
/// at the same instant: the field takes in one of them, and the other waits with the agent until the place is free at
/// 45 s, as do the third pack and the second cell at 65 s. The field never holds two, and uses the six one after
/// another, 20 s each, from 5 to 125 s; the last is recycled by 130 s.
TEST_F(ConsumerAgents, PacksAndCellsPutDownTogetherGetOnlyTheOnePlaceOfTheField)
{
    for (const char* size : {"inputBufferSize", "totalBufferSize"}) {
        SCOPED_TRACE(size);
        nlohmann::json field = dockOf("Field dock", "Return lane", "Pack yard:0:0");
        field[size] = 1;
        FactoryDrawing drawing("Packs and cells in use", "Pack yard");
        drawing.Station("Pack line", dockOf("Line dock", "Hand-out lane", "Pack yard:1:0"))
            .Station("Field", field)
            .Station("Recycler")
            .Member("Life cycle", "LCS_VC2_AGENT", 1, lifeCycleAgent(3, "Line dock", "Field dock"));
        usedProduct(drawing, "Pack flow", "pack", "Pack line", "Field", "Recycler");
        usedProduct(drawing, "Cell flow", "cell", "Pack line", "Field", "Recycler");
        runToTheEnd(drawing.Plan({{"Recycled pack", 3}, {"Recycled cell", 3}}).Json());
        EXPECT_EQ(result->BaseResult->Production, 6);
        EXPECT_EQ(result->BaseResult->Period, 130);
        EXPECT_EQ(spans("Field")["Working"], 120);
        std::vector<std::pair<double, double>> stays; // in the field, from arrival to departure
        for (const auto& [layout, byPart] : result->FlowLogs)
            for (const auto& [id, logs] : byPart)
                for (const models::PartFlowLog& log : logs)
                    for (int stop = 0; stop < log.Processes.Count(); ++stop)
                        if (log.Stations[stop] == "Field"_sym)
                            stays.emplace_back(log.ArrivedTimes[stop].value(), log.DepartureTimes[stop].value());
        std::sort(stays.begin(), stays.end());
        ASSERT_EQ(stays.size(), 6U);
        for (std::size_t k = 1; k < stays.size(); ++k)
            EXPECT_GE(stays[k].first, stays[k - 1].second) << "two in the field's place at " << stays[k].first << " s";
    }
}

/// One driver's packs, where a backup field, which sorts before the field, may use packs too. The agent carries packs
/// from the line to the field alone, so each is used there as with no backup field: handed out at 5, 25 and 45 s, used
/// until 25, 45 and 65 s and recycled by 30, 50 and 70 s, while the backup field never works. A pack sent for the
/// backup field would stay with the agent for good, nothing there taking it in, and its driver with it.
TEST_F(ConsumerAgents, PacksHandedOutGoWhereTheAgentTakesThemThoughAnotherStationMayUseThem)
{
    runToTheEnd(packsUsedByDrivers(1, "Backup field"));
    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_EQ(result->BaseResult->Period, 70);
    EXPECT_EQ(LeadSpans(*result), (std::vector<std::pair<double, double>>{{0, 30}, {5, 50}, {10, 70}}));
    EXPECT_EQ(spans("Field")["Working"], 60);
    EXPECT_EQ(spans("Backup field")["Working"], 0);
}

/// A pack and a cell, each assembled in 5 s and handed out by a life-cycle agent of its own, while the two agents
/// share one driver; each has a field of its own, and a recycler of its own that takes 5 s. Both are ready at 5 s, and
/// the driver takes one of them; the other waits at its line until the driver brings the first back to its field's
/// dock at 25 s, and is then handed out by its own agent, although nothing has happened at its line since 5 s: used
/// from 25 to 45 s, recycled by 50 s.
TEST_F(ConsumerAgents, AProductWaitingForADriverThatAnotherAgentFreesIsHandedOut)
{
    FactoryDrawing drawing("Shared driver", "Yard");
    drawing.Station("Pack line", dockOf("Pack dock", "Pack lane", "Yard:1:0"))
        .Station("Pack field", dockOf("Pack return", "Pack way back", "Yard:0:0"))
        .Station("Pack recycler")
        .Station("Cell line", dockOf("Cell dock", "Cell lane", "Yard:4:0"))
        .Station("Cell field", dockOf("Cell return", "Cell way back", "Yard:3:0"))
        .Station("Cell recycler")
        .Member("Pack life cycle", "LCS_VC2_AGENT", 1, lifeCycleAgent(1, "Pack dock", "Pack return"))
        .Member("Cell life cycle", "LCS_VC2_AGENT", 1, lifeCycleAgent(1, "Cell dock", "Cell return"));
    usedProduct(drawing, "Pack flow", "pack", "Pack line", "Pack field", "Pack recycler");
    usedProduct(drawing, "Cell flow", "cell", "Cell line", "Cell field", "Cell recycler", {{"assignments", "1"}});
    runToTheEnd(drawing.Plan({{"Recycled pack", 1}, {"Recycled cell", 1}}).Json());
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 50);
    const std::vector<std::pair<double, double>> leads = LeadSpans(*result);
    EXPECT_EQ(leads, (std::vector<std::pair<double, double>>{{0, 30}, {0, 50}}));
    EXPECT_EQ(spans("Pack field")["Working"] + spans("Cell field")["Working"], 40);
}

} // namespace
} // namespace quorvik::engine::proof
