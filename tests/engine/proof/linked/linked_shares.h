#pragma once

#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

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

inline void PrintTo(const SharedCycle& cycle, std::ostream* out)
{
    *out << cycle.Name;
}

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

/// The extruder, the saw and the drill linked 5 s apart; the saw cuts two blanks of each profile, which the drill
/// drills one at a time, in 20 s unless `drillSeconds` says otherwise, and four blanks are wanted. With an operator, he
/// runs the extruder and the drill.
inline FactoryDrawing profileChain(bool withOperator, double drillSeconds = 20)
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
inline nlohmann::json withStock(nlohmann::json project, const char* station, const char* kind, const char* part)
{
    project["renderingCondition"]["stationStatus"] = {
        {{"station", station}, {"inventories", {{{"part", part}, {kind, 1}}}}}};
    return project;
}

/// A set-up of 5 s before each work, by the workers assigned.
inline nlohmann::json setUpBeforeEachWork(const char* assignments)
{
    return {{"condition", 1}, {"operation", 2}, {"worktime", 5}, {"assignments", assignments}};
}

} // namespace quorvik::engine::proof
