#pragma once

#include <cstdint>

#include "base/symbol.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/kernel_fwd.h"
#include "engine/plugins/contracts/i_token.h"

#include <optional>
#include <string>

namespace quorvik::engine {

class CommandInfo;
class Device;
class PartInfo;

/// What moves through the net: a part or lot, a worker or vehicle, a command, a kanban card or a mere state mark.
class CpnToken final : public IToken, public RefCounted<CpnToken>
{
public:
    /// The `Id` of the colours that carry no serial number; as text it is empty.
    static constexpr int NO_ID = -1;
    /// The slot of a token that is none of its model's part tokens (PartTokenSet).
    static constexpr int NO_PART_SLOT = -1;

    /// `id` is a serial number from `CpnModel::NextTokenCount`. Only parts, workers, vehicles and agent elements keep
    /// it.
    CpnToken(Symbol name, int id, CpnTokenType type);
    CpnToken(Symbol name, int id, Ref<CpnLocation> location, CpnTokenType type);
    CpnToken(const CpnToken&) = delete;
    CpnToken& operator=(const CpnToken&) = delete;
    ~CpnToken() override;

    /// Places file a token under its name, which for a part is the part id.
    Symbol Name() const { return _name; }
    Symbol PartId() const override { return _name; }
    int Id() const override { return _id; }
    std::string IdText() const;
    CpnTokenType Type() const { return _type; }
    void SetType(CpnTokenType type) { _type = type; }

    /// When the token was made.
    double Time() const { return _time; }
    void SetTime(double time) { _time = time; }
    /// When the token came to the place that holds it.
    double InputTime() const { return _inputTime; }
    void SetInputTime(double time) { _inputTime = time; }

    CpnTokenStateCode State() const { return _state; }
    bool IsInPlace() const { return _state == CpnTokenStateCode::InPlace; }
    bool IsMoving() const { return _state == CpnTokenStateCode::Moving; }
    bool IsProgress() const { return _state == CpnTokenStateCode::InProgress; }
    void StartMove() { setState(CpnTokenStateCode::Moving); }
    void EndMove() { setState(CpnTokenStateCode::InPlace); }
    void StartWork() { setState(CpnTokenStateCode::InProgress); }
    void Generated() { setState(CpnTokenStateCode::Isolated); }

    /// Has the next change of the token's state or part, or of what its part says, told to the watch of the element
    /// that owns its place (PremiseElement::Watch). Whoever changes the part's processes or order calls NoteChange.
    void Watch() { _isWatched = true; }
    void NoteChange()
    {
        if (_isWatched)
            noteWatchedChange();
    }

    /// Never empty. It is usually the very location of the holding place, so writing to it moves the place.
    const Ref<CpnLocation>& Location() const
    {
        if (!_location)
            _location = MakeRef<CpnLocation>();
        return _location;
    }
    void SetLocation(const Ref<CpnLocation>& location)
    {
        // Most moves stay within one element, whose places share its location.
        if (_location.Get() != location.Get())
            _location = location;
    }
    /// Gives the token a location of its own, where it is now.
    void DetachLocation();

    bool IsAttached() const { return _isAttached; }
    void SetIsAttached(bool isAttached) { _isAttached = isAttached; }

    Ptr<CpnPlace> Place() const { return _place; }
    void SetPlace(Ptr<CpnPlace> place) { _place = place; }
    /// Where the token stands in its place's list: the place numbers the tokens it takes in, upwards at the back and
    /// downwards at the front.
    std::int64_t PlaceOrder() const { return _placeOrder; }
    void SetPlaceOrder(std::int64_t order) { _placeOrder = order; }
    Symbol CurrentPlaceName() const;

    /// The transition that is to take the token next; empty while it has no route.
    Ptr<CpnTransition> RoutedTo() const { return _routedTo; }
    void SetRoutedTo(Ptr<CpnTransition> transition) { _routedTo = transition; }
    bool HasRoutedTo(Ptr<CpnTransition> transition) const { return _routedTo == transition; }

    Ptr<engine::Device> Device() const { return _device; }
    void SetDevice(Ptr<engine::Device> device) { _device = device; }
    Symbol DeviceName() const;

    const Ref<CommandInfo>& CommandItem() const { return _commandInfo; }
    void SetCommandItem(Ref<CommandInfo> command) { _commandInfo = std::move(command); }

    const Ref<PartInfo>& PartItem() const { return _partInfo; }
    void SetPartItem(Ref<PartInfo> part)
    {
        _partInfo = std::move(part);
        NoteChange();
    }

    // These go through the part information, and have a neutral answer for a token without one.
    Symbol PartName() const override;
    int OrderIndex() const override;
    Symbol ProcessId() const override;
    int Quantity() const;
    /// What the token counts for when orders are processed in batches: its quantity, or 1 if it is no part.
    int BatchCount() const { return _partInfo ? Quantity() : 1; }
    bool IsRushPartToken() const;
    Ptr<IHistory> History() const override;
    std::optional<List<Ref<IToken>>> Tokens() const override;
    std::optional<double> Worktime() const override;
    void SetWorktime(std::optional<double> worktime) override;

    // Only a part can be asked for these; setting them on another token does nothing.
    Ref<IPartOption> Option() const override;
    void SetOption(Ref<IPartOption> option) override;
    Ref<UserParamTable> UserParams() const override;
    void SetUserParams(Ref<UserParamTable> params) override;
    Ref<AgentParamTable> AgentParams() const;
    void SetAgentParams(Ref<AgentParamTable> params);

    /// A copy with its own location and part information, in no place and without device or command.
    Ref<CpnToken> Clone(Ptr<CpnTransition> routedTo) const;
    /// Gives `target` the stations this part has visited, as stations of `model`.
    void TakeOverHistory(CpnModel& model, CpnToken& target) const;

private:
    friend class PartTokenSet; // It keeps the slot.

    void setState(CpnTokenStateCode state)
    {
        _state = state;
        NoteChange();
    }
    void noteWatchedChange();

    Symbol _name;
    int _id;
    CpnTokenType _type;
    CpnTokenStateCode _state = CpnTokenStateCode::InPlace;
    bool _isAttached = false;
    bool _isWatched = false;
    int _partSlot = NO_PART_SLOT;
    double _time = 0.0;
    double _inputTime = 0.0;
    mutable Ref<CpnLocation> _location; ///< Made on first use: most tokens take their place's before anyone looks.
    Ptr<CpnPlace> _place;
    std::int64_t _placeOrder = 0;
    Ptr<CpnTransition> _routedTo;
    Ptr<engine::Device> _device;
    Ref<PartInfo> _partInfo;
    Ref<CommandInfo> _commandInfo;
};

} // namespace quorvik::engine
