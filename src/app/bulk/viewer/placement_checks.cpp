/*
 * Decides whether the rows of the placement tab may be written. SingleCheck_Placement looks at the
 * cells of one row and comes first; MultipleCheck_Placement then compares ids over the rows and
 * takes the buffer and tooling texts apart against the project. Both stop at the first fault and
 * mark the cells it concerns. A station may spread over several rows with the same id, one
 * complete and the others carrying further stock, and several rules here allow for that.
 */
#include "app/bulk/viewer/placement_checks.h"

#include "app/bulk/viewer/placement_rows.h"
#include "app/controls/input_text.h"
#include "base/errors.h"
#include "models/document/document.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace quorvik::app {

namespace {

const QString STATION = QStringLiteral("Station");
const QString MODULE = QStringLiteral("Module");
const QString NODE = QStringLiteral("Node");

bool notNegative(const QString& text)
{
    // Text that does not read as a whole number fails just like a negative one; 0 passes.
    const std::optional<int> value = ParseLocaleInt(text);
    return value && *value >= 0;
}

/// A buffer size as the sizes check reads it; a text that does not read is a fault of the row.
int size(const QString& text, int whenEmpty)
{
    if (text.isEmpty())
        return whenEmpty;
    const std::optional<int> value = ParseLocaleInt(text);
    if (!value)
        throw FormatError("Not a whole number: " + text.toStdString());
    return *value;
}

} // namespace

bool PlacementChecks::CheckPlacement_Type(Ptr<const models::DocumentObject> element, const QString& type)
{
    // The comparison is exact, including upper and lower case.
    if (type != STATION && type != NODE && type != MODULE)
        return false;
    if (!element)
        return true;
    // A station with a parallel count is shown as "Station" and one without as "Module", so an
    // existing one cannot be turned into the other by editing the type cell.
    if (const auto* station = dynamic_cast<const models::Station*>(element.Get()))
        return type == (station->Parallel() ? STATION : MODULE);
    if (dynamic_cast<const models::Node*>(element.Get()))
        return type == NODE;
    return true;
}

bool PlacementChecks::CheckPlacement_SameStation(const QString& id) const
{
    return std::ranges::any_of(_rows, [&](const PlacementRow& row) {
        // The complete row may be the one being checked or another one, above or below it.
        return row->Type == STATION && row->Id == id && !row->X.isEmpty() && !row->Y.isEmpty() && !row->H.isEmpty() &&
               !row->V.isEmpty() && !row->Color.isEmpty();
    });
}

bool PlacementChecks::CheckPlacement_WorkingGroup(const QString& text) const
{
    if (text.isEmpty())
        return true;
    // The text is a position and a name, such as "0:Day". A name that contains a colon itself
    // gives three parts and fails.
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return false;
    const std::optional<int> index = ParseLocaleInt(parts[0]);
    const auto& groups = _project.Masters().WorkingHourGroups();
    if (!index || *index < 0 || *index >= groups.Count())
        return false;
    // Position and name must agree, so "1:Day" fails when Day is at position 0. A group without a
    // name is compared as an empty text.
    return QString::fromStdString(models::OrEmpty(groups[*index]->Name())) == parts[1];
}

bool PlacementChecks::SingleCheck_Placement(BulkSetting_Placement& row) const
{
    if (!BoxHolds(row.TypeTextBox, CheckPlacement_Type(row.ProjectElement, row.Type)) ||
        !BoxHolds(row.IdTextBox, true) || !BoxHolds(row.NameTextBox, true))
        return false;
    // True for a station row when some row of that id is complete. The position, size and colour
    // cells of this row may then be empty, as they are on the rows that only carry further stock.
    const bool stationPart = row.Type == STATION && CheckPlacement_SameStation(row.Id);
    for (auto [text, box] : {std::pair{&row.X, &row.XTextBox}, std::pair{&row.Y, &row.YTextBox},
                             std::pair{&row.H, &row.HTextBox}, std::pair{&row.V, &row.VTextBox}})
        if (!BoxHolds(*box, !text->isEmpty() || stationPart))
            return false;
    // An empty colour is accepted on the same terms as an empty position; a colour that is given
    // must be a known name even there.
    const bool colorHolds = row.Color.isEmpty() ? stationPart : PlacementRows::IsColorName(row.Color);
    if (!BoxHolds(row.ColorTextBox, colorHolds) || !BoxHolds(row.ParallelTextBox, true) ||
        !BoxHolds(row.WorkingGroupTextBox, CheckPlacement_WorkingGroup(row.WorkingGroup)))
        return false;
    // No rule of this class is applied to these cells yet; the buffer and tooling contents are
    // taken apart in MultipleCheck_Placement.
    for (CellBox* box :
         {&row.MTBFTextBox, &row.MTTRTextBox, &row.TotalBufferSizeTextBox, &row.InputBufferSizeTextBox,
          &row.InputBufferTextBox, &row.OutputBufferSizeTextBox, &row.OutputBufferTextBox, &row.ToolingTextBox})
        if (!BoxHolds(*box, true))
            return false;
    return true;
}

bool PlacementChecks::inventoryHolds(const QString& text, bool output, bool& markCell) const
{
    markCell = true;
    // The four fields are part id, name, stock and buffer size, for example "P1,Bolt,5,10". An
    // output of a finished product leaves the first empty, as in ",Chair,3,".
    const QStringList fields = text.split(QLatin1Char(','));
    if (fields.size() != 4)
        return false;
    const std::string first = fields[0].toStdString();
    const auto partKnown = [&] {
        return _project.PartsList().FindIf([&](const Ref<models::Part>& part) { return part->Id() == first; }) !=
               nullptr;
    };
    // An input needs a known part in every case. An output needs one only when it names a part;
    // the name in the second field is not compared when a part is given.
    if (!output || !fields[0].isEmpty()) {
        if (!partKnown())
            return false;
    } else {
        // An output without a part names a finished product.
        if (fields[1].isEmpty()) {
            // The row still fails, but the caller is told to leave the output cell unmarked.
            markCell = false;
            return false;
        }
        const std::string name = fields[1].toStdString();
        if (!_project.Masters().Products().FindIf(
                [&](const Ref<models::Product>& product) { return product->Name() == name; }))
            return false;
    }
    // The stock must be given and not be negative; the buffer size may be left out.
    return notNegative(fields[2]) && (fields[3].isEmpty() || notNegative(fields[3]));
}

bool PlacementChecks::toolingHolds(const BulkSetting_Placement& row) const
{
    const auto* station = dynamic_cast<const models::Station*>(row.ProjectElement.Get());
    // A tooling text is judged only on a row that belongs to an existing station; on other rows it
    // passes unread.
    if (row.Tooling.isEmpty() || !station)
        return true;
    // Entries look like "Drill,True:Jig,False": the tooling's name and whether the station holds
    // it at the start. The words are compared exactly.
    for (const QString& entry : row.Tooling.split(QLatin1Char(':'))) {
        const QStringList fields = entry.split(QLatin1Char(','));
        if (fields.size() != 2 || (fields[1] != QLatin1String("True") && fields[1] != QLatin1String("False")))
            return false;
        const std::string name = fields[0].toStdString();
        // It is not enough that the tooling exists: an activity at this very station has to use
        // it. The writer finds the tooling through the same activities and would otherwise pass
        // over the entry.
        const bool used = std::ranges::any_of(_project.StationActivities(), [&](const Ref<models::StationActivity>& a) {
            return a->Station().Get() == station &&
                   std::ranges::any_of(a->ToolingActivities(), [&](const Ref<models::ToolingActivity>& tooling) {
                       return tooling->Tooling() && tooling->Tooling()->Name() == name;
                   });
        });
        if (!used)
            return false;
    }
    return true;
}

PlacementCheckCode PlacementChecks::MultipleCheck_Placement(BulkSetting_Placement& row) const
{
    // Rows of type "Station" skip the search for repeated ids, because one station may take up
    // several rows.
    if (row.Type != STATION) {
        std::vector<BulkSetting_Placement*> same;
        for (const PlacementRow& other : _rows) {
            // A module must differ from stations and modules, a node only from other nodes, so a
            // node and a station may share an id.
            const bool kind =
                row.Type == MODULE ? (other->Type == STATION || other->Type == MODULE) : other->Type == NODE;
            if (kind && other->Id == row.Id)
                same.push_back(other.get());
        }
        // The row finds itself as well, so a second match is what makes a duplicate.
        if (same.size() > 1) {
            MarkBox(row.IdTextBox);
            for (BulkSetting_Placement* other : same)
                MarkBox(other->IdTextBox);
            return PlacementCheckCode::DuplicatedId;
        }
        return PlacementCheckCode::Ok;
    }
    // Kept in long long so that input plus output cannot overflow. An empty total counts as the
    // largest int and empty parts as 0: a total of 10 with 6 and 5 fails since 11 is larger, while
    // an empty total accepts the same parts.
    const long long total = size(row.TotalBufferSize, std::numeric_limits<int>::max());
    const long long input = size(row.InputBufferSize, 0);
    const long long output = size(row.OutputBufferSize, 0);
    if (total < input + output) {
        MarkBox(row.TotalBufferSizeTextBox);
        MarkBox(row.InputBufferSizeTextBox);
        MarkBox(row.OutputBufferSizeTextBox);
        return PlacementCheckCode::Invalid;
    }
    bool markCell = true;
    // markCell is not asked for here, because an input never clears it.
    if (!row.InputBuffer.isEmpty() && !inventoryHolds(row.InputBuffer, false, markCell)) {
        MarkBox(row.InputBufferTextBox);
        return PlacementCheckCode::Invalid;
    }
    if (!row.OutputBuffer.isEmpty() && !inventoryHolds(row.OutputBuffer, true, markCell)) {
        if (markCell)
            MarkBox(row.OutputBufferTextBox);
        return PlacementCheckCode::Invalid;
    }
    if (!toolingHolds(row)) {
        MarkBox(row.ToolingTextBox);
        return PlacementCheckCode::Invalid;
    }
    return PlacementCheckCode::Ok;
}

} // namespace quorvik::app
