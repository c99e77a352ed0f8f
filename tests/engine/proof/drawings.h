#pragma once

#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {

/// One machine's work in `twoMachinesApart`: its flow of one step, the step's seconds and the pieces planned.
struct MachineWork
{
    std::string Station;
    std::string Flow;
    std::string Product;
    std::string Step;
    double Seconds;
    int Pieces;
};

/// Two machines 6 m apart from centre to centre, each with a flow of its own, worked by `workers` members of
/// `worker`, who walk at 1 m/s; both machines' steps ask for their workers by the same `job` settings.
inline nlohmann::json twoMachinesApart(const std::string& name, const MachineWork& first, const MachineWork& second,
                                       const std::string& worker, int workers, const nlohmann::json& job)
{
    return FactoryDrawing(name)
        .Station(first.Station, {{"x", 0}})
        .Station(second.Station, {{"x", 6}})
        .Member(worker, "Worker_Standard", workers)
        .Flow(first.Flow, first.Product)
        .Step(first.Step, first.Station, first.Seconds)
        .Activity(job)
        .Flow(second.Flow, second.Product)
        .Step(second.Step, second.Station, second.Seconds)
        .Activity(job)
        .Plan({{first.Product, first.Pieces}, {second.Product, second.Pieces}})
        .Json();
}

/// A garden bench is two welded side frames and one sanded seat. The frame line cuts a tube kit in 12 s and welds a
/// frame in 20 s; the seat line saws a seat in 25 s and sands it in 30 s; the bench is assembled in 35 s.
inline nlohmann::json gardenBench()
{
    return FactoryDrawing("Garden bench assembly", "Bench shop")
        .Flow("Bench flow", "Garden bench")
        .Step("Cut frame tubes", "Tube cutter", 12)
        .Step("Weld side frame", "Frame welder", 20)
        .To("Assemble bench", 2)
        .Step("Saw seat", "Seat saw", 25)
        .Step("Sand seat", "Seat sander", 30)
        .Step("Assemble bench", "Bench assembly", 35)
        .Plan({{"Garden bench", 5}})
        .Json();
}

/// A machining centre on two shifts, 6:00 to 14:00 and 14:00 to 22:00, each with a half-hour break (10:00 and
/// 18:00), over a week whose third day is a public holiday. A housing takes 10 minutes.
inline nlohmann::json twoShiftWeek()
{
    nlohmann::json project = FactoryDrawing("Pump housings on two shifts", "Machining hall")
                                 .Flow("Housing flow", "Pump housing")
                                 .Step("Machine housing", "Machining centre", 600)
                                 .Station("Machining centre", {{"workingHourGroup", 0}})
                                 .Plan({{"Pump housing", 540}})
                                 .Json();
    project["masters"].update(nlohmann::json::parse(R"({
      "worktimes": [{"name": "Two shifts with breaks"}], "calendars": [{"name": "Works calendar"}],
      "workingHourGroups": [{"name": "Machining", "worktime": 0, "calendar": 0}]})"));
    project["renderingCondition"]["renderingParameters"]["period"] = 604800;
    nlohmann::json& times = project["masters"]["worktimes"][0]["times"];
    for (const auto& [begin, end] : std::vector<std::pair<double, double>>{{6, 10}, {10.5, 14}, {14, 18}, {18.5, 22}})
        times.push_back({{"begin", ticksAt(begin)}, {"end", ticksAt(end)}});
    project["masters"]["calendars"][0]["holidays"] = {{{"begin", ticksAt(48)}, {"end", ticksAt(72)}}};
    return project;
}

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

} // namespace quorvik::engine::proof
