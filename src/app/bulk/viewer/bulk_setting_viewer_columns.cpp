/*
 * Declares the columns of the two viewer grids: for each, a key, the row member that holds the
 * text, the member that holds its box and, where the column needs them, a validation type and a
 * function that judges an edit. That function gets the row and the new text and answers Write,
 * Refuse or Keep. Checks that need more than the row use the dialog's project and row lists as
 * they stand at the edit.
 */
#include "app/bulk/viewer/bulk_setting_viewer_dialog.h"

#include "app/bulk/viewer/placement_checks.h"
#include "app/bulk/viewer/placement_rows.h"
#include "app/bulk/viewer/process_checks.h"
#include "app/bulk/viewer/process_rows.h"
#include "app/bulk/viewer/viewer_grid_model.h"

namespace quorvik::app {

namespace {

using ProcessColumn = ViewerColumn<BulkSetting_ProductionProcess>;
using PlacementColumn = ViewerColumn<BulkSetting_Placement>;
using P = BulkSetting_ProductionProcess;
using L = BulkSetting_Placement;

// The check functions answer true for an acceptable text, so callers pass the negated result; a
// check that succeeds ends in Write.
CellEdit unless(bool refused)
{
    return refused ? CellEdit::Refuse : CellEdit::Write;
}

/// A row that belongs to a product may leave the text empty; any other row needs it.
CellEdit requiredUnlessProduct(P& row, const QString& text)
{
    return unless(!ProcessChecks::CheckProcess_ExistProduct(row.Product, text));
}

} // namespace

// The first ten columns are the row's fixed texts in the same order, and NextProcess follows them.
void BulkSettingViewerDialog::declareProcessColumns()
{
    _processGrid = new ViewerGridModel<P>(
        ProcessesModel,
        {
            ProcessColumn{"BulkSettingViewer__Column_Name", &P::Name, &P::NameTextBox, ValidationType::None, false},
            ProcessColumn{
                "BulkSettingViewer__Column_Product", &P::Product, &P::ProductTextBox, ValidationType::None, true,
                [this](P& row, const QString& text) {
                    // The checker is built anew at each edit, so it gets the project and rows of
                    // that moment. MyProject is dereferenced only then, not while the columns are
                    // declared.
                    return unless(
                        !ProcessChecks(*MyProject, ProcessesModel).CheckProcess_Product(row.ProjectProduct, text));
                }},
            ProcessColumn{"BulkSettingViewer__Column_ProcessName", &P::ProcessName, &P::ProcessNameTextBox,
                          ValidationType::None, true, requiredUnlessProduct, true},
            ProcessColumn{"BulkSettingViewer__Column_WorkTime", &P::WorkTime, &P::WorkTimeTextBox,
                          ValidationType::PositiveDecimal},
            ProcessColumn{"BulkSettingViewer__Column_SetupWork", &P::SetupWork, &P::SetupWorkTextBox,
                          ValidationType::PositiveDecimal},
            ProcessColumn{
                "BulkSettingViewer__Column_FrequencyWork", &P::FrequencyWork, &P::FrequencyWorkTextBox,
                ValidationType::None, true,
                [](P&, const QString& text) { return unless(!ProcessChecks::CheckProcess_FrequencyWork(text)); }},
            ProcessColumn{"BulkSettingViewer__Column_X", &P::X, &P::XTextBox, ValidationType::Decimal, true,
                          requiredUnlessProduct},
            ProcessColumn{"BulkSettingViewer__Column_Y", &P::Y, &P::YTextBox, ValidationType::Decimal, true,
                          requiredUnlessProduct},
            ProcessColumn{"BulkSettingViewer__Column_FinalProcess", &P::FinalProcess, &P::FinalProcessTextBox,
                          ValidationType::Boolean},
            ProcessColumn{"BulkSettingViewer__Column_Individual", &P::Individual, &P::IndividualTextBox,
                          ValidationType::Boolean},
            ProcessColumn{"BulkSettingViewer__Column_NextProcess",
                          &P::NextProcess,
                          &P::NextProcessTextBox,
                          ValidationType::None,
                          true,
                          {},
                          false,
                          true,
                          "NextProcess"},
        },
        this);
}

// Lists the eighteen columns in the order that the clipboard's property names also use. The rules
// below are captured by value, because the handlers outlive this function's locals.
void BulkSettingViewerDialog::declarePlacementColumns()
{
    // Picks the rows that may leave position, size and colour empty: the type is Station and
    // CheckPlacement_SameStation accepts the id. For another type the && stops before a checker is
    // built.
    const auto fullStationFor = [this](const L& row) {
        return row.Type == QLatin1String("Station") &&
               PlacementChecks(*MyProject, PlacementModel).CheckPlacement_SameStation(row.Id);
    };
    // Refuses only a missing value; the form of the number is left to the column's validation
    // type. Empty text gives Refuse in a Node row but Write in a row that fullStationFor accepts,
    // and 12.5 gives Write in either.
    const auto position = [fullStationFor](L& row, const QString& text) {
        return unless(text.isEmpty() && !fullStationFor(row));
    };
    // Adds to the position rule that a Node measures 1 by 1. The comparison is on the text, so 1.0
    // or an empty cell is refused for a Node, while 2 in a Station row falls through to the
    // position rule and gives Write.
    const auto size = [position](L& row, const QString& text) {
        if (row.Type == QLatin1String("Node") && text != QLatin1String("1"))
            return CellEdit::Refuse;
        return position(row, text);
    };
    _placementGrid = new ViewerGridModel<L>(
        PlacementModel,
        {
            PlacementColumn{
                "BulkSettingViewer__Column_Type", &L::Type, &L::TypeTextBox, ValidationType::None, false,
                [](L& row, const QString& text) {
                    // Checked before anything is changed, so a refused type leaves H and V as they
                    // were.
                    if (!PlacementChecks::CheckPlacement_Type(row.ProjectElement, text))
                        return CellEdit::Refuse;
                    // The size rule accepts nothing but 1 for a Node, so a row turned into one
                    // gets both sizes here; a row of 3 by 2 would otherwise keep sizes that the
                    // rule refuses.
                    if (text == QLatin1String("Node"))
                        for (auto [value, box] : {std::pair{&row.H, &row.HTextBox}, std::pair{&row.V, &row.VTextBox}}) {
                            *value = QStringLiteral("1");
                            // The box holds its own copy of the text, so it has to follow the
                            // value; a cell without a box needs only the value.
                            if (*box) {
                                (*box)->SetText(*value);
                                (*box)->SetVerified(true);
                            }
                        }
                    return CellEdit::Write;
                }},
            PlacementColumn{"BulkSettingViewer__Column_ID", &L::Id, &L::IdTextBox, ValidationType::None, false},
            PlacementColumn{"BulkSettingViewer__Column_StationName", &L::Name, &L::NameTextBox},
            PlacementColumn{"BulkSettingViewer__Column_X", &L::X, &L::XTextBox, ValidationType::Decimal, true,
                            position},
            PlacementColumn{"BulkSettingViewer__Column_Y", &L::Y, &L::YTextBox, ValidationType::Decimal, true,
                            position},
            PlacementColumn{"BulkSettingViewer__Column_H", &L::H, &L::HTextBox, ValidationType::PositiveDecimal, true,
                            size},
            PlacementColumn{"BulkSettingViewer__Column_V", &L::V, &L::VTextBox, ValidationType::PositiveDecimal, true,
                            size},
            PlacementColumn{"BulkSettingViewer__Column_Color", &L::Color, &L::ColorTextBox, ValidationType::None, true,
                            [fullStationFor](L& row, const QString& text) {
                                // Empty text never reaches the colour name test. Where the
                                // position rule answers Write for an empty text, this one answers
                                // Keep.
                                if (text.isEmpty())
                                    return fullStationFor(row) ? CellEdit::Keep : CellEdit::Refuse;
                                return unless(!PlacementRows::IsColorName(text));
                            }},
            PlacementColumn{"BulkSettingViewer__Column_Parallel", &L::Parallel, &L::ParallelTextBox,
                            ValidationType::PositiveInteger},
            PlacementColumn{"BulkSettingViewer__Column_WorkingGroup", &L::WorkingGroup, &L::WorkingGroupTextBox,
                            ValidationType::None, true,
                            [this](L&, const QString& text) {
                                // The edited row is not passed on, so the answer depends on the
                                // text, the project and the row list alone.
                                return unless(
                                    !PlacementChecks(*MyProject, PlacementModel).CheckPlacement_WorkingGroup(text));
                            }},
            PlacementColumn{"BulkSettingViewer__Column_MTBF", &L::MTBF, &L::MTBFTextBox},
            PlacementColumn{"BulkSettingViewer__Column_MTTR", &L::MTTR, &L::MTTRTextBox},
            PlacementColumn{"BulkSettingViewer__Column_TotalBufferSize", &L::TotalBufferSize,
                            &L::TotalBufferSizeTextBox, ValidationType::PositiveInteger},
            PlacementColumn{"BulkSettingViewer__Column_InputBufferSize", &L::InputBufferSize,
                            &L::InputBufferSizeTextBox, ValidationType::PositiveInteger},
            PlacementColumn{"BulkSettingViewer__Column_InputBuffer", &L::InputBuffer, &L::InputBufferTextBox},
            PlacementColumn{"BulkSettingViewer__Column_OutputBufferSize", &L::OutputBufferSize,
                            &L::OutputBufferSizeTextBox, ValidationType::PositiveInteger},
            PlacementColumn{"BulkSettingViewer__Column_OutputBuffer", &L::OutputBuffer, &L::OutputBufferTextBox},
            PlacementColumn{"BulkSettingViewer__Column_Tooling", &L::Tooling, &L::ToolingTextBox},
        },
        this);
}

} // namespace quorvik::app
