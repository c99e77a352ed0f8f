/*
 * Turns the record of a run that ended or stood still into an account in words, with one line for
 * each kind of finding. Text hands the record and a wording to a short-lived Words object, whose
 * Account puts the lines together: the head and the unmet goals come first, and the other kinds
 * add a line only when they have something to tell. A wait is worded by its Hold, which picks a
 * named text and decides which fields of the record fill its numbered places. The wording supplies
 * the texts by name, and the English ones stand in a fixed table here.
 */
#include "models/reports/standstill_account.h"

#include "base/number_text.h"
#include "base/text.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace quorvik::models {
namespace {

using Hold = Standstill::Hold;

// A text is found by its name, so the order of the entries carries no meaning, but the numbers in
// braces do: {0} is the first argument of the format call that uses the name, {1} the second. A
// change to the arguments of such a call must be matched here. Texts that read differently for one
// part and for several have an entry for each, as WaitsForRoomForLoadOfOne and WaitsForRoomForLoad
// do, so the caller chooses a whole sentence and never patches a word.
constexpr auto ENGLISH = std::to_array<StandstillAccountText>({
    {"PeriodEnded", "End of the period: {0} s."},
    {"PeriodEndedBeforeTheGoals", "The period ended at {0} s, before the run's goals were met."},
    {"WaitingAtTheEnd", "Waiting at the end: {0}."},
    {"StoodStill",
     "The run came to a standstill at {0} s, before its goals were met: nothing that could still happen was left."},
    {"GoalsNotMet", "Goals not met: {0}."},
    {"Shortfall", "{0} {1} of {2}"},
    {"Separator", "; "},
    {"Waiting", "Waiting: {0}."},
    {"WaitsForWorkers", "{0} waits for workers"},
    {"WaitsForWorkersWhoBrokeOff", "{0} waits for {1}, who broke off its work"},
    {"WaitsForWorkersKeptElsewhere", "{0} waits for {1}, who must first go back to the work broken off at {2}"},
    {"WaitsForCrew", "{0} waits for workers, {1} wanted at once and {2} assigned"},
    {"WaitsForMaintenanceCrew", "{0} waits for workers, {1} wanted at once for planned maintenance and {2} assigned"},
    {"WaitsForCrewFor", "{0} waits for workers, {1} wanted at once for {2} and {3} assigned"},
    {"CrewOfTeams", "{0} of {1}"},
    {"WaitsForParts", "{0} waits for parts"},
    {"WaitsForRoomInFront", "{0} waits for room in front for its parts"},
    {"WaitsForRoomBehind", "{0} waits for room behind for its parts"},
    {"WaitsForTooling", "{0} waits for a tooling"},
    {"WaitsForToolingBeyondStock", "{0} waits for {1} of {2}, of which the stock holds {3}"},
    {"WaitsForToolingHeldBy", "{0} waits for {1}, which {2} holds"},
    {"WaitsForToolingHeldByStations", "{0} waits for {1}, which {2} hold"},
    {"AnotherUnitOfIt", "another unit of it"},
    {"WaitsForProductionKanban", "{0} waits for a production kanban"},
    {"WaitsForLinkedStationToJoin", "{0} waits for its linked station {1} to join"},
    {"WaitsForLinkedStationsToJoin", "{0} waits for its linked stations {1} to join"},
    {"WaitsForLinkedStationToFinish", "{0} waits for its linked station {1} to finish"},
    {"WaitsForLinkedStationsToFinish", "{0} waits for its linked stations {1} to finish"},
    {"AndStation", "{0} and {1}"},
    {"OrStation", "{0} or {1}"},
    {"WaitsFor", "{0} waits for {1}"},
    {"StandsIn", "{0} stands in {1}"},
    {"TakesNoPartsWhileUnitStandsInOneWaits",
     "{0} takes in no parts while a unit of it stands in {1}, and {2} part waits for it behind {3}"},
    {"TakesNoPartsWhileUnitStandsIn",
     "{0} takes in no parts while a unit of it stands in {1}, and {2} parts wait for it behind {3}"},
    {"StandsInWithWorkWaiting", "{0} stands in {1} with work waiting"},
    {"StandsInWithWorkToEndInTime", "{0} stands in {1} with {2} waiting, which takes {3} s and may begin only where it "
                                    "can end before the working time does"},
    {"WaitsWithWorkToEndInTime", "{0} waits with {1}, which takes {2} s and may begin only where it can end before the "
                                 "working time does"},
    {"VehicleStands", "{0} {1} stands on its way"},
    {"VehicleStandsAt", "{0} {1} stands on its way at {2}"},
    {"VehicleStandsBetween", "{0} {1} stands on its way between {2} and {3}"},
    {"VehicleWaitingFor", "{0}, waiting for {1}"},
    {"VehicleHeldByIdle", "{0}, held by idle {1}"},
    {"IdleVehicleAt", "{0} at {1}"},
    {"VehicleReservedBy", "{0}, reserved by {1}"},
    {"ReservingVehicleFor", "{0} for {1}"},
    {"VehicleBehind", "{0}, waiting for {1} ahead of it to move on"},
    {"PlaceSeparator", ", "},
    {"PartsHeld", "Parts held: {0}."},
    {"FlatBattery", "{0} {1} stands with a flat battery"},
    {"FlatBatteryAt", "{0} {1} stands with a flat battery at {2}"},
    {"FlatBatteryBetween", "{0} {1} stands with a flat battery between {2} and {3}"},
    {"NoChargePoint", "{0} {1} has nowhere to charge, as none of its wait units is a charge point"},
    {"ChargesForGood", "{0} {1} charges at {2} with no charging speed and never comes back into service"},
    {"NoRoomAboard", "{0} {1} has room aboard for no part, so it never carries any"},
    {"HasNoWork", "{0} {1} has no unit with work for it and never sets off"},
    {"DeadEnd", "{0} {1} stands at {2}, from which none of its ways leads on"},
    {"VehicleStandsIn", "{0} {1} stands in {2}"},
    {"VehicleStandsInAt", "{0} {1} stands in {2} at {3}"},
    {"WaitsForRoomForLoadOfOne", "{0} {1} waits for room for {2} part at {3}"},
    {"WaitsForRoomForLoad", "{0} {1} waits for room for {2} parts at {3}"},
    {"WaitsForLoadOfOneBeyondRoomBehind", "{0} {1} waits for a load of {2} part at {3}, which has room behind for {4}"},
    {"WaitsForLoadBeyondRoomBehind", "{0} {1} waits for a load of {2} parts at {3}, which has room behind for {4}"},
    {"WaitsForLoadOfOneWithoutRoomBehind", "{0} {1} waits for a load of {2} part at {3}, which has no room behind"},
    {"WaitsForLoadWithoutRoomBehind", "{0} {1} waits for a load of {2} parts at {3}, which has no room behind"},
    {"DepartureAfterTheEnd", "{0} {1} waits at {2} for its next departure at {3} s"},
    {"WaitsForFullBin", "{0} {1} waits for a full bin of {2} at {3}, which has {4}"},
    {"KanbanOfNoParts", "{0} {1} is a kanban of {2} parts, so its bin never takes a part nor does its order make one"},
    {"KanbanLeftBehind", "{0} {1} lies empty at {2} and never goes back to {3}: it is not electrical, and a worker "
                         "carries a kanban only with its bin"},
    {"NoProductionKanban", "{0} has no production kanban for {1}, as none is set out at the start, so it never "
                           "orders one"},
    {"ProductionKanbanOfNoParts", "{0} has {1} parts per production kanban for {2}, so its orders never make a part"},
    {"WithdrawalKanbanOfNoParts", "{0} has {1} parts per withdrawal kanban for {2}, so its bins never take a part"},
    {"WaitsForEmptyBin", "{0} {1} waits for a full bin of {2} at {3}, which has none"},
    {"PartsOnVehicle", "{0} {1} carries {2}"},
    {"KeepsOneForNoWithdrawalKanban", "{0} keeps {1} part at {2} for a withdrawal kanban, of which it has none"},
    {"KeepsForNoWithdrawalKanban", "{0} keeps {1} parts at {2} for a withdrawal kanban, of which it has none"},
    {"KeepsOneForShortLot", "{0} keeps {1} part at {2} for a lot of {3} for {4}, and no more of them are to be made"},
    {"KeepsForShortLot", "{0} keeps {1} parts at {2} for a lot of {3} for {4}, and no more of them are to be made"},
    {"WaitsForPartsOfOneKanban", "{0} {1} waits at {2} for the parts of {3} more kanban"},
    {"WaitsForPartsOfKanbans", "{0} {1} waits at {2} for the parts of {3} more kanbans"},
    {"CarriesOneForPostWithoutWay", "{0} {1} carries {2} part for {3}, to which none of its ways leads"},
    {"CarriesOneForPostWithoutWayFrom", "{0} {1} carries {2} part for {3}, to which none of its ways leads from {4}"},
    {"CarriesOneForPostWithoutWayFromBetween",
     "{0} {1} carries {2} part for {3}, to which none of its ways leads from where it stands between {4} and {5}"},
    {"CarriesForPostWithoutWay", "{0} {1} carries {2} parts for {3}, to which none of its ways leads"},
    {"CarriesForPostWithoutWayFrom", "{0} {1} carries {2} parts for {3}, to which none of its ways leads from {4}"},
    {"CarriesForPostWithoutWayFromBetween",
     "{0} {1} carries {2} parts for {3}, to which none of its ways leads from where it stands between {4} and {5}"},
    {"CarriesOneForPostWithForkedWays", "{0} {1} carries {2} part for {3}, and its ways fork at {4}, where it takes no "
                                        "choice of way and keeps to the first, which never leads there"},
    {"CarriesForPostWithForkedWays", "{0} {1} carries {2} parts for {3}, and its ways fork at {4}, where it takes no "
                                     "choice of way and keeps to the first, which never leads there"},
    {"PartsOfStation", "{0} holds {1}"},
    {"TooSmall", "Too small for one work: {0}."},
    {"ReleasedAfterTheEnd", "Released after the end: {0}."},
    {"LateRelease", "{0} order of {1} at {2} s"},
    {"TakesAtOnce", "{0} takes {1} parts at once, but {2}"},
    {"TakesOneAtOnce", "{0} takes {1} part at once, but {2}"},
    {"HasRoomFor", "{0} has room for {1}"},
    {"AlsoRoomFor", "{0}, {1} for {2}"},
    {"OrderOnlyAt", "{0}, and an order of {1} {2} may be worked only at {3}"},
    {"AndRoomFor", "{0} and {1} for {2}"},
    {"FullInFront", "Full in front: {0}."},
    {"HoldsInFront", "{0} holds {1} parts in front, where it has room for {2}, but not all that its next work takes"},
    {"HoldsOneInFront", "{0} holds {1} part in front, where it has room for {2}, but not all that its next work takes"},
    {"HoldsMoreInFront", "{0} holds {1} parts in front, more than its room for {2}, as a release or a starting stock "
                         "is put there whole; the parts that its next work still takes find no room"},
    {"HoldsMoreInFrontInBatches",
     "{0} holds {1} parts in front, more than its room for {2}, as a batch is put there whole where one place is free, "
     "and a release or a starting stock even where none is; the parts that its next work still takes find no room"},
    {"HoldsOneMoreInFront", "{0} holds {1} part in front, more than its room for {2}, as a release or a starting stock "
                            "is put there whole; the parts that its next work still takes find no room"},
    {"StoppedForEndlessWork", "The run was stopped at {0} s, before its goals were met: {1} would begin {2} again and "
                              "again without the clock moving on, since it takes no time and comes to nothing."},
    {"ProcessOf", "{0} of {1}"},
    {"MakesNothing", "Makes nothing: {0}, which gives out no product and no part that a later process takes: give it a "
                     "production above 0, and the line to the next process a quantity above 0."},
    {"MakeNothing", "Processes that make nothing: {0}, which give out no product and no part that a later process "
                    "takes: give each a production above 0, and the line to its next process a quantity above 0."},
});

/// The account of one standstill in one wording.
class Words
{
public:
    explicit Words(const StandstillAccount::Wording& wording) : _wording(wording) {}

    std::string Account(const Standstill& standstill) const;

private:
    // The braces pass FillIn the address and the length of the argument array, which lives only
    // until the caller's full expression ends. The result is a string of its own, so it can be an
    // argument of the next format call; the longer sentences are built up in this way.
    std::string format(std::string_view name, std::initializer_list<std::string> arguments) const
    {
        return FillIn(_wording.Text(name), {arguments.begin(), arguments.size()});
    }

    std::string text(std::string_view name) const { return _wording.Text(name); }

    /// The items of one line of the account, each worded by `word`, on a line of their own; nothing when there are
    /// none.
    template <class Item, class Word>
    std::string line(std::string_view name, const List<Item>& items, Word word) const
    {
        // With no items the line break is left out too, so Account can add up its lines without
        // leaving gaps.
        if (items.IsEmpty())
            return "";
        std::string worded;
        // The first item is known by its address and not by its value, so equal items are still
        // separated. This works only because the loop takes the items by reference; a copy would
        // never have the address of the front.
        for (const Item& item : items)
            worded += (&item == &items.front() ? "" : text("Separator")) + word(item);
        // The break goes ahead of the line and not after it, so the account does not end in one.
        return std::string(_wording.LineBreak) + format(name, {worded});
    }

    /// The names joined by the place separator: "A, B, C".
    std::string joined(const List<std::string>& names) const;
    /// "A", "A and B", "A, B and C"; or with "or" before the last, for places any one of which will do.
    std::string listed(const List<std::string>& places, bool anyOf = false) const;
    std::string process(const Standstill::Process& process) const;
    std::string head(const Standstill& standstill) const;
    std::string heldUp(const Standstill::HeldUp& held) const;
    std::string crew(const Standstill::HeldUp& held) const;
    std::string vehicle(const Standstill::HeldUp& held) const;
    std::string linkedStations(const Standstill::HeldUp& held) const;
    List<std::string> holders(const Standstill::HeldUp& held) const;
    std::string noWay(const Standstill::HeldUp& held) const;
    std::string partsHeld(const Standstill::PartsHeld& held) const;
    std::string tooSmall(const Standstill::TooSmall& small) const;
    std::string fullFront(const Standstill::FullFront& full) const;
    std::string makesNothing(const List<Standstill::Process>& processes) const;

    // Held by reference, so the wording must outlive this object. StandstillAccount::Text keeps to
    // this by using the object within a single expression.
    const StandstillAccount::Wording& _wording;
};

std::string count(int value)
{
    return std::to_string(value);
}

// An empty list gives an empty string, which vehicle() takes as the sign to leave out the clause.
std::string Words::joined(const List<std::string>& names) const
{
    std::string worded;
    for (const std::string& name : names)
        worded += (worded.empty() ? "" : text("PlaceSeparator")) + name;
    return worded;
}

// For A, B and C, the text is first "A", then "A, B", and the last step puts "A, B" and "C" into
// AndStation. An empty list gives an empty string.
std::string Words::listed(const List<std::string>& places, bool anyOf) const
{
    std::string worded;
    for (const std::string& place : places) {
        // Must be tested before the check for the last place: a single place is both first and
        // last, and would otherwise be joined to an empty text.
        if (worded.empty())
            worded = place;
        else if (&place == &places.back())
            worded = format(anyOf ? "OrStation" : "AndStation", {worded, place});
        else
            worded += text("PlaceSeparator") + place;
    }
    return worded;
}

// Without a product the name stands alone. With the name Weld and the product Door the result is
// "Weld of Door".
std::string Words::process(const Standstill::Process& process) const
{
    return process.Product.empty() ? process.Name : format("ProcessOf", {process.Name, process.Product});
}

/// When the run stood still, or where it was stopped for a work that would have been begun for ever, or when its
/// period ended.
std::string Words::head(const Standstill& standstill) const
{
    const std::string time = NumberText(standstill.Time);
    // Tested first, so a run stopped for endless work is told as such even if PeriodEnded is set
    // as well.
    if (standstill.Endless)
        return format("StoppedForEndlessWork", {time, standstill.Endless->Station, process(standstill.Endless->Work)});
    // Under a heading the shorter text is used, which leaves the unmet goals to the line that
    // follows; without one, the sentence itself says that they were missed.
    if (standstill.PeriodEnded)
        return format(_wording.UnderHeading ? "PeriodEnded" : "PeriodEndedBeforeTheGoals", {time});
    return format("StoodStill", {time});
}

// Needs held.Crew to be set, which heldUp checks before it calls this.
std::string Words::crew(const Standstill::HeldUp& held) const
{
    // With 2 wanted and the teams A and B, the wanted share reads "2 of A or B"; without teams it
    // is just "2".
    const Standstill::ShortCrew& crew = *held.Crew;
    // A share of the crew is told with the teams it must come from, as the others assigned cannot make it up.
    const std::string wanted = crew.Teams.IsEmpty()
                                   ? count(crew.Wanted)
                                   : format("CrewOfTeams", {count(crew.Wanted), listed(crew.Teams, true)});
    // Comes before the check of the work, so a crew for planned maintenance is told without a
    // process even if one is named.
    if (crew.ForPlannedMaintenance)
        return format("WaitsForMaintenanceCrew", {held.Element, wanted, count(crew.Held)});
    if (crew.Work.Name.empty())
        return format("WaitsForCrew", {held.Element, wanted, count(crew.Held)});
    // The work comes third and the number assigned fourth, while the two texts above have the
    // number assigned third. With 3 wanted and 1 assigned this gives "S waits for workers, 3
    // wanted at once for Weld and 1 assigned".
    return format("WaitsForCrewFor", {held.Element, wanted, process(crew.Work), count(crew.Held)});
}

/// A vehicle on its way, with the places it waits for, the vehicles that hold or have reserved them and those ahead
/// of it. Of several places, each holding vehicle is told with the one it holds.
std::string Words::vehicle(const Standstill::HeldUp& held) const
{
    // At alone means that the vehicle stands at a place, and At with Towards that it stands
    // between two. Towards is looked at only when At is set, so on its own it is left out of the
    // text.
    std::string worded = held.At.empty() ? format("VehicleStands", {held.Element, held.Detail})
                         : held.Towards.empty()
                             ? format("VehicleStandsAt", {held.Element, held.Detail, held.At})
                             : format("VehicleStandsBetween", {held.Element, held.Detail, held.At, held.Towards});
    // With a single place awaited, the clause before has just named it, so the holding vehicles
    // are told without it.
    const bool several = held.WaitingFor.Count() > 1;
    // Words the vehicles of one list. With several places awaited, a vehicle V that holds P reads
    // "V at P" or "V for P", depending on the text passed in; a vehicle whose place is empty is
    // told by its name alone.
    const auto holding = [&](const List<Standstill::HoldingVehicle>& vehicles, std::string_view withPlace) {
        List<std::string> named;
        for (const Standstill::HoldingVehicle& vehicle : vehicles)
            named.push_back(several && !vehicle.Place.empty() ? format(withPlace, {vehicle.Vehicle, vehicle.Place})
                                                              : vehicle.Vehicle);
        return joined(named);
    };
    // From here on each clause takes the whole sentence so far as {0} and adds to its end, so the
    // order of these steps is the order of the clauses. A full sentence runs: where it stands,
    // waiting for P, held by idle V, reserved by W, waiting for X ahead of it to move on. A clause
    // with an empty list is skipped and leaves the sentence unchanged.
    if (const std::string places = joined(held.WaitingFor); !places.empty())
        worded = format("VehicleWaitingFor", {worded, places});
    if (const std::string idle = holding(held.IdleThere, "IdleVehicleAt"); !idle.empty())
        worded = format("VehicleHeldByIdle", {worded, idle});
    if (const std::string reserving = holding(held.ReservedBy, "ReservingVehicleFor"); !reserving.empty())
        worded = format("VehicleReservedBy", {worded, reserving});
    if (const std::string ahead = joined(held.Ahead); !ahead.empty())
        worded = format("VehicleBehind", {worded, ahead});
    return worded;
}

/// The holders of a tooling that a station waits for: the other stations, then another unit of its own.
List<std::string> Words::holders(const Standstill::HeldUp& held) const
{
    // A copy, since the record is const and the station's own unit may have to be added. That unit
    // goes last, so the list reads "A and another unit of it".
    List<std::string> worded = held.WaitingFor;
    if (held.ByAnotherUnit)
        worded.push_back(text("AnotherUnitOfIt"));
    return worded;
}

std::string Words::linkedStations(const Standstill::HeldUp& held) const
{
    // Called for the two partner holds only, so whatever is not PartnersToJoin is a wait for the
    // partners to finish. An empty list would take the plural text.
    const bool one = held.WaitingFor.Count() == 1;
    const char* name = held.Hold == Hold::PartnersToJoin
                           ? (one ? "WaitsForLinkedStationToJoin" : "WaitsForLinkedStationsToJoin")
                           : (one ? "WaitsForLinkedStationToFinish" : "WaitsForLinkedStationsToFinish");
    return format(name, {held.Element, listed(held.WaitingFor)});
}

/// A kanban carrier, or a vehicle of a fleet, with parts aboard for posts that none of its ways leads to.
std::string Words::noWay(const Standstill::HeldUp& held) const
{
    // Wanted is the number of parts aboard here, and it alone decides between "part" and "parts";
    // the number of posts does not matter.
    const bool one = held.Wanted == 1;
    // AnyOf tells whether the posts are joined by "or" instead of "and".
    const std::string posts = listed(held.WaitingFor, held.AnyOf);
    if (held.At.empty())
        return format(one ? "CarriesOneForPostWithoutWay" : "CarriesForPostWithoutWay",
                      {held.Element, held.Detail, count(held.Wanted), posts});
    if (held.Towards.empty())
        return format(one ? "CarriesOneForPostWithoutWayFrom" : "CarriesForPostWithoutWayFrom",
                      {held.Element, held.Detail, count(held.Wanted), posts, held.At});
    return format(one ? "CarriesOneForPostWithoutWayFromBetween" : "CarriesForPostWithoutWayFromBetween",
                  {held.Element, held.Detail, count(held.Wanted), posts, held.At, held.Towards});
}

// The fields of the record change their meaning with the Hold, so each case has to be read
// together with its text. Held, for example, is the number of parts waiting for UnitOutOfOrder,
// the room behind for LoadBeyondRoomBehind and the parts kept for ShortLot. Whoever fills in a
// record must follow the case here, as a wrong field still gives a well-formed sentence.
std::string Words::heldUp(const Standstill::HeldUp& held) const
{
    const std::string& element = held.Element;
    switch (held.Hold) {
    case Hold::Workers:
        // The most detailed reason goes first: a crew that is short, then workers who must first
        // return to other work, then workers who merely broke off, and last the plain wait. Here
        // WaitingFor names the workers and Ahead the places of the work they broke off.
        if (held.Crew)
            return crew(held);
        if (!held.WaitingFor.empty() && !held.Ahead.empty())
            return format("WaitsForWorkersKeptElsewhere", {element, listed(held.WaitingFor), listed(held.Ahead)});
        if (!held.WaitingFor.empty())
            return format("WaitsForWorkersWhoBrokeOff", {element, listed(held.WaitingFor)});
        return format("WaitsForWorkers", {element});
    case Hold::Parts:
        return format("WaitsForParts", {element});
    case Hold::RoomInFront:
        return format("WaitsForRoomInFront", {element});
    case Hold::RoomBehind:
        return format("WaitsForRoomBehind", {element});
    case Hold::Tooling:
        // Without a name for the tooling there is nothing further to tell, so its holders and the
        // stock are left out.
        if (held.Detail.empty())
            return format("WaitsForTooling", {element});
        // The station's own other unit counts as a holder: one other station and that unit make
        // two, so the text with "hold" is used and not the one with "holds".
        if (const List<std::string> holding = holders(held); !holding.empty())
            return format(holding.size() == 1 ? "WaitsForToolingHeldBy" : "WaitsForToolingHeldByStations",
                          {element, held.Detail, listed(holding)});
        // Reached only when no holder is known, so the reason given is the stock itself, as in "S
        // waits for 3 of T, of which the stock holds 2".
        return format("WaitsForToolingBeyondStock", {element, count(held.Wanted), held.Detail, count(held.Held)});
    case Hold::ProductionKanban:
        return format("WaitsForProductionKanban", {element});
    case Hold::PartnersToJoin:
    case Hold::PartnersToFinish:
        return linkedStations(held);
    case Hold::OtherWait:
        return format("WaitsFor", {element, held.Detail});
    case Hold::Status:
        return format("StandsIn", {element, held.Detail});
    // Held counts the parts that wait and At is the place they wait behind, while Detail is the
    // state in which the unit stands.
    case Hold::UnitOutOfOrder:
        return format(held.Held == 1 ? "TakesNoPartsWhileUnitStandsInOneWaits" : "TakesNoPartsWhileUnitStandsIn",
                      {element, held.Detail, count(held.Held), held.At});
    case Hold::OffShift:
        // Work is optional here: with it, the account explains that the work must end within the
        // working time and how long it takes; without it, only that work is waiting.
        if (held.Work)
            return format("StandsInWithWorkToEndInTime",
                          {element, held.Detail, process(*held.Work), NumberText(held.WorkTime)});
        return format("StandsInWithWorkWaiting", {element, held.Detail});
    case Hold::WorkToEndInTime:
        // Unlike the case above, this one reads Work without a check, so a record with this Hold
        // must carry it.
        return format("WaitsWithWorkToEndInTime", {element, process(*held.Work), NumberText(held.WorkTime)});
    case Hold::VehicleInStatus:
        // The state comes from Status and not from Detail as it does for a station, because Detail
        // is the second part of the vehicle's designation here.
        return held.At.empty() ? format("VehicleStandsIn", {element, held.Detail, held.Status})
                               : format("VehicleStandsInAt", {element, held.Detail, held.Status, held.At});
    case Hold::RoomForLoad:
        return format(held.Wanted == 1 ? "WaitsForRoomForLoadOfOne" : "WaitsForRoomForLoad",
                      {element, held.Detail, count(held.Wanted), held.At});
    case Hold::LoadBeyondRoomBehind:
        // Held is the room behind, and zero gets a text of its own, so that the sentence ends in
        // "no room behind" and not in a 0. Both branches then choose between one part and several
        // by Wanted.
        if (held.Held == 0)
            return format(held.Wanted == 1 ? "WaitsForLoadOfOneWithoutRoomBehind" : "WaitsForLoadWithoutRoomBehind",
                          {element, held.Detail, count(held.Wanted), held.At});
        return format(held.Wanted == 1 ? "WaitsForLoadOfOneBeyondRoomBehind" : "WaitsForLoadBeyondRoomBehind",
                      {element, held.Detail, count(held.Wanted), held.At, count(held.Held)});
    case Hold::DepartureAfterTheEnd:
        return format("DepartureAfterTheEnd", {element, held.Detail, held.At, NumberText(held.Departure)});
    case Hold::FullBin:
        // The count is passed in both cases, but the text for zero has no {4} and says "none" in
        // its own words.
        return format(held.Held == 0 ? "WaitsForEmptyBin" : "WaitsForFullBin",
                      {element, held.Detail, count(held.Wanted), held.At, count(held.Held)});
    case Hold::KanbanOfNoParts:
        return format("KanbanOfNoParts", {element, held.Detail, count(held.Wanted)});
    case Hold::KanbanLeftBehind:
        // At is where the kanban lies and Towards the place it never goes back to, so the two do
        // not mark a stretch of way here.
        return format("KanbanLeftBehind", {element, held.Detail, held.At, held.Towards});
    case Hold::NoProductionKanban:
        return format("NoProductionKanban", {element, held.Detail});
    case Hold::ProductionKanbanOfNoParts:
        return format("ProductionKanbanOfNoParts", {element, count(held.Wanted), held.Detail});
    case Hold::WithdrawalKanbanOfNoParts:
        return format("WithdrawalKanbanOfNoParts", {element, count(held.Wanted), held.Detail});
    case Hold::NoWayToPost:
        return noWay(held);
    case Hold::ForkedWays:
        // Ahead holds the places where the ways fork, and WaitingFor the posts that the parts are
        // meant for.
        return format(
            held.Wanted == 1 ? "CarriesOneForPostWithForkedWays" : "CarriesForPostWithForkedWays",
            {element, held.Detail, count(held.Wanted), listed(held.WaitingFor, held.AnyOf), listed(held.Ahead)});
    case Hold::KanbansToLoad:
        return format(held.Wanted == 1 ? "WaitsForPartsOfOneKanban" : "WaitsForPartsOfKanbans",
                      {element, held.Detail, held.At, count(held.Wanted)});
    case Hold::NoWithdrawalKanban:
        return format(held.Wanted == 1 ? "KeepsOneForNoWithdrawalKanban" : "KeepsForNoWithdrawalKanban",
                      {element, count(held.Wanted), held.At});
    case Hold::ShortLot:
        // The singular follows Held, the parts that are kept, and not Wanted, the size of the lot:
        // 1 kept for a lot of 5 takes the text with "1 part".
        return format(held.Held == 1 ? "KeepsOneForShortLot" : "KeepsForShortLot",
                      {element, count(held.Held), held.At, count(held.Wanted), held.Detail});
    case Hold::FlatBattery:
        // The same three forms of place as in vehicle(): none, at one place, or between two.
        if (held.At.empty())
            return format("FlatBattery", {element, held.Detail});
        return held.Towards.empty() ? format("FlatBatteryAt", {element, held.Detail, held.At})
                                    : format("FlatBatteryBetween", {element, held.Detail, held.At, held.Towards});
    case Hold::NoRoomAboard:
        return format("NoRoomAboard", {element, held.Detail});
    case Hold::NoChargePoint:
        return format("NoChargePoint", {element, held.Detail});
    case Hold::ChargesForGood:
        return format("ChargesForGood", {element, held.Detail, held.At});
    case Hold::NoWork:
        return format("HasNoWork", {element, held.Detail});
    case Hold::DeadEnd:
        return format("DeadEnd", {element, held.Detail, held.At});
    case Hold::Vehicle:
        // Leaves the switch for the call below it. There is no default, so a new Hold without a
        // case of its own would also be worded as a vehicle on its way.
        break;
    }
    return vehicle(held);
}

/// A station's name may end in a number of its own, so the count is never set beside it bare.
std::string Words::partsHeld(const Standstill::PartsHeld& held) const
{
    // A vehicle's name marks parts that are aboard; the station's name then stands in front of it
    // as the first part of the designation.
    if (!held.Vehicle.empty())
        return format("PartsOnVehicle", {held.Station, held.Vehicle, count(held.Parts)});
    return format("PartsOfStation", {held.Station, count(held.Parts)});
}

/// "A has room for 3, B for 2 and C for 1", and the orders that may be worked only there.
std::string Words::tooSmall(const Standstill::TooSmall& small) const
{
    std::string rooms;
    for (const Standstill::Room& room : small.Stations) {
        // Tested before the check for the last station, so a single station, which is both, opens
        // the sentence and gets no "and". Each later step wraps the text so far as {0}.
        if (&room == &small.Stations.front())
            rooms = format("HasRoomFor", {room.Station, count(room.Parts)});
        else
            rooms = format(&room == &small.Stations.back() ? "AndRoomFor" : "AlsoRoomFor",
                           {rooms, room.Station, count(room.Parts)});
    }
    std::string worded =
        format(small.Pieces == 1 ? "TakesOneAtOnce" : "TakesAtOnce", {small.Process, count(small.Pieces), rooms});
    // Each bound order adds a clause to the sentence so far, such as ", and an order of 5 P may be
    // worked only at A or B".
    for (const Standstill::BoundOrder& order : small.Orders) {
        std::string at;
        // Puts "or" between all the stations, so three of them read "A or B or C", while listed()
        // would give "A, B or C".
        for (const std::string& station : order.Stations)
            at = at.empty() ? station : format("OrStation", {at, station});
        worded = format("OrderOnlyAt", {worded, count(order.Quantity), order.Product, at});
    }
    return worded;
}

/// Only a release or a starting stock, which come in whole, puts more in front than the room, or, where each order is
/// worked as one batch, a batch, which comes in whole where it finds one place; the engineer must learn that it was
/// they that filled it. A single part past the room came where there was no place, which no batch does.
std::string Words::fullFront(const Standstill::FullFront& full) const
{
    // A front that is exactly full is not past its room: 4 held with room for 4 gives
    // HoldsInFront, and 5 held gives HoldsMoreInFront, or the text on batches where InBatches is
    // set. A single part is looked at before InBatches, so 1 held with room for 0 gives
    // HoldsOneMoreInFront either way.
    const char* name = full.Held > full.Room ? (full.Held == 1   ? "HoldsOneMoreInFront"
                                                : full.InBatches ? "HoldsMoreInFrontInBatches"
                                                                 : "HoldsMoreInFront")
                                             : (full.Held == 1 ? "HoldsOneInFront" : "HoldsInFront");
    return format(name, {full.Station, count(full.Held), count(full.Room)});
}

std::string Words::makesNothing(const List<Standstill::Process>& processes) const
{
    // An empty list adds neither text nor line break, as in line().
    if (processes.IsEmpty())
        return "";
    std::string worded;
    for (const Standstill::Process& each : processes)
        worded += (worded.empty() ? "" : text("Separator")) + process(each);
    // The number of processes picks the whole sentence, since the advice in it also changes from
    // "give it" to "give each".
    return std::string(_wording.LineBreak) + format(processes.Count() == 1 ? "MakesNothing" : "MakeNothing", {worded});
}

std::string Words::Account(const Standstill& standstill) const
{
    // Gives entries such as "A 3 of 5; B 0 of 2", with the number made ahead of the goal.
    std::string shortfalls;
    for (const Standstill::Shortfall& product : standstill.GoalsNotMet)
        shortfalls += (&product == &standstill.GoalsNotMet.front() ? "" : text("Separator")) +
                      format("Shortfall", {product.Product, count(product.Made), count(product.Goal)});
    // Goals not met is a line even when no product is named.
    return head(standstill) + std::string(_wording.LineBreak) + format("GoalsNotMet", {shortfalls}) +
           line(standstill.PeriodEnded ? "WaitingAtTheEnd" : "Waiting", standstill.Waiting,
                [this](const Standstill::HeldUp& held) { return heldUp(held); }) +
           line("PartsHeld", standstill.Held, [this](const Standstill::PartsHeld& held) { return partsHeld(held); }) +
           line("TooSmall", standstill.TooSmallForOneWork,
                [this](const Standstill::TooSmall& small) { return tooSmall(small); }) +
           line("FullInFront", standstill.FullInFront,
                [this](const Standstill::FullFront& full) { return fullFront(full); }) +
           line("ReleasedAfterTheEnd", standstill.ReleasedAfterTheEnd,
                [this](const Standstill::LateRelease& order) {
                    // This time is the moment of the release, worded by NumberText like the time
                    // in the head.
                    return format("LateRelease", {order.Product, count(order.Lot), NumberText(order.Time)});
                }) +
           makesNothing(standstill.MakesNothing);
}

} // namespace

// The table lives as long as the program, so the span stays valid however long the caller keeps
// it.
std::span<const StandstillAccountText> StandstillAccount::Texts()
{
    return ENGLISH;
}

// Returns the name itself when the table has no such text, so an unknown name shows up in the
// output instead of causing a failure.
std::string StandstillAccount::English(std::string_view name)
{
    // Compares the Name of each entry in turn and stops at the first match, so of two entries with
    // the same name the second would never be found.
    const auto found = std::ranges::find(ENGLISH, name, &StandstillAccountText::Name);
    return std::string(found == ENGLISH.end() ? name : found->English);
}

// The Words object exists for this one expression only, and the returned string does not depend on
// it.
std::string StandstillAccount::Text(const Standstill& standstill, const Wording& wording)
{
    return Words(wording).Account(standstill);
}

std::string StandstillText(const Standstill& standstill)
{
    // The empty braces make a Wording with its default values. This temporary lasts until the call
    // has returned, which is long enough for the reference that Words keeps.
    return StandstillAccount::Text(standstill, {});
}

} // namespace quorvik::models
