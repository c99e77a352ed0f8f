#include "random_factory.h"

#include "models/document/document.h"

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

} // namespace

RandomFactory::RandomFactory(std::uint64_t seed)
{
    Draw draw(seed);
    const Ref<models::Project> project = Factory.Build();
    const int products = 1 + draw.Below(2);
    const bool hasOperator = draw.OneIn(2);
    const bool hasCarrier = draw.OneIn(2);
    if (hasOperator)
        Factory.Member("Operator", 1 + draw.Below(2));
    if (hasCarrier)
        Factory.Member("Carrier");

    List<std::string> stations;
    for (int product = 0; product < products; ++product) {
        const std::string name = "P" + std::to_string(product + 1);
        Factory.Product(name);
        Description += name + ":";
        const int steps = 1 + draw.Below(3);
        List<std::string> processes;
        for (int step = 0; step < steps; ++step) {
            // Each product has stations of its own, so that no product waits for itself in a circle.
            const std::string station = "M" + std::to_string(product + 1) + std::to_string(step + 1);
            const std::string process = name + "-op" + std::to_string(step + 1);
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
            Factory.Transport(processes[step - 1], processes[step], seconds, carried ? "Carrier" : "");
            Description += carried ? " carried" : " moved";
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
        if (draw.OneIn(4)) {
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
