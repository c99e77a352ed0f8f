/*
 * Adds one LayoutInfo to the result for each entry of the conversion's LayoutTable, so that table
 * and the ModuleTable must be filled beforehand. The position comes from the layout's geometry and
 * is moved by the module that the layout carries, if any. Entries already in the result stay, so a
 * second call would add the layouts again.
 */
#include "engine/convert/layout_output.h"

#include "base/number_text.h"
#include "base/text.h"
#include "engine/convert/conversion.h"
#include "engine/convert/ids.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"

namespace quorvik::engine::convert {

namespace {

/// The extent as the layout editor writes it, "width,height"; 0 for a number that cannot be read.
std::pair<double, double> readSize(const models::OptionalText& size)
{
    if (!size)
        return {0, 0};
    // "1200,800" gives 1200 and 800, "x,800" gives 0 and 800, and "1200" alone gives 0 for both.
    const List<std::string> pieces = Split(size.value(), ',');
    if (pieces.Count() < 2)
        return {0, 0};
    const auto number = [](const std::string& text) { return TryParseDouble(Trim(text)).value_or(0); };
    return {number(pieces[0]), number(pieces[1])};
}

Symbol unitText(models::UnitOfLength unit)
{
    switch (unit) {
    case models::UnitOfLength::mm:
        return "mm"_sym;
    case models::UnitOfLength::cm:
        return "cm"_sym;
    case models::UnitOfLength::m:
        return "m"_sym;
    case models::UnitOfLength::km:
        return "km"_sym;
    }
    return ""_sym;
}

} // namespace

void outputLayoutsToRenderingResult(const Conversion& conversion, models::RenderingResult& result)
{
    constexpr int NO_PROJECT_ID = -1;
    for (const auto& [layout, key] : conversion.LayoutTable) {
        models::LayoutInfo info;
        info.Id = key;
        info.Name = ToSymbol(layout->Name());
        info.ProjectId = NO_PROJECT_ID;
        if (const Ref<models::Geometry>& geometry = layout->Geometry()) {
            info.X = geometry->X;
            info.Y = geometry->Y;
            info.Z = geometry->Z;
        }
        // A layout without a module keeps NO_PROJECT_ID and gets no project name. The offsets of
        // outer layouts are not added here, unlike in createLayouts.
        if (const Ptr<models::Module> module = conversion.ModuleTable.ValueOr(layout)) {
            const models::Project& project = *module->Project();
            info.ProjectId = project.Id().value_or(NO_PROJECT_ID);
            info.ProjectName = ToSymbol(project.Name());
            info.X += module->X();
            info.Y += module->Y();
        }
        // H takes the width and V the height.
        std::tie(info.H, info.V) = readSize(layout->Size());
        info.UnitOfLength = unitText(layout->Unit());
        result.Layouts.push_back(info);
    }
}

} // namespace quorvik::engine::convert
