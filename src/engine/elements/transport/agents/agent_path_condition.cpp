/*
 * Decides for one token at a time whether a path is open to it, by three tests: the stock of a
 * watched station, a condition over stocks and a list of parts. A test that was not set up lets
 * everything through. The stock test works with two levels and a remembered state, which
 * IsSatisfied moves as it answers. A clone keeps that state but looks its station up and builds
 * its condition in the model it is given.
 */
#include "engine/elements/transport/agents/agent_path_condition.h"

#include "base/number_text.h"
#include "base/text.h"
#include "engine/elements/production/expressions/binary_tree.h"
#include "engine/elements/production/stations/station.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"

#include <fmt/format.h>

namespace quorvik::engine {

AgentPathCondition::AgentPathCondition(CpnModel& model, Symbol layoutId, std::string_view conditionText)
    : _layoutId(layoutId), _conditionText(conditionText)
{
    if (!conditionText.empty())
        _condition = MakeRef<BinaryTree>(model, layoutId, conditionText);
}

void AgentPathCondition::AddTargetPart(Symbol partId)
{
    // Without a set every part may pass; from the first part added on, just the listed ones may.
    if (!_targetParts)
        _targetParts.emplace();
    _targetParts->Add(partId);
}

void AgentPathCondition::SetBufferCondition(CpnModel& model, Symbol layoutId, const List<std::string>& fields)
{
    if (fields.Count() < 3)
        return;
    const Ptr<Station> station = model.GetStation(Symbol(fmt::format("{}\t{}", layoutId, fields[0])));
    if (!station)
        return;
    const std::string maximumText = ToUpper(fields[1]);
    std::optional<int> maximum;
    if (maximumText == "MAX") {
        // A buffer without a limit has no stock at which the path could close.
        const int size = station->MinBufferSize();
        if (size < 0)
            return;
        maximum = size;
    } else {
        // Text that is not a number gives no value, and the check below then gives up.
        maximum = TryParseInt(maximumText);
    }
    const std::optional<int> threshold = TryParseInt(ToUpper(fields[2]));
    if (!maximum || !threshold)
        return;
    // The members are set after all fields have been read, so a bad field cannot leave half a
    // condition.
    _station = station;
    _nMaxStock = *maximum;
    // A maximum of 10 and a fall of 3 reopen the path at a stock of 7; a fall larger than the
    // maximum gives 0, an empty buffer.
    _nThreshold = *maximum >= *threshold ? *maximum - *threshold : 0;
}

Symbol AgentPathCondition::StationId() const
{
    return _station ? _station->Id() : Symbol();
}

int AgentPathCondition::stock() const
{
    // Needs a station; both callers test for one first.
    return _station->CountAptpMyParts() + _station->CountOutStockParts();
}

bool AgentPathCondition::IsSatisfiedBufferCondition() const
{
    return !_station || stock() < _nMaxStock;
}

bool AgentPathCondition::IsSatisfyRestartBufferCondition() const
{
    return !_station || stock() <= _nThreshold;
}

bool AgentPathCondition::IsSatisfied(const CpnToken& token)
{
    // With a maximum of 10 and a reopening level of 7, the path closes at 10, stays shut at 9 and
    // 8 and opens at 7. Testing one level alone would make it flip with every part.
    if (_state) {
        if (!IsSatisfiedBufferCondition()) {
            _state = false;
            return false;
        }
    } else {
        if (!IsSatisfyRestartBufferCondition())
            return false;
        _state = true;
    }
    // A result of zero refuses this token but leaves the state as it is.
    if (_condition && _condition->Evaluate().IsZero())
        return false;
    return !_targetParts || _targetParts->Contains(token.Name());
}

AgentPathCondition AgentPathCondition::Clone(CpnModel& model) const
{
    AgentPathCondition copy(model, _layoutId, _conditionText);
    // The state has to be copied: between the two levels the stock alone does not tell whether the
    // path is open.
    copy._state = _state;
    copy._targetParts = _targetParts;
    copy._station = _station ? model.GetStation(_station->Id()) : nullptr;
    copy._nMaxStock = _nMaxStock;
    copy._nThreshold = _nThreshold;
    return copy;
}

} // namespace quorvik::engine
