// What the bill of materials contributes to the result and the reports of a run.

#include "engine/elements/production/bom/pbom.h"

#include "base/number_text.h"
#include "base/rounding.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/work_units/cycletime.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/transport/dispatch/activity_status_log_parameters.h"

#include <fmt/format.h>

namespace quorvik::engine {
namespace {

/// Empty for a product that has no pitch yet.
std::string pitchText(double pitch)
{
    // Ties go to the even digit, so 2.0625 is rounded to 2.062.
    return pitch < 0 ? "" : NumberText(RoundHalfEven(pitch, 3));
}

} // namespace

void PBOM::OutputLastActivityStatusLogs(const ActivityStatusLogParameters& parameters, double startTime, double endTime)
{
    for (const auto& [id, node] : _bom) {
        for (const auto& [station, placements] : node->Placements()) {
            // The station is tested once, against the end time, and that decides for all
            // placements of the process there.
            if (!parameters.IsTarget(*station, endTime))
                continue;
            for (const Ref<Placement>& placement : placements)
                placement->AddLastActivityStatusLogs(startTime, endTime);
        }
    }
}

void PBOM::CreateActivityStatusInfos(SlotMap<Symbol, List<std::string>>& statusesOfActivity)
{
    for (const auto& [id, node] : _bom) {
        for (const auto& [station, placements] : node->Placements()) {
            // The position also counts placements without texts, since it names the place in the
            // station's list; the keys may therefore skip numbers.
            for (int position = 0; position < placements.Count(); ++position) {
                List<std::string> texts = placements[position]->CreateActivityStatusInfo();
                if (texts.IsEmpty())
                    continue;
                // Station, product and process are the same for the whole list, so only the
                // trailing position keeps the keys of its placements apart.
                const Symbol key(fmt::format("{}-{}-{}.{}-{}", station->LayoutId(), station->OutputId(),
                                             node->Product(), node->PrdProcId(), position));
                statusesOfActivity.Set(key, std::move(texts));
            }
        }
    }
}

// The times keep the order of the placement list, the preferred one first. An unknown process, or
// one without placements at the station, gives an empty list.
List<std::optional<double>> PBOM::CrewateWorkTimes(Symbol processId, Ptr<Station> station) const
{
    List<std::optional<double>> times;
    if (const Ptr<const PlacementList> placements = InquirePlacements(processId, station)) {
        for (const Ref<Placement>& placement : *placements)
            times.push_back(placement->Cycletime->Mean);
    }
    return times;
}

// The separator goes before each time but the first, so none trails, and without times the text is
// empty.
std::string PBOM::CrewateWorkTimesString(Symbol processId, Ptr<Station> station) const
{
    std::string text;
    for (const std::optional<double>& time : CrewateWorkTimes(processId, station))
        text += (text.empty() ? "" : "&") + NumberText(time.value());
    return text;
}

void PBOM::CreateProductsString(std::string& text) const
{
    // The heading is written even when there are no products, and its six columns have to match
    // the format of the rows below.
    text += "ProductName,Production_Goal,Actual_Production,Pitch time_Average,Pitch time_Max,Pitch time_Min\r\n";
    // Sorting makes the order of the rows independent of the table's.
    for (const Symbol name : _products.SortedKeys()) {
        const Product& product = *_products.At(name);
        // A pitch that is not known yet leaves its column empty but keeps the commas, so the later
        // columns do not shift.
        text += fmt::format("\"{}\",{},{},{},{},{}\r\n", name, product.TargetProduction(), product.ActualProduction(),
                            pitchText(product.AveragePitch()), pitchText(product.MaxPitch()),
                            pitchText(product.MinPitch()));
    }
}

// Appends bare rows of two columns, without the heading and the quotes of CreateProductsString.
void PBOM::CreateProductionsString(std::string& text) const
{
    for (const Symbol name : _products.SortedKeys())
        text += fmt::format("{},{}\r\n", name, _products.At(name)->ActualProduction());
}

void PBOM::OutputProcStatuses(double now)
{
    for (const auto& [id, node] : _bom)
        node->OutputPlaceStatus(now);
}

void PBOM::SaveProcessStatuses(double interval, double endTime, std::string& text) const
{
    // The nodes append their text behind this heading, so it has to be written first.
    text += "$$Status of Processes\r\n";
    for (const auto& [id, node] : _bom)
        node->SavePlaceStatuses(interval, endTime, text);
}

} // namespace quorvik::engine
