/*
 * Files the tokens of a place by part and, within a part, on a shelf for each work state: idle,
 * waiting or working. Tokens enter on the idle shelf in order of input time, and state changes
 * move them between shelves. A running total for each shelf goes along with every filing and
 * removal, so counting tokens of all parts needs no walk outside batch mode. The selection methods
 * read the idle shelf from the front, and so hand out tokens in shelf order.
 */
#include "engine/kernel/container.h"

#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/work_units/work_info.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/support/collection_tools.h"

#include <algorithm>
#include <limits>

namespace quorvik::engine {
namespace {

// Starting value for a search of the minimum, which is also what comes back when nothing was
// compared.
constexpr double LARGEST = std::numeric_limits<double>::max();
// InquirePartList returns a reference, so the empty answer needs an object that outlives the call.
const Container::Parts NO_PARTS;

int piecesOf(const Container::Parts& tokens)
{
    int pieces = 0;
    for (const Ptr<CpnToken> token : tokens)
        pieces += token->BatchCount();
    return pieces;
}

} // namespace

// Remembers the last part that was found, for repeated questions about the same part. A miss
// leaves the remembered one as it was.
Ptr<Container::ByShelf<Container::Parts>> Container::findShelves(Symbol partId)
{
    const Ptr<ByShelf<Parts>> shelves = _shelves.Find(partId);
    if (shelves) {
        _lastPartId = partId;
        _lastShelves = shelves;
    }
    return shelves;
}

void Container::Add(CpnToken& token)
{
    Ptr<ByShelf<Parts>> shelves = shelvesOf(token.Name());
    if (!shelves) {
        // The part has no shelves yet, so they are made here and remembered as the last ones used,
        // just as findShelves does.
        shelves = &_shelves.GetOrAdd(token.Name());
        _lastPartId = token.Name();
        _lastShelves = shelves;
    }
    Parts& idle = (*shelves)[Shelf::Idle];
    const auto inputTimeOf = [](Ptr<CpnToken> other) { return other->InputTime(); };
    // The insertion index is sought by input time, which keeps a token that arrives late with an
    // early time from simply landing at the end.
    idle.InsertNear(Tools::InsertionIndex(idle.Peek(), token.InputTime(), inputTimeOf), &token);
    ++_totals[Shelf::Idle];
}

void Container::Remove(CpnToken& token)
{
    if (const Ptr<ByShelf<Parts>> shelves = shelvesOf(token.Name()))
        takeOffAny(*shelves, token);
}

void Container::ChangeState(CpnToken& token, TokenWorkState state)
{
    switch (state) {
    case TokenWorkState::Wait:
        return ChangeToWaitWorking(token);
    case TokenWorkState::Work:
        return ChangeToWorking(token);
    case TokenWorkState::Idle:
        return ChangeToIdling(token);
    }
}

inline bool Container::takeOff(ByShelf<Parts>& shelves, Shelf shelf, CpnToken& token)
{
    // A token is filed once in a container, on one shelf.
    const int position = shelves[shelf].IndexOfOnce(&token);
    if (position < 0)
        return false;
    // The total changes only after the token was found, so asking for one that is not on the shelf
    // leaves both as they were.
    shelves[shelf].TakeAt(position);
    --_totals[shelf];
    return true;
}

bool Container::takeOffAny(ByShelf<Parts>& shelves, CpnToken& token)
{
    // The idle shelf comes last: it is the one that can be long.
    return takeOff(shelves, Shelf::Waiting, token) || takeOff(shelves, Shelf::Working, token) ||
           takeOff(shelves, Shelf::Idle, token);
}

// Tries the expected shelf first and then all of them, so a token whose state was not the expected
// one is still moved. A token that is not filed here at all is left alone; otherwise it would
// appear on the new shelf without ever having been added.
void Container::move(CpnToken& token, Shelf from, Shelf to)
{
    const Ptr<ByShelf<Parts>> shelves = shelvesOf(token.Name());
    if (!shelves || !(takeOff(*shelves, from, token) || takeOffAny(*shelves, token)))
        return;
    (*shelves)[to].push_back(&token);
    ++_totals[to];
}

const Container::Parts& Container::InquirePartList(Shelf shelf, Symbol partId) const
{
    const Ptr<const ByShelf<Parts>> shelves = shelvesOf(partId);
    return shelves ? (*shelves)[shelf] : NO_PARTS;
}

Ptr<CpnToken> Container::GetToken(Symbol partId) const
{
    const Parts& idle = InquirePartList(Shelf::Idle, partId);
    return idle.IsEmpty() ? nullptr : idle.front();
}

int Container::countFilled(Shelf shelf, Symbol partId) const
{
    // In batch mode the count is of pieces, otherwise of tokens: two tokens of 5 and 3 pieces
    // count as 8 or as 2.
    return _parent.IsBatchMode() ? countHashOnBatchMode(shelf, partId) : countHash(shelf, partId);
}

int Container::countHash(Shelf shelf, Symbol partId) const
{
    // An empty part id asks for all parts together, which the running total answers.
    return partId.IsEmpty() ? _totals[shelf] : InquirePartList(shelf, partId).Count();
}

int Container::countHashOnBatchMode(Shelf shelf, Symbol partId) const
{
    if (!partId.IsEmpty())
        return piecesOf(InquirePartList(shelf, partId));
    int pieces = 0;
    // The totals count tokens and not pieces, so here the shelves of every part have to be walked.
    for (const auto& [name, shelves] : _shelves)
        pieces += piecesOf(shelves[shelf]);
    return pieces;
}

void Container::SetToken(Symbol processId, Symbol partId, int count, WorkInfo& work,
                         const std::function<bool(const CpnToken&)>& isKept)
{
    for (const Ptr<CpnToken> token : InquirePartList(Shelf::Idle, partId)) {
        // Tested before each token against what the work holds already, so tokens from earlier
        // calls count towards the number wanted.
        if (work.CountInputPartTokens() >= count)
            return;
        if (work.ContainsInputPartToken(*token) || (isKept && isKept(*token)))
            continue;
        // Only a part not yet bound for a process is given this one. The token notes the change so
        // that readers relying on it look again.
        if (PartInfo& part = *token->PartItem(); part.PostProcess().IsEmpty()) {
            part.SetProcess(processId);
            token->NoteChange();
        }
        work.AddInputPartToken(*token);
    }
}

// Takes at most one token, the first idle one whose part is bound for both this process and this
// order; without a match the work stays as it is.
void Container::SetTokenOfOrder(Symbol processId, Symbol partId, int orderIndex, WorkInfo& work)
{
    for (const Ptr<CpnToken> token : InquirePartList(Shelf::Idle, partId)) {
        const PartInfo& part = *token->PartItem();
        if (part.PostProcess() == processId && part.OrderIndex() == orderIndex) {
            work.AddInputPartToken(*token);
            return;
        }
    }
}

// The scarcest part sets the result, and fractions are kept: 7 at hand at 2 for each work give
// 3.5, and 4 at hand at 4 give 1.0, so the answer is 1.0. A part that is missing gives 0.0, while
// an empty list gives the largest double.
double Container::GetAmoutOfWork(const List<Ref<Part>>& parts) const
{
    double works = LARGEST;
    for (const Ref<Part>& part : parts) {
        const double atHand = CountInPlaceToken(part->Id);
        works = std::min(works, atHand > 0 ? atHand / part->Quantity : 0.0);
    }
    return works;
}

double Container::GetInputTime(const List<Ref<Part>>& parts) const
{
    double earliest = LARGEST;
    for (const Ref<Part>& part : parts) {
        // Parts without an idle token are passed over; if none has one, the largest double comes
        // back.
        if (const Ptr<CpnToken> first = GetToken(part->Id))
            earliest = std::min(earliest, first->InputTime());
    }
    return earliest;
}

// Has three answers: true when the threshold is met, false when there are some but too few, and no
// value when there are none. With a threshold of 5 in batch mode, free tokens of 2 and 3 pieces
// give true, and the 2 alone gives false.
std::optional<bool> Container::HasUnRouted(Symbol partId, int threshold,
                                           const std::function<bool(const CpnToken&)>& isRefused) const
{
    if (threshold == 0)
        return true;
    const bool isBatch = _parent.IsBatchMode();
    int unrouted = 0;
    for (const Ptr<CpnToken> token : InquirePartList(Shelf::Idle, partId)) {
        if (token->RoutedTo() || (isRefused && isRefused(*token)))
            continue;
        unrouted += isBatch ? token->BatchCount() : 1;
        if (unrouted >= threshold)
            return true;
    }
    return unrouted > 0 ? std::optional(false) : std::nullopt;
}

int Container::SetUnRouted(BRBOM& bom, Symbol partId, Station& station, int limit, SlotSet<int>& tokenIds,
                           const std::function<bool(const CpnToken&)>& isRefused,
                           const std::function<bool(const CpnToken&)>& isCounted) const
{
    const bool isBatch = _parent.IsBatchMode();
    int added = 0;
    for (const Ptr<CpnToken> token : InquirePartList(Shelf::Idle, partId)) {
        // The ids gathered so far may come from earlier calls, and skipping them keeps a token
        // from being counted twice.
        if (token->RoutedTo() || tokenIds.Contains(token->Id()))
            continue;
        const PartInfo& part = *token->PartItem();
        // A part made for an order that the station may not work is left to the stations that may, unless that order
        // is done for its process: the part then serves whichever order it is carried for, as it is loaded. So does a
        // part bound for a process that the station does not do, which it can only be carried to for another process.
        const Ptr<PbomNode> next = bom.Pbom().Item(part.PostProcess());
        if ((next && next->GetPlacements(&station) &&
             !bom.MayStationWorkOrder(part.PostProcess(), station, part.OrderIndex()) &&
             !bom.IsCompletedOrder(part.PostProcess(), part.OrderIndex())) ||
            (isRefused && isRefused(*token)))
            continue;
        // A token that is not to be counted still goes into the set; it only adds nothing to the
        // returned number.
        if (!isCounted || isCounted(*token))
            added += isBatch ? part.Quantity() : 1;
        tokenIds.Add(token->Id());
        // The limit is on the whole set, including ids it held before the call, and not on the
        // pieces added.
        if (tokenIds.Count() >= limit)
            break;
    }
    return added;
}

} // namespace quorvik::engine
