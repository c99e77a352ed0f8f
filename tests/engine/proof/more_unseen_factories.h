#pragma once

#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"
#include "models/results/status_names.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof::more {

constexpr long long TICKS_PER_SECOND = 10'000'000;

/// More factories that no example shows, each figure worked out from the drawing before the run.
class MoreUnseenFactories : public FactoryRunTest
{
protected:
    MoreUnseenFactories() : FactoryRunTest("more-unseen") {}

    int productionOf(const char* product) const
    {
        return result->Summary.Products.At(Symbol(product)).Productions.back();
    }

    /// A lathe turns a bush in 21 s and a collar in 10 s from a blank that a saw cuts in `saw` s; it or a mill turns a
    /// pin in 10 s after a set-up of 5 s, the lathe doing its `toolings` after the set-up. A bush, a collar and three
    /// pins are ordered from either station, and two more pins from the mill alone.
    static nlohmann::json bushesCollarsAndPins(double saw, const nlohmann::json& toolings = nlohmann::json::array())
    {
        FactoryDrawing drawing("Bushes, collars and pins");
        drawing.Flow("Bush flow", "Bush")
            .Step("Turn bush", "Lathe", 21)
            .Flow("Collar flow", "Collar")
            .Step("Cut blank", "Saw", saw)
            .Step("Turn collar", "Lathe", 10)
            .Flow("Pin flow", "Pin")
            .Step("Turn pin", "Mill", 10)
            .Process({{"setup", 5.0}})
            .AlsoAt("Lathe", 10);
        if (!toolings.empty())
            drawing.Activity({{"toolingActivities", toolings}});
        nlohmann::json project = drawing.Plan({{"Bush", 1}, {"Collar", 1}, {"Pin", 5}}).Json();
        project["renderingCondition"]["productionSchedules"][0]["orders"] = nlohmann::json::parse(
            R"([{"product": "Bush", "lotsize": 1}, {"product": "Collar", "lotsize": 1}, {"product": "Pin", "lotsize": 3},
            {"product": "Pin", "lotsize": 2, "process": "Pin flow:0", "station": "Mill"}])");
        return project;
    }
};

/// A turning line for three kinds of shaft: the lathe turns a drive shaft in 20 s, an idler shaft in 30 s and a
/// spindle in 45 s, and the washer behind it washes any of them in 10 s. The week's orders are three drive shafts,
/// two idlers and four spindles.
inline nlohmann::json shaftMix()
{
    return FactoryDrawing("Three shafts on one lathe", "Turning shop")
        .Flow("Drive flow", "Drive shaft")
        .Step("Turn drive shaft", "CNC lathe", 20)
        .Step("Wash drive shaft", "Parts washer", 10)
        .Flow("Idler flow", "Idler shaft")
        .Step("Turn idler shaft", "CNC lathe", 30)
        .Step("Wash idler shaft", "Parts washer", 10)
        .Flow("Spindle flow", "Spindle")
        .Step("Turn spindle", "CNC lathe", 45)
        .Step("Wash spindle", "Parts washer", 10)
        .Plan({{"Drive shaft", 3}, {"Idler shaft", 2}, {"Spindle", 4}})
        .Json();
}

} // namespace quorvik::engine::proof::more
