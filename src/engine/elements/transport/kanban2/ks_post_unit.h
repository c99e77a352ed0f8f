#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/elements/production/bom/part_array.h"
#include "engine/kernel/cpn_place.h"
#include "engine/model/premise_element.h"

#include <string>
#include <tuple>

namespace quorvik::engine {

class KsController;
class KsKanban;
class Part;
class PbomNode;
class Station;

/// The kanban post of one station in the second kanban design, a small net beside the station's own.
///
/// It takes in the kanbans that arrive at the station, issues production kanbans to the station's work one at a
/// time, releases kanbans for transport once their parts are ready or have been used, and makes the leveling
/// withdrawal kanbans that its schedule calls for. Its element type is that of an agent unit, which it is not.
class KsPostUnit : public PremiseElement
{
public:
    static constexpr int PLACE_INPUTED_PRD_KANBAN = 0;
    static constexpr int PLACE_ISSUED_PRD_KANBAN = 1;
    static constexpr int PLACE_INPUTED_WTH_KANBAN = 2;
    static constexpr int PLACE_OUTPUTED_KANBAN = 3; ///< The kanbans that wait to be carried away.
    static constexpr int PLACE_SINK_KANBAN = 4;     ///< Used-up leveling kanbans leave the model here.

    static constexpr int TRANS_INPUT_KANBAN = 0;
    static constexpr int TRANS_ISSUE_PRD_KANBAN = 1;
    static constexpr int TRANS_OUTPUT_KANBAN = 2;
    static constexpr int TRANS_OUTPUT_LWTH_KANBAN = 3;

    /// So many kanban tokens are made at that time, in seconds from the run's start.
    struct GenerateEvent
    {
        Ptr<KsKanban> Kanban;
        int Count = 0;
        double Time = 0.0;
    };
    using EventList = List<GenerateEvent>;

    KsPostUnit(Symbol id, Symbol name, Symbol outputId, Station& station, Ptr<KsController> controller,
               CpnModel& model);
    /// The copy for a run. The copy of the controller claims it.
    KsPostUnit(const KsPostUnit& source, CpnModel& model, Station& station, EventList events);

    engine::Station& Station() const { return *_station; }
    Symbol StationId() const;
    Ptr<engine::KsController> KsController() const { return _ksController; }
    void SetKsController(Ptr<engine::KsController> controller) { _ksController = controller; }
    Symbol KsControllerId() const;

    CpnPlace& InputedPrdKanbanPlace() const { return PlaceAt(PLACE_INPUTED_PRD_KANBAN); }
    CpnPlace& SelectPrdKanbanPlace() const { return PlaceAt(PLACE_ISSUED_PRD_KANBAN); }
    CpnPlace& InputedWithKanbanPlace() const { return PlaceAt(PLACE_INPUTED_WTH_KANBAN); }
    CpnPlace& WaitTransportKanbanPlace() const { return PlaceAt(PLACE_OUTPUTED_KANBAN); }
    CpnTransition& ReceiveKanbanTransition() const { return TransitionAt(TRANS_INPUT_KANBAN); }

    // ---- Set-up (ks_post_unit.cpp)

    /// The production kanban orders the process at this station; until it comes, the process is not to run.
    void AddRequireOrderProcess(KsKanban& kanban, PbomNode& process);
    /// Reads one row of a leveling schedule: "LEVELING", then entries "day:hour:minute+count".
    void RegisterLwKanbanSchedule(Symbol portId, KsKanban& kanban, const List<std::string>& entries);
    /// Keeps the events in order of time; one at a time already there goes behind the new one.
    void AddGenerateEvent(Ptr<KsKanban> kanban, int count, double time);
    /// Drops the events before `start`, where the run's clock begins: their kanbans were sent for before the run.
    void PassOverEventsBefore(double start);
    const EventList& GenerateEvents() const { return _generateEvents; }
    /// A token of the kanban made at this post: numbered by the model, with this station as the last it was at, and
    /// on the model's list of kanban tokens. It lies nowhere yet.
    Ref<CpnToken> MakeKanbanToken(Symbol kanbanId) const;

    /// By kanban id, the ids of the processes it orders here.
    List<std::pair<Symbol, List<Symbol>>> TargetPrdProcTable() const;
    /// The pending leveling events as (kanban id, count, time).
    List<std::tuple<Symbol, int, double>> GenEventTable() const;

    // ---- Cloning (ks_post_unit.cpp)

    Ptr<KsPostUnit> Clone(CpnModel& model, EventList events) const;
    /// Gives `clone` the processes ordered here, with the kanbans of `controller`.
    void TakeOver(CpnModel& model, KsPostUnit& clone, engine::KsController& controller) const;

    // ---- Guards (ks_post_unit_guards.cpp, and the leveling pair in ks_post_unit.cpp)

    CpnGuardCode ReceiveKanbanGuard(CpnTransition& transition, double now);
    CpnGuardCode SelectPrdKanbanGuard(CpnTransition& transition, double now);
    CpnGuardCode PostSelectPrdKanbanGuard(CpnTransition& transition, double now);
    CpnGuardCode StartWaitTransportGuard(CpnTransition& transition, double now);
    CpnGuardCode PostStartWaitTransportGuard(CpnTransition& transition, double now);
    CpnGuardCode GenerateLWthKanbanGuard(CpnTransition& transition, double now);
    CpnGuardCode PostGenerateLWthKanbanGuard(CpnTransition& transition, double now);

protected:
    const GuardTable& Guards() const override;
    void BuildNet() override;

private:
    void connectToSelectPrdKanbanPlace(std::string_view name, CpnTransition& transition);
    void warnSchedule(std::string_view pattern, Symbol portId, std::string_view entry) const;
    engine::KsController& controller() const { return *_ksController; }

    bool tryGetKanbanTokens(CpnTransition& transition, CpnInpArc& arc);
    bool hasInputPart(const PartList& parts) const;
    /// The first process that the kanban orders here which may run now; none when it has none.
    Ptr<PbomNode> selectableProcess(KsKanban& kanban) const;
    Ptr<const List<Ptr<PbomNode>>> getTargetProcesses(const KsKanban& kanban) const;
    int calcFiringKanbanCount(const KsKanban& kanban, double count) const;
    bool tryAddFiringProductionKanbanTokens(CpnTransition& transition, KsKanban& kanban, const TokenList& tokens);
    bool tryAddFiringWithdrawalKanbanTokens(CpnTransition& transition, KsKanban& kanban, const TokenList& tokens);
    /// An electrical kanban goes straight back to the post at its from-station.
    void routeIfElectrical(const KsKanban& kanban, CpnToken& token) const;

    Ptr<engine::Station> _station;
    Ptr<engine::KsController> _ksController;
    EventList _generateEvents;
    SlotMap<Ptr<KsKanban>, List<Ptr<PbomNode>>> _targetPrdProcTable;
    SlotSet<Symbol> _evalueatedKanbanIds;
};

} // namespace quorvik::engine
