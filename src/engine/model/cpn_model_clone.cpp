// The first half of a run's copy: the settings, the net and its marking.
#include "engine/model/cpn_model.h"

#include "engine/elements/production/orders/loading_plan.h"
#include "engine/elements/records/cost_calc_data.h"
#include "engine/elements/records/time_shift_data.h"
#include "engine/elements/records/tool_manager.h"
#include "engine/elements/transport/dispatch/activity_status_log_parameters.h"
#include "engine/kernel/cpn_token.h"
#include "engine/support/randomizer.h"
#include "models/results/rendering_result.h"

namespace quorvik::engine {

namespace {

// Makes the copy of a template model that a run works on. Both public ways of cloning first refuse
// a template whose orders are gone, then share copyForRun, which resets the result, constructs the
// copy from the settings and lets NetCloner rebuild the net in it. NetCloner works from nodes to
// arcs to tokens, because each stage looks up what the earlier ones made. Its map from old tokens
// to new ones then goes to TakeOver, which completes the copy.
void failIfOrdersHandedOver(bool handedOver)
{
    if (handedOver)
        throw InvalidOperationError("A model whose orders have gone to its run cannot be cloned again.");
}

// The settings come in by value, so a new seed leaves those of the template alone. Without one,
// the template's seed stays in force.
ModelSettings withSeed(ModelSettings settings, std::optional<int> seed)
{
    if (seed)
        settings.Seed = *seed;
    return settings;
}

} // namespace

/// Places and transitions find their copies by name, arcs and tokens through maps. Whatever the template refers to
/// without having filed it is a missing key, and ends the clone.
class CpnModel::NetCloner
{
public:
    NetCloner(const CpnModel& source, CpnModel& copy) : _source(source), _copy(copy) {}

    // The order is binding: arcs look up both of their ends by name, tokens look up the transition
    // they are routed to, and the registries look up tokens. The token map is moved out at the
    // end, so a cloner serves for one run only.
    TokenMap Run()
    {
        cloneTransitions();
        for (const auto& [name, place] : _source._places)
            _copy._places.Add(name, place->Clone(_copy));
        cloneCpnArcs();
        cloneCpnTokens();
        cloneTokenRegistries();
        cloneWorkSets();
        return std::move(_tokens);
    }

private:
    CpnTransition& copyOf(Ptr<CpnTransition> transition) { return *_copy._transitions.At(transition->Name()); }
    CpnPlace& copyOf(Ptr<CpnPlace> place) { return *_copy._places.At(place->Name()); }

    List<Ptr<CpnTransition>> copiesOf(const List<Ptr<CpnTransition>>& transitions)
    {
        List<Ptr<CpnTransition>> copies;
        for (const Ptr<CpnTransition> transition : transitions)
            copies.push_back(copyOf(transition));
        return copies;
    }

    template <class Tokens>
    List<Ref<CpnToken>> copiesOfTokens(const Tokens& tokens)
    {
        List<Ref<CpnToken>> copies;
        for (const Ref<CpnToken>& token : tokens)
            copies.push_back(_tokens.At(token));
        return copies;
    }

    /// An arc that is reached twice is copied once.
    template <class Arc, class First, class Second>
    Arc& cloneOnce(SlotMap<Ptr<Arc>, Ptr<Arc>>& copies, Ptr<Arc> arc, First& from, Second& to)
    {
        // A slot that was just added holds null, which marks the arc as not copied yet. Writing
        // through the reference files the copy for the next visit.
        Ptr<Arc>& copy = copies.GetOrAdd(arc);
        if (!copy)
            copy = arc->Clone(_copy, from, to);
        return *copy;
    }

    void cloneTransitions()
    {
        for (const auto& [name, transition] : _source._transitions)
            _copy._transitions.Add(name, transition->Clone(_copy));
        // Links between transitions need a second pass, because a transition may refer to one that
        // comes later in the map, or two may refer to each other.
        for (const auto& [name, transition] : _source._transitions) {
            CpnTransition& copy = copyOf(transition);
            if (transition->WaitingTrans())
                copy.SetWaitingTrans(copyOf(transition->WaitingTrans()));
            copy.WaitingTargetTrans() = copiesOf(transition->WaitingTargetTrans());
            copy.ResumeTransitions() = copiesOf(transition->ResumeTransitions());
            copy.RestartTransitions() = copiesOf(transition->RestartTransitions());
            copy.ReEvaTransitions() = copiesOf(transition->ReEvaTransitions());
        }
    }

    void cloneCpnArcs()
    {
        // Transitions go first, since their arcs fill the two arc maps. The places then expect
        // their input and output arcs to be there and would fail on a missing key.
        for (const auto& [name, transition] : _source._transitions)
            cloneArcsOf(*transition, copyOf(transition));
        for (const auto& [name, place] : _source._places)
            cloneArcsOf(*place, *_copy._places.At(name));
    }

    void cloneArcsOf(const CpnTransition& transition, CpnTransition& copy)
    {
        copy.ReserveArcs(transition.InpArcs().Count(), transition.OutArcs().Count());
        // A tact line enters one arc in two transitions; its copy keeps the transition that the arc leads into.
        for (const Ptr<CpnInpArc> arc : transition.InpArcs()) {
            // If B also lists an arc that leads into A, the copy gets A's copy as its head
            // whichever of the two is visited first, and both copies list that one object.
            CpnTransition& head = arc->Transition().Get() == &transition ? copy : copyOf(arc->Transition());
            copy.AddInput(cloneOnce(_inpArcs, arc, copyOf(arc->Place()), head));
        }
        // A transition without a target list differs from one whose list is empty, so the list is
        // created only where the source has one. This must follow the loop above, which puts the
        // input arcs into the map.
        if (const auto targets = transition.TargetArcs()) {
            copy.CreateTargetArcs();
            for (const Ptr<CpnInpArc> arc : *targets)
                copy.AddTarget(*_inpArcs.At(arc));
        }
        for (const Ptr<CpnOutArc> arc : transition.OutArcs())
            copy.AddOutput(cloneOnce(_outArcs, arc, copy, copyOf(arc->Place())));
    }

    void cloneArcsOf(CpnPlace& place, CpnPlace& copy)
    {
        // What leaves a place enters a transition, so the place's output arcs are found among the
        // copied input arcs. The entries are written directly, under the same transition names as
        // in the source, and the arcs are relisted once both maps are filled.
        for (const auto& [transitionName, arc] : place.OutArcs())
            copy._outArcs.Set(transitionName, _inpArcs.At(arc));
        for (const auto& [transitionName, arc] : place.InArcs())
            copy._inArcs.Set(transitionName, _outArcs.At(arc));
        copy.relistArcs();
        if (const auto targets = place.TargetArcs()) {
            copy.CreateTargetArcs();
            for (const Ptr<CpnInpArc> arc : *targets)
                copy.TargetArcs()->push_back(_inpArcs.At(arc));
        }
        // A control arc need not be among its transition's inputs, so this may be the first sight of it.
        for (const Ptr<CpnInpArc> arc : place.CtrlArcs())
            copy.AddControl(cloneOnce(_inpArcs, arc, copy, copyOf(arc->Transition())));
    }

    void cloneCpnTokens()
    {
        for (const auto& [name, place] : _source._places) {
            CpnPlace& copy = *_copy._places.At(name);
            for (const Ref<CpnToken>& token : place->Tokens()) {
                const Ptr<CpnTransition> route = token->RoutedTo();
                // A route to a transition with an empty name counts as no route, and the copied
                // token starts without one.
                const bool isRouted = route && !route->Name().IsEmpty();
                // The copy enters the map and the place together, so every later list that holds
                // the source token gets this same copy.
                copy.Add(_tokens.Set(token, token->Clone(isRouted ? &copyOf(route) : nullptr)), true);
            }
        }
        // The pieces of a lot that waits to be drawn lie in no place yet.
        for (const auto& [number, release] : _source._releasesToDraw)
            for (const Ref<CpnToken>& piece : release.Lot)
                _tokens.Set(piece, piece->Clone(nullptr));
    }

    void cloneTokenRegistries()
    {
        // Registries hold tokens that were copied above, so they are looked up and not cloned
        // again. A second copy would be a different object from the one lying in the place.
        _copy._moveTokens = copiesOfTokens(_source._moveTokens);
        _copy._partTokens.AddAll(copiesOfTokens(_source._partTokens));
        _copy._kanbanTokens = copiesOfTokens(_source._kanbanTokens);
        _copy._deviceTokens = copiesOfTokens(_source._deviceTokens);
        _copy._flowTargets.AddAll(copiesOfTokens(_source._flowTargets));
    }

    // The member pointer picks the same set in both models, and the type of its members decides
    // whether copyOf looks for a place or a transition.
    template <class Set>
    void cloneWorkSet(Set CpnModel::*set)
    {
        for (const auto member : (_source.*set).ToList())
            (_copy.*set).Add(copyOf(member));
    }

    void cloneWorkSets()
    {
        _copy._waitToolTransitions = PremiseElement::CloneCallBacks(_copy, _source._waitToolTransitions);
        cloneWorkSet(&CpnModel::_changedPlaces);
        cloneWorkSet(&CpnModel::_pullTransitions);
        cloneWorkSet(&CpnModel::_evaluateTransitions);
        cloneWorkSet(&CpnModel::_resumeTransitions);
        cloneWorkSet(&CpnModel::_standByTransitions);
        // Wakeups are appended in their stored order, so whatever order the source keeps carries
        // over.
        for (const Wakeup& wakeup : _source._wakeups)
            _copy._wakeups.push_back({wakeup.Time, &copyOf(wakeup.Transition)});
    }

    const CpnModel& _source;
    CpnModel& _copy;
    // Leads from each source arc to its copy. Filled while arcs are cloned, and read again for
    // target lists and for the places' own maps.
    SlotMap<Ptr<CpnInpArc>, Ptr<CpnInpArc>> _inpArcs;
    SlotMap<Ptr<CpnOutArc>, Ptr<CpnOutArc>> _outArcs;
    TokenMap _tokens;
};

// The randomizer and the output times read the new _settings, not the source's, so that a replaced
// seed takes effect. Members are initialised in the order of their declaration, so _settings has
// to be declared before them.
CpnModel::CpnModel(const CpnModel& source, models::RenderingResult& result, std::optional<int> seed)
    : _settings(withSeed(source._settings, seed)), _isRequiredDeviceIds(source._isRequiredDeviceIds),
      _isBatchProcessingForEachOrder(source._isBatchProcessingForEachOrder), _tokenCount(source._tokenCount),
      _randomizer(Randomizer::CreateInstance(_settings.Seed)), _result(result),
      _parallelWorkIndex(source._parallelWorkIndex), _loadPlan(MakeRef<LoadingPlan>()),
      _layoutDescs(source._layoutDescs), _outPartTime(_settings.Period), _outStatusTime(_settings.Period),
      _outDataTime(_settings.Period), _isOutputTime(source._isOutputTime), _instances(source._instances),
      _partList(source._partList)
{
    // The copy makes about as many objects as its template holds.
    _owned.reserve(source._owned.size());
    // Copied settings would go on referring to the template's parameters, so the copy gets its
    // own.
    if (auto& parameters = _settings.ActivityStatusLogParameters)
        parameters = MakeRef<engine::ActivityStatusLogParameters>(parameters->Clone());
    for (const auto& [id, location] : source._locations)
        _locations.Add(id, location->Clone());
    _toolManager = Make<engine::ToolManager>(source._toolManager->Clone());
    _timeShift = Make<TimeShiftData>(source._timeShift->Clone());
    _costData = Make<CostCalcData>(source._costData->Clone());
}

// Passes no orders on, so the template keeps them and can be cloned again, each time with another
// seed if wanted.
std::unique_ptr<CpnModel> CpnModel::Clone(models::RenderingResult& result, std::optional<int> seed) const
{
    failIfOrdersHandedOver(_hasHandedOverOrders);
    return copyForRun(result, nullptr, seed);
}

// Hands the template's own orders to the copy and keeps the seed of the settings. Any later call
// of either clone method throws.
std::unique_ptr<CpnModel> CpnModel::CloneForItsOnlyRun(models::RenderingResult& result)
{
    failIfOrdersHandedOver(_hasHandedOverOrders);
    // Marked before the copy: one that fails part way may have taken some of the orders, and a copy of what is left
    // would run short of them without a word.
    _hasHandedOverOrders = true;
    return copyForRun(result, _engBom, std::nullopt);
}

std::unique_ptr<CpnModel> CpnModel::copyForRun(models::RenderingResult& result, Ptr<BRBOM> handedOver,
                                               std::optional<int> seed) const
{
    result.Project = _settings.Project;
    result.Summary = {};
    std::unique_ptr<CpnModel> copy(new CpnModel(*this, result, seed));
    // The net is cloned as an argument, so it is complete before TakeOver begins.
    copy->TakeOver(*this, NetCloner(*this, *copy).Run(), handedOver);
    return copy;
}

} // namespace quorvik::engine
