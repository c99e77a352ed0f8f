#pragma once

#include "app/run/plan_models.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QCheckBox;
class QLabel;
class QMenu;
class QToolButton;

namespace quorvik::app {

class ExDataGridTemplateControl;
class ProductionRenderingPage;
template <class Row>
class RowTable;

/// The content of one plan tab: the goals of the plan products and the plan's launch orders, each paged twenty
/// rows at a time, and the switch that gives all orders start times. Every accepted edit goes straight into the
/// plan of the project.
class PlanTabView : public QWidget
{
    Q_OBJECT

public:
    using GoalRow = std::shared_ptr<ProductionGoal>;
    using OrderRow = std::shared_ptr<ProductionOrder>;

    PlanTabView(ProductionRenderingPage& page, ProductionSchedule plan, QWidget* parent = nullptr);
    ~PlanTabView() override;

    ProductionSchedule& Plan() { return _plan; }
    const ProductionSchedule& Plan() const { return _plan; }
    const std::vector<OrderRow>& ProductionOrders() const { return _plan.ProductionOrders; }

    /// Whether a cell of the goals or the orders shows a text that was not taken.
    bool HoldsRefusedEntry() const;

    void ShowGoal();
    /// Fills the order page; returns whether the plan's orders have start times, which the switch then shows.
    bool ShowOrder();

    // Paging
    QCoro::Task<> BtnGoalFirst_Click();
    QCoro::Task<> BtnGoalPrev_Click();
    QCoro::Task<> BtnGoalNext_Click();
    QCoro::Task<> BtnGoalLast_Click();
    QCoro::Task<> BtnOrderFirst_Click();
    QCoro::Task<> BtnOrderPrev_Click();
    QCoro::Task<> BtnOrderNext_Click();
    QCoro::Task<> BtnOrderLast_Click();

    // Order list
    void AddOrder(int selectedRow);
    void DeleteOrder(int selectedRow);
    void MoveUpOrder(int selectedRow);
    void MoveDownOrder(int selectedRow);
    /// Moves the order of one row to the place of another on the page, as a drop does.
    void DropOrder(int dragRow, int dropRow);
    void ChkSetStartTime_Click(bool on);
    /// Builds the menu of a row (-1 below the rows).
    void DataOrder_RightTapped(QMenu& menu, int row);

    ExDataGridTemplateControl* GoalGrid() const { return _goalGrid; }
    ExDataGridTemplateControl* GridOrder() const { return _orderGrid; }
    QCheckBox* ChkSetStartTime() const { return _startTime; }
    QLabel* GoalViewText() const { return _goalText; }
    QLabel* OrderViewText() const { return _orderText; }
    QToolButton* GoalButton(int which) const { return _goalButtons[which]; }
    QToolButton* OrderButton(int which) const { return _orderButtons[which]; }
    /// The controls that take the keyboard, in the order that Tab visits them: the goals with their pages, then
    /// the orders with theirs.
    QList<QWidget*> FocusChain() const;

private:
    QWidget* pager(QToolButton* (&buttons)[4], QLabel*& text, bool orders);
    void buildGoalGrid();
    void buildOrderGrid();
    QCoro::Task<> changePage(bool orders, std::optional<int> page);
    /// The position of a row's order in the plan, found through the order itself.
    int projectPosition(int row) const;
    bool setProduct(OrderRow& row, const QVariant& value);
    bool setLaunch(OrderRow& row, const QVariant& value);
    bool setStart(OrderRow& row, const QString& day, const QString& time, bool dayEdited);
    void selectRow(int row);

    ProductionRenderingPage& _page;
    ProductionSchedule _plan;
    ExDataGridTemplateControl* _goalGrid;
    ExDataGridTemplateControl* _orderGrid;
    RowTable<GoalRow>* _goals;
    RowTable<OrderRow>* _orders;
    QCheckBox* _startTime;
    QToolButton* _goalButtons[4];
    QToolButton* _orderButtons[4];
    QLabel* _goalText;
    QLabel* _orderText;
};

} // namespace quorvik::app
