/*
 * Holds the tokens of one place of the net in order and by name, and passes each change on. Add
 * and Remove first count the step with the owner, then update the token list, the lists by name,
 * the container if there is one and the transitions that count filled inputs, and last queue the
 * place with its listener. While one name is present, the whole list can serve as that name's
 * list. Arcs are kept in tables by transition name beside plain lists of transitions, which must
 * be kept in step. Questions about the work state of tokens go to the container, which
 * CreateContainer has to make first.
 */
#include "engine/kernel/cpn_place.h"

#include "engine/elements/production/bom/part.h"
#include "engine/kernel/container.h"
#include "engine/kernel/cpn_kernel.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"
#include "engine/support/collection_tools.h"

#include <algorithm>
#include <utility>

namespace quorvik::engine {
namespace {

// Gives tokensOrNone something lasting to refer to when a name has no list.
const TokenList NO_TOKENS;
/// A power of two.
constexpr std::uint64_t STEPS_BETWEEN_CANCELLATION_LOOKS = 4096;
/// How far from each end a token is looked for before its number is.
constexpr int NEAR_AN_END = 4;

// Lets a caller loop over or count the tokens of a name that is not here, without a test for null.
const TokenList& tokensOrNone(Ptr<TokenList> tokens)
{
    return tokens ? *tokens : NO_TOKENS;
}

List<Symbol> namesOf(const List<Ptr<CpnInpArc>>& arcs)
{
    List<Symbol> names;
    for (const Ptr<CpnInpArc> arc : arcs)
        names.push_back(arc->Name());
    return names;
}

// Stops an absent name before it reaches a table, where it would otherwise be looked up or entered
// like any other.
Symbol asKey(Symbol name)
{
    if (name.IsAbsent())
        throw ArgumentError("A place cannot look up a token or a transition without a name.");
    return name;
}

// Kept out of line because noteStockChange is inlined into Add and Remove, and this is seldom
// reached.
[[gnu::noinline, gnu::cold]] void lookForCancellation(const CpnModel& model)
{
    ThrowIfRunCancelled(model);
}

} // namespace

CpnPlace::CpnPlace(Symbol name, Ref<CpnLocation> location, int capacity)
    : _capacity(capacity), _location(std::move(location)), _name(name)
{
}

// Defined here, where the container's type is complete, as its unique pointer needs for deleting
// it.
CpnPlace::~CpnPlace() = default;

Symbol CpnPlace::OwnerKey() const
{
    return _owner ? _owner->Id() : Symbol();
}

List<std::pair<Symbol, Ptr<TokenList>>> CpnPlace::sortedKeyTokens() const
{
    // Goes through KeyTokenTable, since _keyTokens itself may still lack the only name in the
    // place.
    return Tools::SortToKeyValuePairs(KeyTokenTable());
}

Ptr<TokenList> CpnPlace::GetKeyTokens(Symbol name) const
{
    return namesakesOf(asKey(name));
}

// Runs before the lists are touched, so if a cancellation throws, the place still holds what it
// held. The mask works because the interval is a power of two: step 8192 & 4095 is 0 and looks,
// step 8193 gives 1 and does not. A place without an owner counts no steps.
[[gnu::always_inline]] inline void CpnPlace::noteStockChange()
{
    if (!_owner)
        return;
    _owner->NoteStockChange(*this);
    CpnModel& model = _owner->Model();
    model.NoteStep();
    // A single event may take in or out a great many tokens; the run is not left running on after a cancellation
    // until it ends.
    if ((model.Steps() & (STEPS_BETWEEN_CANCELLATION_LOOKS - 1)) == 0) [[unlikely]]
        lookForCancellation(model);
}

// Inline in Add, its only caller, which takes every token that comes.
[[gnu::always_inline]] inline void CpnPlace::UpdateLocation(CpnToken& token) const
{
    // An agent element's token shares its location with the element, which is moved here along with it.
    if (token.Type() == CpnTokenType::AgentElement)
        *token.Location() = *_location;
    else if (_location)
        token.SetLocation(_location);
    else
        token.DetachLocation();
}

void CpnPlace::Add(CpnToken& token, bool notify)
{
    Add(token.SelfRef(), notify);
}

void CpnPlace::Add(Ref<CpnToken> token, bool notify)
{
    // Taken before `token` is moved into the list; the reference stays good because the list then
    // keeps the token alive.
    CpnToken& added = *token;
    noteStockChange();
    const bool isRush = added.IsRushPartToken();
    if (_tokens.IsEmpty()) {
        // A name that comes to an empty place has the place's own list serve as its list, and is entered into the
        // table of names only when a second name comes or the table is read. Entered later, the name takes the slot
        // it would take now, since the table does not change before.
        _lastName = added.Name();
        _lastNamesakes = &_tokens;
        _isNameUnfiled = true;
        if (!_countingReaders.IsEmpty())
            tellReaders(+1);
    } else {
        // A rush part ends the sharing even under the same name, because it goes to the front of
        // the place but to the back of its name. After A1 and A2, a rush A3 makes the place A3,
        // A1, A2 and the name's list A1, A2, A3.
        if (isSharingTokens() && (isRush || added.Name() != _lastName))
            giveNameItsOwnList();
        // While the list is still shared, the insertion below serves the name as well; filing here
        // too would enter the token twice.
        if (!isSharingTokens())
            fileName(added.Name()).push_back(token);
    }
    if (isRush) {
        // Front numbers only fall and back numbers only rise, so the list stays in ascending order
        // without renumbering. From counters at 0, two plain tokens and a rush one get 1, 2 and
        // -1, and stand as -1, 1, 2. searchPosition relies on this.
        added.SetPlaceOrder(--_frontOrder);
        _tokens.InsertAt(0, std::move(token));
    } else {
        added.SetPlaceOrder(++_backOrder);
        _tokens.push_back(std::move(token));
    }
    if (_container)
        _container->Add(added);
    UpdateLocation(added);
    // The token has its location and its place before the listener is told of the change.
    added.SetPlace(this);
    if (notify)
        OnStateChanged(CpnStateChange::Add);
}

// Finds or makes the list of a name and remembers it, so that a run of tokens with one name needs
// the table only once.
TokenList& CpnPlace::fileName(Symbol name)
{
    if (_lastNamesakes && name == _lastName)
        return *_lastNamesakes;
    // Must come before the new name is entered, so that the earlier name gets the slot ahead of
    // it.
    if (_isNameUnfiled)
        fileSoleName();
    Ptr<TokenList>& list = _keyTokens.GetOrAdd(name);
    // A name just entered has a null list. Filling it through the reference works because
    // takeFreeList leaves the table alone.
    if (!list)
        list = takeFreeList();
    _lastName = name;
    _lastNamesakes = list;
    return *list;
}

// Tries the list built into the place, then one that an emptied name gave back, and only then
// allocates. The lists are owned through unique pointers, so the pointers handed out hold while
// _keyLists grows.
Ptr<TokenList> CpnPlace::takeFreeList()
{
    if (std::exchange(_isFirstKeyListFree, false))
        return &_firstKeyList;
    if (!_spareKeyLists.empty()) {
        const Ptr<TokenList> list = _spareKeyLists.back();
        _spareKeyLists.pop_back();
        return list;
    }
    return _keyLists.emplace_back(std::make_unique<TokenList>()).get();
}

// Ends the sharing by copying the references so far into a separate list. It has to run before the
// new token enters _tokens, or that token would count under the old name.
void CpnPlace::giveNameItsOwnList()
{
    const Ptr<TokenList> list = takeFreeList();
    for (const Ref<CpnToken>& token : _tokens)
        list->push_back(token);
    _lastNamesakes = list;
    // A name already in the table still points at the place's whole list and must be redirected.
    // One not yet entered gets the new list when fileSoleName files it.
    if (!_isNameUnfiled)
        _keyTokens.At(_lastName) = list;
}

// Const, because reading the table is enough to need it.
void CpnPlace::fileSoleName() const
{
    _keyTokens.GetOrAdd(_lastName) = _lastNamesakes;
    _isNameUnfiled = false;
}

// A token that is not here leaves the lists and the container as they are, but the step is still
// counted and the listener still told.
void CpnPlace::Remove(CpnToken& token)
{
    noteStockChange();
    if (const int position = positionIn(_tokens, token); position >= 0) {
        if (_container)
            _container->Remove(token);
        if (isSharingTokens()) {
            // With a shared list the removal below covers the name too; the name itself goes only
            // with its last token.
            if (_tokens.Count() == 1)
                dropName(token.Name());
        } else {
            TokenList& namesakes =
                _lastNamesakes && token.Name() == _lastName ? *_lastNamesakes : *_keyTokens.At(token.Name());
            if (const int namesake = positionIn(namesakes, token); namesake >= 0)
                namesakes.TakeNear(namesake);
            if (namesakes.IsEmpty()) {
                // The name is dropped before its list is offered for reuse, so neither the table
                // nor the remembered pointer leads to a list that another name may take. The
                // built-in list is marked by its flag and never joins the spare ones.
                dropName(token.Name());
                if (&namesakes == &_firstKeyList)
                    _isFirstKeyListFree = true;
                else
                    _spareKeyLists.push_back(&namesakes);
            }
        }
        _tokens.TakeNear(position); // Last, since this may be all that keeps the token alive.
        // Readers count filled places, not tokens, so they hear only of the last token leaving, as
        // Add tells them only of the first one coming.
        if (_tokens.IsEmpty() && !_countingReaders.IsEmpty())
            tellReaders(-1);
    }
    OnStateChanged(CpnStateChange::Remove);
}

[[gnu::noinline]] int CpnPlace::searchPosition(const TokenList& tokens, const CpnToken& token)
{
    // Most others leave from near an end, looked at as positionIn does, from both ends in turn.
    const int count = tokens.Count();
    // Ten tokens are looked at in the order 0, 9, 1, 8, 2, 7, 3, 6 before the search by number
    // starts. A list of up to eight is covered entirely here.
    for (int low = 0, high = count - 1; low <= high && low < NEAR_AN_END; ++low, --high) {
        if (tokens.Peek(low) == &token)
            return low;
        if (tokens.Peek(high) == &token)
            return high;
    }
    // A list of the place is in the order that the place numbered its tokens, but for a name's list that a rush part
    // came to, and for a token that another place has numbered since.
    return tokens.IndexOfOrdered(&token, token.PlaceOrder(),
                                 [](const Ref<CpnToken>& listed) { return listed->PlaceOrder(); });
}

void CpnPlace::dropName(Symbol name)
{
    // A name never entered in the table has nothing to remove there; clearing its flag is enough.
    if (!std::exchange(_isNameUnfiled, false))
        _keyTokens.Remove(name);
    // Otherwise fileName would go on handing out the list of a name that is gone.
    if (name == _lastName)
        _lastNamesakes = nullptr;
}

bool CpnPlace::IsBatchMode() const
{
    return _owner->Model().IsBatchProcessingForEachOrder();
}

// An empty id counts the whole place. In batch mode the pieces are summed, so two tokens of 3 and
// 2 pieces count as 5 instead of 2. An empty list returns before the mode is asked, which needs an
// owner.
int CpnPlace::countFilled(Symbol partId) const
{
    const TokenList& tokens = partId.IsEmpty() ? _tokens : tokensOrNone(namesakesOf(partId));
    if (tokens.IsEmpty() || !IsBatchMode())
        return tokens.Count();
    int pieces = 0;
    for (const Ref<CpnToken>& token : tokens)
        pieces += token->BatchCount();
    return pieces;
}

int CpnPlace::CountSpecificToken(const List<Ref<Part>>& parts) const
{
    int count = 0;
    for (const Ref<Part>& part : parts)
        count += Count(part->Id);
    return count;
}

int CpnPlace::CountSpecificRoutedToken(Symbol partId, Ptr<CpnTransition> transition) const
{
    return static_cast<int>(std::ranges::count_if(tokensOrNone(GetKeyTokens(partId)), [&](const Ref<CpnToken>& token) {
        return token->HasRoutedTo(transition);
    }));
}

bool CpnPlace::HasSpecificTokens(Symbol partId, Symbol processId, int orderIndex) const
{
    return std::ranges::any_of(tokensOrNone(GetKeyTokens(partId)), [&](const Ref<CpnToken>& token) {
        return token->IsInPlace() && token->ProcessId() == processId && token->OrderIndex() == orderIndex;
    });
}

// Takes the first match in the order of the list, which need not be the earliest time. A token
// already routed or not yet in place is passed over, and -1.0 means that none is left.
double CpnPlace::GetFirstOutputTime(Symbol partId) const
{
    for (const Ref<CpnToken>& token : tokensOrNone(GetKeyTokens(partId))) {
        if (token->IsInPlace() && !token->RoutedTo())
            return token->InputTime();
    }
    return -1.0;
}

void CpnPlace::OnStateChanged(CpnStateChange change)
{
    if (_listener)
        _listener->QueuePlace(*this, change);
}

void CpnPlace::AddInput(CpnOutArc& arc)
{
    _inArcs.Add(asKey(arc.Transition()->Name()), &arc);
    // The flag is copied from the arc, so a later change of it shows here only after
    // RelistFeeders.
    _feeders.push_back({arc.Transition(), arc.IsRoomOfNoUse()});
}

void CpnPlace::AddOutput(CpnInpArc& arc)
{
    _outArcs.Add(asKey(arc.Transition()->Name()), &arc);
    _takers.push_back(arc.Transition());
    // The remembered answer may be that this very transition has no arc, which is no longer true.
    forgetLastTarget();
}

void CpnPlace::AddControl(CpnInpArc& arc)
{
    _ctrlArcs.push_back(&arc);
    _watchers.push_back(arc.Transition());
}

void CpnPlace::AddCountingReader(CpnTransition& transition)
{
    _countingReaders.push_back(&transition);
    // A reader that joins a filled place has missed the +1 from Add; without this, the later -1
    // would leave its count one too low.
    if (!_tokens.IsEmpty())
        ++transition._filledInputs;
}

void CpnPlace::tellReaders(int change) const
{
    for (const Ptr<CpnTransition> reader : _countingReaders)
        reader.Get()->_filledInputs += change;
}

// Rebuilds the plain lists from the arc tables and forgets the remembered target. The control arcs
// and their watchers are not touched.
void CpnPlace::relistArcs()
{
    RelistFeeders();
    forgetLastTarget();
    _takers.clear();
    for (const auto& [name, arc] : _outArcs)
        _takers.push_back(arc->Transition());
}

void CpnPlace::RelistFeeders()
{
    _feeders.clear();
    for (const auto& [name, arc] : _inArcs)
        _feeders.push_back({arc->Transition(), arc->IsRoomOfNoUse()});
}

// The arc types are named from the transition's side: what comes into the place is an output arc
// of its transition, and GetOutArc returns an input arc for the same reason.
Ptr<CpnOutArc> CpnPlace::GetInpArc(Symbol transitionName) const
{
    return _inArcs.ValueOr(asKey(transitionName));
}

Ptr<CpnInpArc> CpnPlace::GetOutArc(Symbol transitionName) const
{
    return _outArcs.ValueOr(asKey(transitionName));
}

List<Symbol> CpnPlace::InputArcNames() const
{
    return _inArcs.Keys();
}

List<Symbol> CpnPlace::OutputArcNames() const
{
    return _outArcs.Keys();
}

List<Symbol> CpnPlace::ControlArcNames() const
{
    return namesOf(_ctrlArcs);
}

// No value means that there is no target list at present, as opposed to one that is empty.
std::optional<List<Symbol>> CpnPlace::TargetArcNames() const
{
    if (!_targetArcs)
        return std::nullopt;
    return namesOf(_targetArcs.value());
}

// Without a transition all output arcs become targets, otherwise only the one to it, if there is
// one. The last lookup is remembered even when it found nothing, so AddOutput and relistArcs have
// to forget it.
void CpnPlace::addEvaluateTarget(Ptr<CpnTransition> transition)
{
    if (!transition) {
        for (const auto& [name, arc] : _outArcs)
            addTargetArc(*arc);
        return;
    }
    if (transition != _lastTargetTransition) {
        _lastTargetArc = GetOutArc(transition->Name());
        _lastTargetTransition = transition;
    }
    if (_lastTargetArc)
        addTargetArc(*_lastTargetArc);
}

void CpnPlace::forgetLastTarget()
{
    _lastTargetTransition = nullptr;
    _lastTargetArc = nullptr;
}

void CpnPlace::addTargetArc(CpnInpArc& arc)
{
    // Needs a target list to be there, or value() throws; the arc is then entered on both sides,
    // in the place and in its transition.
    _targetArcs.value().push_back(&arc);
    arc.Transition()->AddTarget(arc);
}

void CpnPlace::SetOutputArcsToInitialTarget()
{
    for (const auto& [name, arc] : _outArcs)
        arc->Transition()->SetInitialTarget(arc);
}

void CpnPlace::EvaluateAfterChangeState(CpnTransition& transition)
{
    // A transition is listed once, however often it asks to be evaluated.
    if (!_callbackPreGuard.Contains(&transition))
        _callbackPreGuard.push_back(&transition);
    _hasCallbacks = true;
}

void CpnPlace::FailResized()
{
    throw InvalidOperationError("The links of a place were changed while it was being processed.");
}

// Add and Remove report to the container only from here on; a second call puts a new one in place
// of the old.
void CpnPlace::CreateContainer()
{
    _container = std::make_unique<engine::Container>(*this);
}

void CpnPlace::ChangeTokenState(CpnToken& token, TokenWorkState state)
{
    // Without a container the change of state is simply dropped, while the counts below cannot be
    // answered without one.
    if (_container)
        _container->ChangeState(token, state);
}

int CpnPlace::CountIdling(Symbol partId) const
{
    return Container()->CountIdleToken(partId);
}

int CpnPlace::CountInProgress(Symbol partId) const
{
    return Container()->CountInProgressToken(partId);
}

int CpnPlace::CountInPlace(Symbol partId) const
{
    return Container()->CountInPlaceToken(partId);
}

bool CpnPlace::ContainsRequiredInPlaceToken(const List<Ref<Part>>& parts) const
{
    return std::ranges::any_of(parts, [this](const Ref<Part>& part) { return CountIdling(part->Id) > 0; });
}

double CpnPlace::GetAmountOfWork(const List<Ref<Part>>& parts) const
{
    return Container()->GetAmoutOfWork(parts);
}

double CpnPlace::GetFirstInputTime(const List<Ref<Part>>& parts) const
{
    return Container()->GetInputTime(parts);
}

double CpnPlace::GetFirstInputTimeOfWorking(const List<Ref<Part>>& parts) const
{
    return Container()->GetInputTimeOfWorking(parts);
}

void CpnPlace::SetSpecificToken(Symbol partId, int count, Symbol processId, WorkInfo& work)
{
    Container()->SetToken(processId, partId, count, work);
}

void CpnPlace::SetSpecificToken(Symbol partId, Symbol processId, int orderIndex, WorkInfo& work)
{
    Container()->SetTokenOfOrder(processId, partId, orderIndex, work);
}

int CpnPlace::SetUnRoutedToken(BRBOM& bom, Symbol partId, Station& station, int limit, SlotSet<int>& tokenIds,
                               const std::function<bool(const CpnToken&)>& isRefused,
                               const std::function<bool(const CpnToken&)>& isCounted) const
{
    return Container()->SetUnRouted(bom, partId, station, limit, tokenIds, isRefused, isCounted);
}

std::optional<bool>
CpnPlace::HasUnRoutedPartAboveThreashold(Symbol partId, int threshold,
                                         const std::function<bool(const CpnToken&)>& isRefused) const
{
    return Container()->HasUnRouted(partId, threshold, isRefused);
}

bool CpnPlace::HasUnRoutedToken(Symbol partId) const
{
    // A threshold of 1 asks for at least one token, and no answer from the container counts as no.
    return Container()->HasUnRouted(partId, 1).value_or(false);
}

// Copies the settings but neither tokens nor arcs. The location is cloned, as sharing it would let
// a move in one model shift the other.
Ptr<CpnPlace> CpnPlace::Clone(CpnModel& model) const
{
    const Ptr<CpnPlace> copy = model.Make<CpnPlace>(_name, _location ? _location->Clone() : nullptr, _capacity);
    copy->_type = _type;
    // Callbacks are matched by name in the new model, so its transitions have to be there before
    // the places are cloned.
    for (const Ptr<CpnTransition> transition : _callbackPreGuard)
        copy->_callbackPreGuard.push_back(model.Transitions().At(transition->Name()));
    copy->_hasCallbacks = _hasCallbacks;
    if (_container)
        copy->CreateContainer();
    return copy;
}

} // namespace quorvik::engine
