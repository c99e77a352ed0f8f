/*
 * Finishes the planning once the order book stands. createInputSchedule turns orders with an input
 * time into release plans, building a plan once per product and copying it for later orders, and
 * createProductShippingPlan adds interim shipping when the plan has a ship table.
 * createProductionAdjusters reads its settings from the project's description text; it needs the
 * model's stations and the layout keys to be there already, because lines that match nothing are
 * skipped silently.
 */
#include "engine/convert/orders/planning.h"

#include "base/number_text.h"
#include "base/text.h"
#include "engine/convert/description.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/input_plan.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/model/cpn_model.h"
#include "engine/model/production_adjuster.h"
#include "models/document/document.h"

namespace quorvik::engine::convert {

namespace {

constexpr std::string_view ADJUSTMENT_BLOCK = "$$PRODUCTION_ADJUSTMENT_SETTINGS";
/// An adjuster counts what is made in each day.
constexpr double ADJUSTMENT_SPAN = 86'400;

/// One line of the block: "layout,station-station,start,limit[,process prefix]".
void addProductionAdjuster(Conversion& conversion, const models::Project& project, std::string_view line)
{
    // For example, "Hall,S1-S2,28800,50,Weld" gives stations S1 and S2 on layout Hall a limit of
    // 50 with a start of 28800, for processes whose names begin with Weld.
    CpnModel& model = conversion.Model;
    const List<std::string> fields = Split(line, ',');
    if (fields.Count() < 4)
        return;
    const List<std::string> stationNames = Split(fields[1], '-');
    const std::optional<double> startTime = TryParseDouble(fields[2]);
    const std::optional<int> limit = TryParseInt(fields[3]);
    if (!startTime || !limit || *startTime < 0 || *limit < 0)
        return;

    SlotSet<Ptr<PbomNode>> nodes;
    Symbol prefix = ""_sym;
    if (fields.Count() > 4 && !fields[4].empty()) {
        prefix = Symbol(fields[4]);
        const BRBOM& book = model.EngineeringBom();
        for (const auto& [name, product] : book.Pbom().Products()) {
            for (const Symbol processId : product->ProcessIds()) {
                const Ptr<PbomNode> node = book.GetProcessbomNode(processId);
                if (node && node->Name().Text().starts_with(fields[4]))
                    nodes.Add(node);
            }
        }
        // A prefix that matches no process drops the line. Going on would pass an empty node set,
        // which is also what a line without a prefix passes.
        if (nodes.IsEmpty())
            return;
    }

    SlotSet<Ptr<WorkStation>> stations;
    for (const Ref<models::Layout>& layout : project.Layouts()) {
        // An empty layout field takes in all layouts of the project, so one station name can yield
        // several stations.
        if (!fields[0].empty() && models::OrEmpty(layout->Name()) != fields[0])
            continue;
        const Symbol layoutKey = conversion.LayoutTable.ValueOr(layout.Get());
        for (const std::string& name : stationNames) {
            if (const Ptr<WorkStation> station = model.GetWorkStation(Symbol(fmt::format("{}\t{}", layoutKey, name))))
                stations.Add(station);
        }
    }
    if (stations.IsEmpty())
        return;

    // An adjuster that starts later begins with its day's work done.
    const int initialCount = *startTime > 0 ? *limit : 0;
    // One adjuster object serves all stations of the line, not one each. With a limit of 50 it
    // begins at 50 for a start of 28800 and at 0 for a start of 0.
    const Ptr<ProductionAdjuster> adjuster =
        model.Make<ProductionAdjuster>(std::move(nodes), List<Ptr<WorkStation>>(stations.begin(), stations.end()),
                                       *startTime, ADJUSTMENT_SPAN, *limit, initialCount, model, prefix);
    for (const Ptr<WorkStation> station : stations)
        station->AddProductionAdjuster(*adjuster);
}

} // namespace

void createProductShippingPlan(Conversion& conversion)
{
    BRBOM& book = conversion.Model.EngineeringBom();
    if (book.Plan().ShipTable().IsEmpty())
        return;
    for (const auto& [name, product] : book.Pbom().Products()) {
        const List<Symbol> topIds(product->TopProcIds().begin(), product->TopProcIds().end());
        for (const Symbol processId : topIds)
            book.SetInterimShippingPlan(*product, processId);
    }
}

void createInputSchedule(Conversion& conversion)
{
    CpnModel& model = conversion.Model;
    const List<Ref<PrdInstruction>>& orders = model.EngineeringBom().Plan().PrdInstructions();
    SlotMap<Symbol, List<Ref<InputPlan>>> templates;
    // Both loops share the index. Take orders A, B, A with times, then C and A without: the first
    // A and B create templates, the second A copies one, and the first loop stops at C. The second
    // loop skips C, which has no template, and copies the last A at its own index.
    int index = 0;
    // The orders are released in their order, up to the first without a time: from there on, the first process of
    // a product makes its parts itself as it starts.
    for (; index < orders.Count() && orders[index]->InputTime(); ++index) {
        PrdInstruction& order = *orders[index];
        if (const Ptr<const List<Ref<InputPlan>>> known = templates.Find(order.ProductName()))
            model.CopyProcInputPlan(order, index, *known);
        else
            model.CreateProcInputPlan(order, index, templates.Add(order.ProductName(), {}));
    }
    // A product that is released by time waits for its parts from then on, so each later order of it is released
    // too, behind the orders listed before it.
    for (; index < orders.Count(); ++index) {
        PrdInstruction& order = *orders[index];
        if (const Ptr<const List<Ref<InputPlan>>> known = templates.Find(order.ProductName()))
            model.CopyProcInputPlan(order, index, *known);
    }
}

void createProductionAdjusters(Conversion& conversion, const models::Project& project)
{
    if (!project.Desc())
        return;
    bool inBlock = false;
    for (const std::string& line : splitLines(*project.Desc(), EmptyPieces::Keep)) {
        // The heading must fill the whole line; any other line starting with "$$" ends the block,
        // and a later heading opens it again.
        if (line == ADJUSTMENT_BLOCK)
            inBlock = true;
        else if (line.starts_with("$$"))
            inBlock = false;
        else if (inBlock)
            addProductionAdjuster(conversion, project, line);
    }
}

} // namespace quorvik::engine::convert
