/*
 * Collects process definitions in a map and hands them to the BOM of a new model in one go.
 * product() enters its product at once and makes it current; process(), link(), creates(),
 * finishes() and place() then only fill the map, and nothing of it reaches the BOM before
 * connect(). Orders are entered with enter() and planned by prepare(). The order of calls is
 * therefore product, description, connect, and then whatever the test wants to count or ask.
 */
#pragma once

#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/cycletime.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/model/cpn_model.h"

#include <gmock/gmock.h>

#include <string_view>

namespace quorvik::engine {

/// Builds products and their processes by hand, the way the converter does.
class ProductionFixture : public testing::Test
{
protected:
    /// A work station with one unit, registered in the model.
    static WorkStation& addStation(CpnModel& into, std::string_view id)
    {
        // Layout L is also the one process() gives its definitions, so stations and processes
        // belong together.
        WorkStation& station = *into.Make<WorkStation>(Symbol(id), Symbol(id), "L"_sym, Symbol(id), -1, -1, -1, 1, 0.0,
                                                       0.0, 1.0, 1.0, "", "", into);
        into.WorkStations().Add(station.Id(), station);
        return station;
    }

    // The id doubles as the name. The process id names the receiver for an input or output, and
    // stays empty for a finished product.
    static Ref<Part> part(std::string_view id, int quantity, std::string_view processId = "", bool isFinal = false)
    {
        return MakeRef<Part>(Symbol(id), Symbol(id), quantity, Symbol(processId), isFinal);
    }

    /// Starts a product; the processes described next belong to it.
    void product(std::string_view name, int goal, bool isIntermediate = false)
    {
        _productName = Symbol(name);
        bom.EntryMasterProduct(_productName, goal, 0, false, isIntermediate);
    }

    // Finds the definition or starts it at the first mention. It keeps the product that was
    // current then, even if product() is called again before the next mention.
    ProcessDefinition& process(std::string_view id)
    {
        ProcessDefinition& definition = _processes.GetOrAdd(Symbol(id));
        // An absent id marks a new entry. Filling it in a second time would wipe out the parts and
        // placements gathered so far.
        if (definition.Id.IsAbsent()) {
            definition = {.LayoutId = "L"_sym, .Id = Symbol(id), .ProductName = _productName, .Name = Symbol(id)};
            definition.PrdProcId = Symbol("Line:" + std::string(id));
        }
        return definition;
    }

    /// One execution of `from` gives so many pieces of the part to `to`, one execution of which takes so many.
    void link(std::string_view from, int gives, std::string_view partId, int takes, std::string_view to)
    {
        // link("M", 4, "X", 3, "F") gives M an output of 4 X for F, and F an input of 3 X that
        // names M as its supplier. Each statement looks its process up again, so no reference is
        // held while another process is added to the map.
        process(from).Outputs.push_back(part(partId, gives, to));
        process(from).NextProcIds.push_back(Symbol(to));
        process(to).Inputs.emplace_back(part(partId, takes, to))->AddOutProcess(Symbol(from), takes);
    }

    // A part that comes into being here without a supplier; passing it on still takes a link().
    void creates(std::string_view id, std::string_view partId, int quantity = 1)
    {
        process(id).Creates.push_back(part(partId, quantity, id));
    }

    // Uses the current product, not the one the process belongs to, so it has to be called before
    // the next product().
    void finishes(std::string_view id, int quantity = 1)
    {
        process(id).Outputs.push_back(part(_productName.Text(), quantity, "", true));
    }

    // Repeated calls for one station add placements in that order, which is the order of their
    // indexes. The reference stays good when more are added, as the list holds pointers to the
    // placements.
    Placement& place(std::string_view id, Station& station, double cycleTime = 10)
    {
        Placement& placement = *process(id).Placements.GetOrAdd(station).emplace_back(MakeRef<Placement>());
        placement.Station = station;
        placement.Cycletime = MakeRef<Cycletime>(DistributionType::Uniform, cycleTime, 0.0);
        return placement;
    }

    /// Enters and connects everything described so far.
    void connect()
    {
        // Turns the definitions round: which processes each station and each product has.
        SlotMap<Ptr<Station>, List<Symbol>> ofStations;
        SlotMap<Symbol, List<Symbol>> ofProducts;
        for (const auto& [id, definition] : _processes) {
            bom.EntryPbom(definition);
            ofProducts.GetOrAdd(definition.ProductName).push_back(id);
            for (const Ptr<Station>& station : definition.Placements.Keys())
                ofStations.GetOrAdd(station).push_back(id);
        }
        // Comes after the loop, because the lists and links name processes by id and may name one
        // that is entered later than the process referring to it.
        bom.EntryProcessList(ofStations, ofProducts);
        bom.ConnectProcessFlow();
        bom.SortProcessFlow();
    }

    // The plan takes the level before the input time, the other way round from here.
    PrdInstruction& enter(std::string_view productName, int lotSize, std::optional<double> inputTime = {},
                          int level = 0, bool isLot = false)
    {
        return *bom.EntryPlan(Symbol(productName), lotSize, level, inputTime, std::nullopt, isLot);
    }

    void prepare()
    {
        bom.CreateProductPlan();
        bom.PrepairPlan();
    }

    /// Gives another model, which must have the same stations, its copy of the BOM and the orders.
    BRBOM& copyInto(CpnModel& other) const
    {
        // The copy is handed over to the other model, so the reference returned is good as long as
        // that model lives.
        other.SetEngineeringBom(bom.Clone(other));
        return other.EngineeringBom();
    }

    // Books the outputs of so many executions to one order. The BOM is a parameter so that a copy
    // can be credited as well as the fixture's own.
    static void credit(const BRBOM& book, Symbol processId, int orderIndex, double rate = 1)
    {
        book.GetPrdInstruction(orderIndex)->AddProcOutputCount(processId, rate, book.GetProcessOutputs(processId));
    }

    // The process must have been entered, since the result of the lookup is not checked.
    PbomNode& node(std::string_view id) const { return *pbom.Item(Symbol(id)); }
    PrdInstruction& order(int index) const { return *bom.GetPrdInstruction(index); }

    // Declared before the references below, which are taken from it in this order as the fixture
    // is built.
    CpnModel model{ModelSettings{}};
    BRBOM& bom = model.EngineeringBom();
    PBOM& pbom = bom.Pbom();
    PLAN& plan = bom.Plan();

private:
    // The current product, read by process() and finishes().
    Symbol _productName;
    SlotMap<Symbol, ProcessDefinition> _processes;
};

} // namespace quorvik::engine
