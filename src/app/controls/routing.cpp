/*
 * Copies the graph of places into a numbered snapshot, then walks it depth first on a pool thread
 * to collect the shortest routes between consecutive stops. Start does the copying on its caller's
 * thread, after cancelling the previous run and making a cancel flag for the new one. The worker
 * reads the snapshot and the flag, and posts its results as queued calls; there the identity of
 * the flag tells whether the run is still the current one. RouteSearch keeps the partial route,
 * its length and the best list as members, which are reset before each walk.
 */
#include "app/controls/routing.h"

#include "base/errors.h"
#include "base/rounding.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <map>

namespace quorvik::app {
namespace {

/// The searches of all transport dialogs share a few threads; each walks every route of its stop pairs.
QThreadPool& searchPool()
{
    // Created on first use and not deleted, so that no static destructor waits for a running
    // search when the program ends.
    static QThreadPool* pool = [] {
        auto* threads = new QThreadPool();
        // Half the ideal count but at least one: 8 gives 4 threads, while 1 would give 0 and is
        // raised to 1.
        threads->setMaxThreadCount(std::max(1, QThread::idealThreadCount() / 2));
        return threads;
    }();
    return *pool;
}

/// The part of a place that the search reads, copied so that the plan may change while it runs.
struct Spot
{
    QString name;
    ItemType type = ItemType::None;
    QPointF position;
    Ptr<models::PathPoint> object;
    // Indices into Snapshot::spots; -1 means that there is no such place.
    int source = -1;
    int destination = -1;
    /// Children that may be followed forward, by their destinations.
    std::vector<int> forward;
};

// One step to a neighbouring place, given by its index in Snapshot::spots, and the rounded length
// of that step.
struct Hop
{
    int spot;
    double distance;
};

struct Snapshot
{
    std::vector<Spot> spots;
    /// Stops by their project object: a port under its link place when it has one.
    std::map<const models::PathPoint*, std::pair<QString, int>> stops;
    std::vector<const models::PathPoint*> stopOrder;
    double cellSize = 1;
};

// Throws when two listed ports or nodes share a name; Start catches that and reports it as the
// run's failure.
Snapshot takeSnapshot(const std::vector<const PlaceInfo*>& places, const std::vector<Ptr<models::PathPoint>>& stops,
                      double cellSize)
{
    Snapshot snapshot;
    snapshot.cellSize = cellSize;
    std::map<const PlaceInfo*, int> index;
    std::vector<const PlaceInfo*> pending(places.begin(), places.end());
    // Numbers a place when it is first met and queues it for the walk below; null gives -1. The
    // size is read before the insertion, so the numbers run 0, 1, 2 without gaps and can serve as
    // positions in spots.
    auto indexOf = [&](const PlaceInfo* place) {
        if (place == nullptr)
            return -1;
        const auto [found, added] = index.emplace(place, static_cast<int>(index.size()));
        if (added)
            pending.push_back(place);
        return found->second;
    };
    for (const PlaceInfo* place : places)
        indexOf(place);
    // Walk everything reachable; a graph may hold places that are not in the list.
    std::vector<const PlaceInfo*> ordered(index.size());
    // The loop goes by index because indexOf appends to pending while it runs, which can
    // invalidate iterators. Listed places are queued twice; the second visit finds everything
    // numbered and adds nothing.
    for (std::size_t next = 0; next < pending.size(); ++next) {
        const PlaceInfo* place = pending[next];
        indexOf(place->Source);
        indexOf(place->Destination);
        indexOf(place->PortNode);
        for (const PlaceInfo* child : place->Children) {
            indexOf(child);
            indexOf(child->Destination);
        }
    }
    snapshot.spots.resize(index.size());
    // The walk has numbered every source, destination and link place that is looked up from here
    // on, so at() finds them.
    for (const auto& [place, at] : index) {
        Spot& spot = snapshot.spots[static_cast<std::size_t>(at)];
        spot.name = place->Name();
        spot.type = place->Type;
        spot.position = QPointF(place->X2(), place->Y2());
        spot.object = RoutingProcess::GetPortNodeObject(*place);
        spot.source = place->Source != nullptr ? index.at(place->Source) : -1;
        spot.destination = place->Destination != nullptr ? index.at(place->Destination) : -1;
        for (const PlaceInfo* child : place->Children)
            if (child->Forward && child->Destination != nullptr)
                spot.forward.push_back(index.at(child->Destination));
    }

    std::map<QString, bool> names;
    for (const PlaceInfo* place : places) {
        if (place->Type != ItemType::Port && place->Type != ItemType::Node)
            continue;
        if (names.contains(place->Name()))
            throw Error("The place " + place->Name().toStdString() + " is on the plan twice.");
        names[place->Name()] = true;
        const PlaceInfo* entry = place->Type == ItemType::Port && place->PortNode != nullptr ? place->PortNode : place;
        // A port or node without a project object cannot be asked for as a stop and gets no entry,
        // but it stays in spots, so routes may still pass through it.
        if (const Ptr<models::PathPoint> object = RoutingProcess::GetPortNodeObject(*place))
            snapshot.stops[object.Get()] = {place->Name(), index.at(entry)};
    }
    // These pointers serve as lookup keys. A stop that is not on the plan keeps its position, so
    // the pair indices still match the caller's list.
    for (const auto& stop : stops)
        snapshot.stopOrder.push_back(stop.Get());
    return snapshot;
}

double straight(QPointF a, QPointF b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

/// Walks every route from one place to another, keeping the 15 shortest.
class RouteSearch
{
public:
    // Both are held by reference and must outlive the search; the worker's lambda sees to that by
    // owning shared pointers to them.
    RouteSearch(const Snapshot& snapshot, const std::atomic<bool>& cancel) : _snapshot(snapshot), _cancel(cancel) {}

    // No value means that the search was cancelled, an empty list that it ended without finding a
    // route.
    std::optional<std::vector<Routing>> AllRoutes(int from, const QString& fromName, int to, const QString& toName)
    {
        const Spot& target = spot(to);
        if (target.type == ItemType::Node || target.type == ItemType::Port)
            return best(from, to);

        // The target is a port's link: find the routes to the start of its segment and go on along it.
        const Hop f = backward(from);
        const Hop t = backward(to);
        // Both places lie on one segment and the target is further along: at 3 and 8 from the
        // segment's start, the route is 5 long. With the two swapped, the route has to leave the
        // segment and come round to its start again, which the search below finds.
        if (f.spot == t.spot && t.distance > f.distance) {
            std::vector<Routing> same;
            same.emplace_back(_snapshot.cellSize, std::vector{spot(from).object, target.object},
                              QStringLiteral("%1-%2").arg(fromName, toName), t.distance - f.distance,
                              std::vector{spot(from).position, target.position});
            return same;
        }
        auto routes = best(from, t.spot);
        if (!routes)
            return std::nullopt;
        // The same length is added to each route, so the order by length holds: 20 and 24 become
        // 23 and 27 when the target lies 3 along its segment.
        for (Routing& route : *routes) {
            route.Path.push_back(target.position);
            route.RouteItems.push_back(target.object);
            route.Text += QLatin1Char('-') + target.name;
            route.CellCount += t.distance;
        }
        return routes;
    }

private:
    const Spot& spot(int at) const { return _snapshot.spots[static_cast<std::size_t>(at)]; }

    // A port's link leads to its single destination, or nowhere without one; other places lead to
    // their forward children.
    std::vector<Hop> forward(int at) const
    {
        const Spot& place = spot(at);
        if (place.type == ItemType::PortNode) {
            if (place.destination < 0)
                return {};
            return {{place.destination, RoundHalfEven(straight(place.position, spot(place.destination).position))}};
        }
        std::vector<Hop> hops;
        for (int next : place.forward)
            hops.push_back({next, RoundHalfEven(straight(place.position, spot(next).position), 2)});
        return hops;
    }

    // Gives the start of the segment on which a port's link lies and the distance from there; any
    // other place, or a link without a source, stands for itself at distance 0.
    Hop backward(int at) const
    {
        const Spot& place = spot(at);
        if (place.type == ItemType::PortNode && place.source >= 0)
            return {place.source, RoundHalfEven(straight(place.position, spot(place.source).position))};
        return {at, 0};
    }

    // The state is reset for each walk, because one RouteSearch serves all pairs of a run and a
    // cancelled walk leaves _tree and _distance as they were.
    std::optional<std::vector<Routing>> best(int from, int to)
    {
        _found.clear();
        _tree = {from};
        _distance = 0;
        search(from, to);
        if (_cancel)
            return std::nullopt;
        std::vector<Routing> routes;
        for (Found& found : _found)
            routes.push_back(std::move(found.route));
        return routes;
    }

    /// Depth first; a branch already as long as the 15th route found cannot give a route among the first 15.
    void search(int at, int target)
    {
        for (const Hop& hop : forward(at)) {
            // The target is tested before the limits below, and the walk does not go on through
            // it, so a route ends the first time it gets there.
            if (hop.spot == target) {
                _tree.push_back(target);
                record(_distance + hop.distance);
                _tree.pop_back();
                continue;
            }
            if (_cancel)
                return;
            // The tree counts the start. With 16 places on it, a step to the target is still taken
            // but no other, so a route has at most 17 places.
            if (static_cast<int>(_tree.size()) > RoutingProcess::RouteTreeLimit)
                continue;
            if (repeatsStep(at, hop.spot))
                continue;
            // Rounded lengths are not negative, so going on cannot make the branch shorter. A tie
            // is cut as well, since record would put it behind the 15th route and drop it.
            if (static_cast<int>(_found.size()) == RoutingProcess::RouteCountLimit &&
                _distance + hop.distance >= _found.back().route.CellCount)
                continue;
            _distance += hop.distance;
            _tree.push_back(hop.spot);
            search(hop.spot, target);
            if (_cancel)
                return;
            _distance -= hop.distance;
            _tree.pop_back();
        }
    }

    // A route may come back to a place but not repeat a directed step: after A-B-C-A, going on to
    // B is refused while a step to D is allowed. Together with the limit on places this keeps
    // cycles from being walked round and round.
    bool repeatsStep(int from, int to) const
    {
        for (std::size_t i = 0; i + 1 < _tree.size(); ++i)
            if (_tree[i] == from && _tree[i + 1] == to)
                return true;
        return false;
    }

    // Keeps _found sorted by length, which the pruning in search relies on when it takes the last
    // entry as the longest.
    void record(double cellCount)
    {
        // Equal lengths keep the order in which they were found.
        const auto after =
            std::ranges::upper_bound(_found, cellCount, {}, [](const Found& f) { return f.route.CellCount; });
        if (after == _found.end() && static_cast<int>(_found.size()) == RoutingProcess::RouteCountLimit)
            return;
        QStringList names;
        std::vector<Ptr<models::PathPoint>> items;
        std::vector<QPointF> path;
        for (int place : _tree) {
            names << spot(place).name;
            // Places without a project object are left out of the items but kept in the names and
            // the path, so RouteItems can be shorter than Path.
            if (spot(place).object)
                items.push_back(spot(place).object);
            path.push_back(spot(place).position);
        }
        _found.insert(after, Found{Routing(_snapshot.cellSize, std::move(items), names.join(QLatin1Char('-')),
                                           cellCount, std::move(path))});
        // The list may hold one route too many for a moment; the longest, now last, makes room for
        // the one just inserted.
        if (static_cast<int>(_found.size()) > RoutingProcess::RouteCountLimit)
            _found.pop_back();
    }

    struct Found
    {
        Routing route;
    };

    const Snapshot& _snapshot;
    const std::atomic<bool>& _cancel;
    std::vector<Found> _found;
    std::vector<int> _tree;
    double _distance = 0;
};

} // namespace

Routing::Routing(double size, std::vector<Ptr<models::PathPoint>> routeItems, QString text, double cellCount,
                 std::vector<QPointF> path)
    : cellSize(size), Text(std::move(text)), RouteItems(std::move(routeItems)), CellCount(cellCount),
      Path(std::move(path))
{
}

RoutingProcess::RoutingProcess(PlaceSource places, std::function<double()> cellSize, QObject* parent)
    : QObject(parent), _places(std::move(places)), _cellSize(std::move(cellSize))
{
    // Registers the argument type of ProgressChanged, so that queued connections can copy it.
    qRegisterMetaType<std::optional<std::vector<Routing>>>();
}

// Does not wait for the worker: it owns its snapshot and flag and can finish after this object is
// gone, and its reports then find `self` null.
RoutingProcess::~RoutingProcess()
{
    Cancel();
}

// Just raises the flag. IsBusy stays true until the worker has noticed it and the queued
// completion has arrived. Before the first Start there is no flag to raise.
void RoutingProcess::Cancel()
{
    if (_cancel)
        *_cancel = true;
}

Ptr<models::PathPoint> RoutingProcess::GetPortNodeObject(const PlaceInfo& place)
{
    switch (place.Type) {
    case ItemType::Port:
    case ItemType::Node:
    case ItemType::PortNode:
        return place.PathPoint;
    default:
        return nullptr;
    }
}

// Each run gets a flag of its own, so the old run stays cancelled while the new one starts with
// false. A replaced run sends no RunWorkerCompleted; the signal comes for the latest run.
void RoutingProcess::Start(const std::vector<Ptr<models::PathPoint>>& stops)
{
    Cancel();
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    _cancel = cancel;
    _running = true;
    QPointer<RoutingProcess> self(this);

    std::shared_ptr<Snapshot> snapshot;
    QString failure;
    try {
        if (stops.empty())
            throw Error("A route search needs at least one stop.");
        snapshot = std::make_shared<Snapshot>(takeSnapshot(_places(), stops, _cellSize ? _cellSize() : 1.0));
    } catch (const std::exception& error) {
        failure = QString::fromStdString(error.what());
    }
    if (!snapshot) {
        // Queued, so that a failure too is reported after Start has returned, as a finished search
        // is.
        QMetaObject::invokeMethod(
            this,
            [self, cancel, failure] {
                if (self && self->_cancel == cancel) {
                    self->_running = false;
                    Q_EMIT self->RunWorkerCompleted(false, failure);
                }
            },
            Qt::QueuedConnection);
        return;
    }

    searchPool().start([self, snapshot, cancel] {
        RouteSearch search(*snapshot, *cancel);
        const auto& order = snapshot->stopOrder;
        // Three stops give the pairs 0 and 1; a single stop gives none, and the run goes straight
        // to its completion.
        for (std::size_t i = 0; i + 1 < order.size(); ++i) {
            if (*cancel)
                break;
            const auto from = snapshot->stops.find(order[i]);
            const auto to = snapshot->stops.find(order[i + 1]);
            std::optional<std::vector<Routing>> routes;
            // When either stop is not on the plan, the pair is still reported, with no value, so
            // that the receiver hears of its index.
            if (from != snapshot->stops.end() && to != snapshot->stops.end())
                routes = search.AllRoutes(from->second.second, from->second.first, to->second.second, to->second.first);
            const int index = static_cast<int>(i);
            // The reports go to the application object, on its thread; only there is `self` looked at. A report
            // of a run that a later Start replaced is dropped, so that its routes are not taken for the new stops.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, cancel, index, routes = std::move(routes)] {
                    if (self && self->_cancel == cancel)
                        Q_EMIT self->ProgressChanged(index, routes);
                },
                Qt::QueuedConnection);
        }
        // Posted to the same object as the progress reports and after them, so it is delivered
        // last.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, cancel] {
                if (self && self->_cancel == cancel) {
                    self->_running = false;
                    // The flag is read on delivery, so a Cancel that comes after the last pair was
                    // searched still counts as cancelled.
                    Q_EMIT self->RunWorkerCompleted(*cancel, QString());
                }
            },
            Qt::QueuedConnection);
    });
}

} // namespace quorvik::app
