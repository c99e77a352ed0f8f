#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/agents/base_agent.h"
#include "engine/elements/transport/agents/base_plug_in_activity.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_kernel.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/contracts/i_agent_plug_in.h"

namespace quorvik::engine {

namespace {

/// The parts in the place that nobody has taken yet, in the place's order.
IAgentPlugIn::Tokens createPartTokens(const CpnPlace& place)
{
    IAgentPlugIn::Tokens tokens;
    for (const Ref<CpnToken>& token : place.Tokens())
        if (!token->IsMoving())
            tokens.push_back(token);
    return tokens;
}

/// The same by part, for every part the place has had; a part whose tokens are all taken lists none.
IAgentPlugIn::TokensByPart createPartTokenTable(const CpnPlace& place)
{
    IAgentPlugIn::TokensByPart table;
    for (const auto& [partId, tokens] : place.KeyTokenTable()) {
        IAgentPlugIn::Tokens& offered = table.GetOrAdd(partId);
        for (const Ref<CpnToken>& token : *tokens)
            if (!token->IsMoving())
                offered.push_back(token);
    }
    return table;
}

/// A part without an order joins the one that its next process at the destination serves next.
void assignNextOrder(PartInfo& part, Ptr<Station> destination, const BRBOM& book)
{
    const int orderIndex = book.GetPlanNextTargetOrderIndex(part.PostProcess(), destination, -1);
    part.SetOrderId(book.GetPlanedOrderId(orderIndex), orderIndex, book.IsRushProduct(part.PostProcess(), orderIndex));
}

void startCarrying(const Ref<CpnToken>& token, CpnInpArc& arc, CpnOutArc& out)
{
    arc.AddTarget(token);
    out.AddTarget(token);
    token->StartMove();
}

Ref<CpnToken> asAgentPartToken(const Ref<IToken>& token)
{
    return token.Cast<CpnToken>();
}

} // namespace

bool BaseAgent::IsTargetPartToken(Symbol partName, Symbol stationId) const
{
    if (const Ptr<const SlotSet<ProcessPair>> pairs = FindPartProcTable(partName, stationId);
        pairs && !pairs->IsEmpty())
        return true;
    const Ptr<const SlotSet<Ptr<BasePlugInActivity>>> activities = FindTransportActivities(stationId, partName);
    return activities && !activities->IsEmpty();
}

Ptr<const SlotSet<BaseAgent::ProcessPair>> BaseAgent::FindPartProcTable(Symbol partName, Symbol stationId) const
{
    if (!_transportActs)
        return nullptr;
    const auto stations = _transportActs->Find(partName);
    return stations ? stations->Find(stationId) : nullptr;
}

Ptr<Station> BaseAgent::SelectPartRouting(Symbol partName, Symbol stationId) const
{
    const Ptr<const SlotSet<ProcessPair>> pairs = FindPartProcTable(partName, stationId);
    if (!pairs)
        return nullptr;
    for (const ProcessPair& pair : *pairs)
        if (const Ptr<Station> station = CarriedDestination(pair.second, stationId))
            return station;
    return nullptr;
}

Ptr<Station> BaseAgent::CarriedDestination(Symbol processId, Symbol stationId) const
{
    const Ptr<PbomNode> node = Model().Pbom().Item(processId);
    if (!node || node->Placements().IsEmpty())
        return nullptr;
    // Another station that does the process too lies off the agent's way: nothing there would ever take the part in.
    if (const auto processes = _unloadsFrom.Find(stationId))
        if (const auto unloads = processes->Find(processId))
            for (const auto& [station, placements] : node->Placements())
                if (unloads->Contains(station->Id()))
                    return station;
    return node->Placements().begin()->first;
}

/// Sends each part the agent carries from the station where its route or the plug-in says, as soon as there is room.
void BaseAgent::selectEnableStartMovingParts(CpnTransition& transition, CpnInpArc& arc, CpnOutArc& out, CpnPlace& place,
                                             double now)
{
    CpnModel& model = Model();
    BRBOM& book = model.EngineeringBom();
    const Symbol stationId = place.Owner()->Id();

    // The walk may bind tokens but takes none away, so the place's list stays as it is.
    for (const Ref<CpnToken>& token : place.Tokens()) {
        if (token->IsMoving() || !IsTargetPartToken(token->Name(), stationId))
            continue;
        const Ptr<PartInfo> part = token->PartItem().Get();
        int orderIndex = part ? part->OrderIndex() : -1;
        if (const auto held = _disableTransportTokens.Find(token->Name()); held && held->Contains(orderIndex))
            continue;

        Symbol destinationId;
        if (const Ptr<CpnTransition> routedTo = token->RoutedTo())
            destinationId = routedTo->Owner()->Id();
        else if (_plugIn)
            destinationId = _plugIn->SelectRoutingLogic(model, *this, stationId, *token);
        if (destinationId.IsEmpty()) {
            // A destination passed over for being stopped asks for the part again once it works, and one whose
            // transport keeps to set times at the next of them: nothing else would.
            if (const auto activities = FindTransportActivities(stationId, token->Name()))
                for (const Ptr<BasePlugInActivity> activity : *activities) {
                    activity->Activity().WaitUntilDestinationsWork(transition);
                    activity->Activity().WaitUntilStartTime(transition, now);
                }
            continue;
        }

        const Ptr<Station> destination = model.GetStation(destinationId);
        if (!destination)
            throw KeyError(fmt::format("The agent {} sends {} to {}, which is no station.", label(), token->Name(),
                                       destinationId));

        if (!destination->HasBufferFreeSpace(token->Name())) {
            // The part waits for its destination, which it keeps; the plug-in is not asked again.
            token->SetRoutedTo(destination->ReceiveTransition());
            destination->WaitUntilChangeFrontBuffer(transition);
            destination->RoutedPlace()->EvaluateAfterChangeState(transition);
            continue;
        }

        token->SetRoutedTo(nullptr);
        if (part) {
            if (orderIndex < 0 && !part->PostProcess().IsEmpty()) {
                assignNextOrder(*part, destination, book);
                token->NoteChange();
                orderIndex = part->OrderIndex();
            }
            book.UpdateTargetStationsOfInstruction(part->PostProcess(), orderIndex, destination);
        }
        destination->AddRoutedPart(*token);
        token->SetInputTime(now);
        if (part)
            part->AddOutputHistory(now);
        model.SetIsOutputTime(true);
        model.SetOutputStatusStations(destination);
        model.OutputIndirectCostData(*token, now, CostPhase::Load);
        startCarrying(token, arc, out);
    }
    // What the plug-in held back stays for this one pass.
    _disableTransportTokens.Clear();
}

/// The plug-in picks the parts; each part name keeps the destination found for its first token. Whether it left some
/// of them where they are.
bool BaseAgent::selectRequiredProduct(CpnInpArc& arc, CpnOutArc& out, CpnPlace& place, double now)
{
    CpnModel& model = Model();
    BRBOM& book = model.EngineeringBom();
    const Symbol stationId = place.Owner()->Id();

    const IAgentPlugIn::Tokens offered = createPartTokens(place);
    const IAgentPlugIn::Tokens chosenTokens = requiredPlugIn().SelectProductLogic(model, *this, stationId, offered);
    for (const Ref<IToken>& chosen : chosenTokens) {
        // Each token is routed and starts its way, and a station's output can hold thousands.
        ThrowIfRunCancelled(model);
        if (!chosen)
            throw InvalidOperationError(
                fmt::format("Invalid logic. IToken(= null) is returned from '{}' method. Agent = {}, AgentModel = {}",
                            "SelectProductLogic", agentLabel("("), AgentModel()));
        const Ref<CpnToken> token = asAgentPartToken(chosen);
        if (token->IsMoving())
            continue;

        const Ptr<Station> destination = productDestination(*token, stationId);
        if (const Ptr<PartInfo> part = token->PartItem().Get(); part && !part->PostProcess().IsEmpty()) {
            if (part->OrderIndex() < 0) {
                assignNextOrder(*part, destination, book);
                token->NoteChange();
            }
            book.UpdateTargetStationsOfInstruction(part->PostProcess(), part->OrderIndex(), destination);
        }
        if (destination)
            destination->AddRoutedPart(*token);
        token->SetInputTime(now);
        if (const Ptr<PartInfo> part = token->PartItem().Get())
            part->AddOutputHistory(now);
        model.SetOutputTarget(stationId);
        model.OutputIndirectCostData(*token, now, CostPhase::Load);
        startCarrying(token, arc, out);
    }
    return chosenTokens.Count() < offered.Count();
}

/// Where the parts of the token's name go, found for the first of them and remembered, even when there is none.
Ptr<Station> BaseAgent::productDestination(const CpnToken& token, Symbol stationId)
{
    if (const Ptr<const Ptr<Station>> known = _routingTable.Find(token.Name()))
        return *known;
    Ptr<Station> destination;
    if (const Ptr<PartInfo> part = token.PartItem().Get())
        destination = CarriedDestination(part->PostProcess(), stationId);
    if (!destination)
        destination = SelectPartRouting(token.Name(), stationId);
    _routingTable.Set(token.Name(), destination);
    return destination;
}

void BaseAgent::selectRequiredParts(CpnInpArc& arc, CpnOutArc& out, CpnPlace& place, double now)
{
    const Symbol stationId = place.Owner()->Id();
    for (const IAgentPlugIn::Tokens& group :
         requiredPlugIn().SelectGroupPartLogic(Model(), *this, stationId, createPartTokenTable(place)))
        for (const Ref<IToken>& token : group)
            addTarget(arc, out, stationId, now, token.Cast<CpnToken>(), "SelectGroupPartLogic");
}

void BaseAgent::selectRetensionParts(CpnInpArc& arc, CpnOutArc& out, CpnPlace& place, double now)
{
    const Symbol stationId = place.Owner()->Id();
    for (const Ref<IToken>& token :
         requiredPlugIn().SelectPartsLogic(Model(), *this, stationId, createPartTokenTable(place)))
        addTarget(arc, out, stationId, now, token.Cast<CpnToken>(), "SelectPartsLogic");
}

/// Starts a part that the plug-in chose, to where the agent carries it from the station for its next process.
void BaseAgent::addTarget(CpnInpArc& arc, CpnOutArc& out, Symbol stationId, double now, const Ref<CpnToken>& token,
                          std::string_view methodName)
{
    if (!token)
        throw InvalidOperationError(
            fmt::format("Invalid logic. IToken(= null) is returned from '{}' method. Id = {}, AgentModel = {}",
                        methodName, agentLabel(","), AgentModel()));

    CpnModel& model = Model();
    BRBOM& book = model.EngineeringBom();
    const Ptr<PartInfo> item = token->PartItem().Get();
    if (!item)
        throw InvalidOperationError(fmt::format("The agent {} is given {} by '{}', which is no part with a process.",
                                                label(), token->Name(), methodName));
    PartInfo& part = *item;
    const Ptr<Station> destination = CarriedDestination(part.PostProcess(), stationId);
    if (!destination)
        throw KeyError(fmt::format("The agent {} takes {} to the process {}, which is placed at no station.", label(),
                                   token->Name(), part.PostProcess()));

    if (part.OrderIndex() < 0) {
        assignNextOrder(part, destination, book);
        token->NoteChange();
    }
    book.UpdateTargetStationsOfInstruction(part.PostProcess(), part.OrderIndex(), destination);
    destination->AddRoutedPart(*token);

    token->SetInputTime(now);
    part.AddOutputHistory(now);
    model.SetIsOutputTime(true);
    model.SetOutputStatusStations(model.GetStation(stationId));
    model.OutputIndirectCostData(*token, now, CostPhase::Load);
    startCarrying(token, arc, out);
}

} // namespace quorvik::engine
