#pragma once

#include "engine/elements/transport/devices/worker.h"

namespace quorvik::engine {

class KsActivity;
class KsController;

/// The worker of the second kanban design, who carries a kanban together with the parts bound to it.
///
/// Its net is a worker's with two places more, for the kanban in hand and the one put down. At a station with a
/// post it takes kanbans from the post's waiting place and hands them to the post's receiving transition. For a
/// command of a transport that serves no kanban it loads and unloads as any worker.
class KsWorker final : public Worker
{
public:
    static constexpr int PLACE_HOLD_KANBAN = 13;
    static constexpr int PLACE_UNHOLD_KANBAN = 14; ///< Put down, until the post there takes it.

    KsWorker(Symbol id, Symbol name, Symbol outputId, double width, double length, double speed,
             Ptr<engine::AgentInfo> agentInfo, KsController& controller, CpnModel& model);
    KsWorker(const KsWorker& source, CpnModel& model, Ptr<engine::AgentInfo> agentInfo, CpnToken& deviceToken,
             KsController& controller);

    /// `controller` is the copy of this worker's controller in `model`.
    Ptr<KsWorker> Clone(CpnModel& model, KsController& controller, Ptr<engine::AgentInfo> agentInfo,
                        CpnToken& deviceToken) const;

    engine::KsController& KsController() const { return *_ksController; }
    Symbol KsControllerId() const;
    CpnPlace& UnholdKanbanPlace() const { return PlaceAt(PLACE_UNHOLD_KANBAN); }

    CpnGuardCode LoadGuard(CpnTransition& transition, double now) override;
    CpnGuardCode PostLoadGuard(CpnTransition& transition, double now) override;
    CpnGuardCode UnloadGuard(CpnTransition& transition, double now) override;
    CpnGuardCode PostUnloadGuard(CpnTransition& transition, double now) override;
    CpnGuardCode FinishUnloadGuard(CpnTransition& transition, double now) override;
    CpnGuardCode PostFinishUnloadGuard(CpnTransition& transition, double now) override;

protected:
    void BuildNet() override;
    void createCpnElements(ElementType type) override;
    void connectLoadStation(Station& station) override;

private:
    /// The transport of the command in hand when it serves kanbans; none otherwise.
    Ptr<KsActivity> kanbanActivity() const;
    static Ptr<CpnInpArc> selectInputArc(const List<Ptr<CpnInpArc>>& arcs, Ptr<const CpnPlace> place);

    Ptr<engine::KsController> _ksController;
};

} // namespace quorvik::engine
