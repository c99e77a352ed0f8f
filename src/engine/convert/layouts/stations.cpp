#include "base/cancellation.h"
#include "engine/convert/conversion.h"
#include "engine/convert/ids.h"
#include "engine/convert/layouts/layout_walk.h"
#include "engine/convert/layouts/port_placement.h"
#include "engine/convert/working_hours.h"
#include "engine/elements/production/stations/station_set.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/model/cpn_model.h"
#include "engine/support/resources.h"
#include "models/document/document.h"

#include <fmt/format.h>

namespace quorvik::engine::convert {

namespace {

/// A station with room for no parts at all is allowed, if rarely meant.
void warnOfZeroBuffer(CpnModel& model, std::optional<int> size, std::string_view buffer, std::string_view info)
{
    if (size && *size <= 0)
        model.AddWarnning(FormatMessage(ErrorResources::WarnZeroBuffersize, buffer, info));
}

/// Where a station lies and how large it is, in model units, about its centre.
struct StationFrame
{
    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;
};

StationFrame frameOf(const models::Station& station, double cell, double scale, double offsetX, double offsetY)
{
    StationFrame frame;
    frame.Width = station.H() * cell * scale;
    frame.Height = station.V() * cell * scale;
    frame.X = (station.X() + offsetX) * cell * scale + frame.Width * 0.5;
    frame.Y = (station.Y() + offsetY) * cell * scale + frame.Height * 0.5;
    return frame;
}

} // namespace

void exportPortAndStation(Conversion& conversion, models::Project& project, models::Layout& layout, Symbol layoutKey,
                          double scale, double offsetX, double offsetY)
{
    CpnModel& model = conversion.Model;
    const double cell = layout.CellSize().value_or(1.0);
    const PortSet connected = getConnectedArcPorts(layout);
    constexpr int UNLIMITED = -1;
    constexpr int STATION_SET = 0;
    // More machines side by side than any station holds; a count beyond it is a slip, and its units would take so
    // long to build that a cancellation could not stop it.
    constexpr int MOST_PARALLEL_UNITS = 1'000;

    for (const Ref<models::Station>& station : layout.Stations()) {
        ThrowIfCancelled(conversion.Cancellation);
        const Symbol id = createUniqueId(layoutKey, *station);
        const Symbol outputId = ToSymbol(station->Name());
        // An empty description is a name too.
        const Symbol name = station->Desc() ? ToSymbol(station->Desc()) : outputId;
        const std::string info = createInfoString(name.Text(), id.Text());
        const StationFrame frame = frameOf(*station, cell, scale, offsetX, offsetY);
        warnOfZeroBuffer(model, station->TotalBufferSize(), "Total", info);
        warnOfZeroBuffer(model, station->InputBufferSize(), "Input", info);
        warnOfZeroBuffer(model, station->OutputBufferSize(), "Output", info);
        const int total = station->TotalBufferSize().value_or(UNLIMITED);
        const int input = station->InputBufferSize().value_or(UNLIMITED);
        const int output = station->OutputBufferSize().value_or(UNLIMITED);
        const Ptr<WorkingHourGroup> group =
            createWorkingHourGroupIfNA(conversion, project, layoutKey, station->WorkingHourGroup());

        // Everything that the run finds a station by goes by this id, so a second station of the name would stand in
        // for the first. The same station met again is a module's project that a second module places too.
        if (conversion.StationTable.Contains(station.Get()))
            throw Error(fmt::format("The project {} is placed by two modules; each module needs a project of its own.",
                                    models::OrEmpty(project.Name())));
        if (model.WorkStations().Contains(id) || model.StationSets().Contains(id))
            throw Error(fmt::format("The layout {} has two stations named {}; each station needs a name of its own.",
                                    models::OrEmpty(layout.Name()), outputId.Text()));
        if (station->Parallel().value_or(1) > MOST_PARALLEL_UNITS)
            throw Error(fmt::format("The station {} has {} units side by side; at most {} can be.", name.Text(),
                                    *station->Parallel(), MOST_PARALLEL_UNITS));

        Ptr<Station> made;
        if (station->Parallel() == STATION_SET) {
            const Ptr<StationSet> stationSet =
                model.Make<StationSet>(id, name, layoutKey, outputId, total, input, output, frame.X, frame.Y,
                                       frame.Width, frame.Height, model);
            stationSet->SetGroup(group);
            model.StationSets().Add(id, stationSet);
            model.RegisterCpnElements(*stationSet);
            made = stationSet;
        } else {
            const Ptr<WorkStation> workStation = model.Make<WorkStation>(
                id, name, layoutKey, outputId, total, input, output, station->Parallel().value_or(1), frame.X, frame.Y,
                frame.Width, frame.Height, models::OrEmpty(station->MTBF()), models::OrEmpty(station->MTTR()), model);
            workStation->SetGroup(group);
            workStation->SetWorkUnitsToolManager(&model.ToolManager());
            model.WorkStations().Add(id, workStation);
            model.RegisterCpnElements(*workStation);
            made = workStation;
        }

        for (const Ref<models::Port>& port : station->Ports())
            exportPort(conversion, *port, layout, layoutKey, *made, scale, offsetX, offsetY, connected);
        conversion.StationTable.Set(station.Get(), made);
    }
}

} // namespace quorvik::engine::convert
