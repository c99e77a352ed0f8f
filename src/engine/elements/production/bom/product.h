#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_set.h"
#include "base/symbol.h"

#include <optional>
#include <utility>

namespace quorvik::engine {

/// A product as the engine sees it: its goal, its processes, its orders and how its production has gone so far.
class Product
{
public:
    Product(Symbol name, int goal, int finishedCount, bool isRush)
        : _name(name), _targetNo(goal), _actualNo(finishedCount), _isRush(isRush)
    {
    }

    Symbol Name() const { return _name; }
    bool IsRush() const { return _isRush; }
    int TargetProduction() const { return _targetNo; }
    int ActualProduction() const { return _actualNo; }
    /// The units still to make; negative beyond the goal.
    int Requirement() const { return _targetNo - _actualNo; }
    bool IsCompleted() const { return _actualNo >= _targetNo; }

    /// Counts finished units. However many they are, they make one pitch.
    void AddProduction(double time, int count);
    /// Measures the first pitch from `time`, the clock at which the run begins, unless a pitch is counted already.
    void StartPitchesAt(double time)
    {
        if (_maxPitch < 0)
            _preTime = time;
    }
    // A pitch is the time between finished units, the first one measured from the run's start; -1 until there is one.
    double AveragePitch() const { return _actualNo > 0 ? _sumPitch / _actualNo : -1; }
    double MaxPitch() const { return _maxPitch; }
    double MinPitch() const { return _minPitch; }
    double SumPitch() const { return _sumPitch; }
    /// When the latest unit was finished; -1 until the goal is reached.
    double EndTime() const { return _endTime; }

    /// The positions of the product's orders in the order book, ascending; absent when it never got an order.
    Ptr<const List<int>> Orders() const { return _orders ? &_orders.value() : nullptr; }
    void CreateOrderList();
    void AddOrder(int orderIndex);

    const List<Symbol>& ProcessIds() const { return _processIds; }
    void SetProcessIds(List<Symbol> ids) { _processIds = std::move(ids); }
    /// The processes that create parts.
    const SlotSet<Symbol>& TopProcIds() const { return _topProcIds; }
    void AddTopProcId(Symbol processId) { _topProcIds.Add(processId); }
    /// The processes that put out the finished product.
    const SlotSet<Symbol>& BottomProcIds() const { return _bottomProcIds; }
    /// The dead ends: processes whose outputs are neither finished nor passed on.
    const SlotSet<Symbol>& SubBottomProcIds() const { return _subBottomProcIds; }
    void AddBottomProcId(Symbol processId, bool isDeadEnd);
    void RemoveFromBottomProcessIds(Symbol processId) { _bottomProcIds.Remove(processId); }
    /// Of an intermediate product, the processes that consume it.
    const SlotSet<Symbol>& RoutingProcIds() const { return _routeProcIds; }
    void AddRoutingProcIds(Symbol processId) { _routeProcIds.Add(processId); }

    /// The intermediate products that go into this one.
    const SlotSet<Ptr<Product>>& RequiredImProducts() const { return _reqImProducts; }
    void AddRequiredImProduct(Ptr<Product> product) { _reqImProducts.Add(product); }

    /// A copy without the required intermediate products, which belong to the other BOM.
    Ref<Product> Clone() const;

private:
    Symbol _name;
    int _targetNo;
    int _actualNo;
    bool _isRush;
    double _preTime = 0;
    double _sumPitch = 0;
    double _maxPitch = -1;
    double _minPitch = -1;
    double _endTime = -1;
    std::optional<List<int>> _orders;
    SlotSet<Ptr<Product>> _reqImProducts;
    List<Symbol> _processIds;
    SlotSet<Symbol> _topProcIds;
    SlotSet<Symbol> _bottomProcIds;
    SlotSet<Symbol> _subBottomProcIds;
    SlotSet<Symbol> _routeProcIds;
};

} // namespace quorvik::engine
