// The pallet changer's positions: their nets by kind, what they hold, their moves and their copy for a run.
#include "engine/elements/transport/agents/apc_unit.h"

#include "base/errors.h"
#include "engine/elements/production/bom/part_array.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/agents/agent_device.h"
#include "engine/elements/transport/agents/agent_device_manager.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/kanban_manager.h"
#include "engine/elements/transport/devices/device_codes.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"

#include <cmath>
#include <fmt/format.h>

namespace quorvik::engine {

namespace {

/// Below this, a position's clock has not moved on.
constexpr double APC_TIME_TOLERANCE = 0.0001;

/// Moves the token forward by the leg's velocities over the time since `from`, where that is more than a moment.
void advanceToken(CpnToken& token, double from, double time, const ApcUnit::MoveUnits& units, bool& changed)
{
    const double since = std::max(from, token.InputTime());
    if (since >= time || time - since <= APC_TIME_TOLERANCE)
        return;
    CpnLocation& location = *token.Location();
    location.SetX(location.X() + units[0] * (time - since));
    location.SetY(location.Y() + units[1] * (time - since));
    changed = true;
}

} // namespace

ApcUnit::ApcUnit(Symbol id, Symbol name, Symbol outputId, Symbol unitType, Ptr<engine::Station> owner, AgentNode& node,
                 CpnPlace& nodePlace, KanbanManager& agent, CpnModel& model)
    : AgentUnit(id, name, outputId, unitType, std::nullopt, owner, node, &agent, model), _nodePlace(&nodePlace)
{
}

ApcUnit::ApcUnit(const ApcUnit& source, CpnModel& model, AgentNode& node, Ptr<BaseAgent> agent)
    : AgentUnit(source, model, node, agent), _moveUnits(source._moveUnits), _movetimes(source._movetimes),
      _worktimes(source._worktimes)
{
}

Ptr<AgentUnit> ApcUnit::Clone(CpnModel& model, AgentNode& node, Ptr<BaseAgent> agent) const
{
    return model.Make<ApcUnit>(*this, model, node, agent);
}

void ApcUnit::BuildNet()
{
    const Symbol kind = UnitType();
    if (kind == "LOAD/UNLOAD_UNIT"_sym) {
        createLoadUnloadApcCpnElement(*_nodePlace);
    } else if (kind == "SETUP_POSITION_UNIT"_sym) {
        createSetupApcCpnElement(*_nodePlace);
    } else if (kind == "MAIN_POSITION_UNIT"_sym) {
        createMainWorkApcCpnElement(*_nodePlace);
    } else if (kind == "RETRACT_POSITION_UNIT"_sym) {
        createRetractApcCpnElement(*_nodePlace);
    } else if (kind == "WAIT_UNIT"_sym) {
        FinishedWork();
        createWaitCpnElement(*_nodePlace);
    }
}

// ---- Nets

void ApcUnit::createLoadUnloadApcCpnElement(CpnPlace& nodePlace)
{
    createLoadUnloadCpnElement(station(), nodePlace);
}

void ApcUnit::createSetupApcCpnElement(CpnPlace& nodePlace)
{
    const Ref<CpnLocation>& location = nodePlace.Location();
    CpnTransition& unload = AddTransition("ApcUnloadPartGuard", "PostApcUnloadPartGuard");
    CpnTransition& load = AddTransition("ApcLoadPartGuard", "PostApcLoadPartGuard");
    CpnTransition& set = AddTransition("SetWorkGuard");
    CpnTransition& unset = AddTransition("UnsetWorkGuard");
    CpnTransition& startMove = AddTransition("MovingGuard", "PostMovingGuard");
    CpnTransition& seize = AddTransition("SeizeDevGuard", "PostSeizeDevGuard");
    CpnTransition& release = AddTransition("ReleaseDevGuard", "PostReleaseDevGuard");
    CpnPlace& readySet = AddPlace(location);
    CpnPlace& readyOutput = AddPlace(location);
    CpnPlace& readyUnset = AddPlace(location);
    CpnPlace& readyLoad = AddPlace(location);
    CpnPlace& waitWork = AddPlace(location);

    AddOutputArcs(
        {{unload, waitWork}, {unload, readySet}, {set, readyOutput}, {unset, readyLoad}, {release, waitWork}});
    AddInputArcs({{readySet, set},
                  {waitWork, set},
                  {readyOutput, startMove},
                  {readyUnset, unset},
                  {readyLoad, load},
                  {waitWork, seize},
                  {waitWork, unset}});

    const auto nodeArc = [&](std::string_view suffix) {
        return Symbol(fmt::format("{}-{}{}", nodePlace.Name(), Id(), suffix));
    };
    AddInputArc(nodeArc(".unload.inarc"), nodePlace, unload);
    AddInputArc(nodeArc(".load.inarc"), nodePlace, load);
    AddInputArc(nodeArc(".set.inarc"), nodePlace, set);
    AddOutputArc(nodeArc(".unset.outarc"), unset, nodePlace);
}

void ApcUnit::createMainWorkApcCpnElement(CpnPlace& nodePlace)
{
    engine::Station& machine = station();
    const Ref<CpnLocation>& location = nodePlace.Location();
    CpnTransition& subWork = AddTransition("SubWorkGuard", "PostSubWorkGuard");
    CpnTransition& inputPallet = AddTransition("InputPalletGuard", "PostInputPalletGuard");
    CpnTransition& outputPallet = AddTransition("MovingGuard", "PostMovingGuard");
    // It fires by itself whenever the sub-work is done and the machine has worked parts to give back.
    CpnTransition& endWork = AddTransition("");
    CpnPlace& readySubwork = AddPlace(location);
    CpnPlace& finishSubwork = AddPlace(location);
    CpnPlace& readyReceive = AddPlace(location);
    CpnPlace& inputed = AddPlace(location);
    CpnPlace& ended = AddPlace(location);
    CpnPlace& seizeDevice = AddPlace(location);
    CpnPlace& releaseDevice = AddPlace(location);

    AddOutputArcs({{inputPallet, readySubwork},
                   {subWork, finishSubwork},
                   {endWork, readyReceive},
                   {endWork, ended},
                   {subWork, releaseDevice}});
    AddInputArcs({{readyReceive, inputPallet},
                  {inputed, inputPallet},
                  {readySubwork, subWork},
                  {finishSubwork, endWork},
                  {ended, outputPallet},
                  {seizeDevice, subWork}});

    AddInputArc(Symbol(fmt::format("{}-{}.inarc", machine.Id(), Id())), *machine.RoutedPlace(), endWork);
    AddOutputArc(Symbol(fmt::format("{}-{}.outarc", Id(), machine.Id())), inputPallet, *machine.ReceivedPlace());
    readyReceive.Add(MakeRef<CpnToken>(NetName(".status"), Model().NextTokenCount(), CpnTokenType::Any), true);
}

void ApcUnit::createRetractApcCpnElement(CpnPlace& nodePlace)
{
    CpnTransition& restart = AddTransition("MovingGuard", "PostMovingGuard");
    CpnPlace& retracted = AddPlace(nodePlace.Location(), 1);
    AddInputArc(0, retracted, restart);
}

// ---- Places, transitions and what they hold

Ptr<CpnTransition> ApcUnit::UnloadingTransition() const
{
    return Transitions().Count() > TRANS_DEV_UNLOAD ? &TransitionAt(TRANS_DEV_UNLOAD) : nullptr;
}

Ptr<CpnTransition> ApcUnit::LoadingTransition() const
{
    return Transitions().Count() > TRANS_DEV_LOAD ? &TransitionAt(TRANS_DEV_LOAD) : nullptr;
}

bool ApcUnit::HasRetractedPart() const
{
    return !PlaceAt(PLACE_APC_RETRACTED).IsEmpty();
}

bool ApcUnit::HasWaitUnsetElement() const
{
    return !PlaceAt(PLACE_APC_WAIT_WORK).IsEmpty();
}

bool ApcUnit::HasPartToken() const
{
    const Symbol kind = UnitType();
    if (kind == "SETUP_POSITION_UNIT"_sym) {
        return !ReadySetPlace().IsEmpty() || !ReadyMoveToSwuPlace().IsEmpty() || !ReadyUnsetPlace().IsEmpty() ||
               !ReadyLoadPlace().IsEmpty();
    }
    if (kind == "RETRACT_POSITION_UNIT"_sym)
        return HasRetractedPart();
    if (kind == "MAIN_POSITION_UNIT"_sym)
        return !InputedPalletPlace().IsEmpty() || !ReadyMoveToRuPlace().IsEmpty() || station().CountParts() > 0;
    return false;
}

bool ApcUnit::IsEndedSubWork() const
{
    if (!ReadySubworkPlace().IsEmpty())
        return false;
    return InputedPalletPlace().IsEmpty();
}

bool ApcUnit::IsEnabledStartMoving(const ApcUnit& next) const
{
    if (next.HasPartToken())
        return false;
    // Worked parts go back to the set-up position only to a device that waits there to take them.
    if (UnitType() == "RETRACT_POSITION_UNIT"_sym)
        return next.HasWaitUnsetElement();
    return true;
}

Ptr<CpnPlace> ApcUnit::ReadyMovePartPlace() const
{
    const Symbol kind = UnitType();
    if (kind == "SETUP_POSITION_UNIT"_sym)
        return &ReadyMoveToSwuPlace();
    if (kind == "RETRACT_POSITION_UNIT"_sym)
        return &RetractedPlace();
    if (kind == "MAIN_POSITION_UNIT"_sym)
        return &ReadyMoveToRuPlace();
    return nullptr;
}

Ptr<CpnPlace> ApcUnit::ReadyMoveElementPlace() const
{
    const Symbol kind = UnitType();
    if (kind == "SETUP_POSITION_UNIT"_sym)
        return &WaitSetupElementPlace();
    if (kind == "MAIN_POSITION_UNIT"_sym)
        return &ReleaseElementPlace();
    return nullptr;
}

// ---- Moves, work times and waits

void ApcUnit::SetMovetime(double duration, const MoveUnits& units)
{
    _movetimes.push_back({duration, 0.0});
    _moveUnits.push_back(units);
}

ApcUnit::WorkTimes& ApcUnit::worktimes()
{
    if (!_worktimes)
        throw InvalidOperationError(fmt::format("The pallet changer's position {} has no work times.", Id()));
    return *_worktimes;
}

double ApcUnit::remainingWork(double time)
{
    const WorkTimes& times = worktimes();
    return times[0] - (time - times[2] + times[1]);
}

void ApcUnit::WaitEndSubWork(CpnTransition& transition)
{
    TransitionAt(TRANS_APC_SUBWORK).EvaluateAfterFiring(transition);
}

void ApcUnit::WaitDecreasePartToken(CpnTransition& transition)
{
    const Symbol kind = UnitType();
    if (kind == "SETUP_POSITION_UNIT"_sym) {
        StartMoveTransition().EvaluateAfterFiring(transition);
        LoadSupTransition().EvaluateAfterFiring(transition);
    } else if (kind == "RETRACT_POSITION_UNIT"_sym) {
        RestartTransition().EvaluateAfterFiring(transition);
    } else if (kind == "MAIN_POSITION_UNIT"_sym) {
        OutputPalletTransition().EvaluateAfterFiring(transition);
    }
}

// ---- Works

void ApcUnit::RegisterTargetPart(Symbol previousStationId, Symbol previousProcessId, Symbol nextProcessId,
                                 const List<Symbol>& partIds, Symbol workType)
{
    AgentWorkTable& table = workTable(workType);
    for (const Symbol partId : partIds) {
        Ptr<AgentWork> work = table.Find(partId);
        if (!work) {
            // A position with explicit works serves only the parts that were allocated to it.
            if (HasAllocation())
                continue;
            const int lot = partQuantity(partId, previousProcessId, nextProcessId);
            work = &table.Add(partId, AgentWork(false, worktimes()[0], lot, lot));
        }
        work->AddProcess(previousProcessId, previousStationId, nextProcessId);
    }
}

int ApcUnit::partQuantity(Symbol partId, Symbol previousProcessId, Symbol nextProcessId) const
{
    const PartArray parts = Model().EngineeringBom().GetProcessInputParts(nextProcessId, previousProcessId);
    for (const Ref<Part>& part : parts) {
        if (part->Id == partId)
            return part->Quantity;
    }
    throw KeyError(fmt::format("The part {} does not go from the process {} to the process {}.", partId,
                               previousProcessId, nextProcessId));
}

// ---- Playback

void ApcUnit::EvaluatePart(double time, bool& changed)
{
    const double start = PartStartMoveTime();
    if (std::abs(time - start) < APC_TIME_TOLERANCE)
        return;
    if (const Ptr<CpnPlace> moving = ReadyMovePartPlace()) {
        for (const Ref<CpnToken>& token : moving->Tokens())
            advanceToken(*token, start, time, PartMoveUnits(), changed);
    }
    SetPartStartMoveTime(time);
}

void ApcUnit::EvaluateElement(double time, bool& changed)
{
    const Ptr<CpnPlace> moving = ReadyMoveElementPlace();
    if (!moving || moving->IsEmpty())
        return;
    CpnToken& token = *moving->Tokens().front();
    if (deviceOf(token).DeviceStatus() != DeviceStatusCode::Moving)
        return;
    const double start = ElementStartMoveTime();
    if (std::abs(time - start) < APC_TIME_TOLERANCE)
        return;
    advanceToken(token, start, time, ElementMoveUnits(), changed);
    SetElementStartMoveTime(time);
}

// ---- Helpers

engine::Station& ApcUnit::station() const
{
    if (!Owner())
        throw Error(fmt::format("The pallet changer's position {} stands at no station.", Id()));
    return *Owner();
}

void ApcUnit::markStation() const
{
    if (Owner())
        Model().SetOutputTarget(Owner());
}

AgentDevice& ApcUnit::deviceOf(const CpnToken& token) const
{
    const Ptr<AgentDevice> device = AgentBaseItem() ? AgentBaseItem()->GetMemberDevice(token.Name()) : nullptr;
    if (!device)
        throw KeyError(fmt::format("The token {} at the pallet changer's position {} is none of its devices.",
                                   token.Name(), Id()));
    return *device;
}

AgentDevice& ApcUnit::firstDevice(const CpnPlace& place) const
{
    return deviceOf(*place.Tokens().front());
}

AgentDeviceManager& ApcUnit::manager() const
{
    const Ptr<AgentDeviceManager> agent = AgentBaseItem().As<AgentDeviceManager>();
    if (!agent)
        throw Error(fmt::format("The pallet changer's position {} belongs to no changer.", Id()));
    return *agent;
}

ApcUnit& ApcUnit::positionOf(const CpnPlace& place)
{
    const Ptr<ApcUnit> position = place.Owner().Cast<ApcUnit>();
    if (!position)
        throw Error(fmt::format("The place {} belongs to no position of a pallet changer.", place.Name()));
    return *position;
}

} // namespace quorvik::engine
