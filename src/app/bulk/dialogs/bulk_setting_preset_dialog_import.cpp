/*
 * Runs an import from the pasted text to the new grid dialog, and reports a failure as rows of
 * labels and values. One DataImporter carries the whole attempt: it is put into State first, the
 * steps leave their check flags and error details on it, and ProsessError reads them from there.
 * The text check decides whether a grid dialog is opened at all, while the checksum and row format
 * flags are read after it has been created. A failure therefore either stops before the dialog or
 * closes it again, and both ways end in ProsessError, which clears the import from State.
 */
#include "app/bulk/dialogs/bulk_setting_preset_dialog.h"

#include "app/bulk/dialogs/bulk_setting_dialog.h"
#include "app/bulk/engine/data_importer.h"
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"

namespace quorvik::app {
namespace {

/// A row of the import report: the label's text and the value.
ImportReportField labelled(const char* label, const QString& value)
{
    return {Texts::Get(label), value};
}

// The texts are read as UTF-8 and the separator as Latin-1. An empty list gives an empty string.
QString joinTexts(const List<std::string>& texts, const char* separator)
{
    QStringList parts;
    for (const std::string& text : texts)
        parts << QString::fromStdString(text);
    return parts.join(QString::fromLatin1(separator));
}

} // namespace

QCoro::Task<> BulkSettingPresetDialog::ImportButton_Click()
{
    const auto importer = MakeRef<DataImporter>(State);
    // Set before any step, because CreateBulkSettingsWindow and ProsessError both take the import
    // from State.
    State.SetImportInfo(importer);
    // The flag first tells whether text was obtained, then whether items could be made from it.
    // Without tree actions it ends false even when text was read.
    importer->IsTSVCheckOk = importer->GetImportText();
    if (importer->IsTSVCheckOk && _treeActions)
        importer->IsTSVCheckOk = importer->CreateImportItems(*_treeActions);
    else
        importer->IsTSVCheckOk = false;
    if (!importer->IsTSVCheckOk) {
        auto reporting = ProsessError();
        co_await std::move(reporting);
        co_return;
    }
    const int index = CreateBulkSettingsWindow(importer->ImportNodes(), DialogKinds::Importing);
    BulkSettingDialog* grid = gridDialog(index);
    // These flags are read only now, after the dialog exists. A failed import must not leave its
    // grid dialog behind, so that is closed before the report appears.
    if (!importer->IsCheckSumOk || !importer->IsFormatCheckOK) {
        if (grid) {
            auto closing = grid->CloseWindow(false);
            co_await Tasks::Guard(this, std::move(closing));
        }
        auto reporting = ProsessError();
        co_await std::move(reporting);
        co_return;
    }
    if (grid)
        grid->SetMessageText(Texts::Get("BulkSettingsDialog__Import_Done"), BulkSettingDialog::MessageKind::Done);
}

QCoro::Task<> BulkSettingPresetDialog::ProsessError()
{
    // Holds its own reference, so the importer outlives the wait below whatever happens to State
    // meanwhile. With no import, or with all three checks passed, there is nothing to report.
    const Ref<DataImporter> importer = State.ImportInfo();
    if (!importer || (importer->IsTSVCheckOk && importer->IsCheckSumOk && importer->IsFormatCheckOK))
        co_return;
    auto showing = MsgDialog::SummaryDialog(this, Texts::Get("MsgDialog__BulkSettingsImportResults_ResultsTitle"),
                                            Texts::Get("MsgDialog__BulkSettingsImportResults_Alert_CancelProcessing"),
                                            ImportResultFields(*importer));
    co_await Tasks::Guard(this, std::move(showing));
    // Cleared only after the box has been answered, so State keeps the import for as long as its
    // report is showing.
    State.SetImportInfo(nullptr);
    ControlImportButton();
}

QList<ImportReportField> BulkSettingPresetDialog::ImportResultFields(const DataImporter& importer)
{
    const QString ok = Texts::Get("MsgDialog__BulkSettingsImportResults_OK");
    const QString ng = Texts::Get("MsgDialog__BulkSettingsImportResults_NG");
    const QString none = QStringLiteral("-");
    // The checks build on each other, and one that was not reached shows a dash. A good text with
    // a bad checksum reads OK, NG, "-"; a bad text reads NG, "-", "-".
    const QString format = importer.IsTSVCheckOk ? ok : ng;
    const QString checksum = !importer.IsTSVCheckOk ? none : importer.IsCheckSumOk ? ok : ng;
    const QString rows = !(importer.IsTSVCheckOk && importer.IsCheckSumOk) ? none : importer.IsFormatCheckOK ? ok : ng;
    return QList<ImportReportField>{labelled("MsgDialog__BulkSettingsImportResults_PJFormatCheck", format),
                                    labelled("MsgDialog__BulkSettingsImportResults_PJInfoCheckSum", checksum),
                                    labelled("MsgDialog__BulkSettingsImportResults_RowFomatAndMandatoryCheck", rows)} +
           CreateDetailMessage(importer);
}

QList<ImportReportField> BulkSettingPresetDialog::CreateDetailMessage(const DataImporter& importer)
{
    // A standard exception raised while gathering details becomes a row itself, so the report can
    // still be shown.
    try {
        // A faulty cell is more exact than a faulty line, so it wins when both are set. Its path
        // parts A and B are shown as "A/B", and a cell without a node gets an empty path.
        if (importer.ErrorCoulumn) {
            const NodeRef node = importer.ErrorCoulumn->Node();
            const QString path = node ? joinTexts(node->NodePath(), "/") : QString();
            return {labelled("MsgDialog__BulkSettingsImportResults_ErrorItem", path),
                    labelled("MsgDialog__BulkSettingsImportResults_InputValue",
                             QString::fromStdString(importer.ErrorValue)),
                    labelled("MsgDialog__BulkSettingsImportResults_ErrorContents",
                             QString::fromStdString(importer.ErrorCoulumn->Message()))};
        }
        if (importer.ErrorItem) {
            const ImportItem& item = *importer.ErrorItem;
            // Without a single offending value the whole line stands in: the fields a and b appear
            // as "a, b".
            const QString value = importer.ErrorValue.empty() && !item.Data.IsEmpty()
                                      ? joinTexts(item.Data, ", ")
                                      : QString::fromStdString(importer.ErrorValue);
            // Index counts from the first data line, so it is shifted to the position in the
            // pasted text: a first index of 10 and an Index of 2 give "Index[12]". Without an
            // Index the brackets stay empty.
            const QString row = item.Index ? QString::number(item.ImportDataFirstIndex + *item.Index) : QString();
            return {labelled("MsgDialog__BulkSettingsImportResults_InputValue", value),
                    labelled("MsgDialog__BulkSettingsImportResults_ErrorContents",
                             QStringLiteral("Index[") + row + QStringLiteral("] ") +
                                 QString::fromStdString(item.ErrorMessage))};
        }
        return {};
    } catch (const std::exception& failure) {
        return {labelled("MsgDialog__BulkSettingsImportResults_ErrorContents",
                         Texts::Get("BulkSettingsDialog__ProcessingFailed_ErrorMessage") + QLatin1Char(' ') +
                             QString::fromStdString(failure.what()))};
    }
}

} // namespace quorvik::app
