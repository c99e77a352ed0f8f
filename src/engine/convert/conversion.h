#pragma once

#include "base/slot_set.h"
#include "engine/convert/cv_graph.h"
#include "engine/elements/production/bom/part_array.h"

#include <optional>
#include <stop_token>
#include <string>
#include <tuple>
#include <utility>

namespace quorvik::engine::convert {

/// A project of the run: the one that is converted, or that of a module.
struct KeyedProject
{
    Ptr<models::Project> Project;
    /// The key of the layout on which the module stands; "" for the converted project itself.
    Symbol LayoutKey;
};

/// A flow with the layout key of its project.
using KeyedFlow = std::pair<Ptr<models::ProductionProcess>, Symbol>;

/// A process of a product's flow that stands for a module: the product's name, the layout key and the process.
using ModuleProcess = std::tuple<Symbol, Symbol, Ptr<models::Process>>;

/// A "P:WORKPLAN" item of a station activity. The texts are as the user wrote them.
struct WorkPlanItem
{
    double StartTime = 0;
    /// The order's position in the order book; empty for the next order that is not yet scheduled.
    std::string OrderIndex;
    /// Items with the same key plan the same order.
    Symbol Key;
    Symbol Option;
};

struct PlannedWork
{
    Symbol ProcessId;
    WorkPlanItem Plan;
    Ptr<Placement> Place;
};

/// The "SQ" keys of one placement.
struct SequenceAct
{
    Symbol StationId;
    List<std::string> Keys;
    Ptr<Placement> Place;
};

/// The most tools of one kind that any activity at a station sets, and releases.
struct ToolUse
{
    int Set = 0;
    int Release = 0;
};

/// What the steps of one conversion hand to each other besides the model. Every table is walked in the order in
/// which it was filled, and that order decides ids and ties.
struct Conversion
{
    Conversion(models::Project& project, CpnModel& model, AssetTables& assets)
        : Project(project), Model(model), Assets(assets)
    {
    }

    /// Enters a point of the converter's graph in `CvNodes` and in the tables that sort it out.
    void AddCvNode(Ptr<models::PathPoint> owner, const Ref<CvNode>& node)
    {
        CvNodes.Set(owner, node);
        CvNodesOfLayout.GetOrAdd(node->LayoutId).Set(owner, node);
        if (node->MappedNode)
            PortsOnNodes.GetOrAdd(node->MappedNode).push_back(node->Id);
        if (node->MappedArc)
            PortsOnArcs.GetOrAdd(node->MappedArc).push_back(node);
    }

    /// The project that is converted. A step that also runs for modules is told which project it works on.
    models::Project& Project;
    CpnModel& Model;
    /// The tables that only the steps for assets and activities use.
    AssetTables& Assets;
    /// The time at which the run starts.
    double SystemClock = 0;
    /// Looked at in the steps whose loops grow with the project, so that a cancellation is answered at once.
    std::stop_token Cancellation;
    /// The kanban loops set up so far, by kanban system, load station, previous and next process.
    SlotSet<Symbol> KanbanLoops;

    // ---- The module tree

    /// A layout's key is its position, after the key of the layout that carries its module: "0", "1", "1.0".
    SlotMap<Ptr<models::Layout>, Symbol> LayoutTable;
    /// The module on each layout that carries one, depth first.
    SlotMap<Ptr<models::Layout>, Ptr<models::Module>> ModuleTable;
    /// The converted project, and then the project of each module of `ModuleTable`.
    List<KeyedProject> Projects;

    // ---- Layouts and calendars

    CvNodeTable CvNodes;
    /// The entries of `CvNodes` of each layout, by its key, in the same order.
    SlotMap<Symbol, CvNodeTable> CvNodesOfLayout;
    /// The ports of `CvNodes` that lie on a node, in the same order.
    SlotMap<Ptr<models::Node>, List<Symbol>> PortsOnNodes;
    /// The ports of `CvNodes` that lie along an arc, in the same order.
    PortsOnArcTable PortsOnArcs;
    CvArcTable CvArcs;
    /// The names of each layout's nodes, which a port of the same name must not be taken for.
    SlotMap<Ptr<const models::Layout>, SlotSet<std::optional<std::string>>> NodeNames;
    /// For a port id taken by several ports, the number after which the next of them looks for a free one.
    SlotMap<Symbol, int> PortNumbers;
    SlotMap<Ptr<models::Station>, Ptr<Station>> StationTable;
    /// The output ids of the stations that start in failure.
    SlotSet<Symbol> FailureStationIds;
    /// The direct children of each team that has any.
    SlotMap<Ptr<models::WorkingHourGroup>, SlotSet<Ptr<models::WorkingHourGroup>>> WhGroupHierarchyTable;
    SlotMap<Ptr<models::WorkingHourGroup>, Ptr<WorkingHourGroup>> WorkingHourGroupTable;

    // ---- Processes

    /// The flows of all projects, by name.
    List<KeyedFlow> ProductionProcessList;
    /// The products that some flow makes.
    SlotSet<Ptr<models::Product>> HasProductionProcessProducts;
    /// Product name to the engine's ids of its processes, by layout key and the project's id of the process.
    SlotMap<Symbol, SlotMap<std::pair<Symbol, Symbol>, Symbol>> ProcessIdTable;
    /// By `createUniqueId(layoutKey, processId)`. Placing a process sorts its list by station name.
    SlotMap<Symbol, List<Ptr<models::StationActivity>>> StationActivities;
    /// Between the flows of each module and those of the project that holds it, both ways.
    SlotMap<KeyedFlow, SlotMap<KeyedFlow, List<Ptr<models::Mapping>>>> MappingTable;

    // ---- Bills of materials

    /// The processes that stand for a module in a product's flow.
    SlotSet<ModuleProcess> ModuleProcesses;
    /// The parts that arrive at a process: by product name, the layout key of its project and the receiving process.
    SlotMap<ModuleProcess, PartList> InpPartTable;
    /// The input parts of each process node, by engine process id, until every node exists.
    SlotMap<Symbol, PartList> InputPartsTable;
    /// The processes whose input lines count as empty, since a module's flow begins there.
    SlotSet<Ptr<const models::Process>> DroppedInputs;

    // ---- What placing the processes leaves for later steps

    List<PlannedWork> WorkPlans;
    /// By the engine's process id.
    SlotMap<Symbol, List<SequenceAct>> SequenceActs;
    /// By station and tool master id.
    SlotMap<std::pair<Ptr<Station>, Symbol>, ToolUse> UseToolingTable;
    /// The placements that must keep their asset, with the statuses through which they keep it.
    SlotMap<Ptr<Placement>, List<DeviceStatusCode>> SameAssetPlacements;
    /// The placement made last for each activity.
    SlotMap<Ptr<models::StationActivity>, Ptr<Placement>> PlacementTable;
    /// Product name to the activities that a member of `ParallelWorkAgents` is assigned to.
    SlotMap<Symbol, SlotSet<std::pair<Ptr<models::Member>, Ptr<models::StationActivity>>>> ParallelWorks;
    /// How many incidental processes have been numbered.
    int TlCount = 0;

    // ---- Filled by the steps for assets

    SlotMap<Ptr<models::Tooling>, Ptr<ToolMaster>> ToolingTable;
    /// The "ConnectPipeMachine" members of each team.
    SlotMap<Ptr<models::WorkingHourGroup>, SlotSet<Ptr<models::Member>>> ParallelWorkAgents;
    SlotMap<Ptr<models::Layout>, List<Ptr<models::StaticTransportActivity>>> StaticTransportActs;
};

} // namespace quorvik::engine::convert
