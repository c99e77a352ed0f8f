/*
 * Builds an activity from its id, commands, assignment and conditions, copies it for a cloned
 * model, and looks up the stations where it takes place. The id's prefix gives the work type,
 * which together with the assignment decides the size of the charge table. Start conditions and
 * ConnectToCommands tie stations to the dispatch transition. Some calls depend on earlier ones: a
 * job is entered before its steps, and the start of a set-up is noted before its time is summed.
 */
#include "engine/elements/transport/dispatch/activity.h"

#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/production/work_units/cause_condition.h"
#include "engine/elements/production/work_units/select_condition.h"
#include "engine/elements/transport/devices/device.h"
#include "engine/elements/transport/devices/device_command.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/elements/transport/dispatch/device_controller.h"
#include "engine/model/cpn_model.h"
#include "engine/support/resources.h"

#include <limits>

namespace quorvik::engine {

namespace {

WorkType workTypeOf(Symbol id)
{
    // Without a dot, `find` gives `npos` and the whole id is compared, so "tra" and "tra.7" are
    // both transports. The match is case-sensitive.
    const std::string_view kind = std::string_view(id.Text()).substr(0, id.Text().find('.'));
    if (kind == "mta")
        return WorkType::Master_Work;
    if (kind == "sta" || kind == "tla" || kind == "pma")
        return WorkType::Slave_Work;
    return kind == "tra" ? WorkType::Transport : WorkType::Undefined;
}

} // namespace

Activity::Activity(Symbol id, Symbol layoutId, Symbol previousProcessId, Symbol postProcessId, Symbol maintenanceId,
                   Commands commands, Ref<Assignment> assignment, const List<std::string>& startItems,
                   const List<std::string>& selectionItems, engine::FinishMode finishMode, CpnModel& model)
    : _id(id), _preProcId(previousProcessId), _postProcId(postProcessId), _maintenanceId(maintenanceId),
      _deviceCmnds(std::move(commands)), _assign(std::move(assignment)), _workType(workTypeOf(id)),
      _selection(MakeRef<SelectCondition>()), _initiation(MakeRef<CauseCondition>()), _finishMode(finishMode),
      _model(model), _number(model.ActManager().NextActivityNumber())
{
    // Smaller values go first, so a key that is never calculated has to rank last.
    _mainValues.fill(std::numeric_limits<double>::max());
    // Entry 0 stands for unit -1, so the table is one longer than the number of units: 3 units
    // give 3 - (-1) = 4 entries, for units -1 to 2. A count of 0 or -1 leaves it empty.
    if (const int units = countUnits(); units > 0)
        _devices.resize(static_cast<size_t>(units - WHOLE_ACTIVITY));
    _selection->SetCondition(selectionItems);
    setCmndBehavior(layoutId, startItems);
}

// The copy keeps the source's number, so ties between activities break the same way in both
// models. The station lookups start out empty, because the source's pointers lead into its own
// model.
Activity::Activity(const Activity& source, CpnModel& model)
    : _id(source._id), _preProcId(source._preProcId), _postProcId(source._postProcId),
      _maintenanceId(source._maintenanceId), _assign(source._assign ? source._assign->Clone(model) : nullptr),
      _workType(source._workType), _selection(MakeRef<SelectCondition>(source._selection->Clone())),
      _initiation(source._initiation->Clone(model)), _finishMode(source._finishMode), _model(model),
      _number(source._number), _sameAssetActIndex(source._sameAssetActIndex),
      _canBeTakenOverStatusTable(source._canBeTakenOverStatusTable), _jobs(source._jobs),
      _targetIndex(source._targetIndex), _susIndexes(source._susIndexes), _isPrecede(source._isPrecede),
      _execCount(source._execCount), _rushLevel(source._rushLevel), _statuses(source._statuses),
      _mainValues(source._mainValues), _subValue(source._subValue)
{
    _deviceCmnds = source.cloneDeviceCommands(model);
    _devices = source.CloneDevice(model);
}

Activity::Commands Activity::cloneDeviceCommands(CpnModel& model) const
{
    Commands commands;
    for (const Ref<DeviceCommand>& command : _deviceCmnds)
        commands.push_back(command->Clone(model));
    return commands;
}

List<ChargeDevices> Activity::CloneDevice(CpnModel& model) const
{
    // The order must stay the same, since an entry's position tells which unit it belongs to.
    List<ChargeDevices> units;
    for (const ChargeDevices& unit : _devices)
        units.push_back(unit.Clone(model));
    return units;
}

Activity::~Activity() = default;

Ref<Activity> Activity::Clone(CpnModel& model, const KsControllerMap& /*controllers*/) const
{
    return MakeRef<Activity>(*this, model);
}

bool Activity::IsSequenceBehavior() const
{
    return _selection->Contains(SelectType::SQ);
}

bool Activity::IsFixedQuantityCauseCondition() const
{
    return _initiation->WaitLoad;
}

Ptr<const Activity::JobTable> Activity::Jobs() const
{
    return _jobs ? &_jobs.value() : nullptr;
}

void Activity::SetJobParam(Symbol jobId)
{
    // An empty id drops the whole table, including steps already entered. A later id starts a new
    // one.
    if (jobId.IsEmpty()) {
        _jobs.reset();
        return;
    }
    if (!_jobs)
        _jobs.emplace();
    _jobs.value().GetOrAdd(jobId);
}

void Activity::AddJobStep(Symbol jobId, int step)
{
    // The job must have been entered with SetJobParam after any reset, or `value()` finds no
    // table.
    _jobs.value().At(jobId).push_back(step);
}

void Activity::SetSameAssetActivityIndex(int group, int position, const List<DeviceStatusCode>& takeOverStatuses)
{
    _sameAssetActIndex = SameAssetIndex{group, position};
    _canBeTakenOverStatusTable.AddAll(takeOverStatuses);
}

std::string Activity::CreateErrorMsgPrefix(CpnModel& model) const
{
    if (!IsTransportWork())
        return {};
    return fmt::format("{}\r\n{}\r\n", ErrorResources::InvalidBehaviorInTrAct, model.CreateRouteString(_deviceCmnds));
}

void Activity::UpdateCauseCondition(double now)
{
    _initiation->UpdateCondition(now);
}

void Activity::UpdateSumOffLineSetupTime(double now, bool clear)
{
    // The start time is not moved here. With a start at 100 and 20 already summed, a call at 130
    // stores 50; UpdateStartOffLineSetupTime has to run before the next sum, or those 30 would
    // count again.
    _sumOffLineSetupTime = clear ? 0.0 : CalculateSummaySetupTime(now);
}

double Activity::GetCommandPartSetupTime(Symbol partId) const
{
    return _deviceCmnds[0]->GetPartSetupTime(partId);
}

void Activity::ConnectToCommands(DeviceCommand& command, DeviceConnections& connected)
{
    const Ptr<Station> station = _model.GetPlaceStation(command.WorkPlaceId());
    if (!station || !_assign)
        return;

    for (const auto& [device, element] : _assign->MemberTable) {
        // `connected` is shared between calls, so a device is joined to a station once even if
        // several commands lead there. The control arc below is requested for each command, as it
        // depends on the task.
        if (connected.GetOrAdd(device->Id()).Add(station->Id()))
            device->ConnectToStation(*station);
    }
    DeviceController& controller = _model.DevController();
    station->ConnectControlArc(_id, command.Task(), _initiation->Type, *controller.DispatchTransition(),
                               controller.ConnectedTasksTable());
}

/// How many crews can be at the activity at once.
int Activity::countUnits() const
{
    if (!_assign)
        return 0;
    switch (_workType) {
    case WorkType::Master_Work:
        return 1;
    case WorkType::Slave_Work:
        // Reads the first command, and does so during construction, so station or tooling work
        // with an assignment must come with at least one.
        return getStationUnitCount(*_deviceCmnds[0]);
    case WorkType::Transport:
        return _assign->MemberTable.Count();
    default:
        return 0;
    }
}

int Activity::getStationUnitCount(const DeviceCommand& command) const
{
    const Ptr<WorkStation> station = _model.GetWorkStation(command.WorkPlaceId());
    // At a place that is no work station the -1 makes the constructor leave the charge table
    // empty, so no unit can take devices.
    return station ? station->WorkUnits().Count() : -1;
}

void Activity::setCmndBehavior(Symbol layoutId, const List<std::string>& startItems)
{
    // Without start items the condition stays as it was constructed, and no station is tied to the
    // dispatcher on its account.
    if (startItems.empty())
        return;
    try {
        _initiation->SetCondition(_model, layoutId, startItems);
        const Ptr<const SlotSet<Ptr<Station>>> watched = _initiation->RelatedStations();
        // Lets a change at a watched station reach the dispatch transition. Without an assignment
        // no device could be sent, so the link is left out.
        if (_assign && watched && !watched->IsEmpty())
            _model.ConnectTransitionToStations(*_model.DevController().DispatchTransition(), *watched);
    } catch (const std::exception& failure) {
        // A transport's message gets its route in front, while other work passes the text on
        // unchanged. Either way the failure leaves as an Error, whatever its type was.
        const std::string prefix = CreateErrorMsgPrefix(_model);
        throw Error(prefix.empty() ? failure.what() : prefix + "\r\n" + failure.what());
    }
}

const List<Activity::Stop>& Activity::stops()
{
    // Filled once and then reused, so the commands and their work places must be final by the
    // first call.
    if (_stops.empty()) {
        for (const Ref<DeviceCommand>& command : _deviceCmnds)
            _stops.push_back({command, _model.GetPlaceStation(command->WorkPlaceId())});
    }
    return _stops;
}

Symbol Activity::FirstWorkPlaceId() const
{
    return _deviceCmnds[0]->WorkPlaceId();
}

Ptr<Station> Activity::firstStation() const
{
    const Symbol id = FirstWorkPlaceId();
    // The id is compared as well, so a changed work place of the first command leads to a new
    // lookup. A failed lookup is not remembered and is tried again on the next call.
    if (!_firstStation || _firstStationId != id) {
        _firstStation = _model.GetStation(id);
        _firstStationId = id;
    }
    return _firstStation;
}

Ptr<WorkStation> Activity::firstWorkStation() const
{
    const Symbol id = FirstWorkPlaceId();
    // Kept apart from firstStation's result, because this lookup finds only work stations and may
    // give null where the other finds a station.
    if (!_firstWorkStation || _firstWorkStationId != id) {
        _firstWorkStation = _model.GetWorkStation(id);
        _firstWorkStationId = id;
    }
    return _firstWorkStation;
}

} // namespace quorvik::engine
