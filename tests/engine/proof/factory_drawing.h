#pragma once

#include "factory_runs.h"

#include "models/document/activities/station_activity.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace quorvik::engine::proof {

/// Draws a factory of one layout as the application stores it, by names and times:
///
///     nlohmann::json project = FactoryDrawing("Brackets", "Bracket shop")
///                                  .Flow("Bracket flow", "Bracket")
///                                  .Step("Saw blank", "Band saw", 20).Step("Mill bracket", "Milling machine", 30)
///                                  .Json();
///
/// A station is drawn when a step first names it. A step takes the part of the step before it in its flow, unless that
/// one hands its part elsewhere; then, unless a step before it hands it a part, it takes a raw part "<process> raw"
/// that is always there, as the first step does. The part that a step hands on is "<process> out" unless it is named. A
/// step that hands nothing on finishes the flow's product. What the drawing has no word for is edited in the document
/// that `Json` gives.
class FactoryDrawing
{
public:
    explicit FactoryDrawing(const std::string& name, const std::string& layout = "Shop");

    /// Adds a station 4 m wide and 3 m deep, 6 m to the right of the one before it, or finds the one of that name. The
    /// settings add to its members or replace them: place and size, buffers, failures, units side by side, ports.
    FactoryDrawing& Station(const std::string& name, const nlohmann::json& settings = nlohmann::json::object());
    /// Sets members of the layout: its size, its nodes.
    FactoryDrawing& Layout(const nlohmann::json& settings);

    /// Begins the flow of a new product.
    FactoryDrawing& Flow(const std::string& name, const std::string& product);
    /// Appends a process to the latest flow, done at the station in `seconds`; a step without a time gets none.
    FactoryDrawing& Step(const std::string& process, const std::string& station, std::optional<double> seconds,
                         const std::string& part = {});
    /// Lets the latest step hand its part to another process of the flow, drawn before or after it, instead of to
    /// the next: the receiver takes `quantity` of it, and the step makes `production` of it at a time.
    FactoryDrawing& To(const std::string& process, int quantity = 1, int production = 1, const std::string& part = {});
    /// Sets members of the latest process: its set-up, its cleaning frequency.
    FactoryDrawing& Process(const nlohmann::json& settings);
    /// Lets another station do the latest step as well.
    FactoryDrawing& AlsoAt(const std::string& station, std::optional<double> seconds);
    /// Sets members of the latest station activity: its behaviour, its dispersion, its assignments.
    FactoryDrawing& Activity(const nlohmann::json& settings);

    /// Adds a member of `count` resources of an agent of its own name, in the first working-hour group, which is made
    /// when there is none; the settings add to the agent: its properties, units, area.
    FactoryDrawing& Member(const std::string& name, const std::string& model, int count = 1,
                           const nlohmann::json& agent = nlohmann::json::object());

    /// Adds an enabled move of the parts from the first station of one process to that of another, or to the
    /// station named, by the first member; the settings add to it.
    FactoryDrawing& Transport(const std::string& fromProcess, const std::string& toProcess,
                              const nlohmann::json& settings = nlohmann::json::object(),
                              const std::string& toStation = {});

    /// Plans one order for each lot, and a goal of as many of each product.
    FactoryDrawing& Plan(const std::vector<PlannedLot>& lots);

    nlohmann::json Json() const;

private:
    struct Link
    {
        std::string To;
        std::string Part;
        int Quantity;
        int Production;
    };
    struct DrawnStep
    {
        nlohmann::json Process;
        /// The part that it hands on, where it is named.
        std::string Part;
        std::vector<Link> Outputs;
    };
    struct DrawnFlow
    {
        std::string Name;
        std::vector<DrawnStep> Steps;
    };

    int stationIndex(const std::string& name) const;
    std::string stationRef(const std::string& name) const;
    std::string processRef(const std::string& name) const;
    nlohmann::json activity(const std::string& process, const std::string& station,
                            std::optional<double> seconds) const;

    std::string _name;
    std::string _layoutName;
    nlohmann::json _layout = nlohmann::json::object();
    nlohmann::json _stations = nlohmann::json::array();
    nlohmann::json _products = nlohmann::json::array();
    std::vector<DrawnFlow> _flows;
    nlohmann::json _activities = nlohmann::json::array();
    nlohmann::json _transports = nlohmann::json::array();
    nlohmann::json _agents = nlohmann::json::array();
    nlohmann::json _members = nlohmann::json::array();
    std::vector<PlannedLot> _lots;
};

/// A set-up of a station activity that handles `quantity` of the tooling of index `tooling` when `condition` holds,
/// to add to the activity's "toolingActivities".
nlohmann::json ToolingAct(models::ToolingCondition condition, models::ToolingOperation operation, int tooling = 0,
                          int quantity = 1);

/// Draws a panel saw that cuts a board in 13 s and a drill that drills it in 37 s, for four shelves, in a shop 30 m by
/// 10: the drill's dock lies 20 m down the aisle from the saw's, and each dock starts an arc of its own, so that both
/// lie on the aisle at their own cells. Who carries the boards is for the caller to draw.
FactoryDrawing BoardsDownTheAisle(const std::string& name);

} // namespace quorvik::engine::proof
