// Writes random factories to project folders, so that two builds of quorvik-sim can run the same ones side by side.
//
// Usage: random_factories [--batch-per-order] FOLDER FIRST COUNT
//
// Factory n goes to FOLDER/factory-n/project.json. Besides the factories that the engine's own tests draw, every
// other one is routed: a step that two or three stations can do, some of them chosen by priority, components fed from
// side processes, and orders split into lots, released later, or charged to a station. The same n always writes the
// same factory.
//
// With --batch-per-order each order is worked as one batch, and some steps take a time that grows with the order's
// lot. The option draws from numbers of its own, so that factory n is otherwise the one drawn without it.

#include "models/document/assets/agent_model.h"
#include "models/document/assets/agent_model_catalogue.h"
#include "models/document/document.h"
#include "random_factory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string_view>

namespace quorvik {
namespace {

class Draw
{
public:
    explicit Draw(std::uint64_t seed) : _engine(seed) {}

    int Below(int bound) { return static_cast<int>(_engine() % static_cast<std::uint64_t>(bound)); }
    bool OneIn(int chances) { return Below(chances) == 0; }

private:
    std::mt19937_64 _engine;
};

constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;

Ref<models::AgentProperty> cell(const std::string& type, const std::string& name, const std::string& value)
{
    const auto property = MakeRef<models::AgentProperty>();
    property->Type = type;
    property->Name = name;
    property->Value = value;
    return property;
}

/// Gives each station of `stations` a port and lets a selection agent send parts to them by priority, first first.
void chooseByPriority(test::FactoryBuilder& factory, const std::string& name, const List<std::string>& stations)
{
    List<Ref<models::AgentUnit>> units;
    int priority = 1;
    for (const std::string& station : stations) {
        const std::string port = station + " in";
        factory.Port(station, port, 0, 1);
        const auto made = MakeRef<models::AgentUnit>();
        made->SetName("SET_PRIORITY_UNIT");
        made->SetTarget(&factory.PointNamed(port));
        made->SetProperties(List{cell("INT", "PRIORITY", std::to_string(priority++))});
        units.push_back(made);
    }
    factory.Member(name, 1, "Select_Condition_Set_Agent");
    models::Agent& agent = *factory.MemberNamed(name).Agent();
    agent.SetProperties(List{cell("STRING", "DEFAULT_SELECT_CONDITION", "PRTY")});
    agent.SetUnits(std::move(units));
}

/// One or two products whose steps may be done at several stations, some fed with components.
test::FactoryBuilder routedFactory(std::uint64_t seed)
{
    Draw draw(seed);
    test::FactoryBuilder factory("Routed");
    const int products = 1 + draw.Below(2);
    const bool hasOperator = draw.OneIn(2);
    if (hasOperator)
        factory.Member("Operator", 1 + draw.Below(2));
    for (int product = 0; product < products; ++product) {
        const std::string name = "P" + std::to_string(product + 1);
        factory.Product(name);
        const int steps = 1 + draw.Below(3);
        std::string previous;
        for (int step = 0; step < steps; ++step) {
            const std::string prefix = "M" + std::to_string(product + 1) + std::to_string(step + 1);
            const std::string process = name + "-op" + std::to_string(step + 1);
            factory.Step(process, prefix + "a", 1 + draw.Below(30));
            List<std::string> stations{prefix + "a"};
            for (int more = draw.Below(3); more > 0; --more) {
                stations.push_back(prefix + static_cast<char>('a' + stations.Count()));
                factory.AlsoAt(stations.back(), 1 + draw.Below(40));
            }
            if (draw.OneIn(3))
                factory.FedBy(process + "-feed", prefix + "f", 1 + draw.Below(10), 1 + draw.Below(3));
            if (stations.Count() > 1 && draw.OneIn(2))
                chooseByPriority(factory, "Dispatch " + process, stations);
            if (hasOperator && draw.OneIn(3))
                factory.Assign("Operator", process);
            if (!previous.empty() && draw.OneIn(2))
                factory.Transport(previous, process, draw.Below(15), "");
            for (const std::string& station : stations)
                if (draw.OneIn(3))
                    factory.Buffers(station, 1 + draw.Below(3), draw.OneIn(2) ? std::nullopt : std::optional(1));
            previous = process;
        }
        factory.Order(name, 1 + draw.Below(12));
    }
    return factory;
}

/// Splits orders into lots, releases some later and charges some to a station that does their product's first step.
void reorder(test::FactoryBuilder& factory, std::uint64_t seed)
{
    Draw draw(seed ^ 0x5DEECE66DULL);
    models::Project& project = *factory.Build();
    auto& orders = factory.Plan().Orders();
    const List<Ref<models::Order>> given(orders.begin(), orders.end());
    for (const Ref<models::Order>& order : given) {
        const int quantity = order->Lotsize();
        if (quantity > 1 && draw.OneIn(2)) {
            const int lot = 1 + draw.Below(quantity);
            order->SetLotsize(lot);
            for (int left = quantity - lot; left > 0; left -= lot) {
                const auto next = orders.AddNew(*order->Product());
                next->SetLotsize(std::min(lot, left));
                if (draw.OneIn(2))
                    next->SetDaytime(draw.Below(600) * TICKS_PER_SECOND);
            }
        }
        if (draw.OneIn(3))
            order->SetDaytime(draw.Below(300) * TICKS_PER_SECOND);
        if (draw.OneIn(5))
            order->SetDeliveryTime(60.0 * (1 + draw.Below(30)));
    }
    for (const Ref<models::Order>& order : orders) {
        if (!draw.OneIn(5))
            continue;
        // The processes of a product are named after it.
        const std::string product = order->Product()->Name().value() + "-";
        for (const auto& activity : project.StationActivities())
            if (activity->Process() && activity->Process()->Name().value_or("").starts_with(product)) {
                order->SetProcess(activity->Process());
                order->SetStation(activity->Station());
                break;
            }
    }
}

/// Lets each order be worked as one batch and gives some steps a work time by a formula over the lot size, the
/// step's own time per piece or per group of pieces begun.
void batchPerOrder(test::FactoryBuilder& factory, std::uint64_t seed)
{
    Draw draw(seed ^ 0xB47C4E5ULL);
    models::Project& project = *factory.Build();
    const std::string directive = "$$BATCH_PROCESSING_FOR_EACH_ORDER";
    project.SetDesc(project.Desc() ? project.Desc().value() + "\n" + directive : directive);
    for (const auto& activity : project.StationActivities()) {
        if (!activity->Process() || !draw.OneIn(2))
            continue;
        const int seconds = 1 + draw.Below(30);
        switch (draw.Below(3)) {
        case 0:
            activity->SetFormula("$LOTSIZE * " + std::to_string(seconds));
            break;
        case 1:
            activity->SetFormula("MATH.CEILING($LOTSIZE / " + std::to_string(2 + draw.Below(3)) + ") * " +
                                 std::to_string(seconds));
            break;
        default:
            activity->SetFormula(std::to_string(seconds) + " + $LOTSIZE * " + std::to_string(1 + draw.Below(5)));
            break;
        }
    }
}

} // namespace
} // namespace quorvik

int main(int argc, char** argv)
{
    using namespace quorvik;
    const bool isBatchPerOrder = argc == 5 && std::string_view(argv[1]) == "--batch-per-order";
    if (argc != 4 && !isBatchPerOrder) {
        std::cerr << "usage: random_factories [--batch-per-order] FOLDER FIRST COUNT\n";
        return 2;
    }
    char** const given = argv + (isBatchPerOrder ? 2 : 1);
    const std::filesystem::path folder = given[0];
    const std::uint64_t first = std::strtoull(given[1], nullptr, 10);
    const std::uint64_t count = std::strtoull(given[2], nullptr, 10);
    models::AgentModel::SetItems(models::LoadAgentModelCatalogue(models::DefaultAgentModelCataloguePath()));
    for (std::uint64_t number = first; number < first + count; ++number) {
        test::FactoryBuilder factory =
            number % 2 == 0 ? engine::proof::RandomFactory(number).Factory : routedFactory(number);
        if (number % 3 != 0)
            reorder(factory, number);
        if (isBatchPerOrder)
            batchPerOrder(factory, number);
        const Ref<models::Project> project = factory.Build();
        const std::filesystem::path place = folder / ("factory-" + std::to_string(number));
        std::filesystem::create_directories(place);
        std::ofstream(place / "project.json") << project->SerializeToJson(false, false, false);
    }
    return 0;
}
