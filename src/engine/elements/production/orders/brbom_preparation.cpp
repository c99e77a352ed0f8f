// How the converter fills the bill of materials and the order book before a run.

#include "engine/elements/production/orders/brbom.h"

#include "base/cancellation.h"
#include "engine/elements/production/orders/input_plan.h"
#include "engine/elements/production/orders/prd_plan.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace quorvik::engine {
namespace {

using PartsOfProcess = const PartArray& (PBOM::*)(Symbol) const;

/// More lots than the plan of any factory holds; goals that need more are a slip, and their plan would take so long
/// to build that a cancellation could not stop it. A million pieces made one at a time, a load that is measured, is
/// still plannable.
constexpr std::int64_t MOST_LOTS_IN_A_PLAN = 1'000'000;

/// Refuses goals that need more lots than can be planned, even when each lot is the largest its product is given.
void requirePlannableGoals(const SlotMap<Symbol, int>& goals, const List<Ref<PrdInstruction>>& patterns)
{
    // A 64-bit sum, because the goals of all products are added up here and goal plus lot size
    // could already overflow an int.
    std::int64_t fewestLots = 0;
    for (const auto& [name, goal] : goals) {
        int largest = 0;
        for (const Ref<PrdInstruction>& pattern : patterns)
            if (pattern->ProductName() == name)
                largest = std::max(largest, pattern->InputSize());
        // Skipping these keeps the division below from dividing by zero. CreateProductPlan books
        // no lots for such products anyway.
        if (largest < 1 || goal < 1)
            continue;
        // Division rounded up: a goal of 10 with a largest lot of 4 gives (10 + 4 - 1) / 4 = 3
        // lots.
        fewestLots += (std::int64_t(goal) + largest - 1) / largest;
        if (fewestLots > MOST_LOTS_IN_A_PLAN)
            throw Error(
                fmt::format("The goal of {} pieces of {} would take the plan to {} lots or more; at most {} can be.",
                            goal, name.Text(), fewestLots, MOST_LOTS_IN_A_PLAN));
    }
}

/// The products whose orders, booked once more each, cover what is left of their goals: this round is their last.
SlotSet<Symbol> productsCoveredInOneRound(const List<Ref<PrdInstruction>>& patterns,
                                          const SlotMap<Symbol, int>& uncovered)
{
    // The lots of all patterns of a product count together: patterns of 3 and 5 make 8 pieces a
    // round, which covers 8 pieces left but not 9.
    SlotMap<Symbol, std::int64_t> pieces;
    for (const Ref<PrdInstruction>& pattern : patterns)
        pieces.GetOrAdd(pattern->ProductName()) += pattern->InputSize();
    SlotSet<Symbol> covered;
    for (const auto& [name, count] : pieces) {
        if (count >= uncovered.ValueOr(name, 0))
            covered.Add(name);
    }
    return covered;
}

// The set drops parts that several processes or sides share, and sorting makes the result
// independent of the order in which they were met. A station without related processes gives an
// empty list.
List<Symbol> sortedPartIds(const PBOM& pbom, Ptr<Station> station, std::initializer_list<PartsOfProcess> sides)
{
    SlotSet<Symbol> partIds;
    if (const Ptr<const List<Symbol>> processIds = pbom.InquireRelatedProcesses(station)) {
        for (const Symbol processId : *processIds) {
            for (const PartsOfProcess side : sides) {
                for (const Ref<Part>& part : (pbom.*side)(processId))
                    partIds.Add(part->Id);
            }
        }
    }
    List<Symbol> sorted = partIds.ToList();
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// Adds the source's stations process by process. A copy built from the terms of an order needs
// this, since createChargeStations keeps only stations that the order itself reports as in charge.
void copyChargeStations(const PrdInstruction& source, PrdInstruction& target)
{
    for (const auto& [processId, stations] : source.TargetStations()) {
        for (const Ptr<Station>& station : *stations)
            target.SetChargeStations(processId, station);
    }
}

} // namespace

void BRBOM::EntryMasterProduct(Symbol name, int goal, int finishedCount, bool isRush, bool hasShipping)
{
    _pbom->InsertMasterProduct(name, goal, finishedCount, isRush);
    if (hasShipping)
        _plan->CreateShipping(name);
}

void BRBOM::EntryIncPbom(Symbol id, Ref<Placement> placement, Ref<Part> tooling, PartStatusCode partStatus,
                         StartupCode startCode, std::optional<int> conditionValue, OperateCode operation,
                         Symbol parentProcessId)
{
    _pbom->InsertIncidentalProcess(id, std::move(placement), std::move(tooling), partStatus, startCode, conditionValue,
                                   operation, parentProcessId);
}

void BRBOM::RemoveFromBottomProcessIdsOfPbom(Symbol productName, Symbol processId)
{
    if (const Ptr<Product> product = GetProduct(productName))
        product->RemoveFromBottomProcessIds(processId);
}

// Has to run before EntryPlan, which books nothing for a product whose process list is still
// empty. Stations must be present; products that are not found are passed over.
void BRBOM::EntryProcessList(const SlotMap<Ptr<Station>, List<Symbol>>& processesOfStations,
                             const SlotMap<Symbol, List<Symbol>>& processesOfProducts)
{
    for (const auto& [station, processIds] : processesOfStations)
        _pbom->InsertStationProcessIds(*station, processIds);
    for (const auto& [productName, processIds] : processesOfProducts) {
        if (const Ptr<Product> product = GetProduct(productName))
            product->SetProcessIds(processIds);
    }
}

// The product must exist. Returns null, and books nothing, for a product without a goal or
// processes or for a lot below one piece.
Ref<PrdInstruction> BRBOM::EntryPlan(Symbol productName, int lotSize, int level, std::optional<double> inputTime,
                                     std::optional<double> deliveryTime, bool isLot)
{
    Product& product = *GetProduct(productName);
    // No number of empty lots would ever cover the goal.
    if (product.TargetProduction() <= 0 || product.ProcessIds().IsEmpty() || lotSize < 1)
        return nullptr;

    // A lot is named after the number of orders already in the plan, so the first is "0"; orders
    // that are not lots share the id "ANY".
    const Ref<PrdInstruction> order =
        createPrdInstruction({.OrderId = isLot ? Symbol(std::to_string(_plan->PrdInstructions().Count())) : "ANY"_sym,
                              .Product = product,
                              .InputSize = lotSize,
                              .Level = level,
                              .InputTime = inputTime,
                              .DeliveryTime = deliveryTime,
                              .IsLot = isLot});
    _plan->InsertLotPlan(order);
    product.CreateOrderList();
    return order;
}

Ref<PrdInstruction> BRBOM::createPrdInstruction(OrderTerms terms)
{
    // Refers to the product itself, not to the terms, so it stays usable after the terms are moved
    // into the order.
    const Product& product = *terms.Product;
    OrderCredits& blank = _blankCredits.GetOrAdd(product.Name());
    Ref<PrdInstruction> order = MakeRef<PrdInstruction>(std::move(terms), blank);
    for (const Symbol processId : product.ProcessIds())
        order->SetProcessId(processId, GetProcessOutputs(processId));
    // What this order ended up with becomes the starting point of the product's next order, so
    // outputs already entered need not be built up from nothing each time.
    blank = order->Credits();
    return order;
}

// Leaves out products without an order list. CreateProductPlan counts its copy of these goals down
// as it books lots.
SlotMap<Symbol, int> BRBOM::createProductGoalTable() const
{
    SlotMap<Symbol, int> goals;
    for (const auto& [name, product] : _pbom->Products()) {
        if (product->Orders())
            goals.Add(name, product->TargetProduction());
    }
    return goals;
}

// Books the entered orders round after round as patterns until each goal is covered. With a goal
// of 10 and one pattern of 4, two rounds book copies of 4 and leave 2; the third round covers the
// rest, so the pattern itself is booked, cut to 2. Without patterns or goals the plan stays as it
// is.
void BRBOM::CreateProductPlan(const std::stop_token& cancellation)
{
    SlotMap<Symbol, int> uncovered = createProductGoalTable();
    // The list is a copy but its orders are shared, so changing a pattern below changes the
    // entered order itself.
    List<Ref<PrdInstruction>> patterns = _plan->PrdInstructions();
    if (patterns.IsEmpty() || uncovered.IsEmpty())
        return;
    requirePlannableGoals(uncovered, patterns);

    // A product without a goal counts as covered. A lot below one piece is dropped too, as it
    // would never bring the goal down and the rounds would not end.
    const auto isSpent = [&](const Ref<PrdInstruction>& pattern) {
        return uncovered.ValueOr(pattern->ProductName(), 0) <= 0 || pattern->InputSize() < 1;
    };

    SlotMap<int, List<Ref<PrdInstruction>>> ordersByLevel;
    int createdCount = 0;
    for (; !patterns.IsEmpty(); patterns.RemoveIf(isSpent)) {
        // Worked out before any lot of the round is booked, because the loop below lowers the
        // goals it compares with.
        const SlotSet<Symbol> lastRound = productsCoveredInOneRound(patterns, uncovered);
        for (const Ref<PrdInstruction>& pattern : patterns) {
            ThrowIfCancelled(cancellation);
            // An earlier pattern of the same round may have covered the goal: with 3 pieces left
            // and two patterns of 4, the first is cut to 3 and the second is skipped.
            if (isSpent(pattern))
                continue;
            // The last lot is cut to the goal, unless it is one that the user has given an input time.
            int& goal = uncovered.At(pattern->ProductName());
            if (goal <= pattern->InputSize() && !pattern->InputTime())
                pattern->SetInputSize(goal);
            // May fall below zero when a lot with an input time is larger than what is left: 3
            // left and a lot of 4 gives -1, which isSpent treats as covered.
            goal -= pattern->InputSize();

            // Where this round covers the goal, no order of the product is booked again, so each is booked as it was
            // entered; one booked in a later round too is booked as copies, and only the first keeps its input time.
            if (lastRound.Contains(pattern->ProductName())) {
                // One counter serves all products and levels, so the indexes follow the sequence
                // of booking.
                pattern->SetOrderIndex(createdCount++);
                ordersByLevel.GetOrAdd(pattern->Level()).push_back(pattern);
                continue;
            }
            // The copy takes the pattern's full size: a round that does not cover the goal leaves
            // more than any of its lots, so nothing was cut above.
            const Ref<PrdInstruction> order = createPrdInstruction(pattern->Terms());
            copyChargeStations(*pattern, *order);
            order->SetOrderIndex(createdCount++);
            ordersByLevel.GetOrAdd(order->Level()).push_back(order);
            // Only after the copy has taken over the input time; later rounds then book without
            // one, and their last lot may be cut.
            pattern->ClearInputTime();
        }
    }
    _plan->UpdateInputOrder(ordersByLevel);
}

// Registers every order with its product, but works out lot requirements once for each pair of
// product and lot size: ten orders of 4 pieces of one product need a single calculation.
void BRBOM::PrepairPlan()
{
    SlotSet<std::pair<Symbol, int>> knownLots;
    for (const Ref<PrdInstruction>& order : _plan->PrdInstructions()) {
        _pbom->AddProductOrder(order->ProductName(), order->Position());
        if (knownLots.Add({order->ProductName(), order->InputSize()}))
            recordLotRequirements(*order->Product(), order->InputSize());
    }
    // Must follow the loop, since recordLotRequirements uses the same tables for single lots and
    // would leave its figures in them.
    _pbom->CalculateProductsRequirementCounts();
}

/// Borrows the tables of the bill of materials to work out what one lot needs.
void BRBOM::recordLotRequirements(const Product& product, int lotSize)
{
    // The loop below reads the output tables for this lot size, so both calls have to come before
    // it.
    _pbom->InitializeRequirements(product);
    _pbom->SetNodeRequirement(product, lotSize);
    for (const Symbol processId : product.ProcessIds()) {
        _plan->InsertPrdPlan(processId, MakeRef<PrdPlan>());
        _plan->InquireProductPlan(processId)->SetLotRequirement(lotSize, _pbom->InquireOutputInfoTable(processId));
    }
}

// Each name must belong to an existing product.
void BRBOM::RecalculateProductRequirementCounts(const List<Symbol>& productNames)
{
    for (const Symbol name : productNames)
        _pbom->CalculateProcessRequirementCounts(*GetProduct(name));
}

void BRBOM::SetPlanOutputedCounts(const SlotMap<Symbol, SlotSet<Symbol>>& processIds)
{
    for (const auto& [key, ids] : processIds) {
        for (const Symbol processId : ids) {
            if (const Ptr<const RequirementTable> outputs = _pbom->InquireOutputInfoTable(processId)) {
                // A fresh working copy for each process, so that nothing done to the pool reaches
                // the table in the bill of materials.
                RequirementTable pool = *outputs;
                _plan->SetOutputedCounts(processId, GetProcessOutputs(processId), pool);
            }
        }
    }
}

List<Symbol> BRBOM::CreateInputPartList(Ptr<Station> station) const
{
    return sortedPartIds(*_pbom, station, {&PBOM::InquireInputs, &PBOM::InquireCreateParts, &PBOM::InquireOutputs});
}

List<Symbol> BRBOM::CreateOutputPartList(Ptr<Station> station) const
{
    return sortedPartIds(*_pbom, station, {&PBOM::InquireOutputs});
}

// The number may be fractional, and is 0 for a process without a plan; callers take 0 as nothing
// to supply.
double BRBOM::CalcPlanRequireExecNumber(Symbol processId, int lotSize) const
{
    const Ptr<PrdPlan> plan = _plan->InquireProductPlan(processId);
    return plan ? plan->CountExecutions(lotSize, GetProcessOutputs(processId)) : 0;
}

// The order must have an input time. Returns null, leaving the bill of materials unchanged, if the
// process creates no parts, needs no executions or has no station in charge.
Ref<InputPlan> BRBOM::CreateInputPlan(const PrdInstruction& order, int orderIndex, Symbol processId)
{
    const PartArray& creates = GetProcessCreates(processId);
    if (creates.IsEmpty())
        return nullptr;
    Ref<InputPlan> plan = planRelease(processId, creates, order, orderIndex, order.InputTime().value());
    if (!plan || plan->Stations.IsEmpty())
        return nullptr;
    // Comes last because creates refers to the bill's own array; by now the plan holds its own
    // clones of the parts.
    _pbom->ChangeCreateToInputs(processId);
    return plan;
}

// Repeats an existing release for another order, taking process and parts from the pattern instead
// of the bill of materials. An order without an input time is released at 0, and the plan may have
// no stations.
Ref<InputPlan> BRBOM::CreateInputPlan(const InputPlan& pattern, const PrdInstruction& order, int orderIndex) const
{
    return planRelease(pattern.Process, pattern.Creates, order, orderIndex, order.InputTime().value_or(0.0));
}

Ref<InputPlan> BRBOM::planRelease(Symbol processId, const PartArray& parts, const PrdInstruction& order, int orderIndex,
                                  double time) const
{
    const double executions = CalcPlanRequireExecNumber(processId, order.InputSize());
    if (executions <= 0)
        return nullptr;
    return MakeRef<InputPlan>(time, processId, orderIndex, createChargeStations(order, processId), parts, executions);
}

List<Ptr<Station>> BRBOM::createChargeStations(const PrdInstruction& order, Symbol processId) const
{
    // Filters a copy, so the process keeps its full list of stations. The process must exist.
    List<Ptr<Station>> stations = _pbom->Item(processId)->RelatedStations();
    stations.RemoveIf([&](Ptr<Station> station) { return !order.IsChargeStation(processId, station); });
    return stations;
}

} // namespace quorvik::engine
