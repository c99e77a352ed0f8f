/*
 * Builds the agent designer's window and drives its life: the agent list and property grid on the
 * left of a splitter, the asset and parameter tabs on the right. The constructor makes the
 * widgets, and the first showing sizes the frame and starts a coroutine that polls for the
 * project's icons before the agents are drawn. Focus, key and mouse events of the grids' editors
 * arrive in one event filter, which passes them to handlers by row. Redraws after an edit are
 * queued and guarded by flags. Selection helpers speak in source rows, with -1 for none, since a
 * grid may show its rows differently.
 */
#include "app/designer/agent_designer_dialog.h"

#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/designer/models/agent_model_editors.h"
#include "app/designer/models/member_info.h"
#include "app/designer/stacked_area.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/layout_pane.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"
#include "models/document/document.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoro/QCoroTimer>

#include <algorithm>

namespace quorvik::app {

namespace {

/// The agent column starts as wide as its names, within these bounds; the splitter moves it further.
constexpr int AGENT_COLUMN_LEAST_WIDTH = 380;
constexpr int AGENT_COLUMN_MOST_WIDTH = 620;
constexpr int AGENT_NAME_LEAST_WIDTH = 170;
constexpr int AGENT_NAME_MOST_WIDTH = 300;
// The room kept for the values beside the property names when the agent column's width is worked
// out.
constexpr int PROPERTY_VALUE_LEAST_WIDTH = 120;
constexpr int DIALOG_HEIGHT = 680;
/// The waits of the loaded handler for the project's icons.
constexpr int ICON_POLL_MILLISECONDS = 10;

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("MyLabelTextBlock"));
    // Plain text keeps Qt from reading a text that happens to look like markup as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

/// The strip under a grid that names the refused entry.
QWidget* errorStrip(QLabel*& message, QWidget* parent, QLabel** itemName = nullptr)
{
    auto* strip = new QWidget(parent);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(Spacing::SMALL, Spacing::TIGHT, Spacing::SMALL, Spacing::TIGHT);
    auto* mark = new QLabel(Theme::Glyph(Icon::Warning), strip);
    mark->setFont(Theme::IconFont(16));
    mark->setStyleSheet(QStringLiteral("color: #c62828;"));
    row->addWidget(mark);
    // The name label is made only for callers that pass a place for it; the others get the mark
    // and the message alone.
    if (itemName) {
        *itemName = new QLabel(strip);
        (*itemName)->setTextFormat(Qt::PlainText);
        row->addWidget(*itemName);
    }
    message = new QLabel(strip);
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    row->addWidget(message, 1);
    // The strip starts hidden, so it takes no room in the layout until something is refused.
    strip->setVisible(false);
    return strip;
}

} // namespace

// Construction

AgentDesignerDialog::AgentDesignerDialog(QWidget* pane) : AbstractDialog(pane)
{
    SetUpFrame({.titleId = QStringLiteral("AgentDesignerDialog__Title"), .resizable = true}, [this] { CloseWindow(); });
    buildForm();
    AgentNameList.clear();
    AgentModelInfoList.clear();
    ScopeArcsInfoList.clear();
    // -1 stands for no row; 0 would point at the first one.
    ErrorAgentRowIndex = -1;
    SelectedFunctionUnitIndex = -1;
}

// Defined here rather than in the header, which only forward-declares MemberInfo: destroying the
// unique pointers to it needs the full type.
AgentDesignerDialog::~AgentDesignerDialog() = default;

void AgentDesignerDialog::buildForm()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    AgentBorder = new QFrame(this);
    AgentBorder->setObjectName(QStringLiteral("AgentBorder"));
    AgentBorder->setMinimumSize(ASSET_TAB_WIDTH - 2 * Spacing::LARGE, 560);
    outer->addWidget(AgentBorder);

    auto* body = new QHBoxLayout(AgentBorder);
    body->setContentsMargins(Spacing::LARGE, Spacing::MEDIUM, Spacing::LARGE, Spacing::MEDIUM);
    body->setSpacing(Spacing::LARGE);
    _columns = new QSplitter(Qt::Horizontal, AgentBorder);
    _columns->setObjectName(QStringLiteral("AgentDesignerColumns"));
    _columns->setChildrenCollapsible(false);
    _columns->setHandleWidth(Spacing::LARGE);
    // The agent column must go in first: the stretch factor below and the sizes in fitAgentColumn
    // count it as 0 and the tabs as 1.
    _columns->addWidget(buildAgentColumn());
    // The signal comes from dragging the handle, not from setSizes, so the widths set by
    // fitAgentColumn do not count as the user's choice.
    connect(_columns, &QSplitter::splitterMoved, this, [this] { _columnsMoved = true; });

    AgentDesignerDialog_TabView = new QTabWidget(AgentBorder);
    AgentDesignerDialog_TabView->setObjectName(QStringLiteral("AgentDesignerDialog_TabView"));
    TabView_Asset = buildAssetTab();
    TabView_Parameter = buildParameterTab();
    AgentDesignerDialog_TabView->addTab(TabView_Asset, Texts::Get("AgentDesignerDialog__TabAsset"));
    AgentDesignerDialog_TabView->addTab(TabView_Parameter, Texts::Get("AgentDesignerDialog__TabParameter"));
    _columns->addWidget(AgentDesignerDialog_TabView);
    // Extra width goes to the tabs, while the agent column keeps its size when the dialog grows.
    _columns->setStretchFactor(1, 1);
    body->addWidget(_columns, 1);
    // Connected after both tabs are in, because adding the first tab already changes the current
    // index and would run the handler during construction.
    connect(AgentDesignerDialog_TabView, &QTabWidget::currentChanged, this,
            [this] { AgentDesignerDialog_TabView_SelectionChanged(); });

    MyErrorMessage = new ErrorMessage(this);
}

QWidget* AgentDesignerDialog::buildAgentColumn()
{
    auto* column = new QWidget(AgentBorder);
    column->setMinimumWidth(AGENT_COLUMN_LEAST_WIDTH);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Spacing::SMALL);

    layout->addWidget(caption(Texts::Get("AgentDesignerDialog__Agents"), column));
    DGrid_Agent = new ExDataGridTemplateControl(column);
    DGrid_Agent->setObjectName(QStringLiteral("DGrid_Agent"));
    layout->addWidget(DGrid_Agent, 2);
    Grid_Agent_Error = errorStrip(TBlock_Agent_Error, column);
    Grid_Agent_Error->setObjectName(QStringLiteral("Grid_Agent_Error"));
    TBlock_Agent_Error->setObjectName(QStringLiteral("TBlock_Agent_Error"));
    layout->addWidget(Grid_Agent_Error);

    layout->addWidget(caption(Texts::Get("AgentDesignerDialog__Properties"), column));
    DGrid_AgentProperty = new ExDataGridTemplateControl(column);
    DGrid_AgentProperty->setObjectName(QStringLiteral("DGrid_AgentProperty"));
    layout->addWidget(DGrid_AgentProperty, 2);

    QScrollArea* passages = MakeStackedArea(StackPanel_InteractivePassageTable,
                                            QStringLiteral("StackPanel_InteractivePassageTable"), column);
    // Shown only while the agent's model has passage tables, so that the properties get the room otherwise.
    passages->hide();
    layout->addWidget(passages, 3);

    bindAgentTable();
    bindPropertyTable();
    return column;
}

// Looked up through the parents on each call instead of being stored; callers must be ready for
// null.
ProjectPane* AgentDesignerDialog::pane() const
{
    return QVKServiceEx::GetParent<ProjectPane>(this);
}

LayoutPane* AgentDesignerDialog::layoutPane() const
{
    ProjectPane* owner = pane();
    return owner ? owner->MyLayoutPane() : nullptr;
}

// The view reports the row as shown, which SourceRow turns into the row of the underlying table.
// Without a selection the result is -1.
int AgentDesignerDialog::selectedGridRow(const ExDataGridBase& grid) const
{
    const QModelIndexList rows = grid.View()->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : grid.SourceRow(rows.front().row());
}

void AgentDesignerDialog::selectGridRow(ExDataGridBase& grid, int row)
{
    QItemSelectionModel* selection = grid.View()->selectionModel();
    // A negative row and a row the grid does not show end the same way, with nothing selected.
    const int shown = row >= 0 ? grid.ShownRow(row) : -1;
    if (shown < 0) {
        selection->clearSelection();
        // Clearing the selection leaves the current index where it was, so that is reset
        // separately, without selecting anything.
        selection->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
        return;
    }
    const QModelIndex index = grid.Proxy()->index(shown, 0);
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Column widths

void AgentDesignerDialog::fitColumn(QTableView& view, int column, int least, int most)
{
    // The content width is measured first and then bounded: with 170 and 300 as bounds, a name
    // column needing 90 becomes 170 and one needing 410 becomes 300.
    view.resizeColumnToContents(column);
    view.setColumnWidth(column, std::clamp(view.columnWidth(column), least, most));
}

void AgentDesignerDialog::fitAgentColumn()
{
    GridView& agents = *DGrid_Agent->View();
    // The name column is fitted even after the user has moved the splitter; only the width of the
    // whole column is then left alone.
    fitColumn(agents, AGENT_COLUMN_NAME, AGENT_NAME_LEAST_WIDTH, AGENT_NAME_MOST_WIDTH);
    if (_columnsMoved)
        return;
    // The cast is needed because QTableView makes sizeHintForColumn protected, while its base
    // class has it public. The header counts too, so that a short model name does not cut off the
    // title.
    const int models = std::max(static_cast<QAbstractItemView&>(agents).sizeHintForColumn(AGENT_COLUMN_MODEL),
                                agents.horizontalHeader()->sectionSizeHint(AGENT_COLUMN_MODEL));
    // The scroll bar's width is reserved whether or not it is showing, so its appearance does not
    // squeeze the names.
    const int frame = 2 * agents.frameWidth() + agents.verticalScrollBar()->sizeHint().width();
    // The wider of the two grids decides. With names 300, models 200, property names 150 and a
    // frame of 20, the result is max(500, 270) + 20 = 520, which lies within the bounds of 380 and
    // 620.
    const int wanted = std::max(agents.columnWidth(AGENT_COLUMN_NAME) + models,
                                DGrid_AgentProperty->View()->columnWidth(0) + PROPERTY_VALUE_LEAST_WIDTH) +
                       frame;
    const int width = std::clamp(wanted, AGENT_COLUMN_LEAST_WIDTH, AGENT_COLUMN_MOST_WIDTH);
    // There are fewer than two sizes while buildForm has not yet added the tabs.
    const QList<int> sizes = _columns->sizes();
    if (sizes.size() != 2)
        return;
    const int total = sizes[0] + sizes[1];
    // Before its first layout the splitter has no room to share out; it is asked again once it has.
    if (total <= 0) {
        // A hidden dialog does not queue itself again, since it might get no layout and the zero
        // timer would keep firing.
        if (isVisible())
            QTimer::singleShot(0, this, [this] { fitAgentColumn(); });
        return;
    }
    if (sizes[0] != width)
        _columns->setSizes({width, std::max(0, total - width)});
}

// Loading

void AgentDesignerDialog::showEvent(QShowEvent* event)
{
    // Only the first showing goes past the next check, so a size or position changed later
    // survives hiding and showing again.
    AbstractDialog::showEvent(event);
    if (std::exchange(_loadedOnce, true))
        return;
    // The first showing sizes the frame for the members tab and centres it in the pane.
    Frame().SetWindowWidth(ASSET_TAB_WIDTH);
    Frame().SetWindowHeight(DIALOG_HEIGHT);
    if (const QWidget* owner = Frame().parentWidget())
        Frame().move(std::max(0, (owner->width() - Frame().width()) / 2),
                     std::max(0, (owner->height() - Frame().height()) / 2));
    Tasks::Spawn(this, AgentDesignerDialog_Loaded());
}

QCoro::Task<> AgentDesignerDialog::AgentDesignerDialog_Loaded()
{
    // Emptied first, so that a second run does not list the models twice. The choices belong to no
    // agent row yet, hence the null agentInfo.
    AgentModelInfoList.clear();
    for (const Ref<models::AgentModel>& model : models::AgentModel::Items())
        if (model)
            AgentModelInfoList.push_back(
                {nullptr, DesignerRules::QText(model->Name()), DesignerRules::QText(model->Header())});
    // The dialog can be destroyed while the coroutine is suspended, so after each wait this
    // pointer is checked before any member is touched.
    QPointer<AgentDesignerDialog> self(this);
    ProjectPane* owner = pane();
    if (!owner)
        co_return;
    // The service loads the icons after the project; the designer waits for them without holding the window.
    while (self && !owner->MyProject()->IconList()) {
        QTimer wait;
        wait.setSingleShot(true);
        wait.start(ICON_POLL_MILLISECONDS);
        co_await wait;
        // The pane is fetched anew after each wait, as the earlier pointer may no longer hold.
        // Null, from a closed dialog or a missing pane, ends the loading without drawing.
        owner = self ? pane() : nullptr;
        if (!owner)
            co_return;
    }
    if (!self)
        co_return;
    IconList = DesignerRules::MemberIcons(*owner->MyProject());
    DrawAgent(true);
}

// Row menus

void AgentDesignerDialog::addMenuItem(QMenu& menu, const QString& key, Click click, bool enabled)
{
    QAction* item = menu.addAction(Texts::Get(key));
    item->setEnabled(enabled);
    // With the dialog as context, the connection ends with it, and the stored member pointer is
    // called on a living object.
    connect(item, &QAction::triggered, this, [this, click] { (this->*click)(); });
}

void AgentDesignerDialog::addRowMenu(QMenu& menu, const std::array<MenuItem, 4>& items,
                                     const DesignerRules::RowMenuState& state)
{
    // The flags of the state are matched to the items by position, so the array must hold add, up,
    // down and delete in that order. Adding stays enabled whatever the state.
    addMenuItem(menu, QString::fromLatin1(items[0].key), items[0].click);
    menu.addSeparator();
    addMenuItem(menu, QString::fromLatin1(items[1].key), items[1].click, state.canUp);
    addMenuItem(menu, QString::fromLatin1(items[2].key), items[2].click, state.canDown);
    menu.addSeparator();
    addMenuItem(menu, QString::fromLatin1(items[3].key), items[3].click, state.canDelete);
}

// Edits of the grids

void AgentDesignerDialog::redrawLater(bool agents)
{
    // The grid redraws once it has finished the edit, as after a layout pass.
    QTimer::singleShot(0, this, [this, agents] {
        // Each flag is read and reset in one step, so a later queued call does not redraw again
        // for the same flag. With no flag set, nothing is redrawn.
        if (agents && (std::exchange(ErrorAgent, false) || std::exchange(InitErrorAgentState, false)))
            DrawAgent(true);
        if (!agents && std::exchange(InitErrorAssetState, false))
            DrawAsset();
    });
}

bool AgentDesignerDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The scope's handler goes first, and what it consumes does not reach the grids' handling
    // below.
    if (scopeEvent(watched, event))
        return true;
    // A cell editor of the agent list or the member grid, met as it is made ready to show.
    if (event->type() == QEvent::ChildPolished &&
        (watched == DGrid_Agent->View()->viewport() || watched == DGrid_Asset->View()->viewport()))
        if (auto* editor = qobject_cast<QLineEdit*>(static_cast<QChildEvent*>(event)->child()))
            editor->installEventFilter(this);
    // Covers both the property value boxes, known by their place in _propertyBoxes, and the cell
    // editors on which the filter was installed above.
    if (auto* box = qobject_cast<QLineEdit*>(watched)) {
        for (std::size_t at = 0; at < _propertyBoxes.size(); ++at) {
            if (_propertyBoxes[at] != box)
                continue;
            // A box's position is also its row number. Boxes may outnumber the rows for a while,
            // and the handlers then get null instead of a read past the end.
            AgentPropertyInfo* row = at < static_cast<std::size_t>(_properties->rowCount())
                                         ? _properties->RowAt(static_cast<int>(at))
                                         : nullptr;
            switch (event->type()) {
            case QEvent::FocusIn:
                // Set before the focus handler and cleared only after the one for losing focus, so
                // both run while the box counts as being edited.
                _editingBox = box;
                DGrid_AgentProperty_Value_GotFocus(row);
                break;
            case QEvent::FocusOut:
                DGrid_AgentProperty_Value_LostFocus(*box, row);
                _editingBox = nullptr;
                break;
            case QEvent::MouseButtonRelease:
                DataTemplate_AgentProperty_Value_PointerCaptureLost(*box, row);
                break;
            case QEvent::KeyPress:
                // True keeps the key from the box itself; other keys go on to their normal
                // handling.
                if (DGrid_AgentProperty_Value_KeyDown(*box, row, static_cast<QKeyEvent*>(event)->key()))
                    return true;
                break;
            default:
                break;
            }
            // A value box ends here and is not tested against the agent and member editors further
            // down.
            return AbstractDialog::eventFilter(watched, event);
        }
        if (event->type() == QEvent::KeyPress && DGrid_Agent->isAncestorOf(box)) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // An agent name may not be confirmed while empty: these keys are swallowed and the
            // editor stays open. Other keys, Escape among them, pass through.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) && box->text().isEmpty())
                return true;
        }
        if (event->type() == QEvent::KeyPress && DGrid_Asset->isAncestorOf(box) &&
            memberEditorKey(*box, static_cast<QKeyEvent*>(event)->key()))
            return true;
    }
    if (watched == DGrid_Agent->View()->viewport() && event->type() == QEvent::MouseButtonPress) {
        // A press on the empty name of the selected row says that a name is needed.
        const QModelIndex index = DGrid_Agent->View()->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // The shown row is turned into a source row before the comparison, because selectedGridRow
        // returns one. A press on a row not yet selected raises no message, and in either case the
        // press goes on to the grid.
        if (index.isValid() && index.column() == AGENT_COLUMN_NAME && (index.flags() & Qt::ItemIsEditable) &&
            index.data().toString().isEmpty() && DGrid_Agent->SourceRow(index.row()) == selectedGridRow(*DGrid_Agent))
            ViewErrorMessage(DGrid_Agent, AGENT_COLUMN_NAME, ErrorMessageType::Agent,
                             DGrid_Agent->View()->visualRect(index),
                             Texts::Get("AgentDesignerDialog__Validate_EmptyMessage"));
    }
    return AbstractDialog::eventFilter(watched, event);
}

// Tabs and closing

void AgentDesignerDialog::AgentDesignerDialog_TabView_SelectionChanged()
{
    // Going to the first tab sets its width outright, while the parameter tab only widens: a frame
    // already at 1200 or more is left as it is.
    if (AgentDesignerDialog_TabView->currentIndex() == 0)
        Frame().SetWindowWidth(ASSET_TAB_WIDTH);
    else if (Frame().WindowWidth() < PARAMETER_TAB_WIDTH)
    // Not wider than the pane, so that the frame is never cut off at its edge.
    {
        const QWidget* owner = Frame().parentWidget();
        // In a pane 1100 wide the frame gets 1100 instead of 1200.
        Frame().SetWindowWidth(owner ? std::min(PARAMETER_TAB_WIDTH, owner->width()) : PARAMETER_TAB_WIDTH);
        // Widening keeps the left edge, so the frame may now stick out on the right. At x 150 and
        // 1200 wide in a pane of 1300, it ends at 1350 and is moved to x 100.
        if (owner && Frame().x() + Frame().width() > owner->width())
            Frame().move(std::max(0, owner->width() - Frame().width()), Frame().y());
    }
}

void AgentDesignerDialog::CloseWindow()
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    // The marks on the floor plan are taken off before the pane toggles the designer. Without a
    // pane, none of this happens and the dialog stays as it is.
    unmarkSelectedPlace();
    ClearArcNodeList(owner->MyLayoutPane());
    owner->ToggleAgentDesigner();
}

} // namespace quorvik::app
