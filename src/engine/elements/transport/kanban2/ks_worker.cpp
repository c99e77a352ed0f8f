#include "engine/elements/transport/kanban2/ks_worker.h"

#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/kanban2/ks_controller.h"
#include "engine/elements/transport/kanban2/ks_post_unit.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"

#include <fmt/format.h>

namespace quorvik::engine {

KsWorker::KsWorker(Symbol id, Symbol name, Symbol outputId, double width, double length, double speed,
                   Ptr<engine::AgentInfo> agentInfo, engine::KsController& controller, CpnModel& model)
    : Worker(id, name, outputId, width, length, speed, agentInfo, model), _ksController(controller)
{
}

KsWorker::KsWorker(const KsWorker& source, CpnModel& model, Ptr<engine::AgentInfo> agentInfo, CpnToken& deviceToken,
                   engine::KsController& controller)
    : Worker(source, model, agentInfo, deviceToken), _ksController(controller)
{
}

/// Unlike a plain worker's copy, the device token keeps the place where the template put it.
Ptr<KsWorker> KsWorker::Clone(CpnModel& model, engine::KsController& controller, Ptr<engine::AgentInfo> agentInfo,
                              CpnToken& deviceToken) const
{
    return model.Make<KsWorker>(*this, model, agentInfo, deviceToken, controller);
}

Symbol KsWorker::KsControllerId() const
{
    return _ksController ? _ksController->Id() : Symbol();
}

void KsWorker::BuildNet()
{
    createCpnElements(ElementType::Worker);
    InitializeParam();
}

/// The device's net, whose parts places hold any number, and the two places of the kanban with their arcs.
void KsWorker::createCpnElements(ElementType type)
{
    createCommonNet(UNBOUNDED);
    AddPlace(_loc, 1);
    AddPlace(_loc, 1);
    AddInputArc(12, PlaceAt(PLACE_HOLD_KANBAN), TransitionAt(TRANS_UNLOAD));
    AddInputArc(13, PlaceAt(PLACE_UNHOLD_KANBAN), TransitionAt(TRANS_FIN_UNLOAD));
    AddOutputArc(19, TransitionAt(TRANS_LOAD), PlaceAt(PLACE_HOLD_KANBAN));
    AddOutputArc(20, TransitionAt(TRANS_UNLOAD), PlaceAt(PLACE_UNHOLD_KANBAN));
    // The worker finishes unloading only once the station has its parts and the post its kanban.
    AddControlArc(NetName(".ctrlarc.0"), PlaceAt(PLACE_UNHOLD), TransitionAt(TRANS_FIN_UNLOAD));
    AddControlArc(NetName(".ctrlarc.1"), PlaceAt(PLACE_UNHOLD_KANBAN), TransitionAt(TRANS_FIN_UNLOAD));
    createTokens(type);
}

/// At a station with a post, the worker takes kanbans from where they wait and hands them to the post.
void KsWorker::connectLoadStation(Station& station)
{
    Device::connectLoadStation(station);
    const Ptr<KsPostUnit> postUnit = _ksController->GetKsPostUnit(&station);
    if (!postUnit)
        return;
    CpnModel& model = Model();
    model.CreateInputArc(Symbol(fmt::format("{}.{}.outarc.Kanban", station.Id(), Id())), TransitionAt(TRANS_LOAD),
                         postUnit->WaitTransportKanbanPlace());
    model.CreateInputArc(Symbol(fmt::format("{}.{}.inarc.Kanban", Id(), station.Id())),
                         postUnit->ReceiveKanbanTransition(), UnholdKanbanPlace());
}

} // namespace quorvik::engine
