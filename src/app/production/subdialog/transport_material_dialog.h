#pragma once

#include "app/controls/dialog_bases.h"
#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"

#include <QString>

#include <memory>
#include <vector>

class QListWidget;
class QPushButton;
class QTableWidget;

namespace quorvik::models {
struct Operation;
class Part;
class PathPoint;
} // namespace quorvik::models

namespace quorvik::app {

class ProjectPane;

/// A part or product of the project that the transport does not carry yet.
struct PartsInfo
{
    /// The part's name; a product's name for a product.
    QString Name;
    /// "id.name" for a part, "[name]" for a product.
    QString DisplayName;
    Ref<models::Part> Part;

    static std::shared_ptr<PartsInfo> Of(const Ref<models::Part>& part);
};

/// A carried part and its operation at one stop, as they were before Update.
struct PartsOperationInfo
{
    Ref<models::Part> Part;
    Ref<models::Operation> Operation;
};

/// The former pairings of one stop, in material order.
struct LocationPartsInfo
{
    Ptr<models::PathPoint> Location;
    std::vector<PartsOperationInfo> PartsOperations;
};

/// Chooses the parts that the active static transport carries and their order. Update writes them and moves every
/// stop's loads and unloads with their parts; nothing reaches the activity before. Closing returns to the transport
/// activity control dialog.
class TransportMaterialDialog : public FloatingDialogBase
{
    Q_OBJECT

public:
    explicit TransportMaterialDialog(QWidget* pane);
    ~TransportMaterialDialog() override;

    void Show();
    void SelectButton_Click();
    void DeselectButton_Click();
    void UpdateButton_Click();
    void CancelButton_Click();
    void CloseWindow();

    /// The parts that may still be chosen.
    std::vector<std::shared_ptr<PartsInfo>> PartsInfoList;
    /// The carried parts, in the order they will have.
    List<Ref<models::Part>> PartsList;

private:
    QListWidget* ListBox_Parts = nullptr;
    QTableWidget* DataGrid_Material = nullptr;
    QPushButton* SelectButton = nullptr;
    QPushButton* DeselectButton = nullptr;
    QPushButton* UpdateButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void buildForm();
    ProjectPane* pane() const;
    /// Shows the entries in this order.
    void showAvailable(std::vector<std::shared_ptr<PartsInfo>> shown);
    void showCarried();
    int selectedCarriedRow() const;

    /// What the list shows, in its order: a sorted copy after opening, the list itself after a move.
    std::vector<std::shared_ptr<PartsInfo>> _shown;
    bool _placed = false;
};

} // namespace quorvik::app
