/*
 * Moves tokens along arcs in two steps: tokens are first gathered as an arc's targets, then a
 * firing takes them out of the input place or delivers them to the output place, and the target
 * list is emptied. An arc that has been listed also sets a mark for each token it gains. Nothing
 * here unsets a mark when the targets go, so a mark alone does not prove that the arc is loaded.
 */
#include "engine/kernel/cpn_arc.h"

#include "engine/kernel/arc_list.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"

#include <array>
#include <charconv>
#include <string>

namespace quorvik::engine {

Symbol ArcName::ToSymbol() const
{
    if (!_isNumbered)
        return _stem;
    // The longest int, -2147483648, has 11 characters, so the conversion cannot run out of room. A
    // stem "In" with number 12 gives "In12".
    std::array<char, 12> digits{};
    const char* end = std::to_chars(digits.begin(), digits.end(), _number).ptr;
    return Symbol(std::string(_stem.Text()).append(std::string_view(digits.data(), end)));
}

CpnArc::CpnArc(const ArcName& name, Ptr<CpnPlace> place, Ptr<CpnTransition> transition)
    : _place(place), _transition(transition), _name(name)
{
}

CpnArc::~CpnArc() = default;

void CpnArc::AddTarget(CpnToken& token)
{
    markLoaded();
    _target.push_back(token.SelfRef());
}

void CpnArc::ReportLoadsTo(ArcMarks& marks, int position)
{
    if (!_listings)
        _listings = std::make_unique<List<Listing>>();
    _listings->push_back({&marks, position});
    // Room for the position comes first, as the mark may be set at once: an arc loaded before it
    // was listed would otherwise go unnoticed until its next token.
    marks.Reserve(position);
    if (HasTarget())
        marks.Set(position);
}

void CpnArc::markLoaded()
{
    if (!_listings)
        return;
    for (const Listing& listing : *_listings)
        listing.Marks->Set(listing.Position);
}

Symbol CpnArc::placeName() const
{
    return _place ? _place->Name() : Symbol();
}

bool CpnInpArc::TakeToken()
{
    if (!HasTarget())
        return false;
    CpnPlace& place = *Place();
    for (const Ref<CpnToken>& token : _target) {
        place.Remove(*token);
        token->SetPlace(nullptr);
    }
    _target.clear();
    return true;
}

Ptr<CpnInpArc> CpnInpArc::Clone(CpnModel& model, CpnPlace& place, CpnTransition& transition) const
{
    return model.Make<CpnInpArc>(NameParts(), place, transition);
}

bool CpnOutArc::PutToken(CpnModel& model)
{
    if (!HasTarget())
        return false;
    CpnPlace& place = *Place();
    for (Ref<CpnToken>& target : _target) {
        // Bound before the move below, since `target` may be empty afterwards while the token's
        // route is still read.
        CpnToken& token = *target;
        token.EndMove();
        if (place.TypeCode() == CpnPlaceTypeCode::SinkPlace)
            model.RemoveToken(token);
        else
            place.Add(std::move(target), true);
        place.AddEvaluateTarget(token.RoutedTo());
    }
    _target.clear();
    return true;
}

void CpnOutArc::SetRoomOfNoUse()
{
    _isRoomOfNoUse = true;
    Transition()->CountFilledInputs();
    if (const Ptr<CpnPlace> place = Place())
        place->RelistFeeders();
}

Ptr<CpnOutArc> CpnOutArc::Clone(CpnModel& model, CpnTransition& transition, CpnPlace& place) const
{
    const Ptr<CpnOutArc> copy = model.Make<CpnOutArc>(NameParts(), transition, place);
    // Sets the flag directly, so unlike `SetRoomOfNoUse` it does not have the place relist its
    // feeders.
    if (_isRoomOfNoUse) {
        copy->_isRoomOfNoUse = true;
        transition.CountFilledInputs();
    }
    return copy;
}

} // namespace quorvik::engine
