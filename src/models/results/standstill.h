#pragma once

#include "base/list.h"

#include <optional>
#include <string>

namespace quorvik::models {

/// What stood still when a factory came to a standstill before its goals were met, line by line, so that the log
/// and the window can each word it in their own language; or, for a run that reached the end of its period with its
/// goals unmet, how far it fell short and what waited at the end. Names are the elements' own, as the drawing has them.
struct Standstill
{
    /// A product that fell short of its goal.
    struct Shortfall
    {
        std::string Product;
        int Made = 0;
        int Goal = 0;
    };

    /// What holds a station or a vehicle up.
    enum class Hold
    {
        /// Workers: where the work can never gather its crew, `Crew` says how many are missing; where the workers who
        /// broke off its work must come back to go on with it, `WaitingFor` names those still off duty; where its
        /// workers are kept for a work they broke off at other stations, `WaitingFor` names them and `Ahead` those
        /// stations.
        Workers,
        Parts,
        /// Room in front for the parts that its work takes in or brings in itself.
        RoomInFront,
        /// Room behind for the parts that its work gives out.
        RoomBehind,
        /// A tooling. Where a set-up wants more of it at once than its stock holds, so that the wait is for good,
        /// `Detail` names it, with the `Wanted` and the `Held` in stock; where none is free as others have them set,
        /// `Detail` names it, `WaitingFor` the other stations that have and `ByAnotherUnit` says whether another unit
        /// of the station itself has.
        Tooling,
        /// A production kanban, without which the station's work may not begin.
        ProductionKanban,
        /// The linked stations in `WaitingFor`, which have still to join the unit's linked work.
        PartnersToJoin,
        /// The linked stations in `WaitingFor`, which have still to finish their share of the unit's linked work.
        PartnersToFinish,
        /// Another wait, named by its code in `Detail`.
        OtherWait,
        /// A unit stands in a status other than idling, named in `Detail`.
        Status,
        /// A station of several units takes in no parts while one of them is out of order, in the status named in
        /// `Detail`, though another idles: `Held` parts for it lie behind the station `At`.
        UnitOutOfOrder,
        /// A station is off its shift, in the status named in `Detail`, while work waits for it and none of its units
        /// works; where a unit waits with a work that may begin only once it can end before the working time does,
        /// `Work` names it and `WorkTime` says how long it takes.
        OffShift,
        /// A unit waits with the work `Work`, of `WorkTime` seconds, which may begin only once it can end before the
        /// station's working time does.
        WorkToEndInTime,
        /// A vehicle stands on its way; `Detail` is its output id, `WaitingFor` the places and `Ahead` the vehicles it
        /// waits for.
        Vehicle,
        /// A vehicle stands loading, unloading or at work, as `Status` names it; `Detail` is its output id.
        VehicleInStatus,
        /// A vehicle or a worker waits to set off with its load of `Wanted` parts until there is room for them at `At`;
        /// `Detail` is its output id. Or a full bin of the kanban system `Element`, its kanban's id in `Detail`, waits
        /// to be carried there.
        RoomForLoad,
        /// A kanban of the kanban system `Element`, its id in `Detail`, waits at `At` for a full bin of `Wanted` parts,
        /// of which `Held` are there: a withdrawal kanban where it takes them, a production kanban where they are made.
        FullBin,
        /// A kanban of the kanban system `Element`, its id in `Detail`, is for `Wanted` parts, none or fewer: its bin
        /// never takes a part, nor does its order make one.
        KanbanOfNoParts,
        /// The production kanbans of the kanban system `Element` that order the process `Detail` are for `Wanted`
        /// parts, none or fewer: their orders never make a part.
        ProductionKanbanOfNoParts,
        /// A kanban of the kanban system `Element` that is not electrical, its id in `Detail`, lies empty at the post
        /// of the station `At`, where its bin was taken, and would go back to the station `Towards` for the next: a
        /// worker carries a kanban only with its bin, so that it never goes.
        KanbanLeftBehind,
        /// The kanban system `Element` has no card of its production kanban for the process `Detail`, none being set
        /// out at the start, when the system makes them all: the process is never ordered.
        NoProductionKanban,
        /// The withdrawal kanbans of the kanban system `Element` that fetch for the process `Detail` are for `Wanted`
        /// parts, none or fewer: their bins never take a part.
        WithdrawalKanbanOfNoParts,
        /// A kanban carrier has `Wanted` parts on board for the posts in `WaitingFor`, or a vehicle of a fleet for the
        /// load points there, to which none of the ways of its operation area leads from where it is, `At`; `Detail`
        /// is its output id.
        NoWayToPost,
        /// A kanban carrier has `Wanted` parts on board for the posts in `WaitingFor`, or a vehicle of a fleet for the
        /// load points there, and the ways of its operation area fork at the nodes in `Ahead`, where a carrier takes
        /// no choice of way: it keeps to the first of them, round a loop that never comes to those posts or points;
        /// `Detail` is its output id, `At` where it is.
        ForkedWays,
        /// A kanban carrier stays loading at the store `At` until it has loaded the parts of `Wanted` more withdrawal
        /// kanbans, the store's first ones or those it brought there, which it fetches before it sets off; `Detail` is
        /// its output id.
        KanbansToLoad,
        /// The store `At` of the kanban system `Element` keeps `Wanted` parts for a withdrawal kanban of which the
        /// system has none at all, so that they never go.
        NoWithdrawalKanban,
        /// The store `At` of the kanban system `Element` keeps `Held` parts of a lot of `Wanted` for the process
        /// `Detail`, and no more of them are to be made: the lot never fills, and none of its parts goes.
        ShortLot,
        /// A vehicle's battery ran flat, and it stands out of service for good where it stopped, `At` if known;
        /// `Detail` is its output id.
        FlatBattery,
        /// A battery vehicle that ran flat has no charge point, none of its wait units being one, so that it has
        /// nowhere to charge; `Detail` is its output id.
        NoChargePoint,
        /// A vehicle charges at `At` with no charging speed, so that its charge never reaches what it waits for and it
        /// never comes back into service; `Detail` is its output id.
        ChargesForGood,
        /// A vehicle of a fleet has room aboard for no part, so that it never carries any; `Detail` is its output id.
        /// A kanban carrier is never told so: its load is its kanbans' lots, whatever its room.
        NoRoomAboard,
        /// A plug-in vehicle none of whose units has work for it, so that it never sets off, whatever it is assigned;
        /// `Detail` is its output id.
        NoWork,
        /// A vehicle of a fleet stands idle at the node `At`, from which none of the ways of its operation area sets
        /// off, so that it never moves again; `Detail` is its output id.
        DeadEnd,
        /// A vehicle or a worker waits at the station `At` for a load of `Wanted` parts, where the room behind holds
        /// only `Held` of them, so that its load never lies ready there; `Detail` is its output id.
        LoadBeyondRoomBehind,
        /// A vehicle of a fleet parks at `At` until its timetable's next departure, `Departure`, which comes after the
        /// period's end; `Detail` is its output id.
        DepartureAfterTheEnd,
    };

    /// A process named with its product, "Drill brackets of Drilled bracket"; the product may be unknown.
    struct Process
    {
        std::string Name;
        std::string Product;
    };

    /// A work that wants more workers at once than its assignment holds, so that it waits for them for good.
    struct ShortCrew
    {
        models::Standstill::Process Work;
        int Wanted = 0;
        int Held = 0;
        /// Set where the crew is wanted for the station's planned maintenance, which names no process.
        bool ForPlannedMaintenance = false;
        /// The teams, any of them, from which the share that is short must come; none where the whole crew is.
        List<std::string> Teams;
    };

    /// A vehicle, named with its output id, that holds a place that another waits for.
    struct HoldingVehicle
    {
        std::string Vehicle;
        std::string Place;

        bool operator==(const HoldingVehicle&) const = default;
    };

    /// A station that waits, or a vehicle that stands on its way or at a station.
    struct HeldUp
    {
        std::string Element;
        models::Standstill::Hold Hold = Hold::OtherWait;
        /// What the hold names beside the element, as each hold above says: a vehicle's output id, a status, a
        /// wait's code, a tooling, a kanban's id or a process.
        std::string Detail;
        /// A vehicle's: where it stands, and the places it waits for; either may be empty. For the partners, their
        /// linked stations. Other holds name in `At` the station, store or post that each speaks of above, and a
        /// carrier's in `WaitingFor` the posts or load points it has parts for.
        std::string At;
        List<std::string> WaitingFor;
        /// A station's that waits for workers whom its work can never gather.
        std::optional<models::Standstill::ShortCrew> Crew;
        /// The status of a vehicle that stands other than on its way.
        std::string Status;
        /// The parts that a vehicle's load or a kanban's bin wants, and those of them there; for a tooling, the
        /// pieces that a set-up wants and those in stock.
        int Wanted = 0;
        int Held = 0;
        /// A vehicle's that stands in a cell behind others: those ahead of it, each named with its output id. A kanban
        /// carrier's on forked ways: the nodes where they fork. A station's whose workers are kept elsewhere: the
        /// stations where they broke off work.
        List<std::string> Ahead;
        /// A vehicle's on its way: those that stand idle on the places it waits for, each with the place it stands
        /// on.
        List<models::Standstill::HoldingVehicle> IdleThere;
        /// A vehicle's on its way: those that have reserved the places it waits for and are not there, each with the
        /// place it reserved.
        List<models::Standstill::HoldingVehicle> ReservedBy;
        /// A vehicle's that stands on its way between two nodes: the node it heads for, `At` being the one it passed
        /// last.
        std::string Towards;
        /// A parked vehicle's: the time of its next departure on the clock, in seconds, as the standstill's `Time`.
        double Departure = 0.0;
        /// A station's whose work waits to begin until it can end in time: the work, and its seconds.
        std::optional<models::Standstill::Process> Work;
        double WorkTime = 0.0;
        /// A vehicle's of a fleet that carries parts for load points: the points in `WaitingFor` are each one that
        /// would take all of them, so that any one of them will do.
        bool AnyOf = false;
        /// A station's that waits for a tooling: whether another unit of its own holds some. Stations of other halls
        /// may bear its name, so it is not among `WaitingFor`.
        bool ByAnotherUnit = false;
    };

    /// The parts a station still holds, received, worked or on their way out, or those on board a vehicle.
    struct PartsHeld
    {
        /// The station's name, or the vehicle's.
        std::string Station;
        int Parts = 0;
        /// A vehicle's output id; empty for a station.
        std::string Vehicle;
    };

    /// The parts that a station has room for in front.
    struct Room
    {
        std::string Station;
        int Parts = 0;
    };

    /// An order given to stations too small for one work of the process, which no other station takes up.
    struct BoundOrder
    {
        std::string Product;
        /// The units the order asks for.
        int Quantity = 0;
        List<std::string> Stations;
    };

    /// A process whose parts for one work do not fit in front of these stations of its.
    struct TooSmall
    {
        std::string Process;
        int Pieces = 0;
        List<models::Standstill::Room> Stations;
        /// Where another station of the process has room: the orders that wait for good at these.
        List<models::Standstill::BoundOrder> Orders;
    };

    /// A station waiting for parts with its front full of parts that make no whole work, or, where each order is worked
    /// as one batch, waiting for room for the parts that its work brings in itself, or for a load that waits for room
    /// there.
    struct FullFront
    {
        std::string Station;
        int Held = 0;
        int Room = 0;
        /// Where each order is worked as one batch, and a batch comes in whole wherever there is a place.
        bool InBatches = false;
    };

    /// A work of no length that a station would have begun again and again at one instant, since it comes to nothing.
    struct EndlessWork
    {
        std::string Station;
        models::Standstill::Process Work;
    };

    /// An order that its plan releases only after the period's end, of a product still short.
    struct LateRelease
    {
        std::string Product;
        int Lot = 0;
        double Time = 0;
    };

    /// The simulated second at which nothing could happen any more, or at which the run was stopped.
    double Time = 0;
    /// Set where the run was stopped for such a work instead of standing still of itself.
    std::optional<EndlessWork> Endless;
    /// Set where nothing stood still: the run went on to the end of its period, at `Time`, and its goals were not met.
    bool PeriodEnded = false;
    List<Shortfall> GoalsNotMet;
    List<HeldUp> Waiting;
    List<PartsHeld> Held;
    List<TooSmall> TooSmallForOneWork;
    List<FullFront> FullInFront;
    /// With `PeriodEnded`, the orders whose release comes after the end, in the order of their release.
    List<LateRelease> ReleasedAfterTheEnd;
    /// With `Endless`, the processes of products still short that give out nothing that comes to anything.
    List<Process> MakesNothing;
};

} // namespace quorvik::models
