/*
 * Shows one plan of the project as two paged grids side by side, goals on the left and orders on
 * the right, and passes edits in their cells to the project. The constructor only builds the
 * widgets; ShowGoal and ShowOrder fill them, reading the page numbers from _plan. Cell setters and
 * menu actions change the project's goals and orders first, and the rows in _plan are then
 * adjusted or rebuilt to match. A row number counts within the rows of the current page, so it has
 * to go through projectPosition before it can address an order of the plan. The page object
 * supplies the project and the product list, and is told to disable its execute button after
 * several of the edits.
 */
#include "app/run/plan_tab_view.h"

#include "app/controls/row_table.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/run/production_rendering_page.h"
#include "app/run/start_offset.h"
#include "models/document/document.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvik::app {

namespace {

/// The widest figures that the short columns show: a goal or a quantity, a start day and a time of day.
constexpr QStringView QUANTITY_FIGURE = u"0000000";
constexpr QStringView DAY_FIGURE = u"00000";
constexpr QStringView TIME_FIGURE = u"00:00:00";
/// The widest position text that a pager keeps room for.
constexpr QStringView PAGE_POSITION = u"000 - 000 / 000";

/// The glyphs of the paging buttons: first, previous, next and last page.
constexpr char16_t PAGE_GLYPHS[4] = {0xe5dc, 0xe408, 0xe409, 0xe5dd};
// Has the same order as PAGE_GLYPHS and the handler tables in pager(), which share one index.
constexpr const char* PAGE_TIPS[4] = {"ProductionRenderingPage__PageFirst", "ProductionRenderingPage__PagePrevious",
                                      "ProductionRenderingPage__PageNext", "ProductionRenderingPage__PageLast"};

// A missing product and a product without a name both show as empty text. The product column uses
// this text as the value of a choice too, and setProduct finds the product by it.
QString nameOf(const Ptr<models::Product>& product)
{
    return product ? QString::fromStdString(product->Name().value_or("")) : QString();
}

/// The width of a column that shows a figure as wide as `sample` whole, in its editor as well, and its heading
/// whole beside the heading's filter button.
int shortColumnWidth(const ExDataGridBase& grid, int column, QStringView sample)
{
    // The figure gets a medium margin on both sides; the heading wins where it is wider.
    const int figure = grid.View()->fontMetrics().horizontalAdvance(sample.toString()) + 2 * Spacing::MEDIUM;
    return std::max(figure, grid.Header()->HeadingWidth(column));
}

QLabel* caption(const char* textId)
{
    auto* label = new QLabel(Texts::Get(textId));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// The page is kept by reference and used by later clicks and edits, so it must outlive this view.
PlanTabView::PlanTabView(ProductionRenderingPage& page, ProductionSchedule plan, QWidget* parent)
    : QWidget(parent), _page(page), _plan(std::move(plan))
{
    setObjectName(QStringLiteral("PlanTabView"));
    _startTime = new QCheckBox(Texts::Get("ProductionRenderingPage__SetStartTime"));
    _startTime->setObjectName(QStringLiteral("ChkSetStartTime"));
    _startTime->setToolTip(Texts::Get("ProductionRenderingPage__SetStartTimeToolTip"));
    // The clicked signal comes from the user alone. With toggled, the setChecked call in ShowOrder
    // would run the handler too, and a plan with one timed order would have all its other orders
    // set to 0.
    connect(_startTime, &QCheckBox::clicked, this, &PlanTabView::ChkSetStartTime_Click);

    // The grids must exist before the layout below, which reads their column widths and puts them
    // into place.
    buildGoalGrid();
    buildOrderGrid();

    // The goals need a name and a figure, and no more room than that; the orders, with their six fields, take the
    // room that is left.
    QTableView* goalView = _goalGrid->View();
    QWidget* goalPager = pager(_goalButtons, _goalText, false);
    auto* goalColumn = new QWidget;
    // Room for both columns, the frame on either side and a vertical scroll bar, so that no
    // horizontal scrolling is needed; the pager below may ask for more.
    goalColumn->setFixedWidth(
        std::max(goalView->columnWidth(0) + goalView->columnWidth(1) + 2 * goalView->frameWidth() +
                     goalView->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, goalView),
                 goalPager->minimumSizeHint().width()));
    auto* goals = new QVBoxLayout(goalColumn);
    goals->setContentsMargins(0, 0, 0, 0);
    goals->setSpacing(Spacing::SMALL);
    goals->addWidget(caption("ProductionRenderingPage__Goals"));
    // The stretch gives the grid the spare height, while caption and pager keep theirs.
    goals->addWidget(_goalGrid, 1);
    goals->addWidget(goalPager);

    auto* ordersHead = new QHBoxLayout;
    ordersHead->addWidget(caption("ProductionRenderingPage__Orders"));
    ordersHead->addStretch(1);
    ordersHead->addWidget(_startTime);
    auto* orders = new QVBoxLayout;
    orders->setSpacing(Spacing::SMALL);
    orders->addLayout(ordersHead);
    orders->addWidget(_orderGrid, 1);
    orders->addWidget(pager(_orderButtons, _orderText, true));

    auto* layout = new QHBoxLayout(this);
    // The grids stand flush with the tab bar's edges, which the page's margins keep off the window's.
    layout->setContentsMargins(0, Spacing::MEDIUM, 0, Spacing::MEDIUM);
    layout->setSpacing(Spacing::LARGE);
    // Stretch 0 against 1: a wider window widens the orders only.
    layout->addWidget(goalColumn, 0);
    layout->addLayout(orders, 1);
}

PlanTabView::~PlanTabView() = default;

// The Tab order follows the layout: the goal grid and its pager, then the start-time switch above
// the orders, the order grid and its pager.
QList<QWidget*> PlanTabView::FocusChain() const
{
    QList<QWidget*> chain{_goalGrid->View()};
    chain.append({_goalButtons[0], _goalButtons[1], _goalButtons[2], _goalButtons[3]});
    chain.append({_startTime, _orderGrid->View()});
    chain.append({_orderButtons[0], _orderButtons[1], _orderButtons[2], _orderButtons[3]});
    return chain;
}

// Builds the paging bar of one grid and stores its buttons and position label in the members
// passed by reference, which ShowGoal and ShowOrder update later. The orders flag picks the object
// name and the handlers.
QWidget* PlanTabView::pager(QToolButton* (&buttons)[4], QLabel*& text, bool orders)
{
    auto* bar = new QWidget;
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Spacing::TIGHT);
    text = new QLabel;
    text->setObjectName(orders ? QStringLiteral("OrderViewText") : QStringLiteral("GoalViewText"));
    text->setAlignment(Qt::AlignCenter);
    // A fixed minimum keeps the buttons from shifting as the position text changes, up to three
    // digits a number.
    text->setMinimumWidth(text->fontMetrics().horizontalAdvance(PAGE_POSITION.toString()));
    using Handler = QCoro::Task<> (PlanTabView::*)();
    const Handler goalHandlers[4] = {&PlanTabView::BtnGoalFirst_Click, &PlanTabView::BtnGoalPrev_Click,
                                     &PlanTabView::BtnGoalNext_Click, &PlanTabView::BtnGoalLast_Click};
    const Handler orderHandlers[4] = {&PlanTabView::BtnOrderFirst_Click, &PlanTabView::BtnOrderPrev_Click,
                                      &PlanTabView::BtnOrderNext_Click, &PlanTabView::BtnOrderLast_Click};
    // The stretch stands only before the buttons, so the bar sits at the right edge.
    layout->addStretch(1);
    for (int which = 0; which < 4; ++which) {
        buttons[which] = Theme::IconButton(static_cast<Icon>(PAGE_GLYPHS[which]), Texts::Get(PAGE_TIPS[which]));
        // Square, as its glyph is, so that the four buttons and the position fit under the goals.
        buttons[which]->setFixedWidth(buttons[which]->sizeHint().height());
        const Handler handler = orders ? orderHandlers[which] : goalHandlers[which];
        // The handlers are coroutines, so a click starts one as a task tied to this view. The
        // handler pointer is captured by value, because the tables are gone once this method
        // returns.
        connect(buttons[which], &QToolButton::clicked, this,
                [this, handler] { Tasks::Spawn(this, (this->*handler)()); });
        // Puts the position text in the middle: first, previous, text, next, last.
        if (which == 2)
            layout->addWidget(text);
        layout->addWidget(buttons[which]);
    }
    return bar;
}

// The product column has no setter, so only the goal can be typed. The table writes through
// PlanRules::EditGoal, which may add or remove the project's goal behind the row.
void PlanTabView::buildGoalGrid()
{
    _goalGrid = new ExDataGridTemplateControl;
    _goalGrid->setObjectName(QStringLiteral("DataGoal"));
    _goals = new RowTable<GoalRow>(this);
    _goals->AddColumn({.header = Texts::Get("ProductionRenderingPage__ColumnProduct"),
                       .get = [](const GoalRow& row) { return QVariant(nameOf(row->Product)); }});
    _goals->AddColumn({.header = Texts::Get("ProductionRenderingPage__ColumnGoal"),
                       .get = [](const GoalRow& row) { return QVariant(row->Goal); },
                       .set =
                           [this](GoalRow& row, const QVariant& value) {
                               const bool accepted =
                                   PlanRules::EditGoal(*_plan.ProjectSchedule, *row, value.toString());
                               // Runs for a refused text as well as for an accepted one.
                               _page.DisableExecuteButton();
                               return accepted;
                           },
                       .kind = CellKind::ValidatedText,
                       .validation = ValidationType::PositiveInteger,
                       .blankAllowed = false,
                       .tooltip = Texts::Get("ProductionRenderingPage__ColumnGoalToolTip")});
    // The columns have to be added before the table is bound, and the widths set after it, as they
    // belong to the bound view's columns.
    _goals->Bind(*_goalGrid);
    // Tab leaves a grid for the next control; the arrows move within it.
    _goalGrid->View()->setTabKeyNavigation(false);
    _goalGrid->View()->setColumnWidth(0, static_cast<int>(_plan.ColumWidth));
    _goalGrid->View()->setColumnWidth(1, shortColumnWidth(*_goalGrid, 1, QUANTITY_FIGURE));
    // The goal column takes what the fixed width of the goal side leaves over.
    _goalGrid->View()->horizontalHeader()->setStretchLastSection(true);
}

// Sets up the six order columns, then the drag and menu callbacks, and binds the table last. The
// column numbers used for the widths below follow the order of the AddColumn calls.
void PlanTabView::buildOrderGrid()
{
    _orderGrid = new ExDataGridTemplateControl;
    _orderGrid->setObjectName(QStringLiteral("DataOrder"));
    _orders = new RowTable<OrderRow>(this);
    _orders->AddColumn({.header = Texts::Get("ProductionRenderingPage__ColumnProduct"),
                        .get = [](const OrderRow& row) { return QVariant(nameOf(row->Product)); },
                        .set = [this](OrderRow& row, const QVariant& value) { return setProduct(row, value); },
                        .kind = CellKind::Choice,
                        .choices =
                            [this](const OrderRow&) {
                                QVariantList choices;
                                // Each choice is a pair of shown text and stored value; for
                                // products both are the name.
                                for (const Ptr<models::Product>& product : _page.ProductItems())
                                    choices.append(QVariant(QVariantList{nameOf(product), nameOf(product)}));
                                return choices;
                            }});
    _orders->AddColumn({.header = Texts::Get("ProductionRenderingPage__ColumnQuantity"),
                        .get = [](const OrderRow& row) { return QVariant(row->Quantity); },
                        .set =
                            [](OrderRow& row, const QVariant& value) {
                                bool ok = false;
                                const int quantity = value.toString().trimmed().toInt(&ok);
                                // Zero is a valid quantity. A refused text leaves the order and
                                // the shown quantity as they were.
                                row->ResQuantity = ok && quantity >= 0;
                                if (!row->ResQuantity)
                                    return false;
                                row->ProjectOrder->SetLotsize(quantity);
                                row->Quantity = QString::number(quantity);
                                return true;
                            },
                        .kind = CellKind::ValidatedText,
                        .validation = ValidationType::PositiveInteger,
                        .blankAllowed = false});
    _orders->AddColumn(
        {.header = Texts::Get("ProductionRenderingPage__ColumnLaunch"),
         .get =
             [](const OrderRow& row) {
                 // The empty choice is passed over, so a row with no launch point falls through to
                 // the empty text.
                 for (const auto& [text, choice] : row->Choices)
                     if (choice && choice == row->SelectedStation)
                         return QVariant(text);
                 return QVariant(QString());
             },
         .set = [this](OrderRow& row, const QVariant& value) { return setLaunch(row, value); },
         .kind = CellKind::Choice,
         .choices =
             [](const OrderRow& row) {
                 QVariantList choices;
                 // The stored value is the index into the row's choices, which setLaunch turns
                 // back into a process and a station.
                 for (int index = 0; index < static_cast<int>(row->Choices.size()); ++index)
                     choices.append(QVariant(QVariantList{row->Choices[static_cast<std::size_t>(index)].first, index}));
                 return choices;
             },
         .tooltip = Texts::Get("ProductionRenderingPage__ColumnLaunchToolTip")});
    _orders->AddColumn({.header = Texts::Get("ProductionRenderingPage__ColumnLot"),
                        .get = [](const OrderRow& row) { return QVariant(row->Lot); },
                        .set =
                            [](OrderRow& row, const QVariant& value) {
                                // The row and the project order both take the value; the getter
                                // reads the row only.
                                row->Lot = value.toBool();
                                row->ProjectOrder->SetAslot(row->Lot);
                                return true;
                            },
                        .kind = CellKind::Check,
                        .tooltip = Texts::Get("ProductionRenderingPage__ColumnLotToolTip")});
    // Day and time are two cells of one start time. Each setter passes its new text with the other
    // cell's current text to setStart, and both cells can be edited only while the order has a
    // start time.
    _orders->AddColumn(
        {.header = Texts::Get("ProductionRenderingPage__ColumnDay"),
         .get = [](const OrderRow& row) { return QVariant(row->InputDay); },
         .set = [this](OrderRow& row,
                       const QVariant& value) { return setStart(row, value.toString(), row->InputTime, true); },
         .kind = CellKind::ValidatedText,
         .validation = ValidationType::PositiveInteger,
         .blankAllowed = false,
         .editable = [](const OrderRow& row) { return row->SetStartTime; },
         .tooltip = Texts::Get("ProductionRenderingPage__ColumnDayToolTip")});
    _orders->AddColumn(
        {.header = Texts::Get("ProductionRenderingPage__ColumnTime"),
         .get = [](const OrderRow& row) { return QVariant(row->InputTime); },
         .set = [this](OrderRow& row,
                       const QVariant& value) { return setStart(row, row->InputDay, value.toString(), false); },
         .kind = CellKind::ValidatedText,
         .validation = ValidationType::Second,
         .blankAllowed = false,
         .editable = [](const OrderRow& row) { return row->SetStartTime; },
         .tooltip = Texts::Get("ProductionRenderingPage__ColumnTimeToolTip")});
    // Dragging a row and the menu's move commands share DropOrder, so both keep the project and
    // the rows in step in the same way.
    _orders->Move = [this](int from, int to) { DropOrder(from, to); };
    _orders->RowMenu = [this](QMenu& menu, int row) { DataOrder_RightTapped(menu, row); };
    _orders->Bind(*_orderGrid);
    _orderGrid->View()->setTabKeyNavigation(false);
    QTableView* view = _orderGrid->View();
    // Product and launch point take the page's column width; the short fields keep to their figures, so that all six
    // stand side by side beside the goals in a window of 1280 pixels.
    const int width = static_cast<int>(_plan.ColumWidth);
    view->setColumnWidth(0, width);
    view->setColumnWidth(1, shortColumnWidth(*_orderGrid, 1, QUANTITY_FIGURE));
    view->setColumnWidth(2, width);
    // The lot's check box is narrower than its heading.
    view->setColumnWidth(3, _orderGrid->Header()->HeadingWidth(3));
    view->setColumnWidth(4, shortColumnWidth(*_orderGrid, 4, DAY_FIGURE));
    view->setColumnWidth(5, shortColumnWidth(*_orderGrid, 5, TIME_FIGURE));
    view->horizontalHeader()->setStretchLastSection(true);
    // A cell is edited at the first click, and a choice opens its list at once.
    view->setEditTriggers(QAbstractItemView::AllEditTriggers);
    connect(_orderGrid->View(), &GridView::EditBegun, this, [this] {
        // Waits for the event loop, so that the new editor can have the focus by then. A text
        // cell's editor is no combo box, the cast gives null and nothing opens.
        QTimer::singleShot(0, this, [] {
            if (auto* choice = qobject_cast<QComboBox*>(QApplication::focusWidget()))
                choice->showPopup();
        });
    });
}

// Asks both tables for their marks and does not read the rows' own Res flags.
bool PlanTabView::HoldsRefusedEntry() const
{
    return _goals->HasMarks() || _orders->HasMarks();
}

// Rebuilds the goal rows and the pager from the project. The page count comes from the products,
// since every plan product has a row whether it has a goal or not.
void PlanTabView::ShowGoal()
{
    const List<Ptr<models::Product>>& products = _page.ProductItems();
    _plan.ProductionGoals = PlanRules::GoalRows(_plan, products);
    _goals->SetRows(_plan.ProductionGoals);
    const PageState state = PageState::Of(_plan.GoalPageCount, products.Count(), ProductionSchedule::DataGoalUnit);
    _goalButtons[0]->setEnabled(state.First);
    _goalButtons[1]->setEnabled(state.Previous);
    _goalButtons[2]->setEnabled(state.Next);
    _goalButtons[3]->setEnabled(state.Last);
    _goalText->setText(state.ViewText);
}

// Rebuilds the order rows, the pager and the start-time switch from the project, and returns
// whether the plan has start times. Without a project it changes nothing and returns false.
bool PlanTabView::ShowOrder()
{
    const Ref<models::Project>& project = _page.MyProject();
    if (!project)
        return false;
    _plan.ProductionOrders = PlanRules::OrderRows(*project, _plan, _page.ProductItems());
    _orders->SetRows(_plan.ProductionOrders);
    // Counts all orders of the plan, including those that OrderRows gives no row. With 25 orders,
    // 3 of the first 20 for other products, page 0 shows 17 rows and reads "1 - 20 / 25".
    const int count = _plan.ProjectSchedule->Orders().Count();
    const PageState state = PageState::Of(_plan.OrderPageCount, count, ProductionSchedule::DataOrderUnit);
    _orderButtons[0]->setEnabled(state.First);
    _orderButtons[1]->setEnabled(state.Previous);
    _orderButtons[2]->setEnabled(state.Next);
    _orderButtons[3]->setEnabled(state.Last);
    _orderText->setText(state.ViewText);
    // The switch tells about every order of the plan, not only those of this page.
    _plan.SetStartTime = PlanRules::AnyStartTime(*_plan.ProjectSchedule);
    _startTime->setChecked(_plan.SetStartTime);
    return _plan.SetStartTime;
}

// Carries out all eight paging buttons; the flag picks the grid. With no page to go to it ends
// before any progress is shown.
QCoro::Task<> PlanTabView::changePage(bool orders, std::optional<int> page)
{
    if (!page)
        co_return;
    QPointer<PlanTabView> self(this);
    auto showing = _page.ShowProgress(true);
    co_await Tasks::Guard(this, std::move(showing));
    // The page number has to be stored first, because ShowOrder and ShowGoal take the page from
    // _plan.
    if (orders) {
        _plan.OrderPageCount = *page;
        ShowOrder();
    } else {
        _plan.GoalPageCount = *page;
        ShowGoal();
    }
    auto hiding = _page.ShowProgress(false);
    co_await Tasks::Guard(this, std::move(hiding));
}

// The goal buttons and the order buttons below work alike: PageState names the target page from
// the current one, and changePage does the rest. Goals count the products, orders count the plan's
// orders.
QCoro::Task<> PlanTabView::BtnGoalFirst_Click()
{
    return changePage(false, PageState::FirstPage(_plan.GoalPageCount));
}
QCoro::Task<> PlanTabView::BtnGoalPrev_Click()
{
    return changePage(false, PageState::PreviousPage(_plan.GoalPageCount));
}
QCoro::Task<> PlanTabView::BtnGoalNext_Click()
{
    return changePage(false, PageState::NextPage(_plan.GoalPageCount, _page.ProductItems().Count(),
                                                 ProductionSchedule::DataGoalUnit));
}
QCoro::Task<> PlanTabView::BtnGoalLast_Click()
{
    return changePage(false, PageState::LastPage(_plan.GoalPageCount, _page.ProductItems().Count(),
                                                 ProductionSchedule::DataGoalUnit));
}
QCoro::Task<> PlanTabView::BtnOrderFirst_Click()
{
    return changePage(true, PageState::FirstPage(_plan.OrderPageCount));
}
QCoro::Task<> PlanTabView::BtnOrderPrev_Click()
{
    return changePage(true, PageState::PreviousPage(_plan.OrderPageCount));
}
QCoro::Task<> PlanTabView::BtnOrderNext_Click()
{
    return changePage(true, PageState::NextPage(_plan.OrderPageCount, _plan.ProjectSchedule->Orders().Count(),
                                                ProductionSchedule::DataOrderUnit));
}
QCoro::Task<> PlanTabView::BtnOrderLast_Click()
{
    return changePage(true, PageState::LastPage(_plan.OrderPageCount, _plan.ProjectSchedule->Orders().Count(),
                                                ProductionSchedule::DataOrderUnit));
}

// Turns a row of the current page into a position among all orders of the plan, or -1 for a row
// outside the page. It searches for the order itself, as page start plus row would be wrong
// wherever an order has no row.
int PlanTabView::projectPosition(int row) const
{
    const auto& rows = _plan.ProductionOrders;
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return -1;
    return _plan.ProjectSchedule->Orders().IndexOf(rows[static_cast<std::size_t>(row)]->ProjectOrder);
}

// Expects a row of _plan.ProductionOrders and asks the grid where that row is shown. A negative
// answer leaves the selection empty.
void PlanTabView::selectRow(int row)
{
    QTableView* view = _orderGrid->View();
    view->clearSelection();
    // Only the selection moves: a new current cell would open its editor.
    const int shown = _orderGrid->ShownRow(row);
    if (shown >= 0)
        view->selectionModel()->select(view->model()->index(shown, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Inserts an order for the first plan product with quantity 0, right after the given row, or at
// the top of the current page when the row is -1. Without products there is nothing to order and
// the call does nothing.
void PlanTabView::AddOrder(int selectedRow)
{
    if (_page.ProductItems().IsEmpty())
        return;
    auto order = MakeRef<models::Order>(_page.ProductItems().front());
    order->SetLotsize(0);
    // Set before ShowOrder runs, which reads the switch back from the orders: the first order of
    // an empty plan would otherwise turn it off.
    if (_plan.SetStartTime)
        order->SetDaytime(0);
    const int after = projectPosition(selectedRow);
    auto& orders = _plan.ProjectSchedule->Orders();
    // Without a row on page 1 this is position 20, or the end of the list if the plan has fewer
    // orders.
    const int at =
        after >= 0 ? after + 1 : std::min(_plan.OrderPageCount * ProductionSchedule::DataOrderUnit, orders.Count());
    orders.Insert(at, order);
    ShowOrder();
    // The new order stands one row below the given one; for -1 that is row 0.
    selectRow(selectedRow + 1);
    _page.DisableExecuteButton();
}

// Removes the order behind the row and rebuilds the page. If it was the last order with a start
// time, ShowOrder also clears the switch.
void PlanTabView::DeleteOrder(int selectedRow)
{
    const int at = projectPosition(selectedRow);
    if (at < 0)
        return;
    _plan.ProjectSchedule->Orders().RemoveAt(at);
    ShowOrder();
    _orderGrid->View()->clearSelection();
    _page.DisableExecuteButton();
}

// Moves an order in the project and its row on the page without rebuilding the rows. Both rows
// must be on the current page, and dropping a row on itself does nothing.
void PlanTabView::DropOrder(int dragRow, int dropRow)
{
    // Both positions are looked up before the move, while rows and project still agree.
    const int from = projectPosition(dragRow);
    const int to = projectPosition(dropRow);
    if (from < 0 || to < 0 || dragRow == dropRow)
        return;
    _plan.ProjectSchedule->Orders().Move(from, to);
    auto& rows = _plan.ProductionOrders;
    // The row is copied out before erase, and ends at index dropRow in either direction: in A B C
    // D, 0 to 2 gives B C A D, and 2 to 0 gives C A B D.
    OrderRow moved = rows[static_cast<std::size_t>(dragRow)];
    rows.erase(rows.begin() + dragRow);
    rows.insert(rows.begin() + dropRow, moved);
    // The model is being asked by the view; the rows follow once the drop is done.
    QTimer::singleShot(0, this, [this] { _orders->SetRows(_plan.ProductionOrders); });
}

// The top row of a page stays where it is, so an order does not move to the previous page this
// way.
void PlanTabView::MoveUpOrder(int selectedRow)
{
    if (selectedRow <= 0)
        return;
    DropOrder(selectedRow, selectedRow - 1);
    // No drag is under way here, so the table takes the new order at once instead of waiting for
    // the timer in DropOrder; selectRow then looks for the row in its new place.
    _orders->SetRows(_plan.ProductionOrders);
    selectRow(selectedRow - 1);
}

void PlanTabView::MoveDownOrder(int selectedRow)
{
    // The last row of the page stays, also when another page follows.
    if (selectedRow < 0 || selectedRow + 1 >= static_cast<int>(_plan.ProductionOrders.size()))
        return;
    DropOrder(selectedRow, selectedRow + 1);
    _orders->SetRows(_plan.ProductionOrders);
    selectRow(selectedRow + 1);
}

// Fills the context menu of the order grid. A click beside the rows comes with a negative row and
// offers only Add, which then inserts at the top of the page.
void PlanTabView::DataOrder_RightTapped(QMenu& menu, int row)
{
    if (_page.ProductItems().IsEmpty())
        return;
    // The selection shows which order the commands are for.
    if (row >= 0)
        selectRow(row);
    else
        _orderGrid->View()->clearSelection();
    // The commands capture the row by value, since they run after this method has returned.
    auto add = [&](const char* id, std::function<void()> action, bool enabled) {
        QAction* item = menu.addAction(Texts::Get(id));
        item->setObjectName(QString::fromLatin1(id));
        item->setEnabled(enabled);
        connect(item, &QAction::triggered, this, std::move(action));
    };
    add(
        "ProductionRenderingPage_Menu_Add", [this, row] { AddOrder(row); }, true);
    if (row < 0)
        return;
    const int count = static_cast<int>(_plan.ProductionOrders.size());
    menu.addSeparator();
    add(
        "ProductionRenderingPage_Menu_MoveUp", [this, row] { MoveUpOrder(row); }, row > 0);
    // Moves are enabled within the page only, matching the checks in MoveUpOrder and
    // MoveDownOrder.
    add(
        "ProductionRenderingPage_Menu_MoveDown", [this, row] { MoveDownOrder(row); }, row + 1 < count);
    menu.addSeparator();
    add(
        "ProductionRenderingPage_Menu_Delete", [this, row] { DeleteOrder(row); }, true);
}

// Gives the order another product and clears what depended on the old one. The value is the
// product's name, as the column's choices supply it.
bool PlanTabView::setProduct(OrderRow& row, const QVariant& value)
{
    const QString name = value.toString();
    Ptr<models::Product> product;
    for (const Ptr<models::Product>& candidate : _page.ProductItems())
        if (nameOf(candidate) == name)
            product = candidate;
    const Ref<models::Order>& order = row->ProjectOrder;
    // An unknown name, an order without a product and the product it already has change nothing
    // but count as accepted. Choosing the same product again therefore keeps the launch point.
    if (!product || !order->Product() || product == order->Product())
        return true;
    row->Product = product;
    order->SetProduct(product);
    // Launch points belong to the flows of a product, so the choices are made anew and the old
    // station and process are taken from both the row and the order.
    row->Choices = PlanRules::GetOrderStationItems(*_page.MyProject(), product);
    row->SelectedStation.reset();
    order->SetStation(nullptr);
    order->SetProcess(nullptr);
    // The launch cell of the row has changed along with the product, so the table needs a refresh
    // beyond the edited cell.
    _orders->RequestRefresh([this] { return _plan.ProductionOrders; });
    _page.DisableExecuteButton();
    return true;
}

bool PlanTabView::setLaunch(OrderRow& row, const QVariant& value)
{
    // An invalid value or an index out of range counts as no launch point, just like the empty
    // choice at index 0.
    const int index = value.isValid() ? value.toInt() : -1;
    const Ref<models::Order>& order = row->ProjectOrder;
    std::optional<ProcessWithStation> choice;
    if (index >= 0 && index < static_cast<int>(row->Choices.size()))
        choice = row->Choices[static_cast<std::size_t>(index)].second;
    // The empty choice takes the launch point away, so the order never keeps one that it no longer shows.
    row->SelectedStation = choice;
    order->SetStation(choice ? choice->Station : nullptr);
    order->SetProcess(choice ? choice->Process : nullptr);
    return true;
}

// Takes an edit of either the day or the time, with the text of the other cell as it stands. The
// order is changed only if both together give a valid start.
bool PlanTabView::setStart(OrderRow& row, const QString& day, const QString& time, bool dayEdited)
{
    // With the switch off, orders carry no start time, so the entry is accepted without effect.
    if (!_plan.SetStartTime)
        return true;
    const std::optional<std::int64_t> ticks = PlanRules::StartTicks(day, time);
    // One flag serves both cells, as the two texts are valid or refused together.
    row->ResInputDay = ticks.has_value();
    if (!ticks)
        return false;
    row->ProjectOrder->SetDaytime(ticks);
    // Only the edited cell is rewritten in plain form: day " 03 " becomes "3", and a time takes
    // the form that StartOffset gives it.
    if (dayEdited)
        row->InputDay = QString::number(day.trimmed().toInt());
    else
        row->InputTime = QString::fromStdString(StartOffset::FromTicks(*ticks).TimeText());
    return true;
}

// Switching off removes the times from all orders of the plan, on every page; switching on again
// starts them at 0, not at their former values.
void PlanTabView::ChkSetStartTime_Click(bool on)
{
    _plan.SetStartTime = on;
    PlanRules::SwitchStartTimes(*_plan.ProjectSchedule, on);
    // The rows must be rebuilt, because each takes its day, its time and the right to edit them
    // from its order. ShowOrder is not used: it sets the switch from the orders, and in a plan
    // without orders that would turn it off again at once.
    _plan.ProductionOrders = PlanRules::OrderRows(*_page.MyProject(), _plan, _page.ProductItems());
    _orders->SetRows(_plan.ProductionOrders);
}

} // namespace quorvik::app
