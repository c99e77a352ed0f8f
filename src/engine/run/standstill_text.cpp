/*
 * Turns a recorded standstill into the text an engineer reads: an opening sentence on how the run
 * stopped, then headed lines on unmet goals, waiting elements, held parts and settings that cannot
 * work. `StandstillText` is the entry and fixes the order of the lines; it passes most lists to
 * `line`, which sets the heading and separators and calls a wording function such as `heldUpText`
 * or `tooSmallText` for each item. Those build on small helpers for counts, lists, processes and
 * places. The functions only read the record and share no state, so a change of wording stays
 * local to the function or helper that holds it.
 */
#include "engine/run/standstill.h"

#include "base/number_text.h"

#include <string_view>

namespace quorvik::engine {
namespace {

using Hold = models::Standstill::Hold;

/// The items of one line of the account, each worded by `word`, as "Waiting: A; B.", or nothing when there are none.
template <class Item, class Word>
std::string line(const std::string& heading, const List<Item>& items, Word word)
{
    // An empty list gives no heading at all, so the caller can append the result without testing
    // the list first.
    if (items.IsEmpty())
        return "";
    // The break comes before the heading, not after the line, so the account never ends in an
    // empty line.
    std::string text = "\r\n" + heading + ": ";
    // Items are compared by address, not by value, so the loop must take them by reference: with a
    // copy, even the first would get "; " in front. Two equal items are still told apart.
    for (const Item& item : items)
        text += (&item == &items.front() ? "" : "; ") + word(item);
    return text + ".";
}

std::string processText(const models::Standstill::Process& process)
{
    // Gives "Pressing of Lid" with a product and plain "Pressing" without one.
    return process.Product.empty() ? process.Name : process.Name + " of " + process.Product;
}

/// "1 part", "3 parts".
std::string partsText(int count)
{
    return std::to_string(count) + (count == 1 ? " part" : " parts");
}

/// "A", "A and B", "A, B and C", or with `last` " or " for places any one of which will do.
std::string listText(const List<std::string>& items, std::string_view last = " and ")
{
    std::string text;
    // The test for an empty text comes before the test for the last item, so a single item, which
    // is both first and last, gets no joining word. With " or ", three items give "A, B or C" and
    // two give "A or B".
    for (const std::string& item : items)
        text += (text.empty() ? "" : &item == &items.back() ? std::string(last) : ", ") + item;
    return text;
}

/// Where a vehicle stands: " at Siding", " between Siding and Kiln dock", or nothing where that is not known.
std::string placeText(const models::Standstill::HeldUp& held)
{
    // `At` decides first: without it `Towards` is not looked at. The text brings its own leading
    // space, so callers append it directly and an unknown place leaves no gap.
    if (held.At.empty())
        return "";
    return held.Towards.empty() ? " at " + held.At : " between " + held.At + " and " + held.Towards;
}

// Picks the sentence by `Hold`. `Wanted`, `Held`, `Detail`, `WaitingFor` and `Ahead` change their
// meaning from case to case, so read them by the case at hand. Only `Hold::Vehicle` leaves the
// switch by `break` and is worded in the steps after it.
std::string heldUpText(const models::Standstill::HeldUp& held)
{
    switch (held.Hold) {
    case Hold::Workers:
        if (held.Crew) {
            // Planned maintenance goes before a named work, and a work without a name adds
            // nothing. With 3 wanted, 1 held and the work "Pressing" of "Lid", the sentence ends
            // "3 wanted at once for Pressing of Lid and 1 assigned".
            const std::string work = held.Crew->ForPlannedMaintenance ? " for planned maintenance"
                                     : held.Crew->Work.Name.empty()   ? ""
                                                                      : " for " + processText(held.Crew->Work);
            return held.Element + " waits for workers, " + std::to_string(held.Crew->Wanted) + " wanted at once" +
                   work + " and " + std::to_string(held.Crew->Held) + " assigned";
        }
        return held.Element + " waits for workers";
    case Hold::Parts:
        return held.Element + " waits for parts";
    case Hold::RoomInFront:
        return held.Element + " waits for room in front for its parts";
    case Hold::RoomBehind:
        return held.Element + " waits for room behind for its parts";
    case Hold::Tooling:
        // Without a named tooling the counts are left out too, since the sentence would have
        // nothing to count.
        if (held.Detail.empty())
            return held.Element + " waits for a tooling";
        return held.Element + " waits for " + std::to_string(held.Wanted) + " of " + held.Detail +
               ", of which the stock holds " + std::to_string(held.Held);
    case Hold::ProductionKanban:
        return held.Element + " waits for a production kanban";
    case Hold::PartnersToJoin:
    case Hold::PartnersToFinish: {
        const std::string stations = listText(held.WaitingFor);
        // The plural ending and the space after it are chosen together: "its linked station A to
        // join", but "its linked stations A and B to join".
        return held.Element + " waits for its linked station" + (held.WaitingFor.Count() == 1 ? " " : "s ") + stations +
               (held.Hold == Hold::PartnersToJoin ? " to join" : " to finish");
    }
    case Hold::OtherWait:
        return held.Element + " waits for " + held.Detail;
    case Hold::Status:
        return held.Element + " stands in " + held.Detail;
    case Hold::UnitOutOfOrder:
        // The verb follows the same count as the noun: "1 part waits", "2 parts wait".
        return held.Element + " takes in no parts while a unit of it stands in " + held.Detail + ", and " +
               partsText(held.Held) + (held.Held == 1 ? " waits" : " wait") + " for it behind " + held.At;
    case Hold::OffShift:
        return held.Element + " stands in " + held.Detail + " with work waiting";
    case Hold::VehicleInStatus:
        return held.Element + " " + held.Detail + " stands in " + held.Status +
               (held.At.empty() ? "" : " at " + held.At);
    case Hold::RoomForLoad:
        return held.Element + " " + held.Detail + " waits for room for " + std::to_string(held.Wanted) +
               (held.Wanted == 1 ? " part" : " parts") + " at " + held.At;
    case Hold::LoadBeyondRoomBehind:
        // `Wanted` is the size of the load and `Held` the room behind, not parts that are there. A
        // room of 0 is put in words.
        return held.Element + " " + held.Detail + " waits for a load of " + partsText(held.Wanted) + " at " + held.At +
               (held.Held == 0 ? ", which has no room behind"
                               : ", which has room behind for " + std::to_string(held.Held));
    case Hold::DepartureAfterTheEnd:
        return held.Element + " " + held.Detail + " waits at " + held.At + " for its next departure at " +
               NumberText(held.Departure) + " s";
    case Hold::FullBin:
        return held.Element + " " + held.Detail + " waits for a full bin of " + std::to_string(held.Wanted) + " at " +
               held.At + ", which has " + (held.Held == 0 ? "none" : std::to_string(held.Held));
    case Hold::KanbansToLoad:
        // `Wanted` counts kanbans here, not parts.
        return held.Element + " " + held.Detail + " waits at " + held.At + " for the parts of " +
               std::to_string(held.Wanted) + " more " + (held.Wanted == 1 ? "kanban" : "kanbans");
    case Hold::NoWithdrawalKanban:
        // The parts kept are in `Wanted` here, while `ShortLot` below has them in `Held` and the
        // lot size in `Wanted`.
        return held.Element + " keeps " + partsText(held.Wanted) + " at " + held.At +
               " for a withdrawal kanban, of which it has none";
    case Hold::ShortLot:
        return held.Element + " keeps " + partsText(held.Held) + " at " + held.At + " for a lot of " +
               std::to_string(held.Wanted) + " for " + held.Detail + ", and no more of them are to be made";
    case Hold::NoWayToPost:
        // The place is worded here instead of by `placeText`, because the sentence needs "from": "
        // from A", or " from where it stands between A and B".
        return held.Element + " " + held.Detail + " carries " + partsText(held.Wanted) + " for " +
               listText(held.WaitingFor, held.AnyOf ? " or " : " and ") + ", to which none of its ways leads" +
               (held.At.empty()        ? ""
                : held.Towards.empty() ? " from " + held.At
                                       : " from where it stands between " + held.At + " and " + held.Towards);
    case Hold::ForkedWays:
        // `Ahead` names the places where the ways fork; for `Hold::Vehicle` the same list names
        // the vehicles in front.
        return held.Element + " " + held.Detail + " carries " + partsText(held.Wanted) + " for " +
               listText(held.WaitingFor, held.AnyOf ? " or " : " and ") + ", and its ways fork at " +
               listText(held.Ahead) +
               ", where it takes no choice of way and keeps to the first, which never leads there";
    case Hold::FlatBattery:
        return held.Element + " " + held.Detail + " stands with a flat battery" + placeText(held);
    case Hold::NoWork:
        return held.Element + " " + held.Detail + " has no unit with work for it and never sets off";
    case Hold::DeadEnd:
        return held.Element + " " + held.Detail + " stands at " + held.At + ", from which none of its ways leads on";
    case Hold::Vehicle:
        break;
    }
    // The clauses that follow are each added only if their list has entries, so a vehicle with no
    // known cause is told with its place alone. The order is fixed: places waited for, idle
    // holders, reservations, vehicles ahead.
    std::string text = held.Element + " " + held.Detail + " stands on its way" + placeText(held);
    std::string nodes;
    for (const std::string& node : held.WaitingFor)
        nodes += (nodes.empty() ? "" : ", ") + node;
    if (!nodes.empty())
        text += ", waiting for " + nodes;
    // Of several places, each idle vehicle is told with the one it holds.
    std::string idle;
    for (const models::Standstill::HoldingVehicle& vehicle : held.IdleThere)
        idle += (idle.empty() ? "" : ", ") + vehicle.Vehicle +
                (held.WaitingFor.Count() > 1 && !vehicle.Place.empty() ? " at " + vehicle.Place : "");
    if (!idle.empty())
        text += ", held by idle " + idle;
    std::string reserving;
    // The place is added under the same condition as for idle vehicles, but with "for" in place of
    // "at".
    for (const models::Standstill::HoldingVehicle& vehicle : held.ReservedBy)
        reserving += (reserving.empty() ? "" : ", ") + vehicle.Vehicle +
                     (held.WaitingFor.Count() > 1 && !vehicle.Place.empty() ? " for " + vehicle.Place : "");
    if (!reserving.empty())
        text += ", reserved by " + reserving;
    std::string ahead;
    for (const std::string& vehicle : held.Ahead)
        ahead += (ahead.empty() ? "" : ", ") + vehicle;
    if (!ahead.empty())
        text += ", waiting for " + ahead + " ahead of it to move on";
    return text;
}

std::string tooSmallText(const models::Standstill::TooSmall& small)
{
    std::string stations;
    // Only the first station carries the full phrase and the rest shorten it: rooms of 2, 3 and 1
    // give "A has room for 2, B for 3 and C for 1". A single station is first and last at once and
    // takes the first form.
    for (const models::Standstill::Room& room : small.Stations) {
        const bool first = &room == &small.Stations.front();
        const bool last = &room == &small.Stations.back();
        stations += (first ? room.Station + " has room for " : (last ? " and " : ", ") + room.Station + " for ") +
                    std::to_string(room.Parts);
    }
    std::string text = small.Process + " takes " + partsText(small.Pieces) + " at once, but " + stations;
    // Each order adds a clause of its own, with its stations joined by "or" throughout, also
    // between more than two.
    for (const models::Standstill::BoundOrder& order : small.Orders) {
        std::string at;
        for (const std::string& station : order.Stations)
            at += (at.empty() ? "" : " or ") + station;
        text += ", and an order of " + std::to_string(order.Quantity) + " " + order.Product +
                " may be worked only at " + at;
    }
    return text;
}

} // namespace

std::string StandstillText(const models::Standstill& standstill)
{
    using Standstill = models::Standstill;
    // `Endless` is tested before `PeriodEnded`, so it decides the opening sentence when both are
    // set.
    std::string text =
        standstill.Endless
            ? "The run was stopped at " + NumberText(standstill.Time) +
                  " s, before its goals were met: " + standstill.Endless->Station + " would begin " +
                  processText(standstill.Endless->Work) +
                  " again and again without the clock moving on, since it takes no time and comes to nothing."
        : standstill.PeriodEnded
            ? "The period ended at " + NumberText(standstill.Time) + " s, before the run's goals were met."
            : "The run came to a standstill at " + NumberText(standstill.Time) +
                  " s, before its goals were met: nothing that could still happen was left.";
    // Goals not met is a line even when, oddly, no product is named.
    text += "\r\nGoals not met: ";
    // Not passed to `line`, which would drop the heading for an empty list.
    for (const Standstill::Shortfall& product : standstill.GoalsNotMet)
        text += (&product == &standstill.GoalsNotMet.front() ? "" : "; ") + product.Product + " " +
                std::to_string(product.Made) + " of " + std::to_string(product.Goal);
    text += ".";
    text += line(standstill.PeriodEnded ? "Waiting at the end" : "Waiting", standstill.Waiting, heldUpText);
    text += line("Parts held", standstill.Held, [](const Standstill::PartsHeld& held) {
        // A station's name may end in a number of its own, so the count is never set beside it bare.
        return held.Vehicle.empty() ? held.Station + " holds " + std::to_string(held.Parts)
                                    : held.Station + " " + held.Vehicle + " carries " + std::to_string(held.Parts);
    });
    text += line("Too small for one work", standstill.TooSmallForOneWork, tooSmallText);
    // Only a release or a starting stock, which come in whole, puts more in front than the room, or, where each order
    // is worked as one batch, a batch, which comes in whole where it finds one place; the engineer must learn that it
    // was they that filled it. A single part past the room came where there was no place, which no batch does.
    text += line("Full in front", standstill.FullInFront, [](const Standstill::FullFront& full) {
        const std::string held = full.Station + " holds " + partsText(full.Held) + " in front, ";
        // A single part past the room falls to the next case even with batches: 6 held with room
        // for 4 is told as a batch, 1 held with room for 0 is not.
        if (full.Held > full.Room && full.InBatches && full.Held > 1)
            return held + "more than its room for " + std::to_string(full.Room) +
                   ", as a batch is put there whole where one place is free, and a release or a starting stock even "
                   "where none is; the parts that its next work still takes find no room";
        if (full.Held > full.Room)
            return held + "more than its room for " + std::to_string(full.Room) +
                   ", as a release or a starting stock is put there whole; the parts that its next work still takes "
                   "find no room";
        // Reached only when the parts held are no more than the room, for instance 3 with room for
        // 4.
        return held + "where it has room for " + std::to_string(full.Room) + ", but not all that its next work takes";
    });
    // Built apart from `line`, since the heading and the advice after the names both change
    // between one process and several.
    if (!standstill.MakesNothing.IsEmpty()) {
        std::string nothing;
        for (const Standstill::Process& process : standstill.MakesNothing)
            nothing += (nothing.empty() ? "" : "; ") + processText(process);
        text += standstill.MakesNothing.Count() == 1
                    ? "\r\nMakes nothing: " + nothing +
                          ", which gives out no product and no part that a later process takes: give it a production "
                          "above 0, and the line to the next process a quantity above 0."
                    : "\r\nProcesses that make nothing: " + nothing +
                          ", which give out no product and no part that a later process takes: give each a production "
                          "above 0, and the line to its next process a quantity above 0.";
    }
    return text;
}

} // namespace quorvik::engine
