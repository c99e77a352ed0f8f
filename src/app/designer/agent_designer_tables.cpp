#include "app/designer/agent_designer_dialog.h"

#include "app/controls/texts.h"
#include "app/designer/models/designer_grid.h"
#include "app/designer/stacked_area.h"
#include "app/shell/project_pane.h"
#include "models/document/document.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

namespace quorvik::app {

namespace {

const QString PROPERTY_GRID = QStringLiteral("DGrid_FunctionUnit_Parameter");
const QString PROPERTY_TITLE = QStringLiteral("FunctionUnit_Parameter_Title");
const QString LOAD_UNLOAD_UNIT = QStringLiteral("LOAD/UNLOAD_UNIT");
const QString LOAD_UNLOAD_TABLE = QStringLiteral("LU");
constexpr int PARAMETER_GRID_MAX_HEIGHT = 240;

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
    ClearStackedArea(*StackPanel_FunctionUnit_Parameter);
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
        tableMode = std::ranges::any_of(*choice->unit->Properties, [](const Ref<AgentPropertys>& p) {
            return p && p->Type == AbstractAgentModel::AGENT_PROPERTY_TYPE_TABLE;
        });
    if (tableMode) {
        for (const Ref<AgentPropertys>& property : *choice->unit->Properties) {
            if (!property || property->Type != AbstractAgentModel::AGENT_PROPERTY_TYPE_TABLE)
                continue;
            const QString name = DesignerRules::QText(property->Name);
            QLabel* title = makeTitle(name, DesignerRules::QText(property->Title));
            DesignerGrid* grid =
                makeGrid(name, SelectedFunctionUnitInfo->unitName == LOAD_UNLOAD_UNIT && name == LOAD_UNLOAD_TABLE);
            AppendToStackedArea(*StackPanel_FunctionUnit_Parameter, title);
            AppendToStackedArea(*StackPanel_FunctionUnit_Parameter, grid);
            SelectedAgentModel->SetFunctionUnit_ParameterColumn(*grid, *title, *SelectedAgent, SelectedFunctionUnitInfo,
                                                                *choice);
        }
        return;
    }
    QLabel* title = makeTitle(PROPERTY_TITLE, QString());
    DesignerGrid* grid = makeGrid(PROPERTY_GRID, false);
    AppendToStackedArea(*StackPanel_FunctionUnit_Parameter, title);
    AppendToStackedArea(*StackPanel_FunctionUnit_Parameter, grid);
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
                if (property && property->Type == AbstractAgentModel::AGENT_PROPERTY_TYPE_TABLE &&
                    DesignerRules::QText(property->Name) == gridName) {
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

} // namespace quorvik::app
