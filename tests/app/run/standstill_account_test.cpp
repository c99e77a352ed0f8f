/*
 * Fills Standstill records by hand and checks the account that StandstillAccount::Text writes from
 * them. Each builder function covers one family of waits, with figures chosen so that singular and
 * plural, missing names and lists of different lengths all get worded. The English test first
 * compares every account with models::StandstillText, then checks fixed wordings; the Japanese
 * test has fixed wordings alone. Texts::Install sets the language for the whole process, so each
 * test installs its own before it asks for a text. A changed name or figure in a builder has to be
 * changed in the expected strings of both languages too.
 */
#include "app/controls/texts.h"
#include "app/run/standstill_account.h"
#include "base/text.h"
#include "models/reports/standstill_account.h"

#include <gtest/gtest.h>

#include <tuple>

namespace quorvik::app {
namespace {

using Standstill = models::Standstill;

/// A factory that stood still with every kind of line in its account, and each kind of wait.
Standstill everyLine()
{
    Standstill standstill;
    // PeriodEnded is left alone here, so the account opens with a factory that stopped at 240 s
    // and not with the end of a period.
    standstill.Time = 240;
    // Each goal gives the product, the number made and the number wanted: Frame reads as 3 of 10.
    // Shelf, at 0 of 7, shows that a goal with nothing made is still told.
    standstill.GoalsNotMet = {{"Frame", 3, 10}, {"Shelf", 0, 7}};
    // The positional fields are the station or vehicle, the kind of wait, its Detail, a place,
    // WaitingFor and, for workers, the short crew. Saw has no crew, so its text stops at "waits
    // for workers". Mill names the work and product with 3 wanted and 1 assigned, Jig has figures
    // without a work, and the last flag of Hob turns the reason into planned maintenance. The
    // order of the entries is the order in the text.
    standstill.Waiting = {
        {"Saw", Standstill::Hold::Workers, "", "", {}},
        {"Mill", Standstill::Hold::Workers, "", "", {}, Standstill::ShortCrew{{"Mill frame", "Frame"}, 3, 1}},
        {"Jig", Standstill::Hold::Workers, "", "", {}, Standstill::ShortCrew{{}, 2, 0}},
        {"Hob", Standstill::Hold::Workers, "", "", {}, Standstill::ShortCrew{{}, 2, 1, true}},
        {"Drill", Standstill::Hold::Parts, "", "", {}},
        {"Press", Standstill::Hold::RoomInFront, "", "", {}},
        {"Hone", Standstill::Hold::RoomBehind, "", "", {}},
        {"Lathe", Standstill::Hold::Tooling, "", "", {}},
        {.Element = "Press", .Hold = Standstill::Hold::Tooling, .Detail = "Die A", .Wanted = 2, .Held = 1},
        {"Press", Standstill::Hold::ProductionKanban, "", "", {}},
        {"Oven", Standstill::Hold::OtherWait, "NoPlan", "", {}},
        {"Kiln", Standstill::Hold::Status, "BreakDown", "", {}},
        {"Tractor", Standstill::Hold::Vehicle, "0.3", "Siding", {"Kiln dock"}},
        {"Tractor", Standstill::Hold::Vehicle, "0.1", "Kiln dock", {"Saw dock", "Drill dock"}},
        {"Cart", Standstill::Hold::Vehicle, "1.0", "", {}},
        {"Cart", Standstill::Hold::Vehicle, "1.1", "", {}},
    };
    // This and the next four lines reach entries by their distance from the end, so they have to
    // run before the loops below append more. The last entry here is Cart 1.1, which is held by
    // the vehicle ahead and not by a place.
    standstill.Waiting.back().Ahead = {"Cart 1.0"};
    // The fourth entry from the end is Tractor 0.3. With Towards set beside its place it reads as
    // standing between Siding and Kiln dock; Tractor 0.1, without it, stands at Kiln dock.
    standstill.Waiting.end()[-4].Towards = "Kiln dock";
    // Tractor 0.1 waits for two docks, and an idle vehicle is named for one of them: the pair
    // gives the vehicle and the place it blocks.
    standstill.Waiting.end()[-3].IdleThere = {{"Porter 0.2", "Drill dock"}};
    // Cart 1.0 has no place, so its text goes straight from "on its way" to what it waits for.
    // ReservedBy pairs the vehicle with the place it has reserved, here the first of the two.
    standstill.Waiting.end()[-2].WaitingFor = {"Siding", "Saw dock"};
    standstill.Waiting.end()[-2].ReservedBy = {{"Cart 1.2", "Siding"}};
    // Only the first entry spells out std::tuple: the element type is deduced from it, and the
    // braced entries after it are converted to that type. The second vehicle has no place, so the
    // text leaves out "at".
    for (const auto& [vehicle, at, status] : {std::tuple{"0.1", "Drill dock", "Unloading"}, {"0.2", "", "Loading"}}) {
        Standstill::HeldUp& held = standstill.Waiting.emplace_back();
        held = {"AGV", Standstill::Hold::VehicleInStatus, vehicle, at, {}};
        // The assignment above replaces the whole entry, so Status has to be set after it. It
        // needs a field of its own because Detail already holds the number of the vehicle.
        held.Status = status;
    }
    // Each kind comes twice to reach both of its wordings. Room for a load turns on 2 parts or 1
    // part. A load beyond the room behind is told as room for 1 or as no room at all, and a full
    // bin as 1 part there or none.
    for (const auto& [kind, carrier, id, wanted, there] :
         {std::tuple{Standstill::Hold::RoomForLoad, "Cart", "0.3", 2, 0},
          {Standstill::Hold::RoomForLoad, "Cart", "0.4", 1, 0},
          {Standstill::Hold::LoadBeyondRoomBehind, "AGV", "0.5", 2, 1},
          {Standstill::Hold::LoadBeyondRoomBehind, "AGV", "0.6", 1, 0},
          {Standstill::Hold::FullBin, "Runner", "BIN-1", 2, 1},
          {Standstill::Hold::FullBin, "Runner", "BIN-2", 3, 0}}) {
        Standstill::HeldUp& held = standstill.Waiting.emplace_back();
        held = {carrier, kind, id, "Drill", {}};
        // For a load or a bin, Wanted is its size and Held is what the station has: BIN-1 wants 2
        // and finds 1. RoomForLoad gives Wanted alone in its text, so its 0 for Held does not
        // show.
        held.Wanted = wanted;
        held.Held = there;
    }
    standstill.Waiting.push_back({"AGV", Standstill::Hold::DepartureAfterTheEnd, "0.7", "Parking bay", {}});
    // A departure is told as a time in seconds on the run's clock, 86460 s, not as the time left
    // from 240.
    standstill.Waiting.back().Departure = 86460;
    // Here Detail is the status of the broken unit and the place is the station behind which the
    // parts wait. The counts 2 and 1 give "2 parts wait" and "1 part waits", so the verb has to
    // change with the noun.
    for (const auto& [station, status, parts] :
         {std::tuple{"Twin press", "Repairing", 2}, {"Twin hone", "Failure", 1}}) {
        Standstill::HeldUp& held = standstill.Waiting.emplace_back();
        held = {station, Standstill::Hold::UnitOutOfOrder, status, "Coil cutter", {}};
        held.Held = parts;
    }
    // A third value names a single vehicle and changes the wording: Drill "holds 4", but AGV 0.1
    // "carries 2".
    standstill.Held = {{"Drill", 4}, {"Kiln", 1}, {"AGV", 2, "0.1"}};
    // Each entry gives a station, the parts it takes at once, the room of each of its units and
    // the orders bound to some of them. Weld takes 4 while its units have room for 2, 3 and 1, so
    // no unit can hold one work's parts; its order of 2 Frame may go to M1 or M3 alone. The two
    // Shelf orders of Bend, 4 and 3, are told one by one and not added up.
    standstill.TooSmallForOneWork = {{"Weld", 4, {{"M1", 2}, {"M2", 3}, {"M3", 1}}, {{"Frame", 2, {"M1", "M3"}}}},
                                     {"Bend", 2, {{"Press", 1}}, {{"Shelf", 4, {"Press"}}, {"Shelf", 3, {"Press"}}}}};
    // The figures are the parts in front and the room for them. At 3 of 3 Welder is exactly full
    // and lacks the right parts, while Oven with 8 over 2 has overflowed, which is worded
    // differently.
    standstill.FullInFront = {{"Welder", 3, 3}, {"Oven", 8, 2}};
    return standstill;
}

/// A factory whose stations stood still with one part of a work, or one part in front; and, where each order is worked
/// as one batch, with one part in front or with batches past the room.
Standstill onePart()
{
    Standstill standstill;
    // Taking 1 part at once still fails against a room of 0. The empty last list means that no
    // order is bound to a unit, so that clause falls away.
    standstill.TooSmallForOneWork = {{"Cut strip", 1, {{"Coil cutter", 0}}, {}}};
    // The fourth value marks the stations where a batch may be put down whole. Oven and Kiln share
    // the figures 1 over 0 and differ in that flag. Kiln's text gives only a release or a starting
    // stock as the cause, since a room of 0 has no free place that would let a batch in; Saw, with
    // 6 over 3, names the batch too.
    standstill.FullInFront = {{"Welder", 1, 1}, {"Oven", 1, 0}, {"Kiln", 1, 0, true}, {"Saw", 6, 3, true}};
    return standstill;
}

/// A run stopped where a station would begin a work of no length for ever, with the processes that make nothing: the
/// drill alone, or the deburring too.
Standstill endlessWork(bool deburringToo = true)
{
    Standstill standstill;
    // The work is given as process and product, told as Cut blank of Bracket. Time is not set, and
    // the account gives the stop as 0 s.
    standstill.Endless = Standstill::EndlessWork{"Saw", {"Cut blank", "Bracket"}};
    standstill.GoalsNotMet = {{"Bracket", 0, 2}};
    standstill.MakesNothing = {{"Drill bracket", "Bracket"}};
    // The number of entries decides between the singular and the plural sentence. The empty
    // product makes this process stand by its own name, without "of".
    if (deburringToo)
        standstill.MakesNothing.push_back({"Deburr", ""});
    return standstill;
}

/// A run whose period ended with a goal unmet and a station waiting at the end.
Standstill periodEnded()
{
    Standstill standstill;
    // The English test has "86400 s" written into the first line it expects, and the other
    // builders that start from this one take the time over, so the figure has to change in both
    // places.
    standstill.Time = 86400;
    standstill.PeriodEnded = true;
    standstill.GoalsNotMet = {{"Window profile", 0, 4}};
    // Extruder lacks parts and needs no Detail, whereas the wait outside the shift names the
    // status, DayOff, in its text.
    standstill.Waiting = {{"Extruder", Standstill::Hold::Parts, "", "", {}},
                          {"Curing presses", Standstill::Hold::OffShift, "DayOff", "", {}}};
    return standstill;
}

/// A period that ended with linked machines waiting for their partners to join their linked work or to finish it: one
/// partner, two or three.
Standstill linkedWaits()
{
    Standstill standstill = periodEnded();
    // Replaces the waits taken over from periodEnded and keeps its time, heading and goal. The
    // last field lists the partners, and its length tests the joining of names: "Saw", "Saw and
    // Drill", "Saw, Drill and Hone".
    standstill.Waiting = {
        {"Extruder", Standstill::Hold::PartnersToJoin, "", "", {"Saw"}},
        {"Press", Standstill::Hold::PartnersToJoin, "", "", {"Saw", "Drill"}},
        {"Mill", Standstill::Hold::PartnersToFinish, "", "", {"Saw"}},
        {"Lathe", Standstill::Hold::PartnersToFinish, "", "", {"Saw", "Drill", "Hone"}},
    };
    return standstill;
}

/// A period that ended with kanban carriers driving round with parts for posts that none of their ways leads to, and
/// an AGV between two nodes with a part that either of two load points would take.
Standstill carriersWithoutWay()
{
    Standstill standstill = periodEnded();
    // The entries below are appended, so the two waits of periodEnded have to go first; otherwise
    // Extruder would follow the heading and the expected ending would not match.
    standstill.Waiting.clear();
    // Carrier 0.0 stands at a post, so its text ends with "from Saw post"; Carrier 0.1 has no
    // place and ends without one. The loads of 5 and 1 cover both forms of "part".
    for (const auto& [id, at, wanted] : {std::tuple{"0.0", "Saw post", 5}, {"0.1", "", 1}}) {
        Standstill::HeldUp& held = standstill.Waiting.emplace_back();
        held = {"Carrier", Standstill::Hold::NoWayToPost, id, at, {"Drill in"}};
        held.Wanted = wanted;
    }
    // The last entry is still Carrier 0.1, as the AGV is added after this line. Its load is for
    // both posts, which are joined by "and".
    standstill.Waiting.back().WaitingFor.push_back("Lathe in");
    Standstill::HeldUp& agv = standstill.Waiting.emplace_back();
    agv = {"AGV", Standstill::Hold::NoWayToPost, "0.2", "Mid", {"Drill dock", "Spare dock"}};
    // With Towards set, the text says that the AGV stands between Mid and Rack dock rather than at
    // Mid.
    agv.Towards = "Rack dock";
    agv.Wanted = 1;
    // Turns the list of places into alternatives: "Drill dock or Spare dock" instead of "and".
    agv.AnyOf = true;
    return standstill;
}

/// A period that ended with kanban carriers driving round with parts aboard on ways that fork.
Standstill carriersOnForkedWays()
{
    Standstill standstill = periodEnded();
    standstill.Waiting = {{"Carrier", Standstill::Hold::ForkedWays, "0.0", "Park", {"Drill in"}},
                          {"Carrier", Standstill::Hold::ForkedWays, "0.1", "", {"Drill in", "Lathe in"}}};
    // For this kind of wait, Ahead names the places where the ways fork; in everyLine it named the
    // vehicle in front. WaitingFor holds the posts that the parts are for, and Wanted the number
    // of parts aboard.
    standstill.Waiting[0].Ahead = {"Saw store"};
    standstill.Waiting[0].Wanted = 5;
    standstill.Waiting[1].Ahead = {"Park", "Saw store"};
    standstill.Waiting[1].Wanted = 1;
    return standstill;
}

/// The shelves loop that stood still with its carrier loading at the store for the store's first kanbans, one of
/// whose parts never come; and one more carrier still short of two.
Standstill kanbansToLoad()
{
    Standstill standstill;
    standstill.Time = 65;
    standstill.GoalsNotMet = {{"Shelf", 0, 5}};
    // Wanted counts the kanbans still missing, not parts: 1 gives "1 more kanban" and 2 gives "2
    // more kanbans".
    for (const auto& [id, wanted] : {std::tuple{"0.0", 1}, {"0.1", 2}}) {
        Standstill::HeldUp& held = standstill.Waiting.emplace_back();
        held = {"Carrier", Standstill::Hold::KanbansToLoad, id, "Saw-store", {}};
        held.Wanted = wanted;
    }
    // Carrier 0.0 has 5 parts aboard while it waits for the rest, so it appears both among the
    // waits and among the parts held. Carrier 0.1 has nothing aboard and is left out of this list.
    standstill.Held = {{"Carrier", 5, "0.0"}};
    return standstill;
}

/// A period that ended with the lots of two kanban systems kept at their stores for withdrawal kanbans that neither
/// has.
Standstill lotsWithoutWithdrawalKanban()
{
    Standstill standstill = periodEnded();
    standstill.Waiting = {{"Kanban carrier", Standstill::Hold::NoWithdrawalKanban, "", "Saw store", {}},
                          {"Runner", Standstill::Hold::NoWithdrawalKanban, "", "Press store", {}}};
    // For this kind Wanted is the number of parts kept at the store, 9 and 1. No number of missing
    // kanbans is given, since the text says there are none.
    standstill.Waiting[0].Wanted = 9;
    standstill.Waiting[1].Wanted = 1;
    return standstill;
}

/// A period that ended with the stores of two kanban systems keeping parts of lots that never fill, of which no more
/// are to be made.
Standstill shortLots()
{
    Standstill standstill = periodEnded();
    standstill.Waiting = {{"Carrier", Standstill::Hold::ShortLot, "Bore", "Saw-store", {}},
                          {"Runner", Standstill::Hold::ShortLot, "Bend", "Press store", {}}};
    // In contrast to the lots above, Wanted is the size of the lot here and Held the parts already
    // there: Carrier keeps 3 for a lot of 5. Detail names the process the lot is for.
    standstill.Waiting[0].Wanted = 5;
    standstill.Waiting[0].Held = 3;
    standstill.Waiting[1].Wanted = 4;
    standstill.Waiting[1].Held = 1;
    return standstill;
}

/// A period that ended with battery vehicles run flat, one where it stopped at a node, one on its way, a plug-in
/// vehicle that none of its units gives work and a vehicle at a node from which none of its ways leads on.
Standstill flatVehicles()
{
    Standstill standstill = periodEnded();
    // The three flat vehicles differ in where they stand: at a node, nowhere named, and between
    // two nodes. Yard hand needs no place, because a vehicle without work is told as one that does
    // not set off.
    standstill.Waiting = {{"AGV", Standstill::Hold::FlatBattery, "0.0", "Saw out", {}},
                          {"AGV", Standstill::Hold::FlatBattery, "0.1", "", {}},
                          {"AGV", Standstill::Hold::FlatBattery, "0.2", "Siding", {}},
                          {"Yard hand", Standstill::Hold::NoWork, "0.0", "", {}},
                          {"AGV", Standstill::Hold::DeadEnd, "1.0", "Mid", {}}};
    // Index 2 is AGV 0.2. Without this its text would say "at Siding", like the wording for AGV
    // 0.0, and not "between Siding and Kiln dock".
    standstill.Waiting[2].Towards = "Kiln dock";
    return standstill;
}

/// Presses that wait for dies that others hold: a press of another hall that bears the same name, another unit of the
/// press itself, and a lathe beside another unit.
Standstill diesHeld()
{
    Standstill standstill;
    standstill.Time = 2;
    standstill.GoalsNotMet = {{"Hinge", 0, 2}};
    // Detail is the die and the last field lists the other stations that hold it. Press is listed
    // as the holder for a wait of Press, which must not be read as another unit of the same
    // station.
    standstill.Waiting = {{"Press", Standstill::Hold::Tooling, "Die X", "", {"Press"}},
                          {"Latch press", Standstill::Hold::Tooling, "Die Y", "", {}},
                          {"Hinge press", Standstill::Hold::Tooling, "Die Z", "", {"Lathe"}}};
    // The flag stands for a holder within the station itself. Latch press has no other holder,
    // giving "another unit of it holds"; Hinge press also lists Lathe, so the two are joined and
    // the verb becomes "hold".
    standstill.Waiting[1].ByAnotherUnit = true;
    standstill.Waiting[2].ByAnotherUnit = true;
    return standstill;
}

// Comparing the two accounts would not notice a mistake that both make, so the literal wordings
// after the loop pin the text itself. A new builder belongs in the list of the loop as well as in
// a check of its own.
TEST(StandstillAccount, ReadsInEnglishAsTheRunsOwnAccount)
{
    Texts::Install(QStringLiteral("en"));
    // The default Standstill at the end of the list covers an account with nothing filled in.
    for (const Standstill& standstill :
         {everyLine(), endlessWork(), endlessWork(false), onePart(), periodEnded(), linkedWaits(), carriersWithoutWay(),
          carriersOnForkedWays(), kanbansToLoad(), flatVehicles(), lotsWithoutWithdrawalKanban(), shortLots(),
          diesHeld(), Standstill{}}) {
        // The page's text breaks lines with a bare line feed, so the run's own account is brought
        // to the same form. For a period's end everything before the first line break is then
        // replaced; an account of a single line would make substr throw, so those records need at
        // least one more line, here the unmet goal.
        std::string own = ReplaceAll(models::StandstillText(standstill), "\r\n", "\n");
        // The page tells a period's end under a heading that says the goals were not met, so its first line gives
        // only the time, where the run's own account, read alone, says both.
        if (standstill.PeriodEnded)
            own = "End of the period: 86400 s." + own.substr(own.find('\n'));
        EXPECT_EQ(StandstillAccount::Text(standstill).toStdString(), own);
    }
    const std::string all = StandstillAccount::Text(everyLine()).toStdString();
    // Most fragments run across several entries, "; " included, so they fix the order and the
    // separators as well as the words. Each failure prints the whole account.
    for (const char* said :
         {"Saw waits for workers; Mill waits for workers, 3 wanted at once for Mill frame of Frame "
          "and 1 assigned; Jig waits for workers, 2 wanted at once and 0 assigned; Hob waits for workers, 2 wanted "
          "at once for planned maintenance and 1 assigned; Drill",
          "Press waits for room in front for its parts; Hone waits for room behind for its parts",
          "Lathe waits for a tooling; Press waits for 2 of Die A, of which the stock holds 1; Press waits for a "
          "production kanban",
          "Oven waits for NoPlan; Kiln stands in",
          "Kiln stands in BreakDown; Tractor 0.3 stands on its way between Siding and Kiln dock, waiting for Kiln "
          "dock; "
          "Tractor 0.1 stands on its way at Kiln dock",
          "Cart 1.0 stands on its way, waiting for Siding, Saw dock, reserved by Cart 1.2 for Siding; Cart 1.1 "
          "stands on its way, waiting for Cart 1.0 ahead of it to move on; "
          "AGV 0.1 stands in Unloading at Drill dock; AGV 0.2 stands in Loading; Cart 0.3 waits "
          "for room for 2 parts at Drill; Cart 0.4 waits for room for 1 part at Drill; AGV 0.5 waits for a load of 2 "
          "parts at Drill, which has room behind for 1; AGV 0.6 waits for a load of 1 part at Drill, which has no "
          "room behind; Runner BIN-1 "
          "waits for a full bin of 2 at Drill, which has 1; Runner BIN-2 waits for a full bin of 3 at Drill, which has "
          "none; AGV 0.7 waits at Parking bay for its next departure at 86460 s; Twin press takes in no parts while a "
          "unit of it stands in Repairing, and 2 parts wait for it behind Coil cutter; Twin hone takes in no parts "
          "while a unit of it stands in Failure, and 1 part waits for it behind Coil cutter.",
          "Parts held: Drill holds 4; Kiln holds 1; AGV 0.1 carries 2."})
        EXPECT_NE(all.find(said), std::string::npos) << all;
    const std::string one = StandstillAccount::Text(onePart()).toStdString();
    // The wording for Welder says "where it has room for", the others "more than its room for":
    // the change comes when the parts exceed the room, not when they equal it.
    for (const char* said :
         {"Cut strip takes 1 part at once, but Coil cutter has room for 0",
          "Welder holds 1 part in front, where it has room for 1",
          "Oven holds 1 part in front, more than its room for 0",
          "Kiln holds 1 part in front, more than its room for 0, as a release or a starting stock",
          "Saw holds 6 parts in front, more than its room for 3, as a batch is put there whole where one place is "
          "free, and a release or a starting stock even where none is;"})
        EXPECT_NE(one.find(said), std::string::npos) << one;
    // The line break that opens the expected ending shows that the heading starts a line of its
    // own, and endsWith that nothing follows the waits. The checks below work the same way.
    EXPECT_TRUE(StandstillAccount::Text(linkedWaits())
                    .endsWith(QStringLiteral(
                        "\nWaiting at the end: Extruder waits for its linked station Saw to join; Press waits for its "
                        "linked stations Saw and Drill to join; Mill waits for its linked station Saw to finish; Lathe "
                        "waits for its linked stations Saw, Drill and Hone to finish.")))
        << StandstillAccount::Text(linkedWaits()).toStdString();
    // Three forms of one sentence: a known place, no place, and a stretch between two places. The
    // place comes last, after the posts.
    EXPECT_TRUE(StandstillAccount::Text(carriersWithoutWay())
                    .endsWith(QStringLiteral("\nWaiting at the end: Carrier 0.0 carries 5 parts for Drill in, to which "
                                             "none of its ways leads from Saw post; Carrier 0.1 carries 1 part for "
                                             "Drill in and Lathe in, to which none of its ways leads; AGV 0.2 "
                                             "carries 1 part for Drill dock or Spare dock, to which none of its "
                                             "ways leads from where it stands between Mid and Rack dock.")))
        << StandstillAccount::Text(carriersWithoutWay()).toStdString();
    // One fork and two forks share the same sentence; only the list after "fork at" grows.
    EXPECT_TRUE(StandstillAccount::Text(carriersOnForkedWays())
                    .endsWith(QStringLiteral("\nWaiting at the end: Carrier 0.0 carries 5 parts for Drill in, and its "
                                             "ways fork at Saw store, where it takes no choice of way and keeps to the "
                                             "first, which never leads there; Carrier 0.1 carries 1 part for Drill in "
                                             "and Lathe in, and its ways fork at Park and Saw store, where it takes no "
                                             "choice of way and keeps to the first, which never leads there.")))
        << StandstillAccount::Text(carriersOnForkedWays()).toStdString();
    // No period ended here, so the heading is "Waiting" and not "Waiting at the end", and the
    // parts held follow on a line after it.
    EXPECT_TRUE(
        StandstillAccount::Text(kanbansToLoad())
            .endsWith(QStringLiteral("\nWaiting: Carrier 0.0 waits at Saw-store for the parts of 1 more kanban; "
                                     "Carrier 0.1 waits at Saw-store for the parts of 2 more kanbans.\n"
                                     "Parts held: Carrier 0.0 carries 5.")))
        << StandstillAccount::Text(kanbansToLoad()).toStdString();
    // Kanban carrier and Runner name whole systems: Detail is empty, so no vehicle number follows
    // the name.
    EXPECT_TRUE(StandstillAccount::Text(lotsWithoutWithdrawalKanban())
                    .endsWith(QStringLiteral("\nWaiting at the end: Kanban carrier keeps 9 parts at Saw store for a "
                                             "withdrawal kanban, of which it has none; Runner keeps 1 part at Press "
                                             "store for a withdrawal kanban, of which it has none.")))
        << StandstillAccount::Text(lotsWithoutWithdrawalKanban()).toStdString();
    // Held comes before Wanted in the sentence: 3 parts for a lot of 5, then 1 part for a lot of
    // 4.
    EXPECT_TRUE(StandstillAccount::Text(shortLots())
                    .endsWith(QStringLiteral("\nWaiting at the end: Carrier keeps 3 parts at Saw-store for a lot of 5 "
                                             "for Bore, and no more of them are to be made; Runner keeps 1 part at "
                                             "Press store for a lot of 4 for Bend, and no more of them are to be "
                                             "made.")))
        << StandstillAccount::Text(shortLots()).toStdString();
    EXPECT_TRUE(StandstillAccount::Text(flatVehicles())
                    .endsWith(QStringLiteral("\nWaiting at the end: AGV 0.0 stands with a flat battery at Saw out; AGV "
                                             "0.1 stands with a flat battery; AGV 0.2 stands with a flat battery "
                                             "between Siding and Kiln dock; Yard hand 0.0 has no unit with work for "
                                             "it and never sets off; AGV 1.0 stands at Mid, from which none of its "
                                             "ways leads on.")))
        << StandstillAccount::Text(flatVehicles()).toStdString();
    // A holder that bears the waiting station's name is another station all the same.
    EXPECT_TRUE(
        StandstillAccount::Text(diesHeld())
            .endsWith(QStringLiteral("\nWaiting: Press waits for Die X, which Press holds; Latch press waits for "
                                     "Die Y, which another unit of it holds; Hinge press waits for Die Z, "
                                     "which Lathe and another unit of it hold.")))
        << StandstillAccount::Text(diesHeld()).toStdString();
}

TEST(StandstillAccount, ReadsInJapanese)
{
    // The language has to be in place before the first text below is made, since each text is
    // worded in the language installed at that moment.
    Texts::Install(QStringLiteral("ja"));
    const QString told = StandstillAccount::Text(everyLine());
    const QString endless = StandstillAccount::Text(endlessWork());
    const QString drillAlone = StandstillAccount::Text(endlessWork(false));
    const QString periodEnd = StandstillAccount::Text(periodEnded());
    const QString linked = StandstillAccount::Text(linkedWaits());
    const QString withoutWay = StandstillAccount::Text(carriersWithoutWay());
    const QString forked = StandstillAccount::Text(carriersOnForkedWays());
    const QString toLoad = StandstillAccount::Text(kanbansToLoad());
    const QString flat = StandstillAccount::Text(flatVehicles());
    const QString noCard = StandstillAccount::Text(lotsWithoutWithdrawalKanban());
    const QString one = StandstillAccount::Text(onePart());
    const QString shortLot = StandstillAccount::Text(shortLots());
    // The installed language outlasts the test, so English is put back before the checks. The
    // strings above are already made and stay Japanese; a text asked for below this line would
    // come out in English.
    Texts::Install(QStringLiteral("en"));
    // Covers the last entry of onePart, a batch put down whole: 6 parts over a room of 3. The
    // full-width slash before it is the separator between entries.
    EXPECT_TRUE(one.endsWith(QStringLiteral(
        "／Saw の入力バッファは 3 個のところ、ロットは空きが一つあれば丸ごと、オーダーの投入や初期在庫は空きがなくても"
        "まとめて置かれるため 6 個の部品であふれていて、次の作業にまだ要る部品が入れません。")))
        << one.toStdString();
    // The figures come in the opposite order to the English: the lot of 5 first, then the 3 parts
    // there.
    EXPECT_TRUE(shortLot.endsWith(QStringLiteral(
        "\n終了時の待ち: Carrier は Saw-store に Bore 向けの 5 個のロットのうち 3 個の部品を置いていますが、これ以上は"
        "作られません／Runner は Press store に Bend 向けの 4 個のロットのうち 1 個の部品を置いていますが、これ以上は"
        "作られません。")))
        << shortLot.toStdString();
    EXPECT_TRUE(noCard.endsWith(QStringLiteral(
        "\n終了時の待ち: Kanban carrier は Saw store に 9 個の部品を引取りかんばん待ちで置いていますが、引取りかんばん"
        "は 1 枚もありません／Runner は Press store に 1 個の部品を引取りかんばん待ちで置いていますが、引取りかんばん"
        "は 1 枚もありません。")))
        << noCard.toStdString();
    // Parts aboard a vehicle are marked as loaded in brackets after the number, where English
    // changes the verb from "holds" to "carries".
    EXPECT_TRUE(toLoad.endsWith(QStringLiteral("\n待ち: Carrier 0.0 は Saw-store であと 1 枚のかんばんの部品待ち／"
                                               "Carrier 0.1 は Saw-store であと 2 枚のかんばんの部品待ち。\n"
                                               "残っている部品: Carrier 0.0 に 5 個（積載中）。")))
        << toLoad.toStdString();
    EXPECT_TRUE(
        flat.endsWith(QStringLiteral("\n終了時の待ち: AGV 0.0 はバッテリー切れで Saw out に止まっています／AGV "
                                     "0.1 はバッテリー切れで止まっています／AGV 0.2 はバッテリー切れで Siding と "
                                     "Kiln dock の間に止まっています／Yard hand 0.0 には仕事のあるユニットが"
                                     "なく、動き出しません／AGV 1.0 は Mid に止まっていて、そこから先へ"
                                     "行く道がありません。")))
        << flat.toStdString();
    // The names of the posts come twice in each sentence, and both times the joining word has to
    // agree with AnyOf: と for Carrier 0.1, か for the AGV.
    EXPECT_TRUE(withoutWay.endsWith(
        QStringLiteral("\n終了時の待ち: Carrier 0.0 は Drill in 行きの 5 個を積んでいますが、Saw post から Drill in "
                       "へ通じる経路がありません／Carrier 0.1 は Drill in と Lathe in 行きの 1 個を積んでいますが、"
                       "Drill in と Lathe in へ通じる経路がありません／AGV 0.2 は Drill dock か Spare dock 行きの "
                       "1 個を積んでいますが、いま止まっている Mid と Rack dock の間から Drill dock か Spare dock "
                       "へ通じる経路がありません。")))
        << withoutWay.toStdString();
    EXPECT_TRUE(forked.endsWith(QStringLiteral(
        "\n終了時の待ち: Carrier 0.0 は Drill in 行きの 5 個を積んでいますが、経路が Saw store で分かれて"
        "おり、そこでは経路を選ばずに最初の経路を取り続けるため、Drill in へは行きません／Carrier 0.1 は Drill "
        "in と Lathe in 行きの 1 個を積んでいますが、経路が Park と Saw store で分かれており、そこでは経路を選ばず"
        "に最初の経路を取り続けるため、Drill in と Lathe in へは行きません。")))
        << forked.toStdString();
    // Three partners are joined with a comma and then と, two with と alone.
    EXPECT_TRUE(linked.endsWith(QStringLiteral("\n終了時の待ち: Extruder は連動する Saw の合流待ち／Press は連動する "
                                               "Saw と Drill の合流待ち／Mill は連動する Saw の作業終了待ち／Lathe は"
                                               "連動する Saw、Drill と Hone の作業終了待ち。")))
        << linked.toStdString();
    // Compared as a whole, which also pins the first line: the time alone, without a word on the
    // goals.
    EXPECT_EQ(periodEnd.toStdString(), "期間の終わり: 86400 秒。\n"
                                       "未達の目標: Window profile は 4 個中 0 個。\n"
                                       "終了時の待ち: Extruder は部品待ち／Curing presses は作業を残したまま DayOff "
                                       "で止まっています。");
    // The whole account in one piece fixes the order of its parts: the stop, the goals, the waits,
    // the parts held, the rooms too small for one work and the full rooms in front. It also pins
    // what the English fragments leave out, such as Porter 0.2 blocking Drill dock.
    EXPECT_EQ(
        told.toStdString(),
        "240 秒で工場が止まりました。目標に達しないまま、この先に起こりうることがなくなりました。\n"
        "未達の目標: Frame は 10 個中 3 個／Shelf は 7 個中 0 個。\n"
        "待ち: Saw は作業者待ち／Mill は作業者待ち（Frame の Mill frame に一度に 3 人が要るところ、割り当ては 1 人）／"
        "Jig は作業者待ち（一度に 2 人が要るところ、割り当ては 0 人）／"
        "Hob は作業者待ち（計画保全に一度に 2 人が要るところ、割り当ては 1 人）／Drill は部品待ち／Press "
        "は入力バッファの空き待ち／Hone は出力バッファの空き待ち／Lathe は治工具待ち／"
        "Press は Die A の治工具待ち（一度に 2 個が要るところ、在庫は 1 個）／Press は生産指示かんばん待ち／"
        "Oven は NoPlan 待ち／Kiln は BreakDown "
        "のまま止まっています／"
        "Tractor 0.3 は移動の途中、Siding と Kiln dock の間で止まっています（Kiln dock の空き待ち）／"
        "Tractor 0.1 は移動の途中、Kiln dock で止まっています（Saw dock、Drill dock "
        "の空き待ち）（何もせずに止まっている "
        "Drill dock にいる Porter 0.2 がふさいでいます）／"
        "Cart 1.0 は移動の途中で止まっています（Siding、Saw dock の空き待ち）（Siding を Cart 1.2 "
        "が予約しています）／Cart 1.1 は移動の途中で止まっています（前にいる Cart 1.0 "
        "が進むのを待っています）／AGV 0.1 は Drill dock で Unloading のまま止まっています／"
        "AGV 0.2 は Loading のまま止まっています／Cart 0.3 は Drill に 2 個の積荷を置く空き待ち／Cart 0.4 は Drill に "
        "1 個の積荷を置く空き待ち／AGV 0.5 は Drill で 2 個の積荷を待っています（出力バッファは 1 "
        "個分しかありません）／"
        "AGV 0.6 は Drill で 1 個の積荷を待っています（出力バッファがありません）／Runner BIN-1 は Drill で "
        "2 個そろった箱を待っています（1 個しかありません）／"
        "Runner BIN-2 は Drill で 3 個そろった箱を待っています（まだ 1 個もありません）／"
        "AGV 0.7 は Parking bay で次の出発（86460 秒）を待っています／"
        "Twin press は一台が Repairing のあいだ部品を受け入れず、Coil cutter の出力バッファで 2 個が待っています／"
        "Twin hone は一台が Failure のあいだ部品を受け入れず、Coil cutter の出力バッファで 1 個が待っています。\n"
        "残っている部品: Drill に 4 個／Kiln に 1 個／AGV 0.1 に 2 個（積載中）。\n"
        "1 回の作業分が入力バッファに入りません: Weld は一度に 4 個の部品を使いますが、M1 の入力バッファは 2 個、"
        "M2 は 3 個、M3 は 1 個、Frame 2 個のオーダーは M1 か M3 でしか作業できません／Bend は一度に 2 個の部品を"
        "使いますが、Press の入力バッファは 1 個、Shelf 4 個のオーダーは Press でしか作業できません、Shelf 3 個の"
        "オーダーは Press でしか作業できません。\n"
        "入力バッファが満杯です: Welder の入力バッファは 3 個のところ 3 個の部品で埋まっていますが、次の作業に"
        "要る部品がそろっていません／"
        "Oven の入力バッファは 2 個のところ、オーダーの投入や初期在庫でまとめて置かれた 8 個の部品であふれて"
        "いて、次の作業にまだ要る部品が入れません。");
    // An endless work replaces the opening line about the stopped factory. There are no waits in
    // the record, so their heading is left out and the goals are followed at once by the processes
    // that make nothing.
    EXPECT_EQ(
        endless.toStdString(),
        "0 秒でシミュレーションを止めました。目標に達しないまま、Saw が Bracket の Cut blank を時刻の進まないまま"
        "何度も始めようとしていました。この作業は時間がかからず、何も生み出しません。\n"
        "未達の目標: Bracket は 2 個中 0 個。\n"
        "何も生み出さない工程: Bracket の Drill bracket／Deburr。どの工程も、製品も後の工程が使う部品も出していません。"
        "それぞれの生産数を 0 より大きくし、次の工程への接続の数量も 0 より大きくしてください。");
    // With a single process, the words for "each of them" drop out of both sentences.
    EXPECT_TRUE(drillAlone.endsWith(
        QStringLiteral("\n何も生み出さない工程: Bracket の Drill bracket。製品も、後の工程が使う部品も出していません。"
                       "生産数を 0 より大きくし、次の工程への接続の数量も 0 より大きくしてください。")))
        << drillAlone.toStdString();
}

TEST(StandstillAccount, SpeaksOfOneProcessThatMakesNothingOrOfSeveral)
{
    // Installed again so that the test does not depend on which tests ran before it.
    Texts::Install(QStringLiteral("en"));
    EXPECT_TRUE(StandstillAccount::Text(endlessWork(false))
                    .endsWith(QStringLiteral("\nMakes nothing: Drill bracket of Bracket, which gives out no product "
                                             "and no part that a later process takes: give it a production above 0, "
                                             "and the line to the next process a quantity above 0.")));
    // The advice changes along with the heading: "give it" and "the next process" become "give
    // each" and "its next process".
    EXPECT_TRUE(StandstillAccount::Text(endlessWork())
                    .endsWith(QStringLiteral("\nProcesses that make nothing: Drill bracket of Bracket; Deburr, which "
                                             "give out no product and no part that a later process takes: give each a "
                                             "production above 0, and the line to its next process a quantity above "
                                             "0.")));
}

} // namespace
} // namespace quorvik::app
