#pragma once

#include "base/list.h"
#include "base/symbol.h"
#include "engine/kernel/container.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/kernel/kernel_fwd.h"
#include "engine/kernel/queue_list.h"
#include "engine/kernel/short_list.h"
#include "engine/kernel/work_set.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quorvik::engine {

class BRBOM;
class Part;
class Station;
struct WorkInfo;

/// The transitions that one kind of a place's arcs lead to; most places have one or two.
using PlaceLinks = ShortList<Ptr<CpnTransition>, 2>;

/// A transition that puts tokens into a place, and whether its arc says that room there is of no use to it while its
/// input places are empty (CpnOutArc::IsRoomOfNoUse).
struct CpnFeeder
{
    Ptr<CpnTransition> Transition;
    bool IsRoomOfNoUse = false;
};

/// Holds tokens, in order of arrival and also by name, and evaluates the transitions that depend on them.
///
/// Wherever a part id is asked for, an absent or empty one means all parts.
class CpnPlace
{
public:
    CpnPlace(Symbol name, Ref<CpnLocation> location, int capacity);
    CpnPlace(const CpnPlace&) = delete;
    CpnPlace& operator=(const CpnPlace&) = delete;
    ~CpnPlace();

    Symbol Name() const { return _name; }
    void SetName(Symbol name) { _name = name; }
    CpnPlaceTypeCode TypeCode() const { return _type; }
    void SetTypeCode(CpnPlaceTypeCode type) { _type = type; }
    const Ref<CpnLocation>& Location() const { return _location; }
    void SetLocation(Ref<CpnLocation> location) { _location = std::move(location); }
    int Capacity() const { return _capacity; }
    void SetCapacity(int capacity) { _capacity = capacity; }
    Ptr<PremiseElement> Owner() const { return _owner; }
    void SetOwner(Ptr<PremiseElement> owner) { _owner = owner; }
    /// The owner's id.
    Symbol OwnerKey() const;

    // Contents

    /// Rush parts first, the latest of them foremost; then all others as they came.
    const TokenList& Tokens() const { return _tokens; }
    bool IsEmpty() const { return _tokens.IsEmpty(); }
    bool IsFull() const { return _capacity >= 0 && _tokens.Count() >= _capacity; }
    /// The tokens by name, as they came. Only names that have tokens here are listed.
    const SlotMap<Symbol, Ptr<TokenList>>& KeyTokenTable() const
    {
        if (_isNameUnfiled)
            fileSoleName();
        return _keyTokens;
    }
    /// The number of names that have tokens here, without filing them.
    int NameCount() const { return _keyTokens.Count() + (_isNameUnfiled ? 1 : 0); }
    List<std::pair<Symbol, Ptr<TokenList>>> sortedKeyTokens() const;
    /// The live list of one name, or none when no such token lies here.
    Ptr<TokenList> GetKeyTokens(Symbol name) const;

    /// Takes the token in, full or not: it is for the guards to mind the capacity.
    void Add(Ref<CpnToken> token, bool notify);
    void Add(CpnToken& token, bool notify);
    /// Always notifies. The token goes on naming this place as its own.
    void Remove(CpnToken& token);
    void UpdateLocation(CpnToken& token) const;

    /// Tokens in any state; when orders are processed in batches, the pieces they stand for.
    /// Inline, as most places that a station counts are empty, and then no name needs looking up.
    int Count(Symbol partId = {}) const { return _tokens.IsEmpty() ? 0 : countFilled(partId); }
    int CountSpecificToken(const List<Ref<Part>>& parts) const;
    int CountSpecificRoutedToken(Symbol partId, Ptr<CpnTransition> transition) const;
    /// Whether a free token of this part is bound for this process and order.
    bool HasSpecificTokens(Symbol partId, Symbol processId, int orderIndex) const;
    /// The input time of the first free token of the part that has no route yet, or -1.
    double GetFirstOutputTime(Symbol partId) const;
    /// Whether the owner's model processes orders in batches.
    bool IsBatchMode() const;

    /// Has the model told of every change (CpnModel::QueuePlace).
    void SetListener(CpnModel& model) { _listener = &model; }
    void OnStateChanged(CpnStateChange change);

    // Arcs. "In" and "out" are seen from the place here: what comes in is a transition's output arc.

    const SlotMap<Symbol, Ptr<CpnOutArc>>& InArcs() const { return _inArcs; }
    const SlotMap<Symbol, Ptr<CpnInpArc>>& OutArcs() const { return _outArcs; }
    /// The transitions of the same arcs in the same order, kept in the place: those that feed it and those that take
    /// from it.
    const ShortList<CpnFeeder, 2>& Feeders() const { return _feeders; }
    const PlaceLinks& Takers() const { return _takers; }
    /// Arcs that move nothing, but have their transitions evaluated whenever this place changes.
    const List<Ptr<CpnInpArc>>& CtrlArcs() const { return _ctrlArcs; }
    /// The transitions of the control arcs, in the same order.
    const PlaceLinks& Watchers() const { return _watchers; }
    void AddInput(CpnOutArc& arc);
    void AddOutput(CpnInpArc& arc);
    void AddControl(CpnInpArc& arc);
    /// Notes a transition with an input arc from this place, which counts the place among its filled inputs while it
    /// holds tokens (CpnTransition::CountFilledInputs).
    void AddCountingReader(CpnTransition& transition);
    /// Reads again what the arcs that feed the place say of its room.
    void RelistFeeders();
    Ptr<CpnOutArc> GetInpArc(Symbol transitionName) const;
    Ptr<CpnInpArc> GetOutArc(Symbol transitionName) const;

    List<Symbol> InputArcNames() const;
    List<Symbol> OutputArcNames() const;
    List<Symbol> ControlArcNames() const;
    std::optional<List<Symbol>> TargetArcNames() const;

    // Evaluation

    /// From now on a change evaluates only the leaving arcs for which tokens have come, instead of all.
    void CreateTargetArcs()
    {
        _targetArcs.emplace();
        _keepsTargetArcs = true;
    }
    Ptr<List<Ptr<CpnInpArc>>> TargetArcs() { return _targetArcs ? &_targetArcs.value() : nullptr; }
    /// Notes that a token has come for `transition`, or for any when that is empty.
    void AddEvaluateTarget(Ptr<CpnTransition> transition)
    {
        if (_keepsTargetArcs)
            addEvaluateTarget(transition);
    }
    void SetOutputArcsToInitialTarget();
    /// Has the transition evaluated after every change of this place, for the rest of the run.
    void EvaluateAfterChangeState(CpnTransition& transition);
    /// Asks the transitions of the leaving arcs (only those that tokens came for, where the place keeps target arcs),
    /// then those of the control arcs, then those that hear of every change.
    void Process(double time)
    {
        if (_keepsTargetArcs)
            processTargetArcs(time);
        else if (!_takers.IsEmpty())
            processOutArcTransitions(time);
        if (!_watchers.IsEmpty())
            processWatchers(time);
        if (_hasCallbacks)
            processCallbacks(time);
    }
    static void ProcessInpArcTransitions(const List<Ptr<CpnInpArc>>& arcs, double time)
    {
        // By index, so that the arcs which a guard appends get their turn too.
        for (int index = 0; index < arcs.Count(); ++index)
            arcs[index]->Transition()->Process(time);
    }
    /// Fails a walk over a list of the place's transitions that a step has changed.
    [[noreturn, gnu::cold]] static void FailResized();

    // The container. All but `ChangeTokenState` need one.

    void CreateContainer();
    Ptr<engine::Container> Container() const { return _container.get(); }
    void ChangeTokenState(CpnToken& token, TokenWorkState state);
    int CountIdling(Symbol partId = {}) const;
    int CountInProgress(Symbol partId = {}) const;
    /// Idle and waiting parts.
    int CountInPlace(Symbol partId = {}) const;
    /// Whether at least one of the parts lies idle.
    bool ContainsRequiredInPlaceToken(const List<Ref<Part>>& parts) const;
    double GetAmountOfWork(const List<Ref<Part>>& parts) const;
    double GetFirstInputTime(const List<Ref<Part>>& parts) const;
    double GetFirstInputTimeOfWorking(const List<Ref<Part>>& parts) const;
    void SetSpecificToken(Symbol partId, int count, Symbol processId, WorkInfo& work);
    void SetSpecificToken(Symbol partId, Symbol processId, int orderIndex, WorkInfo& work);
    int SetUnRoutedToken(BRBOM& bom, Symbol partId, Station& station, int limit, SlotSet<int>& tokenIds,
                         const std::function<bool(const CpnToken&)>& isRefused = {},
                         const std::function<bool(const CpnToken&)>& isCounted = {}) const;
    std::optional<bool>
    HasUnRoutedPartAboveThreashold(Symbol partId, int threshold,
                                   const std::function<bool(const CpnToken&)>& isRefused = {}) const;
    bool HasUnRoutedToken(Symbol partId) const;

    /// An empty copy in `model`, without arcs or owner. The model must hold its transitions already.
    Ptr<CpnPlace> Clone(CpnModel& model) const;

private:
    friend class CpnModel; // It keeps the work slot, and joins the arcs of a clone.

    /// Whether `_tokens` serves as the list of `_lastName`, the only name here.
    bool isSharingTokens() const { return _lastNamesakes.Get() == &_tokens; }
    /// The list of a name that the place shares no list with, in the table.
    TokenList& fileName(Symbol name);
    Ptr<TokenList> takeFreeList();
    /// Ends the sharing of `_tokens`: the sole name gets a copy of its own, before a second name or a rush part comes.
    void giveNameItsOwnList();
    /// Tells the owner and the model of a token taken in or out, and ends the run here once it is cancelled.
    void noteStockChange();
    /// The position of the token in one of the place's lists, or -1. Nearly every token leaves from an end.
    static int positionIn(const TokenList& tokens, const CpnToken& token)
    {
        if (const int last = tokens.Count() - 1; last >= 0 && !tokens.HasGap()) {
            const Ref<CpnToken>* const listed = tokens.Data();
            if (listed[0] == &token)
                return 0;
            if (listed[last] == &token)
                return last;
        }
        return searchPosition(tokens, token);
    }
    /// The same for a token that is not at an end.
    static int searchPosition(const TokenList& tokens, const CpnToken& token);
    int countFilled(Symbol partId) const;
    /// Takes the name that leaves the place out of the table.
    void dropName(Symbol name);
    /// Enters the name that the place alone holds into the table of names, where it stands from then on.
    void fileSoleName() const;
    /// The live list of one name, or none.
    Ptr<TokenList> namesakesOf(Symbol name) const
    {
        return _lastNamesakes && name == _lastName ? _lastNamesakes : _keyTokens.ValueOr(name);
    }
    void addEvaluateTarget(Ptr<CpnTransition> transition);
    /// Drops the arc kept for the last target, whenever the table of arcs by name changes.
    void forgetLastTarget();
    void addTargetArc(CpnInpArc& arc);
    /// Makes the lists follow the tables again, after the tables were filled directly.
    void relistArcs();
    void processTargetArcs(double time)
    {
        ProcessInpArcTransitions(_targetArcs.value(), time);
        _targetArcs.value().clear();
    }
    // The walks below are inline in Process, which the model's pass calls for each changed place.

    /// Most changed places have takers alone. The list must not change while it is walked, so it is read in a row, and
    /// checked after each step before the next is read.
    void processOutArcTransitions(double time)
    {
        const int count = _takers.Count();
        const Ptr<CpnTransition>* takers = _takers.Data();
        for (int index = 0; index < count; ++index) {
            takers[index]->Process(time);
            if (_takers.Count() != count) [[unlikely]]
                FailResized();
        }
    }
    void processWatchers(double time)
    {
        // By index, so that the control arcs which a guard adds get their turn too.
        for (int index = 0; index < _watchers.Count(); ++index)
            _watchers[index]->Process(time);
    }
    /// Walked as the takers are.
    void processCallbacks(double time)
    {
        const int count = _callbackPreGuard.Count();
        const Ptr<CpnTransition>* callbacks = _callbackPreGuard.data();
        for (int index = 0; index < count; ++index) {
            callbacks[index]->Process(time);
            if (_callbackPreGuard.Count() != count) [[unlikely]]
                FailResized();
        }
    }
    /// Tells the counting readers that the place has filled (+1) or emptied (-1).
    void tellReaders(int change) const;

    // What taking a token in or out reads and writes, in about the order it does. Most events reach a place that
    // another station's event used last, so each line of these that it need not fetch counts.
    WorkSlot _changedSlot;
    CpnPlaceTypeCode _type = CpnPlaceTypeCode::GeneralPlace;
    int _capacity;
    bool _isFirstKeyListFree = true;     ///< While `_firstKeyList` lists no name.
    mutable bool _isNameUnfiled = false; ///< While `_lastName` is the only name here and the table does not list it.
    // Read at every token that comes and at every change processed, so that a place that has neither target arcs nor
    // transitions that hear of every change is processed from this line and that of its takers alone.
    bool _keepsTargetArcs = false; ///< Whether `_targetArcs` holds a list.
    bool _hasCallbacks = false;    ///< Whether `_callbackPreGuard` lists any transition.
    Ptr<PremiseElement> _owner;
    CpnModel* _listener = nullptr;
    TokenList _tokens;
    ShortList<Ptr<CpnTransition>, 1> _countingReaders; ///< Told when `_tokens` fills or empties, once for each arc.
    Ref<CpnLocation> _location;
    // Out of line, since most places have none: its own lines are read only where there is one.
    std::unique_ptr<engine::Container> _container;
    // Most places hold tokens of one name at a time: its list is found without a look-up, and is the place's own
    // list of tokens, which holds the same tokens in the same order until a second name or a rush part comes, so that
    // taking a token in or out changes one list. A name that comes to an empty place is entered into the table of
    // names only when a second name comes or the table is read (`_isNameUnfiled`), so that a place of one name at a
    // time never enters and removes its name.
    Symbol _lastName;
    Ptr<TokenList> _lastNamesakes; ///< The list of `_lastName` while that has tokens here; `_tokens` while shared.
    // Beside the list of the name, which every token that comes reads too.
    std::int64_t _frontOrder = 0; ///< The number of the token at the front, once one came there.
    std::int64_t _backOrder = 0;  ///< The number of the token at the back, once one came there.

    // What the kernel reads when the place has changed: the transitions to ask, and for a place that asks only those
    // that tokens came for, the arcs by transition that tell which. The watchers and takers, which the processing of
    // every change reads, share a line.
    ShortList<CpnFeeder, 2> _feeders;
    PlaceLinks _watchers;
    PlaceLinks _takers;
    // The arc that a token came for last, by its transition: the tokens that come to a place that keeps target arcs
    // are nearly all bound for the transition of the one before, and the table of arcs by name need not be asked
    // again while it stays as it is.
    Ptr<CpnTransition> _lastTargetTransition;
    Ptr<CpnInpArc> _lastTargetArc;
    /// Past the lines that the tokens of a sole name need, as the table below: a place of one name at a time reads
    /// them only when asked of another name.
    TokenList _firstKeyList;
    mutable SlotMap<Symbol, Ptr<TokenList>> _keyTokens;
    std::optional<List<Ptr<CpnInpArc>>> _targetArcs;
    List<Ptr<CpnTransition>> _callbackPreGuard;
    SlotMap<Symbol, Ptr<CpnInpArc>> _outArcs;
    /// Names come and go with nearly every token, and their lists are reused: `_firstKeyList` first, so that the first
    /// name that needs a list apart from `_tokens` keeps to the place's own and never reaches for these.
    List<Ptr<TokenList>> _spareKeyLists;

    // What building, copying and reporting use.
    SlotMap<Symbol, Ptr<CpnOutArc>> _inArcs;
    List<Ptr<CpnInpArc>> _ctrlArcs;
    std::vector<std::unique_ptr<TokenList>> _keyLists;
    Symbol _name;
};

} // namespace quorvik::engine
