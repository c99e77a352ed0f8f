// A vehicle of a guided-vehicle or kanban agent: its two places, its token, and the bookkeeping of its load.
#include "engine/elements/transport/agents/agent_device.h"

#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"

#include <fmt/format.h>

namespace quorvik::engine {

// The buffer size is assigned in the body because the field belongs to the base class, which the
// initialiser list can't reach.
AgentDevice::AgentDevice(Symbol id, Symbol name, Symbol outputId, double width, double length, int bufferSize,
                         Ptr<engine::AgentInfo> agentInfo, CpnModel& model)
    : Device(id, name, outputId, 0.0, width, length, -1.0, -1.0, std::move(agentInfo), ElementType::AgentElement, model)
{
    _bufferSize = bufferSize;
}

// The previous work point belongs to this class, so it is copied here. Without it, a copy taken
// while its work point is empty could not tell which layout it is on.
AgentDevice::AgentDevice(const AgentDevice& source, CpnModel& model, Ptr<engine::AgentInfo> agentInfo,
                         CpnToken& deviceToken)
    : Device(source, model, std::move(agentInfo), deviceToken), _previousWorkPoint(source._previousWorkPoint)
{
    // The token, the device and its places share one location, which the places' arrivals move.
    deviceToken.SetLocation(_loc);
}

Ptr<AgentDevice> AgentDevice::Clone(CpnModel& model, Ptr<engine::AgentInfo> agentInfo, CpnToken& deviceToken) const
{
    return model.Make<AgentDevice>(*this, model, std::move(agentInfo), deviceToken);
}

/// The device has no transitions: it moves by its token alone.
void AgentDevice::BuildNet()
{
    // The order of the two AddPlace calls has to match PLACE_LOADED_PART = 0 and
    // PLACE_LOADED_KANBAN = 1, by which the accessors find the places.
    CpnPlace& parts = AddPlace(Symbol(fmt::format("{}.plc.0", Id())), _loc, _bufferSize);
    parts.CreateTargetArcs();
    AddPlace(Symbol(fmt::format("{}.plc.1", Id())), _loc, _bufferSize);

    CpnModel& model = Model();
    const int number = model.NextTokenCount();
    // The token carries the device's own id, and the agent finds the member for a token on its
    // paths by that name.
    _deviceToken = MakeRef<CpnToken>(Id(), number, _loc, CpnTokenType::AgentElement);
    _deviceToken->SetDevice(this);
    // Each status from 0 up to DayOff starts with an empty entry; a status numbered above DayOff
    // would get none here.
    for (int status = 0; status <= static_cast<int>(DeviceStatusCode::DayOff); ++status)
        _callbackPreGuards.Set(static_cast<DeviceStatusCode>(status), {});
}

void AgentDevice::WaitUntilEnableMoving(CpnTransition& transition)
{
    // The move guard calls this when the device is neither moving nor idling, so the transition is
    // filed under Idling.
    _callbackPreGuards.GetOrAdd(DeviceStatusCode::Idling).Add(&transition);
}

void AgentDevice::UpdateWorkPoint(Symbol point)
{
    // A repeated point must change nothing, or the current node would also become the previous
    // one.
    if (point == WorkPoint())
        return;
    // Going from A through a cell to B arrives here as A, empty, B. The empty point stores A as
    // previous, and B then finds an empty work point and leaves A in place.
    if (!WorkPoint().IsEmpty())
        _previousWorkPoint = WorkPoint();
    SetWorkPoint(point);
}

Symbol AgentDevice::GetCurrentLayoutId() const
{
    return layoutIdOf(WorkPoint().IsEmpty() ? _previousWorkPoint : WorkPoint());
}

// ---- What it carries

bool AgentDevice::HasFreeSpace() const
{
    // With a size of 2, one part on board leaves room and two do not; a size of 0 never has room.
    return _bufferSize < 0 || LoadedPartPlace().Count() < _bufferSize;
}

bool AgentDevice::HasLoadedWork() const
{
    // Kanbans alone count as a load, so a carrier with cards but no parts is not held by a wait
    // unit.
    return !LoadedPartPlace().IsEmpty() || !LoadedKanbanPlace().IsEmpty();
}

bool AgentDevice::HasLocation() const
{
    // Both coordinates must be 0 or more, so the corner at 0, 0 counts as placed.
    const CpnLocation& location = *LoadedPartPlace().Location();
    return location.X() >= 0.0 && location.Y() >= 0.0;
}

namespace {

/// Whether the work hands the part over to `served`.
bool isUnloadTarget(const BRBOM& book, const AgentWork& work, Station& served, const CpnToken& token)
{
    // Both tests must pass: the work has to name the part's process step, and the order's bill has
    // to let this station take the part. The token must carry a part, as it is dereferenced
    // unchecked.
    const PartInfo& part = *token.PartItem();
    return work.IsTargetProcess(part.PreProcess(), part.PrePlace(), part.PostProcess()) &&
           book.MayStationTakePartOfOrder(part.PostProcess(), served, part.OrderIndex());
}

} // namespace

bool AgentDevice::HasUnloadTargetPart(const AgentWorkTable& table, Station& served) const
{
    // The search goes by the table's part ids, not by the load, and stops at the first part that
    // qualifies.
    const BRBOM& book = Model().EngineeringBom();
    const CpnPlace& parts = LoadedPartPlace();
    if (parts.IsEmpty())
        return false;
    for (const auto& [partId, work] : table) {
        if (work.MinimumNumber() <= 0)
            continue;
        const Ptr<engine::TokenList> tokens = parts.GetKeyTokens(partId);
        if (!tokens)
            continue;
        for (const Ref<CpnToken>& token : *tokens)
            if (isUnloadTarget(book, work, served, *token))
                return true;
    }
    return false;
}

bool AgentDevice::IsUnloadTargetPart(const AgentWorkTable& table, Station& served, const CpnToken& part) const
{
    // The part is looked up directly and put to the same tests as in HasUnloadTargetPart, so a
    // change to one belongs in the other.
    const Ptr<const AgentWork> work = table.Find(part.PartId());
    return work && work->MinimumNumber() > 0 && isUnloadTarget(Model().EngineeringBom(), *work, served, part);
}

// ---- Withdrawal kanbans still to load

void AgentDevice::RegisterToLoadTargetKanban(Symbol kanbanName)
{
    // Registering a name again keeps its running count instead of starting over from 0.
    if (!_loadedWorks.Contains(kanbanName))
        _loadedWorks.Add(kanbanName, 0);
}

void AgentDevice::IncreaseLoadedWkanbanCount(Symbol kanbanName, int count)
{
    if (const Ptr<int> entry = _loadedWorks.Find(kanbanName))
        *entry += count;
}

void AgentDevice::DecreaseLoadedWkanbanCount(Symbol kanbanName, int count)
{
    // Taking 5 from a count of 2 gives 0, and taking 2 from 5 gives 3.
    if (const Ptr<int> entry = _loadedWorks.Find(kanbanName))
        *entry = count >= *entry ? 0 : *entry - count;
}

bool AgentDevice::IsRequiredWkanabnaLoading(Symbol kanbanName) const
{
    if (kanbanName.IsEmpty()) {
        for (const auto& [name, count] : _loadedWorks)
            if (count > 0)
                return true;
        return false;
    }
    // Without any registered name, every named kanban is wanted. Once K1 alone is registered with
    // 2, K1 is wanted and K2, read as 0, is not.
    if (_loadedWorks.IsEmpty())
        return true;
    return _loadedWorks.ValueOr(kanbanName, 0) > 0;
}

int AgentDevice::GetLoadTargetKanbanCount(Symbol kanbanName) const
{
    // The -1 keeps "no targets kept" apart from 0, which means that nothing of this name is left
    // to load or that it was never registered.
    if (_loadedWorks.IsEmpty())
        return -1;
    return _loadedWorks.ValueOr(kanbanName, 0);
}

} // namespace quorvik::engine
