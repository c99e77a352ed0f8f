#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/elements/transport/agents/passed_over_parts.h"
#include "engine/kernel/change_watch.h"
#include "engine/kernel/queue_list.h"
#include "engine/model/premise_element.h"

#include <array>
#include <cstdint>
#include <optional>

namespace quorvik::engine {

struct CpnWaitRecord;
class PartInfo;
class PbomNode;
class PrdInstruction;
class Routing;
class RoutingControl;
struct RequirementInfo;
class Station;

/// Carries every part that no device or agent fetches: it takes the part from its station at once, keeps it for the
/// move time of its routing and hands it to the goal station. A model has one tunnel, of unlimited capacity.
class TransportTunnel : public PremiseElement
{
public:
    static constexpr int PLACE_MOVING = 0;
    static constexpr int PLACE_ARRIVED = 1;

    static constexpr int TRANS_STARTMOVE = 0;
    static constexpr int TRANS_ENDMOVE = 1;

    TransportTunnel(Symbol id, Symbol name, CpnModel& model);
    /// Parts under way are not carried over.
    TransportTunnel(const TransportTunnel& source, CpnModel& model);

    TransportTunnel& Clone(CpnModel& model) const;

    Ptr<CpnTransition> StartMovingTransition() const { return Transitions()[TRANS_STARTMOVE]; }
    Ptr<CpnPlace> ArrivedPlace() const { return Places()[PLACE_ARRIVED]; }

    /// Lets parts enter from a station's routed place. Connecting it again changes nothing.
    void ConnectInputArc(CpnPlace& routedPlace);
    /// Lets parts leave through a station's receive transition. Connecting it again changes nothing.
    void ConnectOutputArc(CpnTransition& receive);

    CpnGuardCode StartMovingGuard(CpnTransition& transition, double now);
    CpnGuardCode PostStartMovingGuard(CpnTransition& transition, double now);
    CpnGuardCode EndMovingGuard(CpnTransition& transition, double now);

    /// Has the dispatcher look again at the stations that parts have just left.
    void SetToTargetStationActivity();

    /// Moves the parts under way to where they are at `time`. Sets `changed` when one has moved, and never clears it.
    void EvaluatePart(double time, bool& changed);

protected:
    const GuardTable& Guards() const override;
    void BuildNet() override;

private:
    /// A part under way.
    struct Trip
    {
        Ref<CpnToken> Token;
        double ArrivalTime = 0.0;
        double MoveUnitX = 0.0;
        double MoveUnitY = 0.0;
    };

    /// What the way out of a station rests on for parts of one kind and hop: the routing control and the routings
    /// filed for the hop, the order book's entry for the transport, and whether the station knows other hops for the
    /// part. The station's tables and the order book's processes stay as they are once the net is built; the routings
    /// hold while their control counts no change, and the entry while its process counts none.
    struct HeldRoute
    {
        Symbol PartId;
        Symbol PreProcess;
        Symbol PostProcess;
        Ptr<RoutingControl> Control;
        Ptr<const List<Ref<Routing>>> Routings;
        int RoutingChanges = 0;
        Ptr<PbomNode> Receiver; ///< The next process.
        int ReceiverChanges = 0;
        Ptr<const RequirementInfo> Transport;
        bool HasOtherHop = true;
    };

    /// What a pass over a place that let no part go rested on, when it looked at one part alone, which every goal
    /// refused before the order book was asked, with its wait at the goals standing. While every part walked is as it
    /// was, the routings and the order book's entry for its hop are the same, its order is no lot, each goal counts
    /// no change (ReceptionChanges) and the wait has not moved, a pass over the place, before a start or after it,
    /// would again let no part go and change nothing; so it is left out. Before a start, a goal that has counted
    /// changes, but none of its units going out of order or coming back, is asked again only whether it would take
    /// the part, as the pass asks first: while it would not, the pass would end as it did, and is left out too.
    struct HeldPlace
    {
        static constexpr int MAX_WALKED = 2;
        static constexpr int MAX_GOALS = 2;
        static constexpr int MAX_LINKS = 4;

        /// A part that the pass walked, with what it read of it.
        struct Walked
        {
            Ptr<const CpnToken> Token;
            Ptr<const PartInfo> Part;
            Symbol Name;
            Symbol PreProcess;
            Symbol PostProcess;
            int OrderIndex = -1;
            bool IsMoving = false;
        };
        struct GoalChanges
        {
            Ptr<Station> Goal;
            std::uint64_t Changes = 0;
            std::uint64_t UnitOrderChanges = 0;
        };
        struct Link
        {
            Ptr<CpnTransition> Notifier;
            int Releases = 0;
        };

        // What is read first and most often comes first.
        bool IsKnown = false;
        std::int8_t WalkedCount = 0;
        std::int8_t GoalCount = 0;
        std::int8_t LinkCount = 0;
        int TokenCount = -1; ///< The parts in the place when the pass walked them all; -1 when it stopped early.
        int KindCount = 0;   ///< The part ids in the place.
        int RoutingChanges = 0;
        int ReceiverChanges = 0;
        int WaitRegistrations = 0; ///< Of the routing control.
        Ptr<RoutingControl> Control;
        Ptr<PbomNode> Receiver;
        Ptr<const RequirementInfo> Transport; ///< An entry of the receiver's.
        Ptr<const PrdInstruction> Order;      ///< The orders stay in their places in the book throughout a run.
        Symbol LookedName;                    ///< The kind of the part looked at, which moved goals are asked about.
        Symbol LookedNext;                    ///< Its next process, for which it waits at the goals.
        std::array<GoalChanges, MAX_GOALS> Goals;
        std::array<Link, MAX_LINKS> Links;
        std::array<Walked, MAX_WALKED> Parts;
    };

    /// A target arc with the slot of its place's record. The flag of the slot is set while the place is known to let
    /// no part go, without a look at anything that it rests on: every change of that clears it.
    struct HeldWalk
    {
        Ptr<CpnInpArc> Arc;
        int Slot = -1;
        int SetSlot = -1; ///< The arc's place in the walk of the set.
    };

    /// What is kept for a place that parts leave.
    struct PlaceRecord
    {
        HeldPlace Held;
        HeldRoute Route; ///< For the last part looked at.
    };

    void connect(CpnPlace& place, CpnTransition& transition);

    // Which parts leave a station now, and for where

    /// Whether some part of the arc's place can leave now. Binds nothing, but may have the transition woken later.
    bool hasEnableStartMovingParts(CpnTransition& transition, const HeldWalk& step, double now);
    /// The slot of the record of the arc's place, made on first use.
    int slotOf(const CpnInpArc& arc);
    /// The target arcs of the transition in the order of the set, each with the slot of its place's record. The set
    /// changes by the arcs that the kernel adds, which the transition lists, and those that the tunnel takes out,
    /// which it takes out of the walk too; the walk is made afresh when the count of arcs or of additions says that
    /// anything else has happened.
    const List<HeldWalk>& heldWalk(CpnTransition& transition);
    /// Puts the arcs that the kernel has added in their places; false when the walk has to be made afresh.
    bool addToWalk(const SlotSet<Ptr<CpnInpArc>>& arcs, const List<Ptr<CpnInpArc>>& added);
    void remakeWalk(CpnTransition& transition);
    /// Sets the flag of a record that isStillHeld has just found true, and has everything that the record rests on
    /// clear it at its next change.
    void watchHeldPlace(int slot, const CpnPlace& place);
    /// Clears every flag when an order has become a lot order since the last look.
    void noteLotChanges();
    /// Whether the start of a move would find at once, with nothing to bring up to date, that every station of the
    /// walk keeps its parts: no order has become a lot order, no arc has come or gone since the walk was made, and
    /// every step is flagged. On a line most asks end here.
    bool isKnownToKeepEveryPart(const CpnTransition& transition) const;
    const HeldRoute& heldRoute(HeldRoute& route, const Station& station, const CpnToken& token);
    /// Whether the place is known to let no part go, with nothing to change in looking at it. With `asksGoals`, a goal
    /// that has counted changes is asked again whether it would take the part, and its count kept when not.
    bool isStillHeld(PlaceRecord& record, const CpnPlace& place, bool asksGoals) const;
    /// Whether the parts walked, the routings, the order book's entry and the order are as the pass found them.
    static bool restsAsItWas(const HeldPlace& held, const CpnPlace& place);
    static bool haveGoalsMoved(const HeldPlace& held);
    /// Whether the wait that the pass registered at the goals stands as it was made, and nothing else has registered
    /// at the routing control since.
    static bool doesWaitStand(const HeldPlace& held);
    /// Whether every goal that has counted changes, none of its units going out of order or coming back, would still
    /// refuse the part; the counts are kept when so.
    static bool doGoalsStillRefuse(HeldPlace& held);
    /// Before a start, for a record that isStillHeld has just found not to stand: where it no longer stands only
    /// because the wait at the goals has moved (one of them has let the waiter go, or another wait has been
    /// registered at the control), and every goal still refuses the part, the pass would do nothing but register the
    /// wait again as its routing does, and keep the record with the wait's new links. That is done, and the pass left
    /// out: true when the record is kept, false when the wait cannot be kept. None where the pass must be made.
    std::optional<bool> waitsAgainWhileHeld(PlaceRecord& record, const CpnPlace& place, CpnTransition& transition,
                                            double now);
    /// Keeps what a pass over the place that let no part go rested on, if it can be kept. The pass walked the first
    /// `walked` parts, and every part when `walkedAll`; it looked at the one at `looked`, and passed over the others.
    /// `wait` is the record of the wait that the refusal of that part registered, if it stands.
    void keepHeldPlace(PlaceRecord& record, const CpnPlace& place, int walked, int looked, bool walkedAll,
                       Ptr<const CpnWaitRecord> wait);
    static bool isUnchanged(const HeldPlace::Walked& walked, const CpnToken& token);
    /// Whether every goal of the part's hop refuses it before the order book is asked, with the wait registered as
    /// the station's routing would have it; when not, nothing has been done, and `receiving` is set to the routings
    /// where the transport is open and some goal may receive the part; when it is, `wait` is the record of the wait if
    /// it stands.
    static bool isRefusedEverywhere(const HeldRoute& route, CpnTransition& transition, const CpnToken& token,
                                    double now, Ptr<const List<Ref<Routing>>>& receiving,
                                    Ptr<const CpnWaitRecord>& wait);
    /// Sends off the parts of the arc's place that have somewhere to go; the arc is dropped when none stayed.
    void selectEnableStartMovingParts(CpnTransition& transition, const HeldWalk& step, CpnOutArc& outArc, double now);
    /// The route on which the part leaves `from`, with the part handed to its goal and counted; none when it stays.
    Ptr<Routing> selectTransportActivity(CpnToken& token, double now, Station& from);
    /// Has the transition asked again when a routing condition for the part can next hold.
    void waitSatisfyRoutingCondition(CpnTransition& transition, const CpnToken& token, Station& from, double now);
    bool isEnabledTransportLotOfPart(Symbol partName, int orderIndex) const;
    void beginPass();
    bool isSkipped(const CpnToken& token) const;
    bool hasTriedEveryPart(const CpnPlace& place) const;
    bool tryHoldBackScheduledLot(const CpnToken& token);
    void recordTargetStation(CpnToken& token, Station& goal, int orderIndexBefore);
    void depart(const Ref<CpnToken>& token, Station& from, const Routing& routing, double now);

    // The parts under way

    static double calculateArriveTime(const CpnToken& token, const Routing& routing);
    /// Where a part arriving then goes among those under way: in front of the first equal arrival that the search
    /// meets, which is not always the first of them.
    int binarySearch(double arrivalTime) const;
    /// Drops the arcs whose places the last start has emptied.
    void updateTargetArcs(SlotSet<Ptr<CpnInpArc>>& arcs);

    double _evaluatedTime = 0.0;          ///< The positions of the parts are those of this time.
    SlotSet<Ptr<Station>> _reservePlaces; ///< The stations that parts leave in the current firing.
    List<Ptr<CpnInpArc>> _removeInpArcs;
    QueueList<Trip> _movingTokens; ///< By arrival time.

    // What one pass over a station's parts need not ask again.
    SlotSet<Symbol> _disableParts;
    LotsPassedOver _disableLotsOfParts;
    // A copy starts without records.
    SlotMap<Ptr<const CpnInpArc>, int> _arcSlots;
    List<PlaceRecord> _records; ///< By slot.
    List<HeldWalk> _walk;
    int _walkAdditions = -1; ///< Of the start transition when the walk was made.
    /// Whether a record is known to stand, by slot. Only the slots of the walk's steps are set: a step's arc leaves the
    /// walk with its flag cleared, and comes back only with a part put into its place, which would clear it anyway.
    ChangeFlags _heldFlags;
    int _lotChanges = -1; ///< Of the plan, when the flags were last checked.
};

} // namespace quorvik::engine
