#include "service/qvk_service.h"

#include <QBuffer>
#include <QIODevice>

#include <nlohmann/json.hpp>

namespace quorvik::service {

QCoro::Task<std::unique_ptr<QIODevice>> QVKService::Export(ProjectInfoList info)
{
    const std::optional<std::uint64_t> signIn = CurrentSignIn();
    try {
        QString ids;
        for (const Ref<ProjectInfo>& row : info)
            ids += (ids.isEmpty() ? "" : ",") + QString::number(row->Id);
        QCoro::Task<HttpResponse> request = RequestAsync(RequestType::GET, "/Projects/Export/" + ids, std::nullopt);
        const HttpResponse response = co_await std::move(request);
        if (!response.IsSuccessStatusCode()) {
            noteFailure(signIn, service::LastError::FromResponse(response));
            co_return std::unique_ptr<QIODevice>();
        }
        auto stream = std::make_unique<QBuffer>();
        stream->setData(response.Content());
        stream->open(QIODevice::ReadOnly);
        co_return stream;
    } catch (...) {
        noteFailure(signIn, service::LastError(std::current_exception()));
        co_return std::unique_ptr<QIODevice>();
    }
}

QCoro::Task<std::optional<ProjectInfoList>> QVKService::Import(QIODevice& stream)
{
    const std::optional<std::uint64_t> signIn = CurrentSignIn();
    try {
        // The file goes as it is: no content type, no other content header.
        HttpContent content{stream.readAll(), {}, {}};
        QCoro::Task<HttpResponse> request =
            RequestAsync(RequestType::POST, QStringLiteral("/Projects/Import"), std::move(content));
        // The projects are created for the user who asks, whoever is signed in when the answer comes.
        const OptionalText user = LoginUserName();
        const HttpResponse response = co_await std::move(request);
        if (!response.IsSuccessStatusCode()) {
            noteFailure(signIn, service::LastError::FromResponse(response));
            co_return std::nullopt;
        }
        const Json rows = DeserializeFromStream(response.Content());
        if (!rows.is_array())
            throw FormatError("The imported projects are not a JSON array.");
        ProjectInfoList result;
        for (const Json& row : rows) {
            Ref<ProjectInfo> info = ProjectInfo::FromJson(row);
            info->IsOwner = info->Owner == user;
            result.push_back(std::move(info));
        }
        // The lists of a user who has gone since, or of the one signed in since, are not this user's.
        if (IsStillSignedIn(signIn))
            UpdateProjectList(ChangedMode::Created, result);
        co_return result;
    } catch (...) {
        noteFailure(signIn, service::LastError(std::current_exception()));
        co_return std::nullopt;
    }
}

} // namespace quorvik::service
