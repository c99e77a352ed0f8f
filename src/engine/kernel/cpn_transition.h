#pragma once

#include "base/list.h"
#include "base/symbol.h"
#include "engine/kernel/arc_list.h"
#include "engine/kernel/change_watch.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/guard_logic.h"
#include "engine/kernel/kernel_fwd.h"
#include "engine/kernel/queue_list.h"
#include "engine/kernel/work_set.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quorvik::engine {

/// What a transition tells the executive.
class CpnTransitionListener
{
public:
    /// The transition has started a firing that ends `tactTime` from now, in calendar lane `order`.
    virtual void ScheduleFiringEvent(CpnTransition& sender, double tactTime, int order) = 0;
    /// The transition has finished, and others are linked to it.
    virtual void ResumeFiring(CpnTransition& sender, double now) = 0;
    /// The transition's post-guard has run without a regular finish, and others are to try theirs.
    virtual void RestartFiring(CpnTransition& sender, double now) = 0;

protected:
    ~CpnTransitionListener() = default;
};

/// What a waiter has been registered with while a record of it was kept: the transitions that are to have it asked
/// again when they finish, each with the number of times it had let its waiters go by then. A registration of any other
/// kind leaves the record incomplete.
struct CpnWaitRecord
{
    struct Link
    {
        Ptr<CpnTransition> Notifier;
        int Releases = 0;
    };

    List<Link> Links;
    bool IsComplete = true;

    /// Whether every link still stands: none of the transitions has let its waiters go since.
    bool Stands() const;
};

/// The active node of the net. Its pre-guard decides whether a firing starts, its post-guard whether it may finish.
///
/// A pre-guard that lets it start has put the tokens to move on the arcs and set the firing time. The tokens leave
/// their places when the firing finishes.
class CpnTransition
{
public:
    CpnTransition(Symbol name, double firingTime, GuardLogic preGuard = {}, GuardLogic postGuard = {},
                  OptionalLogic delay = {});
    CpnTransition(const CpnTransition&) = delete;
    CpnTransition& operator=(const CpnTransition&) = delete;
    ~CpnTransition();

    Symbol Name() const { return _name; }
    void SetName(Symbol name) { _name = name; }
    Ptr<PremiseElement> Owner() const { return _owner; }
    void SetOwner(Ptr<PremiseElement> owner) { _owner = owner; }
    /// The owner's name with its output id in parentheses.
    std::string OwnerKey() const;

    CpnTransitionStateCode State() const { return _state; }
    void SetState(CpnTransitionStateCode state) { _state = state; }
    bool IsFiring() const { return _state == CpnTransitionStateCode::Firing; }
    double StartTime() const { return _startTime; }
    double FiringTime() const { return _firingTime; }
    void SetStartTime(double startTime) { _startTime = startTime; }
    void SetFiringTime(double firingTime) { _firingTime = firingTime; }
    void SetFiringTime(double startTime, double firingTime)
    {
        _startTime = startTime;
        _firingTime = firingTime;
    }

    /// The calendar lane of this transition's events.
    int Order() const { return _order; }
    void SetOrder(int order) { _order = order; }
    /// For a stretch of a path, its direction in whole degrees.
    std::optional<int> Tag() const { return _tag; }
    void SetTag(std::optional<int> tag) { _tag = tag; }

    // Arcs

    const List<Ptr<CpnInpArc>>& InpArcs() const { return _inpArcs.All(); }
    const List<Ptr<CpnOutArc>>& OutArcs() const { return _outArcs.All(); }
    CpnInpArc& InpArc(int position) const { return *InpArcs()[position]; }
    CpnOutArc& OutArc(int position) const { return *OutArcs()[position]; }
    void AddInput(CpnInpArc& arc);
    void AddOutput(CpnOutArc& arc) { _outArcs.Add(arc); }
    void ReserveArcs(int inputs, int outputs)
    {
        _inpArcs.Reserve(inputs);
        _outArcs.Reserve(outputs);
    }

    /// Visit, in order, just the arcs that hold tokens, at a cost that does not grow with the number of arcs.
    template <class Visitor>
    void ForEachLoadedInpArc(Visitor visit)
    {
        _inpArcs.ForEachLoaded(visit);
    }
    template <class Visitor>
    void ForEachLoadedOutArc(Visitor visit)
    {
        _outArcs.ForEachLoaded(visit);
    }
    /// The first output arc with tokens for a place that is full.
    Ptr<CpnOutArc> FindBlockedOutArc();
    /// Whether the place of every input arc is empty.
    bool HasEmptyInputs() const { return _filledInputs == NOT_COUNTED ? walkForEmptyInputs() : _filledInputs == 0; }
    /// From now on has the places of the input arcs tell it when they fill or empty, so that HasEmptyInputs need not
    /// walk them. A transition that is asked this at every change of a place it feeds keeps count.
    void CountFilledInputs();

    /// The input arcs whose places have received tokens for this transition; none until `CreateTargetArcs`.
    Ptr<SlotSet<Ptr<CpnInpArc>>> TargetArcs() const { return _targetArcs.get(); }
    void CreateTargetArcs();
    void AddTarget(CpnInpArc& arc);
    void ClearTargets();
    /// Counts the arcs that AddTarget has added to the target arcs, and ClearTargets: while it stands, the set has
    /// lost at most arcs that others took out of it.
    int TargetAdditions() const { return _targetAdditions; }
    /// Has AddTarget list the arcs that it adds, until ForgetAddedTargets; ClearTargets lists nothing.
    void KeepAddedTargets();
    const List<Ptr<CpnInpArc>>& AddedTargets() const;
    void ForgetAddedTargets();
    /// Whether the transition is evaluated when the run starts.
    bool IsInitTarget() const { return _isInitTarget; }
    void SetInitialTarget(Ptr<CpnInpArc> arc = nullptr);

    // Guards and firing

    void SetGuardLogic(GuardLogic preGuard, GuardLogic postGuard, OptionalLogic delay = {});
    void SetDelayTimeLogic(OptionalLogic delay);
    std::string_view PreGuardMethod() const { return _preGuard.Name(); }
    std::string_view PostGuardMethod() const { return _postGuard.Name(); }
    std::string_view OptionGuardMethod() const { return _delay ? _delay->Name : std::string_view(); }

    /// Without a routine of its own, a transition passes on all tokens of input arc i along output arc i.
    CpnGuardCode PreGuard(double now)
    {
        if (!_preGuard)
            return builtInPreGuard(now);
        // Such a guard's answer is known, and asking it would change nothing.
        if (_preGuard.IsIdleWhileFirstInputEmpty() && hasEmptyFirstInput())
            return CpnGuardCode::DisableStartFiring;
        return _preGuard.AskToStart(*this, now);
    }
    /// Without a routine of its own, a transition finishes as soon as none of its tokens meets a full place.
    CpnGuardCode PostGuard(double now) { return _postGuard ? _postGuard.AskToFinish(*this, now) : builtInPostGuard(); }

    /// Starts a firing if the pre-guard allows it, even when one is under way.
    void Process(double now)
    {
        if (PreGuard(now) != CpnGuardCode::EnableStartFiring)
            return;
        _state = CpnTransitionStateCode::Firing;
        StartFiring(_firingTime);
    }
    /// Asks for a firing event after `delay`, without the pre-guard and without a change of state.
    void StartFiring(double delay);
    void FinishFiring(CpnModel& model);
    void NotifyFinishFiring(double now);
    void NotifyEvaluateFinishFiring(double now);
    void SetListener(Ptr<CpnTransitionListener> listener) { _listener = listener; }

    // Links to other transitions

    /// Has the pre-guard of `other` asked again once this transition has finished.
    void EvaluateAfterFiring(CpnTransition& other);
    /// Has the post-guard of the firing `other` asked again once this transition has finished.
    void WaitFinishFiring(CpnTransition& other);
    /// Gives the firing `other` a new firing event whenever this transition's post-guard has run.
    void WaitEvaluateFiring(CpnTransition& other);
    void RemoveWaitFinish(CpnTransition& other);
    /// `blocker.WaitFinishFiring(*this)`, noted in `WaitingTargetTrans` so that the finish withdraws it again.
    void WaitFor(CpnTransition& blocker);

    // Whoever may add to these lists is taken to do so.
    List<Ptr<CpnTransition>>& ResumeTransitions() { return withLinks(_resumeTransitions); }
    List<Ptr<CpnTransition>>& RestartTransitions() { return withLinks(_restartTransitions); }
    List<Ptr<CpnTransition>>& ReEvaTransitions() { return withLinks(_reEvaTransitions); }
    /// All the transitions that this one has registered with while it waits.
    List<Ptr<CpnTransition>>& WaitingTargetTrans() { return _waitingTargetTrans; }
    /// The transition that this one registered with last.
    Ptr<CpnTransition> WaitingTrans() const { return _waitingTrans; }
    void SetWaitingTrans(Ptr<CpnTransition> transition) { _waitingTrans = transition; }
    /// The times of the pending timed wake-ups.
    const List<double>& WakeupTimes() const { return _wakeupTimes; }
    /// How many times the transitions that wait for this one to finish have been let go.
    int RestartReleases() const { return _restartReleases; }
    /// Lets go the transitions that wait for this one to finish, the one registered last first, and counts the release.
    template <class Visitor>
    void ReleaseRestartTransitions(Visitor visit)
    {
        for (; !_restartTransitions.empty(); _restartTransitions.pop_back())
            visit(*_restartTransitions.back());
        // Counted afterwards, so that a registration made during the walk cannot seem to stand.
        ++_restartReleases;
        _releaseWatch.NoteChange();
    }
    /// Tells at the next release of the transitions that wait for this one (RestartReleases).
    ChangeWatch& ReleaseWatch() { return _releaseWatch; }
    /// Has what this transition is registered with as a waiter noted in `record` until the returned value is reset;
    /// the previous record, if any, is put back then.
    [[nodiscard]] Ptr<CpnWaitRecord> RecordWaits(Ptr<CpnWaitRecord> record)
    {
        return std::exchange(_waitRecord, record);
    }
    /// Tells the record, if one is kept, of a registration that it does not follow.
    void NoteUntrackedWait()
    {
        if (_waitRecord)
            _waitRecord->IsComplete = false;
    }

    // Guard statistics for the diagnostic report, pre-guard first. Guards are not timed, so all are zero.
    std::array<int, 2> MeasuredExecCounts() const { return {}; }
    std::array<double, 2> MeasuredSummaryTimes() const { return {}; }
    std::array<double, 2> MeasuredMinimumTimes() const { return {}; }
    std::array<double, 2> MeasuredMaximumTimes() const { return {}; }
    std::array<double, 2> MeasuredAverageTimes() const { return {}; }

    /// A copy in `model` with the same name, times, state, lane and tag, but no guards, owner, arcs or links.
    Ptr<CpnTransition> Clone(CpnModel& model) const;

private:
    friend class CpnModel; // It keeps the work slots and the wake-up times.
    friend class CpnPlace; // It counts itself in `_filledInputs` while it holds tokens.

    static constexpr int NOT_COUNTED = -1;

    CpnGuardCode builtInPreGuard(double now);
    CpnGuardCode builtInPostGuard();
    bool link(List<Ptr<CpnTransition>>& links, CpnTransition& other);
    List<Ptr<CpnTransition>>& withLinks(List<Ptr<CpnTransition>>& links)
    {
        _mayHaveLinks = true;
        return links;
    }
    bool walkForEmptyInputs() const;
    /// Inline, as most asks of such a guard come from a change of a place, and the place's list is at hand.
    bool hasEmptyFirstInput() const { return _firstInputTokens->IsEmpty(); }

    // In about the order that asking, starting and finishing read them. A run's events reach transitions that other
    // stations' events used last, so the members that an ask reads lie on the first line, and those that a finish reads
    // on the three after it.
    GuardLogic _preGuard;
    CpnTransitionStateCode _state = CpnTransitionStateCode::Waiting;
    int _order = DEFAULT_LANE;
    WorkSlot _pullSlot;
    WorkSlot _evaluateSlot;
    WorkSlot _resumeSlot;
    WorkSlot _standBySlot;
    std::unique_ptr<SlotSet<Ptr<CpnInpArc>>> _targetArcs;
    int _targetAdditions = 0;
    // Beside the work slots, since a place that has made room reads it of each transition that feeds it: the count
    // answers without a walk over the input arcs and their places, which would lie on lines of their own.
    int _filledInputs = NOT_COUNTED; ///< The input arcs whose place holds tokens, once counted.
    // Beside the pre-guard, since a guard that refuses while this list is empty is answered from it at most changes
    // of the places the transition takes from or feeds, where the list of arcs and the arc lie on lines of their own.
    // The place's own list is read, without a call into the place.
    Ptr<const TokenList> _firstInputTokens; ///< The first input arc's place's, once there is one.
    ArcList<CpnInpArc> _inpArcs;
    ArcList<CpnOutArc> _outArcs;
    GuardLogic _postGuard;
    Ptr<PremiseElement> _owner;
    Ptr<CpnTransitionListener> _listener;
    double _firingTime;
    double _startTime = 0.0;
    // Every finish asks whether any of the three lists below holds a transition to tell. Most finishes find none, and
    // this tells them so on the line they read already, where the lists lie on the next.
    bool _mayHaveLinks = false; ///< False only while the three lists are all empty.
    List<Ptr<CpnTransition>> _resumeTransitions;
    List<Ptr<CpnTransition>> _restartTransitions;
    List<Ptr<CpnTransition>> _reEvaTransitions;
    List<Ptr<CpnTransition>> _waitingTargetTrans;
    Ptr<CpnTransition> _waitingTrans;
    List<double> _wakeupTimes;
    int _restartReleases = 0;
    ChangeWatch _releaseWatch;
    Ptr<CpnWaitRecord> _waitRecord;
    std::unique_ptr<List<Ptr<CpnInpArc>>> _addedTargets;
    Symbol _name;
    std::optional<int> _tag;
    bool _isInitTarget = false;
    /// Out of line, since no kind gives a delay routine yet: a transition is 40 bytes smaller without it.
    std::unique_ptr<OptionalLogic> _delay;
};

} // namespace quorvik::engine
