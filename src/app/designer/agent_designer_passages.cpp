#include "app/designer/agent_designer_dialog.h"

#include "app/controls/texts.h"
#include "app/designer/models/designer_grid.h"
#include "app/designer/stacked_area.h"
#include "app/shell/project_pane.h"
#include "models/document/document.h"

#include <QLabel>
#include <QMenu>
#include <QScrollArea>

namespace quorvik::app {

namespace {

const std::string ONOFF_TYPE(AbstractAgentModel::AGENT_PROPERTY_TYPE_BOOL);
constexpr int PASSAGE_GRID_MAX_HEIGHT = 200;

Ptr<models::Property> tableParameter(const models::Agent& agent, const std::string& name)
{
    const Ref<models::AgentModel>& model = agent.AgentModel();
    if (!model || !model->Parameters() || !model->Parameters()->Properties)
        return nullptr;
    for (const Ref<models::Property>& property : *model->Parameters()->Properties)
        if (property && property->Type == AbstractAgentModel::AGENT_PROPERTY_TYPE_TABLE && property->Name == name)
            return property;
    return nullptr;
}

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
    ClearStackedArea(*StackPanel_InteractivePassageTable);
    showPassageArea(*StackPanel_InteractivePassageTable, false);
    if (!SelectedAgent || !SelectedAgent->AgentModel() || !SelectedAgent->AgentModel()->Parameters() ||
        !SelectedAgent->AgentModel()->Parameters()->Properties)
        return;
    for (const Ref<models::Property>& property : *SelectedAgent->AgentModel()->Parameters()->Properties) {
        if (!property || property->Type != AbstractAgentModel::AGENT_PROPERTY_TYPE_TABLE)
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
        AppendToStackedArea(*StackPanel_InteractivePassageTable, title);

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
        AppendToStackedArea(*StackPanel_InteractivePassageTable, grid);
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
