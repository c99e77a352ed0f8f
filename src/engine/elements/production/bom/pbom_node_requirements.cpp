// What is required of a process node, and what it has done so far.

#include "engine/elements/production/bom/pbom_node.h"

#include "base/rounding.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/support/collection_tools.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quorvik::engine {
namespace {

/// An output that misses its requirement by less counts as met.
constexpr double NEGLIGIBLE_REMAINDER = 0.001;

void keepLarger(std::optional<double>& largest, double candidate)
{
    // The first candidate stands in for the missing value, so the result is set even by a
    // candidate of 0. No value keeps meaning that no candidate came.
    largest = std::max(largest.value_or(candidate), candidate);
}

Symbol presentElementId(Symbol elementId)
{
    if (elementId.IsAbsent())
        throw ArgumentError("Executions are counted by element, but no element was named.");
    return elementId;
}

} // namespace

Ptr<const RequirementInfo> PbomNode::searchOutputInfo(Symbol nextProcessId, Symbol partId) const
{
    return Tools::GetDoubleKeyDictionaryValue(nextProcessId, partId, _outputInfo);
}

// The input table is keyed by part first and supplier second, the reverse of the parameters here;
// _outputInfo has the other process outside. HasRequiredTransport and RemainingTransport need this
// order to find all suppliers of a part with one lookup.
Ptr<const RequirementInfo> PbomNode::GetInputPartRequirementInfo(Symbol preProcessId, Symbol partId) const
{
    return Tools::GetDoubleKeyDictionaryValue(partId, preProcessId, _inputInfo);
}

Ptr<RequirementInfo> PbomNode::GetInputPartRequirementInfo(Symbol preProcessId, Symbol partId)
{
    return Tools::GetDoubleKeyDictionaryValue(partId, preProcessId, _inputInfo);
}

// An entry comes back only if its requirement is set and not negative; -1 stands in for an unset
// one and fails the same test. Callers can therefore read Requirement.value() without a check, but
// a requirement of 0 does pass, so a caller that divides by it must rule that out.
[[gnu::always_inline]] inline Ptr<const RequirementInfo> PbomNode::requiredOutput(const Part& part) const
{
    const Ptr<const RequirementInfo> info = GetOutputPartRequirementInfo(part.ProcessId, part.Id);
    return info && info->Requirement.value_or(-1) >= 0 ? info : nullptr;
}

// Only the requirements are cleared; the counts of pieces made or delivered stay.
void PbomNode::InitializeRequirements()
{
    _inputWatch.NoteChange();
    noteOutputChange();
    for (RequirementTable* table : {&_inputInfo, &_outputInfo}) {
        for (auto& [outerKey, entries] : *table) {
            for (auto& [innerKey, info] : entries)
                info.Requirement.reset();
        }
    }
}

void PbomNode::CalcBottomRequire(double count)
{
    for (const Ref<Part>& part : _outputParts) {
        if (part->IsFinal) {
            SetOutputPartRequirement(part->ProcessId, part->Id, count);
            return;
        }
    }
}

// Called on the supplier, with its consumer as receiver. The executions left to the receiver are
// turned into pieces: 10 pieces due at 4 per execution are 2.5 executions, and an input of 3 per
// execution then asks for 7.5, rounded up to 8. The same figure goes into the receiver's input
// table and this node's output requirement. The result tells the walk in PBOM whether to go
// further upstream.
bool PbomNode::CalcRequire(PbomNode& receiver)
{
    const std::optional<double> executions = receiver.GetMaximumRemainRequirement();
    if (_outputParts.IsEmpty() || !executions)
        return false;

    bool isRaised = false;
    for (const Ref<Part>& input : receiver._inputParts) {
        const double quantity = input->GetInPartQuantity(Id());
        if (quantity < 0)
            continue;
        // Pieces are rounded up on each edge; executions never are.
        const double pieces = TolerantCeiling(executions.value() * quantity);
        receiver.CreateInputTable(input->Id, Id(), pieces);
        // The compound assignment makes the call each time, so later inputs get their requirement
        // even after one was raised; a short-circuiting "or" would skip them.
        isRaised |= SetOutputPartRequirement(receiver.Id(), input->Id, pieces);
    }
    return isRaised;
}

bool PbomNode::CalcSubRequire(PbomNode& receiver)
{
    if (_outputParts.IsEmpty())
        return false;
    for (const Ref<Part>& input : receiver._inputParts) {
        if (input->GetInPartQuantity(Id()) < 0)
            continue;
        // The test is for a value being there, not for its size, so a requirement of 0 also ends
        // the search.
        if (GetOutputPartRequirement(receiver.Id(), input->Id))
            return true;
        receiver.CreateInputTable(input->Id, Id(), std::nullopt);
    }
    return false;
}

bool PbomNode::SetOutputPartRequirement(Symbol nextProcessId, Symbol partId, std::optional<double> requirement)
{
    const Ptr<RequirementInfo> info = GetOutputPartRequirementInfo(nextProcessId, partId);
    noteOutputChange();
    return info && info->Raise(requirement);
}

std::optional<double> PbomNode::GetOutputPartRequirement(Symbol nextProcessId, Symbol partId) const
{
    const Ptr<const RequirementInfo> info = GetOutputPartRequirementInfo(nextProcessId, partId);
    return info ? info->Requirement : std::nullopt;
}

std::optional<double> PbomNode::GetRequirement(Symbol /*partId*/) const
{
    std::optional<double> largest;
    for (const Ref<Part>& part : _outputParts) {
        if (const std::optional<double> requirement = GetOutputPartRequirement(part->ProcessId, part->Id))
            keepLarger(largest, requirement.value());
    }
    return largest;
}

// Counted in executions, unrounded, and set by the output that needs the most: with 10 required, 4
// made and 4 per execution, 1.5 remain. A surplus counts as 0, whereas no value means that nothing
// is required, which makes CalcRequire stop.
std::optional<double> PbomNode::GetMaximumRemainRequirement() const
{
    std::optional<double> executions;
    for (const Ref<Part>& part : _outputParts) {
        if (const Ptr<const RequirementInfo> info = requiredOutput(*part))
            keepLarger(executions, std::max(0.0, (info->Requirement.value() - info->ActualCount) / part->Quantity));
    }
    return executions;
}

double PbomNode::GetRemainRequirementRate() const
{
    // The rate is worked out again only after _outputChanges has moved, so code that writes a
    // requirement or count of an output has to call noteOutputChange, or an outdated rate and
    // completion would be returned.
    if (_keptRate.OutputChanges != _outputChanges)
        _keptRate = {.OutputChanges = _outputChanges, .Rate = remainRequirementRate()};
    return _keptRate.Rate;
}

// Gives the share of one execution that is still needed, at most 1, and the largest share wins: 2
// pieces left at 4 per execution give 0.5, 10 left give 1.
double PbomNode::remainRequirementRate() const
{
    double largest = 0;
    for (const Ref<Part>& part : _outputParts) {
        const Ptr<const RequirementInfo> info = requiredOutput(*part);
        if (!info || part->Quantity <= 0)
            continue;
        const double remainder = info->Requirement.value() - info->ActualCount;
        if (remainder >= NEGLIGIBLE_REMAINDER)
            largest = std::max(largest, std::min(remainder / part->Quantity, 1.0));
    }
    // With nothing left to make, the answer is a full execution, not 0.
    return largest > 0 ? largest : 1;
}

// Works from the given table alone; the node's own requirements and what it has made so far do not
// enter.
double PbomNode::GetMaximumRequirement(Ptr<const LotRequirements> requirements) const
{
    double executions = 0;
    if (!requirements)
        return executions;
    for (const Ref<Part>& part : _outputParts) {
        const auto pieces = Tools::GetDoubleKeyDictionaryValue(part->ProcessId, part->Id, *requirements);
        if (pieces && pieces->has_value())
            executions = std::max(executions, pieces->value() / part->Quantity);
    }
    return executions;
}

void PbomNode::SetExecuteCount(Symbol elementId, int count)
{
    const Symbol id = presentElementId(elementId);
    // The total grows while the last count is replaced: calls with 2 and then 3 leave 5 and 3.
    _execCounts.GetOrAdd(id) += count;
    _lastExecCounts.GetOrAdd(id) = count;
}

int PbomNode::GetExecuteCount(Symbol elementId) const
{
    return _execCounts.ValueOr(presentElementId(elementId), 0);
}

int PbomNode::GetLastExecuteCount(Symbol elementId) const
{
    return _lastExecCounts.ValueOr(presentElementId(elementId), 0);
}

int PbomNode::GetSumExecuteCount() const
{
    int sum = 0;
    for (const auto& [elementId, count] : _execCounts)
        sum += count;
    return sum;
}

void PbomNode::SetOutputCount(double rate, bool isBatch)
{
    for (const Ref<Part>& part : _outputParts)
        AddOutputedPartCount(part->ProcessId, part->Id, OutputCountOf(*part, rate, isBatch));
}

double PbomNode::OutputCountOf(const Part& part, double rate, bool isBatch)
{
    const double share = isBatch ? rate : std::min(rate, 1.0);
    return TolerantCeiling(part.Quantity * share);
}

void PbomNode::SetOutputCount(int count)
{
    // Passing true keeps the count from being capped at 1.
    SetOutputCount(count, true);
}

void PbomNode::AddOutputedPartCount(Symbol nextProcessId, Symbol partId, double count)
{
    if (const Ptr<RequirementInfo> info = GetOutputPartRequirementInfo(nextProcessId, partId))
        info->ActualCount += count;
    noteOutputChange();
}

void PbomNode::RemoveOutputedPartCount(Symbol nextProcessId, Symbol partId, double count)
{
    AddOutputedPartCount(nextProcessId, partId, -count);
}

double PbomNode::GetOutputedPartCount(Symbol nextProcessId, Symbol partId) const
{
    const Ptr<const RequirementInfo> info = GetOutputPartRequirementInfo(nextProcessId, partId);
    return info ? info->ActualCount : 0;
}

double PbomNode::GetInitialInvPartCount(Symbol nextProcessId, Symbol partId) const
{
    const Ptr<const RequirementInfo> info = GetOutputPartRequirementInfo(nextProcessId, partId);
    return info ? info->InitialInvCount : 0;
}

void PbomNode::InputInitialInvCounts()
{
    noteOutputChange();
    for (auto& [nextProcessId, entries] : _outputInfo) {
        for (auto& [partId, info] : entries)
            info.InputInitialInvCount();
    }
}

// Both figures are cut to whole pieces before subtracting: 7.2 in total with 2.5 from the initial
// inventory count as 7 - 2 = 5, where cutting the difference of 4.7 would give 4.
int PbomNode::CountSumOutputParts() const
{
    double sum = 0;
    for (const Ref<Part>& part : _outputParts) {
        if (const Ptr<const RequirementInfo> info = GetOutputPartRequirementInfo(part->ProcessId, part->Id))
            sum += std::trunc(info->ActualCount) - std::trunc(info->InitialInvCount);
    }
    return TruncateToInt(sum);
}

// The output furthest behind decides. The rate is not capped, so it can exceed 1.
std::optional<double> PbomNode::GetOutputRate() const
{
    std::optional<double> smallest;
    for (const Ref<Part>& part : _outputParts) {
        const Ptr<const RequirementInfo> info = requiredOutput(*part);
        if (!info || info->Requirement.value() == 0)
            continue;
        const double rate = info->ActualCount / info->Requirement.value();
        smallest = std::min(smallest.value_or(rate), rate);
    }
    return smallest;
}

bool PbomNode::workOutCompletion(int runningCount, bool countsReservedUnits) const
{
    double executionsToCome = std::max(runningCount, 0);
    if (countsReservedUnits) {
        for (const Ptr<WorkUnit>& unit : _reservedUnits)
            executionsToCome += unit->MayServeSetUpProcess(Id()) ? 1 : 0;
    }
    // Running executions and reserved units can change without an output change, so the kept
    // answer has to match on both values.
    if (_keptCompletion.OutputChanges != _outputChanges || _keptCompletion.ExecutionsToCome != executionsToCome) {
        _keptCompletion = {.OutputChanges = _outputChanges,
                           .ExecutionsToCome = executionsToCome,
                           .IsCompleted = meetsRequirements(executionsToCome)};
    }
    return _keptCompletion.IsCompleted;
}

// If nothing is required, the result is false. Otherwise what is made and what is to come must
// cover each required output: 4 made and 2 executions of 3 pieces just meet a requirement of 10.
bool PbomNode::meetsRequirements(double executionsToCome) const
{
    bool isAnythingRequired = false;
    for (const Ref<Part>& part : _outputParts) {
        const Ptr<const RequirementInfo> info = requiredOutput(*part);
        if (!info)
            continue;
        if (info->Requirement.value() > info->ActualCount + executionsToCome * part->Quantity)
            return false;
        isAnythingRequired = true;
    }
    return isAnythingRequired;
}

void PbomNode::AddTransportedPartCount(Symbol preProcessId, Symbol partId)
{
    if (const Ptr<RequirementInfo> info = GetInputPartRequirementInfo(preProcessId, partId)) {
        const bool wasCompleted = info->IsCompleted();
        info->ActualCount += 1;
        // A change is noted only when this piece tips completion, not for each arrival.
        if (info->IsCompleted() != wasCompleted)
            _inputWatch.NoteChange();
    }
}

// The part comes first here, unlike in the neighbouring methods, and as both are Symbols the
// compiler does not catch a swap. The requirement is overwritten, not raised, so it can also be
// lowered or cleared.
void PbomNode::SetTransportPartRequirement(Symbol partId, Symbol preProcessId, std::optional<double> requirement)
{
    if (const Ptr<RequirementInfo> info = GetInputPartRequirementInfo(preProcessId, partId)) {
        info->Requirement = requirement;
        _inputWatch.NoteChange();
    }
}

bool PbomNode::IsCompletedTransport(Symbol preProcessId, Symbol partId) const
{
    const Ptr<const RequirementInfo> info = GetInputPartRequirementInfo(preProcessId, partId);
    return info && info->IsCompleted();
}

// A part without entries counts as delivered here, whereas IsCompletedTransport answers false for
// a missing entry.
bool PbomNode::HasRequiredTransport(Symbol partId) const
{
    const auto suppliers = _inputInfo.Find(partId);
    return !suppliers || std::all_of(suppliers->begin(), suppliers->end(),
                                     [](const auto& entry) { return entry.second.IsCompleted(); });
}

std::optional<double> PbomNode::RemainingTransport(Symbol partId) const
{
    const auto suppliers = _inputInfo.Find(partId);
    if (!suppliers)
        return std::nullopt;
    double remaining = 0;
    for (const auto& [supplier, info] : *suppliers) {
        if (!info.Requirement)
            return std::nullopt;
        // Clamped per supplier, so a surplus from one cannot hide a shortage at another: 7 of 5
        // and 1 of 4 delivered leave 3, not 1.
        remaining += std::max(info.Requirement.value() - info.ActualCount, 0.0);
    }
    return remaining;
}

} // namespace quorvik::engine
