#pragma once

// What the tests of the service's routes and of its listener share: raw requests and connections, and a service
// with alice signed in.

#include "service_fixture.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>

#include <algorithm>
#include <memory>
#include <vector>

namespace quorvik::service::testing {

struct Answer
{
    int Status = 0;
    QByteArray Body;
};

/// One raw request, as any client might send it.
inline QCoro::Task<Answer> send(QByteArray method, QUrl url, QList<QPair<QByteArray, QByteArray>> headers,
                                QByteArray body)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    std::unique_ptr<QNetworkReply> reply(manager.sendCustomRequest(request, method, body));
    co_await reply.get();
    Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    co_return answer;
}

/// A connection of its own, spoken to in plain HTTP, which can stop halfway.
class RawConnection
{
public:
    explicit RawConnection(const QUrl& address)
    {
        _socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(address.port()));
    }

    bool Open()
    {
        return WaitUntil([&] { return _socket.state() == QAbstractSocket::ConnectedState; });
    }
    bool Closed() const { return _socket.state() == QAbstractSocket::UnconnectedState; }
    /// Whether the service has said anything yet.
    bool Answered() const { return _socket.bytesAvailable() > 0; }
    void Write(const QByteArray& bytes) { _socket.write(bytes); }
    /// Whether all that was written has gone to the service.
    bool Sent() const { return _socket.bytesToWrite() == 0; }
    quint16 LocalPort() const { return _socket.localPort(); }

    /// The status of the answer to a whole request, or 0 when none came. What came behind it is the start of the next.
    int Ask(const QByteArray& request)
    {
        Write(request);
        QByteArray& answer = _unread;
        qsizetype size = -1;
        WaitUntil([&] {
            answer += _socket.readAll();
            // An answer may come just before the service closes the connection.
            const qsizetype end = answer.indexOf("\r\n\r\n");
            if (end >= 0) {
                const QByteArray head = answer.first(end).toLower();
                const qsizetype at = head.indexOf("content-length:");
                const qsizetype length =
                    at < 0 ? 0 : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
                if (answer.size() >= end + 4 + length)
                    size = end + 4 + length;
            }
            return size >= 0 || Closed();
        });
        if (size < 0) {
            _body.clear();
            return 0;
        }
        const int status = answer.mid(9, 3).toInt();
        _body = answer.sliced(answer.indexOf("\r\n\r\n") + 4, size - answer.indexOf("\r\n\r\n") - 4);
        answer.remove(0, size);
        return status;
    }
    /// The body of the last whole answer.
    const QByteArray& Body() const { return _body; }

private:
    QByteArray _body;
    QByteArray _unread;
    QTcpSocket _socket;
};

class LocalServiceTest : public ServiceTest
{
protected:
    Answer Send(const QByteArray& method, const QString& path, const QByteArray& body = {},
                QList<QPair<QByteArray, QByteArray>> headers = {}, bool signedIn = true)
    {
        if (signedIn) {
            headers.append({"Authorization", alice->Policy().Token->Authorization()});
            headers.append({"X-API-KEY", QByteArray::fromStdString(*alice->Policy().ApiKey)});
        }
        return Await(send(method, QUrl(Address.toString() + path), headers, body));
    }

    /// The Host line of a raw request addressed to the service.
    QByteArray HostLine() const { return "Host: 127.0.0.1:" + QByteArray::number(Address.port()) + "\r\n"; }

    /// The header lines that sign a raw request in as alice.
    QByteArray Signature() const
    {
        return "Authorization: " + alice->Policy().Token->Authorization() +
               "\r\nX-API-KEY: " + QByteArray::fromStdString(*alice->Policy().ApiKey) + "\r\n";
    }

    /// The head of alice's upload of a new project.
    QByteArray UploadHead(qsizetype length) const
    {
        return "POST /api/v1/Projects HTTP/1.1\r\n" + HostLine() + Signature() +
               "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(length) + "\r\n\r\n";
    }

    std::unique_ptr<QVKService> alice = SignIn("alice", false);
};

/// The service spoken to over connections of its own, many at once.
class ListenerTest : public LocalServiceTest
{
protected:
    QByteArray Summary() const
    {
        return "GET /api/v1/Projects/Summary HTTP/1.1\r\n" + HostLine() + Signature() + "\r\n";
    }
    QByteArray Location() const { return "GET /v1 HTTP/1.1\r\n" + HostLine() + "\r\n"; }

    static std::vector<std::unique_ptr<RawConnection>> Open(const QUrl& address, int count)
    {
        std::vector<std::unique_ptr<RawConnection>> connections;
        for (int index = 0; index < count; ++index)
            connections.push_back(std::make_unique<RawConnection>(address));
        for (auto& connection : connections)
            EXPECT_TRUE(connection->Open());
        return connections;
    }

    static int StillOpen(const std::vector<std::unique_ptr<RawConnection>>& connections)
    {
        return static_cast<int>(std::count_if(connections.begin(), connections.end(),
                                              [](const auto& connection) { return !connection->Closed(); }));
    }
};

} // namespace quorvik::service::testing
