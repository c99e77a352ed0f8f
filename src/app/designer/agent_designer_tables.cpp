#include "app/designer/agent_designer_dialog.h"

#include "app/controls/texts.h"
#include "app/designer/models/designer_grid.h"
#include "app/shell/project_pane.h"
#include "models/document/document.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace quorvik::app {

namespace {

const std::string TABLE_TYPE(AbstractAgentModel::AGENT_PROPERTY_TYPE_TABLE);
const std::string ONOFF_TYPE(AbstractAgentModel::AGENT_PROPERTY_TYPE_BOOL);
const QString PROPERTY_GRID = QStringLiteral("DGrid_FunctionUnit_Parameter");
const QString PROPERTY_TITLE = QStringLiteral("FunctionUnit_Parameter_Title");
const QString LOAD_UNLOAD_UNIT = QStringLiteral("LOAD/UNLOAD_UNIT");
const QString LOAD_UNLOAD_TABLE = QStringLiteral("LU");
constexpr int PASSAGE_GRID_MAX_HEIGHT = 200;
constexpr int PARAMETER_GRID_MAX_HEIGHT = 240;

/// Empties a stacked area but for its closing stretch.
void clearArea(QWidget& area)
{
    auto* layout = static_cast<QVBoxLayout*>(area.layout());
    while (layout->count() > 1) {
        QLayoutItem* item = layout->takeAt(0);
        delete item->widget();
        delete item;
    }
}

void append(QWidget& area, QWidget* widget)
{
    auto* layout = static_cast<QVBoxLayout*>(area.layout());
    layout->insertWidget(layout->count() - 1, widget);
}

Ptr<models::Property> tableParameter(const models::Agent& agent, const std::string& name)
{
    const Ref<models::AgentModel>& model = agent.AgentModel();
    if (!model || !model->Parameters() || !model->Parameters()->Properties)
        return nullptr;
    for (const Ref<models::Property>& property : *model->Parameters()->Properties)
        if (property && property->Type == TABLE_TYPE && property->Name == name)
            return property;
    return nullptr;
}

} // namespace

DesignerRules::TableShape AgentDesignerDialog::shapeOf(const AgentPropertys& property)
{
    DesignerRules::TableShape shape{property.Name, property.Type, property.Defvalue, {}};
    if (property.Columns)
        for (const Ref<AgentColumns>& column : *property.Columns)
            shape.columns.push_back({column->Type, column->Name, column->Defvalue});
    return shape;
}

void AgentDesignerDialog::AddAgentProperty(int position, const models::OptionalText& tableName,
                                           Ptr<models::Agent> agent, Ptr<models::AgentUnit> unit)
{
    if (SelectedProperty)
        DesignerRules::AddAgentProperty(shapeOf(*SelectedProperty), position, tableName, agent, unit);
}

void AgentDesignerDialog::DeleteAgentProperty(int& position, Ptr<models::Agent> agent, Ptr<models::AgentUnit> unit,
                                              const models::OptionalText& tableName)
{
    if (SelectedProperty)
        DesignerRules::DeleteAgentProperty(shapeOf(*SelectedProperty), position, agent, unit, tableName);
}

void AgentDesignerDialog::MoveAgentProperty(int direction, int position, Ptr<models::Agent> agent,
                                            Ptr<models::AgentUnit> unit, const models::OptionalText& tableName)
{
    if (SelectedProperty)
        DesignerRules::MoveAgentProperty(shapeOf(*SelectedProperty), direction, position, agent, unit, tableName);
}

// Function-unit parameter tables

namespace {

/// Swallows Tab and Enter in a cell editor while its text is refused.
class HoldWhileRefused : public QObject
{
public:
    HoldWhileRefused(QObject* parent, const bool& refused) : QObject(parent), _refused(refused) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && _refused) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const bool& _refused;
};

} // namespace

void AgentDesignerDialog::DrawFunctionUnit_Parameter(Ref<FunctionUnitItemInfo> choice)
{
    clearArea(*StackPanel_FunctionUnit_Parameter);
    if (!choice || !SelectedAgentModel || !SelectedAgent)
        return;
    const auto makeTitle = [this](const QString& name, const QString& text) {
        auto* title = new QLabel(text, StackPanel_FunctionUnit_Parameter);
        title->setObjectName(name);
        title->setProperty("styleName", QStringLiteral("MyLabelTextBlock"));
        title->setTextFormat(Qt::PlainText);
        title->setContentsMargins(5, 2, 5, 5);
        title->setAlignment(Qt::AlignRight);
        title->hide();
        return title;
    };
    const auto makeGrid = [this](const QString& name, bool checkAtEnd) {
        auto* grid = new DesignerGrid(name, StackPanel_FunctionUnit_Parameter);
        grid->FitHeightToRows(PARAMETER_GRID_MAX_HEIGHT);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        // While a cell is refused, only that cell can be edited.
        grid->AllowEdit = [this](const QModelIndex& index) {
            if (!ErrorParameterItemInfo && ErrorDataGridColumn < 0)
                return true;
            return index.column() == ErrorDataGridColumn && index.row() == ErrorRowIndex;
        };
        connect(grid, &DesignerGrid::SelectionChanged, this,
                [this, grid] { DGrid_FunctionUnit_Parameter_SelectionChanged(*grid); });
        connect(grid, &DesignerGrid::CellKeyReleased, this,
                [this, grid](const QModelIndex&, int key, const QString& text) {
                    DGrid_FunctionUnit_Parameter_PreviewKeyUp(*grid, key, text);
                });
        connect(grid, &GridView::EditBegun, this, [this, grid] {
            DGrid_FunctionUnit_Parameter_GotFocus(*grid);
            QTimer::singleShot(0, grid, [this, grid] {
                for (QLineEdit* editor : grid->findChildren<QLineEdit*>())
                    editor->installEventFilter(new HoldWhileRefused(editor, ValidateError));
            });
        });
        connect(grid, &GridView::EditCommitted, this, [this, grid, checkAtEnd](const QModelIndex& index) {
            // The text the editor held as the edit ended.
            const PropertyBag* row = grid->SelectedItem();
            NowEditText = row ? row->Value(grid->ColumnTag(index.column())) : std::nullopt;
            if (checkAtEnd)
                DGrid_FunctionUnit_Parameter_CellEditEnded(*grid);
        });
        connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& at) {
            QMenu menu(grid);
            const QModelIndex index = grid->indexAt(at);
            DGrid_FunctionUnit_Parameter_RightTapped(*grid, menu, index.isValid() ? index.row() : -1);
            if (!menu.isEmpty())
                menu.exec(grid->viewport()->mapToGlobal(at));
        });
        return grid;
    };

    bool tableMode = false;
    if (SelectedFunctionUnitInfo && choice->unit && choice->unit->Properties)
        tableMode = std::ranges::any_of(*choice->unit->Properties,
                                        [](const Ref<AgentPropertys>& p) { return p && p->Type == TABLE_TYPE; });
    if (tableMode) {
        for (const Ref<AgentPropertys>& property : *choice->unit->Properties) {
            if (!property || property->Type != TABLE_TYPE)
                continue;
            const QString name = DesignerRules::QText(property->Name);
            QLabel* title = makeTitle(name, DesignerRules::QText(property->Title));
            DesignerGrid* grid =
                makeGrid(name, SelectedFunctionUnitInfo->unitName == LOAD_UNLOAD_UNIT && name == LOAD_UNLOAD_TABLE);
            append(*StackPanel_FunctionUnit_Parameter, title);
            append(*StackPanel_FunctionUnit_Parameter, grid);
            SelectedAgentModel->SetFunctionUnit_ParameterColumn(*grid, *title, *SelectedAgent, SelectedFunctionUnitInfo,
                                                                *choice);
        }
        return;
    }
    QLabel* title = makeTitle(PROPERTY_TITLE, QString());
    DesignerGrid* grid = makeGrid(PROPERTY_GRID, false);
    append(*StackPanel_FunctionUnit_Parameter, title);
    append(*StackPanel_FunctionUnit_Parameter, grid);
    SelectedAgentModel->SetFunctionUnit_ParameterColumn(*grid, *title, *SelectedAgent, SelectedFunctionUnitInfo,
                                                        *choice);
    // A unit kind without parameters, or no unit at all, leaves no empty grid below the places.
    grid->setVisible(grid->model()->columnCount() > 0);
}

void AgentDesignerDialog::DGrid_FunctionUnit_Parameter_SelectionChanged(DesignerGrid& grid)
{
    if (!SelectedAgentModel)
        return;
    auto selected = MakeRef<FunctionUnitParameterItemInfo>(Ptr<AbstractAgentModel>(SelectedAgentModel.get()));
    if (const PropertyBag* row = grid.SelectedItem())
        for (const auto& [key, value] : row->Entries()) {
            auto cell = MakeRef<models::AgentProperty>();
            cell->Name = key.toStdString();
            if (value)
                cell->Value = value->toStdString();
            selected->agentPropertyDic[key.toStdString()] = cell;
        }
    SelectedAgentModel->SelectedParameterItemInfo = selected;
}

void AgentDesignerDialog::DGrid_FunctionUnit_Parameter_GotFocus(DesignerGrid& grid)
{
    const int column = grid.currentIndex().column();
    if (column < 0)
        return;
    if (!ErrorParameterItemInfo && ErrorDataGridColumn < 0)
        grid.SetColumnReadOnly(column, false);
    else
        grid.SetColumnReadOnly(column, !(column == ErrorDataGridColumn && grid.SelectedIndex() == ErrorRowIndex));
}

bool AgentDesignerDialog::DGrid_FunctionUnit_Parameter_PreviewKeyUp(DesignerGrid& grid, int key, const QString& text)
{
    return checkParameterCell(grid, text, true, key);
}

void AgentDesignerDialog::DGrid_FunctionUnit_Parameter_CellEditEnded(DesignerGrid& grid)
{
    const int column = grid.currentIndex().column();
    if (column < 0 || column >= static_cast<int>(grid.Columns().size()) ||
        grid.Columns()[static_cast<std::size_t>(column)].readOnly)
        return;
    checkParameterCell(grid, NowEditText.value_or(QString()), false, 0);
}

bool AgentDesignerDialog::checkParameterCell(DesignerGrid& grid, const QString& text, bool keyRelease, int key)
{
    if (!SelectedAgentModel)
        return false;
    const int column = grid.currentIndex().column();
    const QString tag = grid.ColumnTag(column);
    if (tag.isEmpty())
        return false;
    const Ref<models::AgentProperty> cell = SelectedAgentModel->GetParameterItemInfoAgentProperty(tag.toStdString());
    const Ref<models::AgentProperty> type =
        SelectedAgentModel->GetParameterItemInfoAgentProperty((tag + QStringLiteral("Type")).toStdString());
    if (!cell || !type || (!keyRelease && !type->Value))
        return false;
    if (SelectedAgentModel->Validate(*cell, text.toStdString(), type->Value)) {
        const std::string value =
            SelectedAgentModel->GetAgentPropertyValue(*cell, text.toStdString(), type->Value, true);
        grid.setStyleSheet(QString());
        ValidateError = false;
        MyErrorMessage->hide();
        SetupReadOnly(&grid, column, ErrorMessageType::FunctionUnit_Parameter, false);
        storeParameterValue(grid, tag.toStdString(), value);
        return false;
    }
    grid.setStyleSheet(QStringLiteral("QTableView { background: %1; }").arg(Color_NG.name()));
    ValidateError = true;
    ViewErrorMessage(&grid, column, ErrorMessageType::FunctionUnit_Parameter, std::nullopt, std::nullopt);
    SetupReadOnly(&grid, column, ErrorMessageType::FunctionUnit_Parameter, true);
    return keyRelease && (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter);
}

void AgentDesignerDialog::storeParameterValue(DesignerGrid& grid, const std::string& key, const std::string& value)
{
    const Ref<models::AgentUnit> unit = SelectedAgentModel ? SelectedAgentModel->TargetAgentUnit : nullptr;
    if (!unit || !SelectedAgent || !SelectedAgent->AgentModel())
        return;
    Ptr<models::Unit> definition;
    for (const Ref<models::Unit>& candidate : SelectedAgent->AgentModel()->Units())
        if (candidate && candidate->Name == unit->Name()) {
            definition = candidate;
            break;
        }
    if (!definition || !definition->Properties || definition->Properties->IsEmpty())
        return;
    const List<Ref<models::Property>>& properties = *definition->Properties;
    if (properties.front()->Columns) {
        if (!unit->Tables())
            return;
        Ptr<models::AgentTable> table;
        for (const Ref<models::AgentTable>& candidate : *unit->Tables())
            if (candidate && candidate->Name && DesignerRules::QText(candidate->Name) == grid.ElementName()) {
                table = candidate;
                break;
            }
        if (!table)
            for (const Ref<models::AgentTable>& candidate : *unit->Tables())
                if (candidate && !candidate->Name) {
                    table = candidate;
                    break;
                }
        const int row = grid.SelectedIndex();
        if (!table || !table->Rows || row < 0 || row >= table->Rows->Count())
            return;
        for (const Ref<models::AgentProperty>& cell : (*table->Rows)[row])
            if (cell && cell->Name == key) {
                cell->Value = value;
                return;
            }
        return;
    }
    // Plain values follow the kind's parameters by position.
    const models::OptionalArray<Ref<models::AgentProperty>>& old = unit->Properties();
    List<Ref<models::AgentProperty>> values;
    for (int at = 0; at < properties.Count(); ++at) {
        const Ref<models::Property>& property = properties[at];
        auto entry = MakeRef<models::AgentProperty>();
        entry->Type = property->Type;
        entry->Name = property->Name;
        if (property->Name == key)
            entry->Value = value;
        else if (old && at < old->Count() && (*old)[at])
            entry->Value = (*old)[at]->Value;
        else
            entry->Value = property->Defvalue;
        values.push_back(entry);
    }
    unit->SetProperties(std::move(values));
}

bool AgentDesignerDialog::UseAddFunctionUnit_Parameter(const QString& gridName)
{
    if (!SelectedFunctionUnitInfo || !pane())
        return false;
    const Ptr<models::Agent> agent = agentAtSelectedIndex();
    if (!agent || !agent->AgentModel())
        return false;
    for (const Ref<models::Unit>& unit : agent->AgentModel()->Units()) {
        if (!unit || DesignerRules::QText(unit->Name) != SelectedFunctionUnitInfo->unitName)
            continue;
        if (unit->Properties)
            for (const Ref<models::Property>& property : *unit->Properties)
                if (property && property->Type == TABLE_TYPE && DesignerRules::QText(property->Name) == gridName) {
                    SelectedProperty = AgentPropertys::From(*property);
                    return true;
                }
        return false;
    }
    return false;
}

void AgentDesignerDialog::DGrid_FunctionUnit_Parameter_RightTapped(DesignerGrid& grid, QMenu& menu, int row)
{
    if (!UseAddFunctionUnit_Parameter(grid.ElementName()))
        return;
    if (row < 0) {
        TopAddFunctionUnitParameter = true;
        addMenuItem(menu, QStringLiteral("AgentDesignerDialog__FunctionUnit_Parameter_Add"),
                    &AgentDesignerDialog::FunctionUnit_Parameter_Add_Click);
        return;
    }
    TopAddFunctionUnitParameter = false;
    grid.SetSelectedIndex(row);
    if (!pane())
        return;
    const int selected = grid.SelectedIndex();
    const int count = static_cast<int>(grid.Rows().size());
    addRowMenu(
        menu,
        {{{"AgentDesignerDialog__FunctionUnit_Parameter_Add", &AgentDesignerDialog::FunctionUnit_Parameter_Add_Click},
          {"AgentDesignerDialog__FunctionUnit_Parameter_MoveUp",
           &AgentDesignerDialog::FunctionUnit_Parameter_MoveUp_Click},
          {"AgentDesignerDialog__FunctionUnit_Parameter_MoveDown",
           &AgentDesignerDialog::FunctionUnit_Parameter_MoveDown_Click},
          {"AgentDesignerDialog__FunctionUnit_Parameter_Delete",
           &AgentDesignerDialog::FunctionUnit_Parameter_Delete_Click}}},
        {selected > 0, selected != count - 1, true});
    SelectedFunctionUnitParameterIndex = selected;
}

void AgentDesignerDialog::AddFunctionUnit_Parameter(int position)
{
    if (!SelectedFunctionUnitInfo)
        return;
    if (!SelectedFunctionUnitInfo->agentUnit && SelectedAgentModel && SelectedAgentModel->TargetAgentUnit) {
        SelectedFunctionUnitInfo->agentUnit = SelectedAgentModel->TargetAgentUnit;
        SelectedFunctionUnitInfo->agentUnit->SetProperties(std::nullopt);
    }
    AddAgentProperty(position, std::nullopt, nullptr, SelectedFunctionUnitInfo->agentUnit);
}

void AgentDesignerDialog::FunctionUnit_Parameter_Add_Click()
{
    AddFunctionUnit_Parameter(TopAddFunctionUnitParameter ? 0 : SelectedFunctionUnitParameterIndex + 1);
    DrawFunctionUnit_Parameter(GetFunctionUnitItemInfo());
    TopAddFunctionUnitParameter = false;
}

void AgentDesignerDialog::FunctionUnit_Parameter_MoveUp_Click()
{
    if (!SelectedFunctionUnitInfo || !SelectedProperty)
        return;
    MoveAgentProperty(-1, SelectedFunctionUnitParameterIndex, nullptr, SelectedFunctionUnitInfo->agentUnit,
                      SelectedProperty->Name);
    DrawFunctionUnit_Parameter(GetFunctionUnitItemInfo());
}

void AgentDesignerDialog::FunctionUnit_Parameter_MoveDown_Click()
{
    if (!SelectedFunctionUnitInfo || !SelectedProperty)
        return;
    MoveAgentProperty(+1, SelectedFunctionUnitParameterIndex, nullptr, SelectedFunctionUnitInfo->agentUnit,
                      SelectedProperty->Name);
    DrawFunctionUnit_Parameter(GetFunctionUnitItemInfo());
}

void AgentDesignerDialog::FunctionUnit_Parameter_Delete_Click()
{
    if (!SelectedFunctionUnitInfo || !SelectedProperty)
        return;
    const Ref<models::AgentUnit> record = SelectedFunctionUnitInfo->agentUnit;
    DeleteAgentProperty(SelectedFunctionUnitParameterIndex, nullptr, record, SelectedProperty->Name);
    // A unit whose only table has lost its last row holds no table data any more.
    if (record && SelectedAgent && SelectedAgent->Units())
        for (const Ref<models::AgentUnit>& unit : *SelectedAgent->Units())
            if (unit && unit->Target().Get() == record->Target().Get()) {
                if (unit->Tables() && unit->Tables()->Count() == 1 &&
                    (!unit->Tables()->front()->Rows || unit->Tables()->front()->Rows->IsEmpty()))
                    unit->SetTables(std::nullopt);
                break;
            }
    SelectedFunctionUnitParameterIndex = -1;
    DrawFunctionUnit_Parameter(GetFunctionUnitItemInfo());
}

// Passage tables

namespace {

/// The scroll area around the passage tables, shown or hidden with them.
void showPassageArea(QWidget& tables, bool shown)
{
    for (QWidget* around = tables.parentWidget(); around; around = around->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(around)) {
            area->setVisible(shown);
            return;
        }
}

} // namespace

void AgentDesignerDialog::DrawInteractivePassageTable()
{
    if (!SelectedAgentModel)
        return;
    clearArea(*StackPanel_InteractivePassageTable);
    showPassageArea(*StackPanel_InteractivePassageTable, false);
    if (!SelectedAgent || !SelectedAgent->AgentModel() || !SelectedAgent->AgentModel()->Parameters() ||
        !SelectedAgent->AgentModel()->Parameters()->Properties)
        return;
    for (const Ref<models::Property>& property : *SelectedAgent->AgentModel()->Parameters()->Properties) {
        if (!property || property->Type != TABLE_TYPE)
            continue;
        showPassageArea(*StackPanel_InteractivePassageTable, true);
        auto* title = new QLabel(QStringLiteral("■") + DesignerRules::QText(models::IsAbsentOrBlank(property->Title)
                                                                                ? property->Header
                                                                                : property->Title),
                                 StackPanel_InteractivePassageTable);
        title->setProperty("styleName", QStringLiteral("MyLabelTextBlock"));
        title->setTextFormat(Qt::PlainText);
        QFont font = title->font();
        font.setPixelSize(14);
        title->setFont(font);
        title->setContentsMargins(5, 2, 5, 2);
        title->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
        append(*StackPanel_InteractivePassageTable, title);

        auto* grid = new DesignerGrid(DesignerRules::QText(property->Name), StackPanel_InteractivePassageTable);
        grid->FitHeightToRows(PASSAGE_GRID_MAX_HEIGHT);
        grid->setContentsMargins(0, 0, 10, 20);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &DesignerGrid::SelectionChanged, this,
                [this, grid] { SetSelectedInteractivePassageTableItemInfo(*grid); });
        connect(grid, &QAbstractItemView::pressed, this, [this, grid](const QModelIndex& index) {
            // A press makes the pressed column editable; an on/off cell toggles instead.
            grid->SetColumnReadOnly(index.column(), false);
            DGrid_InteractivePassageTable_GotFocus(*grid);
        });
        connect(grid, &GridView::EditCommitted, this, [this, grid](const QModelIndex& index) {
            const PropertyBag* row = grid->SelectedItem();
            DGrid_InteractivePassageTable_CellEditEnding(
                *grid, row ? row->Value(grid->ColumnTag(index.column())).value_or(QString()) : QString());
            DGrid_InteractivePassageTable_CellEditEnded(*grid, index.column());
        });
        connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& at) {
            QMenu menu(grid);
            const QModelIndex index = grid->indexAt(at);
            DGrid_InteractivePassageTable_RightTapped(*grid, menu, index.isValid() ? index.row() : -1);
            if (!menu.isEmpty())
                menu.exec(grid->viewport()->mapToGlobal(at));
        });
        SelectedAgentModel->SetInteractivePassageTable(*grid, SelectedAgent, SelectAgentItemName);
        append(*StackPanel_InteractivePassageTable, grid);
        grid->SetSelectedIndex(SelectedInteractivePassageTableIndex);
    }
}

bool AgentDesignerDialog::UseAddInteractivePassageTable(const QString& tableName)
{
    if (!SelectedAgent)
        return false;
    if (const Ptr<models::Property> property = tableParameter(*SelectedAgent, tableName.toStdString())) {
        SelectedProperty = AgentPropertys::From(*property);
        return true;
    }
    return false;
}

void AgentDesignerDialog::AddInteractivePassageTable(const QString& tableName, int position)
{
    if (tableName.isEmpty() || !SelectedAgent)
        return;
    const Ptr<models::Property> property = tableParameter(*SelectedAgent, tableName.toStdString());
    AddAgentProperty(position, property ? property->Name : models::OptionalText(std::string()), SelectedAgent, nullptr);
}

void AgentDesignerDialog::InteractivePassageTableMoveUpOrDown(int direction)
{
    MoveAgentProperty(direction, SelectedInteractivePassageTableIndex, SelectedAgent, nullptr,
                      SelectedInteractivePassageTableName
                          ? models::OptionalText(SelectedInteractivePassageTableName->toStdString())
                          : std::nullopt);
}

void AgentDesignerDialog::DGrid_InteractivePassageTable_RightTapped(DesignerGrid& grid, QMenu& menu, int row)
{
    SelectedInteractivePassageTableName = grid.ElementName();
    if (!UseAddInteractivePassageTable(grid.ElementName()))
        return;
    if (row < 0) {
        TopAddInteractivePassageTable = true;
        addMenuItem(menu, QStringLiteral("AgentDesignerDialog__InteractivePassageTable_Add"),
                    &AgentDesignerDialog::InteractivePassageTable_Add_Click);
        return;
    }
    const Ptr<models::Agent> agent = agentAtSelectedIndex();
    if (!agent)
        return;
    TopAddInteractivePassageTable = false;
    grid.SetSelectedIndex(row);
    const int selected = grid.SelectedIndex();
    int rows = 0;
    if (const Ptr<models::AgentTable> table =
            DesignerRules::FindRowTable(agent->Tables(), grid.ElementName().toStdString()))
        rows = table->Rows ? table->Rows->Count() : 0;
    addRowMenu(
        menu,
        {{{"AgentDesignerDialog__InteractivePassageTable_Add", &AgentDesignerDialog::InteractivePassageTable_Add_Click},
          {"AgentDesignerDialog__InteractivePassageTable_MoveUp",
           &AgentDesignerDialog::InteractivePassageTable_MoveUp_Click},
          {"AgentDesignerDialog__InteractivePassageTable_MoveDown",
           &AgentDesignerDialog::InteractivePassageTable_MoveDown_Click},
          {"AgentDesignerDialog__InteractivePassageTable_Delete",
           &AgentDesignerDialog::InteractivePassageTable_Delete_Click}}},
        {selected != 0, selected != rows - 1, true});
    SelectedInteractivePassageTableIndex = selected;
}

void AgentDesignerDialog::InteractivePassageTable_Add_Click()
{
    const int position = TopAddInteractivePassageTable ? 0 : SelectedInteractivePassageTableIndex + 1;
    AddInteractivePassageTable(SelectedInteractivePassageTableName.value_or(QString()), position);
    DrawInteractivePassageTable();
    TopAddInteractivePassageTable = false;
}

void AgentDesignerDialog::InteractivePassageTable_MoveUp_Click()
{
    InteractivePassageTableMoveUpOrDown(-1);
    DrawInteractivePassageTable();
}

void AgentDesignerDialog::InteractivePassageTable_MoveDown_Click()
{
    InteractivePassageTableMoveUpOrDown(+1);
    DrawInteractivePassageTable();
}

void AgentDesignerDialog::InteractivePassageTable_Delete_Click()
{
    const int removed = SelectedInteractivePassageTableIndex;
    DeleteAgentProperty(SelectedInteractivePassageTableIndex, SelectedAgent, nullptr,
                        SelectedInteractivePassageTableName
                            ? models::OptionalText(SelectedInteractivePassageTableName->toStdString())
                            : std::nullopt);
    SelectedInteractivePassageTableName = std::nullopt;
    SelectedInteractivePassageTableIndex = removed - 1;
    DrawInteractivePassageTable();
}

void AgentDesignerDialog::SetSelectedInteractivePassageTableItemInfo(DesignerGrid& grid)
{
    if (!pane() || !SelectedAgentModel)
        return;
    const Ptr<models::Agent> agent = agentAtSelectedIndex();
    const Ptr<models::Property> property = agent ? tableParameter(*agent, grid.ElementName().toStdString()) : nullptr;
    auto selected = MakeRef<InteractivePassageTableItemInfo>(
        Ref<models::AgentTable>(), property ? AgentPropertys::From(*property) : MakeRef<AgentPropertys>());
    if (const PropertyBag* row = grid.SelectedItem())
        for (const auto& [key, value] : row->Entries()) {
            auto cell = MakeRef<models::AgentProperty>();
            cell->Name = key.toStdString();
            cell->Value = value.value_or(QString()).toStdString();
            cell->Type = std::string("string");
            selected->agentPropertyDic[key.toStdString()] = cell;
        }
    SelectedAgentModel->SelectedInteractivePassageTableItemInfo = selected;
}

void AgentDesignerDialog::writePassageCell(DesignerGrid& grid, const std::string& column, const std::string& value)
{
    if (!SelectedAgent)
        return;
    const Ptr<models::AgentTable> table =
        DesignerRules::FindRowTable(SelectedAgent->Tables(), grid.ElementName().toStdString());
    const int row = grid.SelectedIndex();
    if (!table || !table->Rows || row < 0 || row >= table->Rows->Count())
        return;
    for (const Ref<models::AgentProperty>& cell : (*table->Rows)[row])
        if (cell && cell->Name == column) {
            cell->Value = value;
            return;
        }
}

void AgentDesignerDialog::DGrid_InteractivePassageTable_GotFocus(DesignerGrid& grid)
{
    const int column = grid.currentIndex().column();
    const int row = grid.SelectedIndex();
    const QString tag = grid.ColumnTag(column);
    if (column < 0 || row < 0 || tag.isEmpty())
        return;
    const PropertyBag* values = grid.SelectedItem();
    if (!values)
        return;
    if (values->Value(tag + QStringLiteral("Type"))
            .value_or(QString())
            .compare(QString::fromStdString(ONOFF_TYPE), Qt::CaseInsensitive) != 0) {
        grid.SetColumnReadOnly(column, false);
        return;
    }
    // An on/off cell toggles instead of opening an editor.
    grid.SetColumnReadOnly(column, true);
    const QString next = values->Value(tag) == QLatin1String("true") ? QStringLiteral("false") : QStringLiteral("true");
    std::vector<PropertyBag> rows = grid.Rows();
    rows[static_cast<std::size_t>(row)].Set(tag, next);
    grid.SetItemsSource(std::move(rows));
    grid.SetSelectedIndex(row);
    grid.setCurrentIndex(grid.model()->index(row, column));
    writePassageCell(grid, tag.toStdString(), next.toStdString());
}

void AgentDesignerDialog::DGrid_InteractivePassageTable_CellEditEnding(DesignerGrid& grid, const QString& text)
{
    NowEditText = text;
    writePassageCell(grid, grid.ColumnTag(grid.currentIndex().column()).toStdString(), text.toStdString());
}

void AgentDesignerDialog::DGrid_InteractivePassageTable_CellEditEnded(DesignerGrid& grid, int column)
{
    SetSelectedInteractivePassageTableItemInfo(grid);
    if (!SelectedAgentModel)
        return;
    const QString tag = grid.ColumnTag(column);
    const PropertyBag* row = grid.SelectedItem();
    if (tag.isEmpty() || !row)
        return;
    if (const Ref<models::AgentProperty> cell =
            SelectedAgentModel->GetInteractivePassageTableItemInfoAgentProperty(tag.toStdString()))
        cell->Value = row->Value(tag).value_or(QString()).toStdString();
}

} // namespace quorvik::app
