/*
 * Converts static transports to tab-separated text and reads such text back. Writing walks the
 * layout's transports and emits two header lines, one line per transport and one line per stop.
 * Reading checks the headers, then sorts each further line into transport or stop; a stop is
 * attached to the transport read last, whose part count decides how many load groups the stop line
 * has. Cells are resolved against the project and the layout, and a cell that cannot be resolved
 * throws a Refusal, which CreateNewTransports turns into LastError. Only when every line has been
 * read does buildResult turn the collected descriptions into transports.
 */
#include "app/production/static_transport_clipboard_manager.h"

#include "app/controls/document_text.h"
#include "app/controls/routing.h"
#include "app/controls/texts.h"
#include "app/layout/layout_pane.h"
#include "app/production/activity_dialog.h"
#include "app/production/station_info.h"
#include "models/document/document.h"

#include <QRegularExpression>

#include <algorithm>

namespace quorvik::app {
namespace {

const QString CLIP_LINE_END = QStringLiteral("\r\n");
const QChar CLIP_TAB = QLatin1Char('\t');
/// The columns of a part on a first line and of its operation on a stop line: 4 to 7, then 8 to 11, and so on.
constexpr int FIRST_GROUP_COLUMN = 4;
// Both line kinds use groups of this width, so they line up in a sheet: id, name and two blanks on
// the transport line stand above load, load time, unload and unload time on the stop line.
constexpr int GROUP_WIDTH = 4;
/// The transport's own cells, or a stop's two empty cells and its location: a transport without parts, and its stops,
/// are written with these alone. Shorter lines carry nothing.
constexpr int MIN_COLUMNS = 3;

QString lineDetail(int line)
{
    return Texts::Format(QStringLiteral("line: {0}"), {QString::number(line)});
}

} // namespace

StaticTransportClipboardManager::StaticTransportClipboardManager(Ref<models::Project> project, QObject* parent)
    : QObject(parent), _project(std::move(project))
{
    // Only the first layout is used. Without one _layout stays null: writing then yields the two
    // header lines alone, and reading finds no location for a stop.
    if (_project && !_project->Layouts().IsEmpty())
        _layout = _project->Layouts()[0].Get();
}

StaticTransportClipboardManager::~StaticTransportClipboardManager() = default;

// Builds the exception but leaves the throw to the caller. The message comes first and each detail
// gets its own line below it, such as the line number and then the offending cell.
StaticTransportClipboardManager::Refusal StaticTransportClipboardManager::refused(const char* key,
                                                                                  const QStringList& details)
{
    QStringList lines{Texts::Get(key)};
    lines << details;
    return {lines.join(QLatin1Char('\n'))};
}

// Writing

std::optional<QString> StaticTransportClipboardManager::CreateOutputText()
{
    try {
        return createOutputText();
    } catch (const std::exception& fault) {
        LastError = Texts::Get("ActivityDialog__DDButton_StaticTransport_OutputClipboard_Exception") +
                    QLatin1Char('\n') + QString::fromUtf8(fault.what());
        return std::nullopt;
    }
}

QString StaticTransportClipboardManager::GetAssignmentsText(const models::ObjectList<models::Assignee>& assignments)
{
    return ActivityDialog::GetAssignmentsValue(assignments);
}

// Zero becomes an empty cell, and convertToLoad and convertToLoadTime read an empty cell as 0, so
// the two directions agree.
QString StaticTransportClipboardManager::getValueOutputText(double value)
{
    return value == 0 ? QString() : ActivityNumbers::Text(value);
}

// A port is written as station, dot, port name, or as its name alone when it has no station; a
// node is written as its name. findNodeOrPort reads these forms back. Other kinds of point, and
// null, give an empty cell.
QString StaticTransportClipboardManager::getLocationOutputText(const models::PathPoint* location)
{
    if (const auto* port = dynamic_cast<const models::Port*>(location)) {
        const Ptr<models::Station> station = port->Parent();
        return station ? TextOf(station->Name()) + QLatin1Char('.') + TextOf(port->Name()) : TextOf(port->Name());
    }
    if (const auto* node = dynamic_cast<const models::Node*>(location))
        return TextOf(node->Name());
    return {};
}

QString StaticTransportClipboardManager::createOutputText()
{
    const models::ObjectList<models::StaticTransportActivity>* transports =
        _layout ? &_layout->StaticTransportActivities() : nullptr;
    // The header needs as many groups as the transport with the most parts. If the transports have
    // 1, 3 and 2 parts, three groups are written, and the lines of the shorter ones simply end
    // earlier.
    int widest = 0;
    if (transports)
        for (const auto& transport : *transports)
            widest = std::max(widest, transport->TransportMaterials().Count());

    QString first = Header1;
    QString second = Header2;
    for (int i = 1; i <= widest; ++i) {
        const QString n = QString::number(i);
        // Four tabs per part on both header lines, matching GROUP_WIDTH. The two trailing tabs
        // leave blank cells above the third and fourth columns of the second header line.
        first += Texts::Format(QStringLiteral("\tPartID{0}\tPartName{1}\t\t"), {n, n});
        second += Texts::Format(QStringLiteral("\tLoad{0}\tLoadTime{1}\tUnload{2}\tUnloadTime{3}"), {n, n, n, n});
    }
    QString text = first + CLIP_LINE_END + second + CLIP_LINE_END;
    if (!transports)
        return text;
    for (const Ref<models::StaticTransportActivity>& transport : *transports) {
        text += QStringList{GetAssignmentsText(transport->Assignments()), TextOf(transport->WorkerBehavior()),
                            TextOf(transport->Behavior())}
                    .join(CLIP_TAB);
        // Id, name and two empty cells, so that the next part starts four columns further on.
        for (const Ref<models::Part>& part : transport->TransportMaterials())
            text += CLIP_TAB + TextOf(part->Id()) + CLIP_TAB + TextOf(part->Name()) + CLIP_TAB + CLIP_TAB;
        text += CLIP_LINE_END;
        for (const Ref<models::TransportWork>& work : transport->TransportWorks()) {
            // Two tabs leave the first two cells empty and put the location in column 3.
            // isPrimaryLine relies on those empty cells to recognise a stop.
            text += CLIP_TAB + QString(CLIP_TAB) + getLocationOutputText(work->Location().Get());
            for (const Ref<models::Operation>& operation : work->Operations())
                text += CLIP_TAB + getValueOutputText(operation->Load) + CLIP_TAB +
                        getValueOutputText(operation->LoadTime) + CLIP_TAB + getValueOutputText(operation->Unload) +
                        CLIP_TAB + getValueOutputText(operation->UnloadTime);
            text += CLIP_LINE_END;
        }
    }
    return text;
}

// Reading

bool StaticTransportClipboardManager::CreateNewTransports(LayoutPane* layoutPane, const std::optional<QString>& text)
{
    // Results of an earlier call must not mix with this one. After a refusal UpdateTransportInfos
    // may still hold the transports read before the bad line, while NewStaticTransports stays
    // empty if the refusal came from reading the lines.
    _updateTransportInfos.clear();
    _newStaticTransports.clear();
    try {
        if (!text || text->isEmpty())
            throw refused("ActivityDialog__DDButton_StaticTransport_UpdateClipboard_NoData");
        createNewTransports(layoutPane, *text);
        return true;
    } catch (const Refusal& refusal) {
        LastError = refusal.text;
    } catch (const std::exception& fault) {
        LastError = Texts::Get("ActivityDialog__DDButton_StaticTransport_UpdateClipboard_Exception") +
                    QLatin1Char('\n') + QString::fromUtf8(fault.what());
    }
    return false;
}

// Columns count from 1, as in a sheet, and a column outside the line reads as empty. Callers can
// therefore ask for cells that a short line does not have.
QString StaticTransportClipboardManager::getItemOrBrank(const QStringList& columns, int column)
{
    return column >= 1 && column <= columns.size() ? columns[column - 1] : QString();
}

// Tells a transport line from a stop line by its content, as the text has no marker for either.
// The tests go from the plainest sign to the weakest, and a line that passes none of them is a
// stop.
bool StaticTransportClipboardManager::isPrimaryLine(const QStringList& columns)
{
    if (!getItemOrBrank(columns, 1).isEmpty() || !getItemOrBrank(columns, 2).isEmpty())
        return true;
    // A stop always names its location; a line of empty cells is a transport that names nothing yet.
    if (std::ranges::all_of(columns, [](const QString& column) { return column.isEmpty(); }))
        return true;
    // A part name stands where a stop line has its first load time.
    const QString fifth = getItemOrBrank(columns, 5);
    // With the first two cells empty, a fifth cell of "2.5" is a load time and makes the line a
    // stop, while "Bolt" is no number and makes it a transport. An empty fifth cell also means a
    // stop.
    return !fifth.isEmpty() && !ActivityNumbers::ReadDecimal(fifth);
}

void StaticTransportClipboardManager::createNewTransports(LayoutPane* layoutPane, const QString& text)
{
    // The pair must come first in the pattern: otherwise each "\r\n" would count as two breaks,
    // put an empty line after each header and shift the line numbers in messages.
    static const QRegularExpression LINE_BREAK(QStringLiteral("\r\n|\n|\r"));
    const QStringList lines = text.split(LINE_BREAK);
    if (lines.size() < 2)
        throw refused("ActivityDialog__DDButton_StaticTransport_UpdateClipboard_NoSecondLineHeader");
    // Only the start is compared, because the part columns that follow vary with the widest
    // transport.
    if (!lines[0].startsWith(Header1))
        throw refused("ActivityDialog__DDButton_StaticTransport_UpdateClipboard_IncorrectFirstLineHeader", {lines[0]});
    if (!lines[1].startsWith(Header2))
        throw refused("ActivityDialog__DDButton_StaticTransport_UpdateClipboard_IncorrectSecondLineHeader", {lines[1]});

    std::optional<UpdateTransportInfo> current;
    // A transport is kept when its text names anything: parts, stops, assignments or behaviours.
    const auto keep = [this, &current] {
        if (current &&
            (!current->Parts.IsEmpty() || !current->TransportWorks.IsEmpty() || !current->Assignments.IsEmpty() ||
             !current->WorkerBehavior.isEmpty() || !current->Behavior.isEmpty()))
            _updateTransportInfos.push_back(std::move(*current));
        // Moving out of the optional's value leaves the optional engaged, so it has to be emptied
        // explicitly. This also drops a transport that was not worth keeping.
        current.reset();
    };
    for (int at = 2; at < lines.size(); ++at) {
        const int line = at + 1;
        const QStringList columns = lines[at].split(CLIP_TAB);
        // The text written here ends with a line break, so splitting it leaves an empty last line
        // with a single column; it is skipped here.
        if (columns.size() < MIN_COLUMNS)
            continue;
        if (isPrimaryLine(columns)) {
            // The previous transport is complete only now that the next one begins, so it has to
            // be stored before it is overwritten.
            keep();
            current = readAssignmentParts(columns, line);
            continue;
        }
        // A stop line is read by the part count of the transport above it, so it has no meaning
        // without one.
        if (!current)
            throw Error("A stop comes before the first transport, in line " + std::to_string(line));
        readTransWork(columns, line, *current);
    }
    // No further transport line follows the last transport, so it is stored here.
    keep();
    if (_updateTransportInfos.empty())
        throw refused("ActivityDialog__DDButton_StaticTransport_UpdateClipboard_NoValidData");
    buildResult(layoutPane);
}

UpdateTransportInfo StaticTransportClipboardManager::readAssignmentParts(const QStringList& columns, int line) const
{
    UpdateTransportInfo transport;
    readAssignments(getItemOrBrank(columns, 1), line, transport);
    transport.WorkerBehavior = getItemOrBrank(columns, 2);
    transport.Behavior = getItemOrBrank(columns, 3);
    readPartIds(columns, line, transport);
    return transport;
}

// Splits the cell at commas and trims each piece, which accepts the ", " that GetAssignmentsText
// puts between paths. Empty pieces are passed over, so an empty cell means no assignments, but a
// single unknown path refuses the whole text.
void StaticTransportClipboardManager::readAssignments(const QString& column, int line,
                                                      UpdateTransportInfo& transport) const
{
    for (const QString& raw : column.split(QLatin1Char(','))) {
        const QString piece = raw.trimmed();
        if (piece.isEmpty())
            continue;
        const Ptr<models::Assignee> assignee = getAssignmentObject(piece);
        if (!assignee)
            throw refused("ActivityDialog__DDButton_StaticTransport_UpdateClipboard_IncorrectAssignmentPath",
                          {lineDetail(line), piece});
        transport.Assignments.push_back(Share(assignee));
    }
}

// Resolves a path by its last segment first and builds the full path only for objects with that
// name; the full path must then equal the piece, which separates equal names under different
// parents. Groups are searched before members, so a group wins if both have the same path.
Ptr<models::Assignee> StaticTransportClipboardManager::getAssignmentObject(const QString& piece) const
{
    const std::string name = piece.split(QLatin1Char('\\')).last().trimmed().toStdString();
    for (const Ref<models::WorkingHourGroup>& group : _project->Masters().WorkingHourGroups())
        if (group->Name() == name &&
            ActivityDialog::GetWorkingHourGroupPath(group->Parent(), TextOf(group->Name())) == piece)
            return group.Get();
    for (const Ref<models::Member>& member : _project->Assets().Members())
        if (member->Name() == name &&
            ActivityDialog::GetWorkingHourGroupPath(member->WorkingHourGroup(), TextOf(member->Name())) == piece)
            return member.Get();
    return nullptr;
}

void StaticTransportClipboardManager::readPartIds(const QStringList& columns, int line,
                                                  UpdateTransportInfo& transport) const
{
    for (int column = FIRST_GROUP_COLUMN; column <= columns.size(); column += GROUP_WIDTH) {
        const QString id = getItemOrBrank(columns, column);
        const QString name = getItemOrBrank(columns, column + 1);
        // The first group with neither id nor name ends the list, so blank cells padding a line do
        // not count as parts.
        if (id.isEmpty() && name.isEmpty())
            return;
        const models::ObjectList<models::Part>& parts = _project->PartsList();
        // A name can identify only a part that has no id. This is how a part written with an empty
        // id cell is found again.
        const Ref<models::Part> byName =
            parts.FindIf([&](const Ref<models::Part>& part) { return !part->Id() && TextOf(part->Name()) == name; });
        if (id.isEmpty() && !byName)
            throw refused("ActivityDialog__DDButton_StaticTransport_UpdateClipboard_NoPartId",
                          {lineDetail(line), columns.join(QLatin1Char(','))});
        const Ref<models::Part> byId =
            parts.FindIf([&](const Ref<models::Part>& part) { return part->Id() && TextOf(part->Id()) == id; });
        // A match by id wins, and the name cell beside it is then not compared. Name "Bolt" with
        // an empty id finds the part of that name without an id.
        const Ref<models::Part> found = byId ? byId : byName;
        if (!found)
            throw refused("ActivityDialog__DDButton_StaticTransport_UpdateClipboard_PartNotExist",
                          {lineDetail(line), id, name});
        transport.Parts.push_back(found);
    }
}

// The parts of the transport must already be read, since their count sets how many groups are
// taken from this line. The stop is added only after its location and numbers have been accepted.
void StaticTransportClipboardManager::readTransWork(const QStringList& columns, int line,
                                                    UpdateTransportInfo& transport) const
{
    const QString location = getItemOrBrank(columns, 3);
    if (location.isEmpty())
        throw refused("ActivityDialog__DDButton_StaticTransport_UpdateClipboard_NoLocation",
                      {lineDetail(line), columns.join(QLatin1Char(','))});
    const Ptr<models::PathPoint> point = findNodeOrPort(location);
    if (!point)
        throw refused("ActivityDialog__DDButton_StaticTransport_UpdateClipboard_LocationNotExist",
                      {lineDetail(line), location});
    auto work = MakeRef<models::TransportWork>();
    work->SetLocation(point);
    readTransWorkOperations(columns, line, *work, transport.Parts.Count());
    transport.TransportWorks.push_back(work);
}

// Nodes are tried first with the whole text, then ports with what follows the first point. "S1.P2"
// is looked up as a node of that name and then as port "P2"; a text without a point is used whole
// both times.
Ptr<models::PathPoint> StaticTransportClipboardManager::findNodeOrPort(const QString& location) const
{
    if (!_layout)
        return nullptr;
    const std::string text = location.toStdString();
    if (const Ref<models::Node> node =
            _layout->Nodes().FindIf([&](const Ref<models::Node>& one) { return one->Name() == text; }))
        return node.Get();
    // Port names are unique within a layout, so the station before the point need not be compared.
    const qsizetype point = location.indexOf(QLatin1Char('.'));
    const std::string portName = (point < 0 ? location : location.mid(point + 1)).toStdString();
    for (const Ref<models::Station>& station : _layout->Stations())
        if (const Ref<models::Port> port =
                station->Ports().FindIf([&](const Ref<models::Port>& one) { return one->Name() == portName; }))
            return port.Get();
    return nullptr;
}

// An empty cell is 0, whereas text that is not an integer refuses the whole clipboard text with
// the message of the given key.
int StaticTransportClipboardManager::convertToLoad(const QString& cell, const char* key, int line)
{
    if (cell.isEmpty())
        return 0;
    const std::optional<int> value = ActivityNumbers::ReadInteger(cell);
    if (!value)
        throw refused(key, {lineDetail(line), cell});
    return *value;
}

double StaticTransportClipboardManager::convertToLoadTime(const QString& cell, const char* key, int line)
{
    if (cell.isEmpty())
        return 0;
    const std::optional<double> value = ActivityNumbers::ReadDecimal(cell);
    if (!value)
        throw refused(key, {lineDetail(line), cell});
    return *value;
}

// Adds one operation per part, in part order, even where the cells are blank or the line ends
// early; those values become 0. The operation at an index thus belongs to the part at the same
// index. Cells beyond the last part are not read.
void StaticTransportClipboardManager::readTransWorkOperations(const QStringList& columns, int line,
                                                              models::TransportWork& work, int parts) const
{
    for (int k = 0; k < parts; ++k) {
        // The first part (k = 0) uses columns 4 to 7, the third (k = 2) starts at 4 + 4 * 2 = 12.
        const int column = FIRST_GROUP_COLUMN + GROUP_WIDTH * k;
        auto operation = MakeRef<models::Operation>();
        operation->Load = convertToLoad(getItemOrBrank(columns, column),
                                        "ActivityDialog__DDButton_StaticTransport_UpdateClipboard_InvalidLoad", line);
        operation->LoadTime =
            convertToLoadTime(getItemOrBrank(columns, column + 1),
                              "ActivityDialog__DDButton_StaticTransport_UpdateClipboard_InvalidLoadTime", line);
        operation->Unload =
            convertToLoad(getItemOrBrank(columns, column + 2),
                          "ActivityDialog__DDButton_StaticTransport_UpdateClipboard_InvalidUnload", line);
        operation->UnloadTime =
            convertToLoadTime(getItemOrBrank(columns, column + 3),
                              "ActivityDialog__DDButton_StaticTransport_UpdateClipboard_InvalidUnloadTime", line);
        work.Operations().Add(operation);
    }
}

} // namespace quorvik::app
