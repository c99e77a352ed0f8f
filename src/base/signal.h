#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quorvik {

/// Keeps a subscription to a Signal alive. Either may outlive the other.
class [[nodiscard]] Connection
{
public:
    Connection() = default;
    explicit Connection(std::shared_ptr<bool> connected) : _connected(std::move(connected)) {}
    Connection(Connection&&) noexcept = default;
    Connection& operator=(Connection&& other) noexcept
    {
        Connection ended(std::exchange(_connected, std::move(other._connected)));
        return *this;
    }
    ~Connection() { Disconnect(); }

    void Disconnect()
    {
        if (_connected)
            *_connected = false;
        _connected.reset();
    }

private:
    std::shared_ptr<bool> _connected;
};

/// An event with any number of subscribers, called in the order they subscribed, on the raising thread.
///
/// A handler may connect and disconnect others: one connected meanwhile waits for the next event, one disconnected
/// meanwhile is not called. A copy of a signal has no subscribers.
template <class... Args>
class Signal
{
public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }

    /// Subscribing changes nothing that the owner could notice, so a reader of a const object may do it.
    Connection Connect(Handler handler) const
    {
        std::erase_if(_subscribers, [](const auto& subscriber) { return !subscriber->connected; });
        const auto& subscriber = _subscribers.emplace_back(std::make_shared<Subscriber>(std::move(handler), true));
        return Connection(std::shared_ptr<bool>(subscriber, &subscriber->connected));
    }

    void Emit(Args... args) const
    {
        const auto subscribers = _subscribers;
        for (const auto& subscriber : subscribers)
            if (subscriber->connected)
                subscriber->handler(args...);
    }

private:
    struct Subscriber
    {
        Handler handler;
        bool connected;
    };

    mutable std::vector<std::shared_ptr<Subscriber>> _subscribers;
};

} // namespace quorvik
