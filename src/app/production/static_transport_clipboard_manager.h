#pragma once

#include "base/list.h"
#include "base/ref.h"
#include "base/signal.h"
#include "models/document/core/document_object.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace quorvik::models {
class Assignee;
class Layout;
class Node;
class Part;
class PathPoint;
class Project;
class StaticTransportActivity;
class TransportWork;
} // namespace quorvik::models

namespace quorvik::app {

class LayoutPane;
class RoutingProcess;

/// One static transport as a clipboard text describes it.
struct UpdateTransportInfo
{
    List<Ref<models::Assignee>> Assignments;
    QString WorkerBehavior;
    QString Behavior;
    List<Ref<models::Part>> Parts;
    List<Ref<models::TransportWork>> TransportWorks;
};

/// Exchanges the static transports of the first layout with spreadsheets as tab-separated text: a first line per
/// transport with who drives it and the parts it carries, then a line per stop with what is loaded and unloaded
/// there, part by part. Reading a text makes the list that would replace the layout's: transports equal to
/// existing ones stay those objects, others are made new, and new ones on untravelled stops get their routes from
/// a search. One manager serves one command.
class StaticTransportClipboardManager : public QObject
{
    Q_OBJECT

public:
    static inline const QString Header1 = QStringLiteral("Assignments\tWorkerBehavior\tBehavior");
    static inline const QString Header2 = QStringLiteral("\t\tLocation");

    explicit StaticTransportClipboardManager(Ref<models::Project> project, QObject* parent = nullptr);
    ~StaticTransportClipboardManager() override;

    /// The text of every static transport of the first layout; none after a fault, with LastError set.
    std::optional<QString> CreateOutputText();
    /// Reads the text and builds the result, which NewTransportsCreated hands over, at once or once the route
    /// searches are done. False, with LastError set, when the text is refused.
    bool CreateNewTransports(LayoutPane* layoutPane, const std::optional<QString>& text);

    /// The text of an assignment cell: the groups' and members' paths joined by ", "; an unnamed member is named
    /// "EMPTY" and a number that counts within the cell.
    static QString GetAssignmentsText(const models::ObjectList<models::Assignee>& assignments);

    QString LastError;
    const std::vector<UpdateTransportInfo>& UpdateTransportInfos() const { return _updateTransportInfos; }
    const List<Ref<models::StaticTransportActivity>>& NewStaticTransports() const { return _newStaticTransports; }
    /// Route searches still running; -1 before any started.
    int TotalRouteSearch() const { return _totalRouteSearch; }

    Signal<const List<Ref<models::StaticTransportActivity>>&> NewTransportsCreated;
    Signal<const QString&> ErrorOccurred;
    /// The subscriptions of whoever waits for the result; they end with the manager.
    std::vector<Connection> Subscriptions;

private:
    /// A refused text: the message of `key` and the details, a line each.
    struct Refusal
    {
        QString text;
    };

    QString createOutputText();
    static QString getValueOutputText(double value);
    static QString getLocationOutputText(const models::PathPoint* location);
    void createNewTransports(LayoutPane* layoutPane, const QString& text);
    static bool isPrimaryLine(const QStringList& columns);
    UpdateTransportInfo readAssignmentParts(const QStringList& columns, int line) const;
    void readAssignments(const QString& column, int line, UpdateTransportInfo& transport) const;
    Ptr<models::Assignee> getAssignmentObject(const QString& piece) const;
    void readPartIds(const QStringList& columns, int line, UpdateTransportInfo& transport) const;
    void readTransWork(const QStringList& columns, int line, UpdateTransportInfo& transport) const;
    Ptr<models::PathPoint> findNodeOrPort(const QString& location) const;
    void readTransWorkOperations(const QStringList& columns, int line, models::TransportWork& work, int parts) const;
    static int convertToLoad(const QString& cell, const char* key, int line);
    static double convertToLoadTime(const QString& cell, const char* key, int line);
    static QString getItemOrBrank(const QStringList& columns, int column);
    static Refusal refused(const char* key, const QStringList& details = {});

    void buildResult(LayoutPane* layoutPane);
    Ref<models::StaticTransportActivity> findOrCreateTransport(const UpdateTransportInfo& transport, bool& needsSearch);
    Ptr<models::StaticTransportActivity> findSameTransport(const UpdateTransportInfo& transport);
    static bool isSameTransport(const models::StaticTransportActivity& existing, const UpdateTransportInfo& transport);
    Ptr<models::StaticTransportActivity>
    findSameLocationsTranport(const models::StaticTransportActivity& transport) const;
    static bool isSameLocationTransWorks(const models::StaticTransportActivity& a,
                                         const models::StaticTransportActivity& b);
    void startRouteSearchs(LayoutPane* layoutPane, const std::vector<int>& positions);
    void startSearchRoutingLine(LayoutPane* layoutPane, const Ref<models::StaticTransportActivity>& transport);
    void onSearchRoutingCompleted();
    void returnNewTransports();
    void returnError(const QString& text);

    Ref<models::Project> _project;
    Ptr<models::Layout> _layout;
    std::vector<UpdateTransportInfo> _updateTransportInfos;
    List<Ref<models::StaticTransportActivity>> _newStaticTransports;
    int _totalRouteSearch = -1;
    List<int> _usedCurrentTransportIndexes;
    std::vector<std::unique_ptr<RoutingProcess>> _searches;
};

} // namespace quorvik::app
