/*
 * Books finished units on a product and keeps its pitch statistics, order positions and end
 * processes.
 */
#include "engine/elements/production/bom/product.h"

namespace quorvik::engine {

void Product::AddProduction(double time, int count)
{
    // Added before the goal is checked, so the call that reaches the goal already stamps the end
    // time.
    _actualNo += count;
    if (IsCompleted())
        _endTime = time;

    const double pitch = time - _preTime;
    _preTime = time;
    _sumPitch += pitch;
    // A negative extreme means no pitch yet, so the first one sets both.
    if (_maxPitch < 0 || pitch > _maxPitch)
        _maxPitch = pitch;
    if (_minPitch < 0 || pitch < _minPitch)
        _minPitch = pitch;
}

void Product::CreateOrderList()
{
    if (!_orders)
        _orders.emplace();
}

void Product::AddOrder(int orderIndex)
{
    CreateOrderList();
    _orders.value().push_back(orderIndex);
}

void Product::AddBottomProcId(Symbol processId, bool isDeadEnd)
{
    (isDeadEnd ? _subBottomProcIds : _bottomProcIds).Add(processId);
}

Ref<Product> Product::Clone() const
{
    Ref<Product> copy = MakeRef<Product>(*this);
    copy->_reqImProducts.Clear();
    return copy;
}

} // namespace quorvik::engine
