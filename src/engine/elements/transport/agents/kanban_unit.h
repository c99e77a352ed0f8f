#pragma once

#include "base/slot_set.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/kernel/cpn_place.h"

#include <optional>

namespace quorvik::engine {

class AgentDevice;
class Kanban;
class KanbanManager;
class Part;

/// A cell of a kanban system at one of its nodes, of one of five kinds:
///
/// - the production kanban post at the producing station turns a waiting production kanban into an order of its lot;
/// - the store takes in what the producing station makes, releases full lots with their production kanbans, swaps
///   them for the withdrawal kanbans that the carriers bring back, and loads lots and kanbans onto the carriers;
/// - the withdrawal kanban post at a consuming station takes delivered lots in, frees a lot's kanban once the lot is
///   used up, and hands the freed kanbans to the next carrier; at a leveling post the kanbans for the carriers come
///   from a timetable instead, and freed ones leave the model;
/// - the wait unit parks the carriers.
///
/// At a post or the store a carrier is first unloaded and then loaded: a state token passes between two places.
class KanbanUnit : public AgentUnit
{
public:
    /// A leveling post's creation of `Count` kanbans of a product (any product without a name) at `Time`.
    struct GenerateEvent
    {
        Symbol Name;
        int Count = 0;
        double Time = 0.0;
    };

    // The production kanban post
    static constexpr int PLACE_P_KANBAN_UNUSED = 0;
    static constexpr int TRANS_P_KANBAN_RECEIVE = 0;
    static constexpr int TRANS_P_KANBAN_USE = 1;
    // The withdrawal kanban post
    static constexpr int PLACE_W_KANBAN_UNUSED = 0;
    static constexpr int PLACE_W_KANBAN_LOAD_STATUS = 1;
    static constexpr int PLACE_W_KANBAN_UNLOAD_STATUS = 2;
    static constexpr int PLACE_W_KANBAN_USED = 3;
    static constexpr int TRANS_W_KANBAN_UNLOAD = 0;
    static constexpr int TRANS_W_KANBAN_USE = 1;
    static constexpr int TRANS_W_KANBAN_LOAD = 2;
    // The leveling withdrawal kanban post
    static constexpr int PLACE_LW_KANBAN_UNUSED = 0;
    static constexpr int PLACE_LW_KANBAN_LOAD_STATUS = 1;
    static constexpr int PLACE_LW_KANBAN_UNLOAD_STATUS = 2;
    static constexpr int PLACE_LW_KANBAN_USED = 3;
    static constexpr int PLACE_LW_KANBAN_WAIT_LOAD = 4;
    static constexpr int TRANS_LW_KANBAN_UNLOAD = 0;
    static constexpr int TRANS_LW_KANBAN_USE = 1;
    static constexpr int TRANS_LW_KANBAN_LOAD = 2;
    static constexpr int TRANS_LW_KANBAN_GENERATE = 3;
    // The store
    static constexpr int PLACE_STR_PK_BIND = 0;
    static constexpr int PLACE_STR_PK_UNUSED = 1;
    static constexpr int PLACE_STR_PK_USED = 2;
    static constexpr int PLACE_STR_WK_UNUSED = 3;
    static constexpr int PLACE_STR_WK_USED = 4;
    static constexpr int PLACE_STR_PART_BIND = 5;
    static constexpr int PLACE_STR_PART_UNUSED = 6;
    static constexpr int PLACE_STR_PART_USED = 7;
    static constexpr int PLACE_STR_UNLOAD_STATUS = 8;
    static constexpr int PLACE_STR_LOAD_STATUS = 9;
    static constexpr int TRANS_STR_WK_RECEIVE = 0;
    static constexpr int TRANS_STR_PART_RECEIVE = 1;
    static constexpr int TRANS_STR_RELEASE_PK_PART = 2;
    static constexpr int TRANS_STR_USE = 3;
    static constexpr int TRANS_STR_WK_PART_LOAD = 4;

    /// The net is built by `CpnModel::Make` once the object is whole.
    KanbanUnit(Symbol id, Symbol name, Symbol outputId, Symbol unitType, Ptr<engine::Station> owner, AgentNode& node,
               CpnPlace& nodePlace, Ptr<BaseAgent> agent, CpnModel& model);
    KanbanUnit(const KanbanUnit& source, CpnModel& model, AgentNode& node, Ptr<BaseAgent> agent);

    Ptr<AgentUnit> Clone(CpnModel& model, AgentNode& node, Ptr<BaseAgent> agent) const override;

    // Common (kanban_unit.cpp)

    /// Puts `count` kanbans of that name, bound for the process, into one of the unit's places.
    void CreateKanbanInitialStock(CpnPlace& place, Symbol processId, int count, Symbol kanbanName, double time);
    /// Lets the producing station's history know the parts that the store takes from the previous process.
    void RegisterOutputPartIds(Symbol previousProcessId, Symbol processId);
    /// For the store, its parts of that id; 0 for the other kinds.
    int CountParts(Symbol partId = {}) const override;
    /// How often a process could run on the idle parts of the place.
    int CountMinProcExecCount(const CpnPlace& place, const List<Ref<Part>>& parts) const;
    Ptr<CpnTransition> RoutedTo() const { return _routedTo; }
    void SetRoutedTo(Ptr<CpnTransition> transition) { _routedTo = transition; }
    /// Where a store sends the lots of that withdrawal kanban, or a withdrawal post the used kanbans of that name:
    /// a system of several loops joins each loop's own post and store.
    void SetKanbanRoutedTo(Symbol withdrawalKanban, CpnTransition& transition);
    /// The transition joined for the withdrawal kanban, else the one joined last.
    Ptr<CpnTransition> KanbanRoutedTo(Symbol withdrawalKanban) const;
    /// Whether the store sends the lots of that withdrawal kanban; a store joined to no loop sends any.
    bool IsLoadedHere(Symbol withdrawalKanban) const;
    /// Whether the lot of the withdrawal kanban may still come to the store: the plan has work of the process that
    /// makes its parts left, a station that feeds the store is still at one, or the store, with what those stations
    /// hold made, has a whole lot of each of them, counting the pieces not released yet only as far as they fill whole
    /// lots of the production kanban.
    bool MayLotStillCome(Symbol withdrawalKanban) const;
    /// Whether the lot of the withdrawal kanban can never come to the store: it may not, as above, or the works of the
    /// process that makes it that the plan has left can never be done: nothing is left to make the lot from, the
    /// processes before it begin no more works and none is at one, and each part they made for it lies at a store that
    /// keeps it for lots into the process that can never come either. A carrier waits for such a lot as for one that
    /// may still come; the account tells it as short.
    bool IsLotShortForGood(Symbol withdrawalKanban) const;
    /// Absent while nothing is routed.
    Symbol RoutedToTransName() const;
    const std::optional<SlotSet<Symbol>>& PkanbanList() const { return _pkanbanList; }
    const std::optional<SlotMap<Symbol, int>>& ProductionOrders() const { return _productionOrders; }
    const std::optional<List<GenerateEvent>>& GenerateEvents() const { return _generateEvents; }

    Ptr<CpnPlace> PkpUnusedKanbanPlace() const { return Places()[PLACE_P_KANBAN_UNUSED]; }
    Ptr<CpnTransition> PkpReceivePkTransition() const { return Transitions()[TRANS_P_KANBAN_RECEIVE]; }
    Ptr<CpnTransition> PkpUsePkanbanTransition() const { return Transitions()[TRANS_P_KANBAN_USE]; }
    Ptr<CpnPlace> WkpUnusedKanbanPlace() const { return Places()[PLACE_W_KANBAN_UNUSED]; }
    Ptr<CpnPlace> WkpUsedKanbanPlace() const { return Places()[PLACE_W_KANBAN_USED]; }
    Ptr<CpnTransition> WkpUnloadWkTransition() const { return Transitions()[TRANS_W_KANBAN_UNLOAD]; }
    Ptr<CpnPlace> LwkpWaitLoadKanbanPlace() const { return Places()[PLACE_LW_KANBAN_WAIT_LOAD]; }
    Ptr<CpnTransition> LwkpUnloadWkTransition() const { return Transitions()[TRANS_LW_KANBAN_UNLOAD]; }
    Ptr<CpnPlace> StoreBindedPkanbanPlace() const { return Places()[PLACE_STR_PK_BIND]; }
    Ptr<CpnPlace> StoreIssuedPkanbanPlace() const { return Places()[PLACE_STR_PK_USED]; }
    Ptr<CpnPlace> StoreUnusedWkanbanPlace() const { return Places()[PLACE_STR_WK_UNUSED]; }
    Ptr<CpnPlace> StoreUsedWkanbanPlace() const { return Places()[PLACE_STR_WK_USED]; }
    Ptr<CpnPlace> StoreBindedPartPlace() const { return Places()[PLACE_STR_PART_BIND]; }
    Ptr<CpnPlace> StoreUnusedPartPlace() const { return Places()[PLACE_STR_PART_UNUSED]; }
    Ptr<CpnPlace> StoreUsedPartPlace() const { return Places()[PLACE_STR_PART_USED]; }
    Ptr<CpnTransition> StoreUnloadWkTransition() const { return Transitions()[TRANS_STR_WK_RECEIVE]; }
    Ptr<CpnTransition> StoreReceivePartTransition() const { return Transitions()[TRANS_STR_PART_RECEIVE]; }

    // The production kanban post (kanban_unit_production_post.cpp)

    bool HasEnableProductionOrder(Symbol processId) const;
    /// A work on the process is done, making `made` units of it: its order counts down by them, and goes at nothing
    /// left. A work is one unit but where orders go in batches, when it is the order's whole batch, which may make
    /// more than the order asks: the units over count towards the orders of the kanbans that come next.
    void UpdateProductionOrder(Symbol processId, int made = 1);
    CpnGuardCode PkpReceivePkanbanGuard(CpnTransition& transition, double time);
    CpnGuardCode PkpUseProductionKanbanGuard(CpnTransition& transition, double time);

    // The withdrawal and leveling posts (kanban_unit_withdrawal_posts.cpp)

    CpnGuardCode WkpUnloadWkanbanAndPartGuard(CpnTransition& transition, double time);
    CpnGuardCode WkpPostUnloadWkanbanAndPartGuard(CpnTransition& transition, double time);
    CpnGuardCode WkpUseWithdrawalKanbanGuard(CpnTransition& transition, double time);
    CpnGuardCode WkpLoadWkanbanGuard(CpnTransition& transition, double time);
    CpnGuardCode WkpPostLoadWkanbanGuard(CpnTransition& transition, double time);
    /// Enters a creation of kanbans in the timetable, before any of the same time.
    void RegisterLwKanbanSchedule(double time, Symbol name, int count);
    Ptr<const GenerateEvent> GetNextGenerateLwKanbanEvent() const;
    bool HasCurrentTimeEvent(double time) const;
    void WaitGenerateTokenEventTime(CpnTransition& transition);
    /// Whether the event creates kanbans for the process: it names no product, or the process's.
    bool IsTargetProcessId(const GenerateEvent& event, Symbol processId) const;
    CpnGuardCode LwkpGenerateWkanbanGuard(CpnTransition& transition, double time);

    // The store (kanban_unit_store.cpp)

    /// The fewest tokens that any of the kanbans has in the place; 0 when one has none.
    static int GetMinimumKanbanTokenCount(const CpnPlace& place, const SlotSet<Ptr<Kanban>>& kanbans);
    /// How many full lots of the kanban the place's idle stock holds, at most `limit`, with the pieces that the
    /// batches released before brought beyond their lots.
    int CalculateReleaseKanbanCount(Symbol kanbanName, int limit, const CpnPlace& place) const;
    /// How many withdrawal kanbans of that name the place's stock covers, at most `limit` (below 0: no limit), with
    /// the pieces that the batches exchanged before took beyond their lots.
    int CountEnableWithdrawalKanban(Symbol kanbanName, int limit, const CpnPlace& place) const;
    /// How many production kanbans `count` withdrawal kanbans stand for.
    int CountEnableProductionKanban(Symbol kanbanName, int count) const;
    /// Whether released stock may lie without a production kanban attached: the kanbans that an exchange gives back
    /// are rounded up where a withdrawal lot is no whole number of production lots, and go back ahead of the pieces of
    /// their last lot, which are exchanged all the same; where orders go in batches a batch gives back the kanbans of
    /// the lots it takes whole.
    int owedProductionKanbans(Symbol name, int count) const;
    /// The production kanbans attached to released stock beyond those that the idle pieces left in `released` still
    /// need, once an exchange has taken its parts: where orders go in batches a batch leaves whole, with the pieces
    /// of every lot it was released with, and the pieces of a lot that are left keep its kanban.
    int countStrandedProductionKanbans(const SlotSet<Ptr<Kanban>>& linked, const CpnPlace& attached,
                                       const CpnPlace& released) const;
    CpnGuardCode StrReceiveWkanbanGuard(CpnTransition& transition, double time);
    CpnGuardCode StrPostReceiveWkanbanGuard(CpnTransition& transition, double time);
    CpnGuardCode StrReceivePartGuard(CpnTransition& transition, double time);
    CpnGuardCode StrReleasePkanbanAndPartGuard(CpnTransition& transition, double time);
    CpnGuardCode StrExchangeKanbanGuard(CpnTransition& transition, double time);
    CpnGuardCode StrLoadWkanbanAndPartGuard(CpnTransition& transition, double time);
    CpnGuardCode StrPostLoadWkanbanAndPartGuard(CpnTransition& transition, double time);

protected:
    const GuardTable& Guards() const override;
    void BuildNet() override;

private:
    void createProductionKanbanPostCpnElement();
    void createWithdrawalKanbanPostCpnElement(CpnPlace& nodePlace);
    void createLevelingWithdrawalKanbanPostCpnElement(CpnPlace& nodePlace);
    /// The net the two withdrawal posts share; a leveling post adds its timetable's place and transition.
    void createWithdrawalPostNet(CpnPlace& nodePlace, bool isLeveling);
    void createStoreKanbanCpnElement(CpnPlace& nodePlace);
    /// The control arcs that let the use transition look again whenever a work unit gets ready.
    void addWorkUnitControlArcs();
    void addStateToken(CpnPlace& place);
    /// The use step of the production and withdrawal posts: while the transition rests, each kanban name waiting in
    /// its first input is offered with its tokens to `pass`, which moves on along the first output those it frees and
    /// answers whether it did; the firing starts once any did. The posts differ in which kanbans they free.
    CpnGuardCode
    useWaitingKanbans(CpnTransition& transition, double time,
                      const std::function<bool(Symbol name, TokenList& tokens, CpnInpArc& from, CpnOutArc& to)>& pass);

    KanbanManager& manager() const;
    engine::Station& station() const;
    /// The carrier whose token stands first on the node; none while the node is empty.
    Ptr<AgentDevice> vehicleAtNode(const CpnPlace& nodePlace) const;
    /// A kanban token bound for the process, numbered and listed by the model.
    Ref<CpnToken> createKanbanToken(Symbol kanbanName, Symbol processId, CpnPlace& place, double time);
    /// Idle pieces of the part in the place's container, per batch where orders are processed in batches.
    int countIdleParts(const CpnPlace& place, Symbol partId) const;
    /// Chooses the first parts of that id in `from` that are not moving, until `quantity` pieces are covered; the
    /// pieces chosen.
    template <class Choose>
    int takeParts(const CpnPlace& from, Symbol partId, int quantity, Choose choose) const;
    /// By kanban and part, the pieces that the batches taken at one of the store's steps brought beyond the lots they
    /// were taken for; a part with none over has no entry, so that it is empty once none are.
    class PiecesAhead
    {
    public:
        bool IsEmpty() const { return _pieces.IsEmpty(); }
        int Of(Symbol kanbanName, Symbol partId) const;
        void Set(Symbol kanbanName, Symbol partId, int pieces);

    private:
        SlotMap<Symbol, SlotMap<Symbol, int>> _pieces;
    };
    /// Chooses the part's pieces of `lots` lots of the kanban, as `takeParts` does, less the pieces ahead of them,
    /// and keeps what the batches chosen bring beyond them as the pieces ahead of the next lots.
    template <class Choose>
    void takeLots(PiecesAhead& ahead, const CpnPlace& from, Symbol kanbanName, const Part& part, int lots,
                  Choose choose);
    /// Whether the carrier loading at the store, with the lots of `loadingNow` going on board, waits there for the
    /// lot of another kanban it is still to fetch here: with nothing on board and no kanban of another store it waits
    /// for any; else for a lot of parts that it carries already or that the store holds, unless the lot can fill only
    /// with the parts that a kanban on board fetches, which the carrier would never bring while it waits. A lot that
    /// can never come it waits for only with nothing else to do: no parts and no kanban for another store on board, no
    /// used kanban waiting at a post and no lot exchanged at another store for a kanban that it is to fetch there.
    bool keepsLoadTurn(const AgentDevice& vehicle, const SlotSet<Symbol>& loadingNow) const;
    /// Whether the lot of the withdrawal kanban can fill only once the carrier brings a kanban on board back to its
    /// store: a kanban of a loop into the process that makes the lot, while nothing is left to make it from.
    bool waitsForKanbanOnBoard(const AgentDevice& vehicle, Symbol withdrawalKanban) const;
    /// Whether nothing is left to make the lot of the withdrawal kanban from: the stations making it neither work the
    /// process nor hold parts for it or of the lot, no carrier brings them parts for it and the store holds no whole
    /// lot.
    bool isLotStarved(Symbol withdrawalKanban) const;
    /// Whether the store, with what the stations that feed it hold made, has a whole lot of the withdrawal kanban,
    /// counting the pieces not released yet only as far as they fill whole lots of the production kanban.
    bool holdsLot(Symbol withdrawalKanban, const List<Ptr<engine::Station>>& producers) const;
    /// The stations whose routed parts the store takes in.
    List<Ptr<engine::Station>> producers() const;
    /// The places of the system's withdrawal posts where used kanbans wait for a carrier.
    List<Ptr<CpnPlace>> kanbansToFetchPlaces() const;
    /// The system's kanban stores but this one that load a kanban the carrier is still to fetch.
    List<Ptr<KanbanUnit>> otherStoresToFetchAt(const AgentDevice& vehicle) const;

    Ptr<CpnTransition> _routedTo;
    SlotMap<Symbol, Ptr<CpnTransition>> _kanbanRoutes;
    std::optional<SlotSet<Symbol>> _pkanbanList;
    std::optional<SlotMap<Symbol, int>> _productionOrders;
    /// For each process of an open order, the kanbans whose lots the order makes: one of each loop out of it.
    SlotMap<Symbol, SlotSet<Symbol>> _orderingKanbans;
    std::optional<List<GenerateEvent>> _generateEvents;
    /// For each process, the units that works made beyond the orders of the kanbans that came so far.
    SlotMap<Symbol, int> _madeAhead;
    /// Where orders go in batches a batch goes whole, and may bring more pieces than the lots it is released,
    /// exchanged or loaded for: the pieces over go towards the next lots there (`takeLots`).
    PiecesAhead _releasedAhead;
    PiecesAhead _exchangedAhead;
    /// The pieces exchanged so far for each withdrawal kanban, which tell the production kanbans they owe.
    SlotMap<Symbol, int> _piecesExchanged;
    PiecesAhead _loadedAhead;
    Ptr<CpnPlace> _nodePlace; ///< Only for building the net.
};

} // namespace quorvik::engine
