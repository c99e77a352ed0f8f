/*
 * Checks the route search on small hand-built plans. Floor builds places and arcs,
 * RoutingTest::Search starts a RoutingProcess on a list of stops, runs the event loop until
 * completion and returns the collected reports. Expected lengths follow from the coordinates of
 * the places, so moving a node changes the numbers and possibly the order of the routes. The last
 * two tests use RoutingProcess directly, because they interfere with a search that has been
 * started.
 */
#include "app/controls/routing.h"
#include "models/document/layouts/node.h"
#include "models/document/layouts/port.h"
#include "support/widgets/widget_fixture.h"

#include <QSignalSpy>
#include <QThread>

namespace quorvik::app {
namespace {

/// A small floor: nodes with positions and one-way arcs between them.
class Floor
{
public:
    // Registers one node in three places: the model object in nodes, the place in graph, and a
    // pointer to that place in list, which is what a search is given. The order of calls fixes the
    // index used by Stop.
    PlaceInfo& Node(const char* name, double x, double y)
    {
        nodes.push_back(MakeRef<models::Node>(std::string(name)));
        PlaceInfo& place = graph.Make(ItemType::Node, QString::fromLatin1(name));
        place.SetValue(x, y, 1, 1);
        // Ties the place to the model node. Stops are passed to a search as model objects, so this
        // link is what connects a stop with its place on the plan.
        place.PathPoint = nodes.back();
        list.push_back(&place);
        return place;
    }

    // The arc is entered under its starting place alone and marked Forward, so travel the other
    // way needs a second call with the ends swapped.
    void Arc(PlaceInfo& from, PlaceInfo& to)
    {
        PlaceInfo& arc = graph.Make(ItemType::Arc, from.Name() + to.Name());
        arc.Source = &from;
        arc.Destination = &to;
        arc.Forward = true;
        from.Children.push_back(&arc);
    }

    // Counts the nodes made by Node, in order. Ports built by hand in a test are not among them,
    // and an index out of range throws.
    Ptr<models::PathPoint> Stop(int index) const { return nodes.at(static_cast<std::size_t>(index)); }

    PlaceGraph graph;
    // Points at places held by graph, so it must be emptied or refilled when graph is replaced.
    std::vector<const PlaceInfo*> list;
    std::vector<Ref<models::Node>> nodes;
};

class RoutingTest : public testing::WidgetFixture
{
protected:
    struct Report
    {
        int index;
        // Without a value, a stop was not found on the plan; an empty list means that both stops
        // are known but no route joins them.
        std::optional<std::vector<Routing>> routes;
    };

    /// Runs a search to its end and returns its reports.
    std::vector<Report> Search(const std::vector<Ptr<models::PathPoint>>& stops)
    {
        // The second function supplies the factor from cells to distance: with 2.0 a route of 6
        // cells has a distance of 12.
        RoutingProcess search([this] { return floor.list; }, [] { return 2.0; });
        std::vector<Report> reports;
        bool done = false;
        QObject::connect(&search, &RoutingProcess::ProgressChanged, &search,
                         [&](int index, const std::optional<std::vector<Routing>>& routes) {
                             EXPECT_EQ(QThread::currentThread(), qApp->thread()) << "reports arrive on the UI thread";
                             reports.push_back({index, routes});
                         });
        QObject::connect(&search, &RoutingProcess::RunWorkerCompleted, &search, [&](bool, const QString& failure) {
            // Overwritten by each search, so a test must look at error before it starts the next
            // one.
            error = failure;
            done = true;
        });
        search.Start(stops);
        // Waiting this way keeps the event loop running, which the reports need in order to reach
        // the UI thread.
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
        return reports;
    }

    Floor floor;
    QString error;
};

TEST_F(RoutingTest, FindsEveryRouteShortestFirst)
{
    PlaceInfo& n1 = floor.Node("N1", 0, 0);
    // Makes the detour longer than the direct arc: N1-N2 and N2-N3 are 5 cells each (3 and 4
    // across), 10 in all, against 6 for N1-N3.
    PlaceInfo& n2 = floor.Node("N2", 3, 4);
    PlaceInfo& n3 = floor.Node("N3", 6, 0);
    floor.Arc(n1, n2);
    floor.Arc(n2, n3);
    floor.Arc(n1, n3);

    const auto reports = Search({floor.Stop(0), floor.Stop(2)});
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_TRUE(reports[0].routes);
    const auto& routes = *reports[0].routes;
    ASSERT_EQ(routes.size(), 2u);
    EXPECT_EQ(routes[0].Text, QStringLiteral("N1-N3"));
    EXPECT_DOUBLE_EQ(routes[0].CellCount, 6);
    EXPECT_DOUBLE_EQ(routes[0].Distance(), 12);
    EXPECT_EQ(routes[1].Text, QStringLiteral("N1-N2-N3"));
    EXPECT_DOUBLE_EQ(routes[1].CellCount, 10);
    EXPECT_DOUBLE_EQ(routes[1].Distance(), 20);
    EXPECT_EQ(routes[1].RouteItems.size(), 3u);
    EXPECT_EQ(routes[1].Path[1], QPointF(3, 4));

    // The arcs run one way, so nothing leads out of N3: there is a report, and its list is empty.
    const auto back = Search({floor.Stop(2), floor.Stop(0)});
    ASSERT_EQ(back.size(), 1u);
    ASSERT_TRUE(back[0].routes);
    EXPECT_TRUE(back[0].routes->empty());

    const auto unknown = Search({floor.Stop(0), MakeRef<models::Node>(std::string("Elsewhere"))});
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_FALSE(unknown[0].routes);

    // A single stop makes no leg to search, which gives no report and no error. An empty list of
    // stops also gives no report but does set an error.
    EXPECT_TRUE(Search({floor.Stop(0)}).empty());
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(Search({}).empty());
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(RoutingTest, StopsOnOneSegmentAreJoinedAlongIt)
{
    PlaceInfo& a = floor.Node("A", 0, 0);
    PlaceInfo& b = floor.Node("B", 10, 0);
    floor.Arc(a, b);
    floor.Arc(b, a);
    // Two ports whose links meet the segment A-B at 2 and at 7.
    std::vector<Ref<models::Port>> ports;
    for (const auto& [name, at] : {std::pair("P1", 2.0), std::pair("P2", 7.0)}) {
        ports.push_back(MakeRef<models::Port>(std::string(name)));
        // A port is built from two places that share one model port: the port itself, which goes
        // into the list, and its link, reached through PortNode. The link carries the point where
        // the port meets the segment and the segment's two ends.
        PlaceInfo& port = floor.graph.Make(ItemType::Port, QString::fromLatin1(name));
        PlaceInfo& link = floor.graph.Make(ItemType::PortNode, QString::fromLatin1(name) + QStringLiteral("+"));
        link.SetValue(at, 0.0, 0, 0);
        link.Source = &a;
        link.Destination = &b;
        link.PathPoint = ports.back();
        port.PortNode = &link;
        port.PathPoint = ports.back();
        floor.list.push_back(&port);
    }
    const auto along = Search({ports[0], ports[1]});
    ASSERT_TRUE(along.at(0).routes);
    ASSERT_EQ(along[0].routes->size(), 1u);
    EXPECT_EQ(along[0].routes->front().Text, QStringLiteral("P1-P2"));
    // From 2 to 7 along the segment, without a detour to A or B.
    EXPECT_DOUBLE_EQ(along[0].routes->front().CellCount, 5);

    // Backwards the route goes on to B, round to A and along the segment again.
    const auto around = Search({ports[1], ports[0]});
    ASSERT_TRUE(around.at(0).routes);
    ASSERT_EQ(around[0].routes->size(), 1u);
    EXPECT_EQ(around[0].routes->front().Text, QStringLiteral("P2+-B-A-P1+"));
    // 3 cells from 7 on to B at 10, 10 back to A, and 2 from A to the first port.
    EXPECT_DOUBLE_EQ(around[0].routes->front().CellCount, 3 + 10 + 2);
    // The text ends with the link's name, "P1+", but the last route item is the model port.
    EXPECT_EQ(around[0].routes->front().RouteItems.back().Get(), ports[0].Get());
}

TEST_F(RoutingTest, GoesNoDeeperThanFifteenPlacesOnTheWay)
{
    std::vector<PlaceInfo*> chain;
    for (int i = 0; i < 18; ++i)
        chain.push_back(&floor.Node(("C" + std::to_string(i)).c_str(), i, 0));
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        floor.Arc(*chain[i], *chain[i + 1]);
    // Between C0 and C16 lie C1 to C15, fifteen places, which is still within the limit. C17 has
    // sixteen before it, and its route is left out: the report has a list, but an empty one.
    const auto behind15 = Search({floor.Stop(0), floor.Stop(16)});
    ASSERT_TRUE(behind15.at(0).routes);
    EXPECT_EQ(behind15[0].routes->size(), 1u);
    const auto behind16 = Search({floor.Stop(0), floor.Stop(17)});
    ASSERT_TRUE(behind16.at(0).routes);
    EXPECT_TRUE(behind16[0].routes->empty());
}

TEST_F(RoutingTest, KeepsTheFifteenShortestAndNeverRepeatsAStep)
{
    // Four parallel lanes of four lengths between each pair of three gates: 4 x 4 = 16 routes.
    PlaceInfo& a = floor.Node("A", 0, 0);
    PlaceInfo& b = floor.Node("B", 10, 0);
    PlaceInfo& c = floor.Node("C", 20, 0);
    for (int lane = 0; lane < 4; ++lane) {
        // Lane k leaves the straight line by 3k at its middle, so a pair of gates is 2 x sqrt(25 +
        // 9k^2) apart: 10, about 11.7, 15.6 and 20.6 cells for lanes 0 to 3.
        PlaceInfo& ab = floor.Node(("AB" + std::to_string(lane)).c_str(), 5, lane * 3);
        PlaceInfo& bc = floor.Node(("BC" + std::to_string(lane)).c_str(), 15, lane * 3);
        floor.Arc(a, ab);
        floor.Arc(ab, b);
        floor.Arc(b, bc);
        floor.Arc(bc, c);
    }
    // Closes the plan to a ring. A way that ran round it once more would be over 60 cells long,
    // more than the longest of the sixteen direct routes at about 41.2, so it could not displace
    // one of them.
    floor.Arc(c, a);
    const auto reports = Search({floor.Stop(0), floor.Stop(2)});
    ASSERT_TRUE(reports.at(0).routes);
    const auto& routes = *reports[0].routes;
    ASSERT_EQ(routes.size(), 15u);
    EXPECT_EQ(routes.front().Text, QStringLiteral("A-AB0-B-BC0-C"));
    for (std::size_t i = 1; i < routes.size(); ++i)
        EXPECT_LE(routes[i - 1].CellCount, routes[i].CellCount);
    // The route dropped from the sixteen is the longest one, lane 3 on both halves.
    EXPECT_FALSE(
        std::ranges::any_of(routes, [](const Routing& r) { return r.Text.startsWith(QStringLiteral("A-AB3-B-BC3")); }));
}

TEST_F(RoutingTest, ARouteMayPassAPlaceTwiceButNotAStep)
{
    PlaceInfo& a = floor.Node("A", 0, 0);
    PlaceInfo& x = floor.Node("X", 1, 0);
    PlaceInfo& y = floor.Node("Y", 1, 1);
    PlaceInfo& t = floor.Node("T", 2, 0);
    floor.Arc(a, x);
    floor.Arc(x, y);
    floor.Arc(y, x);
    floor.Arc(x, t);
    const auto reports = Search({floor.Stop(0), floor.Stop(3)});
    ASSERT_TRUE(reports.at(0).routes);
    const auto& routes = *reports[0].routes;
    ASSERT_EQ(routes.size(), 2u);
    EXPECT_EQ(routes[0].Text, QStringLiteral("A-X-T"));
    EXPECT_DOUBLE_EQ(routes[0].CellCount, 2);
    // Round the loop once more would take X-Y a second time.
    EXPECT_EQ(routes[1].Text, QStringLiteral("A-X-Y-X-T"));
    // The steps A-X, X-Y, Y-X and X-T are one cell each. X is passed twice, but no step is taken
    // twice.
    EXPECT_DOUBLE_EQ(routes[1].CellCount, 4);
}

TEST_F(RoutingTest, ASecondStartDropsTheReportsOfTheFirst)
{
    PlaceInfo& a = floor.Node("A", 0, 0);
    PlaceInfo& b = floor.Node("B", 3, 4);
    floor.Arc(a, b);
    RoutingProcess search([this] { return floor.list; }, [] { return 1.0; });
    std::vector<std::optional<std::vector<Routing>>> reports;
    int completed = 0;
    QObject::connect(&search, &RoutingProcess::ProgressChanged, &search,
                     [&](int, const std::optional<std::vector<Routing>>& routes) { reports.push_back(routes); });
    QObject::connect(&search, &RoutingProcess::RunWorkerCompleted, &search, [&] { ++completed; });
    search.Start({floor.Stop(0), floor.Stop(1)});
    // Let the first run finish on its thread while its reports wait in the queue.
    QThread::msleep(200);
    search.Start({floor.Stop(1), floor.Stop(0)});
    EXPECT_TRUE(QTest::qWaitFor([&] { return completed > 0; }, 20000));
    // Gives a late report or completion of the first run the chance to arrive before the counts
    // are checked.
    Settle();
    EXPECT_EQ(completed, 1);
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_TRUE(reports[0]);
    EXPECT_TRUE(reports[0]->empty()) << "B has no way back to A";
}

TEST_F(RoutingTest, APlanChangedOrAProcessDeletedDuringASearchIsHarmless)
{
    std::vector<PlaceInfo*> ring;
    for (int i = 0; i < 12; ++i)
        ring.push_back(&floor.Node(("R" + std::to_string(i)).c_str(), i, i % 3));
    // Joins each place with each other one, 12 x 11 = 132 arcs. The great number of routes keeps
    // the search busy while the plan is taken away below.
    for (std::size_t i = 0; i < ring.size(); ++i)
        for (std::size_t j = 0; j < ring.size(); ++j)
            if (i != j)
                floor.Arc(*ring[i], *ring[j]);
    auto search = std::make_unique<RoutingProcess>([this] { return floor.list; }, [] { return 1.0; });
    int reports = 0;
    QObject::connect(search.get(), &RoutingProcess::ProgressChanged, search.get(), [&] { ++reports; });
    search->Start({floor.Stop(0), floor.Stop(5)});
    // Destroys the places the search was started on, and the list is cleared next. From here on
    // the search has to live on what it took over in Start.
    floor.graph = PlaceGraph();
    floor.list.clear();
    search.reset();
    Settle();
    // The event loop did not run between Start and the reset, so a report queued meanwhile must
    // vanish together with its receiver.
    EXPECT_EQ(reports, 0);
}

} // namespace
} // namespace quorvik::app
