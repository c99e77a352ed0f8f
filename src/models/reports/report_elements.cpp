/*
 * Prepares the elements of a result for the reports: it builds their labels, puts them in order
 * and finds the place of a status name. Sorting works on separate lists of labelled pointers, so
 * the result keeps its own order. The comparison functions serve callers that sort records
 * directly by their fields.
 */
#include "base/collation.h"
#include "base/errors.h"
#include "models/reports/report_sections.h"

#include <algorithm>
#include <tuple>

namespace quorvik::models {

namespace {

// Elements with equal labels keep the order they came in, which makes the output repeatable.
template <typename Info>
void sortByLabel(List<Labelled<Info>>& elements)
{
    std::stable_sort(elements.begin(), elements.end(),
                     [](const auto& a, const auto& b) { return CompareText(a.Label, b.Label) < 0; });
}

} // namespace

std::string ElementLabel(const RenderingResult& result, const BaseInfo& element, std::string_view separator)
{
    if (!result.IsMultiLayout())
        return NameWithId(element.Name, element.Id);
    return fmt::format("{}({}{}{})", element.Name, element.LayoutId, separator, element.Id);
}

StationList CreateSortedStationInfos(const RenderingResult& result, StationOrder order)
{
    List<Labelled<const StationInfo>> labelled;
    for (const auto& [id, station] : result.Summary.StationStatuses) {
        // The label serves only as a sort key here and is dropped at the end. Putting the layout
        // in front is what groups the stations by layout.
        std::string label = order == StationOrder::ById ? station.Id.Text() : NameWithId(station.Name, station.Id);
        if (result.IsMultiLayout())
            label = JoinFields('\t', station.LayoutId, label);
        labelled.push_back({std::move(label), station});
    }
    sortByLabel(labelled);

    StationList stations;
    for (const auto& station : labelled)
        stations.push_back(station.Element);
    return stations;
}

AssetLists CreateSortedAssetInfos(const RenderingResult& result)
{
    AssetLists lists;
    for (const auto& [id, asset] : result.Summary.AssetStatuses) {
        // Skipping assets without records is also what makes front() below valid.
        if (asset.Statuses.empty())
            continue;
        const std::string label = ElementLabel(result, asset);
        if (!asset.WorkingHourGroup)
            throw InvalidOperationError(fmt::format("The asset {} has no working-hour group.", label));
        // The first status record alone decides which list the asset joins.
        AssetList& list = asset.Statuses.front().Status < FIRST_PLUG_IN_STATUS ? lists.Workers : lists.PlugInAgents;
        // With the group Day, the label reads like "Day.Robot(R1)", so workers sort by group
        // first.
        list.push_back({JoinFields('.', asset.WorkingHourGroup->Name, label), asset});
    }
    sortByLabel(lists.Workers);
    return lists;
}

bool CompareProcessInfo(const ProcessBaseInfo& a, const ProcessBaseInfo& b)
{
    // The id decides only between equal product names. Equal pairs compare false both ways, as
    // std::stable_sort requires.
    return std::tie(a.ProductName, a.Id) < std::tie(b.ProductName, b.Id);
}

bool CompareBaseInfo(const BaseInfo& a, const BaseInfo& b)
{
    return std::tie(a.Name, a.Id) < std::tie(b.Name, b.Id);
}

bool CompareBaseInfoId(const BaseInfo& a, const BaseInfo& b)
{
    return std::tie(a.Id, a.Name) < std::tie(b.Id, b.Name);
}

std::size_t StatusIndex(const StatusInfo& status, std::size_t count)
{
    // Plug-in codes are counted from FIRST_PLUG_IN_STATUS, so that constant plus 2 gives 2, just
    // as the code 2 does. The caller must therefore pick the list of names that fits the kind of
    // status.
    const int index = status.Status >= FIRST_PLUG_IN_STATUS ? status.Status - FIRST_PLUG_IN_STATUS : status.Status;
    // The cast turns a negative code into a huge number, so this one test catches it too.
    if (static_cast<std::size_t>(index) >= count)
        throw IndexError(fmt::format("The status code {} has no name.", status.Status));
    return static_cast<std::size_t>(index);
}

} // namespace quorvik::models
