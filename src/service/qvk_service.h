#pragma once

// moc cannot read the standard library of this compiler, and it needs nothing from these.
#ifndef Q_MOC_RUN
#include "base/date_time.h"
#include "service/http.h"
#include "service/last_error.h"
#include "service/project_info.h"
#include <QCoro/QCoroTask>
#include <chrono>
#include <exception>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#endif

#include <QObject>
#include <QPointer>
#include <QUrl>

class QIODevice;

namespace quorvik::models {
class Project;
class RenderingResult;
enum class LogMode : std::int32_t;
} // namespace quorvik::models

namespace quorvik::service {

class HubConnection;
class ReactorService;
class ZVROService;

/// The kinds of request that RequestAsync sends.
enum class RequestType
{
    LOGIN = 0,
    REFRESH = 1,
    GET = 2,
    PUT = 3,
    POST = 4,
    DELETE = 5
};

/// The one client of the web service: connection policy, sign-in, the project catalogue, the icon and agent-model
/// catalogues, project-change notifications and the entry of simulation runs.
///
/// It belongs to the thread that made it. Operations catch their own errors: they return false or nothing and leave
/// the reason in LastError(). Only the initialisation fails with its error.
class QVKService : public QObject
{
    Q_OBJECT

public:
    /// The login token, from sign-in, refresh or a launch.
    struct AuthenticationToken
    {
        OptionalText Access_token;
        OptionalText Token_type;
        int Expires_in = 0;
        OptionalText UserName;
        std::optional<DateTime> Issued;
        std::optional<DateTime> Expires;
        OptionalText Scope;
        OptionalText Api1_uri;

        /// Members match in any case; ".issued" and ".expires" give the two dates.
        static AuthenticationToken FromJson(const Json& json);
        /// "scheme token", for the Authorization header.
        QByteArray Authorization() const;
    };

    /// Where the web API is and how to call it. Discovery fills it once; afterwards only the token changes.
    class RuntimePolicy
    {
    public:
        /// Present exactly while signed in.
        std::optional<AuthenticationToken> Token;
        /// Absolute, ending with "/".
        QUrl WebApiUri;
        OptionalText ApiVersion;
        OptionalText ApiKey;
        OptionalText AuthUUID;
        int MaxThreadsOfReactor = 1;
        std::string SemaphoreName = "sem_reactor";
        /// The memory in bytes that the records of a run started from here may fill; by default what the process may
        /// still take when the run starts.
        std::optional<std::int64_t> MemoryRoom;
        std::chrono::milliseconds RequestTimeout = std::chrono::seconds(120);

        /// Asks the location server where the web API is, and takes a launch sign-in from its answer.
        QCoro::Task<> UpdateAsync(QUrl locationUri, OptionalText service, OptionalText feature);
        void Clear() { Token.reset(); }
    };

    /// The version of this client, sent as "X-QuorvikSDK".
    static constexpr const char* SDK_VERSION = "0.9.10.10";

    /// The location server that a service name is looked up at. A setting of the application.
    static QUrl DefaultLocationUri();
    static void SetDefaultLocationUri(QUrl uri);

    /// Starts the initialisation (discovery, then a launch sign-in when the launch carried one) and returns at its
    /// first wait. `service` is a server address, a service name or "internal"; `feature` a launch credential.
    QVKService(OptionalText service, OptionalText feature, int fetchCount = -1, bool loadIconImage = true,
               bool serverEventEnabled = true, QObject* parent = nullptr);
    ~QVKService() override;

    /// Completes when the initialisation is over; raises its error, on every wait.
    QCoro::Task<> Initialization();
    bool IsInitialized() const { return _initialized; }

    // Requests

    /// Sends one request to the web API and returns the response as received, whatever its status.
    /// Every kind but LOGIN needs a token and carries it; `uri` is a path such as "/Projects" and is ignored for LOGIN.
    QCoro::Task<HttpResponse> RequestAsync(RequestType requestType, QString uri, std::optional<HttpContent> content);
    /// Reads one JSON document (UTF-8, a byte-order mark allowed). Malformed text throws.
    static Json DeserializeFromStream(const QByteArray& bytes);
    static Json DeserializeFromStream(QIODevice& stream);

    RuntimePolicy& Policy() { return policy; }
    const RuntimePolicy& Policy() const { return policy; }
    std::chrono::milliseconds RequestTimeout() const { return policy.RequestTimeout; }
    void SetRequestTimeout(std::chrono::milliseconds timeout);
    /// The interface culture, such as "en-US" or "ja-JP". Changing it reloads the agent models in that language.
    QString Language() const;
    void SetLanguage(const QString& culture);

    // Sign-in

    QCoro::Task<bool> LoginAsync(std::string username, std::string password);
    /// A new token for the signed-in user, with the password typed again. Where renewals overlap, each answers
    /// whether the latest of them renewed the token.
    QCoro::Task<bool> RefreshAuthAsync(std::string password);
    void Logoff();
    bool IsLoggedIn() const { return policy.Token.has_value(); }
    OptionalText LoginUserName() const;
    /// The sign-in held, or nothing while signed out. A renewed token keeps it; a log-off or a failed sign-in ends it.
    std::optional<std::uint64_t> CurrentSignIn() const;
    /// Whether an answer to a request sent under `signIn` still belongs to the user who is signed in.
    bool IsStillSignedIn(std::optional<std::uint64_t> signIn) const;
    /// Whether a sign-in other than `signIn` is held now: what comes of a request sent under `signIn` is then no
    /// longer of the user signed in, and leaves that user's last error alone.
    bool IsAnotherSignedIn(std::optional<std::uint64_t> signIn) const;

    // Last error

    const std::optional<service::LastError>& LastError() const { return _lastError; }
    void SetLastError(service::LastError error) { _lastError = std::move(error); }

    // Catalogue

    QCoro::Task<std::optional<ProjectInfoList>>
    GetProjectListAsync(OptionalText pattern, std::optional<List<std::string>> tags, std::optional<bool> shared);
    QCoro::Task<std::optional<ProjectInfoList>> GetProjectListAsync(List<std::string> queryParts);
    QCoro::Task<> GetProjectSumarryAsync();
    QCoro::Task<bool> RefreshProjectListAsync(std::optional<bool> shared = {});
    /// Merges changed rows into the lists and raises ProjectListUpdated.
    void UpdateProjectList(ChangedMode mode, const ProjectInfoList& items);

    ProjectInfoList MyProjectList() const;
    ProjectInfoList SharedProjectList() const;
    ProjectSumarry& ProjectSummary() { return _projectSummary; }
    const ProjectSumarry& ProjectSummary() const { return _projectSummary; }
    int ProjectFetchCount() const { return _projectFetchCount; }

    // Notifications

    bool ServerEvnetEnabled() const { return _serverEventEnabled; }
    HubConnection* Hub() const { return hubConnection.get(); }
    /// "Connecting", "Connected", "Reconnecting" or "Disconnected"; absent without a hub.
    OptionalText ConnectionState() const;
    /// The waits of the hub's restart: a whole number in [0, bound) and a pause. Tests shorten them.
    std::function<int(int bound)> HubRandom;
    std::function<QCoro::Task<>(std::chrono::milliseconds)> HubDelay;

    // Projects

    QCoro::Task<Ref<models::Project>> GetProjectAsync(int id, bool loadImages, bool recursive);
    /// A project document read from a stream (or text), attached to the icon list and taken as unchanged.
    Ref<models::Project> LoadProject(QIODevice& stream);
    Ref<models::Project> LoadProject(std::string_view json);
    QCoro::Task<bool> UpdateAsync(Ref<models::Project> project, bool asNew);
    QCoro::Task<bool> DeleteAsync(Ref<ProjectInfo> info);
    QCoro::Task<std::optional<ProjectInfoList>> UpdateProjectsAsync(ProjectInfoList items);
    QCoro::Task<bool> WriteRenderingLogAsync(std::ostream& stream, models::RenderingResult& result,
                                             models::LogMode mode);

    // Export and import

    /// The export file of the projects, as the server made it.
    QCoro::Task<std::unique_ptr<QIODevice>> Export(ProjectInfoList info);
    QCoro::Task<std::optional<ProjectInfoList>> Import(QIODevice& stream);

    // Assets

    QCoro::Task<> LoadAgentModelsAsync(bool force = false);
    QCoro::Task<> ReloadAgentModelsAsync();
    QCoro::Task<> LoadIconImageDataAsync();
    QCoro::Task<> ReloadIconImageDataAsync();
    QCoro::Task<> LoadIconImagesAsync();
    /// Gives a project that the server has not stored the service's icon list.
    bool SetIconList(Ptr<models::Project> project);
    /// Fetches the background pictures of the layouts; the project is held weakly meanwhile.
    QCoro::Task<> LoadImagesAsync(Ref<models::Project> project);

    /// The one icon list of every project. Its object is never replaced.
    const Ref<models::IconCatalogue>& IconList() const { return _iconList; }
    bool LoadIconImage() const { return _loadIconImage; }
    /// Absent, "Loading", "Completed", "Warning" or "Failed".
    const OptionalText& IconListLoadingState() const { return _iconListLoadingState; }
    void SetIconListLoadingState(OptionalText state);
    const OptionalText& IconListLoadingError() const { return _iconListLoadingError; }
    /// The 64 x 64 opaque white picture that stands in for an icon that did not load.
    static const Bytes& WhitePicture();

    // Runs

    /// Runs the project (with `patch` applied to a copy) into `result` on a worker thread.
    QCoro::Task<> ExecRenderingAsync(Ref<models::RenderingResult> result, Ref<models::Project> project,
                                     OptionalText patch);
    /// The run protocol, on the calling thread.
    void Execute(Ref<models::RenderingResult> result, Ref<models::Project> project, OptionalText patch);
    /// Forgets the converted models of every project.
    static void ClearCache();

    // The two sub-clients exist from a sign-in to the log-off.
    std::unique_ptr<ZVROService> ZVRO;
    std::unique_ptr<service::ReactorService> ReactorService;

signals:
    void ProjectListUpdated(quorvik::service::ChangedMode mode, const quorvik::service::ProjectInfoList& items);
    void IconListLoaded();
    void ConnectionStateChanged();
    void InitializationFinished();
    /// The latest renewal has ended, renewed or not.
    void RenewalEnded();

private:
    QCoro::Task<> initialize(OptionalText service, OptionalText feature);
    QCoro::Task<> signInSequence();
    QCoro::Task<bool> refreshProjectList(std::optional<bool> shared);
    /// Whether the latest renewal of `signIn` renewed its token, once it has ended.
    QCoro::Task<bool> latestRenewal(std::optional<std::uint64_t> signIn);
    /// The next rows of the catalogue after those held, or, restarting, its first rows with a new summary.
    QCoro::Task<std::optional<ProjectInfoList>> fetchProjectRows(std::optional<bool> shared,
                                                                 const ProjectInfoList& mine,
                                                                 const ProjectInfoList& others, bool restart);
    /// Appends the rows to the lists they belong to, after emptying, on a restart, the lists that they were read for.
    void takeProjectRows(std::optional<bool> shared, const ProjectInfoList& rows, bool restart);
    void InitializeSignalR();
    void onProjectChanged(const Json& arguments);
    void onHubClosed();
    QCoro::Task<> restartHub();
    QCoro::Task<Ref<models::Project>> loadProjectAsync(int id, bool loadImages, bool recursive,
                                                       std::map<int, Ref<models::Project>>& loaded,
                                                       std::set<int>& loading);
    QCoro::Task<Ref<models::Project>> updateAsync(Ref<models::Project> project, bool asNew);
    /// Records the failure of a request sent under `signIn` as the last error, unless another user has signed in
    /// since: a failure of a user who has gone is not the next one's to hear of.
    void noteFailure(std::optional<std::uint64_t> signIn, service::LastError error);

    RuntimePolicy policy;
    std::unique_ptr<HubConnection> hubConnection;
    bool tryingToRestart = false;
    bool tryingToReconnect = false;
    /// Set by log-off and destruction, so that a closing hub is not started again.
    bool _hubStopping = false;
    Ref<models::IconCatalogue> _iconList;
    OptionalText _iconListLoadingState;
    OptionalText _iconListLoadingError;
    ProjectSumarry _projectSummary;
    int _projectFetchCount;
    bool _loadIconImage;
    bool _serverEventEnabled;
    mutable std::mutex _myProjectListLock;
    mutable std::mutex _sharedProjectListLock;
    ProjectInfoList _myProjectList;
    ProjectInfoList _sharedProjectList;
    std::optional<service::LastError> _lastError;
    /// How many sign-ins have ended; the number of the one held.
    std::uint64_t _endedSignIns = 0;
    /// How many renewals have been sent; the number of the latest.
    std::uint64_t _renewals = 0;
    /// The number of the latest renewal to end, and whether it renewed the token.
    std::uint64_t _endedRenewal = 0;
    bool _latestRenewed = false;
    /// The sign-in whose catalogue refresh raised the summary's loading flag last.
    std::optional<std::uint64_t> _loadingSignIn;
    bool _initialized = false;
    std::exception_ptr _initializationError;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace quorvik::service

Q_DECLARE_METATYPE(quorvik::service::ChangedMode)
