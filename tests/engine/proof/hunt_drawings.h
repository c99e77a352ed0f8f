#pragma once

#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/hunt_factories.h"
#include "support/factory_builder.h"

#include "models/document/document.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace quorvik::engine::proof::hunt {

constexpr long long TICKS_PER_SECOND = 10'000'000;

inline long long ticksAt(double hours)
{
    return static_cast<long long>(hours * 3600) * TICKS_PER_SECOND;
}

/// A hinge is two pins and a leaf. The pin cutter cuts three pins from a wire in 30 s, the leaf mill mills a leaf
/// in 20 s and the hinge press presses a hinge in 10 s; five hinges are wanted.
inline nlohmann::json hinges()
{
    return FactoryDrawing("Hinge shop")
        .Station("Pin cutter", {{"x", 0}, {"y", 0}})
        .Station("Leaf mill", {{"x", 0}, {"y", 8}})
        .Station("Hinge press", {{"x", 10}, {"y", 4}})
        .Flow("Hinge flow", "Hinge")
        .Step("Cut pins", "Pin cutter", 30)
        .To("Press hinge", 2, 3, "Pin")
        .Step("Mill leaf", "Leaf mill", 20, "Leaf")
        .Step("Press hinge", "Hinge press", 10)
        .Plan({{"Hinge", 5}})
        .Json();
}

/// The shelf shop of the examples, whose selection-rule setter hands each board of the panel saw to a drill, with one
/// worker who runs all three machines.
inline nlohmann::json shelfShopOfOneWorker()
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "shelf-drilling-by-priority");
    project["assets"]["agents"].push_back({{"name", "Worker"}, {"model", "Worker_Standard"}});
    project["assets"]["members"].push_back(
        {{"name", "Worker"}, {"icon", 0}, {"workingHourGroup", 0}, {"agent", 1}, {"count", 1}});
    for (nlohmann::json& activity : project["stationActivities"])
        activity["assignments"] = "1";
    return project;
}

} // namespace quorvik::engine::proof::hunt
