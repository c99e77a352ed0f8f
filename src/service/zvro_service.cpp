#include "service/zvro_service.h"

#include "base/errors.h"
#include "models/document/json/document_json.h"
#include "models/document/project.h"
#include "service/qvk_service.h"

#include <nlohmann/json.hpp>

namespace quorvik::service {

namespace {

/// The input as the server expects it: members without a value are left out.
Json withoutNulls(const Json& value)
{
    if (value.is_object()) {
        Json kept = Json::object();
        for (const auto& [key, member] : value.items())
            if (!member.is_null())
                kept[key] = withoutNulls(member);
        return kept;
    }
    if (value.is_array()) {
        Json kept = Json::array();
        for (const Json& item : value)
            kept.push_back(withoutNulls(item));
        return kept;
    }
    return value;
}

} // namespace

QCoro::Task<std::optional<int>> ZVROService::ExecAsync(Ref<models::Project> project, Json data)
{
    if (!project || !project->Id()) {
        svc.SetLastError(LastError(std::string("This project has not saved")));
        co_return std::nullopt;
    }
    try {
        QCoro::Task<HttpResponse> request =
            svc.RequestAsync(RequestType::POST, QStringLiteral("/ZVRO/%1").arg(*project->Id()),
                             HttpContent::Json(withoutNulls(data).dump()));
        const HttpResponse response = co_await std::move(request);
        if (!response.IsSuccessStatusCode()) {
            svc.SetLastError(LastError::FromResponse(response));
            co_return std::nullopt;
        }
        bool ok = false;
        const int id = response.Content().trimmed().toInt(&ok);
        if (!ok)
            throw FormatError("The run number is not an integer.");
        co_return id;
    } catch (...) {
        svc.SetLastError(LastError(std::current_exception()));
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
    try {
        const RequestType requestType = put ? RequestType::PUT : RequestType::GET;
        QCoro::Task<HttpResponse> request = svc.RequestAsync(requestType, path, std::nullopt);
        const HttpResponse response = co_await std::move(request);
        if (!response.IsSuccessStatusCode()) {
            svc.SetLastError(LastError::FromResponse(response));
            co_return std::nullopt;
        }
        std::string body = response.Content().toStdString();
        co_return body;
    } catch (...) {
        svc.SetLastError(LastError(std::current_exception()));
        co_return std::nullopt;
    }
}

} // namespace quorvik::service
