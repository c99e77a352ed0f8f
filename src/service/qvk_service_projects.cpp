#include "service/qvk_service.h"

#include "base/errors.h"
#include "models/document/document.h"
#include "models/reports/rendering_result_extentions.h"

#include <QIODevice>

#include <nlohmann/json.hpp>

#include <ostream>

namespace quorvik::service {

namespace {

/// Documents of this many UTF-16 units or more travel gzipped.
constexpr std::size_t GZIP_THRESHOLD = 4'096'000;

/// The length of UTF-8 text in UTF-16 units: one for each sequence, two for those beyond the basic plane.
std::size_t utf16Length(std::string_view text)
{
    std::size_t units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80)
            units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

std::string_view viewOf(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

} // namespace

QCoro::Task<Ref<models::Project>> QVKService::GetProjectAsync(int id, bool loadImages, bool recursive)
{
    std::map<int, Ref<models::Project>> loaded;
    std::set<int> loading;
    const std::optional<std::uint64_t> signIn = CurrentSignIn();
    Ref<models::Project> project = co_await loadProjectAsync(id, loadImages, recursive, loaded, loading);
    // A project whose modules came after log-off belongs, with them, to a user who has gone.
    if (project && !IsStillSignedIn(signIn)) {
        noteFailure(signIn, service::LastError(InvalidOperationError("Unauthorized")));
        co_return Ref<models::Project>();
    }
    co_return project;
}

QCoro::Task<Ref<models::Project>> QVKService::loadProjectAsync(int id, bool loadImages, bool recursive,
                                                               std::map<int, Ref<models::Project>>& loaded,
                                                               std::set<int>& loading)
{
    Ref<models::Project> project;
    const std::optional<std::uint64_t> signIn = CurrentSignIn();
    try {
        loading.insert(id);
        QCoro::Task<HttpResponse> request =
            RequestAsync(RequestType::GET, QStringLiteral("/Projects/%1").arg(id), std::nullopt);
        const HttpResponse response = co_await std::move(request);
        // A project that comes back after log-off belongs to a user who has gone, as do its modules and pictures.
        if (!IsStillSignedIn(signIn))
            throw InvalidOperationError("Unauthorized");
        if (!response.IsSuccessStatusCode()) {
            loading.erase(id);
            _lastError = service::LastError::FromResponse(response);
            co_return Ref<models::Project>();
        }
        const QByteArray body = response.Content();
        project = models::Project::Load(viewOf(body.startsWith("\xEF\xBB\xBF") ? body.mid(3) : body), _iconList);
        if (loadImages)
            [](QVKService* self, Ref<models::Project> target) -> QCoro::Task<> {
                auto loadingImages = self->LoadImagesAsync(std::move(target));
                co_await std::move(loadingImages);
            }(this, project);
        if (recursive) {
            for (const Ref<models::Module>& module : project->Modules()) {
                const int moduleId = module->ProjectValue();
                if (moduleId <= 0)
                    continue;
                if (const auto found = loaded.find(moduleId); found != loaded.end()) {
                    module->SetProject(found->second);
                } else if (loading.contains(moduleId)) {
                    // The module embeds a project that is still being read further up: following it never ends.
                    _lastError =
                        service::LastError(fmt::format("{}: The module embeds project {}, which embeds it in turn.",
                                                       project->Name().value_or(""), moduleId));
                    continue;
                } else {
                    Ref<models::Project> moduleProject =
                        co_await loadProjectAsync(moduleId, loadImages, recursive, loaded, loading);
                    // The modules left are not asked for once the user has gone, under whoever signed in since.
                    if (!IsStillSignedIn(signIn))
                        throw InvalidOperationError("Unauthorized");
                    module->SetProject(moduleProject);
                    if (!moduleProject)
                        continue;
                    loaded.emplace(moduleId, moduleProject);
                }
                module->ResolveMappings();
            }
        }
    } catch (...) {
        loading.erase(id);
        noteFailure(signIn, service::LastError(std::current_exception()));
        co_return Ref<models::Project>();
    }
    loading.erase(id);
    co_return project;
}

Ref<models::Project> QVKService::LoadProject(QIODevice& stream)
{
    const QByteArray bytes = stream.readAll();
    stream.close();
    return LoadProject(viewOf(bytes));
}

Ref<models::Project> QVKService::LoadProject(std::string_view json)
{
    if (json.starts_with("\xEF\xBB\xBF"))
        json.remove_prefix(3);
    try {
        // A project that failed to link is not handed out: saving it would store the damage.
        return models::Project::Load(json, _iconList);
    } catch (...) {
        _lastError = service::LastError(std::current_exception());
        return nullptr;
    }
}

QCoro::Task<bool> QVKService::UpdateAsync(Ref<models::Project> project, bool asNew)
{
    auto updating = updateAsync(std::move(project), asNew);
    const Ref<models::Project> updated = co_await std::move(updating);
    co_return static_cast<bool>(updated);
}

QCoro::Task<Ref<models::Project>> QVKService::updateAsync(Ref<models::Project> project, bool asNew)
{
    const std::optional<std::uint64_t> signIn = CurrentSignIn();
    for (const Ref<models::Module>& module : project->Modules()) {
        const Ref<models::Project> moduleProject = module->Project();
        if (!moduleProject || !moduleProject->IsChanged())
            continue;
        auto saving = updateAsync(moduleProject, false);
        const Ref<models::Project> saved = co_await std::move(saving);
        // A user who has gone while the modules were saved saves nothing more: under whoever signed in since, the
        // project would be stored as theirs.
        if (signIn && !IsStillSignedIn(signIn)) {
            noteFailure(signIn, service::LastError(InvalidOperationError("Unauthorized")));
            co_return Ref<models::Project>();
        }
        if (!saved) {
            if (_lastError && _lastError->IsWarning)
                continue;
            co_return Ref<models::Project>();
        }
        if (!moduleProject->Id())
            moduleProject->SetId(saved->Id());
        if (moduleProject->Name() != saved->Name())
            moduleProject->SetName(saved->Name());
    }

    const std::string name = project->Name().value_or("");
    if (!asNew && project->Owner() && project->Owner() != LoginUserName() &&
        project->Access() != project->AccessOrg()) {
        _lastError = service::LastError(name + ": Only the project owner can change the Access property.");
        co_return Ref<models::Project>();
    }
    if (project->IconList() && project->IconList() != _iconList) {
        _lastError = service::LastError(name + ": This project has invalid icon data.");
        co_return Ref<models::Project>();
    }
    const OptionalText json = project->GetJsonIfChanged(asNew);
    if (!json) {
        HttpResponse unchanged;
        unchanged.StatusCode = 304;
        _lastError = service::LastError::FromResponse(unchanged);
        _lastError->IsWarning = true;
        co_return Ref<models::Project>();
    }

    try {
        const bool put = !asNew && project->Id();
        const QString path = put ? QStringLiteral("/Projects/%1").arg(*project->Id()) : QStringLiteral("/Projects");
        HttpContent content =
            utf16Length(*json) >= GZIP_THRESHOLD ? HttpContent::GzipJson(*json) : HttpContent::Json(*json);
        QCoro::Task<HttpResponse> request =
            RequestAsync(put ? RequestType::PUT : RequestType::POST, path, std::move(content));
        const HttpResponse response = co_await std::move(request);
        if (!response.IsSuccessStatusCode()) {
            service::LastError failure = service::LastError::FromResponse(response);
            failure.IsWarning = response.StatusCode == 304;
            noteFailure(signIn, std::move(failure));
            co_return Ref<models::Project>();
        }
        const QByteArray body = response.Content();
        const Ref<models::Project> stored = models::Project::Load(viewOf(body), _iconList);
        project->Adapt(*stored);
        project->InitHash();
        // The lists of a user who has gone since, or of the one signed in since, are not this user's.
        if (IsStillSignedIn(signIn))
            UpdateProjectList(put ? ChangedMode::Updated : ChangedMode::Created,
                              {MakeRef<ProjectInfo>(*project, LoginUserName())});
        co_return project;
    } catch (...) {
        noteFailure(signIn, service::LastError(std::current_exception()));
        co_return Ref<models::Project>();
    }
}

QCoro::Task<bool> QVKService::DeleteAsync(Ref<ProjectInfo> info)
{
    const std::optional<std::uint64_t> signIn = CurrentSignIn();
    try {
        QCoro::Task<HttpResponse> request =
            RequestAsync(RequestType::DELETE, QStringLiteral("/Projects/%1").arg(info->Id), std::nullopt);
        const HttpResponse response = co_await std::move(request);
        if (!response.IsSuccessStatusCode()) {
            noteFailure(signIn, service::LastError::FromResponse(response));
            co_return false;
        }
        if (IsStillSignedIn(signIn))
            UpdateProjectList(ChangedMode::Deleted, {info});
        co_return true;
    } catch (...) {
        noteFailure(signIn, service::LastError(std::current_exception()));
        co_return false;
    }
}

QCoro::Task<std::optional<ProjectInfoList>> QVKService::UpdateProjectsAsync(ProjectInfoList items)
{
    const std::optional<std::uint64_t> signIn = CurrentSignIn();
    try {
        Json rows = Json::array();
        for (const Ref<ProjectInfo>& item : items)
            rows.push_back(item->ToJson());
        QCoro::Task<HttpResponse> request =
            RequestAsync(RequestType::PUT, QStringLiteral("/Projects"), HttpContent::Json(rows.dump()));
        const HttpResponse response = co_await std::move(request);
        if (!response.IsSuccessStatusCode()) {
            service::LastError failure = service::LastError::FromResponse(response);
            failure.IsWarning = response.StatusCode == 304;
            noteFailure(signIn, std::move(failure));
            co_return std::nullopt;
        }
        const Json stored = DeserializeFromStream(response.Content());
        if (!stored.is_array())
            throw FormatError("The stored projects are not a JSON array.");
        ProjectInfoList result;
        for (const Json& row : stored)
            result.push_back(ProjectInfo::FromJson(row));
        if (IsStillSignedIn(signIn))
            UpdateProjectList(ChangedMode::Updated, result);
        co_return result;
    } catch (...) {
        noteFailure(signIn, service::LastError(std::current_exception()));
        co_return std::nullopt;
    }
}

QCoro::Task<bool> QVKService::WriteRenderingLogAsync(std::ostream& stream, models::RenderingResult& result,
                                                     models::LogMode mode)
{
    try {
        models::RenderingResultExtentions::WriteLog(result, stream, mode);
        co_return static_cast<bool>(stream);
    } catch (...) {
        _lastError = service::LastError(std::current_exception());
        co_return false;
    }
}

} // namespace quorvik::service
