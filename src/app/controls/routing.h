#pragma once

#include "app/controls/place_info.h"
#include "base/ptr.h"

#include <QObject>
#include <QPointF>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quorvik::app {

/// One route found: the places it passes, its length in layout cells and its polyline.
struct Routing
{
    Routing(double cellSize, std::vector<Ptr<models::PathPoint>> routeItems, QString text, double cellCount,
            std::vector<QPointF> path);

    double cellSize = 1;
    /// The names of the route's places joined by "-".
    QString Text;
    /// The project's ports and nodes along the route.
    std::vector<Ptr<models::PathPoint>> RouteItems;
    double CellCount = 0;
    std::vector<QPointF> Path;

    double Distance() const { return CellCount * cellSize; }

    friend bool operator==(const Routing&, const Routing&) = default;
};

/// Finds the candidate routes of a transport along the directed arcs of the floor plan: for each pair of
/// consecutive stops, every route from one to the next, shortest first, at most 15. The place graph is copied on
/// the calling thread when the search starts; the search runs on a small shared pool and reports each pair on the
/// calling thread as soon as it is done. Deleting the RoutingProcess cancels its search.
class RoutingProcess : public QObject
{
    Q_OBJECT

public:
    static constexpr int RouteTreeLimit = 15;
    static constexpr int RouteCountLimit = 15;

    /// The layout's places (built by the layout pane) and its cell size.
    using PlaceSource = std::function<std::vector<const PlaceInfo*>()>;

    RoutingProcess(PlaceSource places, std::function<double()> cellSize, QObject* parent = nullptr);
    ~RoutingProcess() override;

    /// Starts a search through the stops, which are the project's ports and nodes in stop order; returns at once.
    void Start(const std::vector<Ptr<models::PathPoint>>& stops);
    void Cancel();
    bool IsBusy() const { return _running; }

    /// The project's port or node of a place.
    static Ptr<models::PathPoint> GetPortNodeObject(const PlaceInfo& place);

Q_SIGNALS:
    /// The routes from stop `index` to the next; none when a stop is not on the plan or the run was cancelled.
    void ProgressChanged(int index, const std::optional<std::vector<quorvik::app::Routing>>& routes);
    /// The end of a run: cancelled, or failed with a message.
    void RunWorkerCompleted(bool cancelled, const QString& error);

private:
    PlaceSource _places;
    std::function<double()> _cellSize;
    std::shared_ptr<std::atomic<bool>> _cancel;
    bool _running = false;
};

} // namespace quorvik::app
