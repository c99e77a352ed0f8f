#include "service/last_error.h"

#include "base/errors.h"
#include "service/http.h"

#include <QNetworkReply>

#include <nlohmann/json.hpp>

namespace quorvik::service {

namespace {

/// Codes of our own errors, in the range of HRESULT failures so that they never look like HTTP statuses.
constexpr int E_FAIL_CODE = static_cast<int>(0x80004005);
constexpr int E_INVALIDARG_CODE = static_cast<int>(0x80070057);
constexpr int E_POINTER_CODE = static_cast<int>(0x80004003);
constexpr int E_INVALID_OPERATION_CODE = static_cast<int>(0x80131509);
constexpr int E_FORMAT_CODE = static_cast<int>(0x80131537);
constexpr int E_CANCELLED_CODE = static_cast<int>(0x8013153B);

/// Codes of a request that no server answered: the socket errors of the same names.
constexpr int CONNECTION_REFUSED_CODE = 10061;
constexpr int HOST_NOT_FOUND_CODE = 11001;
constexpr int TIMED_OUT_CODE = 10060;
constexpr int CONNECTION_BROKEN_CODE = 10053;

int codeOf(Unanswered reason)
{
    switch (reason) {
    case Unanswered::Refused:
        return CONNECTION_REFUSED_CODE;
    case Unanswered::HostNotFound:
        return HOST_NOT_FOUND_CODE;
    case Unanswered::TimedOut:
        return TIMED_OUT_CODE;
    case Unanswered::Broken:
        break;
    }
    return CONNECTION_BROKEN_CODE;
}

/// Why a reply without a status came back. A request's deadline ends it as cancelled, and nothing else here cancels
/// one.
Unanswered unansweredBecause(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return Unanswered::Refused;
    case QNetworkReply::HostNotFoundError:
        return Unanswered::HostNotFound;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return Unanswered::TimedOut;
    default:
        return Unanswered::Broken;
    }
}

} // namespace

ConnectionError::ConnectionError(const QNetworkReply& reply)
    : ConnectionError(unansweredBecause(reply.error()), reply.errorString().toStdString())
{
}

int ErrorCode(const std::exception& error)
{
    if (const auto* unanswered = dynamic_cast<const ConnectionError*>(&error))
        return codeOf(unanswered->Reason);
    if (dynamic_cast<const CancelledError*>(&error))
        return E_CANCELLED_CODE;
    if (dynamic_cast<const FormatError*>(&error) || dynamic_cast<const nlohmann::json::exception*>(&error))
        return E_FORMAT_CODE;
    if (dynamic_cast<const ArgumentError*>(&error))
        return E_INVALIDARG_CODE;
    if (dynamic_cast<const NullError*>(&error))
        return E_POINTER_CODE;
    if (dynamic_cast<const InvalidOperationError*>(&error))
        return E_INVALID_OPERATION_CODE;
    return E_FAIL_CODE;
}

LastError::LastError(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        append(caught);
    } catch (...) {
        _codes.push_back(E_FAIL_CODE);
        _messages.emplace_back("Unknown error");
    }
}

LastError::LastError(const std::exception& error)
{
    append(error);
}

LastError::LastError(std::string message)
{
    _messages.push_back(std::move(message));
}

void LastError::append(const std::exception& error)
{
    _codes.push_back(ErrorCode(error));
    _messages.emplace_back(error.what());
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& inner) {
        append(inner);
    } catch (...) {
    }
}

LastError LastError::FromResponse(const HttpResponse& response)
{
    LastError error;
    error._codes.push_back(response.StatusCode);
    const QByteArray reason =
        response.ReasonPhrase.isEmpty() ? ReasonPhraseOf(response.StatusCode) : response.ReasonPhrase;
    error._messages.push_back(reason.toStdString());
    if (!response.Body || response.Body->isEmpty())
        return error;
    // A body that is not a JSON object with a text "message" only means there is nothing more to tell.
    const nlohmann::ordered_json body =
        nlohmann::ordered_json::parse(response.Body->begin(), response.Body->end(), nullptr, false);
    if (body.is_object()) {
        const auto message = body.find("message");
        if (message != body.end() && message->is_string() && !message->get_ref<const std::string&>().empty())
            error._messages.push_back(message->get<std::string>());
    }
    return error;
}

int LastError::LastCode() const
{
    return _codes.empty() ? -1 : _codes.back();
}

std::string LastError::LastMessage() const
{
    if (_codes.empty())
        return _messages.front();
    return _messages.back() + " (" + std::to_string(_codes.back()) + ")";
}

std::string LastError::PlainMessage() const
{
    return _codes.empty() ? _messages.front() : _messages.back();
}

std::optional<Unanswered> LastError::WhyUnanswered() const
{
    // A response gives its status, which never lies in the range of these codes.
    for (const Unanswered reason :
         {Unanswered::Refused, Unanswered::HostNotFound, Unanswered::TimedOut, Unanswered::Broken})
        if (LastCode() == codeOf(reason))
            return reason;
    return std::nullopt;
}

} // namespace quorvik::service
