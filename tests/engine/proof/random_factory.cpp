#include "random_factory.h"

#include "models/document/document.h"

#include <fmt/format.h>

#include <random>

namespace quorvik::engine::proof {
namespace {

/// Draws small whole numbers from the seed; the standard distributions differ between libraries.
class Draw
{
public:
    explicit Draw(std::uint64_t seed) : _engine(seed) {}

    int Below(int bound) { return static_cast<int>(_engine() % static_cast<std::uint64_t>(bound)); }
    bool OneIn(int chances) { return Below(chances) == 0; }

private:
    std::mt19937_64 _engine;
};

DateTime onFirstDay(int hour)
{
    return DateTime(1, 1, 1, hour, 0);
}

/// The day shift of 8:00 to 12:00 and 13:00 to 17:00, made once.
models::WorkingHourGroup& dayShift(models::Project& project)
{
    if (const auto known = models::FindByName(project.Masters().WorkingHourGroups(), "Day shift"))
        return *known;
    models::Worktime& day = *project.Masters().Worktimes().AddNew("Day");
    for (const auto& [from, to] : {std::pair{8, 12}, std::pair{13, 17}}) {
        const auto time = day.Times().AddNew();
        time->SetBegin(onFirstDay(from));
        time->SetEnd(onFirstDay(to));
    }
    models::WorkingHourGroup& team = *project.Masters().WorkingHourGroups().AddNew("Day shift");
    team.SetWorktime(&day);
    return team;
}

std::optional<int> bufferSize(Draw& draw)
{
    return draw.OneIn(3) ? std::nullopt : std::optional<int>(1 + draw.Below(3));
}

Ref<models::AgentProperty> cell(const std::string& type, const std::string& name, const std::string& value)
{
    const auto property = MakeRef<models::AgentProperty>();
    property->Type = type;
    property->Name = name;
    property->Value = value;
    return property;
}

Ref<models::AgentTable> table(const std::string& name, List<List<Ref<models::AgentProperty>>> rows)
{
    const auto made = MakeRef<models::AgentTable>();
    made->Name = name;
    made->Rows = std::move(rows);
    return made;
}

Ref<models::AgentUnit> unit(const std::string& name, models::PathPoint& target,
                            models::OptionalArray<Ref<models::AgentTable>> tables = std::nullopt)
{
    const auto made = MakeRef<models::AgentUnit>();
    made->SetName(name);
    made->SetTarget(&target);
    made->SetTables(std::move(tables));
    return made;
}

/// The vehicles that may take over a move between two steps, each on a way of its own between the two stations.
enum class Vehicle
{
    AgvOnCall,
    TimetabledAgv,
    AccumulatingBelt,
};

const char* nameOf(Vehicle vehicle)
{
    switch (vehicle) {
    case Vehicle::AgvOnCall:
        return "agv";
    case Vehicle::TimetabledAgv:
        return "timetabled agv";
    case Vehicle::AccumulatingBelt:
        return "belt";
    }
    return "";
}

/// Lays a way from the dock of `from`'s station to that of `to`'s and lets a vehicle of its own make the move: a
/// vehicle goes round a loop by its parking bay, a belt runs straight from dock to dock. A station whose step both
/// receives its part by a vehicle and sends it on by another has two docks, named apart by their ends.
void addVehicle(test::FactoryBuilder& factory, Vehicle vehicle, const std::string& from, const std::string& to)
{
    const std::string out = from + "-out-dock";
    const std::string in = to + "-in-dock";
    const models::Station& start = *factory.ActivityOf(from).Station();
    factory.Port(start.Name().value(), out, start.H(), 1)
        .Port(factory.ActivityOf(to).Station()->Name().value(), in, 0, 1);
    const std::string member = "Vehicle " + from;
    if (vehicle == Vehicle::AccumulatingBelt) {
        factory.Path({out, in}).Member(member, 1, "ConveyorAsyncFifo");
        models::Agent& belt = *factory.MemberNamed(member).Agent();
        belt.SetOperationArea(List<Ref<models::Arc>>{factory.PointNamed(out).Arcs().front()});
        belt.SetProperties(List{cell("DOUBLE", "Pitch", "1"), cell("DOUBLE", "Speed", "1")});
        const auto end = [&](const std::string& dock, const char* what) {
            return unit("LOAD/UNLOAD_UNIT", factory.PointNamed(dock),
                        List{table("LU", {{cell("STRING", "LoadUnload", what), cell("STRING", "PartId", from + "-out"),
                                           cell("DOUBLE", "Worktime", "0")}})});
        };
        belt.SetUnits(List{end(out, "LOAD"), end(in, "UNLOAD")});
    } else {
        const std::string park = "Bay " + from;
        factory.Node(park, start.X() + start.H() + 2, 5).Path({out, in, park, out});
        factory.Member(member, 1, vehicle == Vehicle::AgvOnCall ? "AGV_Unscheduled" : "AGV_Scheduled");
        models::Agent& agv = *factory.MemberNamed(member).Agent();
        agv.SetOperationArea(List<Ref<models::Arc>>{factory.PointNamed(out).Arcs().front(),
                                                    factory.PointNamed(in).Arcs().front(),
                                                    factory.PointNamed(park).Arcs().front()});
        agv.SetProperties(List{cell("DOUBLE", "Length", "1"), cell("DOUBLE", "Width", "1"),
                               cell("DOUBLE", "Speed", "2"), cell("INTEGER", "MaxLoadage", "2")});
        agv.SetUnits(List{unit("WAIT_UNIT", factory.PointNamed(park))});
        if (vehicle == Vehicle::TimetabledAgv) {
            // A departure every ten minutes of the day, so that no part waits for a day that the run never reaches.
            List<List<Ref<models::AgentProperty>>> departures;
            for (int minute = 10; minute < 24 * 60; minute += 10)
                departures.push_back({cell("STRING", "Time", fmt::format("{}:{:02}:00", minute / 60, minute % 60))});
            agv.SetTables(List{table("TransportTable", std::move(departures))});
        }
    }
    factory.Transport(from, to, std::nullopt, member);
}

/// Lets consumers use the product between its first and its last step: a life-cycle agent hands it out at the first
/// step's dock to one of its free consumers, the middle step lasts as long as the consumer's usage time, and the dock
/// of the middle step ends the use and frees the consumer.
void addConsumers(test::FactoryBuilder& factory, const List<std::string>& processes, int consumers, int usage)
{
    const std::string out = processes[0] + "-dock";
    const std::string back = processes[1] + "-dock";
    for (const auto& [process, dock] : {std::pair{processes[0], out}, std::pair{processes[1], back}}) {
        const models::Station& station = *factory.ActivityOf(process).Station();
        factory.Port(station.Name().value(), dock, station.H(), 1);
    }
    // Both docks start an arc, so that the run places neither of them anew.
    const std::string member = "Life cycle " + processes[0];
    factory.Path({out, back, out}).Member(member, 1, "LCS_VC2_AGENT");
    models::Agent& agent = *factory.MemberNamed(member).Agent();
    agent.SetTables(
        List{table("CONSUMER_MASTER",
                   {{cell("STRING", "ID", "Users"), cell("STRING", "DISTRIBUTION", "UNIFORM"),
                     cell("INTEGER", "NUMBER_OF_CONSUMERS", std::to_string(consumers)),
                     cell("DOUBLE", "USAGE_TIME", std::to_string(usage)),
                     cell("DOUBLE", "VARIATION_IN_USAGE_TIME", "0"), cell("BOOL", "REQUIRED_UPATE", "false")}})});
    const auto handOut = unit("SELECT_PRODUCT_UNIT", factory.PointNamed(out));
    handOut->SetProperties(List{cell("STRING", "CONSUMER_ID", "Users")});
    agent.SetUnits(List{handOut, unit("UPDATE_STATUS_UNIT", factory.PointNamed(back))});
    factory.Transport(processes[0], processes[1], std::nullopt, member);
    factory.Transport(processes[1], processes[2], std::nullopt, member);
}
} // namespace

RandomFactory::RandomFactory(std::uint64_t seed)
{
    Draw draw(seed);
    // Vehicles are drawn apart, so that the factories drawn before there were vehicles stay as they were.
    Draw vehicles(seed + 0x9E3779B97F4A7C15ULL);
    const Ref<models::Project> project = Factory.Build();
    const int products = 1 + draw.Below(2);
    const bool hasOperator = draw.OneIn(2);
    const bool hasCarrier = draw.OneIn(2);
    if (hasOperator)
        Factory.Member("Operator", 1 + draw.Below(2));
    if (hasCarrier)
        Factory.Member("Carrier");

    List<std::string> stations;
    bool hasVehicle = false;
    for (int product = 0; product < products; ++product) {
        const std::string name = "P" + std::to_string(product + 1);
        Factory.Product(name);
        Description += name + ":";
        const int steps = 1 + draw.Below(3);
        const bool usedByConsumers = steps == 3 && vehicles.OneIn(3);
        List<std::string> processes;
        for (int step = 0; step < steps; ++step) {
            // Each product has stations of its own, so that no product waits for itself in a circle.
            const std::string station = "M" + std::to_string(product + 1) + std::to_string(step + 1);
            // A process whose name ends so lasts as long as its part's consumer uses it.
            const std::string use = usedByConsumers && step == 1 ? ".USE" : "";
            const std::string process = name + "-op" + std::to_string(step + 1) + use;
            const double seconds = 1 + draw.Below(30);
            Factory.Step(process, station, seconds);
            Description += " " + process + "@" + station + "=" + std::to_string(static_cast<int>(seconds));
            stations.push_back(station);
            processes.push_back(process);
            if (hasOperator && draw.OneIn(3)) {
                Factory.Assign("Operator", process);
                Description += "+op";
            }
        }
        for (int step = 1; step < processes.Count(); ++step) {
            if (!draw.OneIn(2))
                continue;
            const std::optional<double> seconds = draw.OneIn(4) ? std::nullopt : std::optional<double>(draw.Below(20));
            const bool carried = hasCarrier && draw.OneIn(2);
            if (usedByConsumers)
                continue;
            if (vehicles.OneIn(3)) {
                const auto vehicle = static_cast<Vehicle>(vehicles.Below(3));
                addVehicle(Factory, vehicle, processes[step - 1], processes[step]);
                hasVehicle = true;
                Description += std::string(" by ") + nameOf(vehicle);
                continue;
            }
            Factory.Transport(processes[step - 1], processes[step], seconds, carried ? "Carrier" : "");
            Description += carried ? " carried" : " moved";
        }
        if (usedByConsumers) {
            const int consumers = 1 + vehicles.Below(3);
            const int usage = 10 + vehicles.Below(100);
            addConsumers(Factory, processes, consumers, usage);
            Description += " used by " + std::to_string(consumers) + " for " + std::to_string(usage);
        }
        const int quantity = 1 + draw.Below(8);
        Factory.Order(name, quantity);
        Ordered += quantity;
        Description += " x" + std::to_string(quantity) + ";";
    }
    for (const std::string& station : stations) {
        if (draw.OneIn(2)) {
            const std::optional<int> input = bufferSize(draw);
            Factory.Buffers(station, input, bufferSize(draw));
            Description += " " + station + "[buffers]";
        }
        // Vehicles report where they are every second, which over the night before a day shift makes results of
        // many megabytes: their factories work around the clock.
        if (draw.OneIn(4) && !hasVehicle) {
            Factory.StationNamed(station).SetWorkingHourGroup(&dayShift(*project));
            Description += " " + station + "[day shift]";
        }
        if (draw.OneIn(4)) {
            const int between = 100 + draw.Below(900);
            const int repair = 5 + draw.Below(100);
            const bool random = draw.OneIn(2);
            Factory.StationNamed(station).SetMTBF((random ? "EXP:" : "") + std::to_string(between) +
                                                  (random ? ":0" : ""));
            Factory.StationNamed(station).SetMTTR(std::to_string(repair));
            Description += " " + station + "[fails]";
        }
    }
    Factory.Seed(1 + draw.Below(1000));
}

} // namespace quorvik::engine::proof
