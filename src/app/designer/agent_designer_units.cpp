#include "app/designer/agent_designer_dialog.h"

#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/layout/elements/arc_link_element.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/layout_pane.h"
#include "app/shell/project_pane.h"
#include "models/document/document.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTimer>

namespace quorvik::app {

namespace {

constexpr int UNIT_COLUMN_PLACE = 0;
constexpr int UNIT_COLUMN_KIND = 1;
/// The port or node column is as wide as its longest place name, within these bounds.
constexpr int UNIT_PLACE_LEAST_WIDTH = 140;
constexpr int UNIT_PLACE_MOST_WIDTH = 320;

Ptr<models::PathPoint> placeOf(QObject* view)
{
    if (auto* port = qobject_cast<PortElement*>(view))
        return port->MyPort();
    if (auto* node = qobject_cast<NodeElement*>(view))
        return node->MyNode();
    return nullptr;
}

const std::string UNDEFINED(AbstractAgentModel::UNDEFINED_UNIT_NAME);

/// The choice that stands for no unit.
Ref<AbstractAgentModel::FunctionUnitItemInfo> undefinedChoice()
{
    auto choice = MakeRef<AbstractAgentModel::FunctionUnitItemInfo>();
    choice->unitName =
        (QStringLiteral("＜") + Texts::Get("AgentDesignerDialog__FunctionUnit_Undefined") + QStringLiteral("＞"))
            .toStdString();
    choice->unitValue = UNDEFINED;
    choice->unit = MakeRef<AgentUnits>();
    choice->unit->Name = UNDEFINED;
    choice->unit->Header = std::string();
    choice->itemKey = AbstractAgentModel::FunctionUnitItem::UNDEFINED_UNIT;
    choice->unitSingleTable = false;
    return choice;
}

/// A unit kind as the drop-down offers it. A kind whose first parameter has no columns is one table whose columns
/// are the kind's parameters.
Ref<AbstractAgentModel::FunctionUnitItemInfo> unitChoice(const models::Unit& unit)
{
    auto choice = MakeRef<AbstractAgentModel::FunctionUnitItemInfo>();
    choice->unitName = unit.Header;
    choice->unitValue = unit.Name;
    choice->unit = AgentUnits::From(unit);
    if (!unit.Properties)
        return choice;
    const List<Ref<models::Property>>& properties = *unit.Properties;
    choice->unitSingleTable = !properties.IsEmpty() && !properties.front()->Columns;
    List<Ref<AgentPropertys>> mirrored;
    for (const Ref<models::Property>& property : properties) {
        auto mirror = MakeRef<AgentPropertys>();
        mirror->Type = property->Type;
        mirror->Name = property->Name;
        mirror->Title = property->Title;
        mirror->Header = std::string();
        List<Ref<AgentColumns>> columns;
        if (choice->unitSingleTable) {
            for (const Ref<models::Property>& column : properties)
                columns.push_back(AgentColumns::From(*column));
            mirror->Columns = columns;
        } else if (property->Columns) {
            for (const Ref<models::Column>& column : *property->Columns)
                columns.push_back(AgentColumns::From(*column));
            mirror->Columns = columns;
        }
        mirrored.push_back(mirror);
    }
    choice->unit->Properties = mirrored;
    return choice;
}

bool offeredAt(const models::Unit& unit, bool port)
{
    const std::string target = models::OrEmpty(unit.Target);
    return target == AbstractAgentModel::TARGET_ALL ||
           target == (port ? AbstractAgentModel::TARGET_PORT : AbstractAgentModel::TARGET_NODE);
}

} // namespace

// Rows

AgentDesignerDialog::FunctionUnitInfo::FunctionUnitInfo(Ptr<models::PathPoint> place, QString name,
                                                        const std::optional<QString>& unit,
                                                        Ref<models::AgentUnit> record)
    : elementName(std::move(name))
{
    element = place;
    agentUnit = std::move(record);
    SetUnitName(unit);
}

void AgentDesignerDialog::FunctionUnitInfo::SetUnitName(const std::optional<QString>& name)
{
    if (name)
        unitName = *name;
}

void AgentDesignerDialog::FunctionUnitInfo::SetPortElement(PortElement* view)
{
    portElement = view;
    nodeElement = nullptr;
}

void AgentDesignerDialog::FunctionUnitInfo::SetNodeElement(NodeElement* view)
{
    nodeElement = view;
    portElement = nullptr;
}

// The grid

void AgentDesignerDialog::bindFunctionUnitTable()
{
    _units = new RowTable<FunctionUnitInfo*>(this);
    RowTable<FunctionUnitInfo*>::Column place;
    place.header = Texts::Get("AgentDesignerDialog__FunctionUnitColumnPlace");
    place.get = [](FunctionUnitInfo* const& row) { return QVariant(row->elementName); };
    _units->AddColumn(place);
    RowTable<FunctionUnitInfo*>::Column kind;
    kind.header = Texts::Get("AgentDesignerDialog__FunctionUnitColumnUnit");
    kind.kind = CellKind::Choice;
    kind.get = [](FunctionUnitInfo* const& row) {
        for (const Ref<FunctionUnitItemInfo>& choice : row->FunctionUnitItemInfoList)
            if (DesignerRules::QText(choice->unitValue) == row->unitName)
                return QVariant(DesignerRules::QText(choice->unitName));
        return QVariant(row->unitName);
    };
    kind.choices = [](FunctionUnitInfo* const& row) {
        QVariantList choices;
        for (const Ref<FunctionUnitItemInfo>& choice : row->FunctionUnitItemInfoList)
            choices.append(QVariant(
                QVariantList{DesignerRules::QText(choice->unitName), DesignerRules::QText(choice->unitValue)}));
        return choices;
    };
    kind.set = [this](FunctionUnitInfo*& row, const QVariant& value) {
        Tasks::Spawn(this, CBox_FunctionUnit_Unit_SelectionChanged(row, value.toString()));
        return true;
    };
    _units->AddColumn(kind);
    _units->Bind(*DGrid_FunctionUnit);
    GridView* view = DGrid_FunctionUnit->View();
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setColumnWidth(UNIT_COLUMN_PLACE, UNIT_PLACE_LEAST_WIDTH);
    view->horizontalHeader()->setStretchLastSection(true);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                          QAbstractItemView::EditKeyPressed);
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!_drawing)
            DGrid_FunctionUnit_SelectionChanged();
    });
    connect(view, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == UNIT_COLUMN_KIND)
            static_cast<QAbstractItemView*>(DGrid_FunctionUnit->View())->edit(index);
    });
    // Focusing a row's drop-down selects the row and remembers the kind it showed; the drop-down opens at once.
    connect(view, &GridView::EditBegun, this, [this](const QModelIndex& index) {
        const int row = DGrid_FunctionUnit->SourceRow(index.row());
        if (index.column() != UNIT_COLUMN_KIND || row < 0 || row >= _units->rowCount())
            return;
        FunctionUnitInfo* info = _units->RowAt(row);
        SelectedFunctionUnitInfo = info;
        for (int at = 0; at < static_cast<int>(FunctionUnitInfoList.size()); ++at)
            if (FunctionUnitInfoList[static_cast<std::size_t>(at)]->elementName == info->elementName) {
                SelectedFunctionUnitIndex = at;
                break;
            }
        CBox_FunctionUnit_Unit_GotFocus(*info);
        QTimer::singleShot(0, this, [this] {
            if (auto* choice = DGrid_FunctionUnit->View()->findChild<QComboBox*>())
                choice->showPopup();
        });
    });
}

DesignerRules::FloorPlaces AgentDesignerDialog::FloorPlaces() const
{
    DesignerRules::FloorPlaces floor;
    LayoutPane* layout = layoutPane();
    if (!layout)
        return floor;
    for (const QPointer<PortElement>& view : layout->PortElements)
        if (view && view->MyPort())
            floor.ports.push_back(view->MyPort());
    for (const QPointer<NodeElement>& view : layout->NodeElements)
        if (view && view->MyNode())
            floor.nodes.push_back(view->MyNode());
    for (const QPointer<ArcLinkElement>& view : layout->ArcLinkElements)
        if (view && view->MyArc())
            floor.arcs.push_back({view->MyArc(), placeOf(view->GetSourceElement()), placeOf(view->GetDestElement())});
    for (const QPointer<PortElement::PortNodeLineElement>& line : layout->PortNodeLineElements)
        if (line && line->MyPortElement)
            floor.links.push_back(
                {line->MyPortElement->MyPort(), line->MySourceElement.Get(), line->MyDestinationElement.Get()});
    return floor;
}

void AgentDesignerDialog::DrawFunctionUnit()
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    LayoutPane* layout = owner->MyLayoutPane();
    if (layout)
        layout->ViewAllPortNodeAsync(true);
    const DesignerRules::FloorPlaces floor = FloorPlaces();
    // Without places on the floor the grid keeps what it shows, and the agent keeps its units.
    if (floor.ports.IsEmpty() && floor.nodes.IsEmpty())
        return;
    _units->SetRows({});
    FunctionUnitInfoList.clear();
    SelectedFunctionUnitInfo = nullptr;
    const Ptr<models::Agent> agent = agentAtSelectedIndex();
    const DesignerRules::ReachedPlaces reached = SelectedAgent
                                                     ? DesignerRules::ReachPlaces(SelectedAgent->OperationArea(), floor)
                                                     : DesignerRules::ReachedPlaces();

    List<Ptr<models::PathPoint>> places;
    const auto addRow = [&](Ptr<models::PathPoint> place, bool port) {
        const Ptr<models::AgentUnit> record = SelectedAgent ? DesignerRules::UnitAt(*SelectedAgent, *place) : nullptr;
        auto row = std::make_unique<FunctionUnitInfo>(
            place, DesignerRules::QText(place->Name()),
            record ? DesignerRules::QText(record->Name()) : QString::fromStdString(UNDEFINED), models::Share(record));
        row->FunctionUnitItemInfoList.push_back(undefinedChoice());
        if (agent && agent->AgentModel())
            for (const Ref<models::Unit>& unit : agent->AgentModel()->Units())
                if (unit && offeredAt(*unit, port))
                    row->FunctionUnitItemInfoList.push_back(unitChoice(*unit));
        if (layout && port) {
            for (const QPointer<PortElement>& view : layout->PortElements)
                if (view && view->MyPort().Get() == place.Get())
                    row->SetPortElement(view);
        } else if (layout) {
            for (const QPointer<NodeElement>& view : layout->NodeElements)
                if (view && view->MyNode().Get() == place.Get())
                    row->SetNodeElement(view);
        }
        places.push_back(place);
        FunctionUnitInfoList.push_back(std::move(row));
    };
    for (const Ptr<models::Port>& port : reached.ports)
        addRow(port, true);
    for (const Ptr<models::Node>& node : reached.nodes)
        addRow(node, false);
    // Units at places of this floor that the scope no longer reaches are dropped from the agent.
    if (SelectedAgent)
        DesignerRules::PruneUnits(*SelectedAgent, places, floor);

    std::vector<FunctionUnitInfo*> rows;
    for (const auto& row : FunctionUnitInfoList)
        rows.push_back(row.get());
    _drawing = true;
    _units->SetRows(rows);
    fitColumn(*DGrid_FunctionUnit->View(), UNIT_COLUMN_PLACE, UNIT_PLACE_LEAST_WIDTH, UNIT_PLACE_MOST_WIDTH);
    selectGridRow(*DGrid_FunctionUnit, -1);
    _drawing = false;
    SelectedFunctionUnitIndex = -1;
}

Ptr<models::Agent> AgentDesignerDialog::agentAtSelectedIndex() const
{
    ProjectPane* owner = pane();
    if (!owner)
        return nullptr;
    const auto& agents = owner->MyProject()->Assets().Agents();
    return SelectedAgentIndex >= 0 && SelectedAgentIndex < agents.Count()
               ? Ptr<models::Agent>(agents[SelectedAgentIndex])
               : nullptr;
}

void AgentDesignerDialog::unmarkSelectedPlace()
{
    if (!SelectedFunctionUnitInfo)
        return;
    if (SelectedFunctionUnitInfo->portElement)
        SelectedFunctionUnitInfo->portElement->SetIsSelect(false);
    else if (SelectedFunctionUnitInfo->nodeElement)
        SelectedFunctionUnitInfo->nodeElement->SetIsSelect(false);
}

void AgentDesignerDialog::DGrid_FunctionUnit_SelectionChanged()
{
    ClearErrorMessage(nullptr);
    unmarkSelectedPlace();
    const int row = selectedGridRow(*DGrid_FunctionUnit);
    SelectedFunctionUnitIndex = row;
    SelectedFunctionUnitInfo = row >= 0 && row < _units->rowCount() ? _units->RowAt(row) : nullptr;
    if (!SelectedFunctionUnitInfo)
        return;
    Ref<FunctionUnitItemInfo> shown;
    for (const Ref<FunctionUnitItemInfo>& choice : SelectedFunctionUnitInfo->FunctionUnitItemInfoList)
        if (DesignerRules::QText(choice->unitValue) == SelectedFunctionUnitInfo->unitName) {
            shown = choice;
            break;
        }
    DrawFunctionUnit_Parameter(shown);
    if (SelectedFunctionUnitInfo->portElement)
        SelectedFunctionUnitInfo->portElement->SetIsSelect(true);
    else if (SelectedFunctionUnitInfo->nodeElement)
        SelectedFunctionUnitInfo->nodeElement->SetIsSelect(true);
}

void AgentDesignerDialog::CBox_FunctionUnit_Unit_GotFocus(FunctionUnitInfo& row)
{
    SelectedFunctionUnitTypeIndex = -1;
    for (int at = 0; at < static_cast<int>(row.FunctionUnitItemInfoList.size()); ++at)
        if (DesignerRules::QText(row.FunctionUnitItemInfoList[static_cast<std::size_t>(at)]->unitValue) ==
            row.unitName) {
            SelectedFunctionUnitTypeIndex = at;
            break;
        }
    const int shown = _units->RowOf(&row);
    if (shown >= 0 && shown != selectedGridRow(*DGrid_FunctionUnit)) {
        selectGridRow(*DGrid_FunctionUnit, shown);
    }
}

QCoro::Task<> AgentDesignerDialog::CBox_FunctionUnit_Unit_SelectionChanged(FunctionUnitInfo* row, QString newValue)
{
    if (!row || newValue.isEmpty())
        co_return;
    int chosen = -1;
    for (int at = 0; at < static_cast<int>(row->FunctionUnitItemInfoList.size()); ++at)
        if (DesignerRules::QText(row->FunctionUnitItemInfoList[static_cast<std::size_t>(at)]->unitValue) == newValue) {
            chosen = at;
            break;
        }
    const Ref<models::AgentUnit> target = SelectedAgentModel ? SelectedAgentModel->TargetAgentUnit : nullptr;
    const bool holdsData =
        target && ((target->Tables() && !target->Tables()->IsEmpty()) || IsInputProperty(target->Properties()));
    if (SelectedFunctionUnitTypeIndex > 0 && chosen != SelectedFunctionUnitTypeIndex && holdsData) {
        // Kept, the drop-down shows the row's kind again, which has not changed.
        const std::function<void()> keep = [this] { _units->SetRows(_units->Rows()); };
        if (!co_await confirmFunctionUnitChange(IsBusyMsgDialogCBox_FunctionUnit_SelectionChanged, keep))
            co_return;
    }
    // The row may have gone while the question was open.
    if (std::ranges::none_of(FunctionUnitInfoList, [&](const auto& kept) { return kept.get() == row; }))
        co_return;
    row->SetUnitName(newValue);
    SelectedFunctionUnitTypeIndex = chosen;
    if (row == SelectedFunctionUnitInfo && chosen >= 0)
        DrawFunctionUnit_Parameter(row->FunctionUnitItemInfoList[static_cast<std::size_t>(chosen)]);
}

Ref<AgentDesignerDialog::FunctionUnitItemInfo> AgentDesignerDialog::GetFunctionUnitItemInfo() const
{
    const Ptr<models::Unit> unit = selectedUnitDefinition();
    if (!unit)
        return {};
    auto choice = MakeRef<FunctionUnitItemInfo>();
    choice->unitName = unit->Header;
    choice->unitValue = unit->Name;
    choice->unit = AgentUnits::From(*unit);
    if (unit->Properties) {
        List<Ref<AgentPropertys>> properties;
        for (const Ref<models::Property>& property : *unit->Properties)
            properties.push_back(AgentPropertys::From(*property));
        choice->unit->Properties = properties;
    }
    return choice;
}

Ptr<models::Unit> AgentDesignerDialog::selectedUnitDefinition() const
{
    if (!SelectedFunctionUnitInfo || !SelectedAgent || !SelectedAgent->AgentModel())
        return nullptr;
    for (const Ref<models::Unit>& unit : SelectedAgent->AgentModel()->Units())
        if (unit && DesignerRules::QText(unit->Name) == SelectedFunctionUnitInfo->unitName)
            return unit;
    return nullptr;
}

} // namespace quorvik::app
