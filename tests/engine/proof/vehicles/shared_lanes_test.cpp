#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/vehicles/vehicle_drawings.h"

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

using SharedLanes = DrawnFactory;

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
TEST_F(SharedLanes, TractorsOnOneLaneWaitForTheDocksTheOtherHolds)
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

/// Cart A's battery lasts. Cart B loads tray 1 by 17 s and drives towards the siding, reserving it; cart A, with stack
/// 1 on board at 20 s, waits at the saw's dock until cart B is at the siding at 22 s, and passes it there at 27 s, at
/// the kiln's dock by 32 s, while cart B waits at the siding for the lane cart A drives towards it, and is at the saw's
/// dock at 32 s too. Both unload by 37 s and set off again, and each time one waits for the lane the other drives on:
/// cart B at the saw's dock until 42 s, cart A at the siding until 47 s; both load by 57 s; cart A waits at the saw's
/// dock until 62 s, cart B at the siding until 67 s. Both unload by 77 s; the last stack is dried and the last tray
/// filled by 78 s. Before, a cart that drove the lane from the kiln's dock towards the siding, against the way the lane
/// is drawn, was on no stretch of it, so that the other drove onto the lane from the siding towards it: on the way back
/// after the first trips the two drove through each other between 55 and 60 s, and the run ended at 71 s.
TEST_F(SharedLanes, AVehicleWaitsForOneComingTheOtherWayOnATwoWayLaneAsDrawnOrAgainstIt)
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

} // namespace
} // namespace quorvik::engine::proof
