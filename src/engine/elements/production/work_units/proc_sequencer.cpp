/*
 * Steps through a fixed round of processes, each run a set number of times before the next has its
 * turn. A count is either a plain integer or an expression, which must be parsed by
 * ParseFactorTrees before EvaluateNeedCount can turn it into a number. UpdateFactor counts an
 * execution of the current entry and, once the count is reached, resets it and moves the index on,
 * wrapping at the end.
 */
#include "engine/elements/production/work_units/proc_sequencer.h"

#include "base/number_text.h"
#include "engine/elements/production/expressions/calc_tree.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/model/cpn_model.h"
#include "engine/support/resources.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvik::engine {

ProcFactor::ProcFactor(CpnModel& model, Symbol processId, Placement& place, int order, std::string_view needCount)
    : _processId(processId), _place(place), _order(order)
{
    // With an expression, the needed count keeps its initial -1, which marks it as not evaluated;
    // the placement's Station must then be set.
    if (const std::optional<int> count = TryParseInt(needCount))
        _needCount = count.value();
    else
        _tree = MakeRef<CalcTree>(model, needCount, place.Station->LayoutId());
}

std::string ProcFactor::TreeContents() const
{
    return _tree ? _tree->Contents() : "";
}

void ProcFactor::ParseTree()
{
    if (_tree)
        _tree->Parse();
}

void ProcFactor::EvaluateNeedCount()
{
    // A count that is already there is kept for the whole turn, so the target does not shift
    // between executions. A negative result is evaluated again at the next call.
    if (!_tree || _needCount >= 0)
        return;
    using Limits = std::numeric_limits<int>;
    // Fractions are cut toward zero, so 2.9 asks for 2 executions.
    const double count = std::trunc(_tree->Evaluate());
    // Converting a double outside the range of int is undefined, so such a value, or NaN, which
    // fails both comparisons, becomes the lowest int. Being negative, it lets the sequence pass
    // over the entry.
    _needCount = count >= Limits::min() && count <= Limits::max() ? static_cast<int>(count) : Limits::min();
}

void ProcFactor::InitailizeCount()
{
    _execCount = 0;
    // Forgetting the result makes the expression be evaluated afresh on the entry's next turn; a
    // plain integer stays.
    if (_tree)
        _needCount = -1;
}

ProcFactor ProcFactor::Clone(CpnModel& clonedModel, Ptr<Placement> clonedPlace) const
{
    ProcFactor copy = *this;
    copy._place = clonedPlace;
    if (_tree)
        copy._tree = _tree->Clone(clonedModel);
    return copy;
}

bool ProcSequencer::TryInsertFactor(ProcFactor factor)
{
    // The list stays sorted by order, which this binary search relies on: with 10 and 30 present,
    // 20 goes in before 30, and a second 30 is refused.
    const auto next = std::ranges::lower_bound(_factors, factor.Order(), {}, &ProcFactor::Order);
    if (next != _factors.end() && next->Order() == factor.Order())
        return false;
    _factors.insert(next, std::move(factor));
    return true;
}

void ProcSequencer::ParseFactorTrees(Symbol ownerName)
{
    for (ProcFactor& factor : _factors) {
        try {
            factor.ParseTree();
        } catch (const Error& error) {
            // The error is rethrown with the owner, process, order and expression, which the
            // parser's own message may lack.
            throw FormatError(fmt::format("{}:{}\r\nStation Activity({}-{})\"SQ,{},{}\" {}",
                                          ErrorResources::SyntaxError, error.what(), ownerName, factor.ProcessId(),
                                          factor.Order(), factor.TreeContents(), ErrorResources::IsNotCorrect));
        }
    }
}

void ProcSequencer::UpdateFactor()
{
    ProcFactor& factor = GetFactor(0);
    factor.UpdateExecCount();
    // With a needed count of 2, the first execution stays here and the second resets the entry and
    // moves on. A negative count never moves the index from here.
    if (factor.IsEnableProceed()) {
        factor.InitailizeCount();
        UpdateIndex(1);
    }
}

Ref<ProcSequencer> ProcSequencer::Clone(CpnModel& model, Station& station, CpnModel& clonedModel,
                                        Station& clonedStation) const
{
    auto copy = MakeRef<ProcSequencer>();
    for (const ProcFactor& factor : _factors) {
        const auto placements = model.EngineeringBom().GetProcessPlacements(factor.ProcessId(), station);
        // The placement's position in the source station's list serves to find its counterpart in
        // the clone, so both models must list the placements in the same order.
        const int position = placements ? placements->IndexOf(factor.Place().Get()) : -1;
        const auto place =
            clonedModel.EngineeringBom().GetProcessIndexPlacement(factor.ProcessId(), clonedStation, position);
        copy->_factors.push_back(factor.Clone(clonedModel, place));
    }
    return copy;
}

} // namespace quorvik::engine
