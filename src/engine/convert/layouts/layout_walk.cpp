/*
 * Walks the layouts depth first and converts each one before going down into the project placed on
 * it. The steps pass their results on through the shared Conversion: ports noted by node and by
 * arc feed the converter's own graph, and that feeds the path graph in the model. Offsets are
 * summed in cells on the way down and turned into model units with the cell size and scale of the
 * layout at hand.
 */
#include "engine/convert/layouts/layout_walk.h"

#include "base/cancellation.h"
#include "engine/convert/assets/asset_steps.h"
#include "engine/convert/conversion.h"
#include "engine/convert/ids.h"
#include "engine/convert/layouts/path_graph.h"
#include "engine/convert/module_tree.h"
#include "engine/model/cpn_model.h"
#include "models/document/document.h"

namespace quorvik::engine::convert {

namespace {

/// The graph of one layout. Each layout is handed to the export alone, so that those before it are not laid again.
void exportLayoutGraph(Conversion& conversion, Symbol layoutKey)
{
    CpnModel& model = conversion.Model;
    const CvNodeTable none;
    // A layout for which nothing was added to the converter's graph has no table here and is
    // exported as an empty one.
    const Ptr<const CvNodeTable> found = conversion.CvNodesOfLayout.Find(layoutKey);
    const CvNodeTable& ofLayout = found ? *found : none;
    exportNode(model, model.PathManager(), ofLayout);
    // Arcs start from this layout's nodes only, but their ends are looked up among all nodes
    // converted so far, so an end must have been added by now.
    const CvArcTable arcs = exportArc(model, ofLayout, conversion.CvNodes, conversion.PortsOnArcs);
    for (const auto& [arc, cvArc] : arcs)
        conversion.CvArcs.Set(arc, cvArc);
    exportGraph(model, model.PathManager(), arcs, {}, conversion.Cancellation);
}

} // namespace

void createLayouts(Conversion& conversion, models::Project& project, double offsetX, double offsetY)
{
    CpnModel& model = conversion.Model;
    for (const Ref<models::Layout>& layout : project.Layouts()) {
        ThrowIfCancelled(conversion.Cancellation);
        const Symbol key = conversion.LayoutTable.At(layout.Get());
        const Ref<models::Geometry>& geometry = layout->Geometry();
        const double x = (geometry ? geometry->X : 0) + offsetX;
        const double y = (geometry ? geometry->Y : 0) + offsetY;
        const UnitOfLength unit = convertToUnitOfLength(layout->Unit());
        // The views take the origin off positions in model units, so it is handed over in those as well.
        const double cell = layout->CellSize().value_or(1.0);
        const double scale = CpnModel::CalculateAlignmentOfLength(model.UnitOfLength(), unit);
        model.CreateLayoutDesc(key, x * cell * scale, y * cell * scale, unit);

        // The order matters: createCvNodes copies the port ids noted for each node, and the graph
        // export needs both the ports and the nodes.
        exportPortAndStation(conversion, project, *layout, key, scale, x, y);
        createCvNodes(conversion, *layout, key, scale, x, y);
        exportLayoutGraph(conversion, key);
        for (const Ref<models::StaticTransportActivity>& activity : layout->StaticTransportActivities())
            collectStaticTransportActivities(conversion, *layout, *activity);

        // A layout at cell 10 with its module at 3 passes on 13, to which the module's layouts add
        // their own positions.
        if (const Ptr<models::Module> module = conversion.ModuleTable.ValueOr(layout.Get()))
            if (const Ref<models::Project>& moduleProject = module->Project())
                createLayouts(conversion, *moduleProject, x + module->X(), y + module->Y());
    }
    // Once for the project, when all its layouts have their stations.
    exportMaintenanceTime(conversion, project);
}

void createCvNodes(Conversion& conversion, const models::Layout& layout, Symbol layoutKey, double scale, double offsetX,
                   double offsetY)
{
    const double cell = layout.CellSize().value_or(1.0);
    for (const Ref<models::Node>& node : layout.Nodes()) {
        const Symbol name = ToSymbol(node->Name());
        auto cvNode = MakeRef<CvNode>();
        cvNode->Id = createUniqueId(layoutKey, *node);
        cvNode->Name = name;
        cvNode->OutputId = name;
        cvNode->LayoutId = layoutKey;
        // A node stands in the middle of its cell.
        cvNode->X = (offsetX + node->X() + 0.5) * cell * scale;
        // With an offset of 10, a node at 2, cells of 0.5 and a scale of 1000 this is 12.5 * 0.5 *
        // 1000 = 6250.
        cvNode->Y = (offsetY + node->Y() + 0.5) * cell * scale;
        cvNode->Standby = node->Standby();
        cvNode->Owner = node.Get();
        if (const Ptr<List<Symbol>> portIds = conversion.PortsOnNodes.Find(node.Get()))
            cvNode->MappedPortIds = *portIds;
        for (const Ref<models::Arc>& arc : node->Arcs())
            cvNode->DirectConnectedArcs.push_back(arc.Get());
        conversion.AddCvNode(node.Get(), cvNode);
    }
}

} // namespace quorvik::engine::convert
