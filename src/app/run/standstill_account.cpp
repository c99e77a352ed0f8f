#include "app/run/standstill_account.h"

#include "app/controls/texts.h"
#include "base/number_text.h"

#include <QStringList>

namespace quorvik::app {
namespace {

using Standstill = models::Standstill;

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

QString text(int value)
{
    return QString::number(value);
}

QString format(const char* id, const QStringList& arguments)
{
    return Texts::Format(Texts::Get(id), arguments);
}

/// One line of the account, its items each worded by `word`; nothing when there are none.
template <class Item, class Word>
QString line(const char* id, const List<Item>& items, Word word)
{
    if (items.IsEmpty())
        return {};
    QStringList worded;
    for (const Item& item : items)
        worded << word(item);
    return QLatin1Char('\n') + format(id, {worded.join(Texts::Get("StandstillAccount__Separator"))});
}

QString shortfallText(const Standstill::Shortfall& product)
{
    return format("StandstillAccount__Shortfall", {text(product.Product), text(product.Made), text(product.Goal)});
}

QString vehicleText(const Standstill::HeldUp& held)
{
    QString worded =
        held.At.empty() ? format("StandstillAccount__VehicleStands", {text(held.Element), text(held.Detail)})
        : held.Towards.empty()
            ? format("StandstillAccount__VehicleStandsAt", {text(held.Element), text(held.Detail), text(held.At)})
            : format("StandstillAccount__VehicleStandsBetween",
                     {text(held.Element), text(held.Detail), text(held.At), text(held.Towards)});
    if (!held.WaitingFor.IsEmpty()) {
        QStringList places;
        for (const std::string& place : held.WaitingFor)
            places << text(place);
        worded = format("StandstillAccount__VehicleWaitingFor",
                        {worded, places.join(Texts::Get("StandstillAccount__PlaceSeparator"))});
    }
    if (!held.IdleThere.IsEmpty()) {
        // Of several places, each idle vehicle is told with the one it holds.
        QStringList vehicles;
        for (const Standstill::HoldingVehicle& vehicle : held.IdleThere)
            vehicles << (held.WaitingFor.Count() > 1 && !vehicle.Place.empty()
                             ? format("StandstillAccount__IdleVehicleAt", {text(vehicle.Vehicle), text(vehicle.Place)})
                             : text(vehicle.Vehicle));
        worded = format("StandstillAccount__VehicleHeldByIdle",
                        {worded, vehicles.join(Texts::Get("StandstillAccount__PlaceSeparator"))});
    }
    if (!held.ReservedBy.IsEmpty()) {
        QStringList vehicles;
        for (const Standstill::HoldingVehicle& vehicle : held.ReservedBy)
            vehicles << (held.WaitingFor.Count() > 1 && !vehicle.Place.empty()
                             ? format("StandstillAccount__ReservingVehicleFor",
                                      {text(vehicle.Vehicle), text(vehicle.Place)})
                             : text(vehicle.Vehicle));
        worded = format("StandstillAccount__VehicleReservedBy",
                        {worded, vehicles.join(Texts::Get("StandstillAccount__PlaceSeparator"))});
    }
    if (!held.Ahead.IsEmpty()) {
        QStringList vehicles;
        for (const std::string& vehicle : held.Ahead)
            vehicles << text(vehicle);
        worded = format("StandstillAccount__VehicleBehind",
                        {worded, vehicles.join(Texts::Get("StandstillAccount__PlaceSeparator"))});
    }
    return worded;
}

/// "Saw", "Saw and Drill", "Saw, Drill and Press".
QString linkedStationsText(const Standstill::HeldUp& held)
{
    QString stations;
    for (const std::string& station : held.WaitingFor) {
        if (stations.isEmpty())
            stations = text(station);
        else if (&station == &held.WaitingFor.back())
            stations = format("StandstillAccount__AndStation", {stations, text(station)});
        else
            stations += Texts::Get("StandstillAccount__PlaceSeparator") + text(station);
    }
    const bool one = held.WaitingFor.Count() == 1;
    const char* id = held.Hold == Standstill::Hold::PartnersToJoin
                         ? (one ? "StandstillAccount__WaitsForLinkedStationToJoin"
                                : "StandstillAccount__WaitsForLinkedStationsToJoin")
                         : (one ? "StandstillAccount__WaitsForLinkedStationToFinish"
                                : "StandstillAccount__WaitsForLinkedStationsToFinish");
    return format(id, {text(held.Element), stations});
}

QString processText(const Standstill::Process& process)
{
    return process.Product.empty()
               ? text(process.Name)
               : format("StandstillAccount__ProcessOf", {text(process.Name), text(process.Product)});
}

/// "A", "A and B", "A, B and C".
QString placesText(const List<std::string>& places, bool anyOf = false)
{
    QString joined;
    for (const std::string& place : places) {
        if (joined.isEmpty())
            joined = text(place);
        else if (&place == &places.back())
            joined =
                format(anyOf ? "StandstillAccount__OrStation" : "StandstillAccount__AndStation", {joined, text(place)});
        else
            joined += Texts::Get("StandstillAccount__PlaceSeparator") + text(place);
    }
    return joined;
}

/// A kanban carrier with parts aboard for posts that none of its ways leads to.
QString noWayText(const Standstill::HeldUp& held)
{
    const bool one = held.Wanted == 1;
    const QStringList carrier{text(held.Element), text(held.Detail), text(held.Wanted),
                              placesText(held.WaitingFor, held.AnyOf)};
    if (held.At.empty())
        return format(one ? "StandstillAccount__CarriesOneForPostWithoutWay"
                          : "StandstillAccount__CarriesForPostWithoutWay",
                      carrier);
    if (!held.Towards.empty())
        return format(one ? "StandstillAccount__CarriesOneForPostWithoutWayFromBetween"
                          : "StandstillAccount__CarriesForPostWithoutWayFromBetween",
                      carrier + QStringList{text(held.At), text(held.Towards)});
    return format(one ? "StandstillAccount__CarriesOneForPostWithoutWayFrom"
                      : "StandstillAccount__CarriesForPostWithoutWayFrom",
                  carrier + QStringList{text(held.At)});
}

QString heldUpText(const Standstill::HeldUp& held)
{
    switch (held.Hold) {
    case Standstill::Hold::Workers:
        if (!held.Crew)
            return format("StandstillAccount__WaitsForWorkers", {text(held.Element)});
        if (held.Crew->ForPlannedMaintenance)
            return format("StandstillAccount__WaitsForMaintenanceCrew",
                          {text(held.Element), text(held.Crew->Wanted), text(held.Crew->Held)});
        if (held.Crew->Work.Name.empty())
            return format("StandstillAccount__WaitsForCrew",
                          {text(held.Element), text(held.Crew->Wanted), text(held.Crew->Held)});
        return format("StandstillAccount__WaitsForCrewFor", {text(held.Element), text(held.Crew->Wanted),
                                                             processText(held.Crew->Work), text(held.Crew->Held)});
    case Standstill::Hold::Parts:
        return format("StandstillAccount__WaitsForParts", {text(held.Element)});
    case Standstill::Hold::RoomInFront:
        return format("StandstillAccount__WaitsForRoomInFront", {text(held.Element)});
    case Standstill::Hold::RoomBehind:
        return format("StandstillAccount__WaitsForRoomBehind", {text(held.Element)});
    case Standstill::Hold::Tooling:
        if (held.Detail.empty())
            return format("StandstillAccount__WaitsForTooling", {text(held.Element)});
        return format("StandstillAccount__WaitsForToolingBeyondStock",
                      {text(held.Element), text(held.Wanted), text(held.Detail), text(held.Held)});
    case Standstill::Hold::ProductionKanban:
        return format("StandstillAccount__WaitsForProductionKanban", {text(held.Element)});
    case Standstill::Hold::PartnersToJoin:
    case Standstill::Hold::PartnersToFinish:
        return linkedStationsText(held);
    case Standstill::Hold::OtherWait:
        return format("StandstillAccount__WaitsFor", {text(held.Element), text(held.Detail)});
    case Standstill::Hold::Status:
        return format("StandstillAccount__StandsIn", {text(held.Element), text(held.Detail)});
    case Standstill::Hold::UnitOutOfOrder:
        return format(held.Held == 1 ? "StandstillAccount__TakesNoPartsWhileUnitStandsInOneWaits"
                                     : "StandstillAccount__TakesNoPartsWhileUnitStandsIn",
                      {text(held.Element), text(held.Detail), text(held.Held), text(held.At)});
    case Standstill::Hold::OffShift:
        return format("StandstillAccount__StandsInWithWorkWaiting", {text(held.Element), text(held.Detail)});
    case Standstill::Hold::VehicleInStatus:
        return held.At.empty() ? format("StandstillAccount__VehicleStandsIn",
                                        {text(held.Element), text(held.Detail), text(held.Status)})
                               : format("StandstillAccount__VehicleStandsInAt",
                                        {text(held.Element), text(held.Detail), text(held.Status), text(held.At)});
    case Standstill::Hold::RoomForLoad:
        return format(held.Wanted == 1 ? "StandstillAccount__WaitsForRoomForLoadOfOne"
                                       : "StandstillAccount__WaitsForRoomForLoad",
                      {text(held.Element), text(held.Detail), text(held.Wanted), text(held.At)});
    case Standstill::Hold::LoadBeyondRoomBehind:
        if (held.Held == 0)
            return format(held.Wanted == 1 ? "StandstillAccount__WaitsForLoadOfOneWithoutRoomBehind"
                                           : "StandstillAccount__WaitsForLoadWithoutRoomBehind",
                          {text(held.Element), text(held.Detail), text(held.Wanted), text(held.At)});
        return format(held.Wanted == 1 ? "StandstillAccount__WaitsForLoadOfOneBeyondRoomBehind"
                                       : "StandstillAccount__WaitsForLoadBeyondRoomBehind",
                      {text(held.Element), text(held.Detail), text(held.Wanted), text(held.At), text(held.Held)});
    case Standstill::Hold::DepartureAfterTheEnd:
        return format("StandstillAccount__DepartureAfterTheEnd",
                      {text(held.Element), text(held.Detail), text(held.At), text(NumberText(held.Departure))});
    case Standstill::Hold::FullBin:
        return format(held.Held == 0 ? "StandstillAccount__WaitsForEmptyBin" : "StandstillAccount__WaitsForFullBin",
                      {text(held.Element), text(held.Detail), text(held.Wanted), text(held.At), text(held.Held)});
    case Standstill::Hold::NoWayToPost:
        return noWayText(held);
    case Standstill::Hold::ForkedWays:
        return format(held.Wanted == 1 ? "StandstillAccount__CarriesOneForPostWithForkedWays"
                                       : "StandstillAccount__CarriesForPostWithForkedWays",
                      {text(held.Element), text(held.Detail), text(held.Wanted),
                       placesText(held.WaitingFor, held.AnyOf), placesText(held.Ahead)});
    case Standstill::Hold::KanbansToLoad:
        return format(held.Wanted == 1 ? "StandstillAccount__WaitsForPartsOfOneKanban"
                                       : "StandstillAccount__WaitsForPartsOfKanbans",
                      {text(held.Element), text(held.Detail), text(held.At), text(held.Wanted)});
    case Standstill::Hold::NoWithdrawalKanban:
        return format(held.Wanted == 1 ? "StandstillAccount__KeepsOneForNoWithdrawalKanban"
                                       : "StandstillAccount__KeepsForNoWithdrawalKanban",
                      {text(held.Element), text(held.Wanted), text(held.At)});
    case Standstill::Hold::ShortLot:
        return format(held.Held == 1 ? "StandstillAccount__KeepsOneForShortLot" : "StandstillAccount__KeepsForShortLot",
                      {text(held.Element), text(held.Held), text(held.At), text(held.Wanted), text(held.Detail)});
    case Standstill::Hold::FlatBattery:
        if (held.At.empty())
            return format("StandstillAccount__FlatBattery", {text(held.Element), text(held.Detail)});
        return held.Towards.empty()
                   ? format("StandstillAccount__FlatBatteryAt", {text(held.Element), text(held.Detail), text(held.At)})
                   : format("StandstillAccount__FlatBatteryBetween",
                            {text(held.Element), text(held.Detail), text(held.At), text(held.Towards)});
    case Standstill::Hold::NoWork:
        return format("StandstillAccount__HasNoWork", {text(held.Element), text(held.Detail)});
    case Standstill::Hold::DeadEnd:
        return format("StandstillAccount__DeadEnd", {text(held.Element), text(held.Detail), text(held.At)});
    case Standstill::Hold::Vehicle:
        break;
    }
    return vehicleText(held);
}

QString partsHeldText(const Standstill::PartsHeld& held)
{
    if (!held.Vehicle.empty())
        return format("StandstillAccount__PartsOnVehicle", {text(held.Station), text(held.Vehicle), text(held.Parts)});
    return format("StandstillAccount__PartsOfStation", {text(held.Station), text(held.Parts)});
}

/// "A has room for 3, B for 2 and C for 1".
QString tooSmallText(const Standstill::TooSmall& small)
{
    QString rooms;
    for (const Standstill::Room& room : small.Stations) {
        const QStringList station{text(room.Station), text(room.Parts)};
        if (rooms.isEmpty())
            rooms = format("StandstillAccount__HasRoomFor", station);
        else if (&room == &small.Stations.back())
            rooms = format("StandstillAccount__AndRoomFor", QStringList{rooms} + station);
        else
            rooms = format("StandstillAccount__AlsoRoomFor", QStringList{rooms} + station);
    }
    QString worded = format(small.Pieces == 1 ? "StandstillAccount__TakesOneAtOnce" : "StandstillAccount__TakesAtOnce",
                            {text(small.Process), text(small.Pieces), rooms});
    for (const Standstill::BoundOrder& order : small.Orders) {
        QString at;
        for (const std::string& station : order.Stations)
            at = at.isEmpty() ? text(station) : format("StandstillAccount__OrStation", {at, text(station)});
        worded = format("StandstillAccount__OrderOnlyAt", {worded, text(order.Quantity), text(order.Product), at});
    }
    return worded;
}

/// When the run stood still, or where it was stopped for a work that would have been begun for ever, or when its
/// period ended. The end of a period is told under a heading that already says the goals were not met, so its line
/// gives only the time.
QString headText(const models::Standstill& standstill)
{
    const QString time = text(NumberText(standstill.Time));
    if (standstill.PeriodEnded)
        return format("StandstillAccount__PeriodEnded", {time});
    if (!standstill.Endless)
        return format("StandstillAccount__StoodStill", {time});
    return format("StandstillAccount__StoppedForEndlessWork",
                  {time, text(standstill.Endless->Station), processText(standstill.Endless->Work)});
}

QString makesNothingText(const List<Standstill::Process>& processes)
{
    if (processes.IsEmpty())
        return {};
    QStringList worded;
    for (const Standstill::Process& process : processes)
        worded << processText(process);
    return QLatin1Char('\n') +
           format(processes.Count() == 1 ? "StandstillAccount__MakesNothing" : "StandstillAccount__MakeNothing",
                  {worded.join(Texts::Get("StandstillAccount__Separator"))});
}

QString fullFrontText(const Standstill::FullFront& full)
{
    const char* id = full.Held > full.Room
                         ? (full.Held == 1   ? "StandstillAccount__HoldsOneMoreInFront"
                            : full.InBatches ? "StandstillAccount__HoldsMoreInFrontInBatches"
                                             : "StandstillAccount__HoldsMoreInFront")
                         : (full.Held == 1 ? "StandstillAccount__HoldsOneInFront" : "StandstillAccount__HoldsInFront");
    return format(id, {text(full.Station), text(full.Held), text(full.Room)});
}

} // namespace

QString StandstillAccount::Text(const models::Standstill& standstill)
{
    QStringList shortfalls;
    for (const Standstill::Shortfall& product : standstill.GoalsNotMet)
        shortfalls << shortfallText(product);
    // Goals not met is a line even when no product is named.
    return headText(standstill) + QLatin1Char('\n') +
           format("StandstillAccount__GoalsNotMet", {shortfalls.join(Texts::Get("StandstillAccount__Separator"))}) +
           line(standstill.PeriodEnded ? "StandstillAccount__WaitingAtTheEnd" : "StandstillAccount__Waiting",
                standstill.Waiting, heldUpText) +
           line("StandstillAccount__PartsHeld", standstill.Held, partsHeldText) +
           line("StandstillAccount__TooSmall", standstill.TooSmallForOneWork, tooSmallText) +
           line("StandstillAccount__FullInFront", standstill.FullInFront, fullFrontText) +
           makesNothingText(standstill.MakesNothing);
}

} // namespace quorvik::app
