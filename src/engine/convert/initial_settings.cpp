#include "engine/convert/initial_settings.h"

#include "base/collation.h"
#include "engine/convert/conversion.h"
#include "engine/convert/ids.h"
#include "engine/convert/orders/initial_state.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/model/cpn_model.h"
#include "models/document/document.h"

#include <algorithm>

namespace quorvik::engine::convert {

namespace {

/// States of no station sort first; they are skipped anyway.
List<Ptr<const models::StationStatus>> sortedByStationName(const models::RenderingCondition& condition)
{
    List<Ptr<const models::StationStatus>> statuses;
    for (const Ref<models::StationStatus>& status : condition.StationStatus())
        statuses.push_back(status.Get());
    const auto nameOf = [](Ptr<const models::StationStatus> status) -> const std::string& {
        static const std::string none;
        return status->Station() ? models::OrEmpty(status->Station()->Name()) : none;
    };
    std::stable_sort(statuses.begin(), statuses.end(),
                     [&](auto a, auto b) { return CompareText(nameOf(a), nameOf(b)) < 0; });
    return statuses;
}

} // namespace

void exportInitialSettings(Conversion& conversion, const models::Project& project)
{
    CpnModel& model = conversion.Model;
    // With one token for all the parts of an order, parts lying about at the start would be counted twice.
    const bool takesInventories = !model.IsBatchProcessingForEachOrder();
    for (const Ptr<const models::StationStatus> status : sortedByStationName(project.RenderingCondition())) {
        const Ptr<Station> station = getExportedStation(conversion, status->Station());
        if (!station)
            continue;
        if (!status->Inventories().IsEmpty() && takesInventories)
            setInitialInventories(conversion, *station, status->Inventories());

        // A station that is not a work station takes inventories only.
        const Ptr<WorkStation> workStation = model.GetWorkStation(station->Id());
        if (!workStation)
            continue;
        if (!status->Toolings().IsEmpty())
            setInitialToolSettings(conversion, *workStation, status->Toolings());
        if (!status->WorkProhibitedTimes().IsEmpty())
            setWorkProhibitedTimes(conversion, *workStation, status->WorkProhibitedTimes(), conversion.SystemClock);
    }
}

} // namespace quorvik::engine::convert
