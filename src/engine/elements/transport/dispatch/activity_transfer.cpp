/*
 * Decides whether a transport may set off now, and registers the transition that must be woken
 * when it may not. The cause of the activity selects the test: a start time, a low stock at the
 * destinations, an inventory condition, or parts ready and destinations able to work. The stock
 * tests walk the stops in order through hasFullLoad or hasAnyLoad, which differ in how much must
 * be loadable and take the destination's rule as a parameter. They change what the stations hold
 * as announced, so each walk begins by clearing it.
 */
#include "engine/elements/transport/dispatch/activity.h"

#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/work_units/cause_condition.h"
#include "engine/elements/transport/devices/device_command.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {

namespace {

bool hasRoom(const Station& station, const DeviceCommand& unload)
{
    return station.IsSatisfyInputCapacity(unload.Works());
}

/// Whether the station's stock is low enough to pull the load in.
bool pulls(const Station& station, const DeviceCommand& unload, int threshold)
{
    // Both must hold: a stock under the threshold does not help if the load itself finds no room.
    return !station.HasOverThresholdParts(unload.Works(), threshold) && hasRoom(station, unload);
}

} // namespace

// Not const, because the stock tests announce and leave parts at the stations while they ask.
bool Activity::IsEnableTransfer(double now)
{
    switch (_initiation->Type) {
    case CauseType::ST:
    case CauseType::FT: {
        const double start = _initiation->GetNextStartTime();
        // A negative start means that none is set, so it must be ruled out first: with -1, now >=
        // start would hold at time 0.
        return start >= 0 && now >= start;
    }
    case CauseType::PULL:
        return isSatisfyPullCondition();
    case CauseType::INV:
        // An empty answer counts as not satisfied.
        return isSatisfyInvCondition().value_or(false);
    default:
        return isSatisfyPushCondition();
    }
}

double Activity::GetTransferStartTime() const
{
    return IsTransportWork() ? _initiation->GetNextStartTime() : -1.0;
}

void Activity::SelectChargeParts(int commandIndex, List<Ref<CpnToken>>& parts)
{
    if (!IsTransportWork())
        return;
    // Stops before commandIndex are passed over, so loads earlier in the round are not routed
    // again. The same list goes to every remaining loading station.
    for (int index = commandIndex; index < stops().Count(); ++index) {
        const auto& [command, station] = stops()[index];
        if (command->Task() == TaskCode::LOAD)
            station->SetWorksRouting(_preProcId, _postProcId, command->Works(), parts);
    }
}

void Activity::WaitPullCondition(CpnTransition& waiter)
{
    // The waiter is registered at every station that stands in the way, not just the first, so a
    // change at whichever of them comes first can wake it. Stops without a station are skipped.
    for (const auto& [command, station] : stops()) {
        if (!station)
            continue;
        const bool lacksParts = command->Task() == TaskCode::LOAD &&
                                station->GetLoadPartMaxCount(_preProcId, _postProcId, command->Works()) == 0;
        // Uses the same rule as the pull tests, so that the stations waited for are those that
        // would refuse the load.
        const bool refusesParts =
            command->Task() == TaskCode::UNLOAD && !pulls(*station, *command, _initiation->PullThreshold());
        if (lacksParts || refusesParts)
            station->WaitUntilRouting(waiter);
    }
}

void Activity::WaitUntilDestinationsWork(CpnTransition& waiter)
{
    // Only a pushed transport asks whether its destinations can work.
    const CauseType type = _initiation->Type;
    // An inventory transport counts as pushed only when it waits for a full load, since
    // isSatisfyInvCondition then uses the push test. Otherwise it asks for room alone, and a
    // stopped destination does not hold it up.
    const bool isPushed = type == CauseType::INV
                              ? _initiation->WaitLoad
                              : type != CauseType::ST && type != CauseType::FT && type != CauseType::PULL;
    if (!IsTransportWork() || !isPushed)
        return;
    for (const auto& [command, station] : stops()) {
        if (station && command->Task() == TaskCode::UNLOAD && !station->IsEnableStartWorking())
            station->WaitUntilFinishStopTime(waiter);
    }
}

void Activity::WaitUntilStartTime(CpnTransition& waiter, double now) const
{
    if (!_initiation->IsScheduled())
        return;
    // A start that has been reached needs no wake-up; the comparison matches the one in
    // IsEnableTransfer, so at now == start the transfer is enabled and nothing is waited for.
    if (const double start = _initiation->GetNextStartTime(); now < start)
        _model.WaitUntil(waiter, start);
}

/// Counting a load announces it to its destinations, whose room is then tested against it. Forgetting what earlier
/// tests announced keeps them from using that room up; and each call at a destination leaves there what it unloads
/// (`Station::LeaveUnloadParts`), so that a later call of the round at the same destination is asked room for its own.
void Activity::initializeStationLoadParts()
{
    for (const auto& [command, station] : stops()) {
        if (command->Task() == TaskCode::UNLOAD)
            station->InitializeUnloadParts();
    }
}

/// Whether no load is short of parts, the last has some, and every destination `accepts`.
template <class Accepts>
bool Activity::hasFullLoad(Accepts accepts)
{
    initializeStationLoadParts();
    // Three answers are possible. False ends the walk, an empty one lets it go on, and the last
    // load decides: empty then true gives true, while true then empty gives false. Without any
    // load the initial true stands.
    std::optional<bool> isLoadable = true;
    for (const auto& [command, station] : stops()) {
        if (command->Task() == TaskCode::LOAD) {
            isLoadable = station->IsSatisfyLoadPartCount(_preProcId, _postProcId, command->Works());
            if (isLoadable == false)
                return false;
        } else if (command->Task() == TaskCode::UNLOAD) {
            if (!accepts(*station, *command))
                return false;
            // Must follow the acceptance test, or the destination would be asked for room with
            // this load already left there.
            station->LeaveUnloadParts(command->Works());
        }
    }
    return isLoadable.value_or(false);
}

/// Whether there is anything at all to load, and every destination `accepts`.
template <class Accepts>
bool Activity::hasAnyLoad(Accepts accepts)
{
    initializeStationLoadParts();
    int loadable = 0;
    for (const auto& [command, station] : stops()) {
        // Once a load has found parts, later ones are not counted: with 0, 4 and 7 parts at three
        // loads the walk stops asking at 4. The destinations are still tested, and one refusal
        // fails the whole round.
        if (command->Task() == TaskCode::LOAD && loadable == 0) {
            loadable = station->GetLoadPartMaxCount(_preProcId, _postProcId, command->Works());
        } else if (command->Task() == TaskCode::UNLOAD) {
            if (!accepts(*station, *command))
                return false;
            station->LeaveUnloadParts(command->Works());
        }
    }
    return loadable != 0;
}

bool Activity::isSatisfyPushCondition()
{
    return hasFullLoad([](const Station& station, const DeviceCommand& unload) {
        return station.IsEnableStartWorking() && hasRoom(station, unload);
    });
}

bool Activity::isSatisfyPullCondition()
{
    const int threshold = _initiation->PullThreshold();
    // With WaitLoad the transport holds back until no load is short; without it, any part at all
    // is enough. The destinations are held to the same threshold either way.
    return _initiation->WaitLoad ? isSatisfyPushPullCondition(threshold).value_or(false)
                                 : isSatisfyThresholdCondition(threshold);
}

bool Activity::isSatisfyThresholdCondition(int threshold)
{
    return hasAnyLoad(
        [threshold](const Station& station, const DeviceCommand& unload) { return pulls(station, unload, threshold); });
}

std::optional<bool> Activity::isSatisfyPushPullCondition(int threshold)
{
    return hasFullLoad(
        [threshold](const Station& station, const DeviceCommand& unload) { return pulls(station, unload, threshold); });
}

std::optional<bool> Activity::isSatisfyInvCondition()
{
    // Checked first, so that a failing inventory condition leaves the announced parts at the
    // stations untouched.
    if (!_initiation->IsSatisfyInvCondition())
        return false;
    return _initiation->WaitLoad ? isSatisfyPushCondition() : isSatisfyStationCapacity();
}

bool Activity::isSatisfyStationCapacity()
{
    // Unlike the push test, this does not ask whether the destination can start working.
    return hasAnyLoad(hasRoom);
}

} // namespace quorvik::engine
