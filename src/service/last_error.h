#pragma once

#include "base/errors.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

class QNetworkReply;

namespace quorvik::service {

struct HttpResponse;

/// Why a request got no answer at all.
enum class Unanswered
{
    /// Nothing listens at the server's address: the service is not running.
    Refused,
    /// The server's name does not resolve.
    HostNotFound,
    /// The server took longer than the request's time-out.
    TimedOut,
    /// The connection broke or could not be made for another reason.
    Broken,
};

/// A request that no server answered. Its message is the network layer's own, in English, for the log; the interface
/// tells the reason in its own words.
class ConnectionError : public Error
{
public:
    ConnectionError(Unanswered reason, const std::string& message) : Error(message), Reason(reason) {}
    /// For a reply that came back without a status.
    explicit ConnectionError(const QNetworkReply& reply);

    Unanswered Reason;
};

/// Why the last operation of the service failed: (code, message) entries, outermost cause first.
///
/// The two lists are read independently and need not be of one length: a record made from a response has one code and
/// may have two messages (the reason phrase and the server's own text).
class LastError
{
public:
    /// From an error and its chain of causes (std::nested_exception).
    explicit LastError(const std::exception_ptr& error);
    explicit LastError(const std::exception& error);
    /// One message without a code.
    explicit LastError(std::string message);
    /// The status and reason phrase of a response, then the server's "message" when its body has one.
    static LastError FromResponse(const HttpResponse& response);

    /// The last code, or -1.
    int LastCode() const;
    /// "message (code)" with the last entries; the first message alone when there is no code.
    std::string LastMessage() const;
    /// The message a user reads: LastMessage without the code, which means nothing to them.
    std::string PlainMessage() const;
    /// Why no server answered, when that is the innermost cause.
    std::optional<Unanswered> WhyUnanswered() const;

    const std::vector<int>& Codes() const { return _codes; }
    const std::vector<std::string>& Messages() const { return _messages; }

    /// Not a failure: a save that found nothing to send.
    bool IsWarning = false;

private:
    LastError() = default;
    void append(const std::exception& error);

    std::vector<int> _codes;
    std::vector<std::string> _messages;
};

/// The numeric code that a LastError shows for an error of this system.
int ErrorCode(const std::exception& error);

} // namespace quorvik::service
