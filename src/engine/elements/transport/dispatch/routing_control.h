#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/symbol.h"
#include "engine/elements/transport/dispatch/routing_rules.h"
#include "engine/kernel/change_watch.h"
#include "engine/kernel/cpn_transition.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace quorvik::engine {

class CpnModel;
class CpnTransition;
class PbomNode;
class Routing;
class Station;

/// Chooses the station to which a part goes next. A station has one for each process that it finishes.
class RoutingControl
{
public:
    using Routings = List<Ref<Routing>>;

    enum class RoutingType
    {
        Priority = 0,
        MinSetupCount = 1,
        MinSetupAndIdling = 2,
        MinSetupAndAveragePart = 3,
        MinSetupAndAverageWork = 4,
        RoundRobin = 5,
    };

    explicit RoutingControl(CpnModel& model);

    Ref<RoutingControl> Clone(CpnModel& model) const;

    /// Files the candidates for a next process. `rule` is a policy word, followed by ",tolerance" for the two
    /// averaging policies; the rule given last holds for all next processes.
    void CreateRouting(Symbol nextProcessId, std::string_view rule, Routings routings);
    void Clear(Symbol nextProcessId);

    RoutingType Type() const { return _type; }
    /// Counts every change of the routings filed, so that routings found once may be kept while the count stands.
    int RoutingChanges() const { return _routingChanges; }
    List<Symbol> ProcessIds() const;
    Ptr<const Routings> GetRoutings(Symbol nextProcessId) const;
    bool ContainsToStationRouting(Symbol nextProcessId, Symbol stationId) const;

    /// Whether some goal would take the part now. With `keepsChoice`, the goal found is kept for a choice of the
    /// same part's routing by the firing that the caller's guard starts at once (SelectPartRouting), where the
    /// routings are a single plain goal and nothing happens in between but that start. `receiving`, where given, are
    /// the routings filed for the next process as RefusesAtEveryGoal found them just before, open and with a goal
    /// that may receive the part: while they are still those filed, neither is asked again.
    bool HasEnableProcessRouting(Station& source, Symbol partId, Symbol processId, Symbol nextProcessId, int orderIndex,
                                 double now, bool keepsChoice = false, Ptr<const Routings> receiving = nullptr);
    /// Whether a part that a carrier takes to the goal for the next process keeps the sets of the process's inputs
    /// whole, by the rules that a routing to the goal keeps to. Every station at which the next process is placed
    /// counts as a goal that the part might have been taken to. A batch made for `partOrderIndex`, where each order is
    /// worked as one batch, finds there only that order's.
    static bool KeepsCarriedSetsWhole(CpnModel& model, Station& goal, Symbol partId, Symbol nextProcessId,
                                      int partOrderIndex = -1);
    /// Where each order is worked as one batch: the places in the goal's front that the batches still to come in for
    /// works that the goal does before the batch's take, where they are neither there nor among `comingIn`
    /// (BatchesOwed). These are, where the batch's kind serves a line of processes at the goal, those of the kind for
    /// the line's processes before the batch's own for works of the batch's order not begun, and, where the goal serves
    /// another order next with the batch's process (see Station::OrderServedFor), that order's batches for the work, of
    /// each kind made by an earlier process, and the parts that the work brings in itself, unless they are bound for
    /// another station. None elsewhere.
    static int PlacesOwedAheadOfBatch(CpnModel& model, Station& goal, const CpnToken& batch,
                                      const List<Ref<CpnToken>>& comingIn);
    /// The same for a batch of the kind `partId` for the process's work of the order, still to be brought to the goal;
    /// without `withOrderAhead`, only for the line.
    static int PlacesOwedAheadOfBatch(CpnModel& model, Station& goal, Symbol partId, Symbol processId, int orderIndex,
                                      const List<Ref<CpnToken>>& comingIn, bool withOrderAhead = true);
    /// Whether a part that a carrier takes to the goal for the next process has work left there where the orders are
    /// lots, `orderIndex` being the goal's next order (-1 for none). The parts waiting at the goal, or on their way,
    /// serve its orders in the book's order, and a lot, once a station takes it up, is worked there alone: the goal
    /// takes no more than the rest of its lots need, and none once those have all they need while the orders still
    /// open are lots that other stations have taken up. An order of another kind, or on a schedule, is left as it was.
    static bool LeavesCarriedLotsWhole(CpnModel& model, Station& goal, Symbol partId, Symbol nextProcessId,
                                       int orderIndex);
    /// The order that a part that a carrier takes to the goal for the next process is counted under there: the goal's
    /// next order, or, where that is a lot, the first of the goal's lots that the parts waiting at the goal or on their
    /// way there leave short, in the book's order, as LeavesCarriedLotsWhole counts them. A part counted under a lot
    /// that has all it needs would leave the next lot free for another station, which would then lack this part.
    static int CarriedPartOrder(CpnModel& model, Station& goal, Symbol partId, Symbol nextProcessId);
    /// The routing that the policy prefers, or none. Round robin answers the goal whose turn it is, passing over only
    /// those without room for the part or for the rest of its set.
    Ptr<Routing> SelectPartRouting(Station& source, Symbol partId, Symbol processId, Symbol nextProcessId,
                                   int orderIndex, double now);
    /// Whether every one of `routings`, the routings filed for `nextProcessId`, refuses the part before the order book
    /// is asked: each goal is down or full and none waits on its calendar. It then has `waiter` wait as
    /// `WaitSatisfyTunnelRoutingCondition` does, which leaves all as `HasEnableProcessRouting` refusing the part and
    /// the wait after it would. Otherwise, also when the order book counts the part's transport to the next process
    /// complete (`isTransportComplete`), it does nothing. Where it refuses, `standing` is the record of the wait when
    /// it stands once made, otherwise none.
    bool RefusesAtEveryGoal(CpnTransition& waiter, const Routings& routings, Symbol partId, Symbol nextProcessId,
                            bool isTransportComplete, double now, Ptr<const CpnWaitRecord>& standing);
    /// Has `waiter` evaluated again whenever a goal that refuses the part now might take it.
    void WaitSatisfyTunnelRoutingCondition(CpnTransition& waiter, Symbol nextProcessId, double now);
    /// The same, with the record of the wait where it stands once made, as RefusesAtEveryGoal gives it; otherwise, or
    /// where no routings are filed for the next process, none.
    Ptr<const CpnWaitRecord> WaitAtEveryGoal(CpnTransition& waiter, Symbol nextProcessId, double now);
    /// Counts the tunnel's registrations at the goals for any next process.
    int TunnelWaitRegistrations() const { return _tunnelWaitRegistrations; }
    /// Tells at the next change of either count.
    ChangeWatch& Watch() { return _watch; }

private:
    class OrderFilter;

    /// What HasEnableProcessRouting found for a part whose single goal takes it, kept for the choice that follows,
    /// with what the choice would read anew: the model's steps, the goal's reception, the routings filed, the lots and
    /// the order book's stations in charge.
    struct KeptChoice
    {
        Ptr<Routing> Chosen; ///< None while nothing is kept.
        Ptr<const Station> Source;
        Symbol PartId;
        Symbol ProcessId;
        Symbol NextProcessId;
        int OrderIndex = -1;
        int Order = -1; ///< The order that the part would serve at the goal.
        double Time = 0.0;
        std::uint64_t Steps = 0;
        std::uint64_t GoalChanges = 0;
        int RoutingChanges = 0;
        int LotChanges = 0;
        std::uint64_t ChargeChanges = 0;
    };

    /// The last registration of a waiter for one next process. While every goal is still a plain work station, its
    /// units are down or up as they were and each link still stands, making it again would change nothing, and the
    /// tunnel asks for it at every event for every part that it holds back. Where only some links have let the waiter
    /// go, making it again would add the waiter to those alone (renewReleasedLinks).
    struct TunnelWait
    {
        Ptr<const CpnTransition> Waiter;
        List<Ptr<const Routing>> Routings;
        List<char> UnitsDown; ///< For each unit of each goal, in order.
        CpnWaitRecord Record;
    };

    /// WaitSatisfyTunnelRoutingCondition with the routings filed for the next process found. The record of the wait
    /// when it stands once made, otherwise none.
    Ptr<const CpnWaitRecord> waitAtGoals(CpnTransition& waiter, Symbol nextProcessId, const Routings& routings,
                                         double now);
    void registerTunnelWait(CpnTransition& waiter, const Ref<Routing>& routing, double now);
    /// A work station of no special kind, which the part may reach at any hour and without waiting for a start time or
    /// an inventory.
    static bool isPlainGoal(const Routing& routing);
    /// Whether the wait was last registered, complete, for the same waiter at the same goals, with their units down
    /// or up as they are now, whatever its links have done since.
    static bool isNotedAt(const TunnelWait& wait, const CpnTransition& waiter, const Routings& routings);
    /// The registration made again where it is noted so (isNotedAt) and some of its links have let the waiter go. At a
    /// plain work station every registration but those links is one that stays once made (the station's places call
    /// the waiter back at every change) or one that is made only once while it stands (a transition lists a waiter
    /// once), and the links follow from the goals and their units in a fixed order: made again, the registration
    /// would add the waiter to the transitions that have let it go, and to none other, and note the same links with
    /// their new counts. It is counted as a registration all the same.
    void renewReleasedLinks(TunnelWait& wait, CpnTransition& waiter);
    static void noteGoals(TunnelWait& wait, const Routings& routings);
    void noteChange(int& count)
    {
        ++count;
        _watch.NoteChange();
    }

    Ptr<const Routings> openRoutings(Symbol partId, Symbol processId, Symbol nextProcessId);
    /// The goal whose turn it is, or the next after it that has room for the part and would not be left with a set
    /// that it can never complete; none while the turn stands at a goal that the rest of the set never reaches.
    /// `orderIndex` is the order that the part was made for, whose batch alone it finds where each order is worked as
    /// one batch.
    Ptr<Routing> RoundRobinRouting(Symbol partId, Symbol nextProcessId, int orderIndex, const Routings& routings);
    Ptr<Routing> DefaultRouting(Station& source, Symbol partId, Symbol nextProcessId, int orderIndex, double now,
                                const Routings& routings);
    void keepChoice(Station& source, Symbol partId, Symbol processId, Symbol nextProcessId, int orderIndex, double now,
                    const Routings& routings, Ptr<Routing> chosen, int order);
    /// SelectPartRouting's answer from the kept choice, when it still holds; nothing otherwise. Either way it is used
    /// up. `routings` are those filed for the next process, which the choice found open: whether the part's transport
    /// is complete moves only with a part counted as carried, which the choice's count of the model's steps catches.
    std::optional<Ptr<Routing>> takeKeptChoice(Station& source, Symbol partId, Symbol processId, Symbol nextProcessId,
                                               int orderIndex, double now, const Routings& routings);
    bool canReceive(Station& goal, Symbol partId, Symbol nextProcessId, int orderIndex) const;
    /// The kept tests of the sets of the next process's inputs, as the pass asks them of a goal (DefaultRouting): the
    /// rest of the set can come there at all, the part leaves room there for the rest of its set, finds there the lot
    /// that its set draws, is owed to no set begun at another goal, and leaves the goal an order for a set that it
    /// begins. A carrier, in choosing where to take a part, asks all of them; round robin, in passing a turn on, all
    /// but the last.
    ///
    /// The first is worked out by the converter from the transports of the whole drawing
    /// (Routing::OtherPartsReachGoal). Kept: where a carrier is tied to one of two benches for the frames, the bolts
    /// that go by themselves would otherwise be sent to the other bench as well and wait there for ever for frames
    /// that never come (AssemblyRoutingTest.ACarrierTiedToOneBenchHasTheFramesAndTheirBoltsMeetThere).
    bool keepsSetsWhole(Routing& routing, Symbol partId, Symbol nextProcessId, const Routings& routings,
                        int partOrderIndex = -1) const;
    /// Whether the goal's input side is large enough to hold, at one time, all the parts that one work of the next
    /// process takes. Kept on the routing while the goal's sizes stand.
    bool holdsSet(Routing& routing, Symbol nextProcessId) const;
    bool canEverHoldSet(const Station& goal, Symbol nextProcessId) const;
    /// Whether each work of the next process takes one piece of one part, which serves no other process at the goal, a
    /// plain work station: each piece then begins and completes a set of its own, which leaves room for itself and
    /// lacks nothing, so that leavesRoomForSet holds, and so does keepsBegunSetsWhole where this holds at every goal.
    /// Kept on the routing for the process: a process's parts change only while the model is built, where parts that it
    /// creates are made inputs as they are shipped or released to it, and the goal keeps its table of each part's
    /// takers as it first worked it out.
    bool takesPlainSets(Routing& routing, Symbol nextProcessId) const;
    bool canEverHoldBatches(const Station& goal, Symbol nextProcessId, int orderIndex) const;
    /// The batches still to come into a front for a work, and the pieces of the parts that the work brings in itself at
    /// its start, counted in the places they take there (Places).
    struct BatchesOwed
    {
        int Pieces = 0;
        int Largest = 0;
        int Own = 0;

        void Add(int batch)
        {
            Pieces += batch;
            Largest = std::max(Largest, batch);
        }
        /// A batch comes in while one place is free and then fills as many as it has pieces, so those to come need
        /// their pieces' places, as they come in best, the largest last, but for what that one fills beyond its first.
        /// The parts that the work brings in itself come in at its start, once all of those are there, and only where
        /// they fit beside them.
        int Places() const { return Own > 0 ? Pieces + Own : Pieces > 0 ? Pieces - Largest + 1 : 0; }
    };
    /// The pieces of the parts that a work of the process at the rate brings in itself at its start, those it creates
    /// that it is not given.
    static int ownPiecesOfWork(const PbomNode& node, double rate);
    /// Kept: where each order is worked as one batch, whether a batch leaves the goal the places that the batches of
    /// the order that it works first still take there (PlacesOwedAheadOfBatch). A drill of one place that works its
    /// orders in the plan's sequence would otherwise take the second order's shelf and wait for good for the first's
    /// (RoomForTheOrderAhead.ALaterOrdersBatchLeavesTheDrillRoomForTheOrderItBoresFirst).
    bool leavesRoomForBatchesAhead(Station& goal, Symbol partId, Symbol nextProcessId, int orderIndex) const;
    /// Kept: whether the goal, once it has the part, still has room to complete the set of the next process's inputs
    /// that it is gathering. A bench of four places for a frame and its three bolts, whose press is quicker than the
    /// welder, would otherwise fill with bolts and never take the frame
    /// (AssemblyRoutingTest.BoltsBeyondASetWaitWhileTheBenchHasRoomForOneSetOnly); a bench shared by the sets of two
    /// products keeps the room of the set that it has begun for the other
    /// (AssemblyRoutingTest.ABenchSharedByTwoProductsKeepsRoomForTheSetItHasBegun). Asked only where the goal can hold
    /// one set at all (holdsSet), and not where each piece is a whole set (takesPlainSets). Room for the lot that the
    /// set would draw is findsPiecesOfSet's to judge. Where each order is worked as one batch, the set is the batches
    /// of the work of the part's order `partOrderIndex` (leavesRoomForBatches).
    bool leavesRoomForSet(Routing& routing, Symbol partId, Symbol nextProcessId, int partOrderIndex) const;
    bool leavesRoomForBatches(Station& goal, Symbol partId, Symbol nextProcessId, int orderIndex) const;
    /// Kept: whether the part finds at the goal the pieces of the set that it begins or adds to: a lot order's lot
    /// that waits to be drawn comes in only where all of it fits. A batten for lots of three would otherwise go to a
    /// saw of three places, where the lot never comes in beside it, and wait there for good
    /// (LotsDrawnWhole.ABattenGoesPastASawWhereTheLotItWouldDrawNeverFits). A batch made for `partOrderIndex`, where
    /// each order is worked as one batch, finds only that order's.
    bool findsPiecesOfSet(Station& goal, Symbol partId, Symbol nextProcessId, int partOrderIndex = -1) const;
    /// The room that the sets begun at the goal for its other processes, and not yet whole, take so far.
    int roomOfOpenSets(Station& goal, Symbol processId) const;
    /// Kept: whether the goal may take the part when it is one of the last of its kind: either the goal's own begun
    /// sets lack it, or more of the kind are still to come than the sets begun at all the goals lack. The last bolt of
    /// a frame would otherwise go to the bench that holds less, and the set split between two benches would never be
    /// whole at either (AssemblyRoutingTest.TheLastFrameGoesToTheBenchThatHasBegunItsSet); a kind that a line of
    /// processes shares counts for the whole line, as the bolts for the joining and then the bracing of a frame
    /// (AssemblyRoutingTest.BoltsForTheJoiningAndTheBracingOfAFrameGoWhereTheFramesWillBe). Where each order is
    /// worked as one batch, judged by the batches of the part's order instead (keepsBegunBatchesWhole).
    bool keepsBegunSetsWhole(Routing& routing, Symbol partId, Symbol nextProcessId, const Routings& routings,
                             int partOrderIndex) const;
    /// Kept: whether the goal may take a batch of a kind that a line of processes shares, or that a process taking
    /// several kinds takes, where each order is worked as one batch: it may, unless the order's work of the line, or of
    /// the process, has begun at another goal and not at this one. An order's batten for the sanding would otherwise go
    /// to the other saw, beside no cut batch of its order, and wait there for ever
    /// (OrderSets.EachOrdersSandingBattenGoesToTheSawWhereItsCutBegan). Any goal may where orders are not
    /// worked as batches.
    bool keepsBegunBatchesWhole(Station& goal, Symbol partId, Symbol nextProcessId, int partOrderIndex,
                                const Routings& routings) const;
    static bool takesSeveralKinds(const PbomNode& node);
    /// With `withReleased`, the line is the next process alone, and of a kind that other processes take at the goal
    /// only the pieces bound for it count.
    static bool hasBegunLineForOrder(Station& goal, const List<Ptr<const PbomNode>>& line, int orderIndex,
                                     bool withReleased);
    /// The processes that take the part at the goal as one line; where they are not one line, the next process alone,
    /// whose batches of the part serve it apart from the others.
    List<Ptr<const PbomNode>> takersOfBatch(Station& goal, Symbol partId, Symbol nextProcessId) const;
    /// Kept: whether a part that would begin a new set at the goal leaves the goal an order's work to do with it, once
    /// the sets begun there, and at the goals that may serve only orders given to no station, have theirs. Of two
    /// benches for frames of one pin each, where the third order is given to the quicker bench, a pin of that order
    /// would otherwise go to the other bench, left with no order for it, while the quicker one spent the other pin on
    /// the second order and then lacked one for its own
    /// (OrdersGivenToStations.AFedPartMadeForAnOrderGivenToOneStationGoesThereAndWaitsForIt); and where frames take
    /// two pins and the second order is given to the first bench, the second bench would take pins for a set past
    /// the free orders left
    /// (OrdersGivenToStations.PinsGoToABenchWithoutAnOrderOfItsOwnOnlyForTheFreeOrdersTheOtherBenchWillNotTake).
    bool leavesWorkForNewSet(Station& goal, Symbol partId, Symbol nextProcessId, const Routings& routings) const;
    /// The sets that the parts waiting at the goal, or on their way there, have begun for the process. `counted` is
    /// what is held of the part `countedId` where the caller has counted it already.
    static int begunSets(Station& goal, const PbomNode& node, Symbol countedId = {}, int counted = 0);
    /// Of the sets begun at the goal, those that may serve any order: a set begun with a piece released for an order
    /// given to the goal serves that order alone, and so do the other pieces of that set that wait there.
    int setsForAnyOrder(Station& goal, const PbomNode& node, Symbol processId) const;
    /// The sets begun at the goal with pieces released there for the order, which serve that order alone.
    static int setsKeptForOrder(Station& goal, const PbomNode& node, Symbol processId, int orderIndex);
    /// Whether an open order of the process is given to the goal.
    bool isChargedWithOpenOrder(Station& goal, Symbol processId) const;
    /// Of the open executions that the other goal's begun sets may serve, those that would have been work left at any
    /// goal: orders given to no station. The sets kept for an order serve it before any of the others do.
    double freeOrdersTakenBy(Station& other, const PbomNode& node, Symbol processId, int sets) const;
    std::optional<double> stillToCome(Station& goal, const PbomNode& node, Symbol partId,
                                      const Routings& routings) const;
    /// How many parts of the kind the sets begun at the goal lack; none where the goal is not to be judged.
    std::optional<int> lackingInBegunSets(Station& goal, const PbomNode& node, Symbol partId) const;
    struct LineAccount;
    std::optional<int> lackingInLine(Station& goal, const PbomNode& node, Symbol partId, Symbol sharedId) const;
    std::optional<LineAccount> accountOfLine(Station& goal, const List<Ptr<const PbomNode>>& line,
                                             Symbol sharedId) const;
    /// How many of the part one work of `node` takes; none where it takes no such part.
    static int quantityOf(const PbomNode& node, Symbol partId);
    static int carriedTo(Station& goal, const PbomNode& process, Symbol carried);
    List<Ptr<const PbomNode>> takersInLine(Station& goal, Symbol partId) const;
    static int heldForSet(Station& goal, Symbol partId);
    /// The parts of the kind at the goal, or on their way there, that its lots of the next process count as theirs.
    static double carriedPartsAt(Station& goal, Symbol partId, Symbol nextProcessId);
    /// False only when no goal can take the part whatever its order: every goal is down or full, and none waits on
    /// its calendar. Asks nothing of the order book.
    bool mayAnyGoalReceive(const Routings& routings, Symbol partId) const;
    /// Whether the goal may make the next process for an order, which is scheduled there or not
    /// (BRBOM::IsScheduledOrder).
    static bool mayProduce(Station& goal, Symbol nextProcessId, bool isScheduledOrder);
    GoalFigures measure(Station& goal, Symbol nextProcessId, int required) const;
    bool isSatisfiedCondition(Symbol partId, double now, const Routing& routing) const;
    bool isNextExecuteTargetPart(Station& goal, Symbol partId) const;

    RoutingType _type = RoutingType::Priority;
    int _condition = 0; ///< The tolerance of the averaging policies.
    int _routingChanges = 0;
    SlotMap<Symbol, Routings> _routingTable;
    SlotMap<Symbol, int> _itr;                ///< Round-robin position per next process.
    SlotMap<Symbol, TunnelWait> _tunnelWaits; ///< By next process; a copy starts without.
    int _tunnelWaitRegistrations = 0;
    KeptChoice _kept; ///< A copy starts without.
    ChangeWatch _watch;
    CpnModel& _model;
    RoutingLogic _routingLogic = AverageNumberOfPartRouting;
};

} // namespace quorvik::engine
