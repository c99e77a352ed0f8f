#include "service/zvro_service.h"

#include "base/camel_case.h"
#include "base/errors.h"
#include "models/document/json/document_json.h"
#include "models/document/project.h"
#include "service/qvk_service.h"

#include <QPointer>

#include <nlohmann/json.hpp>

namespace quorvik::service {

namespace {

/// The input as the server expects it, named as documents are: members in camel case, those without a value left
/// out.
Json asInput(const Json& value)
{
    if (value.is_object()) {
        Json kept = Json::object();
        for (const auto& [key, member] : value.items())
            if (!member.is_null())
                kept[ToCamelCase(key)] = asInput(member);
        return kept;
    }
    if (value.is_array()) {
        Json kept = Json::array();
        for (const Json& item : value)
            kept.push_back(asInput(item));
        return kept;
    }
    return value;
}

/// An answer that comes back after log-off belongs to a user who has gone, as does the client that asked for it.
void ensureStillSignedIn(const QVKService& service, std::optional<std::uint64_t> signIn)
{
    if (!service.IsStillSignedIn(signIn))
        throw InvalidOperationError("Unauthorized");
}

/// Notes the failure of a request sent under `signIn` with the service, unless the service went while the answer was
/// on its way, or another user has signed in since.
void noteFailure(const QPointer<QVKService>& service, std::optional<std::uint64_t> signIn, LastError error)
{
    if (service && !service->IsAnotherSignedIn(signIn))
        service->SetLastError(std::move(error));
}

} // namespace

QCoro::Task<std::optional<int>> ZVROService::ExecAsync(Ref<models::Project> project, Json data)
{
    // Log-off drops this client while its requests may still be on their way: past the first wait only the service
    // is touched, and only while it stands.
    const QPointer<QVKService> service(&svc);
    if (!project || !project->Id()) {
        service->SetLastError(LastError(std::string("This project has not saved")));
        co_return std::nullopt;
    }
    const std::optional<std::uint64_t> signIn = service->CurrentSignIn();
    try {
        QCoro::Task<HttpResponse> request = service->RequestAsync(
            RequestType::POST, QStringLiteral("/ZVRO/%1").arg(*project->Id()), HttpContent::Json(asInput(data).dump()));
        const HttpResponse response = co_await std::move(request);
        if (!service)
            co_return std::nullopt;
        ensureStillSignedIn(*service, signIn);
        if (!response.IsSuccessStatusCode()) {
            service->SetLastError(LastError::FromResponse(response));
            co_return std::nullopt;
        }
        bool ok = false;
        const int id = response.Content().trimmed().toInt(&ok);
        if (!ok)
            throw FormatError("The run number is not an integer.");
        co_return id;
    } catch (...) {
        noteFailure(service, signIn, LastError(std::current_exception()));
        co_return std::nullopt;
    }
}

QCoro::Task<OptionalText> ZVROService::GetResultsAsync(int id)
{
    auto reading = bodyOf(false, QStringLiteral("/ZVRO/%1/Results").arg(id));
    co_return co_await std::move(reading);
}

QCoro::Task<OptionalText> ZVROService::CancelAsync(int id)
{
    auto cancelling = bodyOf(true, QStringLiteral("/ZVRO/%1/Cancel").arg(id));
    co_return co_await std::move(cancelling);
}

QCoro::Task<OptionalText> ZVROService::bodyOf(bool put, QString path)
{
    const QPointer<QVKService> service(&svc);
    const std::optional<std::uint64_t> signIn = service->CurrentSignIn();
    try {
        const RequestType requestType = put ? RequestType::PUT : RequestType::GET;
        QCoro::Task<HttpResponse> request = service->RequestAsync(requestType, path, std::nullopt);
        const HttpResponse response = co_await std::move(request);
        if (!service)
            co_return std::nullopt;
        ensureStillSignedIn(*service, signIn);
        if (!response.IsSuccessStatusCode()) {
            service->SetLastError(LastError::FromResponse(response));
            co_return std::nullopt;
        }
        std::string body = response.Content().toStdString();
        co_return body;
    } catch (...) {
        noteFailure(service, signIn, LastError(std::current_exception()));
        co_return std::nullopt;
    }
}

} // namespace quorvik::service
