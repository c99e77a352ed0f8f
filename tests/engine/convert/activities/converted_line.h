/*
 * Brings a small factory to the state in which the activity steps can run, so that tests of those
 * steps need not run the whole conversion. convert() builds the project, makes the engine
 * stations, then the processes, and last tells each station its processes. The helpers for ports,
 * nodes, roads and teams build on that state and so come after it. They write both the engine
 * model and the lookup tables of the conversion, because the steps under test reach the same
 * object from either side.
 */
#pragma once

#include "engine/convert/activities/activity_steps.h"
#include "engine/convert/assets/asset_steps.h"
#include "engine/convert/assets/asset_tables.h"
#include "engine/convert/conversion.h"
#include "engine/convert/ids.h"
#include "engine/elements/production/bom/part.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/bom/product.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/elements/transport/devices/worker.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/elements/transport/paths/graph_arc.h"
#include "engine/elements/transport/paths/graph_node.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/elements/transport/paths/port.h"
#include "engine/kernel/cpn_location.h"
#include "engine/model/cpn_model.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"

#include <gtest/gtest.h>

namespace quorvik::engine::convert {

/// A project from the factory builder with the part of its conversion that comes before the activities: its
/// stations, its bill of materials, and the teams and devices that the tests ask for.
class ConvertedLine : public testing::Test
{
protected:
    /// Call once the factory is complete. Every station of the hall gets one work unit.
    void convert()
    {
        project = factory.Build();
        // The conversion works on the fixture's own model and tables, so a test can look there for
        // what a step has left behind.
        conversion.emplace(*project, model, tables);
        // Stations come before the flows, since exportFlow looks up the station of each activity
        // in StationTable.
        for (const Ref<models::Station>& station : factory.Hall().Stations()) {
            const Symbol id = createUniqueId("0"_sym, *station);
            const auto engine = model.Make<WorkStation>(id, ToSymbol(station->Name()), "0"_sym, id, -1, -1, -1, 1,
                                                        station->X(), station->Y(), 1.0, 1.0, "", "", model);
            // The station is filed twice: by engine id in the model, and by its counterpart in the
            // project for the steps that start from there.
            model.WorkStations().Add(id, engine);
            conversion->StationTable.Add(station, engine);
        }
        // A flow is exported once for each of its products, so the same process gets a separate id
        // under each product.
        for (const Ref<models::ProductionProcess>& flow : project->ProductionProcesses()) {
            for (const Ref<models::Product>& product : flow->Products())
                exportFlow(*flow, ToSymbol(product->Name()));
        }
        // This waits until all flows are done, because a station may serve several of them. With
        // Cut and Trim both at the saw, one call hands over both ids.
        for (const auto& [station, processIds] : _stationProcesses)
            pbom().InsertStationProcessIds(*station, processIds);
    }

    /// Puts a port of the builder on the path graph, at its station, and gives it its converter node.
    Symbol exportPort(const std::string& name)
    {
        models::PathPoint& point = factory.PointNamed(name);
        const Symbol id = createUniqueId("0"_sym, name);
        // The owner is read from the port's name: Saw-out belongs to the station Saw, which must
        // have been converted.
        Station& station = *cv().StationTable.At(factory.StationNamed(stationOfPort(name)));
        // The port gets a copy of the location, so it does not share an object with the station.
        const Ref<CpnLocation> location = model.Locations().Add(id, station.Location()->Clone());
        GraphNode& node = *model.PathManager().CreateGraphNodeIfNA(id, id, id, "0"_sym, 0, location, model);
        // One id names the location, the graph node, the port and the converter node, so the
        // symbol returned here finds any of them.
        model.Ports().Add(id, model.Make<Port>(id, id, id, location, station, model));
        station.AddPortId(id);
        model.PathManager().RegisterGraphNode(SlotSet<Symbol>{id}, node);
        auto cvNode = MakeRef<CvNode>();
        cvNode->Id = id;
        cv().CvNodes.Add(point, cvNode);
        return id;
    }

    /// Puts a node of the builder on the path graph and gives it its converter node.
    Symbol exportNode(const std::string& name, double x, double y)
    {
        const Symbol id = createUniqueId("0"_sym, name);
        // The coordinates come from the caller and not from the builder's node, so a test has to
        // give the same pair to both. Unlike a port, the node belongs to no station.
        const Ref<CpnLocation> location = model.Locations().Add(id, MakeRef<CpnLocation>(x, y));
        model.PathManager().CreateGraphNodeIfNA(id, id, id, "0"_sym, 0, location, model);
        auto cvNode = MakeRef<CvNode>();
        cvNode->Id = id;
        cv().CvNodes.Add(factory.PointNamed(name), cvNode);
        return id;
    }

    /// A two-way road between two exported points.
    void road(Symbol from, Symbol to)
    {
        // One arc, named after both ends, carries both directions. It is linked twice below, and
        // the last flag marks the way back.
        const Symbol id(fmt::format("{}-{}", from, to));
        // Both ends must have been exported already, as the angle is computed from their
        // locations.
        const double angle = CpnLocation::CalculateAngle(*model.GetLocation(from), *model.GetLocation(to));
        GraphArc& arc = *model.PathManager().CreateArcIfNA(id, id, id, from, to, -1.0, true, angle, model);
        model.PathManager().CreateGraphLink({from}, to, arc, false);
        model.PathManager().CreateGraphLink({to}, from, arc, true);
    }

    // The optional is empty until convert() has run, and dereferencing it before that is undefined
    // behaviour.
    Conversion& cv() { return *conversion; }
    Ptr<Station> stationOf(const std::string& name) { return cv().StationTable.At(factory.StationNamed(name)); }
    Symbol processId(const std::string& product, const std::string& process)
    {
        // Asks with the same layout, product and process as exportFlow does, so it gives the id
        // under which the process was filed.
        return createProcessIdIfNA(cv(), ""_sym, Symbol(product), factory.ProcessNamed(process));
    }

    /// A team of the project with its engine calendar and `count` workers of its own.
    models::WorkingHourGroup& addTeam(const std::string& name, int count = 1)
    {
        // Needs convert() to have run, since both the project and the conversion are written here.
        models::WorkingHourGroup& team = *project->Masters().WorkingHourGroups().AddNew(name);
        const Symbol id(name);
        const auto group =
            model.WorkingHourGroups().Add(id, model.Make<WorkingHourGroup>(id, id, std::nullopt, std::nullopt));
        cv().WorkingHourGroupTable.Add(team, group);
        List<Ptr<Device>> devices;
        // Workers are numbered from 0: two workers of Movers are Movers.0 and Movers.1.
        for (int index = 0; index < count; ++index)
            devices.push_back(addWorker(name + "." + std::to_string(index), *group));
        // The table holds a list of device lists for each team, so [0][0] is the first worker.
        // With a count of 0 an empty list is still filed, which gives the team an entry to which a
        // test can add its own devices.
        tables.GroupDevicesTable.GetOrAdd(team).push_back(devices);
        return team;
    }

    Ptr<Device> addWorker(const std::string& name, WorkingHourGroup& group)
    {
        const Symbol id(name);
        // The null pointer stands where a cart passes its AgentInfo: these workers have no agent
        // and thus no path graph of their own.
        Worker& worker = *model.Make<Worker>(id, id, id, 1, 1.0, 1.0, 0.0, 0.0, 1.0, 1.0, nullptr, model);
        worker.SetGroup(group);
        model.Workers().Add(id, worker);
        return worker;
    }

    /// What a process hands to the next one.
    static Symbol partOf(const models::Process& process) { return Symbol(models::OrEmpty(process.Name()) + "-out"); }

    test::FactoryBuilder factory;
    // Null until convert() builds it.
    Ref<models::Project> project;
    models::RenderingResult result{models::ExecMode::Minimum};
    CpnModel model{{.Project = "Works"}};
    AssetTables tables;
    // Declared after the model and the tables that it works on, so it is destroyed before them.
    std::optional<Conversion> conversion;

private:
    /// Each process at the stations of its activities, linked to the processes that take its output.
    void exportFlow(const models::ProductionProcess& flow, Symbol product)
    {
        // The product has to be entered before its processes, and it is looked up again at the end
        // to receive their ids.
        pbom().InsertMasterProduct(product, 1, 0, false);
        List<Symbol> ids;
        // All ids are made before any process is inserted, because each process names the one
        // after it.
        for (const Ref<models::Process>& process : flow.Processes())
            ids.push_back(createProcessIdIfNA(cv(), ""_sym, product, *process));
        for (int index = 0; index < flow.Processes().Count(); ++index) {
            const models::Process& process = *flow.Processes()[index];
            PlacementTable placements;
            for (const Ref<models::StationActivity>& activity : project->StationActivities()) {
                // Processes are compared by address, so two processes that share a name are not
                // mixed up.
                if (activity->Process().Get() != &process)
                    continue;
                const Ptr<Station> station = cv().StationTable.At(activity->Station());
                const auto placement = MakeRef<Placement>();
                placement->Station = station;
                // Each activity adds one placement, so a station with two activities for the same
                // process has two placements under it.
                placements.GetOrAdd(station).push_back(placement);
                _stationProcesses.GetOrAdd(station).push_back(ids[index]);
                cv().StationActivities.GetOrAdd(createUniqueProductionProcessId(""_sym, process)).push_back(activity);
            }
            List<Symbol> next;
            PartList outputs;
            // The last process has no successor and puts out no part. In the flow Cut, Bore the
            // part Cut-out leaves Cut and is bound for Bore.
            if (index + 1 < ids.Count()) {
                next.push_back(ids[index + 1]);
                outputs.push_back(MakeRef<Part>(partOf(process), partOf(process), 1, ids[index + 1], false));
            }
            PartList inputs;
            // The counterpart of the output above: the first process takes nothing in, and Bore
            // takes the Cut-out made by Cut. Both sides build the id with partOf, so they match.
            if (index > 0) {
                const models::Process& previous = *flow.Processes()[index - 1];
                const auto input = MakeRef<Part>(partOf(previous), partOf(previous), 1, ids[index - 1], false);
                input->AddOutProcess(ids[index - 1], 1);
                inputs.push_back(input);
            }
            for (const auto& [station, list] : placements) {
                // Each station also learns which process uses the part: the drill records Cut-out
                // as an input of Bore.
                for (const Ref<Part>& input : inputs)
                    station->AddInputProcPartsTable(input->Id, {ids[index]});
            }
            pbom().Insert({.LayoutId = ""_sym,
                           .PrdProcId = ToSymbol(process.Id()),
                           .Id = ids[index],
                           .NextProcIds = next,
                           .ProductName = product,
                           .Placements = placements,
                           .Inputs = inputs,
                           .Outputs = outputs,
                           .Name = ToSymbol(process.Name())});
        }
        pbom().InquireProduct(product)->SetProcessIds(ids);
    }

    PBOM& pbom() { return model.Pbom(); }

    /// Ports are named "<station>-<anything>".
    static std::string stationOfPort(const std::string& port) { return port.substr(0, port.find('-')); }

    // Filled by exportFlow over all flows and handed to the bill of materials at the end of
    // convert().
    SlotMap<Ptr<Station>, List<Symbol>> _stationProcesses;
};

} // namespace quorvik::engine::convert
