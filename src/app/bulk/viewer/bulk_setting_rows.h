#pragma once

#include "app/bulk/viewer/viewer_cell.h"
#include "app/controls/notify_base.h"
#include "app/production/part_inventory.h"
#include "base/ptr.h"

#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quorvik::models {
class DocumentObject;
class Node;
class Process;
class Product;
class ProductionProcess;
class Project;
class Station;
class Tooling;
} // namespace quorvik::models

namespace quorvik::app {

/// One row of the viewer's production-process tab: a process, or a product that has no process of its own, as
/// plain texts. The texts are a copy: nothing reaches the project before the tab's update writes them back.
/// Setting a text announces nothing; the operations that change rows announce what they changed.
class BulkSetting_ProductionProcess : public Observable
{
public:
    /// An empty row, as the grid adds one.
    BulkSetting_ProductionProcess() = default;
    /// The row of a process; `fallbackProduct` names the product when the process has none.
    BulkSetting_ProductionProcess(Ptr<models::Process> process, Ptr<models::Product> fallbackProduct);
    /// The row of a product that no process row stands for.
    BulkSetting_ProductionProcess(const models::ProductionProcess& productionProcess, Ptr<models::Product> product);

    QString Name;
    CellBox NameTextBox;
    QString Product;
    CellBox ProductTextBox;
    QString ProcessName;
    CellBox ProcessNameTextBox;
    QString WorkTime;
    CellBox WorkTimeTextBox;
    QString SetupWork;
    CellBox SetupWorkTextBox;
    QString FrequencyWork;
    CellBox FrequencyWorkTextBox;
    QString X;
    CellBox XTextBox;
    QString Y;
    CellBox YTextBox;
    QString FinalProcess;
    CellBox FinalProcessTextBox;
    QString Individual;
    CellBox IndividualTextBox;
    /// The process's links as next-process groups (see ProcessRows).
    QString NextProcess;
    CellBox NextProcessTextBox;

    /// The process the row was made from; none for a row added in the grid and for a product row.
    Ptr<models::Process> ProjectProcess;
    /// The process's product, else the fallback product; a product row's product.
    Ptr<models::Product> ProjectProduct;

    /// The ten fixed texts in column order, and their boxes.
    std::vector<QString*> FixedTexts();
    std::vector<CellBox*> FixedBoxes();
};

/// One row of the viewer's placement tab: a station, a module (a station without a parallel count), a node, one
/// more initial inventory of a station, or a row the user added. Every value is text; the row keeps the element it
/// stands for.
class BulkSetting_Placement : public Observable
{
public:
    /// A new row: every text empty and no element.
    BulkSetting_Placement() = default;
    /// The row of a station, module or node of the project; for any other object a new row.
    BulkSetting_Placement(Ptr<models::DocumentObject> element, const models::Project& project);
    /// A further row of a station that shows one more of its initial inventories.
    explicit BulkSetting_Placement(Ptr<models::Station> station);

    QString Type;
    CellBox TypeTextBox;
    QString Id;
    CellBox IdTextBox;
    QString Name;
    CellBox NameTextBox;
    QString X;
    CellBox XTextBox;
    QString Y;
    CellBox YTextBox;
    QString H;
    CellBox HTextBox;
    QString V;
    CellBox VTextBox;
    QString Color;
    CellBox ColorTextBox;
    QString Parallel;
    CellBox ParallelTextBox;
    QString WorkingGroup;
    CellBox WorkingGroupTextBox;
    QString MTBF;
    CellBox MTBFTextBox;
    QString MTTR;
    CellBox MTTRTextBox;
    QString TotalBufferSize;
    CellBox TotalBufferSizeTextBox;
    QString InputBufferSize;
    CellBox InputBufferSizeTextBox;
    QString InputBuffer;
    std::vector<PartInventory> InputBufferInventories;
    std::optional<PartInventory> InputBufferInventory;
    CellBox InputBufferTextBox;
    QString OutputBufferSize;
    CellBox OutputBufferSizeTextBox;
    QString OutputBuffer;
    std::vector<PartInventory> OutputBufferInventories;
    std::optional<PartInventory> OutputBufferInventory;
    CellBox OutputBufferTextBox;
    QString Tooling;
    /// Every tooling of the station's tooling activities, in the order met, and whether the station holds it at
    /// the start.
    std::vector<std::pair<Ptr<models::Tooling>, bool>> Toolings;
    CellBox ToolingTextBox;

    /// The station or node the row stands for; none until the update has written a new row.
    Ptr<models::DocumentObject> ProjectElement;

    /// The eighteen texts in column order, and their boxes.
    std::vector<QString*> Texts();
    std::vector<CellBox*> Boxes();
};

using ProcessRow = std::shared_ptr<BulkSetting_ProductionProcess>;
using PlacementRow = std::shared_ptr<BulkSetting_Placement>;

} // namespace quorvik::app
