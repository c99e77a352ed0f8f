#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/plugins/contracts/i_history.h"

#include <string>

namespace quorvik::engine {

class CpnModel;
class CpnToken;
class Station;

/// Where one part went and when, and which parts it was made of. The histories of a product thus form a tree, and
/// that of a circulating part a chain as long as its number of cycles.
///
/// Entry i of each list belongs to the i-th station entered; the lists of later events may lag behind. A time of -1
/// means that the event did not happen.
class FlowHistory final : public IHistory
{
public:
    FlowHistory() = default;
    FlowHistory(FlowHistory&&) = default;
    FlowHistory& operator=(FlowHistory&&) = default;
    ~FlowHistory() override;

    /// When the part was put out before it had entered any station.
    double FirstEventTime() const { return _firstTime; }
    /// The parts that were consumed to make this one.
    const List<Ref<CpnToken>>& Tokens() const { return _tokens; }
    const List<Ptr<Station>>& Places() const { return _places; }
    Ptr<Station> FirstInputPlace() const { return _places.empty() ? nullptr : _places.front(); }
    const List<Symbol>& ProcessIds() const override { return _processes; }
    bool HasInputTimes() const { return !_inputTimes.empty(); }
    const List<double>& InputTimes() const { return _inputTimes; }
    const List<double>& StartWorkTimes() const override { return _startWorkTimes; }
    const List<double>& EndWorkTimes() const override { return _endWorkTimes; }
    const List<double>& OutputTimes() const { return _outputTimes; }
    /// The first start of work and its process; -1, with `processId` untouched, when there is none.
    double GetStartWorkTime(Symbol& processId) const;
    /// The same for the last end of work.
    double GetEndWorkTime(Symbol& processId) const;

    void AddPlace(Ptr<Station> station) { _places.push_back(station); }
    void AddProcess(Symbol processId) { _processes.push_back(processId); }
    void AddReceiveTime(double time) { _inputTimes.push_back(time); }
    void AddStartWorkingTime(double time) { _startWorkTimes.push_back(time); }
    void AddEndWorkingTime(double time) { _endWorkTimes.push_back(time); }
    /// Before the part has entered any station, this is its first event.
    void AddOutputTime(double time);
    /// Sets the time of the first event.
    void InsertOutputTime(double time) { _firstTime = time; }
    void AddToken(Ref<CpnToken> token) { _tokens.push_back(std::move(token)); }
    void AddRangeTokens(const SlotSet<Ref<CpnToken>>& tokens) { _tokens.Append(tokens); }
    /// The same, kept in `room` while the history has none: an emptied list that another has let go of.
    void AddRangeTokens(const SlotSet<Ref<CpnToken>>& tokens, List<Ref<CpnToken>>&& room)
    {
        if (_tokens.IsEmpty())
            _tokens.swap(room);
        _tokens.Append(tokens);
    }
    /// Lets go of the parts consumed to make this one, for a run that never reads them again, and hands back the
    /// emptied list.
    List<Ref<CpnToken>> ReleaseTokens()
    {
        List<Ref<CpnToken>> room;
        room.swap(_tokens);
        room.clear();
        return room;
    }

    // The outputs walk from `token`, whose history this is, down through its components, and fill up the lagging
    // lists on the way. `nextToken` is the part that `token` went into. With `processIds`, the walk goes no further
    // down than a part that repeats a process met above it. `personalIds` collects the parts whose components were
    // walked, so that none is walked twice.

    /// Hands the model one flow record per part and layout. A part named "..._LOOP" may repeat processes.
    void CreateReactorResult(CpnModel& model, CpnToken& token, Ptr<CpnToken> nextToken, Ptr<SlotSet<Symbol>> processIds,
                             SlotSet<int>& personalIds);
    /// Appends one tab-separated line per station visit.
    void CreateString(CpnModel& model, CpnToken& token, Ptr<CpnToken> nextToken, Ptr<SlotSet<Symbol>> processIds,
                      SlotSet<int>& personalIds, std::string& text);
    /// The same for the components only.
    void CreateComponentPartString(CpnModel& model, CpnToken& token, Ptr<SlotSet<Symbol>> processIds,
                                   SlotSet<int>& personalIds, std::string& text);

    /// The copy has neither places, which belong to this model, nor components.
    FlowHistory Clone() const;

private:
    struct Visit;
    class Walk;

    void correctTimeList();
    List<Visit> visits(const CpnToken& token, Ptr<CpnToken> nextToken);

    double _firstTime = -1;
    List<Ref<CpnToken>> _tokens;
    List<Ptr<Station>> _places;
    List<Symbol> _processes;
    List<double> _inputTimes;
    List<double> _startWorkTimes;
    List<double> _endWorkTimes;
    List<double> _outputTimes;
};

} // namespace quorvik::engine
