/*
 * Builds the JSON of a factory project from chained calls, so that a test can draw a small factory
 * in a few lines. Stations, flows and activities are gathered as they are drawn, and the calls
 * that refine a step or an activity work on the last one added, so the order of the chain matters.
 * Activities and transports turn names into references at once, so what they name must be drawn
 * already, while links between steps keep the plain name until Json() resolves them and may point
 * ahead. A name that is not found throws std::invalid_argument.
 */
#include "factory_drawing.h"

#include <algorithm>
#include <stdexcept>

namespace quorvik::engine::proof {
namespace {

/// Stations stand in a row, this far apart, until they are placed.
constexpr double DRAWN_STATION_PITCH = 6;
/// Process boxes stand in rows of their flows, this far apart.
constexpr double DRAWN_BOX_PITCH_X = 240;
constexpr double DRAWN_BOX_PITCH_Y = 120;

} // namespace

FactoryDrawing::FactoryDrawing(const std::string& name, const std::string& layout)
    : _name(name), _layoutName(layout), _layout({{"name", layout}, {"size", "60,20"}})
{
}

// A known name merges the settings into the station already there and keeps its place in the list,
// so references made earlier stay right.
FactoryDrawing& FactoryDrawing::Station(const std::string& name, const nlohmann::json& settings)
{
    for (nlohmann::json& known : _stations)
        if (known["name"] == name) {
            known.update(settings);
            return *this;
        }
    // A new station takes the next place in the row, the third at x = 6 * 2 = 12, unless its
    // settings place it.
    nlohmann::json station = {
        {"name", name}, {"x", DRAWN_STATION_PITCH * _stations.size()}, {"y", 0}, {"h", 4}, {"v", 3}};
    station.update(settings);
    _stations.push_back(station);
    return *this;
}

// The name must stay the one given to the constructor, because references are built from
// _layoutName and not from this object.
FactoryDrawing& FactoryDrawing::Layout(const nlohmann::json& settings)
{
    _layout.update(settings);
    return *this;
}

// Adds one product with each flow, so flow k makes product k; Json() relies on this for
// productIndexes.
FactoryDrawing& FactoryDrawing::Flow(const std::string& name, const std::string& product)
{
    _products.push_back({{"name", product}});
    _flows.push_back({name, {}});
    return *this;
}

FactoryDrawing& FactoryDrawing::Step(const std::string& process, const std::string& station,
                                     std::optional<double> seconds, const std::string& part)
{
    FactoryDrawing::DrawnFlow& flow = _flows.back();
    const std::size_t index = flow.Steps.size();
    // The third step of the second flow stands at x = 40 + 240 * 2 = 520 and y = 40 + 120 * 1 =
    // 160.
    nlohmann::json box = {
        {"x", 40 + DRAWN_BOX_PITCH_X * index}, {"y", 40 + DRAWN_BOX_PITCH_Y * (_flows.size() - 1)}, {"name", process}};
    const auto named = [&](const DrawnStep& step) {
        return std::any_of(step.Outputs.begin(), step.Outputs.end(),
                           [&](const Link& link) { return link.To == process; });
    };
    // A previous step without outputs is linked here one to one. Otherwise the step starts a
    // branch and gets a raw material, unless an earlier step of this flow names it through To().
    // In the garden bench, "Weld side frame" already leads to the assembly, so "Saw seat" starts
    // from raw material.
    if (!flow.Steps.empty() && flow.Steps.back().Outputs.empty())
        flow.Steps.back().Outputs.push_back({process, {}, 1, 1});
    else if (std::none_of(flow.Steps.begin(), flow.Steps.end(), named))
        box["inputs"] = {{{"materials", {{{"id", process + " raw"}, {"name", process + " raw"}, {"quantity", 1}}}}}};
    // The step and its station are stored before the activity is made, because activity() looks
    // both up by name.
    flow.Steps.push_back({box, part, {}});
    Station(station);
    _activities.push_back(activity(process, station, seconds));
    return *this;
}

// Has to follow its step before the next one is drawn, since any output given here stops the
// automatic link. The hinge pins use quantity 2 and production 3: three come from one cut and two
// go into a hinge.
FactoryDrawing& FactoryDrawing::To(const std::string& process, int quantity, int production, const std::string& part)
{
    _flows.back().Steps.back().Outputs.push_back({process, part, quantity, production});
    return *this;
}

FactoryDrawing& FactoryDrawing::Process(const nlohmann::json& settings)
{
    _flows.back().Steps.back().Process.update(settings);
    return *this;
}

// The new activity becomes the last one, so a following Activity() changes this station's work and
// not that of the step's first station.
FactoryDrawing& FactoryDrawing::AlsoAt(const std::string& station, std::optional<double> seconds)
{
    Station(station);
    _activities.push_back(activity(_flows.back().Steps.back().Process["name"], station, seconds));
    return *this;
}

FactoryDrawing& FactoryDrawing::Activity(const nlohmann::json& settings)
{
    _activities.back().update(settings);
    return *this;
}

FactoryDrawing& FactoryDrawing::Member(const std::string& name, const std::string& model, int count,
                                       const nlohmann::json& agent)
{
    nlohmann::json made = {{"name", name}, {"model", model}};
    made.update(agent);
    // The agent's index is the list's size before the agent is added, so this line must come
    // before the next.
    _members.push_back({{"name", name}, {"agent", _agents.size()}, {"workingHourGroup", 0}, {"count", count}});
    _agents.push_back(made);
    return *this;
}

FactoryDrawing& FactoryDrawing::Transport(const std::string& fromProcess, const std::string& toProcess,
                                          const nlohmann::json& settings, const std::string& toStation)
{
    // Takes the first activity of the process, so a station added by AlsoAt() is reached only by
    // naming it in toStation or in the settings.
    const auto stationOf = [&](const std::string& process) -> std::string {
        const std::string wanted = processRef(process);
        for (const nlohmann::json& activity : _activities)
            if (activity["process"] == wanted)
                return activity["station"];
        throw std::invalid_argument("No station does " + process);
    };
    nlohmann::json move = {{"enabled", true},
                           {"station", stationOf(fromProcess)},
                           {"process", processRef(fromProcess)},
                           {"nextStation", toStation.empty() ? stationOf(toProcess) : stationRef(toStation)},
                           {"nextProcess", processRef(toProcess)},
                           {"assignments", "0"}};
    move.update(settings);
    _transports.push_back(move);
    return *this;
}

FactoryDrawing& FactoryDrawing::Plan(const std::vector<PlannedLot>& lots)
{
    _lots = lots;
    return *this;
}

// Works on copies, so the drawing can be written out again or drawn further afterwards.
nlohmann::json FactoryDrawing::Json() const
{
    nlohmann::json flows = nlohmann::json::array();
    for (std::size_t k = 0; k < _flows.size(); ++k) {
        nlohmann::json processes = nlohmann::json::array();
        for (const FactoryDrawing::DrawnStep& step : _flows[k].Steps) {
            nlohmann::json process = step.Process;
            process["outputs"] = nlohmann::json::array();
            for (const Link& link : step.Outputs) {
                // The link's own part name wins over the step's; without either, "Saw seat" hands
                // on "Saw seat out".
                const std::string part = !link.Part.empty()   ? link.Part
                                         : !step.Part.empty() ? step.Part
                                                              : step.Process["name"].get<std::string>() + " out";
                process["outputs"].push_back(
                    {{"dest", processRef(link.To)},
                     {"materials",
                      {{{"id", part}, {"name", part}, {"production", link.Production}, {"quantity", link.Quantity}}}}});
            }
            // The end of a flow still needs an output: one piece, with no destination and no part
            // name.
            if (step.Outputs.empty())
                process["outputs"].push_back({{"materials", {{{"production", 1}}}}});
            processes.push_back(process);
        }
        flows.push_back({{"name", _flows[k].Name}, {"productIndexes", {k}}, {"processes", processes}});
    }
    nlohmann::json layout = _layout;
    layout["stations"] = _stations;
    nlohmann::json project = {{"name", _name},
                              {"masters", {{"products", _products}}},
                              {"layouts", {layout}},
                              {"productionProcesses", flows},
                              {"stationActivities", _activities}};
    // Members refer to working hour group 0, so that group is made along with them.
    if (!_members.empty()) {
        project["masters"]["workingHourGroups"] = {{{"name", "Team"}}};
        project["assets"] = {{"agents", _agents}, {"members", _members}};
    }
    if (!_transports.empty())
        project["transportActivities"] = _transports;
    if (!_lots.empty())
        SetPlan(project, _lots);
    return project;
}

int FactoryDrawing::stationIndex(const std::string& name) const
{
    for (std::size_t k = 0; k < _stations.size(); ++k)
        if (_stations[k]["name"] == name)
            return static_cast<int>(k);
    throw std::invalid_argument("The drawing has no station " + name);
}

// Stations are referred to by layout and place in the list: the second station of "Bench shop" is
// "Bench shop:1".
std::string FactoryDrawing::stationRef(const std::string& name) const
{
    return _layoutName + ":" + std::to_string(stationIndex(name));
}

// The first match over all flows wins, so process names have to differ across the whole drawing
// and not just within a flow.
std::string FactoryDrawing::processRef(const std::string& name) const
{
    for (const FactoryDrawing::DrawnFlow& flow : _flows)
        for (std::size_t k = 0; k < flow.Steps.size(); ++k)
            if (flow.Steps[k].Process["name"] == name)
                return flow.Name + ":" + std::to_string(k);
    throw std::invalid_argument("The drawing has no process " + name);
}

nlohmann::json FactoryDrawing::activity(const std::string& process, const std::string& station,
                                        std::optional<double> seconds) const
{
    nlohmann::json made = {{"station", stationRef(station)}, {"process", processRef(process)}};
    // Without seconds the key is left out altogether, rather than written as zero.
    if (seconds)
        made["worktime"] = *seconds;
    return made;
}

nlohmann::json ToolingAct(models::ToolingCondition condition, models::ToolingOperation operation, int tooling,
                          int quantity)
{
    return {{"condition", static_cast<int>(condition)},
            {"tooling", tooling},
            {"quantity", quantity},
            {"operation", static_cast<int>(operation)}};
}

FactoryDrawing BoardsDownTheAisle(const std::string& name)
{
    // Each dock has a single port with a two-way lane to `end`. The ends are written by index, so
    // "Shop:1:0" holds only while the drill is the second station drawn and the layout is called
    // "Shop".
    const auto dockAt = [](double x, const char* dock, const char* lane, const char* end) {
        return nlohmann::json{
            {"x", x},
            {"h", 2},
            {"v", 2},
            {"ports",
             {{{"name", dock}, {"x", 1}, {"y", 2}, {"arcs", {{{"name", lane}, {"dest", end}, {"twoway", true}}}}}}}};
    };
    FactoryDrawing drawing(name, "Shop");
    drawing.Station("Panel saw", dockAt(0, "Saw dock", "Aisle", "Shop:1:0"))
        .Station("Drill", dockAt(20, "Drill dock", "Aisle's end", "Shop::0"))
        .Flow("Shelf flow", "Shelf")
        .Step("Saw board", "Panel saw", 13)
        .Step("Drill board", "Drill", 37)
        .Layout({{"size", "30,10"}, {"nodes", {{{"name", "Aisle end"}, {"x", 28}, {"y", 2}}}}})
        .Plan({{"Shelf", 4}});
    return drawing;
}

} // namespace quorvik::engine::proof
