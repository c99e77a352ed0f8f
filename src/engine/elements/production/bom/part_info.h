#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/elements/records/flow_history.h"
#include "engine/plugins/contracts/i_token.h"

#include <optional>
#include <string>
#include <utility>

namespace quorvik::engine {

class CpnModel;
class CpnToken;
class Station;

/// A moment in the history of a part, with the process it belongs to. The time is -1 when there is no such moment.
struct ProcessMoment
{
    double Time = -1;
    Symbol ProcessId = {};
};

/// The colour of a part token: which part it is, for which order, where it goes next and what has happened to it.
class PartInfo
{
public:
    /// A part of an order.
    PartInfo(Symbol partName, Symbol preStationId, Symbol preProcess, Symbol postProcess, int quantity, Symbol orderId,
             int orderIndex, bool isRush, bool isFinal);
    /// A stock part, which belongs to no order and has the quantity 0.
    PartInfo(Symbol partName, Symbol preProcess, Symbol postProcess);
    PartInfo(const PartInfo&) = delete;
    PartInfo& operator=(const PartInfo&) = delete;

    Symbol PartName() const { return _partName; }
    void SetPartName(Symbol name) { _partName = name; }
    /// The pieces that the token stands for.
    int Quantity() const { return _quantity; }
    void SetQuantity(int quantity) { _quantity = quantity; }
    bool IsFinal() const { return _isFinal; }
    void SetIsFinal(bool isFinal) { _isFinal = isFinal; }
    /// Turns a finished product back into work in progress.
    void ChangeToWork() { _isFinal = false; }

    /// The order's position in the order book; -1 for none.
    int OrderIndex() const { return _orderIndex; }
    void SetOrderIndex(int orderIndex) { _orderIndex = orderIndex; }
    Symbol OrderId() const { return _orderId; }
    void SetOrderId(Symbol orderId) { _orderId = orderId; }
    void SetOrderId(Symbol orderId, int orderIndex, bool isRush);
    bool IsRush() const { return _isRush; }
    void SetIsRush(bool isRush) { _isRush = isRush; }

    /// The id of the station that the part was last at.
    Symbol PrePlace() const { return _preStationId; }
    void SetPrePlace(Symbol stationId) { _preStationId = stationId; }
    /// As SetPrePlace, but ignores an empty id.
    void UpdatePlaceId(Symbol stationId);

    Symbol PreProcess() const { return _preProcess; }
    void SetPreProcess(Symbol processId) { _preProcess = processId; }
    Symbol PostProcess() const { return _postProcess; }
    void SetPostProcess(Symbol processId) { _postProcess = processId; }
    /// Moves on: the next process so far becomes the previous one.
    void SetProcess(Symbol postProcess) { SetProcess(_postProcess, postProcess); }
    void SetProcess(Symbol preProcess, Symbol postProcess);

    /// The parallel work that must be complete before the part is routed on; -1 for none.
    int PreParallelWorkIndex() const { return _preParallelWorkIndex; }
    void SetPreParallelWorkIndex(int index) { _preParallelWorkIndex = index; }

    // What agents and plug-ins attach; each is absent until set.
    const Ref<IPartOption>& Option() const { return _option; }
    void SetOption(Ref<IPartOption> option) { _option = std::move(option); }
    std::optional<double> Worktime() const { return _worktime; }
    void SetWorktime(std::optional<double> worktime) { _worktime = worktime; }
    const Ref<UserParamTable>& UserParams() const { return _userParams; }
    void SetUserParams(Ref<UserParamTable> params) { _userParams = std::move(params); }
    const Ref<AgentParamTable>& AgentParams() const { return _agentParams; }
    void SetAgentParams(Ref<AgentParamTable> params) { _agentParams = std::move(params); }
    void AddAgentParam(Symbol name, int value);

    /// Every part has a history.
    FlowHistory& History() const { return _history; }
    bool HasHistory() const { return true; }
    /// Whether the part has entered a station, or been put in one, yet.
    bool HasInputTimes() const { return _recordsFlow ? _history.HasInputTimes() : _hasEntered; }
    /// Without it the part records no more than whether it has entered yet: not where it went and when, which only the
    /// flow log, the orders' lead times and plug-ins read (`CpnModel::KeepsPartAncestry`). It still keeps the parts
    /// it was made of, which live as long as it does either way.
    void SetRecordsFlow(bool recordsFlow) { _recordsFlow = recordsFlow; }
    /// The tokens that were merged into this part.
    List<Ref<IToken>> Tokens() const;

    /// Records an arrival; with isWorked it also counts as a work that starts and ends at once.
    void AddInputHistory(double time, Ptr<Station> station, bool isWorked);
    void AddStartWorkingHistory(double time);
    void AddEndWorkingHistory(double time);
    /// Records a departure, or the first event when the part has been at no station yet.
    void AddOutputHistory(double time);
    /// Sets the time of the first event.
    void InsertOutputHistory(double time);
    void AddPlace(Ptr<Station> station);
    /// Merges the tokens that were consumed to make this part, with their options and agent parameters. Without
    /// `keepsAncestry` the tokens let go of their own components: in a line of a thousand stations a part would
    /// otherwise hold the part it was made from at every station before.
    void TakeOverHistory(const SlotSet<Ref<CpnToken>>& tokens, bool keepsAncestry = true);

    Ptr<Station> GetFirstHistoryPlace() const;
    double GetFirstHistoryTime() const;
    /// The last end of work.
    ProcessMoment GetEndWorkTime() const;
    /// When a finished product was completed.
    ProcessMoment GetOutputFinalProductTime() const;
    /// The earliest start of work on the part or any component. A component first worked in a process that is in
    /// `visited` is passed over with all it is made of; the processes that count are added to the set.
    ProcessMoment GetFirstestStartWorkTime(SlotSet<Symbol>& visited) const;

    /// "name:1,2&name:3", then a tab and the option; empty when there is nothing to write.
    std::string CreateUserParameterString() const;
    void AppendUserParamsString(Symbol name, std::string& text) const;
    /// Files the part-flow records of `token` and its components; `nextToken` is the token it was merged into.
    void CreateReactorHistoryString(CpnModel& model, CpnToken& token, Ptr<CpnToken> nextToken,
                                    Ptr<SlotSet<Symbol>> processIds, SlotSet<int>& personalIds) const;
    void CreateHistoryString(CpnModel& model, CpnToken& token, Ptr<CpnToken> nextToken, Ptr<SlotSet<Symbol>> processIds,
                             SlotSet<int>& personalIds, std::string& text) const;
    void CreateComponentPartHistoryString(CpnModel& model, CpnToken& token, Ptr<SlotSet<Symbol>> processIds,
                                          SlotSet<int>& personalIds, std::string& text) const;

    /// A copy for another model. It has visited no stations until TakeOverPlaces has given it that model's.
    Ref<PartInfo> Clone() const;
    void TakeOverPlaces(CpnModel& copyModel, PartInfo& target) const;

private:
    Symbol _partName;
    Symbol _orderId;
    Symbol _preStationId;
    Symbol _preProcess;
    Symbol _postProcess;
    int _orderIndex;
    int _quantity;
    int _preParallelWorkIndex = -1;
    bool _isFinal;
    bool _isRush;
    bool _recordsFlow = true;
    bool _hasEntered = false;
    /// A part of the part, which its const queries hand out to be written.
    mutable FlowHistory _history;
    Ref<IPartOption> _option;
    std::optional<double> _worktime;
    Ref<UserParamTable> _userParams;
    Ref<AgentParamTable> _agentParams;
};

} // namespace quorvik::engine
