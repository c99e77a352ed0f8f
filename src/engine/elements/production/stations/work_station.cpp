/*
 * Sets up a station with a fixed number of work units, copies it for a run and relays calls to the
 * units. BuildNet lays the station's own places, transitions and arcs first and then makes the
 * units, while a copy clones the units of its source. SetRoomOfNoUseToIdleFeeders belongs after
 * both, when all arcs are tied. The remaining methods walk the unit list, either to hand each unit
 * the same setting or to have a waiting transition evaluated after the units' transitions fire. A
 * unit's position in that list is its identity across copies.
 */
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/stations/station_shorthands.h"

#include "engine/elements/production/orders/plan.h"
#include "engine/elements/production/work_units/trouble_settings.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"
#include "engine/support/resources.h"

#include <fmt/format.h>

#include <utility>

namespace quorvik::engine {

WorkStation::WorkStation(Symbol id, Symbol name, Symbol layoutId, Symbol outputId, int totalSize, int inputSize,
                         int outputSize, int unitCount, double x, double y, double width, double depth,
                         std::string mtbf, std::string mttr, CpnModel& model)
    : Station(id, name, layoutId, outputId, totalSize, inputSize, outputSize, x, y, width, depth, model),
      _unitCount(unitCount), _mtbf(std::move(mtbf)), _mttr(std::move(mttr))
{
    // At least one unit must exist because later code counts on it: SummaryWorkTime reads the
    // front of the unit list without asking whether it is empty.
    if (unitCount < 1)
        throw ArgumentError(fmt::format("Station \"{}\" needs at least one work unit, not {}.", name, unitCount));
}

WorkStation::WorkStation(const WorkStation& source, CpnModel& model)
    : Station(source, model), _unitCount(source._unitCount)
{
    // Cloning in list order keeps the positions equal, so unit 2 here is the copy of unit 2 in the
    // source. Both TakeOver methods pair the units that way.
    for (const Ptr<WorkUnit> unit : source._units) {
        _units.push_back(unit->Clone(model));
        _units.back()->SetOwnerWorkStation(*this);
        // The count starts at 0 in the copy and is rebuilt from the source units' statuses, since
        // NoteUnitOutOfOrder only moves it by 1 from then on. With three units, one of them
        // failed, it becomes 1 and IsEnableStartWorking answers false.
        _unitsOutOfOrder += IsOutOfOrder(unit->Status()) ? 1 : 0;
    }
}

Ptr<WorkStation> WorkStation::Clone(CpnModel& model, double /*time*/) const
{
    return model.Make<WorkStation>(*this, model);
}

void WorkStation::TakeOverMaintenanceTimesOfUnits(CpnModel& model, WorkStation& clone) const
{
    // Units are paired by index, so the clone must hold at least as many units as this station, in
    // the same order.
    for (int index = 0; index < _units.Count(); ++index)
        _units[index]->TakeOverMaintenanceTimes(model, *clone._units[index]);
}

void WorkStation::TakeOverSequencer(CpnModel& model, WorkStation& clone) const
{
    for (int index = 0; index < _units.Count(); ++index)
        _units[index]->TakeOverSequencer(model, clone, *clone._units[index]);
}

// ---- The sub-net

const GuardTable& WorkStation::Guards() const
{
    // Built at the first call and then shared by all work stations. The names must match those
    // that createStationNet gives to AddTransition; names not listed here have to come from
    // Station's table.
    static const GuardTable guards(
        Station::Guards(), {{"GrabDeviceGuard", &Station::GrabDeviceGuard, NamedGuard::IdleWhileFirstInputEmpty()},
                            {"ReleaseDeviceGuard", &Station::ReleaseDeviceGuard},
                            {"BreakDeviceGuard", &Station::BreakDeviceGuard}});
    return guards;
}

void WorkStation::BuildNet()
{
    CreateCpnElement();
    // The index given to a unit equals its position in the list: a count of 3 makes units 0, 1 and
    // 2. They all get the same two failure settings, which is why one warning for the whole
    // station is enough below.
    for (int index = 0; index < _unitCount; ++index)
        _units.push_back(createUnit(index, _mtbf, _mttr));
    // Failure settings that do not read leave the station without failures; the user must hear why it never fails.
    if (const auto unread = FindUnreadTroubleSetting(Name().Text(), _mtbf, _mttr))
        Model().TellWarnning("WarnInvalidTroubleGenerator"_sym,
                             FormatMessage(ErrorResources::WarnInvalidTroubleGenerator, unread->first, unread->second,
                                           fmt::format("{}({})", Name().Text(), OutputId().Text())));
}

Ptr<WorkUnit> WorkStation::createUnit(int index, std::string_view mtbf, std::string_view mttr)
{
    return Model().Make<WorkUnit>(Id(), Name(), OutputId(), index, mtbf, mttr, *this, Model());
}

void WorkStation::CreateCpnElement()
{
    createStationNet({});
}

void WorkStation::createStationNet(std::span<const OutputArc> furtherOutputs)
{
    // The order of these calls must follow the TRANS_ constants, as transitions are looked up by
    // index. The off-line set-up guard is added twice on purpose: first for TRANS_ATTACH_PART (5),
    // then for TRANS_RELEASE_PART (6).
    AddTransition("ReceivingGuard", "PostReceivingGuard");
    AddTransition("RoutingGuard");
    AddTransition("GrabDeviceGuard");
    AddTransition("ReleaseDeviceGuard");
    AddTransition("BreakDeviceGuard");
    AddTransition("OffLineSetupPartGuard", "PostOffLineSetupPartGuard");
    AddTransition("OffLineSetupPartGuard", "PostOffLineSetupPartGuard");
    AddTransition("ShippingGuard", "PostShippingGuard");

    // The guards find their arcs by position, so the order matters.
    static constexpr OutputArc OUTPUTS[] = {
        {TRANS_RECEIVE, PLACE_INPUTED},           {TRANS_ROUTING, PLACE_ROUTED},
        {TRANS_ROUTING, PLACE_INPUTED},           {TRANS_ROUTING, PLACE_SINK},
        {TRANS_BR_DEVICE, PLACE_RL_DEVICE},       {TRANS_RL_DEVICE, PLACE_RL_DEVICE},
        {TRANS_RECEIVE, PLACE_WAIT_ATTACH},       {TRANS_ATTACH_PART, PLACE_INPUTED},
        {TRANS_ATTACH_PART, PLACE_ATTACH_RL_DEV}, {TRANS_ROUTING, PLACE_WAIT_RELEASE},
        {TRANS_RELEASE_PART, PLACE_ROUTED},       {TRANS_RELEASE_PART, PLACE_RELEASE_RL_DEV},
        {TRANS_ROUTING, PLACE_WAIT_SHIPPING},     {TRANS_RELEASE_PART, PLACE_WAIT_SHIPPING},
        {TRANS_SHIPPING, PLACE_ROUTED},           {TRANS_SHIPPING, PLACE_INPUTED},
    };
    // PLACE_PROCESSED and the three places that end in GB_DEVICE or GB_DEV are only read here. No
    // output arc above fills them, so their tokens must come along arcs tied on from outside.
    static constexpr InputArc INPUTS[] = {
        {PLACE_PROCESSED, TRANS_ROUTING},           {PLACE_GB_DEVICE, TRANS_GB_DEVICE},
        {PLACE_GB_DEVICE, TRANS_BR_DEVICE},         {PLACE_WAIT_ATTACH, TRANS_ATTACH_PART},
        {PLACE_ATTACH_GB_DEV, TRANS_ATTACH_PART},   {PLACE_WAIT_RELEASE, TRANS_RELEASE_PART},
        {PLACE_RELEASE_GB_DEV, TRANS_RELEASE_PART}, {PLACE_WAIT_SHIPPING, TRANS_SHIPPING},
    };
    List<OutputArc> outputs(std::begin(OUTPUTS), std::end(OUTPUTS));
    // Further arcs go last so that the positions of the common ones hold. TRANS_ROUTING has five
    // outputs above, at positions 0 to 4, so a further one becomes its number 5.
    outputs.Append(furtherOutputs);
    // PLACE_WAIT_SHIPPING has the highest index, 12, which makes 13 places. A place added behind
    // it must also raise this count.
    buildPlacesAndArcs(PLACE_WAIT_SHIPPING + 1, {outputs.data(), outputs.size()}, INPUTS);

    PlaceAt(PLACE_SINK).SetTypeCode(CpnPlaceTypeCode::SinkPlace);
    PlaceAt(PLACE_WAIT_SHIPPING).SetTypeCode(CpnPlaceTypeCode::ProductPlace);
    TransitionAt(TRANS_SHIPPING).SetInitialTarget();
}

void WorkStation::SetRoomOfNoUseToIdleFeeders()
{
    const auto neverStarts = [](CpnTransition& transition) {
        for (const Ptr<CpnOutArc> arc : transition.OutArcs())
            arc->SetRoomOfNoUse();
    };
    // A set-up takes its part and a device together. Devices come only along the arcs of those who do set-ups here,
    // so without such an arc the devices' place stays empty and the guard refuses first thing, every time.
    for (const auto& [setup, devices] :
         {std::pair{TRANS_ATTACH_PART, PLACE_ATTACH_GB_DEV}, std::pair{TRANS_RELEASE_PART, PLACE_RELEASE_GB_DEV}}) {
        // Both tests are needed: a token already lying in the place could start a set-up even
        // without a feeder. A feeder tied on after this call would come too late, as the arcs are
        // marked by then.
        const CpnPlace& place = PlaceAt(devices);
        if (place.IsEmpty() && place.Feeders().IsEmpty())
            neverStarts(TransitionAt(setup));
    }
    // Without intermediate products the order book has nothing to release for shipping, nor a time to wait for.
    if (!orderBook().HasIntermediateProduct())
        neverStarts(TransitionAt(TRANS_SHIPPING));
    for (const Ptr<WorkUnit> unit : _units)
        unit->SetRoomOfNoUseToBreak();
}

// ---- Setting the units up

void WorkStation::SetWorkUnitsToolManager(Ptr<ToolManager> manager)
{
    for (const Ptr<WorkUnit> unit : _units)
        unit->SetToolManager(*manager);
}

void WorkStation::AddUnitsToolingId(Symbol toolingKey)
{
    for (const Ptr<WorkUnit> unit : _units)
        unit->AddToolingId(toolingKey);
}

void WorkStation::SetUnitsInitialToolStatus(Symbol toolingKey, int count, double time)
{
    for (const Ptr<WorkUnit> unit : _units)
        unit->SetInitialToolStatus(toolingKey, count, time);
}

void WorkStation::SetProcSequence(Symbol processId, Placement& placement, const List<std::string>& items)
{
    for (const Ptr<WorkUnit> unit : _units)
        unit->SetUnitSequencer(processId, placement, items);
}

void WorkStation::ParseWorkUnitsSequencer()
{
    for (const Ptr<WorkUnit> unit : _units)
        unit->ParseStationSequencer(Id());
}

void WorkStation::ConnectToSetProcTransition(const SlotSet<Ptr<Station>>& stations)
{
    for (const Ptr<WorkUnit> unit : _units)
        Model().ConnectTransitionToStations(*unit->SetProcessTransition(), stations);
}

void WorkStation::AddPkUnitControlArc(CpnPlace& kanbanPlace)
{
    // Only the place knows of these arcs: the units' guards count on their own arcs being the only ones.
    const Symbol name = NetName(".pkp_unit_ctrlarc.0");
    // One arc is made per unit, and all of them bear the same name, so the name does not tell them
    // apart.
    for (const Ptr<WorkUnit> unit : _units)
        kanbanPlace.AddControl(*Model().Make<CpnInpArc>(name, kanbanPlace, unit->SetProcessTransition()));
}

// ---- Waiting for the units

void WorkStation::WaitUntilEndWorking(CpnTransition& waiter)
{
    for (const Ptr<WorkUnit> unit : _units)
        unit->WorkingTransition()->EvaluateAfterFiring(waiter);
}

void WorkStation::WaitUntilSelectProcess(CpnTransition& waiter)
{
    for (const Ptr<WorkUnit> unit : _units)
        unit->SetProcessTransition()->EvaluateAfterFiring(waiter);
}

void WorkStation::WaitUntilChangeFrontBuffer(CpnTransition& waiter)
{
    // The units' events come on top of those that Station waits for, so the base call must stay.
    Station::WaitUntilChangeFrontBuffer(waiter);
    WaitUntilSelectProcess(waiter);
    WaitUntilEndWorking(waiter);
}

void WorkStation::WaitUntilStartWorking(CpnTransition& waiter)
{
    for (const Ptr<WorkUnit> unit : _units)
        unit->WaitUntilStartWorking(waiter);
}

void WorkStation::EvaluateAfterSetProcess(CpnTransition& waiter)
{
    WaitUntilSelectProcess(waiter);
    WaitUntilStartWorking(waiter);
}

void WorkStation::WaitUntilFinishStopTime(CpnTransition& waiter)
{
    // Only units that are out of order at this moment are waited for. If there are none, the
    // waiter is not registered anywhere by this call.
    for (const Ptr<WorkUnit> unit : _units) {
        if (IsOutOfOrder(unit->Status()))
            unit->EndStopTransition()->EvaluateAfterFiring(waiter);
    }
}

void WorkStation::addSetProcTransToEvaluateTrans()
{
    // The transitions are only queued with the model here; whether one fires is left to its
    // evaluation.
    for (const Ptr<WorkUnit> unit : _units)
        Model().QueueEvaluateTransition(*unit->SetProcessTransition());
}

} // namespace quorvik::engine
