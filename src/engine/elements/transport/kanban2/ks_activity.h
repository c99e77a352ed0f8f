#pragma once

#include "engine/elements/transport/dispatch/activity.h"

#include <optional>

namespace quorvik::engine {

class CpnPlace;
class KsKanban;

/// A transport of the second kanban design, which moves parts only on a kanban's order.
///
/// It is made in place of a plain transport when the first device assigned to it is a kanban worker, and belongs to
/// that worker's controller. When it serves kanbans, it may start only while a kanban waits at the post of its load
/// station, it charges the worker with the parts bound to that kanban, and it carries one kanban's batch. When it
/// serves none, it is a plain transport.
class KsActivity final : public Activity
{
public:
    KsActivity(Symbol id, Symbol layoutId, Symbol previousProcessId, Symbol postProcessId, Symbol maintenanceId,
               Commands commands, Ref<Assignment> assignment, const List<std::string>& startItems,
               const List<std::string>& selectionItems, engine::FinishMode finishMode, KsController& controller,
               CpnModel& model);
    /// The copy of `source` for a run, with the copy of its controller.
    KsActivity(const KsActivity& source, CpnModel& model, KsController& controller);

    Ref<Activity> Clone(CpnModel& model, const KsControllerMap& controllers) const override;

    engine::KsController& KsController() const { return *_ksController; }
    Symbol KsControllerId() const;
    /// None when the transport serves no kanban.
    const std::optional<List<Ptr<KsKanban>>>& KsKanbans() const { return _ksKanbans; }
    bool ServesKanbans() const { return _ksKanbans.has_value(); }
    List<Symbol> KsKanbanIds() const;

    bool IsEnableTransfer(double now) override;
    void SelectChargeParts(int commandIndex, List<Ref<CpnToken>>& parts) override;
    void ConnectToCommands(DeviceCommand& command, DeviceConnections& connected) override;

    /// The kanban to charge a worker with next: the first of a target kanban in the place that has parts bound to it
    /// and is not yet on its way, for no other worker is charged with it then.
    Ptr<CpnToken> GetTransportTargetKanbanToken(Ptr<CpnPlace> place, Ptr<Station> station) const;
    /// The kanban that a worker charged with these parts comes to load: the one they are bound to.
    Ptr<CpnToken> GetLoadTargetKanbanToken(Ptr<CpnPlace> place, const List<Ref<CpnToken>>& loadTargets) const;

private:
    void convertLoadPartCountByKabnan();
    bool hasWaitingKanban() const;

    Ptr<engine::KsController> _ksController;
    std::optional<List<Ptr<KsKanban>>> _ksKanbans;
};

} // namespace quorvik::engine
