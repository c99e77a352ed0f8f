/*
 * Builds the text keys that tie layouts, placements and processes together, and looks up the
 * engine objects already made for document objects. The key builders depend on their arguments
 * alone, except createProcessIdIfNA, which keeps its numbering in the conversion's ProcessIdTable.
 * The lookups only read the conversion's tables, so what they find depends on the steps that have
 * run before.
 */
#include "engine/convert/ids.h"

#include "engine/convert/conversion.h"
#include "engine/elements/records/tool_master.h"
#include "models/document/layouts/placement_base.h"
#include "models/document/processes/process.h"

namespace quorvik::engine::convert {

Symbol ToSymbol(const std::optional<std::string>& text)
{
    return text ? Symbol(text.value()) : Symbol();
}

Symbol createLayoutId(Symbol prefix, std::string_view id)
{
    return prefix.IsEmpty() ? Symbol(id) : Symbol(fmt::format("{}.{}", prefix, id));
}

Symbol getParentLayoutId(Symbol layoutKey)
{
    // "1.0.2" gives "1.0", since only the last dot and what follows it go.
    const std::size_t lastDot = layoutKey.Text().rfind('.');
    return lastDot == std::string::npos ? ""_sym : Symbol(layoutKey.Text().substr(0, lastDot));
}

Symbol createUniqueId(Symbol layoutKey, std::string_view text)
{
    // layoutArcName in the path graph code finds an arc's name by this tab, so the separator must
    // stay the same in both.
    return Symbol(fmt::format("{}\t{}", layoutKey, text));
}

Symbol createUniqueId(Symbol layoutKey, const models::PlacementBase& placement)
{
    return createUniqueId(layoutKey, models::OrEmpty(placement.Name()));
}

Symbol createUniqueProductionProcessId(Symbol layoutKey, const models::Process& process)
{
    return createUniqueId(layoutKey, models::OrEmpty(process.Id()));
}

Symbol createProcessIdIfNA(Conversion& conversion, Symbol layoutKey, Symbol productName, Symbol processId)
{
    if (productName.IsAbsent())
        throw ArgumentError("A process id was asked for without a product.");

    // An absent id and an empty one must give the same key, or one process would get two numbers.
    const auto orEmpty = [](Symbol text) { return text.IsAbsent() ? ""_sym : text; };
    const std::pair key(orEmpty(layoutKey), orEmpty(processId));
    auto& ids = conversion.ProcessIdTable.GetOrAdd(productName);
    if (const auto known = ids.Find(key))
        return *known;
    // The count is taken before the entry goes in, so a product's first key gets 0 and its second
    // 1; a known key, returned above, uses up no number.
    return ids.Add(key, Symbol(fmt::format("{}.{}", productName, ids.Count())));
}

Symbol createProcessIdIfNA(Conversion& conversion, Symbol layoutKey, Symbol productName, const models::Process& process)
{
    return createProcessIdIfNA(conversion, layoutKey, productName, ToSymbol(process.Id()));
}

bool isSameProductionProcessId(std::string_view processId, std::string_view otherId)
{
    // "Flow:2" is cut to "Flow"; an id without a colon is kept whole, as find then gives npos.
    const auto flowOf = [](std::string_view id) { return id.substr(0, id.find(':')); };
    return otherId.empty() || flowOf(processId) == flowOf(otherId);
}

Ptr<Station> getExportedStation(const Conversion& conversion, Ptr<models::Station> station)
{
    return conversion.StationTable.ValueOr(station);
}

Ptr<WorkingHourGroup> getWorkingHourGroup(const Conversion& conversion, Ptr<models::WorkingHourGroup> group)
{
    return conversion.WorkingHourGroupTable.ValueOr(group);
}

Symbol getToolingId(const Conversion& conversion, Ptr<models::Tooling> tooling)
{
    const Ptr<ToolMaster> master = conversion.ToolingTable.ValueOr(tooling);
    return master ? master->Id() : Symbol();
}

std::string createInfoString(std::string_view name, std::string_view id)
{
    return name.empty() || id.empty() ? std::string(id) : fmt::format("{0}({1})", name, id);
}

} // namespace quorvik::engine::convert
