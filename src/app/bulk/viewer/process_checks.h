#pragma once

#include "app/bulk/viewer/bulk_setting_rows.h"

#include <QString>

#include <vector>

namespace quorvik::models {
class Product;
class Project;
} // namespace quorvik::models

namespace quorvik::app {

/// What a row of the production-process tab breaks, as the cross-row check answers it.
enum class ProcessCheckCode
{
    Ok = 0,
    DuplicateProcess = 1,
    ProductionProcessNameMismatched = 2,
    ProductNameMismatched = 3,
    ProductNotExist = 4,
    DestinationProcessNotExist = 5,
    InvalidGroup = 6,
    PartNotSet = 7,
    QuantityNotSet = 8,
    FinalProcessNotSet = 11,
    ParentProcessNotFound = 12,
    ProductNotSet = 13,
};

/// The checks that the production-process tab's rows pass before they are written. A failing check marks the
/// boxes of the cells concerned.
class ProcessChecks
{
public:
    ProcessChecks(const models::Project& project, const std::vector<ProcessRow>& rows) : _project(project), _rows(rows)
    {
    }

    /// The rules that one row's cells satisfy by themselves.
    bool SingleCheck_ProductionProcess(BulkSetting_ProductionProcess& row) const;
    /// The rules against the other rows, the masters and the row's own next-process text.
    ProcessCheckCode MultipleCheck_ProductionProcess(BulkSetting_ProductionProcess& row) const;

    /// False exactly when both texts are empty: a row without a product must have the value.
    static bool CheckProcess_ExistProduct(const QString& product, const QString& value);
    /// Empty, or two whole numbers of 0 or more joined by ":".
    static bool CheckProcess_FrequencyWork(const QString& text);
    /// A row of a project product may rename it; any other non-empty text must name a master product.
    bool CheckProcess_Product(Ptr<models::Product> projectProduct, const QString& text) const;

    /// The message the update shows for a code.
    static const char* MessageKey(ProcessCheckCode code);

private:
    bool isNamedMaster(const QString& name) const;

    const models::Project& _project;
    const std::vector<ProcessRow>& _rows;
};

} // namespace quorvik::app
