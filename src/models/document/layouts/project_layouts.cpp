/*
 * Keeps the project's layouts unique and makes the project the parent of each layout and module
 * that is added.
 */
#include "models/document/layouts/layout.h"
#include "models/document/layouts/module.h"
#include "models/document/project.h"

namespace quorvik::models {

void Project::checkLayouts(const ObjectChange<Layout>& change) const
{
    // The layout must not be in the list yet, or it would find itself here. All three values have
    // to match: two layouts named "Hall" may stand side by side under different modules.
    for (const Ref<Layout>& layout : change.Added()) {
        const auto isTwin = [&](const Ref<Layout>& other) {
            return other->ParentId() == layout->ParentId() && other->ModuleName() == layout->ModuleName() &&
                   other->Name() == layout->Name();
        };
        if (_layouts.FindIf(isTwin))
            throw ArgumentError("Duplicated in Project.Layouts: " + OrEmpty(layout->Name()));
    }
}

void Project::Layouts_CollectionChanged(const ObjectChange<Layout>& change)
{
    for (const Ref<Layout>& layout : change.Added())
        layout->SetParent(this);
}

void Project::Modules_CollectionChanged(const ObjectChange<Module>& change)
{
    for (const Ref<Module>& placed : change.Added())
        placed->SetParent(this);
}

} // namespace quorvik::models
