// A hosted agent's sub-net, and its links to the stations where it loads and unloads.
#include "engine/plugins/host/base_plug_in_agent.h"

#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_model.h"
#include "engine/kernel/cpn_token.h"

namespace quorvik::engine {
namespace {

// Action selection and execution go after everything else at an instant, the working hours before.
constexpr int LAST_LANE = 4;

} // namespace

void BasePlugInAgent::createNorvaneNetwork()
{
    CpnTransition& select = AddTransition("StartActionGuard");
    CpnTransition& execute = AddTransition("ExecuteActionGuard");
    CpnTransition& end = AddTransition("EndActionGuard");
    CpnTransition& load = AddTransition("LoadingGuard", "PostLoadingGuard");
    CpnTransition& unload = AddTransition("UnloadingGuard", "PostUnloadingGuard");
    CpnTransition& startOperation = AddTransition("StartOperationGuard");
    CpnTransition& endOperation = AddTransition("EndOperationGuard");
    CpnTransition& startCollaboration = AddTransition("StartCollaborativeWorkGuard");
    CpnTransition& endCollaboration = AddTransition("EndCollaborativeWorkGuard");

    const Ref<CpnLocation> location = MakeRef<CpnLocation>(0.0, 0.0);
    CpnPlace& idling = AddPlace(location, 1);
    CpnPlace& selected = AddPlace(location, 1);
    CpnPlace& executing = AddPlace(location);
    CpnPlace& loaded = AddPlace(location);
    CpnPlace& unloaded = AddPlace(location);
    CpnPlace& shiftIn = AddPlace(location);
    CpnPlace& shiftOut = AddPlace(location);
    CpnPlace& waitCollaboration = AddPlace(location);

    AddOutputArc(0, select, selected);
    AddOutputArc(1, execute, executing);
    AddOutputArc(2, execute, idling);
    AddOutputArc(3, end, idling);
    AddOutputArc(4, load, loaded);
    AddOutputArc(5, unload, unloaded);
    AddOutputArc(6, startOperation, shiftIn);
    AddOutputArc(7, endOperation, shiftOut);
    AddOutputArc(8, startCollaboration, waitCollaboration);
    AddInputArc(0, idling, select);
    AddInputArc(1, selected, execute);
    AddInputArc(2, executing, end);
    AddInputArc(3, loaded, unload);
    AddInputArc(4, shiftIn, endOperation);
    AddInputArc(5, shiftOut, startOperation);
    AddInputArc(6, waitCollaboration, endCollaboration);

    // Arcs whose tokens no guard takes: the transition is only asked again when the place changes.
    AddInputArc(NetName(".inarc.9.ctrl"), shiftIn, select);
    AddInputArc(NetName(".inarc.10.ctrl"), shiftIn, execute);
    AddInputArc(NetName(".inarc.11.ctrl"), shiftIn, load);
    AddInputArc(NetName(".inarc.12.ctrl"), shiftIn, unload);
    AddInputArc(NetName(".inarc.13.ctrl"), selected, load);
    AddInputArc(NetName(".inarc.14.ctrl"), selected, unload);

    const int serial = Model().NextTokenCount();
    idling.Add(MakeRef<CpnToken>(NetName(".Status"), serial, CpnTokenType::Any), true);
    shiftIn.Add(MakeRef<CpnToken>(NetName(".Worktime"), serial, CpnTokenType::Any), true);

    unloaded.CreateTargetArcs();
    select.SetInitialTarget();
    endOperation.SetInitialTarget();
    select.SetOrder(LAST_LANE);
    execute.SetOrder(LAST_LANE);
    startOperation.SetOrder(TIMER_LANE);
    endOperation.SetOrder(TIMER_LANE);
}

} // namespace quorvik::engine
