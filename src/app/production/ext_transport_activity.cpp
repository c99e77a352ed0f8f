/*
 * Gives a transport table row its display texts and ids, and lets rows be copied and compared by
 * hop. Each accessor tests its pointer first, so a row may lack any station or process. A missing
 * current station or process shows as empty text, whereas a missing next one gives nullopt, which
 * callers can tell apart from an empty name.
 */
#include "app/production/ext_transport_activity.h"

#include "app/controls/document_text.h"
#include "models/document/document.h"

namespace quorvik::app {
namespace {

QString stationLabel(const models::Station& station)
{
    // Description first, then the name in brackets: "Press" and "S1" give "Press(S1)".
    return TextOf(station.Desc()) + QLatin1Char('(') + TextOf(station.Name()) + QLatin1Char(')');
}

} // namespace

QString ExtTransportActivity::station() const
{
    return Station ? stationLabel(*Station) : QString();
}

QString ExtTransportActivity::process() const
{
    return Process ? TextOf(Process->Name()) : QString();
}

models::OptionalText ExtTransportActivity::processId() const
{
    return Process ? Process->Id() : std::nullopt;
}

models::OptionalText ExtTransportActivity::stationId() const
{
    return Station ? Station->Id() : std::nullopt;
}

std::optional<QString> ExtTransportActivity::nextStation() const
{
    return NextStation ? std::optional<QString>(stationLabel(*NextStation)) : std::nullopt;
}

models::OptionalText ExtTransportActivity::nextStationId() const
{
    return NextStation ? NextStation->Id() : std::nullopt;
}

std::optional<QString> ExtTransportActivity::nextProcess() const
{
    return NextProcess ? std::optional<QString>(TextOf(NextProcess->Name())) : std::nullopt;
}

models::OptionalText ExtTransportActivity::nextProcessId() const
{
    return NextProcess ? NextProcess->Id() : std::nullopt;
}

QString ExtTransportActivity::transferTime() const
{
    return TransferTime ? ActivityNumbers::Text(*TransferTime) : QString();
}

void ExtTransportActivity::setTransferTime(const QString& text)
{
    // Only the first text set while Init holds is kept in InputData; later calls change just
    // TransferTime.
    if (Init)
        InputData = text;
    Init = false;
    TransferTime = ActivityNumbers::ReadDecimal(text);
}

// The copy is enabled even if this row is not, and takes the given order. With hopOnly it gets the
// hop and the product list but no assignments, time or behaviors. It is not linked to this row's
// originalActivity.
std::shared_ptr<ExtTransportActivity> ExtTransportActivity::clone(int order, bool hopOnly) const
{
    auto copy = std::make_shared<ExtTransportActivity>();
    copy->Enabled = true;
    copy->Station = Station;
    copy->Process = Process;
    copy->NextStation = NextStation;
    copy->NextProcess = NextProcess;
    copy->ProductList = ProductList;
    copy->orderIndex = order;
    if (!hopOnly) {
        copy->Assignments = Assignments;
        copy->TransferTime = TransferTime;
        copy->Behavior = Behavior;
        copy->WorkerBehavior = WorkerBehavior;
    }
    return copy;
}

bool ExtTransportActivity::SameHop(const ExtTransportActivity& other) const
{
    // Ends that are missing on both sides count as equal, so two rows without a next station can
    // share a hop.
    return stationId() == other.stationId() && processId() == other.processId() &&
           nextStationId() == other.nextStationId() && nextProcessId() == other.nextProcessId();
}

} // namespace quorvik::app
