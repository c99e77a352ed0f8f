// The element's life cycle and its sub-net.
#include "engine/model/premise_element.h"

#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/records/historical_data.h"
#include "engine/elements/transport/devices/device.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/model/cpn_model.h"

#include <array>
#include <charconv>

namespace quorvik::engine {

// Gives an element of the model its part of the net: places, transitions, arcs and the guards
// bound to them. An element begins either new and empty, or as a clone that takes over places and
// transitions which the target model already holds under the same names. In both cases
// completeConstruction must follow once the whole object exists: it builds the net of a new
// element through the Add methods, or binds the guards of a clone. The order in which places and
// transitions are added matters, since it gives default names their numbers and decides which ones
// ReceivedPlace and RoutingTransition return.
PremiseElement::PremiseElement(Symbol id, Symbol name, Symbol outputId, ElementType type, CpnModel& model)
    : _model(&model), _type(type), _history(std::make_unique<HistoricalData>()), _id(id), _name(name),
      _outputId(outputId), _workPoint(""_sym)
{
}

// The working hour group is looked up by its id in the target model, so the model must be ready to
// answer that before elements are cloned. The history is a separate object, and guards stay
// unbound until completeConstruction.
PremiseElement::PremiseElement(const PremiseElement& source, CpnModel& model, const Ref<CpnLocation>& location)
    : _model(&model), _type(source._type), _isCloned(true),
      _group(model.GetWorkingHourGroup(source.WorkingHourGroupId())),
      _history(std::make_unique<HistoricalData>(source._history->Clone())), _id(source._id), _name(source._name),
      _outputId(source._outputId), _workPoint(source._workPoint)
{
    // Whether statuses are kept follows the target model, whatever the source's history did.
    _history->SetKeepsStatuses(model.KeepsStatusCourse());
    CloneCpnElements(source, location);
}

PremiseElement::~PremiseElement() = default;

void PremiseElement::CloneCpnElements(const PremiseElement& source, const Ref<CpnLocation>& location)
{
    _places.reserve(source._places.size());
    _transitions.reserve(source._transitions.size());
    _unboundGuards.reserve(source._transitions.size());
    for (const Ptr<CpnPlace> original : source._places) {
        CpnPlace& place = *_model->Places().At(original->Name());
        // A given location is set on every place of the clone; with none, the places stay where
        // they are.
        if (location)
            place.SetLocation(location);
        place.SetOwner(this);
        _places.push_back(&place);
    }
    for (const Ptr<CpnTransition> original : source._transitions) {
        CpnTransition& transition = *_model->Transitions().At(original->Name());
        // Finding this element as owner already means that the source lists the same transition
        // name twice.
        if (transition.Owner() == this)
            ThrowDuplicateKey();
        transition.SetOwner(this);
        _transitions.push_back(&transition);
        // Only the names are noted here, one entry per transition in the same order, because
        // completeConstruction pairs them by index.
        _unboundGuards.push_back({original->PreGuardMethod(), original->PostGuardMethod()});
    }
}

// Makes no transitions: it finds those of the same names in the given model and returns them as a
// set.
TransitionSet PremiseElement::CloneTransitions(CpnModel& model, const TransitionSet& transitions)
{
    TransitionSet copies;
    for (const Ptr<CpnTransition> transition : transitions)
        copies.Add(model.Transitions().At(transition->Name()));
    return copies;
}

// Runs after the constructors because, while the base is being constructed, a dynamic_cast to a
// derived class gives null and virtual calls do not reach the derived class.
void PremiseElement::completeConstruction()
{
    // Set before the net is built or the clone completed, so that those steps can already use
    // them. Each is null when the element is not of that kind.
    _asStation = dynamic_cast<Station*>(this);
    _asWorkUnit = dynamic_cast<WorkUnit*>(this);
    _asDevice = dynamic_cast<Device*>(this);
    if (!_isCloned) {
        BuildNet();
        return;
    }
    for (int index = 0; index < _unboundGuards.Count(); ++index) {
        const GuardNames& names = _unboundGuards[index];
        TransitionAt(index).SetGuardLogic(GetGuardLogic(names.PreGuard), GetGuardLogic(names.PostGuard));
    }
    _unboundGuards = {};
    // Comes last, so that it finds the guards bound.
    CompleteClone();
}

// The table is static because a reference to it is returned. While it is empty, GetGuardLogic
// gives empty logic for every name.
const GuardTable& PremiseElement::Guards() const
{
    static const GuardTable none;
    return none;
}

// An empty name or an empty table gives empty logic. A name missing from a table that has entries
// throws, so a misspelt guard stops the construction.
GuardLogic PremiseElement::GetGuardLogic(std::string_view name)
{
    const GuardTable& guards = Guards();
    if (name.empty() || guards.IsEmpty())
        return {};
    const NamedGuard* guard = guards.Find(name);
    if (!guard)
        throw Error("対象のGuardLogicがコーディングされていません。");
    return {*this, *guard};
}

std::string PremiseElement::NetPrefix() const
{
    return _id.Text();
}

// Returns a buffer that all elements on the thread share. The next call overwrites it, so the
// caller must make its symbol from it at once.
std::string& PremiseElement::netNameText(std::string_view kind) const
{
    // The prefix is asked for once and then kept. A separate flag marks this, so that even an
    // empty prefix is not asked for again.
    if (!_hasNetPrefix) {
        _netPrefix = NetPrefix();
        _hasNetPrefix = true;
    }
    // The names are put together where the last one was, so that making one allocates nothing but its symbol.
    thread_local std::string text;
    text.assign(_netPrefix).append(kind);
    return text;
}

Symbol PremiseElement::NetName(std::string_view suffix) const
{
    return Symbol(netNameText(suffix));
}

Symbol PremiseElement::NetName(std::string_view kind, int number) const
{
    // Written without the formatting library: a line of a thousand stations names some ninety thousand places,
    // transitions and arcs, and formatting each number cost more than interning the name.
    std::array<char, 12> digits{};
    // Twelve characters hold every 32-bit int, as the longest, -2147483648, takes eleven. The
    // digits have no terminating null, so the end pointer bounds them. With prefix "S1", kind
    // ".plc." and number 4 the name is "S1.plc.4".
    const char* end = std::to_chars(digits.begin(), digits.end(), number).ptr;
    return Symbol(netNameText(kind).append(std::string_view(digits.data(), end)));
}

// The number is the count of places so far, so the third place ends in ".plc.2". Places added
// under a name of their own count too.
CpnPlace& PremiseElement::AddPlace(const Ref<CpnLocation>& location, int capacity)
{
    return AddPlace(NetName(".plc.", _places.Count()), location, capacity);
}

CpnPlace& PremiseElement::AddPlace(Symbol name, const Ref<CpnLocation>& location, int capacity)
{
    CpnPlace& place = *_model->Make<CpnPlace>(name, location, capacity);
    place.SetOwner(this);
    _places.push_back(&place);
    return place;
}

CpnTransition& PremiseElement::AddTransition(std::string_view preGuard, std::string_view postGuard)
{
    return AddTransition(NetName(".trn.", _transitions.Count()), preGuard, postGuard);
}

// Guards are looked up before the transition is made, so an unknown name throws without leaving
// one behind.
CpnTransition& PremiseElement::AddTransition(Symbol name, std::string_view preGuard, std::string_view postGuard)
{
    CpnTransition& transition =
        *_model->Make<CpnTransition>(name, 0.0, GetGuardLogic(preGuard), GetGuardLogic(postGuard));
    transition.SetOwner(this);
    _transitions.push_back(&transition);
    return transition;
}

// Makes the stem on first use and keeps it in the caller's symbol, so later arcs of that kind add
// only their number.
Symbol PremiseElement::arcStem(Symbol& stem, std::string_view kind) const
{
    if (stem.IsAbsent())
        stem = Symbol(netNameText(kind));
    return stem;
}

CpnInpArc& PremiseElement::AddInputArc(int number, CpnPlace& place, CpnTransition& transition)
{
    return _model->CreateInputArc(ArcName(arcStem(_inArcStem, ".inarc."), number), transition, place);
}

CpnOutArc& PremiseElement::AddOutputArc(int number, CpnTransition& transition, CpnPlace& place)
{
    return _model->CreateOutputArc(ArcName(arcStem(_outArcStem, ".outarc."), number), transition, place);
}

// Numbering runs on from one call to the next. An arc added with an explicit number does not
// advance the counter.
void PremiseElement::AddInputArcs(std::initializer_list<InputArcRow> arcs)
{
    for (const InputArcRow& arc : arcs)
        AddInputArc(_nextInArcRow++, arc.Place, arc.Transition);
}

void PremiseElement::AddOutputArcs(std::initializer_list<OutputArcRow> arcs)
{
    for (const OutputArcRow& arc : arcs)
        AddOutputArc(_nextOutArcRow++, arc.Transition, arc.Place);
}

CpnInpArc& PremiseElement::AddInputArc(Symbol name, CpnPlace& place, CpnTransition& transition)
{
    return _model->CreateInputArc(name, transition, place);
}

CpnOutArc& PremiseElement::AddOutputArc(Symbol name, CpnTransition& transition, CpnPlace& place)
{
    return _model->CreateOutputArc(name, transition, place);
}

CpnInpArc& PremiseElement::AddControlArc(Symbol name, CpnPlace& place, CpnTransition& transition)
{
    return _model->CreateContrlArc(name, transition, place);
}

bool PremiseElement::IsFixedTransportEquipment() const
{
    return _type == ElementType::Tunnel || _type == ElementType::AgentUnit || _type == ElementType::PlugInAgentOnUnit ||
           _type == ElementType::PlugInFunctionUnit;
}

// The first place added, or null without places. Cloning keeps the source's order, so a clone
// answers with the place of the same name.
Ptr<CpnPlace> PremiseElement::ReceivedPlace() const
{
    return _places.empty() ? nullptr : _places.front();
}

// The last transition added, so adding another one later changes the answer.
Ptr<CpnTransition> PremiseElement::RoutingTransition() const
{
    return _transitions.empty() ? nullptr : _transitions.back();
}

Ptr<CpnTransition> PremiseElement::firstTransition() const
{
    return _transitions.empty() ? nullptr : _transitions.front();
}

} // namespace quorvik::engine
