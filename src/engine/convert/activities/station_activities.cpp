/*
 * Turns a station's work, or the tooling work tied to it, into an engine activity that holds one
 * S_WORK command at the station. Both creators take the same path: they build the assignment, look
 * up the engine station, and hand both to a shared builder that places the workers, reads the
 * behaviour text and registers the result with the model's activity manager. They return null,
 * with no activity registered, when either the assignment or a station with work units is lacking.
 * A separate reader takes the same-asset conditions out of a worker behaviour text and touches no
 * shared state.
 */
#include "base/number_text.h"
#include "base/rounding.h"
#include "base/text.h"
#include "engine/convert/activities/activity_steps.h"
#include "engine/convert/activities/crew_shortfall.h"
#include "engine/convert/assets/asset_steps.h"
#include "engine/convert/conversion.h"
#include "engine/convert/ids.h"
#include "engine/convert/module_tree.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/transport/devices/device_codes.h"
#include "engine/elements/transport/devices/device_command.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/kernel/cpn_location.h"
#include "engine/model/cpn_model.h"
#include "engine/model/layout_desc.h"
#include "engine/support/resources.h"
#include "models/document/activities/station_activity.h"
#include "models/document/layouts/layout.h"
#include "models/document/layouts/station.h"
#include "models/document/processes/process.h"

#include <fmt/format.h>

namespace quorvik::engine::convert {

namespace {

// Scaling by cell and unit leaves binary residue, such as 0.1 * 3 = 0.30000000000000004; rounding
// to this many decimals gives 0.3 again.
constexpr int POSITION_DECIMALS = 5;

/// Where the workers stand: "x,y" in cells from the station's corner. A coordinate that does not read stays that of
/// the engine station.
Ref<CpnLocation> convertToWorkPosition(const CpnModel& model, const models::Station& station, const Station& engine,
                                       const std::optional<std::string>& position)
{
    const CpnLocation& location = *engine.Location();
    // A new location is made because the setters below change it; writing to the station's own
    // location would move the station.
    auto result = MakeRef<CpnLocation>(location.X(), location.Y());
    if (!position || position->empty())
        return result;
    // Both coordinates must be present as pieces: "3" alone leaves the workers at the station's
    // location, while a third piece is ignored.
    const List<std::string> pieces = Split(*position, ',');
    if (pieces.Count() < 2)
        return result;

    const Ptr<models::Layout> layout = station.Parent();
    // A layout without a cell size counts one cell as one length unit of the layout.
    const double cell = layout->CellSize().value_or(1.0);
    const double factor =
        CpnModel::CalculateAlignmentOfLength(model.UnitOfLength(), convertToUnitOfLength(layout->Unit()));
    // A module's layout lies where the module stands, and its stations with it.
    const Ptr<const LayoutDesc> origin = model.GetLayoutDescription(engine.LayoutId());
    // With no description for the layout the offset is zero, so the position is then measured from
    // the layout's own origin.
    const double originX = origin ? origin->X : 0;
    const double originY = origin ? origin->Y : 0;
    // The text counts cells from the station, so the station's cell is added before scaling and
    // the origin, already a length, after it. With "2.5,1", station X 10, cell size 0.5, factor 1
    // and origin 100, X becomes (2.5 + 10) * 0.5 + 100 = 106.25.
    if (const auto x = TryParseDouble(pieces[0]))
        result->SetX(RoundHalfEven((*x + station.X()) * cell * factor + originX, POSITION_DECIMALS));
    // Each axis is read on its own: "a,4" keeps the engine station's X and still sets Y.
    if (const auto y = TryParseDouble(pieces[1]))
        result->SetY(RoundHalfEven((*y + station.Y()) * cell * factor + originY, POSITION_DECIMALS));
    return result;
}

/// What the station and tooling activities have in common once the assignment and the station are known.
Ptr<Activity> createWorkActivity(Conversion& conversion, std::string_view kind, std::string_view context,
                                 const models::StationActivity& stationActivity, const models::WorkActivity& activity,
                                 Station& station, Symbol processId, Ref<Assignment> assignment)
{
    CpnModel& model = conversion.Model;
    Ref<CpnLocation> position = convertToWorkPosition(model, *stationActivity.Station(), station, activity.Position());
    // The id has to exist before the behaviour is read, since the reader is given it and the
    // warning below looks at its prefix.
    const Symbol id = createActivityId(conversion, kind);
    auto command = MakeRef<DeviceCommand>(TaskCode::S_WORK, station.Id(), std::move(position));

    const DeviceBehavior behavior = tryGenerateDeviceBehavior(conversion, id, activity.WorkerBehavior(), context);
    // An invalid item only leads to a warning, and only for ids with one of these two prefixes.
    // The activity is created in either case, with the selection and finish that the reader
    // returned.
    if (behavior.HasInvalidItem && (id.Text().starts_with(STATION_ACT) || id.Text().starts_with(TOOLING_ACT)))
        model.AddWarnning(
            createWarnningBehaviorOnStA("DeviceBehavior", context, models::OrEmpty(activity.WorkerBehavior())));

    // The work's process goes into the second process slot and the first stays empty. A transport
    // fills both, with the process it leaves and the one it supplies.
    auto created =
        MakeRef<Activity>(id, station.LayoutId(), Symbol(), processId, Symbol(), Activity::Commands{std::move(command)},
                          std::move(assignment), List<std::string>(), behavior.Selection, behavior.Finish, model);
    model.ActManager().Add(created);
    return created;
}

/// The engine's station for the work, when it has work units to do it.
Ptr<Station> workingStation(const Conversion& conversion, const models::StationActivity& activity)
{
    // A station that was not exported and one without work units are treated alike: the caller
    // gets null and creates no activity.
    const Ptr<Station> station = getExportedStation(conversion, activity.Station());
    return station && !station->WorkUnits().IsEmpty() ? station : nullptr;
}

/// A work whose assignment can never gather its crew waits for it as long as the run goes on; the user hears of it
/// before the figures are read.
void warnOfShortCrew(Conversion& conversion, const models::Project& project, const models::StationActivity& activity,
                     Symbol productName)
{
    const std::optional<CrewShortfall> shortfall = FindCrewShortfall(project, activity);
    if (!shortfall)
        return;
    // The label names station, product and process, so both the activity's station and its process
    // must be set when a shortfall is found.
    const std::string label =
        FormatMessage(MessageResources::StationActivity, models::OrEmpty(activity.Station()->Name()),
                      productName.Text(), models::OrEmpty(activity.Process()->Name()));
    conversion.Model.TellWarnning("WarnInvalidAssignmentOnStA"_sym,
                                  FormatMessage(ErrorResources::WarnInvalidAssignmentOnStA, label, shortfall->Text()));
}

} // namespace

// The same activity is passed on twice to the shared builder: once as the source of the station,
// once as the work whose position and behaviour are read. Null means that no activity was
// registered.
Ptr<Activity> createStationActivity(Conversion& conversion, Symbol layoutKey, models::Project& project,
                                    std::string_view kind, std::string_view context, Symbol productName,
                                    models::StationActivity& activity)
{
    Ref<Assignment> assignment = createDeviceAssignments(conversion, project, toAssignees(activity),
                                                         activity.Headcount(), activity.WorkerBehavior(), context);
    if (!assignment)
        return nullptr;
    const Ptr<Station> station = workingStation(conversion, activity);
    if (!station)
        return nullptr;
    // The warning comes after both early returns, so it is raised only for a work that really gets
    // an activity. It does not stop the creation.
    warnOfShortCrew(conversion, project, activity, productName);
    // The process id is requested last, so a work that was turned down above does not cause one to
    // be created here.
    const Symbol processId = createProcessIdIfNA(conversion, layoutKey, productName, *activity.Process());
    return createWorkActivity(conversion, kind, context, activity, activity, *station, processId,
                              std::move(assignment));
}

// The crew, headcount, behaviour and position come from the tooling activity, but the station
// comes from the station activity it belongs to. The process id is the caller's, and no crew
// shortfall is looked for here.
Ptr<Activity> createToolingActivity(Conversion& conversion, models::Project& project, Symbol incidentalProcessId,
                                    std::string_view kind, std::string_view context,
                                    models::StationActivity& stationActivity, models::ToolingActivity& activity)
{
    Ref<Assignment> assignment = createDeviceAssignments(conversion, project, toAssignees(activity),
                                                         activity.Headcount(), activity.WorkerBehavior(), context);
    if (!assignment)
        return nullptr;
    const Ptr<Station> station = workingStation(conversion, stationActivity);
    if (!station)
        return nullptr;
    return createWorkActivity(conversion, kind, context, stationActivity, activity, *station, incidentalProcessId,
                              std::move(assignment));
}

// Keeps two outcomes apart: no value when no item starts with "A:SA", and an empty list when such
// an item names no known status. Callers must test for the value before they look at the codes.
std::optional<List<DeviceStatusCode>> tryGenerateSameAssetConditions(std::string_view workerBehavior)
{
    // Upper-casing the whole text first makes the item and status words independent of case.
    for (const std::string& item : Split(ToUpper(workerBehavior), ';')) {
        if (!item.starts_with("A:SA"))
            continue;
        List<DeviceStatusCode> codes;
        const List<std::string> fields = Split(item, ',');
        // For "a:sa,to+rest+dayoff+rest" the second field is "TO+REST+DAYOFF+REST". Its pieces
        // give Resting and DayOff: "TO" itself matches no status, and the second REST is dropped
        // as a duplicate.
        if (fields.Count() > 1 && fields[1].starts_with("TO")) {
            for (const std::string& token : Split(fields[1], '+')) {
                std::optional<DeviceStatusCode> code;
                if (token == "REST")
                    code = DeviceStatusCode::Resting;
                else if (token == "DAYOFF")
                    code = DeviceStatusCode::DayOff;
                else if (token == "OUTOFHOURS")
                    code = DeviceStatusCode::OutOfHours;
                if (code && !codes.Contains(*code))
                    codes.push_back(*code);
            }
        }
        // The first matching item decides, even with an empty list; later "A:SA" items are not
        // read.
        return codes;
    }
    return std::nullopt;
}

} // namespace quorvik::engine::convert
