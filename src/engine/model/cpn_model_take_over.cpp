// The second half of a run's copy: the elements, and what they know of each other.
#include "engine/model/cpn_model.h"

#include "base/errors.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/input_plan.h"
#include "engine/elements/production/stations/station_set.h"
#include "engine/elements/production/stations/sync_station.h"
#include "engine/elements/production/stations/synchronize_controller.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/elements/transport/agents/agent_device_manager.h"
#include "engine/elements/transport/agents/agent_info.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/base_agent.h"
#include "engine/elements/transport/agents/conveyor.h"
#include "engine/elements/transport/agents/kanban_manager.h"
#include "engine/elements/transport/agents/transport_tunnel.h"
#include "engine/elements/transport/devices/command_info.h"
#include "engine/elements/transport/devices/tow_tractor.h"
#include "engine/elements/transport/devices/worker.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/elements/transport/dispatch/device_controller.h"
#include "engine/elements/transport/kanban2/ks_controller.h"
#include "engine/elements/transport/kanban2/ks_worker.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/elements/transport/paths/port.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/production_adjuster.h"
#include "engine/plugins/contracts/i_plug_in_agent.h"
#include "engine/plugins/host/base_plug_in_agent.h"
#include "engine/plugins/lcs/base_agent_controller.h"
#include "engine/plugins/manager/agent_manager.h"
#include "engine/plugins/units/base_plug_in_agent_on_unit.h"
#include "engine/plugins/units/base_plug_in_function_unit.h"
#include "engine/support/collection_tools.h"

namespace quorvik::engine {

/// The order of the steps matters twice over: a clone looks up in the new model what has been cloned before it, and
/// some draw their first failure times, which fixes every later number of the run.
class CpnModel::RunStateCloner
{
public:
    // Source, copy and token map are held by reference and must outlive the cloner. The start time
    // is read from the copy right here, so it has to be set there beforehand.
    RunStateCloner(const CpnModel& source, CpnModel& copy, const TokenMap& tokens, Ptr<BRBOM> handedOver)
        : _source(source), _copy(copy), _tokens(tokens), _handedOver(handedOver), _start(copy.SimulationStartTime())
    {
    }

    // The first half creates the elements; the second carries over what refers to other elements
    // by id or by pointer, and so needs them to be in the copy already. It is meant to run once
    // per cloner, since the maps of copies fill up as it goes.
    void Run()
    {
        cloneDeviceController();
        for (const auto& [id, group] : _source._workingHourGroups)
            _copy._workingHourGroups.Add(group->Id(), _copy.Make<WorkingHourGroup>(group->Clone()));
        _copy._pathManager = _source._pathManager->Clone(_copy);
        cloneStations();
        _copy._tunnel = _source._tunnel->Clone(_copy);
        cloneAgents();
        cloneDevices(_source._workers, _copy._workers);
        cloneDevices(_source._tractors, _copy._tractors);
        // The activity manager is handed the kanban controllers, and that map fills only while the
        // workers are cloned. Moved further up, this step would get an empty map.
        _copy._actManager = _source._actManager->Clone(_copy, _kanbanControllers);
        clonePlugInAgents();
        cloneOrders();

        takeOverActivities();
        // The commands of the tokens look up their activities in the copy, so this has to wait
        // until the activities are there.
        takeOverTokens();
        takeOverKanbanControllers();
        takeOverStations();
        takeOverAdjusters();
    }

private:
    using AgentInfoTable = Registry<AgentInfo>;

    void cloneDeviceController()
    {
        // The controller keeps tokens in two collections. Both are rebuilt from the token map, the
        // temporary ones in the same order, so that the copy's controller refers to tokens of its
        // own run. A token that the map lacks breaks the rule that all tokens are copied first.
        const DeviceController& controller = *_source._devController;
        DeviceTokenSet charged;
        for (const Ptr<CpnToken> token : controller.ChageDevTokens())
            charged.Add(_tokens.At(token));
        List<Ptr<CpnToken>> temporary;
        for (const Ptr<CpnToken> token : controller.TemporaryDevTokens())
            temporary.push_back(_tokens.At(token));
        _copy._devController = controller.Clone(_copy, std::move(charged), std::move(temporary));
    }

    void cloneStations()
    {
        // Synchronize controllers, stations, station sets and ports keep this order, by the rule
        // stated at the class. The first two also get the start time of the copy.
        for (const Ptr<SynchronizeController> controller : _source._syncControllers)
            _copy._syncControllers.push_back(controller->Clone(_copy, _start));
        for (const auto& [id, station] : _source._workStations)
            _copy._workStations.Add(station->Id(), station->Clone(_copy, _start));
        for (const auto& [id, stationSet] : _source._stationSets)
            _copy._stationSets.Add(stationSet->Id(), stationSet->Clone(_copy));
        for (const auto& [id, port] : _source._ports)
            _copy._ports.Add(port->Id(), port->Clone(_copy));
    }

    void cloneAgents()
    {
        // These managers and the kanban managers take the token map, since the tokens in the copy
        // are other objects than those in the source.
        for (const auto& [id, manager] : _source._agentDeviceManagers) {
            const Ptr<AgentDeviceManager> copy = manager->CloneAgentDevManager(_copy, _start, _tokens);
            _copy._agentDeviceManagers.Add(copy->Id(), copy);
        }
        for (const auto& [id, manager] : _source._kanbanManagers) {
            const Ptr<KanbanManager> copy = manager->CloneKanbanManager(_copy, _start, _tokens);
            _copy._kanbanManagers.Add(copy->Id(), copy);
        }
        // The agents of the second life-cycle design bind their plug-ins to the copies.
        for (const auto& [id, controller] : _source._baseAgentControllers) {
            const Ptr<BaseAgentController> copy = controller->Clone(_copy);
            _copy._baseAgentControllers.Add(copy->Id(), copy);
        }
        // Base agents and conveyors keep the key that they have in the source, while the managers
        // above are filed under the id of their copy.
        for (const auto& [id, agent] : _source._baseAgents)
            _copy._baseAgents.Add(id, agent->CloneBaseAgent(_copy, _start));
        for (const auto& [id, conveyor] : _source._conveyors)
            _copy._conveyors.Add(id, conveyor->CloneConveyor(_copy, _start));
    }

    /// The members of one agent share one copy of its description, whatever kind of device they are.
    Ptr<AgentInfo> cloneAgentInfoIfNA(Ptr<AgentInfo> agentInfo)
    {
        // A device without an agent stays without one in the copy.
        if (!agentInfo)
            return nullptr;
        // The first device of an agent makes the copy and later ones find it by the agent's id.
        // Two workers and a tractor with the same agent id thus get one AgentInfo, and
        // clonePlugInAgents draws on the same table.
        if (const Ptr<AgentInfo> copy = _agentInfos.ValueOr(agentInfo->Id()))
            return copy;
        return _agentInfos.Add(agentInfo->Id(), agentInfo->Clone(_copy));
    }

    template <class Kind>
    void cloneDevices(const Registry<Kind>& devices, Registry<Kind>& copies)
    {
        for (const auto& [id, device] : devices) {
            // The copied device is built on the copy of its own token, so the token map must hold
            // the token of each device.
            CpnToken& token = *_tokens.At(device->DeviceToken());
            const Ptr<AgentInfo> agentInfo = cloneAgentInfoIfNA(device->AgentInfo());
            // Only the registry of workers can hold kanban workers, so the cast is compiled for
            // that kind alone. A kanban worker also needs the copy of its controller, which is
            // made here if it is the first of its system.
            if constexpr (std::is_same_v<Kind, Worker>) {
                if (const Ptr<KsWorker> kanbanWorker = Ptr<Kind>(device).template As<KsWorker>()) {
                    KsController& controller = cloneKanbanControllerIfNA(kanbanWorker->KsController());
                    copies.Set(device->Id(), kanbanWorker->Clone(_copy, controller, agentInfo, token));
                    // Without this, the kanban worker would be cloned a second time below, as a
                    // plain worker and without its controller.
                    continue;
                }
            }
            copies.Set(device->Id(), device->Clone(_copy, agentInfo, token));
        }
    }

    /// A kanban system is copied with the first of its workers.
    KsController& cloneKanbanControllerIfNA(KsController& controller)
    {
        // The key is the address of the source's controller, so workers that share a controller in
        // the source share one in the copy. The activity manager and takeOverKanbanControllers use
        // the same map later.
        if (const Ptr<KsController> copy = _kanbanControllers.ValueOr(&controller))
            return *copy;
        return *_kanbanControllers.Add(&controller, controller.CloneKsController(_copy));
    }

    /// Units come first, so that an action at two units and in a behaviour stays one action in the copy.
    void clonePlugInAgents()
    {
        clonePlugInFunctionUnits();
        for (const auto& [key, agent] : _source._basePlugInAgents)
            _copy._basePlugInAgents.Add(key, agent->Clone(_copy, cloneAgentInfoIfNA(agent->AgentInfo()), _actions));
        clonePlugInAgentManagers();
        // Linking comes last because it needs the copies of units and managers, and looks up the
        // agents that made the riding ones in the copy's registry.
        linkPlugInFunctionUnits();
    }

    void clonePlugInFunctionUnits()
    {
        for (const auto& [key, units] : _source._basePlugInFunctionUnits) {
            for (const Ptr<BasePlugInFunctionUnit> unit : units) {
                const Ptr<BasePlugInFunctionUnit> copy = unit->Clone(_copy, _actions);
                // Remembers which copy belongs to which unit, for linkPlugInFunctionUnits. The
                // copy itself is filed twice under the source's key, once by its base class and
                // once by its interface, and both tables must hold the same object.
                _functionUnits.Set(unit, copy);
                Tools::AddToDictionary(key, copy, _copy._basePlugInFunctionUnits);
                Tools::AddToDictionary(key, Ptr<IPlugInFunctionUnit>(copy), _copy._plugInFunctionUnits);
            }
        }
    }

    /// A system filed under several keys, as that of an agent on a unit is, is copied once.
    void clonePlugInAgentManagers()
    {
        // The shared manager and those filed by key go through the same map, so a manager that is
        // found in both places still gets one copy.
        if (const Ptr<AgentManager> shared = _source._agentManager)
            _copy._agentManager = copyOf(*shared);
        for (const auto& [key, manager] : _source._agentManagers)
            _copy._agentManagers.Set(key, copyOf(*manager));
    }

    Ptr<AgentManager> copyOf(const AgentManager& manager)
    {
        // Told apart by address, not by id, so two managers count as the same only if they are the
        // same object.
        if (const Ptr<AgentManager> copy = _agentManagerCopies.ValueOr(&manager))
            return copy;
        return _agentManagerCopies.Add(&manager, manager.Clone(_copy));
    }

    /// The copies of units, nodes and agents on units know each other again.
    void linkPlugInFunctionUnits()
    {
        for (const auto& [manager, copy] : _agentManagerCopies) {
            // Nodes are matched by their id within the manager. A node whose unit has no copy gets
            // none, and a node that has a manager of its own is given that manager's copy.
            for (const auto& [nodeId, node] : manager->Nodes()) {
                const Ptr<AgentManager> nodeManager = node->PlugInAgentManager();
                copy->GetAgentNode(nodeId)->SetBasePlugInFunctionUnit(
                    _functionUnits.ValueOr(node->BasePlugInFunctionUnit()),
                    nodeManager ? copyOf(*nodeManager) : nullptr);
            }
        }
        for (const auto& [unit, copy] : _functionUnits) {
            // Both the manager and the riding agent are optional, and a missing one is passed on
            // as null. This is also where the agent on the unit is cloned, since its unit must
            // exist first.
            const Ptr<AgentManager> manager = unit->PlugInAgentManager();
            const Ptr<BasePlugInAgentOnUnit> riding = unit->BasePlugInAgent();
            copy->SetBasePlugInAgent(manager ? copyOf(*manager) : nullptr,
                                     riding ? cloneAgentOnUnit(*riding, *copy) : nullptr);
        }
    }

    /// An agent on a unit shares the behaviour of the copy of the agent that made it, and stays out of the registry.
    Ptr<BasePlugInAgentOnUnit> cloneAgentOnUnit(const BasePlugInAgentOnUnit& agent, BasePlugInFunctionUnit& unit)
    {
        // The creator is the owner of the plug-in that the agent on the unit uses, and it is found
        // in the copy by the same id.
        const Symbol creatorId = agent.PlugIn().Owner()->Id();
        const Ptr<BasePlugInAgent> creator = _copy.GetBasePlugInAgent(creatorId);
        // The clone takes its agent info and its behaviour from the creator's copy. Without one
        // there is nothing to build it on, so the take-over ends with an error.
        if (!creator)
            throw KeyError(fmt::format("The agent {} on a unit has no copy of its agent {}.", agent.Id(), creatorId));
        return agent.CloneOnUnit(_copy, creator->AgentInfo(), creator->SharedPlugIn(), unit);
    }

    void cloneOrders()
    {
        // If the caller hands over an order book, the orders come from it and the source's own
        // book is not cloned; with a null one, the source's book is cloned.
        _copy._engBom = _handedOver ? _handedOver->HandOverOrders(_copy) : _source._engBom->Clone(_copy);
        for (const Ref<InputPlan>& plan : _source._inputPlans)
            _copy._inputPlans.push_back(plan->Clone(_copy));
        // A release that still has pieces to draw goes on where it stood: it keeps its remaining
        // count, and its lot is rebuilt piece by piece from the token copies in the same order.
        // The number that it had in the source is not passed on.
        for (const auto& [number, release] : _source._releasesToDraw) {
            List<Ref<CpnToken>> lot;
            for (const Ref<CpnToken>& piece : release.Lot)
                lot.push_back(_tokens.At(piece));
            _copy.addReleaseToDraw(release.Plan->Clone(_copy), release.Remaining, std::move(lot));
        }
    }

    void takeOverActivities()
    {
        // The loop walks the devices of the copy and finds each original by id, so a device and
        // its copy must have the same id.
        for (const auto& [id, worker] : _copy._workers)
            _source.GetDevice(id)->CloneTargetActivities(_copy, *worker);
        for (const auto& [id, tractor] : _copy._tractors)
            _source.GetDevice(id)->CloneTargetActivities(_copy, *tractor);
        // Once every agent and activity of the run exists.
        for (const auto& [id, agent] : _source._baseAgents)
            agent->CloneBasePlugInActivities(_copy, *_copy._baseAgents.At(id));
    }

    void takeOverTokens()
    {
        for (const auto& [token, copy] : _tokens) {
            // A command refers to its activities, so it is cloned with those of the copy that have
            // the same ids. Tokens without a command skip this but still take over their history.
            if (const Ref<CommandInfo>& command = token->CommandItem()) {
                copy->SetCommandItem(command->Clone(_copy.GetActivity(command->ActivityId()),
                                                    _copy.GetActivity(command->QueueJumpActivityId())));
            }
            token->TakeOverHistory(_copy, *copy);
        }
    }

    void takeOverKanbanControllers()
    {
        // Covers the controllers that cloneDevices met through their workers; in a run without
        // kanban workers the map is empty and nothing happens.
        for (const auto& [controller, copy] : _kanbanControllers)
            controller->TakeOver(_copy, *copy);
    }

    void takeOverStations()
    {
        for (const auto& [id, station] : _copy._workStations)
            takeOverUnits(*_source.GetWorkStation(id), *station);
        // Station sets take over activity and sequencer only, while work stations and synchronized
        // stations go through all of takeOverUnits.
        for (const auto& [id, stationSet] : _copy._stationSets) {
            const StationSet& original = *_source.GetStationSet(id);
            original.TakeOverActivity(_copy, *stationSet);
            original.TakeOverSequencer(_copy, *stationSet);
        }
        // Synchronized stations are treated as work stations here, so the same steps serve both.
        for (const auto& [id, station] : _copy._syncStations)
            takeOverUnits(*asWorkStation(_source.GetSyncStation(id)), *asWorkStation(station));
    }

    void takeOverUnits(const WorkStation& original, WorkStation& station)
    {
        original.TakeOverMaintenanceTimesOfUnits(_copy, station);
        original.TakeOverActivity(_copy, station);
        original.TakeOverSequencer(_copy, station);
        // The manager is asked of the copy, so that the units of the new run work with its tools
        // and not with those of the source.
        station.SetWorkUnitsToolManager(_copy.ToolManager());
    }

    void takeOverAdjusters()
    {
        for (const Ptr<ProductionAdjuster> adjuster : _source.productionAdjusters()) {
            // Cloned once, then attached to the copy of each of its stations. An adjuster with
            // three stations thus stays one adjuster that sees all three, rather than becoming
            // three with a state of their own.
            ProductionAdjuster& copy = *adjuster->Clone(_copy);
            for (const Ptr<WorkStation> station : adjuster->Stations())
                _copy.GetStation(station->Id())->AddProductionAdjuster(copy);
        }
    }

    const CpnModel& _source;
    CpnModel& _copy;
    // Maps each token of the source to its copy. It is only read here and must be complete before
    // Run starts.
    const TokenMap& _tokens;
    // Null if the orders are to be cloned from the source.
    const Ptr<BRBOM> _handedOver;
    const double _start;
    // Copies by agent id, shared by workers, tractors and plug-in agents.
    AgentInfoTable _agentInfos;
    AgentActionMap _actions; ///< Each action of the template to its one copy.
    // Filled by clonePlugInFunctionUnits and read when units and nodes are linked.
    SlotMap<Ptr<const BasePlugInFunctionUnit>, Ptr<BasePlugInFunctionUnit>> _functionUnits;
    // Keyed by the address of the source's manager; copyOf is what adds to it.
    SlotMap<Ptr<const AgentManager>, Ptr<AgentManager>> _agentManagerCopies;
    SlotMap<Ptr<KsController>, Ptr<KsController>> _kanbanControllers;
};

// Expects the tokens to have been copied already. The output targets are looked up among the new
// elements, so they follow the cloner, and Initialize comes last, when both are in place.
void CpnModel::TakeOver(const CpnModel& source, const TokenMap& tokens, Ptr<BRBOM> handedOver)
{
    RunStateCloner(source, *this, tokens, handedOver).Run();
    source.TakeOverOutputTargets(*this);
    Initialize();
}

void CpnModel::TakeOverOutputTargets(CpnModel& target) const
{
    // A device that is not in the target's registry is looked for among the devices of the agent
    // device managers instead.
    for (const Ptr<Device> device : _outDevices) {
        const Ptr<Device> registered = target.GetDevice(device->Id());
        target.SetOutputStatusDevices(registered ? registered : target.GetDeviceOnAgentDevieManager(device->Id()));
    }
    for (const Ptr<Station> station : _outStations)
        target.SetOutputStatusStations(target.GetStation(station->Id()));
}

} // namespace quorvik::engine
