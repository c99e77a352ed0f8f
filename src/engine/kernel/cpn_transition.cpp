/*
 * Carries one transition through its firing cycle and keeps its links to other transitions. Once
 * the pre-guard agrees, StartFiring hands the listener an event, and FinishFiring later moves the
 * tokens that the guard left on the arcs. A post-guard that meets a full place registers the
 * firing through WaitFor with the transitions that take from that place, and their
 * NotifyFinishFiring then calls on the listener if anyone is linked.
 */
#include "engine/kernel/cpn_transition.h"

#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"

#include <algorithm>

#include <fmt/format.h>

namespace quorvik::engine {

CpnTransition::CpnTransition(Symbol name, double firingTime, GuardLogic preGuard, GuardLogic postGuard,
                             OptionalLogic delay)
    : _preGuard(preGuard), _postGuard(postGuard), _firingTime(firingTime), _name(name)
{
    SetDelayTimeLogic(std::move(delay));
}

CpnTransition::~CpnTransition() = default;

std::string CpnTransition::OwnerKey() const
{
    return _owner ? fmt::format("{}({})", _owner->Name(), _owner->OutputId()) : std::string();
}

void CpnTransition::AddInput(CpnInpArc& arc)
{
    // Tested before the Add, while the list is still empty, because hasEmptyFirstInput reads the
    // tokens of the first arc's place alone.
    if (InpArcs().IsEmpty())
        _firstInputTokens = arc.Place() ? &arc.Place()->Tokens() : nullptr;
    _inpArcs.Add(arc);
    if (_filledInputs != NOT_COUNTED)
        arc.Place()->AddCountingReader(*this);
}

void CpnTransition::CountFilledInputs()
{
    if (_filledInputs != NOT_COUNTED)
        return;
    // Zero before the places register, since a place that holds tokens counts itself in here.
    // Counting up from -1, one filled place would end at 0, which HasEmptyInputs reads as all
    // empty.
    _filledInputs = 0;
    for (const Ptr<CpnInpArc> arc : InpArcs())
        arc->Place()->AddCountingReader(*this);
}

bool CpnTransition::walkForEmptyInputs() const
{
    // True for a transition without inputs, as a count of 0 is.
    return std::ranges::all_of(InpArcs(), [](const Ptr<CpnInpArc> arc) { return arc->Place()->IsEmpty(); });
}

Ptr<CpnOutArc> CpnTransition::FindBlockedOutArc()
{
    // Looks at loaded arcs alone, so a full place that is to receive nothing does not block.
    return _outArcs.FindLoaded([](const CpnOutArc& arc) { return arc.Place()->IsFull(); });
}

void CpnTransition::CreateTargetArcs()
{
    _targetArcs = std::make_unique<SlotSet<Ptr<CpnInpArc>>>();
}

void CpnTransition::AddTarget(CpnInpArc& arc)
{
    // An arc already in the set changes neither the counter nor the list.
    if (_targetArcs && _targetArcs->Add(&arc)) {
        ++_targetAdditions;
        if (_addedTargets)
            _addedTargets->push_back(&arc);
    }
}

void CpnTransition::ClearTargets()
{
    if (_targetArcs) {
        _targetArcs->Clear();
        ++_targetAdditions;
    }
}

void CpnTransition::KeepAddedTargets()
{
    if (!_addedTargets)
        _addedTargets = std::make_unique<List<Ptr<CpnInpArc>>>();
}

const List<Ptr<CpnInpArc>>& CpnTransition::AddedTargets() const
{
    static const List<Ptr<CpnInpArc>> NONE;
    return _addedTargets ? *_addedTargets : NONE;
}

void CpnTransition::ForgetAddedTargets()
{
    if (_addedTargets)
        _addedTargets->clear();
}

void CpnTransition::SetInitialTarget(Ptr<CpnInpArc> arc)
{
    if (arc)
        AddTarget(*arc);
    _isInitTarget = true;
}

void CpnTransition::SetGuardLogic(GuardLogic preGuard, GuardLogic postGuard, OptionalLogic delay)
{
    _preGuard = preGuard;
    _postGuard = postGuard;
    SetDelayTimeLogic(std::move(delay));
}

void CpnTransition::SetDelayTimeLogic(OptionalLogic delay)
{
    // A name without a routine is kept, since OptionGuardMethod reports it.
    if (delay.Name.empty() && !delay.Routine)
        _delay.reset();
    else
        _delay = std::make_unique<OptionalLogic>(std::move(delay));
}

CpnGuardCode CpnTransition::builtInPreGuard(double now)
{
    _startTime = now;
    // Checked for all inputs before a token is touched, so a refusal leaves arcs and tokens as
    // they were, though the start time has moved.
    if (std::ranges::any_of(InpArcs(), [](Ptr<CpnInpArc> arc) { return arc->Place()->Count() == 0; }))
        return CpnGuardCode::DisableStartFiring;

    for (int position = 0; position < InpArcs().Count(); ++position) {
        CpnInpArc& input = InpArc(position);
        // Arcs pair up by position, so there must be at least as many outputs as inputs. With 2
        // tokens at input 0 and 1 at input 1, output 0 gets two and output 1 gets one.
        CpnOutArc& output = OutArc(position);
        for (const Ref<CpnToken>& token : input.Place()->Tokens()) {
            input.AddTarget(token);
            output.AddTarget(token);
            token->StartMove();
        }
    }
    return CpnGuardCode::EnableStartFiring;
}

CpnGuardCode CpnTransition::builtInPostGuard()
{
    const Ptr<CpnOutArc> blocked = FindBlockedOutArc();
    if (!blocked)
        return CpnGuardCode::EnableFinishFiring;
    // Each transition fed by the full place may make room there, so this one registers with all of
    // them.
    for (const auto& [name, exit] : blocked->Place()->OutArcs())
        WaitFor(*exit->Transition());
    return CpnGuardCode::DisableFinishFiring1;
}

void CpnTransition::StartFiring(double delay)
{
    _firingTime = delay;
    if (_listener)
        _listener->ScheduleFiringEvent(*this, delay, _order);
}

void CpnTransition::FinishFiring(CpnModel& model)
{
    // Inputs give up their tokens before outputs receive any, so a place on both sides is relieved
    // first.
    _inpArcs.ForEachLoaded([](CpnInpArc& arc) { arc.TakeToken(); });
    _outArcs.ForEachLoaded([&](CpnOutArc& arc) { arc.PutToken(model); });
    _state = CpnTransitionStateCode::Waiting;
}

void CpnTransition::NotifyFinishFiring(double now)
{
    if (!_mayHaveLinks)
        return;
    if (_resumeTransitions.empty() && _restartTransitions.empty() && _reEvaTransitions.empty()) {
        // Later finishes return at once until link or one of the list accessors raises the flag
        // again.
        _mayHaveLinks = false;
        return;
    }
    if (_listener)
        _listener->ResumeFiring(*this, now);
}

void CpnTransition::NotifyEvaluateFinishFiring(double now)
{
    if (_mayHaveLinks && !_reEvaTransitions.empty() && _listener)
        _listener->RestartFiring(*this, now);
}

bool CpnTransition::link(List<Ptr<CpnTransition>>& links, CpnTransition& other)
{
    if (&other == this || links.Contains(&other))
        return false;
    links.push_back(&other);
    _mayHaveLinks = true;
    return true;
}

void CpnTransition::EvaluateAfterFiring(CpnTransition& other)
{
    link(_restartTransitions, other);
    // Noted even if the link existed already, as the wait rests on it all the same. After 3
    // releases the record holds 3; the next one makes the count 4, and Stands turns false.
    if (other._waitRecord)
        other._waitRecord->Links.push_back({this, _restartReleases});
}

void CpnTransition::WaitFinishFiring(CpnTransition& other)
{
    // A record follows restart links only, so this wait marks it incomplete.
    other.NoteUntrackedWait();
    if (link(_resumeTransitions, other))
        other._waitingTrans = this;
}

void CpnTransition::WaitEvaluateFiring(CpnTransition& other)
{
    other.NoteUntrackedWait();
    link(_reEvaTransitions, other);
}

bool CpnWaitRecord::Stands() const
{
    return IsComplete && std::ranges::all_of(
                             Links, [](const Link& link) { return link.Notifier->RestartReleases() == link.Releases; });
}

void CpnTransition::RemoveWaitFinish(CpnTransition& other)
{
    _resumeTransitions.Remove(&other);
    // A registration made since with another transition is left in place.
    if (other._waitingTrans == this)
        other._waitingTrans = nullptr;
}

void CpnTransition::WaitFor(CpnTransition& blocker)
{
    blocker.WaitFinishFiring(*this);
    link(_waitingTargetTrans, blocker);
}

Ptr<CpnTransition> CpnTransition::Clone(CpnModel& model) const
{
    // The copy has no target arcs, so AddTarget does nothing on it until CreateTargetArcs.
    const Ptr<CpnTransition> copy = model.Make<CpnTransition>(_name, _firingTime);
    copy->_startTime = _startTime;
    copy->_wakeupTimes = _wakeupTimes;
    copy->_state = _state;
    copy->_isInitTarget = _isInitTarget;
    copy->_order = _order;
    copy->_tag = _tag;
    return copy;
}

} // namespace quorvik::engine
