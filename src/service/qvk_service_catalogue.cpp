#include "service/qvk_service.h"

#include <QByteArray>

#include <nlohmann/json.hpp>

#include <utility>

namespace quorvik::service {

/// Lowers the summary's loading flag that a refresh raised however the refresh ends, also where an error escapes it,
/// unless the service has gone or a later refresh holds the flag. Made and left without allocating, it can't fail as
/// memory runs out.
class LoadingFlagLowering
{
public:
    LoadingFlagLowering(std::shared_ptr<bool> alive, bool& loading, const std::optional<std::uint64_t>& holder,
                        std::optional<std::uint64_t> signIn) noexcept
        : _alive(std::move(alive)), _loading(loading), _holder(holder), _signIn(signIn)
    {
    }
    LoadingFlagLowering(const LoadingFlagLowering&) = delete;
    LoadingFlagLowering& operator=(const LoadingFlagLowering&) = delete;
    ~LoadingFlagLowering()
    {
        if (*_alive && _holder == _signIn)
            _loading = false;
    }

private:
    std::shared_ptr<bool> _alive;
    bool& _loading;
    const std::optional<std::uint64_t>& _holder;
    std::optional<std::uint64_t> _signIn;
};

namespace {

std::string queryPart(const char* key, const std::string& value)
{
    // Escaped from its bytes: read into a QString first, a pattern or tag would lose a leading byte-order mark.
    return std::string(key) + "=" + QByteArray::fromStdString(value).toPercentEncoding().toStdString();
}

int indexOfId(const ProjectInfoList& list, int id)
{
    for (int index = 0; index < list.Count(); ++index)
        if (list[index]->Id == id)
            return index;
    return -1;
}

/// The update stamp of the list's last row, in decimal ticks; empty when it has none.
std::string lastStamp(const ProjectInfoList& list)
{
    const auto& updated = list.back()->UpdatedLong;
    return updated ? std::to_string(*updated) : std::string();
}

void moveToFront(ProjectInfoList& list, int index)
{
    Ref<ProjectInfo> row = list[index];
    list.RemoveAt(index);
    list.InsertAt(0, std::move(row));
}

} // namespace

ProjectInfoList QVKService::MyProjectList() const
{
    const std::scoped_lock guard(_myProjectListLock);
    return _myProjectList;
}

ProjectInfoList QVKService::SharedProjectList() const
{
    const std::scoped_lock guard(_sharedProjectListLock);
    return _sharedProjectList;
}

QCoro::Task<std::optional<ProjectInfoList>>
QVKService::GetProjectListAsync(OptionalText pattern, std::optional<List<std::string>> tags, std::optional<bool> shared)
{
    List<std::string> parts;
    if (pattern && !pattern->empty())
        parts.push_back(queryPart("pattern", *pattern));
    if (tags) {
        std::string joined;
        for (const std::string& tag : *tags)
            joined += (joined.empty() ? "" : ",") + tag;
        parts.push_back(queryPart("tags", joined));
    }
    if (shared)
        parts.push_back(queryPart("shared", *shared ? "True" : "False"));
    auto listing = GetProjectListAsync(std::move(parts));
    co_return co_await std::move(listing);
}

QCoro::Task<std::optional<ProjectInfoList>> QVKService::GetProjectListAsync(List<std::string> queryParts)
{
    // The service may be destroyed while the list is on its way; then nothing of it may be touched again.
    const std::shared_ptr<bool> alive = _alive;
    const std::optional<std::uint64_t> signIn = CurrentSignIn();
    try {
        std::string path = "/Projects";
        for (int index = 0; index < queryParts.Count(); ++index)
            path += (index == 0 ? "?" : "&") + queryParts[index];
        QCoro::Task<HttpResponse> request = RequestAsync(RequestType::GET, QString::fromStdString(path), std::nullopt);
        const HttpResponse response = co_await std::move(request);
        if (!*alive)
            co_return std::nullopt;
        // Rows that come back after log-off belong to a user who has gone.
        if (!IsStillSignedIn(signIn))
            throw InvalidOperationError("Unauthorized");
        if (!response.IsSuccessStatusCode()) {
            _lastError = service::LastError::FromResponse(response);
            co_return std::nullopt;
        }
        const Json rows = DeserializeFromStream(response.Content());
        if (!rows.is_array())
            throw FormatError("The project list is not a JSON array.");
        ProjectInfoList list;
        const OptionalText user = LoginUserName();
        for (const Json& row : rows) {
            Ref<ProjectInfo> info = ProjectInfo::FromJson(row);
            info->IsOwner = info->Owner == user;
            list.push_back(std::move(info));
        }
        co_return list;
    } catch (...) {
        // Rows asked for by a user who has gone tell the one signed in since nothing.
        if (*alive && !IsAnotherSignedIn(signIn))
            _lastError = service::LastError(std::current_exception());
        co_return std::nullopt;
    }
}

QCoro::Task<> QVKService::GetProjectSumarryAsync()
{
    const std::shared_ptr<bool> alive = _alive;
    const std::optional<std::uint64_t> signIn = CurrentSignIn();
    try {
        QCoro::Task<HttpResponse> request =
            RequestAsync(RequestType::GET, QStringLiteral("/Projects/Summary"), std::nullopt);
        const HttpResponse response = co_await std::move(request);
        if (!*alive)
            co_return;
        if (!IsStillSignedIn(signIn))
            throw InvalidOperationError("Unauthorized");
        if (!response.IsSuccessStatusCode()) {
            _lastError = service::LastError::FromResponse(response);
            co_return;
        }
        const QByteArray body = response.Content();
        _projectSummary.Initialize(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
    } catch (...) {
        if (*alive && !IsAnotherSignedIn(signIn))
            _lastError = service::LastError(std::current_exception());
    }
}

QCoro::Task<bool> QVKService::RefreshProjectListAsync(std::optional<bool> shared)
{
    // A refresh begun before a log-off holds the flag until its answer comes, and brings nothing back then: it keeps
    // out no refresh of whoever signed in since, which takes the flag over and lowers it when it ends.
    const std::optional<std::uint64_t> signIn = CurrentSignIn();
    if (_projectSummary.IsLoading && _loadingSignIn == signIn)
        co_return false;
    _projectSummary.IsLoading = true;
    _loadingSignIn = signIn;
    const std::shared_ptr<bool> alive = _alive;
    // An error that escaped with the flag up, as memory ran out while the lists were copied or filled, would keep
    // every later refresh out.
    const LoadingFlagLowering lowering(alive, _projectSummary.IsLoading, _loadingSignIn, signIn);
    const bool refreshed = co_await refreshProjectList(shared);
    co_return *alive&& refreshed;
}

QCoro::Task<bool> QVKService::refreshProjectList(std::optional<bool> shared)
{
    const std::shared_ptr<bool> alive = _alive;
    if (_projectFetchCount == 0) {
        const std::optional<std::uint64_t> signIn = CurrentSignIn();
        co_await GetProjectSumarryAsync();
        co_return *alive&& CurrentSignIn() == signIn&& _projectSummary.Initialized;
    }
    const ProjectInfoList mine = MyProjectList();
    const ProjectInfoList others = SharedProjectList();
    const int held = mine.Count() + others.Count();
    const bool restart = held > 0 && held == _projectSummary.Total();
    const std::optional<ProjectInfoList> rows = co_await fetchProjectRows(shared, mine, others, restart);
    if (!*alive || !rows)
        co_return false;
    // Rows come latest first and a page goes on below the last row held, so a project that changed after its page
    // was passed by stands above the rows held: when nothing is left below them and the lists read still lack
    // projects that the summary counts, the catalogue is read again from the beginning. A refresh of one list asks
    // only whether that list lacks any, or it would start over each time it has read the whole list.
    const ProjectInfoList& read = shared && *shared ? others : mine;
    const int counted =
        shared ? (*shared ? _projectSummary.SharedByOthers : _projectSummary.MyProjects) : _projectSummary.Total();
    const bool lacks = shared ? !read.IsEmpty() && read.Count() < counted : held > 0 && held < counted;
    if (!restart && rows->IsEmpty() && lacks) {
        const std::optional<ProjectInfoList> again = co_await fetchProjectRows(shared, mine, others, true);
        if (!*alive || !again)
            co_return false;
        takeProjectRows(shared, *again, true);
        co_return true;
    }
    takeProjectRows(shared, *rows, restart);
    co_return true;
}

QCoro::Task<std::optional<ProjectInfoList>> QVKService::fetchProjectRows(std::optional<bool> shared,
                                                                         const ProjectInfoList& mine,
                                                                         const ProjectInfoList& others, bool restart)
{
    // A summary answered after a log-off brings nothing back, but the summary held by then may be that of whoever
    // signed in since: rows asked for on it would go to that user's lists, paged on from the rows of the one gone.
    const std::shared_ptr<bool> alive = _alive;
    const std::optional<std::uint64_t> signIn = CurrentSignIn();
    if (restart || !_projectSummary.Initialized)
        co_await GetProjectSumarryAsync();
    if (!*alive || CurrentSignIn() != signIn || !_projectSummary.Initialized)
        co_return std::nullopt;

    List<std::string> parts;
    if (_projectFetchCount > 0)
        parts.push_back("cntMax=" + std::to_string(_projectFetchCount));
    if (shared) {
        const ProjectInfoList& selected = *shared ? others : mine;
        if (!restart && !selected.IsEmpty())
            parts.push_back("last=" + lastStamp(selected));
        parts.push_back(std::string("shared=") + (*shared ? "True" : "False"));
    } else if (!restart) {
        if (!mine.IsEmpty())
            parts.push_back("last=" + lastStamp(mine));
        if (!others.IsEmpty())
            parts.push_back("last2=" + lastStamp(others));
    }

    auto listing = GetProjectListAsync(std::move(parts));
    co_return co_await std::move(listing);
}

void QVKService::takeProjectRows(std::optional<bool> shared, const ProjectInfoList& rows, bool restart)
{
    // Only the list read begins again: the other keeps the rows it has.
    const bool emptyMine = restart && (!shared || !*shared);
    const bool emptyShared = restart && (!shared || *shared);
    const OptionalText user = LoginUserName();
    {
        const std::scoped_lock guard(_myProjectListLock);
        if (emptyMine)
            _myProjectList.clear();
        for (const Ref<ProjectInfo>& row : rows)
            if (shared ? !*shared : row->Owner == user)
                _myProjectList.push_back(row);
    }
    {
        const std::scoped_lock guard(_sharedProjectListLock);
        if (emptyShared)
            _sharedProjectList.clear();
        for (const Ref<ProjectInfo>& row : rows)
            if (shared ? *shared : row->Owner != user)
                _sharedProjectList.push_back(row);
    }
}

void QVKService::UpdateProjectList(ChangedMode mode, const ProjectInfoList& items)
{
    const OptionalText user = LoginUserName();
    ChangedMode reported = mode;
    ProjectInfoList own;
    ProjectInfoList others;
    for (const Ref<ProjectInfo>& item : items)
        (item->Owner == user ? own : others).push_back(item);

    if (!own.IsEmpty()) {
        const std::scoped_lock guard(_myProjectListLock);
        for (const Ref<ProjectInfo>& row : own) {
            const int found = indexOfId(_myProjectList, row->Id);
            if (found >= 0 && mode == ChangedMode::Deleted) {
                _myProjectList.RemoveAt(found);
                _projectSummary.Update(-1, {}, {});
            } else if (found >= 0) {
                _myProjectList[found]->Adapt(*row);
                moveToFront(_myProjectList, found);
                _projectSummary.Update({}, {}, row->Tags);
            } else if (mode == ChangedMode::Created) {
                _myProjectList.InsertAt(0, row);
                _projectSummary.Update(1, {}, row->Tags);
            }
        }
    }
    if (!others.IsEmpty()) {
        const std::scoped_lock guard(_sharedProjectListLock);
        for (const Ref<ProjectInfo>& row : others) {
            // Each row is judged by itself: one project that lost its access says nothing about the next.
            const bool gone = mode == ChangedMode::Deleted || row->Access == models::Shared::None;
            const int found = indexOfId(_sharedProjectList, row->Id);
            if (found >= 0 && gone) {
                reported = ChangedMode::Deleted;
                _sharedProjectList.RemoveAt(found);
                _projectSummary.Update({}, -1, {});
            } else if (found >= 0) {
                _sharedProjectList[found]->Adapt(*row);
                moveToFront(_sharedProjectList, found);
                _projectSummary.Update({}, {}, row->Tags);
            } else if (mode != ChangedMode::Deleted &&
                       (mode == ChangedMode::Created || row->Access != models::Shared::None)) {
                // A notice that a project is gone never brings it into the list.
                _sharedProjectList.InsertAt(0, row);
                _projectSummary.Update({}, 1, row->Tags);
            }
        }
    }
    emit ProjectListUpdated(reported, items);
}

} // namespace quorvik::service
