// What a hosted agent adds to the run result: the behaviour's figures and the records of its status and position.
#include "engine/plugins/host/base_plug_in_agent.h"

#include "base/rounding.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/paths/graph_node.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/elements/transport/paths/port.h"
#include "engine/kernel/cpn_location.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/contracts/i_plug_in_agent.h"
#include "models/results/logs.h"

namespace quorvik::engine {
namespace {

// X and Y of a record are rounded to this many decimals, half to even; the angle goes in
// unrounded.
constexpr int LOGGED_DECIMALS = 2;
constexpr int DEVICE_IDLING = 4;
constexpr int DEVICE_MOVING = 3;

} // namespace

// A usable answer from the behaviour adds one value to the list under its name, so values stay in
// call order. The time itself is not stored, and a missing answer or one without a colon leaves no
// gap in the list.
void BasePlugInAgent::OutputOptionInfo(double time)
{
    // The text is "name:value"; anything after a second colon is dropped.
    const std::optional<std::string> text = _plugIn->GetResultAtIntervalTime(time);
    if (!text)
        return;
    const std::size_t colon = text->find(':');
    if (colon == std::string::npos)
        return;
    const std::size_t end = text->find(':', colon + 1);
    const Symbol name(text->substr(0, colon));
    // For "load:5:x" the colons are at 4 and 6, so the name is "load" and the value is the one
    // character "5". For "load:5" there is no second colon and the rest of the text is taken.
    _assetInfo.OptionTable.GetOrAdd(name).push_back(
        text->substr(colon + 1, end == std::string::npos ? std::string::npos : end - colon - 1));
}

std::optional<models::DynamicItemLog> BasePlugInAgent::TryCreateDynamicItemLogIfRequired()
{
    const int state = convertToDeviceStatusCode(_status);
    // The qualified call takes PremiseElement's own WorkPoint, whatever this class or a derived
    // one declares under that name.
    const Symbol here = PremiseElement::WorkPoint();
    if (isSamePreviousStatus(state, here, *_location, _angle))
        return std::nullopt;
    // Without a layout there is nowhere to file the record; it is tried again at the next change.
    const Symbol layoutId = GetCurrentLayoutId();
    const Ptr<const LayoutDesc> layout = layoutId.IsEmpty() ? nullptr : Model().GetLayoutDescription(layoutId);
    if (!layout)
        return std::nullopt;

    models::DynamicItemLog record;
    record.Id = OutputId();
    record.Name = PremiseElement::Name();
    record.LayoutId = layoutId;
    // The position is taken relative to the layout's origin and then scaled: at 12.5 with a layout
    // X of 10 and an Alignment of 0.5, the record gets 1.25.
    record.X = RoundHalfEven((_location->X() - layout->X) * layout->Alignment, LOGGED_DECIMALS);
    record.Y = RoundHalfEven((_location->Y() - layout->Y) * layout->Alignment, LOGGED_DECIMALS);
    record.Angle = _angle;
    record.Owner = GetCurrentWorkPlaceOutputId(_agentInfo);
    record.PersonalId = models::IdText(OutputId());
    record.Status = state;
    // Remembered only once a record is complete, so a call that ended early for want of a layout
    // does not count as logged.
    _preStatus.Update(state, here, _angle, *_location);
    return record;
}

bool BasePlugInAgent::isSamePreviousStatus(int state, Symbol placeId, const CpnLocation& location, double angle) const
{
    return _preStatus.IsSameStatus(state, placeId, location, angle);
}

// The previous work point stands in while the agent is at none. The first lookup that knows the
// point decides, and an empty symbol tells the caller that no layout was found.
Symbol BasePlugInAgent::GetCurrentLayoutId() const
{
    const Symbol here = PremiseElement::WorkPoint();
    const Symbol point = here.IsEmpty() ? _previousWorkPoint : here;
    if (point.IsEmpty())
        return {};
    if (const Ptr<Station> station = Model().GetStation(point))
        return station->LayoutId();
    // A port without an owner has no layout to give, so the search goes on to the path nodes.
    if (const Ptr<Port> port = Model().GetPort(point); port && port->Owner())
        return port->Owner()->LayoutId();
    if (const Ptr<GraphNode> node = Model().GetPathNode(_agentInfo, point))
        return node->LayoutId();
    if (const Ptr<GraphNode> node = Model().PathManager()[point])
        return node->LayoutId();
    return {};
}

// Codes from Working to DayOff become their distance from Working, so Working gives 0; this relies
// on their order in the enum. Transporting is tested first and gives 3 wherever it lies, and a
// status outside the range gives 4.
int BasePlugInAgent::convertToDeviceStatusCode(AgentStatusCode status)
{
    const int code = static_cast<int>(status);
    if (status == AgentStatusCode::Transporting)
        return DEVICE_MOVING;
    if (code >= static_cast<int>(AgentStatusCode::Working) && code <= static_cast<int>(AgentStatusCode::DayOff))
        return code - static_cast<int>(AgentStatusCode::Working);
    return DEVICE_IDLING;
}

} // namespace quorvik::engine
