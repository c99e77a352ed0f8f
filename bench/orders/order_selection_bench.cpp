// Times the order book with many orders of lot size 1. The cost of one selection must not grow with their number.
//
// The orders are bound in turn to two stations, of which one works twice as fast. It therefore has ever more open
// orders of the other, and finished ones of its own, behind it.

#include "../support/timing.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/model/cpn_model.h"

#include <fmt/format.h>

namespace quorvik::engine {
namespace {

constexpr int PROCESS_COUNT = 10;

Ptr<Station> addStation(CpnModel& model, Symbol id)
{
    const Ptr<WorkStation> station = model.Make<WorkStation>(id, id, id, id, -1, -1, -1, 1, 0, 0, 1, 1, "", "", model);
    model.WorkStations().Add(id, station);
    return station;
}

/// A chain of processes that pass one part along.
List<Symbol> enterProduct(BRBOM& bom, Symbol name, int goal)
{
    List<Symbol> ids;
    for (int i = 0; i < PROCESS_COUNT; ++i)
        ids.emplace_back(std::to_string(i));

    bom.EntryMasterProduct(name, goal, 0, false, false);
    for (int i = 0; i < PROCESS_COUNT; ++i) {
        const bool isLast = i == PROCESS_COUNT - 1;
        const Symbol next = isLast ? ""_sym : ids[i + 1];
        ProcessDefinition process{.Id = ids[i], .NextProcIds = {next}, .ProductName = name};
        process.Outputs.push_back(MakeRef<Part>(name, name, 1, next, isLast));
        if (i > 0)
            process.Inputs.emplace_back(MakeRef<Part>(name, name, 1, ids[i], false))->AddOutProcess(ids[i - 1], 1);
        bom.EntryPbom(process);
    }
    bom.EntryProcessList({}, {{name, ids}});
    bom.ConnectProcessFlow();
    return ids;
}

/// Works off all orders of the process and tells how many selections that took.
int workOff(const BRBOM& bom, Symbol processId, const List<Ptr<Station>>& turns)
{
    int selections = 0;
    for (bool isWorkLeft = true; isWorkLeft;) {
        isWorkLeft = false;
        for (const Ptr<Station>& station : turns) {
            ++selections;
            if (const auto order = bom.GetPrdInstruction(bom.GetPlanNextTargetOrderIndex(processId, station))) {
                order->AddProcOutputCount(processId, 1, bom.GetProcessOutputs(processId));
                isWorkLeft = true;
            }
        }
    }
    return selections;
}

void measure(int goal)
{
    CpnModel model{ModelSettings{}};
    const Ptr<Station> fast = addStation(model, "fast"_sym);
    const Ptr<Station> slow = addStation(model, "slow"_sym);
    BRBOM& bom = model.EngineeringBom();
    const List<Symbol> processIds = enterProduct(bom, "P"_sym, goal);
    for (const Ptr<Station>& station : {fast, slow})
        bom.EntryPlan("P"_sym, 1, 0, {}, {}, false)->SetChargeStations(processIds.front(), station);

    const double preparing = bench::SecondsFor([&] {
        bom.CreateProductPlan();
        bom.PrepairPlan();
    });
    Ref<BRBOM> copy;
    const double copying = bench::SecondsFor([&] { copy = bom.Clone(model); });
    int selections = 0;
    const double selecting = bench::SecondsFor([&] {
        for (const Symbol processId : processIds)
            selections += workOff(*copy, processId, {fast, fast, slow});
    });
    fmt::print("{:>7} orders: prepared in {:.0f} ms, copied in {:.0f} ms, {:.0f} ns to select and credit one\n", goal,
               preparing * 1e3, copying * 1e3, selecting / selections * 1e9);
}

} // namespace
} // namespace quorvik::engine

int main()
{
    for (const int goal : {1'000, 10'000, 100'000})
        quorvik::engine::measure(goal);
}
