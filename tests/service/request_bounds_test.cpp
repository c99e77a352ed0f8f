// How long and how slowly a request may come, and how much it may send, inflate to or keep.

#include "local_service_fixture.h"

#include "base/deflate.h"
#include "service/hub_connection.h"

#include <QTcpSocket>
#include <QThread>

#include <atomic>
#include <thread>
#include <tuple>

#include <nlohmann/json.hpp>

namespace quorvik::service::testing {
namespace {

TEST_F(LocalServiceTest, ARequestThatStallsIsCutOffAndASignedInClientMayWaitBetweenRequests)
{
    StopServer();
    Options.RequestStall = 300ms;
    Options.HeaderDeadline = 600ms;
    StartServer();
    const QByteArray signature = "Authorization: " + alice->Policy().Token->Authorization() +
                                 "\r\nX-API-KEY: " + QByteArray::fromStdString(*alice->Policy().ApiKey) + "\r\n";
    const QByteArray summary = "GET /api/v1/Projects/Summary HTTP/1.1\r\n" + HostLine() + signature + "\r\n";

    RawConnection waiting(Address);
    ASSERT_TRUE(waiting.Open());
    ASSERT_EQ(waiting.Ask(summary), 200);
    // Half a header, half a body with the token, and a client that connects and says nothing.
    RawConnection header(Address);
    header.Write("GET /api/v1/Projects HTTP/1.1\r\nHost: he");
    RawConnection body(Address);
    body.Write("POST /api/v1/Projects HTTP/1.1\r\n" + HostLine() + signature +
               "Content-Length: 100\r\n\r\n{\"name\": ");
    RawConnection silent(Address);
    // A hub socket, over which only the service speaks, is the hub's to keep.
    auto bob = SignIn("bob");
    int lost = 0;
    QObject::connect(bob->Hub(), &HubConnection::Reconnecting, [&] { ++lost; });
    EXPECT_TRUE(WaitUntil([&] { return header.Closed() && body.Closed() && silent.Closed(); }));
    WaitUntil([] { return false; }, 3 * Options.RequestStall);
    EXPECT_FALSE(waiting.Closed());
    EXPECT_EQ(waiting.Ask(summary), 200);
    EXPECT_EQ(Send("POST", "/api/v1/Projects", R"({"name": "Shared", "access": 1})").Status, 200);
    EXPECT_TRUE(WaitUntil([&] { return bob->SharedProjectList().size() == 1; }));
    EXPECT_EQ(lost, 0);
}

TEST_F(LocalServiceTest, AClientThatHasNotSignedInHasItsHeadersDueFromWhenItConnected)
{
    StopServer();
    Options.RequestStall = 1s;
    Options.HeaderDeadline = 1s;
    StartServer();
    const QByteArray summary = "GET /api/v1/Projects/Summary HTTP/1.1\r\n" + HostLine() + Signature() + "\r\n";
    // Each waits for most of the deadline, then sends its request steadily, every piece well within a stall, and
    // ends it after the deadline counted from its connection or its last answer: only one that has not signed in is
    // cut off for that.
    for (const bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn ? "signed in" : "not signed in");
        RawConnection late(Address);
        ASSERT_TRUE(late.Open());
        if (signedIn) {
            ASSERT_EQ(late.Ask(summary), 200);
        }
        WaitUntil([] { return false; }, 800ms);
        constexpr qsizetype PIECES = 4;
        const auto from = [&](qsizetype piece) { return piece * summary.size() / PIECES; };
        for (qsizetype piece = 0; piece < PIECES - 1; ++piece) {
            late.Write(summary.mid(from(piece), from(piece + 1) - from(piece)));
            WaitUntil([] { return false; }, 100ms);
        }
        EXPECT_EQ(late.Ask(summary.sliced(from(PIECES - 1))), signedIn ? 200 : 0);
    }

    // One that begins its next request before the answer to the last has it due from when the last was read: it
    // asks after about half the deadline and ends the next request over more than the other half, well within a
    // deadline counted from the first answer and past one counted from its connection, however late each step comes.
    const QByteArray location = "GET /v1 HTTP/1.1\r\n" + HostLine() + "\r\n";
    constexpr qsizetype PIECE = 6;
    RawConnection ahead(Address);
    ASSERT_TRUE(ahead.Open());
    WaitUntil([] { return false; }, 500ms);
    ASSERT_EQ(ahead.Ask(location + location.first(PIECE)), 200);
    qsizetype at = PIECE;
    for (; at + PIECE < location.size(); at += PIECE) {
        ahead.Write(location.mid(at, PIECE));
        WaitUntil([] { return false; }, 150ms);
    }
    EXPECT_EQ(ahead.Ask(location.sliced(at)), 200);
}

TEST_F(LocalServiceTest, AClientThatTricklesIsCutOffWhileASlowUploadGoesOn)
{
    StopServer();
    Options.RequestStall = 1s;
    Options.HeaderDeadline = 1500ms;
    Options.MinBodyRate = 200;
    Options.MaxConnections = 3;
    StartServer();
    const QByteArray location = "GET /v1 HTTP/1.1\r\n" + HostLine() + "\r\n";
    const QByteArray form = "grant_type=password&username=alice&password=alice-password";

    // Two clients that have not signed in send a byte every half stall, one of its request line and one of the body
    // of its sign-in, and so would hold their places for ever; with the upload they fill every place there is.
    RawConnection line(Address);
    RawConnection signIn(Address);
    signIn.Write("POST /api/Token HTTP/1.1\r\n" + HostLine() +
                 "Content-Type: application/x-www-form-urlencoded\r\n"
                 "Content-Length: " +
                 QByteArray::number(form.size()) + "\r\n\r\n");
    // An upload that has not been read counts as not signed in; it comes slowly, at 500 bytes a second, but steadily,
    // and takes twice as long as the headers may.
    const QByteArray document =
        QByteArray::fromStdString(Json{{"name", "Slow"}, {"desc", std::string(1500, 'x')}}.dump());
    RawConnection upload(Address);
    upload.Write(UploadHead(document.size()));
    constexpr qsizetype PIECE = 50;
    for (qsizetype at = 0; at < document.size(); at += PIECE) {
        upload.Write(document.mid(at, PIECE));
        if (const qsizetype step = at / PIECE; step % 5 == 0) {
            if (!line.Closed())
                line.Write(location.mid(step / 5, 1));
            if (!signIn.Closed())
                signIn.Write(form.mid(step / 5, 1));
        }
        WaitUntil([] { return false; }, 100ms);
    }
    EXPECT_EQ(upload.Ask({}), 200);
    EXPECT_TRUE(line.Closed());
    EXPECT_TRUE(signIn.Closed());
    EXPECT_EQ(RawConnection(Address).Ask(location), 200);
    EXPECT_EQ(Server->Projects().VisibleProjects("alice").size(), 1u);
}

TEST_F(LocalServiceTest, AnUploadMayComeSlowlyInChunksOrBehindAnotherRequest)
{
    StopServer();
    Options.RequestStall = 1s;
    Options.HeaderDeadline = 1s;
    Options.MinBodyRate = 200;
    StartServer();
    const QByteArray document =
        QByteArray::fromStdString(Json{{"name", "Slow"}, {"desc", std::string(1000, 'x')}}.dump());
    const QByteArray small = R"({"name": "Quick"})";
    constexpr qsizetype PIECE = 50;
    // Each with its length, then the last of none.
    QByteArrayList chunked{"POST /api/v1/Projects HTTP/1.1\r\n" + HostLine() + Signature() +
                           "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"};
    // Sent right behind the body of another request, as a client that does not wait for answers may.
    QByteArrayList behind{UploadHead(small.size()) + small + UploadHead(document.size())};
    for (qsizetype at = 0; at < document.size(); at += PIECE) {
        const QByteArray piece = document.mid(at, PIECE);
        chunked.append(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
        behind.append(piece);
    }
    chunked.append("0\r\n\r\n");

    std::size_t stored = 0;
    for (const auto& [form, pieces, uploads] :
         {std::tuple{"chunked", chunked, 1u}, std::tuple{"behind another", behind, 2u}}) {
        RawConnection connection(Address);
        for (const QByteArray& piece : pieces) {
            connection.Write(piece);
            WaitUntil([] { return false; }, 100ms);
        }
        stored += uploads;
        EXPECT_TRUE(WaitUntil([&] { return Server->Projects().VisibleProjects("alice").size() == stored; })) << form;
        EXPECT_FALSE(connection.Closed()) << form;
    }
}

TEST_F(LocalServiceTest, AnUploadIsNotCutOffWhileTheServiceIsBusyWithAnother)
{
    StopServer();
    Options.RequestStall = 1s;
    Options.HeaderDeadline = 1s;
    StartServer();
    // The service works on one request for three stalls, while an upload goes on coming without being read.
    QObject::connect(Server.get(), &local_service::LocalService::RequestReceived,
                     [](const QByteArray&, const QString& target, const auto&, const QByteArray&) {
                         if (target.endsWith("Summary"))
                             std::this_thread::sleep_for(3s);
                     });
    const QByteArray document =
        QByteArray::fromStdString(Json{{"name", "Steady"}, {"desc", std::string(4000, 'x')}}.dump());
    const QByteArray head = UploadHead(document.size());
    const quint16 port = static_cast<quint16>(Address.port());
    std::atomic<bool> started = false;
    std::atomic<int> status = -1;
    std::unique_ptr<QThread> client(QThread::create([&] {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(5000))
            return void(status = 0);
        socket.write(head);
        socket.waitForBytesWritten(1000);
        started = true;
        // 100 bytes every 100 ms for about four seconds.
        for (qsizetype at = 0; at < document.size(); at += 100) {
            socket.write(document.mid(at, 100));
            socket.waitForBytesWritten(1000);
            std::this_thread::sleep_for(100ms);
        }
        QByteArray answer;
        while (answer.size() < 12 && socket.waitForReadyRead(5000))
            answer += socket.readAll();
        status = answer.size() >= 12 ? answer.mid(9, 3).toInt() : 0;
    }));
    client->start();
    ASSERT_TRUE(WaitUntil([&] { return started.load(); }));
    WaitUntil([] { return false; }, 200ms);
    EXPECT_EQ(Send("GET", "/api/v1/Projects/Summary").Status, 200);
    EXPECT_TRUE(WaitUntil([&] { return status != -1; }));
    client->wait();
    EXPECT_EQ(status, 200);
}

TEST_F(LocalServiceTest, AConnectionKeptOpenMaySendAsMuchAsItLikesARequestAtATime)
{
    // What a connection may send bounds one request: a client that keeps its connection open for request after request
    // is not cut off once they add up to more.
    StopServer();
    Options.MaxBody = 64 << 10;
    StartServer();
    const QByteArray body(60 << 10, 'x');
    const QByteArray request =
        "POST /api/v1/Projects HTTP/1.1\r\n" + HostLine() + "Authorization: " + alice->Policy().Token->Authorization() +
        "\r\nX-API-KEY: " + QByteArray::fromStdString(*alice->Policy().ApiKey) +
        "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    RawConnection kept(Address);
    ASSERT_TRUE(kept.Open());
    for (int index = 0; index < 24; ++index)
        ASSERT_EQ(kept.Ask(request), 400) << index;
}

TEST_F(LocalServiceTest, BodiesAreBoundedBeforeAndAfterInflating)
{
    StopServer();
    Options.MaxBody = 64 << 10;
    Options.MaxInflatedBody = 256 << 10;
    StartServer();

    const std::string bomb = Deflate(std::string(1 << 20, ' ') + "{}", DeflateFrame::Gzip);
    EXPECT_EQ(Send("POST", "/api/v1/Projects", QByteArray(bomb.data(), static_cast<qsizetype>(bomb.size())),
                   {{"Content-Encoding", "gzip"}, {"Content-Type", "application/json"}})
                  .Status,
              400);
    // Too much to take in at all: the connection is cut, or refused with 413.
    const int status = Send("POST", "/api/v1/Projects", QByteArray(1 << 20, 'x')).Status;
    EXPECT_TRUE(status == 0 || status == 413) << status;
    EXPECT_EQ(Send("GET", "/api/v1/Projects/Summary").Status, 200);
}

TEST_F(LocalServiceTest, OnlyACallWithAGoodTokenHasItsBodyInflated)
{
    // What anybody sends compressed would otherwise be inflated before the service knew who sent it, up to hundreds
    // of megabytes a request, while every other call waited.
    const std::string form = Deflate("grant_type=password&username=alice&password=alice-password", DeflateFrame::Gzip);
    const QByteArray packed(form.data(), static_cast<qsizetype>(form.size()));
    const QList<QPair<QByteArray, QByteArray>> gzip{{"Content-Encoding", "gzip"}};
    Take();
    EXPECT_EQ(Send("GET", "/v1", packed, gzip, false).Status, 200);
    EXPECT_EQ(Send("POST", "/api/Token", packed, gzip, false).Status, 400);
    EXPECT_EQ(Send("POST", "/api/v1/ZVRO/1", packed, gzip, false).Status, 401);
    for (const Request& request : Take())
        EXPECT_EQ(request.Body, packed) << request.Line().toStdString();

    // A signed-in user's save and remote run are read as they were meant.
    const std::string document = Deflate(R"({"name": "Packed"})", DeflateFrame::Gzip);
    const Answer saved =
        Send("POST", "/api/v1/Projects", QByteArray(document.data(), static_cast<qsizetype>(document.size())), gzip);
    ASSERT_EQ(saved.Status, 200);
    const int id = Json::parse(saved.Body.toStdString()).value("id", 0);
    const std::string input = Deflate(R"({"seed": 7})", DeflateFrame::Gzip);
    const Answer started = Send("POST", QStringLiteral("/api/v1/ZVRO/%1").arg(id),
                                QByteArray(input.data(), static_cast<qsizetype>(input.size())), gzip);
    ASSERT_EQ(started.Status, 200);
    const Answer results = Send("GET", "/api/v1/ZVRO/" + QString::fromLatin1(started.Body) + "/Results");
    EXPECT_EQ(Json::parse(results.Body.toStdString())["input"], Json::parse(R"({"seed": 7})"));
}

TEST_F(LocalServiceTest, ABodyOfManyTinyValuesIsRefusedBeforeItsTreeIsBuilt)
{
    // Each empty list takes some 64 bytes as a tree, twenty times its text: a save of a few kilobytes compressed
    // would take gigabytes once read.
    StopServer();
    Options.MaxDocumentTree = 1 << 20;
    StartServer();
    const auto packed = [](const std::string& text) {
        const std::string deflated = Deflate(text, DeflateFrame::Gzip);
        return QByteArray(deflated.data(), static_cast<qsizetype>(deflated.size()));
    };
    std::string lists = R"({"name":"Lists","a":[[])";
    for (int index = 1; index < 50'000; ++index)
        lists += ",[]";
    lists += "]}";
    const QList<QPair<QByteArray, QByteArray>> gzip{{"Content-Encoding", "gzip"}};
    const Answer refused = Send("POST", "/api/v1/Projects", packed(lists), gzip);
    EXPECT_EQ(refused.Status, 413);
    EXPECT_EQ(Json::parse(refused.Body.toStdString())["message"],
              "The body holds more values than the service reads at once.");
    EXPECT_EQ(Send("PUT", "/api/v1/Projects", packed("[" + lists + "]"), gzip).Status, 413);

    // A project of as much text in fewer values is read, and one whose export could not be imported again is not
    // exported.
    const Json project{{"name", "Texts"}, {"desc", std::string(150'000, 'x')}};
    const Answer saved = Send("POST", "/api/v1/Projects", packed(project.dump()), gzip);
    ASSERT_EQ(saved.Status, 200);
    const int id = Json::parse(saved.Body.toStdString())["id"];
    const Answer exported = Send("GET", QStringLiteral("/api/v1/Projects/Export/%1").arg(id));
    ASSERT_EQ(exported.Status, 200);
    EXPECT_EQ(Send("POST", "/api/v1/Projects/Import", exported.Body).Status, 200);
    Json many = Json::array();
    for (int index = 0; index < 20'000; ++index)
        many.push_back(index);
    const auto saveNumbers = [&] {
        const Answer answer =
            Send("POST", "/api/v1/Projects", QByteArray::fromStdString(Json{{"name", "Numbers"}, {"a", many}}.dump()));
        return answer.Status == 200 ? Json::parse(answer.Body.toStdString()).value("id", 0) : 0;
    };
    const int numbers = saveNumbers();
    const int moreNumbers = saveNumbers();
    ASSERT_NE(moreNumbers, 0);
    EXPECT_EQ(Send("GET", QStringLiteral("/api/v1/Projects/Export/%1,%2").arg(numbers).arg(id)).Status, 200);
    EXPECT_EQ(Send("GET", QStringLiteral("/api/v1/Projects/Export/%1,%2").arg(numbers).arg(moreNumbers)).Status, 400);
}

TEST_F(LocalServiceTest, WhatOneUsersRemoteRunsKeepIsBounded)
{
    // They are kept, input and all, until they are cancelled or the sign-in that started them ends.
    StopServer();
    Options.MaxBody = 64 << 10;
    StartServer();
    const int project = Json::parse(Send("POST", "/api/v1/Projects", R"({"name": "Runs"})").Body.toStdString())["id"];
    const QString start = QStringLiteral("/api/v1/ZVRO/%1").arg(project);
    const QByteArray large = QByteArray::fromStdString(Json{{"note", std::string(40 << 10, 'x')}}.dump());
    const Answer first = Send("POST", start, large);
    ASSERT_EQ(first.Status, 200);
    EXPECT_EQ(Send("POST", start, large).Status, 413);
    const std::string packed = Deflate(large.toStdString(), DeflateFrame::Gzip);
    EXPECT_EQ(Send("POST", start, QByteArray(packed.data(), static_cast<qsizetype>(packed.size())),
                   {{"Content-Encoding", "gzip"}})
                  .Status,
              400);
    for (int run = 1; run < 16; ++run)
        ASSERT_EQ(Send("POST", start, "{}").Status, 200) << run;
    EXPECT_EQ(Send("POST", start, "{}").Status, 429);

    // Another user's runs are their own.
    Server->Projects().UpdateProject([&] {
        auto row = Server->Projects().FindProject(project).value();
        row.Share = local_service::Access::Read;
        return row;
    }());
    auto bob = SignIn("bob", false);
    EXPECT_EQ(Send("POST", start, large,
                   {{"Authorization", bob->Policy().Token->Authorization()},
                    {"X-API-KEY", QByteArray::fromStdString(*bob->Policy().ApiKey)}},
                   false)
                  .Status,
              200);
    // A cancelled run makes room.
    EXPECT_EQ(Send("PUT", "/api/v1/ZVRO/" + QString::fromLatin1(first.Body) + "/Cancel").Status, 200);
    EXPECT_EQ(Send("POST", start, large).Status, 200);
}

} // namespace
} // namespace quorvik::service::testing
