#include "app/controls/ex_text_box.h"
#include "app/controls/texts.h"
#include "app/process/attributes/process_attribute_pane.h"
#include "base/collation.h"
#include "models/document/document.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>

namespace quorvik::app {

namespace process_attributes {

IOPart::IOPart(Ptr<models::Part> part) : Part(part) {}

std::optional<QString> IOPart::Id() const
{
    if (!Part)
        return QString();
    if (!Part->Id())
        return std::nullopt;
    return QString::fromStdString(*Part->Id());
}

} // namespace process_attributes

namespace {

enum Column
{
    ID_COLUMN,
    NAME_COLUMN,
    QUANTITY_COLUMN,
    COLUMN_COUNT,
};

constexpr int ID_WIDTH = 150;
constexpr int QUANTITY_WIDTH = 110;
constexpr int GROUP_INDENT = 14;

QString quantityText(std::optional<int> value)
{
    return value ? QString::number(*value) : QString();
}

QString partName(const models::Part& part)
{
    return QString::fromStdString(part.Name().value_or(std::string()));
}

/// Product parts first, then rows without a part, then the rest by id.
int idRank(const std::optional<QString>& id)
{
    if (!id)
        return 0;
    return id->isEmpty() ? 1 : 2;
}

bool idLess(const ProcessAttributePane::IOPart& a, const ProcessAttributePane::IOPart& b)
{
    const auto idA = a.Id();
    const auto idB = b.Id();
    if (idRank(idA) != idRank(idB))
        return idRank(idA) < idRank(idB);
    return idRank(idA) == 2 && CompareText(idA->toStdString(), idB->toStdString()) < 0;
}

/// A cell that cannot be edited shows as plain grid text, without the frame of an entry box.
void setEditable(ExTextBoxControl& box, bool editable)
{
    box.setEnabled(editable);
    if (editable)
        return;
    box.TextBox()->setFrame(false);
    QPalette colours = box.TextBox()->palette();
    colours.setColor(QPalette::Disabled, QPalette::Base, Qt::transparent);
    box.TextBox()->setPalette(colours);
}

bool sameProduction(const models::Process& a, const models::Process& b)
{
    return a.Parent() == b.Parent();
}

} // namespace

QTreeWidget* ProcessAttributePane::buildGrid(bool output)
{
    auto* grid = new QTreeWidget(this);
    grid->setObjectName(output ? QStringLiteral("Process_OutputGrid") : QStringLiteral("Process_InputGrid"));
    grid->setColumnCount(COLUMN_COUNT);
    grid->setHeaderLabels(
        {Texts::Get("ProcessAttributePane__Grid_Id"), Texts::Get("ProcessAttributePane__Grid_Name"),
         Texts::Get(output ? "ProcessAttributePane__Grid_Production" : "ProcessAttributePane__Grid_Quantity")});
    grid->header()->setStretchLastSection(false);
    grid->header()->setSectionResizeMode(ID_COLUMN, QHeaderView::Interactive);
    grid->header()->setSectionResizeMode(NAME_COLUMN, QHeaderView::Stretch);
    grid->header()->setSectionResizeMode(QUANTITY_COLUMN, QHeaderView::Interactive);
    grid->setColumnWidth(ID_COLUMN, ID_WIDTH);
    grid->setColumnWidth(QUANTITY_COLUMN, QUANTITY_WIDTH);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->setRootIsDecorated(true);
    grid->setIndentation(GROUP_INDENT);
    grid->setUniformRowHeights(false);
    grid->viewport()->installEventFilter(this);
    return grid;
}

std::shared_ptr<ProcessAttributePane::GroupInfoCollection>
ProcessAttributePane::partsGroup(const QString& key, Ptr<models::Process> dest, Ptr<models::InOut> link, bool idEnabled,
                                 bool dispProduction)
{
    auto group = std::make_shared<GroupInfoCollection>(GroupInfoCollection{key, dest, link, {}});
    if (!link)
        return group;
    for (const Ref<models::Material>& material : link->Materials()) {
        if (!material->Part())
            continue;
        auto row = std::make_shared<IOPart>(material->Part());
        row->Name = partName(*material->Part());
        row->GroupName = key;
        row->Production = material->Production();
        row->Quantity = material->Quantity();
        row->DispQuantity = dispProduction ? row->Production : row->Quantity;
        row->DispProduction = dispProduction;
        row->IdEnabled = idEnabled;
        row->MyMaterial = material;
        row->Link = link;
        group->Items.push_back(std::move(row));
    }
    return group;
}

std::shared_ptr<ProcessAttributePane::GroupInfoCollection>
ProcessAttributePane::GetPartsGroup(const QString& key, Ptr<models::Process> dest, Ptr<models::InOut> link,
                                    bool idEnabled, bool dispProduction)
{
    return partsGroup(key, dest, link, idEnabled, dispProduction);
}

std::shared_ptr<ProcessAttributePane::GroupInfoCollection>
ProcessAttributePane::GetOutPartsGroup(const QString& key, Ptr<models::Process> dest, Ptr<models::InOut> link,
                                       bool idEnabled, bool dispProduction)
{
    return partsGroup(key, dest, link, idEnabled, dispProduction);
}

std::shared_ptr<ProcessAttributePane::GroupInfoCollection>
ProcessAttributePane::GetPartsGroupDifferentProduction(const QString& key, Ptr<models::Process> dest,
                                                       Ptr<models::InOut> link)
{
    auto group = std::make_shared<GroupInfoCollection>(GroupInfoCollection{key, dest, link, {}});
    for (const Ref<models::Material>& material : link->Materials()) {
        auto row = std::make_shared<IOPart>(nullptr);
        row->GroupName = key;
        row->Production = material->Production();
        row->Quantity = material->Quantity();
        row->DispQuantity = row->Quantity;
        row->DispProduction = false;
        row->IdEnabled = false;
        row->NameEnabled = false;
        row->MyMaterial = material;
        row->Link = link;
        group->Items.push_back(std::move(row));
    }
    return group;
}

bool ProcessAttributePane::IsExistGroupName(const QString& name, const Groups& groups)
{
    return std::ranges::any_of(groups, [&](const auto& group) {
        return std::ranges::any_of(group->Items, [&](const auto& row) { return row->GroupName == name; });
    });
}

void ProcessAttributePane::DrawInputParts()
{
    if (!MyProcess)
        return;
    Groups groups;
    if (MyProcess->Inputs().IsEmpty())
        groups.push_back(GetPartsGroup(LocalInMessage, nullptr, nullptr, true, true));
    for (const Ref<models::InOut>& input : MyProcess->Inputs())
        groups.push_back(GetPartsGroup(LocalInMessage, nullptr, input, true, false));

    const Ptr<models::Project> project = MyProduction ? MyProduction->Parent() : nullptr;
    if (project) {
        for (const Ref<models::ProductionProcess>& production : project->ProductionProcesses()) {
            for (const Ref<models::Process>& source : production->Processes()) {
                if (source.Get() == MyProcess.Get() || source->Product())
                    continue;
                for (const Ref<models::InOut>& output : source->Outputs()) {
                    if (output->Destination() != MyProcess)
                        continue;
                    const QString name = QString::fromStdString(source->Name().value_or(std::string()));
                    if (sameProduction(*source, *MyProcess)) {
                        groups.push_back(GetPartsGroup(name, source, output, true, false));
                    } else {
                        const QString key = name + QStringLiteral(" of ") +
                                            QString::fromStdString(production->Name().value_or(std::string()));
                        groups.push_back(GetPartsGroupDifferentProduction(key, source, output));
                    }
                }
            }
        }
    }
    publish(std::move(groups), false);
}

void ProcessAttributePane::DrawOutputParts()
{
    if (!MyProcess)
        return;
    Groups groups;
    bool noOwnOutput = std::ranges::all_of(MyProcess->Outputs().Items(),
                                           [](const auto& o) { return static_cast<bool>(o->Destination()); });
    bool anyOutput = false;
    bool partFound = false;
    bool finalAdded = false;
    int finalCount = 0;
    for (const Ref<models::InOut>& output : MyProcess->Outputs()) {
        anyOutput = true;
        const Ptr<models::Process> dest = output->Destination();
        if (dest && sameProduction(*dest, *MyProcess)) {
            if (noOwnOutput) {
                groups.push_back(GetOutPartsGroup(LocalOutMessage, nullptr, nullptr, true, true));
                noOwnOutput = false;
            }
            if (!dest->Product())
                groups.push_back(GetOutPartsGroup(QString::fromStdString(dest->Name().value_or(std::string())), dest,
                                                  output, true, true));
            continue;
        }
        const auto& materials = output->Materials();
        if ((!materials.IsEmpty() && materials.front()->Part()) || !MyProcess->IsFinal()) {
            groups.push_back(GetOutPartsGroup(LocalOutMessage, nullptr, output, true, true));
        } else {
            Process_Final->setChecked(true);
            if (Process_Final->isChecked()) {
                auto finalGroup = std::make_shared<GroupInfoCollection>(
                    GroupInfoCollection{FinalProductionMessage, nullptr, output, {}});
                auto ownGroup =
                    std::make_shared<GroupInfoCollection>(GroupInfoCollection{LocalOutMessage, nullptr, output, {}});
                for (const Ref<models::Material>& material : materials) {
                    auto row = std::make_shared<IOPart>(material->Part());
                    row->Production = material->Production();
                    row->Quantity = material->Quantity();
                    row->DispQuantity = row->Production;
                    row->DispProduction = true;
                    row->MyMaterial = material;
                    row->Link = output;
                    if (!material->Part()) {
                        row->GroupName = FinalProductionMessage;
                        row->IdEnabled = false;
                        row->NameEnabled = false;
                        finalGroup->Items.push_back(std::move(row));
                    } else {
                        row->GroupName = LocalOutMessage;
                        row->Name = partName(*material->Part());
                        row->IdEnabled = true;
                        partFound = true;
                        ownGroup->Items.push_back(std::move(row));
                    }
                }
                if (!finalGroup->Items.empty() && !finalAdded) {
                    groups.push_back(std::move(finalGroup));
                    finalAdded = true;
                }
                if (!ownGroup->Items.empty())
                    groups.push_back(std::move(ownGroup));
            }
        }
        if (MyProcess->IsFinal() && !partFound)
            ++finalCount;
    }
    if (finalCount >= 1 && !IsExistGroupName(LocalOutMessage, groups))
        groups.push_back(GetOutPartsGroup(LocalOutMessage, nullptr, nullptr, true, true));
    if (!anyOutput && !IsExistGroupName(LocalOutMessage, groups))
        groups.push_back(GetOutPartsGroup(LocalOutMessage, nullptr, nullptr, true, true));
    publish(std::move(groups), true);
}

void ProcessAttributePane::publish(Groups groups, bool output)
{
    for (const auto& group : groups) {
        for (const auto& row : group->Items)
            if (row->Part)
                row->Name = partName(*row->Part);
        std::ranges::stable_sort(group->Items, [](const auto& a, const auto& b) { return idLess(*a, *b); });
    }
    groupsOf(output) = std::move(groups);
    fillGrid(output);
}

void ProcessAttributePane::fillGrid(bool output)
{
    QTreeWidget& grid = gridOf(output);
    grid.clear();
    const auto& groups = groupsOf(output);
    if (!groups)
        return;
    for (const auto& group : *groups) {
        auto* header = new QTreeWidgetItem(&grid);
        header->setText(ID_COLUMN, group->Items.empty() ? group->Key : group->Items.front()->GroupName);
        header->setFlags(Qt::ItemIsEnabled);
        QFont font = header->font(ID_COLUMN);
        font.setBold(true);
        header->setFont(ID_COLUMN, font);
        header->setFirstColumnSpanned(true);
        for (const auto& row : group->Items)
            addRowItem(output, grid, *header, row);
        header->setExpanded(true);
    }
    grid.setCurrentItem(nullptr);
}

void ProcessAttributePane::addRowItem(bool output, QTreeWidget& grid, QTreeWidgetItem& header,
                                      const std::shared_ptr<IOPart>& row)
{
    auto* item = new QTreeWidgetItem(&header);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    const auto makeBox = [&](Column column, const QString& text, ValidationType validation, bool blankAllowed) {
        auto* box = new ExTextBoxControl();
        box->setObjectName(QStringList{"Id", "Name", "Quantity"}[column]);
        box->SetValidation(validation);
        box->SetBlankAllowed(blankAllowed);
        box->SetText(text);
        box->SetOriginText(text);
        box->SetDefaultColor();
        box->SetRestoreVisible(false);
        box->setContextMenuPolicy(Qt::NoContextMenu);
        box->TextBox()->setContextMenuPolicy(Qt::NoContextMenu);
        box->TextBox()->installEventFilter(this);
        box->TextBox()->setProperty("ioPartOutput", output);
        box->TextBox()->setProperty("ioPartCell", static_cast<int>(column));
        grid.setItemWidget(item, column, box);
        return box;
    };
    auto* id = makeBox(ID_COLUMN, row->Id().value_or(QString()), ValidationType::None, false);
    setEditable(*id, row->IdEnabled);
    if (!row->IdVerified)
        id->SetVerified(false);
    auto* name = makeBox(NAME_COLUMN, row->Name, ValidationType::None, true);
    setEditable(*name, row->NameEnabled);
    auto* quantity = makeBox(QUANTITY_COLUMN, quantityText(row->DispQuantity), ValidationType::PositiveInteger, true);
    quantity->SetTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->IdControl = id->TextBox();
    row->NameControl = name->TextBox();
    row->QuantityControl = quantity->TextBox();

    // A row outlives its boxes only until the grid is drawn again; a box that loses the focus after that is ignored.
    const std::weak_ptr<IOPart> weak = row;
    connect(quantity, &ExTextBoxControl::TextEdited, this, [this, weak, quantity] {
        if (const auto self = weak.lock())
            quantityEdited(*self, *quantity);
    });
    connect(name, &ExTextBoxControl::TextEdited, this, [this, weak, name, output] {
        if (const auto self = weak.lock())
            nameEdited(output, *self, *name);
    });
    connect(name, &ExTextBoxControl::LostFocus, this, [this, weak, output] {
        if (const auto self = weak.lock())
            nameLostFocus(output, *self);
    });
    connect(id, &ExTextBoxControl::LostFocus, this, [this, weak, id, output] {
        if (const auto self = weak.lock())
            idLostFocus(output, *self, *id);
    });
}

} // namespace quorvik::app
