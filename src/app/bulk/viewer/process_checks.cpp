/*
 * Checks the rows of production processes in two stages and turns a failure into a message key.
 * The single check looks at one row's cells by themselves, while the multiple check compares a row
 * with all the others and then takes its next-process text apart. Both stop at the first failure,
 * so one call reports one problem. The multiple check also marks the boxes involved, in the other
 * rows as well where a conflict has two sides.
 */
#include "app/bulk/viewer/process_checks.h"

#include "app/bulk/viewer/bulk_setting_viewer_dialog.h"
#include "app/bulk/viewer/process_rows.h"
#include "app/controls/input_text.h"
#include "models/document/document.h"

namespace quorvik::app {

namespace {

bool individual(const BulkSetting_ProductionProcess& row)
{
    return ProcessRows::IsTrue(row.Individual);
}

// Not the plain opposite of the test above: a text that reads as neither true nor false makes both
// helpers return false.
bool namedRow(const BulkSetting_ProductionProcess& row)
{
    return ProcessRows::IsFalse(row.Individual);
}

// Asks only whether the text parses in the user's locale; sign and range are not tested.
bool readsAsInt(const QString& text)
{
    return ParseLocaleInt(text).has_value();
}

} // namespace

// Fails only when both texts are empty: a row without a product must fill the value, while a row
// with one may leave it empty. Product "P1" with an empty value passes.
bool ProcessChecks::CheckProcess_ExistProduct(const QString& product, const QString& value)
{
    return !(product.isEmpty() && value.isEmpty());
}

// Accepts an empty text or exactly two non-negative integers joined by ":". "1:5" and "0:0" pass;
// "3" has one part, "1:2:3" has three and "2:-1" has a negative one, so these fail.
bool ProcessChecks::CheckProcess_FrequencyWork(const QString& text)
{
    if (text.isEmpty())
        return true;
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return false;
    for (const QString& part : parts) {
        const std::optional<int> value = ParseLocaleInt(part);
        if (!value || *value < 0)
            return false;
    }
    return true;
}

bool ProcessChecks::isNamedMaster(const QString& name) const
{
    const std::string wanted = name.toStdString();
    for (const Ref<models::Product>& product : _project.Masters().Products())
        if (product->Name() == wanted)
            return true;
    return false;
}

// A row already tied to a product passes with any text, since the text may be its new name.
// Without that tie, the text must be empty or exactly equal a master's name, case included.
bool ProcessChecks::CheckProcess_Product(Ptr<models::Product> projectProduct, const QString& text) const
{
    return projectProduct || text.isEmpty() || isNamedMaster(text);
}

bool ProcessChecks::SingleCheck_ProductionProcess(BulkSetting_ProductionProcess& row) const
{
    // The && chain stops at the first box that does not hold, so later boxes are not evaluated in
    // that call. Product comes before the cells whose need for a value depends on it.
    return BoxHolds(row.NameTextBox, true) && BoxHolds(row.ProductTextBox, true) &&
           BoxHolds(row.ProductTextBox, CheckProcess_Product(row.ProjectProduct, row.Product)) &&
           BoxHolds(row.ProcessNameTextBox, true) &&
           BoxHolds(row.ProcessNameTextBox, CheckProcess_ExistProduct(row.Product, row.ProcessName)) &&
           BoxHolds(row.WorkTimeTextBox, true) && BoxHolds(row.SetupWorkTextBox, true) &&
           BoxHolds(row.FrequencyWorkTextBox, CheckProcess_FrequencyWork(row.FrequencyWork)) &&
           BoxHolds(row.XTextBox, CheckProcess_ExistProduct(row.Product, row.X)) &&
           BoxHolds(row.YTextBox, CheckProcess_ExistProduct(row.Product, row.Y)) &&
           BoxHolds(row.FinalProcessTextBox, CheckProcess_ExistProduct(row.Product, row.FinalProcess)) &&
           BoxHolds(row.IndividualTextBox, CheckProcess_ExistProduct(row.Product, row.Individual));
}

// The row must be the very object held in the row list, because it is told apart from the others
// by address. A copy would meet its own original and count as a duplicate.
ProcessCheckCode ProcessChecks::MultipleCheck_ProductionProcess(BulkSetting_ProductionProcess& row) const
{
    using Code = ProcessCheckCode;
    const auto others = [&](auto matches) {
        std::vector<BulkSetting_ProductionProcess*> found;
        for (const ProcessRow& other : _rows)
            if (other.get() != &row && matches(*other))
                found.push_back(other.get());
        return found;
    };
    // The pointer to member names one column, so the same cell is marked in this row and in each
    // conflicting row.
    const auto markAll = [&](CellBox BulkSetting_ProductionProcess::*box,
                             const std::vector<BulkSetting_ProductionProcess*>& rows) {
        MarkBox(row.*box);
        for (BulkSetting_ProductionProcess* other : rows)
            MarkBox(other->*box);
    };

    // Duplicates, and an individual row's named partner.
    if (!individual(row)) {
        // Named rows are keyed by name and process name: two rows "F1", "Cut" conflict, and both
        // get marked.
        const auto same = others([&](const BulkSetting_ProductionProcess& other) {
            return namedRow(other) && other.Name == row.Name && other.ProcessName == row.ProcessName;
        });
        if (!same.empty()) {
            markAll(&BulkSetting_ProductionProcess::ProcessNameTextBox, same);
            return Code::DuplicateProcess;
        }
    } else {
        // An individual row refines a named row with the same name and process name, so that row
        // must exist in the list.
        const auto parents = others([&](const BulkSetting_ProductionProcess& other) {
            return namedRow(other) && other.Name == row.Name && other.ProcessName == row.ProcessName;
        });
        if (parents.empty()) {
            MarkBox(row.ProcessNameTextBox);
            return Code::ParentProcessNotFound;
        }
        if (row.Product.isEmpty()) {
            MarkBox(row.ProductTextBox);
            return Code::ProductNotSet;
        }
        // Here the product joins the key: "F1", "Cut" may have one individual row for "P1" and
        // another for "P2", but not two for "P1".
        const auto same = others([&](const BulkSetting_ProductionProcess& other) {
            return individual(other) && other.Name == row.Name && other.ProcessName == row.ProcessName &&
                   other.Product == row.Product;
        });
        if (!same.empty()) {
            markAll(&BulkSetting_ProductionProcess::ProcessNameTextBox, same);
            return Code::DuplicateProcess;
        }
    }

    // One production process, one name.
    if (row.ProjectProcess) {
        // Rows whose processes share a parent must be renamed together. If one of three rows
        // changes "F1" to "F2", its check marks all three name boxes.
        const auto renamed = others([&](const BulkSetting_ProductionProcess& other) {
            return other.ProjectProcess && other.ProjectProcess->Parent() == row.ProjectProcess->Parent() &&
                   other.Name != row.Name;
        });
        if (!renamed.empty()) {
            markAll(&BulkSetting_ProductionProcess::NameTextBox, renamed);
            return Code::ProductionProcessNameMismatched;
        }
    }

    // One product, one name; a new product name must be a master's.
    if (row.ProjectProduct) {
        const auto renamed = others([&](const BulkSetting_ProductionProcess& other) {
            return other.ProjectProduct == row.ProjectProduct && other.Product != row.Product;
        });
        if (!renamed.empty()) {
            markAll(&BulkSetting_ProductionProcess::ProductTextBox, renamed);
            return Code::ProductNameMismatched;
        }
    } else if (!row.Product.isEmpty() && !isNamedMaster(row.Product)) {
        // Only names of masters in the document count here; a name that merely appears in another
        // row does not.
        MarkBox(row.ProductTextBox);
        return Code::ProductNotExist;
    }

    if (row.NextProcess.isEmpty())
        return Code::Ok;
    // A final-process text that its cell never checked must still be a truth value before links depend on it.
    if (!row.FinalProcess.isEmpty() && !ProcessRows::IsTrue(row.FinalProcess) &&
        !ProcessRows::IsFalse(row.FinalProcess)) {
        MarkBox(row.FinalProcessTextBox);
        return Code::FinalProcessNotSet;
    }
    const bool isFinal = ProcessRows::IsTrue(row.FinalProcess);
    const bool mayLeaveEmpty = individual(row);
    // A missing final flag involves two cells, the link text and the flag itself, so both are
    // marked.
    const auto fail = [&](Code code) {
        MarkBox(row.NextProcessTextBox);
        if (code == Code::FinalProcessNotSet)
            MarkBox(row.FinalProcessTextBox);
        return code;
    };
    // Groups are separated by ":" and each has six comma-separated fields; the fourth is not
    // checked here. In ",Cut,Bolt,,2," the flow is empty, the target is "Cut", the part "Bolt",
    // the produced count "2" and the taken count empty. A trailing ":" yields an empty group with
    // one field, which is invalid.
    for (const QString& group : row.NextProcess.split(QLatin1Char(':'))) {
        const QStringList fields = group.split(QLatin1Char(','));
        if (fields.size() != 6)
            return fail(Code::InvalidGroup);
        const QString& flow = fields[0];
        const QString& target = fields[1];
        const QString& part = fields[2];
        const QString& produced = fields[4];
        const QString& taken = fields[5];
        // Only a final process may lead into another flow. This step just needs some row to carry
        // the flow's name; the target process is looked up further down.
        if (!flow.isEmpty()) {
            if (!isFinal)
                return fail(Code::FinalProcessNotSet);
            const bool known = std::ranges::any_of(_rows, [&](const ProcessRow& other) { return other->Name == flow; });
            if (!known)
                return fail(Code::DestinationProcessNotExist);
        }
        if (target == BulkSettingViewerTexts::LocalIn || target == BulkSettingViewerTexts::LocalOut) {
            // Local input is counted by the taken field and local output by the produced one; the
            // other count is ignored.
            const QString& counted = target == BulkSettingViewerTexts::LocalIn ? taken : produced;
            // An individual row may leave part and count empty together. If only one is filled,
            // the checks below still reject the group.
            if (mayLeaveEmpty && part.isEmpty() && counted.isEmpty())
                continue;
            if (part.isEmpty())
                return fail(Code::PartNotSet);
            if (!readsAsInt(counted))
                return fail(Code::QuantityNotSet);
        } else if (target.isEmpty()) {
            // A group without a target is allowed only on a final process and needs a produced
            // count, for individual rows too.
            if (!isFinal)
                return fail(Code::FinalProcessNotSet);
            if (!readsAsInt(produced))
                return fail(Code::QuantityNotSet);
        } else {
            const QString& destinationFlow = flow.isEmpty() ? row.Name : flow;
            // An empty flow means the row's own. Exactly one other named row must match, so a
            // process cannot link to itself, and individual rows of the target do not count.
            const auto destinations = others([&](const BulkSetting_ProductionProcess& other) {
                return namedRow(other) && other.Name == destinationFlow && other.ProcessName == target;
            });
            if (destinations.size() != 1)
                return fail(Code::DestinationProcessNotExist);
            // One readable count is enough: "Bolt" with produced "2" and no taken count passes.
            // Without a part, no count is needed.
            if (!part.isEmpty() && !readsAsInt(produced) && !readsAsInt(taken))
                return fail(Code::QuantityNotSet);
        }
    }
    return Code::Ok;
}

const char* ProcessChecks::MessageKey(ProcessCheckCode code)
{
    // With no default label, compilers that check enum switches can point out a code added without
    // a key. Ok, like a value outside the enum, ends at the general key below.
    switch (code) {
    case ProcessCheckCode::DuplicateProcess:
        return "BulkSettingViewer__Dialog_DuplicateProcessNameError";
    case ProcessCheckCode::ProductionProcessNameMismatched:
        return "BulkSettingViewer__Dialog_ProductionProcessNameMismachedError";
    case ProcessCheckCode::ProductNameMismatched:
        return "BulkSettingViewer__Dialog_ProductNameMismachedError";
    case ProcessCheckCode::ProductNotExist:
        return "BulkSettingViewer__Dialog_ProductNotExistError";
    case ProcessCheckCode::DestinationProcessNotExist:
        return "BulkSettingViewer__Dialog_DestinationProcessNotExistError";
    case ProcessCheckCode::InvalidGroup:
        return "BulkSettingViewer__Dialog_InvalidError";
    case ProcessCheckCode::PartNotSet:
        return "BulkSettingViewer__Dialog_PartNotSetError";
    case ProcessCheckCode::QuantityNotSet:
        return "BulkSettingViewer__Dialog_QuantityNotSetError";
    case ProcessCheckCode::FinalProcessNotSet:
        return "BulkSettingViewer__Dialog_FinalProcessNotSetError";
    case ProcessCheckCode::ParentProcessNotFound:
        return "BulkSettingViewer__Dialog_ParentProcessNotFoundError";
    case ProcessCheckCode::ProductNotSet:
        return "BulkSettingViewer__Dialog_ProductNotSetError";
    case ProcessCheckCode::Ok:
        break;
    }
    return "BulkSettingViewer__Dialog_MismachedError";
}

} // namespace quorvik::app
