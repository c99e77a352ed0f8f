#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"

#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quorvik::models {
class Goal;
class Order;
class Process;
class Product;
class ProductionSchedule;
class Project;
class RenderingCondition;
class Station;
} // namespace quorvik::models

namespace quorvik::app {

/// A launch point of an order: the first process of a flow at one of its stations.
struct ProcessWithStation
{
    Ptr<models::Process> Process;
    Ptr<models::Station> Station;

    bool operator==(const ProcessWithStation&) const = default;
};

/// The launch choices of a product, in the order shown; the first is the empty choice.
using StationItems = std::vector<std::pair<QString, std::optional<ProcessWithStation>>>;

/// One row of a plan's goal grid: a plan product and its goal.
struct ProductionGoal
{
    Ptr<models::Product> Product;
    QString Goal;
    bool ResGoal = true;
    Ptr<models::Goal> ProjectGoal;
};

/// One row of a plan's order grid.
struct ProductionOrder
{
    Ptr<models::Product> Product;
    QString Quantity;
    bool ResQuantity = true;
    bool Lot = false;
    QString InputDay;
    bool ResInputDay = true;
    QString InputTime;
    /// The order has a start time.
    bool SetStartTime = false;
    StationItems Choices;
    std::optional<ProcessWithStation> SelectedStation;
    Ref<models::Order> ProjectOrder;
};

/// What a plan tab shows of one plan of the project: its title, the pages of its grids and their rows.
/// It is the run page's model of a plan, not the plan of the document (models::ProductionSchedule).
struct ProductionSchedule
{
    static constexpr int DataGoalUnit = 20;
    static constexpr int DataOrderUnit = 20;

    QString Title;
    /// The orders carry start times.
    bool SetStartTime = false;
    Ref<models::ProductionSchedule> ProjectSchedule;
    int GoalPageCount = 0;
    int OrderPageCount = 0;
    std::vector<std::shared_ptr<ProductionGoal>> ProductionGoals;
    std::vector<std::shared_ptr<ProductionOrder>> ProductionOrders;
    double ColumWidth = 120;
};

/// The position text and button states of one paged grid.
struct PageState
{
    bool First = false;
    bool Previous = false;
    bool Next = false;
    bool Last = false;
    QString ViewText;

    /// Page `page` of `count` rows, `unit` rows a page.
    static PageState Of(int page, int count, int unit);
    /// The page a button leads to, or nothing when the button does nothing there.
    static std::optional<int> FirstPage(int page);
    static std::optional<int> PreviousPage(int page);
    static std::optional<int> NextPage(int page, int count, int unit);
    static std::optional<int> LastPage(int page, int count, int unit);
};

/// The rules of the plan editor, free of widgets.
class PlanRules
{
public:
    /// The plan products: those of the production processes, in order, each once.
    static List<Ptr<models::Product>> PlanProducts(const models::Project& project);
    /// The launch choices of a product: the empty one, then each first process of the product's flows at each
    /// station that does it, by the text shown.
    static StationItems GetOrderStationItems(const models::Project& project, Ptr<const models::Product> product);
    /// Adds "Product Default" and the default plan where a project without them needs them.
    static void AddDefaults(models::Project& project);
    /// Adds a plan with a goal and an order of one for each product, and makes it the plan that is run.
    static void AddPlanOfOneEach(models::RenderingCondition& condition, const List<Ptr<models::Product>>& products);
    /// The rows of a goal page.
    static std::vector<std::shared_ptr<ProductionGoal>> GoalRows(const ProductionSchedule& plan,
                                                                 const List<Ptr<models::Product>>& products);
    /// The rows of an order page; orders of products that are not plan products get none.
    static std::vector<std::shared_ptr<ProductionOrder>> OrderRows(const models::Project& project,
                                                                   const ProductionSchedule& plan,
                                                                   const List<Ptr<models::Product>>& products);
    /// Whether any order of the plan has a start time.
    static bool AnyStartTime(const models::ProductionSchedule& schedule);
    /// Switches the start times of a plan's orders on (0 for those without one) or off.
    static void SwitchStartTimes(models::ProductionSchedule& schedule, bool on);
    /// A goal typed into a row: 0 removes the goal, more sets or appends it. False for a text that is no count.
    static bool EditGoal(models::ProductionSchedule& schedule, ProductionGoal& row, const QString& text);
    /// The ticks of a start day and time typed into a row; nothing when either is wrong or too far.
    static std::optional<std::int64_t> StartTicks(const QString& day, const QString& time);
};

} // namespace quorvik::app
