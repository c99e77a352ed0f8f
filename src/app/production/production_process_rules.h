#pragma once

#include "app/controls/notify_base.h"
#include "base/list.h"
#include "base/ref.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quorvik::models {
class Product;
class ProductionProcess;
class Project;
} // namespace quorvik::models

namespace quorvik::app {

/// A row of the product grid: a master product and whether the selected production process makes it. (The
/// product master has its own row of the same shape without the check.)
struct ProductCheckPart : Observable
{
    Ref<models::Product> Product;
    QString ProductName;
    QString ProductDesc;
    bool IsChecked = false;
};

/// A row of the production process grid. The name and description are copies taken when the row is made; edits
/// go to the production process itself.
struct ProductionProcessPart : Observable
{
    QString ProductionProcessName;
    QString Desc;
    /// How the process pane draws it: 0 hidden, 1 as one box, 2 expanded.
    int Visibility = 0;
    QString Group;
    std::map<int, QString> VisibleStatus;
    /// Made when the row is selected.
    std::optional<std::vector<std::shared_ptr<ProductCheckPart>>> Products;
    Ref<models::ProductionProcess> MyProduction;
};

using ProductionProcessRow = std::shared_ptr<ProductionProcessPart>;

/// The column tags by which the rows sort.
namespace ProductionProcessColumn {
inline const QString NAME = QStringLiteral("ProductionProcess");
inline const QString DESCRIPTION = QStringLiteral("Description");
inline const QString STATUS = QStringLiteral("Status");
} // namespace ProductionProcessColumn

/// How a column is sorted.
enum class SortDirection
{
    None,
    Ascending,
    Descending,
};

/// The rules of the production process dialog, over the document.
namespace ProductionProcessRules {

/// The three status texts, by the value of the visibility.
std::map<int, QString> VisibleStatus();
/// The row of a production process, with its name, description and visibility.
ProductionProcessRow MakeRow(const Ref<models::ProductionProcess>& productionProcess);
/// One product row per master product, checked when the production process makes it.
std::vector<std::shared_ptr<ProductCheckPart>> ProductRows(const models::Project& project,
                                                           const models::ProductionProcess& productionProcess);

/// Whether another row's production process already has the name. The model keeps names trimmed, so the new name
/// is compared as it will be stored.
bool IsNameTaken(const std::vector<ProductionProcessRow>& rows, const ProductionProcessPart& row, const QString& name);

/// The production process makes the product from now on; a product it makes already is not added twice.
void LinkProduct(models::ProductionProcess& productionProcess, const Ref<models::Product>& product);
/// The production process no longer makes the product. When no production process makes it any more, its goals
/// and orders leave every production schedule.
void UnlinkProduct(models::Project& project, models::ProductionProcess& productionProcess,
                   const models::Product& product);

/// Removes the production process with the activities of its processes. A transport that still has its other end
/// in another production process stays, with this end cleared.
void DeleteProductionProcess(models::Project& project, models::ProductionProcess& productionProcess);

/// The rows ordered by the column of the tag after a click on its header, which had `direction`: ascending
/// unless it was ascending already. Equal keys keep their order. `direction` becomes the column's new direction;
/// an unknown tag leaves the rows and the direction as they are.
std::vector<ProductionProcessRow> SortRows(const std::vector<ProductionProcessRow>& rows, const QString& tag,
                                           SortDirection& direction);

} // namespace ProductionProcessRules

} // namespace quorvik::app
