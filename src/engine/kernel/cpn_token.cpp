/*
 * Answers questions about a token, mostly by passing them to its part information, and makes
 * copies of it. Place and device are plain links that may be empty, so names read through them
 * fall back to an empty symbol. A token without part information ignores the setters for part
 * data. Changes reach the owner of the token's place only while the token is watched.
 */
#include "engine/kernel/cpn_token.h"

#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/records/flow_history.h"
#include "engine/elements/transport/devices/device.h"
#include "engine/kernel/cpn_place.h"
#include "engine/model/premise_element.h"

namespace quorvik::engine {
namespace {

// Decides in the constructor whether the given id is kept; a token of another type gets NO_ID, and
// so an empty id text.
bool carriesId(CpnTokenType type)
{
    return type == CpnTokenType::Part || type == CpnTokenType::Worker || type == CpnTokenType::Agv ||
           type == CpnTokenType::AgentElement;
}

} // namespace

CpnToken::CpnToken(Symbol name, int id, CpnTokenType type) : CpnToken(name, id, nullptr, type) {}

CpnToken::CpnToken(Symbol name, int id, Ref<CpnLocation> location, CpnTokenType type)
    : _name(name), _id(carriesId(type) ? id : NO_ID), _type(type), _location(std::move(location))
{
}

CpnToken::~CpnToken() = default;

void CpnToken::noteWatchedChange()
{
    // Cleared before the owner is told, so that a watch set anew during that call survives it. It
    // is used up even when the token lies in no place or the place has no owner.
    _isWatched = false;
    if (const Ptr<PremiseElement> owner = _place ? _place->Owner() : nullptr)
        owner->NoteWatchedTokenChange(*_place);
}

std::string CpnToken::IdText() const
{
    return _id == NO_ID ? std::string() : std::to_string(_id);
}

void CpnToken::DetachLocation()
{
    // A location that nobody else holds is already the token's own. One not made yet stays empty,
    // as Location() will make a fresh one.
    if (_location && !_location.IsSoleOwner())
        _location = _location->Clone();
}

Symbol CpnToken::CurrentPlaceName() const
{
    return _place ? _place->Name() : Symbol();
}

Symbol CpnToken::DeviceName() const
{
    return _device ? _device->Name() : Symbol();
}

Symbol CpnToken::PartName() const
{
    return _partInfo ? _partInfo->PartName() : Symbol();
}

int CpnToken::OrderIndex() const
{
    return _partInfo ? _partInfo->OrderIndex() : -1;
}

Symbol CpnToken::ProcessId() const
{
    return _partInfo ? _partInfo->PostProcess() : Symbol();
}

int CpnToken::Quantity() const
{
    return _partInfo ? _partInfo->Quantity() : 0;
}

bool CpnToken::IsRushPartToken() const
{
    return _partInfo && _partInfo->IsRush();
}

Ptr<IHistory> CpnToken::History() const
{
    return _partInfo ? &_partInfo->History() : nullptr;
}

std::optional<List<Ref<IToken>>> CpnToken::Tokens() const
{
    // No value means that the token is no part, which differs from a part with an empty list.
    if (!_partInfo)
        return std::nullopt;
    return _partInfo->Tokens();
}

std::optional<double> CpnToken::Worktime() const
{
    return _partInfo ? _partInfo->Worktime() : std::nullopt;
}

void CpnToken::SetWorktime(std::optional<double> worktime)
{
    if (_partInfo)
        _partInfo->SetWorktime(worktime);
}

Ref<IPartOption> CpnToken::Option() const
{
    return _partInfo->Option();
}

void CpnToken::SetOption(Ref<IPartOption> option)
{
    if (_partInfo)
        _partInfo->SetOption(std::move(option));
}

Ref<UserParamTable> CpnToken::UserParams() const
{
    return _partInfo->UserParams();
}

void CpnToken::SetUserParams(Ref<UserParamTable> params)
{
    if (_partInfo)
        _partInfo->SetUserParams(std::move(params));
}

Ref<AgentParamTable> CpnToken::AgentParams() const
{
    return _partInfo->AgentParams();
}

void CpnToken::SetAgentParams(Ref<AgentParamTable> params)
{
    if (_partInfo)
        _partInfo->SetAgentParams(std::move(params));
}

Ref<CpnToken> CpnToken::Clone(Ptr<CpnTransition> routedTo) const
{
    const auto copy = MakeRef<CpnToken>(_name, _id, _location ? _location->Clone() : nullptr, _type);
    // Set again because the constructor goes by the present type: after SetType has turned a part
    // into a type that carries no id, it would drop the number this token still holds.
    copy->_id = _id;
    copy->_time = _time;
    copy->_inputTime = _inputTime;
    copy->_state = _state;
    copy->_isAttached = _isAttached;
    copy->_routedTo = routedTo;
    if (_partInfo)
        copy->_partInfo = _partInfo->Clone();
    return copy;
}

void CpnToken::TakeOverHistory(CpnModel& model, CpnToken& target) const
{
    // A token that is a part needs a `target` with part information as well, since that is used
    // unchecked.
    if (_partInfo)
        _partInfo->TakeOverPlaces(model, *target._partInfo);
}

} // namespace quorvik::engine
