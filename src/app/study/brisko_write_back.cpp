/*
 * Writes the edited process and transport rows of the study back into the project. A process row
 * is matched to its station activity by ids and sets the work time, dispersion, starting stock and
 * buffer sizes. A transport row is found by the indexes stored when the line was read, and sets
 * the crew size, the crew's speed and the quantities per trip. A process row without a match is
 * skipped, whereas a transport row that no longer fits raises an error.
 */
#include "app/study/brisko_write_back.h"

#include "base/number_text.h"
#include "models/document/document.h"

#include <cmath>

namespace quorvik::app {

namespace {

/// One side of a station's initial state as a process row gives it: the stock and the buffer size of each part.
struct SideValues
{
    // The amounts apply to each part separately; they are not shared among the parts.
    int Stock = 0;
    std::optional<int> Capacity;
    // The two setters choose the side: WriteSide is the same code for input and output and writes
    // through whichever pair it is given.
    void (models::Inventory::*SetStock)(int) = nullptr;
    void (models::Inventory::*SetCapacity)(std::optional<int>) = nullptr;
};

/// Sets the stock and buffer size of every part of the lines in the station's initial state. A part without an
/// inventory gets one only when there is something to store, and the station its state only then.
void WriteSide(models::Project& project, models::Station& station, const List<Ref<models::InOut>>& lines,
               const SideValues& side)
{
    auto& states = project.RenderingCondition().StationStatus();
    Ptr<models::StationStatus> state =
        states.FindIf([&station](const Ref<models::StationStatus>& status) { return status->Station() == &station; });
    for (const Ref<models::InOut>& line : lines)
        for (const auto& material : line->Materials()) {
            const Ptr<models::Part> part = material->Part();
            if (!part)
                continue;
            // Without a state there is no list to search, and getInventory answers a null list
            // with null.
            Ptr<models::Inventory> inventory =
                BriskoWriteBack::getInventory(state ? &state->Inventories() : nullptr, *part);
            if (!inventory) {
                // Stock 0 without a buffer size creates nothing, while stock 0 with a buffer size
                // of 5 does. An inventory that already exists is written in either case, so old
                // values can be set back to 0 or none.
                if (side.Stock < 1 && !side.Capacity)
                    continue;
                // The new state is kept in `state`, so the parts that follow use it instead of
                // adding another one.
                if (!state)
                    state = states.AddNew(Ptr<models::Station>(station));
                inventory = state->Inventories().AddNew(part);
            }
            ((*inventory).*side.SetStock)(side.Stock);
            ((*inventory).*side.SetCapacity)(side.Capacity);
        }
}

/// Shares a quantity per trip equally among the stop's operations that move anything.
void ShareQuantity(models::TransportWork& work, int models::Operation::*quantity, int lotSize)
{
    // The count has to be complete before the first quantity changes. A lot of 6 on operations
    // with 2, 1 and 0 gives 3, 3 and 0. When nothing moves, the division is never reached.
    int moving = 0;
    for (const auto& operation : work.Operations())
        if ((*operation).*quantity > 0)
            ++moving;
    for (const auto& operation : work.Operations())
        if ((*operation).*quantity > 0)
            (*operation).*quantity = lotSize / moving;
}

} // namespace

Ptr<models::Inventory> BriskoWriteBack::getInventory(const models::ObjectList<models::Inventory>* inventories,
                                                     const models::Part& part)
{
    if (!inventories)
        return nullptr;
    return inventories->FindIf([&part](const Ref<models::Inventory>& inventory) {
        // An inventory without a part is passed over before the comparison, which needs both
        // parts.
        return inventory->Part() && BriskoProcessRows::SamePart(*inventory->Part(), part);
    });
}

void BriskoWriteBack::setAgentPropertyValue(models::Agent& agent, const std::string& name, const std::string& value)
{
    // A value the agent already has is overwritten in place; the model is consulted only when
    // there is none.
    if (const auto& properties = agent.Properties())
        for (const Ref<models::AgentProperty>& property : *properties)
            if (property->Name == name) {
                property->Value = value;
                return;
            }
    const Ref<models::AgentModel>& model = agent.AgentModel();
    if (!model || !model->Parameters() || !model->Parameters()->Properties)
        return;
    Ptr<models::Property> parameter;
    for (const Ref<models::Property>& candidate : *model->Parameters()->Properties)
        if (candidate->Name == name) {
            parameter = candidate;
            break;
        }
    // A property that the model does not declare is not added, since its type would be unknown.
    if (!parameter)
        return;
    // The agent may have no list yet, so a copy or a new list is extended and then set as a whole.
    List<Ref<models::AgentProperty>> extended = agent.Properties().value_or(List<Ref<models::AgentProperty>>());
    auto property = MakeRef<models::AgentProperty>();
    property->Type = parameter->Type;
    property->Name = name;
    property->Value = value;
    extended.push_back(property);
    agent.SetProperties(std::move(extended));
}

void BriskoWriteBack::UpdateProjectFromProcessParameters(const std::vector<BriskoProcessRow>& rows) const
{
    for (const BriskoProcessRow& row : rows)
        writeProcessRow(*row);
}

void BriskoWriteBack::writeProcessRow(const BriskoProcessParameter& row) const
{
    const std::string processId = row.ProcessID.toStdString();
    const std::string stationId = row.StationID.toStdString();
    // Both ids must match, because a process or a station alone does not identify the activity.
    const Ptr<models::StationActivity> activity =
        _project.StationActivities().FindIf([&](const Ref<models::StationActivity>& candidate) {
            return candidate->Station() && candidate->Process() && candidate->Process()->Id() == processId &&
                   candidate->Station()->Id() == stationId;
        });
    if (!activity)
        return;
    models::Process& process = *activity->Process();
    models::Station& station = *activity->Station();

    // An unchanged work time that the activity takes from its process stays taken from it.
    if (activity->Worktime() || row.WorkTime() != process.Worktime())
        activity->SetWorktime(row.WorkTime());
    activity->SetDispersion(row.Dispersion());

    const List<Ref<models::InOut>> inputs = BriskoProcessRows(_project).makeProcessInputs(process);
    WriteSide(_project, station, inputs,
              {row.InputIniInventory(), row.InputCapacityValue(), &models::Inventory::SetInputStock,
               &models::Inventory::SetInputBufferSize});
    // Looks the state up afresh, so it finds what the input side has just added. A part on both
    // sides shares one inventory, with separate fields for input and output.
    WriteSide(_project, station, process.Outputs().ToList(),
              {row.OutputIniInventory(), row.OutputCapacityValue(), &models::Inventory::SetOutputStock,
               &models::Inventory::SetOutputBufferSize});
    station.SetTotalBufferSize(row.TotalCapacityValue());
}

void BriskoWriteBack::UpdateProjectFromTransportParameters(const std::vector<BriskoTransportRow>& rows) const
{
    for (const BriskoTransportRow& row : rows)
        writeTransportRow(*row);
}

void BriskoWriteBack::writeTransportRow(const BriskoTransportParameter& row) const
{
    // The project may have been edited since the line was read: what the row points at must still be there.
    const auto changed = [] { return Error("The transport of the table has changed since the line was read."); };
    // The checks that throw all come before the first change, so a row that no longer fits leaves
    // the project as it was.
    if (_project.Layouts().Count() == 0 || row.TransActivityIndexs.empty())
        throw changed();
    const auto& transports = _project.Layouts().front()->StaticTransportActivities();
    const Ptr<models::StaticTransportActivity> found = transports.AtOrEmpty(row.TransActivityIndexs.front());
    // The stop indexes are checked here because the last two lines of the method use them
    // directly.
    if (!found || found->Assignments().Count() == 0 || row.LoadTwIndex >= found->TransportWorks().Count() ||
        row.UnoadTwIndex >= found->TransportWorks().Count() || row.LoadTwIndex < 0 || row.UnoadTwIndex < 0)
        throw changed();
    models::StaticTransportActivity& activity = *found;
    const auto team = activity.Assignments().front().Cast<models::WorkingHourGroup>();
    if (!team)
        throw changed();
    std::vector<Ref<models::Member>> crew = BriskoTransports::CrewOf(_project, *team);
    if (crew.empty())
        throw Error("The team of the transport has no member any more.");

    // With member counts 2 and 3 the crew is 5. A table value of 7 raises the first member to 4; a
    // value of 4 sets the first member to 4 and removes the second; 5 changes nothing.
    int crewSize = 0;
    for (const Ref<models::Member>& member : crew)
        crewSize += member->Count();
    if (row.MemberNumber() > crewSize) {
        crew.front()->SetCount(crew.front()->Count() + row.MemberNumber() - crewSize);
    } else if (row.MemberNumber() < crewSize) {
        // A smaller crew is one member with the new count; the others leave the project.
        for (std::size_t i = 1; i < crew.size(); ++i)
            _project.Assets().Members().Remove(crew[i].Get());
        // Keeps the speed loop below from touching members that were just removed.
        crew.resize(1);
        crew.front()->SetCount(row.MemberNumber());
    }

    // A transport without a time (no distance) gives no speed, and the crew keeps the one it has.
    const double speed = row.Distance / row.TransportTime();
    // Reverses the calculation in makeRow: a distance of 18 with the time edited to 9 gives a
    // speed of 2, and each remaining member with an agent gets it.
    if (row.TransportTime() > 0 && std::isfinite(speed))
        for (const Ref<models::Member>& member : crew)
            if (const Ptr<models::Agent> agent = member->Agent())
                setAgentPropertyValue(*agent, BriskoTransports::SPEED_PROPERTY, RoundTripText(speed));

    // Writes to the loading stop's Load and the unloading stop's Unload; other stops keep their
    // quantities.
    ShareQuantity(*activity.TransportWorks()[row.LoadTwIndex], &models::Operation::Load, row.LotSize());
    ShareQuantity(*activity.TransportWorks()[row.UnoadTwIndex], &models::Operation::Unload, row.LotSize());
}

} // namespace quorvik::app
