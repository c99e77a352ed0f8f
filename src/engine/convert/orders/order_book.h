#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/slot_map.h"
#include "base/symbol.h"
#include "engine/convert/conversion.h"

// The order book: master products from the goals, production orders from the orders, and the plans they give.

namespace quorvik::models {
class Goal;
class Order;
} // namespace quorvik::models

namespace quorvik::engine::convert {

/// By layout key: "" for the converted project, else the key of the layout on which the module stands.
using GoalTable = SlotMap<Symbol, List<Ptr<models::Goal>>>;
using OrderTable = SlotMap<Symbol, List<Ptr<models::Order>>>;

/// Fills the model's order book, bill of materials included, from the selected plans of the project and its modules.
/// A project without flows, without goals or without a goal above 0 is refused.
void createBRBOM(Conversion& conversion, models::Project& project);
/// Appends the goals and orders of the project's selected plan, if it has one.
void collectProductGoals(const models::Project& project, Symbol layoutKey, GoalTable& goals, OrderTable& orders);
/// Enters the orders of products that the bill of materials knows.
void exportInputPlan(Conversion& conversion, const OrderTable& orders);

} // namespace quorvik::engine::convert
