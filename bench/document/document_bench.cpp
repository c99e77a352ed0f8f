// Times loading, writing and hashing a large project. Each must grow in step with the project, so doubling the
// number of stations and processes should roughly double every figure.

#include "../support/timing.h"
#include "support/factory_builder.h"

#include <fmt/format.h>

#include <string>

namespace quorvik {
namespace {

constexpr int FLOW_LENGTH = 100;

/// Flows of a hundred steps, each step at a station of its own with one port, so that every process has a
/// station, an activity and a part that the next step takes.
Ref<models::Project> factoryOf(int processCount)
{
    test::FactoryBuilder factory;
    for (int flow = 0; flow < processCount / FLOW_LENGTH; ++flow) {
        factory.Product(fmt::format("Product{}", flow));
        for (int step = 0; step < FLOW_LENGTH; ++step) {
            const std::string station = fmt::format("S{}-{}", flow, step);
            factory.Step(fmt::format("P{}-{}", flow, step), station, 10).Port(station, "In");
        }
        factory.Order(fmt::format("Product{}", flow), 10);
    }
    return factory.Build();
}

void measure(int count)
{
    const Ref<models::Project> project = factoryOf(count);
    std::string text;
    const double writing = bench::SecondsFor([&] { text = project->SerializeToJson(false, false, false); });
    Ref<models::Project> loaded;
    const double loading = bench::SecondsFor([&] { loaded = models::Project::Load(text); });
    const double hashing = bench::SecondsFor([&] { loaded->GetHashString(); });
    Ref<models::Project> variant;
    const double cloning = bench::SecondsFor([&] { variant = loaded->Clone(); });
    // One process renamed in the middle flow: the diff has to find the one flow that changed among equal ones.
    const auto& flows = variant->ProductionProcesses();
    flows[flows.Count() / 2]->Processes()[FLOW_LENGTH / 2]->SetName("Renamed");
    models::OptionalText patch;
    const double diffing = bench::SecondsFor([&] { patch = loaded->CreatePatchDoc(variant); });
    const double patching = bench::SecondsFor([&] { loaded->Patch(patch, true); });
    fmt::print("{:5} stations and processes, {:6} kB: write {:.3f} s, load {:.3f} s, hash {:.3f} s, clone {:.3f} s, "
               "diff {:.3f} s, patch {:.3f} s\n",
               count, text.size() / 1000, writing, loading, hashing, cloning, diffing, patching);
}

} // namespace
} // namespace quorvik

int main()
{
    for (const int count : {500, 1000, 2000, 4000})
        quorvik::measure(count);
}
