#include "service/qvk_service.h"

#include "base/errors.h"
#include "models/document/core/extension_methods.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <nlohmann/json.hpp>

namespace quorvik::service {

namespace {

/// A credential of 36 characters in five groups, as a launch gives it.
bool isAuthenticationId(const OptionalText& feature)
{
    return feature && feature->size() == 36 && std::count(feature->begin(), feature->end(), '-') == 4;
}

/// Launch parameters go into headers; a line break there would start a header of the sender's choosing.
void refuseControlCharacters(const OptionalText& value, const char* name)
{
    if (!value)
        return;
    for (const char c : *value)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            throw ArgumentError(fmt::format("The launch parameter \"{}\" holds a control character.", name));
}

QCoro::Task<QByteArray> askLocationServer(const QUrl& locationUri, const OptionalText& service,
                                          const OptionalText& feature, std::chrono::milliseconds timeout)
{
    QNetworkAccessManager manager;
    // A launch credential must never follow a redirect to another host.
    manager.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkRequest request(locationUri);
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("X-QuorvikSDK", QVKService::SDK_VERSION);
    if (service && !service->empty())
        request.setRawHeader("X-Service", QByteArray::fromStdString(*service));
    if (isAuthenticationId(feature))
        request.setRawHeader("X-UUID", QByteArray::fromStdString(*feature));
    request.setRawHeader("X-Domain", QByteArray::fromStdString(models::ExtensionMethods::FriendlyName()));
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    const ReplyDeadline deadline(*reply, timeout);
    co_await reply.get();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0 || AnswerBrokeOff(*reply))
        throw ConnectionError(*reply);
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        throw Error(fmt::format("{} ({})", reply->errorString().toStdString(), status));
    co_return reply->readAll();
}

OptionalText textMemberOf(const Json& answer, const char* name)
{
    const auto member = answer.find(name);
    if (member == answer.end() || member->is_null())
        return std::nullopt;
    return member->get<std::string>();
}

} // namespace

QCoro::Task<> QVKService::RuntimePolicy::UpdateAsync(QUrl locationUri, OptionalText service, OptionalText feature)
{
    refuseControlCharacters(service, "service");
    refuseControlCharacters(feature, "feature");

    QByteArray text;
    try {
        text = co_await askLocationServer(locationUri, service, feature, RequestTimeout);
    } catch (...) {
        std::throw_with_nested(Error("Failed to connect the location server."));
    }
    if (text.isEmpty())
        throw Error("No response from the location server.");

    const Json answer = DeserializeFromStream(text);
    if (!answer.is_object() || !answer.contains("uri") || !answer["uri"].is_string())
        throw FormatError("The location server's answer has no \"uri\".");
    std::string uri = answer["uri"].get<std::string>();
    if (!uri.ends_with('/'))
        uri += '/';
    const QUrl webApi(QString::fromStdString(uri), QUrl::StrictMode);
    // Going on without an address would only fail later and less clearly.
    if (!webApi.isValid() || webApi.isRelative() || webApi.host().isEmpty())
        throw FormatError("Invalid server uri format.");
    WebApiUri = webApi;
    ApiVersion = textMemberOf(answer, "version");
    ApiKey = textMemberOf(answer, "key");

    const auto token = answer.find("token");
    if (token != answer.end() && !token->is_null()) {
        AuthUUID = feature;
        Token = AuthenticationToken::FromJson(token->is_string() ? Json::parse(token->get<std::string>()) : *token);
    } else if (feature && !feature->empty()) {
        AuthenticationToken launch;
        launch.Token_type = "bearer";
        launch.Access_token = feature;
        Token = launch;
    }
}

} // namespace quorvik::service
