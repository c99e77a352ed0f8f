/*
 * Carries rows of the viewer's two grids to and from the clipboard and edits the row lists behind
 * them, without writing to the project. The text form is one header line, then one line per row
 * with tabs between cells. Reading goes from GetClipboardText through a header test to template
 * helpers that both grids share, which create or overwrite rows through a fill function. Rows
 * taken out move to a deleted list, where a later replace looks up the objects they stood for. The
 * grid refresh comes last, and a refused clipboard leaves the models unchanged.
 */
#include "app/bulk/viewer/bulk_setting_viewer_dialog.h"

#include "app/bulk/viewer/process_rows.h"
#include "app/controls/desktop.h"
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"

#include <QClipboard>

#include <algorithm>

namespace quorvik::app {

namespace {

// Joins lines on copy and splits them on paste, so both sides must agree. A bare line feed is no
// separator: text with only those stays a single line and fails the two-line test.
const QString CLIPBOARD_LINE_END = QStringLiteral("\r\n");
// Announced one by one after a row has been filled, because setting a text announces nothing
// itself. A column added to the row needs its name here too.
constexpr const char* PLACEMENT_PROPERTIES[] = {"Type",
                                                "Id",
                                                "Name",
                                                "X",
                                                "Y",
                                                "H",
                                                "V",
                                                "Color",
                                                "Parallel",
                                                "WorkingGroup",
                                                "MTBF",
                                                "MTTR",
                                                "TotalBufferSize",
                                                "InputBufferSize",
                                                "InputBuffer",
                                                "OutputBufferSize",
                                                "OutputBuffer",
                                                "Tooling"};

/// Empty, or tabs only.
bool isBlank(const QString& line)
{
    // True for an empty line as well, which is what a line end after the last row leaves behind
    // when the text is split.
    return std::ranges::all_of(line, [](QChar character) { return character == QLatin1Char('\t'); });
}

/// The model position of a row, or -1.
template <class Row>
int positionOf(const std::vector<Row>& model, const Row& row)
{
    // Rows are shared pointers, so this finds the very same row, not one with equal texts.
    const auto found = std::ranges::find(model, row);
    return found == model.end() ? -1 : static_cast<int>(found - model.begin());
}

/// Whether the lines are a copy of a grid: two lines at least, the first beginning with the header.
bool accepted(const std::optional<QStringList>& lines, const QString& header)
{
    // A prefix test: the first line may go on after the header. A header without a second line is
    // refused.
    return lines && lines->size() >= 2 && lines->front().startsWith(header);
}

/// Overwrites the selected rows from the first one on with the data lines, and inserts the lines left after them.
template <class Row, class Make, class Fill>
void pasteLines(std::vector<Row>& model, const std::vector<Row>& selected, const QStringList& lines, Make make,
                Fill fill)
{
    const int start = selected.empty() ? 0 : std::max(positionOf(model, selected.front()), 0);
    int counted = 0;
    for (int position = 1; position < lines.size(); ++position) {
        if (isBlank(lines[position]))
            continue;
        // Blank lines are not counted, so they neither use up a selected row nor leave a gap.
        ++counted;
        const int at = start + counted - 1;
        // With rows 3 and 4 selected and three data lines, the first two overwrite positions 3 and
        // 4 and the third is inserted at 5. With nothing selected the count is already above the
        // size, so each line becomes a new row from the top on.
        if (counted <= static_cast<int>(selected.size()) && at < static_cast<int>(model.size())) {
            fill(*model[static_cast<std::size_t>(at)], lines[position]);
        } else {
            Row row = make();
            fill(*row, lines[position]);
            model.insert(model.begin() + std::min(at, static_cast<int>(model.size())), row);
        }
    }
}

/// Inserts a new row for each data line after the last selected row, or at the top.
template <class Row, class Make, class Fill>
void insertLines(std::vector<Row>& model, const std::vector<Row>& selected, const QStringList& lines, Make make,
                 Fill fill)
{
    // A row that is not found gives -1 + 1 = 0, the top, the same as no selection.
    int at = selected.empty() ? 0 : positionOf(model, selected.back()) + 1;
    at = std::clamp(at, 0, static_cast<int>(model.size()));
    for (const QString& line : lines) {
        // The header is recognised by its text, so a later line that repeats it is skipped too.
        if (line == lines.front() || isBlank(line))
            continue;
        Row row = make();
        fill(*row, line);
        model.insert(model.begin() + at, row);
        // Stepping on keeps the clipboard's order; a fixed position would reverse the lines.
        ++at;
    }
}

/// Takes the rows out of the model into the deleted ones, as Delete does.
template <class Row>
void deleteRows(std::vector<Row>& model, std::vector<Row>& deleted, const std::vector<Row>& rows)
{
    // The deleted list keeps the rows alive, so the objects they stand for can still be found
    // after the model has dropped them.
    for (const Row& row : rows)
        deleted.push_back(row);
    for (const Row& row : rows)
        std::erase(model, row);
}

/// Inserts `count` empty rows before the first selected row, or one at the top.
template <class Row>
void insertEmpty(std::vector<Row>& model, const std::vector<Row>& selected)
{
    const int at = selected.empty() ? 0 : std::max(positionOf(model, selected.front()), 0);
    const std::size_t count = std::max<std::size_t>(selected.size(), 1);
    // The new rows are alike, so each can go in at the same position. Three selected rows from
    // position 2 on give empty rows at 2, 3 and 4 and push the selection to 5.
    for (std::size_t made = 0; made < count; ++made)
        model.insert(model.begin() + at, std::make_shared<typename Row::element_type>());
}

/// Tells the user that the clipboard holds no rows of the grid; the rows stay as they were.
void refuseClipboard(QWidget* dialog)
{
    Tasks::Spawn(dialog, MsgDialog::SimpleDialog(dialog, QStringLiteral("BulkSettingViewer__Dialog_ClipboardError")),
                 std::function<void(MsgDialog::Result)>());
}

/// The clipboard's lines when they are a table that starts with `header`; otherwise the user is told and there are
/// none.
std::optional<QStringList> acceptedLines(QWidget* dialog, const QString& header)
{
    auto lines = BulkSettingViewerDialog::GetClipboardText();
    if (accepted(lines, header))
        return lines;
    refuseClipboard(dialog);
    return std::nullopt;
}

// Follows the order of Texts, the same order in which SetPlacementValueFromText reads the fields,
// so a copied line fits when pasted.
QString placementLine(BulkSetting_Placement& row)
{
    QStringList cells;
    for (const QString* value : row.Texts())
        cells << *value;
    return cells.join(QLatin1Char('\t'));
}

} // namespace

// A null text gives no list, while an empty text gives a list with one empty line; the header test
// turns down both.
std::optional<QStringList> BulkSettingViewerDialog::GetClipboardText()
{
    const QString text = Desktop::Current().ClipboardText();
    if (text.isNull())
        return std::nullopt;
    return text.split(CLIPBOARD_LINE_END);
}

// Fields go to columns by position. A short line leaves the remaining texts as they were, and
// surplus fields are dropped: a line of just Station and 7 sets the type and the id.
void BulkSettingViewerDialog::SetPlacementValueFromText(BulkSetting_Placement& row, const QString& line)
{
    const QStringList fields = line.split(QLatin1Char('\t'));
    const std::vector<QString*> texts = row.Texts();
    const std::vector<CellBox*> boxes = row.Boxes();
    for (std::size_t column = 0; column < texts.size() && column < static_cast<std::size_t>(fields.size()); ++column) {
        *texts[column] = fields[static_cast<int>(column)];
        if (column < boxes.size() && *boxes[column])
            (*boxes[column])->SetText(fields[static_cast<int>(column)]);
    }
    for (const char* property : PLACEMENT_PROPERTIES)
        row.OnPropertyChanged(QString::fromLatin1(property));
}

// Turns a table with a leading mark column into the plain process table by cutting that column
// off. A line TRUE, A, B becomes A, B; a line with FALSE or an empty mark is dropped, and so are
// blank lines.
QStringList BulkSettingViewerDialog::removeNotConfiguredProcessLines(const QStringList& lines)
{
    QStringList kept;
    for (int position = 0; position < lines.size(); ++position) {
        QStringList cells = lines[position].split(QLatin1Char('\t'));
        const QString mark = cells.value(0);
        // The header at position 0 passes whatever its mark, because the caller tests it
        // afterwards.
        if (position > 0 && (mark.isEmpty() || mark.compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) != 0))
            continue;
        cells.removeFirst();
        kept << cells.join(QLatin1Char('\t'));
    }
    return kept;
}

// The placement grid

void BulkSettingViewerDialog::CopyPlacement()
{
    QStringList lines{PlacementHeader};
    for (const PlacementRow& row : SelectedPlacementRows())
        lines << placementLine(*row);
    Desktop::Current().SetClipboardText(lines.join(CLIPBOARD_LINE_END));
}

void BulkSettingViewerDialog::PastePlacement()
{
    const auto lines = acceptedLines(this, PlacementHeader);
    if (!lines)
        return;
    pasteLines(
        PlacementModel, SelectedPlacementRows(), *lines, [] { return std::make_shared<BulkSetting_Placement>(); },
        &BulkSettingViewerDialog::SetPlacementValueFromText);
    RefreshPlacementGrid();
}

void BulkSettingViewerDialog::InsertCopiedPlacement()
{
    const auto lines = acceptedLines(this, PlacementHeader);
    if (!lines)
        return;
    insertLines(
        PlacementModel, SelectedPlacementRows(), *lines, [] { return std::make_shared<BulkSetting_Placement>(); },
        &BulkSettingViewerDialog::SetPlacementValueFromText);
    RefreshPlacementGrid();
}

void BulkSettingViewerDialog::AddPlacement()
{
    insertEmpty(PlacementModel, SelectedPlacementRows());
    RefreshPlacementGrid();
}

void BulkSettingViewerDialog::DeletePlacement()
{
    deleteRows(PlacementModel, DeletedPlacementModel, SelectedPlacementRows());
    RefreshPlacementGrid();
}

void BulkSettingViewerDialog::ReplaceAllPlacement()
{
    const auto lines = acceptedLines(this, PlacementHeader);
    if (!lines)
        return;
    // The old rows go behind those deleted earlier, so the search below can meet both, the earlier
    // ones first.
    for (const PlacementRow& row : PlacementModel)
        DeletedPlacementModel.push_back(row);
    PlacementModel.clear();
    for (const QString& line : *lines) {
        if (line == lines->front() || isBlank(line))
            continue;
        auto row = std::make_shared<BulkSetting_Placement>();
        SetPlacementValueFromText(*row, line);
        PlacementModel.push_back(row);
        // A row of the same type and id keeps the element it stands for; rows of one station pair off in order.
        const auto old = std::ranges::find_if(DeletedPlacementModel, [&](const PlacementRow& candidate) {
            // Both texts must match exactly, letter case included. With two old rows of Station 7,
            // the first such line takes the first and the second line takes the other, because
            // each match is removed.
            return candidate->Type == row->Type && candidate->Id == row->Id;
        });
        if (old == DeletedPlacementModel.end())
            continue;
        // The clipboard carries only texts, so the element and these lists have to come from the
        // old row.
        row->ProjectElement = (*old)->ProjectElement;
        row->InputBufferInventories = (*old)->InputBufferInventories;
        row->OutputBufferInventories = (*old)->OutputBufferInventories;
        row->Toolings = (*old)->Toolings;
        DeletedPlacementModel.erase(old);
    }
    RefreshPlacementGrid();
}

// The production-process grid

void BulkSettingViewerDialog::CopyProcess()
{
    Desktop::Current().SetClipboardText(createCopyProcessTexts(SelectedProcessRows()).join(CLIPBOARD_LINE_END));
}

void BulkSettingViewerDialog::PasteProcess()
{
    const auto lines = acceptedLines(this, ProcessHeader);
    if (!lines)
        return;
    pasteLines(
        ProcessesModel, SelectedProcessRows(), *lines, [] { return std::make_shared<BulkSetting_ProductionProcess>(); },
        &ProcessRows::SetProcessValueFromText);
    ProcessRows::IndividualMaterialsClear(ProcessesModel);
    RefreshProcessGrid();
}

void BulkSettingViewerDialog::InsertCopiedProcess()
{
    const auto lines = acceptedLines(this, ProcessHeader);
    if (!lines)
        return;
    insertLines(
        ProcessesModel, SelectedProcessRows(), *lines, [] { return std::make_shared<BulkSetting_ProductionProcess>(); },
        &ProcessRows::SetProcessValueFromText);
    ProcessRows::IndividualMaterialsClear(ProcessesModel);
    RefreshProcessGrid();
}

void BulkSettingViewerDialog::AddProcess()
{
    insertEmpty(ProcessesModel, SelectedProcessRows());
    RefreshProcessGrid();
}

void BulkSettingViewerDialog::DeleteProcess()
{
    deleteRows(ProcessesModel, DeletedProcessesModel, SelectedProcessRows());
    RefreshProcessGrid();
}

// Takes two table forms, so it reads the clipboard itself: one with a leading mark column has that
// column cut off before the usual header test. A table in which no line is marked TRUE thus
// shrinks to its header and is refused while the model is still untouched.
void BulkSettingViewerDialog::ReplaceAllProcess()
{
    auto lines = GetClipboardText();
    if (lines && lines->size() >= 2 && lines->front().startsWith(AddIndividualProcessHeader))
        lines = removeNotConfiguredProcessLines(*lines);
    if (!accepted(lines, ProcessHeader)) {
        refuseClipboard(this);
        return;
    }
    for (const ProcessRow& row : ProcessesModel)
        DeletedProcessesModel.push_back(row);
    ProcessesModel.clear();
    for (const QString& line : *lines) {
        if (line == lines->front() || isBlank(line))
            continue;
        auto row = std::make_shared<BulkSetting_ProductionProcess>();
        ProcessRows::SetProcessValueFromText(*row, line);
        ProcessesModel.push_back(row);
        // A row of the same production process, process and product keeps the process it stands for.
        const auto old = std::ranges::find_if(DeletedProcessesModel, [&](const ProcessRow& candidate) {
            return candidate->Name == row->Name && candidate->ProcessName == row->ProcessName &&
                   candidate->Product == row->Product;
        });
        if (old == DeletedProcessesModel.end())
            continue;
        row->ProjectProcess = (*old)->ProjectProcess;
        row->ProjectProduct = (*old)->ProjectProduct;
        // Removed so that a second line with the same three texts takes the next old row instead
        // of sharing one process.
        DeletedProcessesModel.erase(old);
    }
    ProcessRows::IndividualMaterialsClear(ProcessesModel);
    RefreshProcessGrid();
}

} // namespace quorvik::app
