/*
 * Carries the state of a part token through a run: its order, its place in the route, its attached
 * parameters and its history. Stations report arrivals, work and departures through the Add
 * methods, which pass them to the FlowHistory unless flow recording is off. When parts are merged,
 * TakeOverHistory makes the consumed tokens components of the new part, and the queries for times
 * and the history texts then read that tree. A copy for another model takes two steps, Clone and
 * then TakeOverPlaces.
 */
#include "engine/elements/production/bom/part_info.h"

#include "base/number_text.h"
#include "engine/elements/production/stations/station.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {
namespace {

/// Each value with a comma before it.
std::string valuesText(const Ref<List<double>>& values)
{
    // The values 1 and 2 give ",1,2"; a null or empty list gives an empty text. Callers rely on
    // the leading comma, either as a separator or by cutting it off.
    std::string text;
    if (values) {
        for (const double value : *values)
            text += "," + NumberText(value);
    }
    return text;
}

// The table holds references to its lists, so copying the table alone would leave both parts
// writing to the same values. A name with a null list keeps it.
Ref<UserParamTable> deepCopyOf(const UserParamTable& params)
{
    Ref<UserParamTable> copy = MakeRef<UserParamTable>();
    for (const auto& [name, values] : params)
        copy->Add(name, values ? MakeRef<List<double>>(*values) : nullptr);
    return copy;
}

} // namespace

PartInfo::PartInfo(Symbol partName, Symbol preStationId, Symbol preProcess, Symbol postProcess, int quantity,
                   Symbol orderId, int orderIndex, bool isRush, bool isFinal)
    : _partName(partName), _orderId(orderId), _preStationId(preStationId), _preProcess(preProcess),
      _postProcess(postProcess), _orderIndex(orderIndex), _quantity(quantity), _isFinal(isFinal), _isRush(isRush)
{
}

// Stock carries the order id "ANY" and the order index -1, and starts with no station, neither
// rush nor final.
PartInfo::PartInfo(Symbol partName, Symbol preProcess, Symbol postProcess)
    : PartInfo(partName, Symbol(), preProcess, postProcess, 0, "ANY"_sym, -1, false, false)
{
}

void PartInfo::SetOrderId(Symbol orderId, int orderIndex, bool isRush)
{
    _orderId = orderId;
    _orderIndex = orderIndex;
    _isRush = isRush;
}

void PartInfo::UpdatePlaceId(Symbol stationId)
{
    if (!stationId.IsEmpty())
        _preStationId = stationId;
}

// Both ids are taken by value, which the overload with one argument needs: it passes the current
// _postProcess. A part going from A to B that is given C then goes from B to C.
void PartInfo::SetProcess(Symbol preProcess, Symbol postProcess)
{
    _preProcess = preProcess;
    _postProcess = postProcess;
}

// Values add up under a name; an earlier one is not replaced.
void PartInfo::AddAgentParam(Symbol name, int value)
{
    if (!_agentParams)
        _agentParams = MakeRef<AgentParamTable>();
    _agentParams->GetOrAdd(name).Add(value);
}

List<Ref<IToken>> PartInfo::Tokens() const
{
    List<Ref<IToken>> views;
    views.Append(_history.Tokens());
    return views;
}

// Without flow recording only the flag is set, and with it only the history is written.
// HasInputTimes reads whichever one matches the current setting, so recording has to be chosen
// before the first arrival.
void PartInfo::AddInputHistory(double time, Ptr<Station> station, bool isWorked)
{
    if (!_recordsFlow) {
        _hasEntered = true;
        return;
    }
    _history.AddReceiveTime(time);
    _history.AddPlace(station);
    if (isWorked) {
        AddStartWorkingHistory(time);
        AddEndWorkingHistory(time);
    }
}

// The work is filed under _postProcess, so the start must be recorded before SetProcess moves the
// part on; otherwise it would count for the following process.
void PartInfo::AddStartWorkingHistory(double time)
{
    if (!_recordsFlow)
        return;
    _history.AddStartWorkingTime(time);
    _history.AddProcess(_postProcess);
}

void PartInfo::AddEndWorkingHistory(double time)
{
    if (!_recordsFlow)
        return;
    _history.AddEndWorkingTime(time);
}

void PartInfo::AddOutputHistory(double time)
{
    if (!_recordsFlow)
        return;
    _history.AddOutputTime(time);
}

void PartInfo::InsertOutputHistory(double time)
{
    if (!_recordsFlow)
        return;
    _history.InsertOutputTime(time);
}

void PartInfo::AddPlace(Ptr<Station> station)
{
    if (!_recordsFlow)
        return;
    _history.AddPlace(station);
}

// The consumed tokens are changed as well: without ancestry their histories are emptied, which
// works through a const reference because _history is mutable. Components are handled in the order
// of the set, and that order decides which option wins.
void PartInfo::TakeOverHistory(const SlotSet<Ref<CpnToken>>& tokens, bool keepsAncestry)
{
    // The first list of components that a component lets go of takes this part's, which saves making one.
    List<Ref<CpnToken>> room;
    bool hasRoom = false;
    for (const Ref<CpnToken>& token : tokens) {
        const PartInfo& component = *token->PartItem();
        if (!keepsAncestry) {
            // Has to be read before the release, which takes the components out of the history.
            const bool hadComponents = !component._history.Tokens().IsEmpty();
            List<Ref<CpnToken>> released = component._history.ReleaseTokens();
            if (hadComponents && !hasRoom) {
                room.swap(released);
                hasRoom = true;
            }
        }
        // The last component with an option wins, and its worktime comes along even when absent.
        // After one with option X and worktime 5 and another with option Y and no worktime, the
        // part has Y and no worktime. A worktime without an option is not passed on.
        if (component._option) {
            _option = component._option;
            _worktime = component._worktime;
        }
        if (!component._agentParams)
            continue;
        // Agent parameters are joined instead: a value 1 and a value 2 under the same name from
        // two components both end up in this part.
        for (const auto& [name, values] : *component._agentParams) {
            for (const int value : values)
                AddAgentParam(name, value);
        }
    }
    if (hasRoom)
        _history.AddRangeTokens(tokens, std::move(room));
    else
        _history.AddRangeTokens(tokens);
}

Ptr<Station> PartInfo::GetFirstHistoryPlace() const
{
    return _history.FirstInputPlace();
}

double PartInfo::GetFirstHistoryTime() const
{
    return _history.FirstEventTime();
}

ProcessMoment PartInfo::GetEndWorkTime() const
{
    ProcessMoment end;
    end.Time = _history.GetEndWorkTime(end.ProcessId);
    return end;
}

// A part that is not final answers with the time -1. For a product without work of its own, only
// the first merged component is asked, and only for its own last end of work.
ProcessMoment PartInfo::GetOutputFinalProductTime() const
{
    if (!_isFinal)
        return {};
    // A product that its last process made out of other parts has had no work of its own: theirs ended when it came to
    // be.
    if (_history.EndWorkTimes().IsEmpty() && !_history.Tokens().IsEmpty())
        return _history.Tokens().front()->PartItem()->GetEndWorkTime();
    return GetEndWorkTime();
}

// Walks the tree of components depth first with its own stack, so a long ancestry does not deepen
// the call stack. If the part started at 30 in P3 and its components at 10 in P1 and at 12 in P1,
// the result is 10 in P1; the second component is passed over because P1 has been visited by then.
ProcessMoment PartInfo::GetFirstestStartWorkTime(SlotSet<Symbol>& visited) const
{
    ProcessMoment earliest;
    List<const PartInfo*> pending{this};
    while (!pending.IsEmpty()) {
        // The reference is to the part's own history, not to the list, so it outlives the pop.
        const FlowHistory& history = pending.back()->History();
        pending.pop_back();

        ProcessMoment start;
        start.Time = history.GetStartWorkTime(start.ProcessId);
        if (visited.Contains(start.ProcessId))
            continue;
        // A part with no start of work adds nothing to the set, but its components are still
        // searched. On equal times the first one found stays.
        if (start.Time >= 0) {
            visited.Add(start.ProcessId);
            if (earliest.Time < 0 || start.Time < earliest.Time)
                earliest = start;
        }
        // Reversed, so that the components are looked at in the order in which they were merged.
        for (auto token = history.Tokens().rbegin(); token != history.Tokens().rend(); ++token)
            pending.push_back(&*(*token)->PartItem());
    }
    return earliest;
}

// Lists without values are left out here: a with 1 and 2, b with none and c with 3 give
// "a:1,2&c:3". Cutting the first character needs the test for an empty list before it. An option
// is written after a tab even when no parameters precede it.
std::string PartInfo::CreateUserParameterString() const
{
    std::string text;
    if (_userParams) {
        for (const auto& [name, values] : *_userParams) {
            if (values && !values->IsEmpty())
                text += (text.empty() ? "" : "&") + name.Text() + ":" + valuesText(values).substr(1);
        }
    }
    if (_option)
        text += "\t" + _option->ToString();
    return text;
}

// Unlike CreateUserParameterString, this writes a parameter without values too, as its bare name.
// Under the name N, a with 1 and 2 and b with none give N, "a,1,2" and "b", each after a tab.
void PartInfo::AppendUserParamsString(Symbol name, std::string& text) const
{
    if (!_userParams || _userParams->IsEmpty())
        return;
    text += "\t" + name.Text();
    for (const auto& [paramName, values] : *_userParams)
        text += "\t" + paramName.Text() + valuesText(values);
}

void PartInfo::CreateReactorHistoryString(CpnModel& model, CpnToken& token, Ptr<CpnToken> nextToken,
                                          Ptr<SlotSet<Symbol>> processIds, SlotSet<int>& personalIds) const
{
    _history.CreateReactorResult(model, token, nextToken, processIds, personalIds);
}

void PartInfo::CreateHistoryString(CpnModel& model, CpnToken& token, Ptr<CpnToken> nextToken,
                                   Ptr<SlotSet<Symbol>> processIds, SlotSet<int>& personalIds, std::string& text) const
{
    _history.CreateString(model, token, nextToken, processIds, personalIds, text);
}

void PartInfo::CreateComponentPartHistoryString(CpnModel& model, CpnToken& token, Ptr<SlotSet<Symbol>> processIds,
                                                SlotSet<int>& personalIds, std::string& text) const
{
    _history.CreateComponentPartString(model, token, processIds, personalIds, text);
}

// The option is shared with the original, while the tables of user and agent parameters are
// copied, so that later additions to one part do not show in the other.
Ref<PartInfo> PartInfo::Clone() const
{
    Ref<PartInfo> copy = MakeRef<PartInfo>(_partName, _preStationId, _preProcess, _postProcess, _quantity, _orderId,
                                           _orderIndex, _isRush, _isFinal);
    copy->_history = _history.Clone();
    copy->_recordsFlow = _recordsFlow;
    copy->_hasEntered = _hasEntered;
    copy->_option = _option;
    copy->_worktime = _worktime;
    if (_userParams)
        copy->_userParams = deepCopyOf(*_userParams);
    if (_agentParams)
        copy->_agentParams = MakeRef<AgentParamTable>(*_agentParams);
    return copy;
}

// Called on the original, with the copy as target. Stations are matched by id, since each model
// has its own station objects, and a null place is handed on as null. Nothing is added if the
// target does not record its flow, a setting that Clone carries over.
void PartInfo::TakeOverPlaces(CpnModel& copyModel, PartInfo& target) const
{
    for (const Ptr<Station>& station : _history.Places())
        target.AddPlace(station ? copyModel.GetStation(station->Id()) : nullptr);
}

} // namespace quorvik::engine
