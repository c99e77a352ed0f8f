/*
 * Walks the tree of projects that modules place on layouts and turns it into flat tables keyed by
 * layout. createModuleTable goes first: it gives the layouts their keys and files the modules, and
 * createModuleMappingTable then reads both tables to link flows across a module's border. The two
 * recursive walks, one for keys and one for the finest unit of length, share ModulePath as their
 * guard against endless descent. Station activities and working hour groups are filed by separate
 * passes over a single project.
 */
#include "engine/convert/module_tree.h"

#include "base/errors.h"
#include "engine/convert/conversion.h"
#include "engine/convert/ids.h"
#include "engine/convert/processes/process_boms.h"
#include "engine/kernel/kernel_types.h"
#include "models/document/document.h"

#include <fmt/format.h>

namespace quorvik::engine::convert {

namespace {

/// The projects from the converted one down to the one in hand, so that a module that holds its own ancestor is
/// caught before the walk goes round for ever.
class ModulePath
{
public:
    /// Steps into the module's project.
    void Enter(const models::Module& module, const models::Project& project)
    {
        // Only the projects on the current path count, so one project may be placed by two sibling
        // modules, but A holding B holding A throws when A comes up again.
        if (_projects.Contains(&project))
            throw Error(fmt::format("The module \"{}\" places the project \"{}\" inside itself.",
                                    models::OrEmpty(module.Name()), models::OrEmpty(project.Name())));
        // The converted project takes the first slot, so the count equals the depth of the module
        // about to enter: the 64th passes with 64 entries, the 65th finds 65 and throws.
        if (_projects.Count() > MAX_DEPTH)
            throw Error(fmt::format("The module \"{}\" lies more than {} modules deep.", models::OrEmpty(module.Name()),
                                    MAX_DEPTH));
        _projects.push_back(&project);
    }
    void Enter(const models::Project& project) { _projects.push_back(&project); }
    void Leave() { _projects.RemoveAt(_projects.Count() - 1); }

private:
    /// Far more than any factory needs, and few enough for the walks that go down the tree.
    static constexpr int MAX_DEPTH = 64;

    List<const models::Project*> _projects;
};

void keyLayoutsAndModules(Conversion& conversion, models::Project& project, Symbol parentKey, ModulePath& path)
{
    int position = 0;
    // All layouts of this project get their keys before its modules are looked at, since a module
    // is filed through the key of the layout it stands on.
    for (const Ref<models::Layout>& layout : project.Layouts())
        conversion.LayoutTable.Set(layout.Get(), createLayoutId(parentKey, std::to_string(position++)));

    for (const Ref<models::Module>& module : project.Modules()) {
        const Ptr<models::Layout> layout = module->Layout();
        const Ref<models::Project>& moduleProject = module->Project();
        if (!layout || !moduleProject)
            continue;
        // A module whose layout is not one of this project's stands nowhere, and all below it with it.
        const Ptr<Symbol> layoutKey = conversion.LayoutTable.Find(layout);
        if (!layoutKey)
            continue;
        // The key is copied out because the recursion below adds to LayoutTable, and it serves as
        // the parent key for the layouts one level down.
        const Symbol key = *layoutKey;
        conversion.ModuleTable.Set(layout, module.Get());
        path.Enter(*module, *moduleProject);
        keyLayoutsAndModules(conversion, *moduleProject, key, path);
        path.Leave();
    }
}

UnitOfLength finestUnit(const models::Project& project, ModulePath& path)
{
    UnitOfLength finest = UnitOfLength::undefined;
    const auto takeFiner = [&finest](UnitOfLength unit) {
        // Rests on the numeric order of the engine's enumerators: a greater value has to mean a
        // finer unit, and undefined has to be below them all so that the first layout replaces it.
        if (static_cast<int>(unit) > static_cast<int>(finest))
            finest = unit;
    };
    for (const Ref<models::Layout>& layout : project.Layouts())
        takeFiner(convertToUnitOfLength(layout->Unit()));
    for (const Ref<models::Module>& module : project.Modules()) {
        if (const Ref<models::Project>& moduleProject = module->Project()) {
            path.Enter(*module, *moduleProject);
            takeFiner(finestUnit(*moduleProject, path));
            path.Leave();
        }
    }
    return finest;
}

Ptr<models::Process> asProcess(Ptr<models::DocumentObject> object)
{
    return object.As<models::Process>();
}

} // namespace

void createModuleTable(Conversion& conversion, models::Project& project)
{
    ModulePath path;
    path.Enter(project);
    keyLayoutsAndModules(conversion, project, ""_sym, path);

    // The converted project comes first, under the empty key. The entries after it can be
    // dereferenced without checks, as the walk files a module only when it has both a project and
    // a keyed layout.
    conversion.Projects.push_back({&project, ""_sym});
    for (const auto& [layout, module] : conversion.ModuleTable)
        conversion.Projects.push_back({module->Project().Get(), conversion.LayoutTable.At(layout)});
}

UnitOfLength getUnitOfLength(const models::Project& project)
{
    ModulePath path;
    path.Enter(project);
    return finestUnit(project, path);
}

UnitOfLength convertToUnitOfLength(models::UnitOfLength unit)
{
    switch (unit) {
    case models::UnitOfLength::mm:
        return UnitOfLength::mm;
    case models::UnitOfLength::cm:
        return UnitOfLength::cm;
    case models::UnitOfLength::m:
        return UnitOfLength::m;
    case models::UnitOfLength::km:
        return UnitOfLength::km;
    }
    // Reached by a value outside the four enumerators, which then counts as millimetres.
    return UnitOfLength::mm;
}

void createStationActivityTable(Conversion& conversion, models::Project& project, Symbol layoutKey)
{
    for (const Ref<models::StationActivity>& activity : project.StationActivities()) {
        // An activity of no process belongs to no table, and no step could place it.
        const Ptr<models::Process> process = activity->Process();
        if (!process)
            continue;
        conversion.StationActivities.GetOrAdd(createUniqueProductionProcessId(layoutKey, *process))
            .push_back(activity.Get());
    }
}

void createWorkingHourGroupTable(Conversion& conversion, const models::Project& project)
{
    for (const Ref<models::WorkingHourGroup>& group : project.Masters().WorkingHourGroups())
        if (const Ptr<models::WorkingHourGroup> parent = group->Parent())
            conversion.WhGroupHierarchyTable.GetOrAdd(parent).Add(group.Get());
}

void createModuleMappingTable(Conversion& conversion)
{
    for (const auto& [layout, module] : conversion.ModuleTable) {
        const Symbol moduleKey = conversion.LayoutTable.At(layout);
        for (const Ref<models::Mapping>& mapping : module->Mappings()) {
            const Ptr<models::AssetView> view = mapping->View();
            if (!mapping->Asset() || !view || view->Type() != models::AssetView::AssetType::Process)
                continue;
            const Ptr<models::Process> viewProcess = asProcess(view->Asset());
            const Ptr<models::Process> mappedProcess = asProcess(mapping->Asset());
            if (!viewProcess || !mappedProcess || viewProcess == mappedProcess ||
                viewProcess->Parent() == mappedProcess->Parent())
                continue;
            // The viewed process belongs to the layout around the module, the mapped one to the
            // module's own layout key. Each mapping is filed in both directions, so a lookup can
            // start from either flow.
            const KeyedFlow outer(viewProcess->Parent(), getParentLayoutId(moduleKey));
            const KeyedFlow inner(mappedProcess->Parent(), moduleKey);
            conversion.MappingTable.GetOrAdd(outer).GetOrAdd(inner).push_back(mapping.Get());
            conversion.MappingTable.GetOrAdd(inner).GetOrAdd(outer).push_back(mapping.Get());
        }
    }
}

} // namespace quorvik::engine::convert
