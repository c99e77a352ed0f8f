#include "service_fixture.h"

#include "models/document/assets/agent_model.h"
#include "models/document/project.h"
#include "service/hub_connection.h"

#include <nlohmann/json.hpp>

namespace quorvik::service::testing {
namespace {

using SignInTest = ServiceTest;

TEST_F(SignInTest, SignsInAndLoadsTheCataloguesInOrder)
{
    // A typed address with stray slashes still finds the location at "/v1".
    auto service = std::make_unique<QVKService>(Address.toString().toStdString() + "//", std::nullopt);
    Await(service->Initialization());
    ASSERT_TRUE(Await(service->LoginAsync("alice", PasswordOf("alice"))));
    ASSERT_TRUE(WaitUntil([&] { return service->IconListLoadingState() == "Completed"; }));

    std::vector<QString> lines;
    std::vector<Request> requests = Take();
    for (const Request& request : requests)
        if (!request.Target.contains("/ImageDatas/Icons/"))
            lines.push_back(request.Line());
    const std::vector<QString> expected{"GET /v1",
                                        "POST /api/Token",
                                        "GET /api/v1/AgentModels",
                                        "GET /api/v1/ImageDatas",
                                        "GET /api/v1/Projects/Summary",
                                        "GET /api/v1/Projects",
                                        "GET /api/signalr/negotiate",
                                        "GET /api/signalr/start"};
    EXPECT_EQ(lines, expected);

    const Request& login = requests[1];
    EXPECT_EQ(login.Body, "grant_type=password&username=alice&password=alice-password");
    for (const auto& [name, value] : login.Headers)
        EXPECT_FALSE(name.toLower().startsWith("x-")) << name.toStdString();
    const Request& models = requests[2];
    EXPECT_EQ(models.Target, "/api/v1/AgentModels?lang=" + service->Language());
    EXPECT_EQ(models.Header("X-QuorvikSDK"), QVKService::SDK_VERSION);
    EXPECT_TRUE(models.Header("Authorization").startsWith("bearer "));

    EXPECT_TRUE(service->IsLoggedIn());
    EXPECT_EQ(service->LoginUserName(), "alice");
    EXPECT_EQ(service->ConnectionState(), "Connected");
    EXPECT_EQ(models::AgentModel::LoadingState(), "Completed");
    EXPECT_EQ(models::AgentModel::Items().size(), 2u);
    EXPECT_TRUE(service->ZVRO && service->ReactorService);
}

TEST_F(SignInTest, AWrongPasswordLeavesTheUserSignedOut)
{
    auto service = Connect();
    EXPECT_FALSE(Await(service->LoginAsync("alice", "not the password")));
    EXPECT_FALSE(service->IsLoggedIn());
    ASSERT_TRUE(service->LastError());
    EXPECT_TRUE(service->LastError()->LastMessage().starts_with("Authentication failed ("));
    EXPECT_FALSE(service->LoginUserName());
}

TEST_F(SignInTest, APasswordWithFormCharactersIsSentIntact)
{
    // Form characters, and a leading byte-order mark, which is a character of the password like any other.
    for (const std::string& password : {std::string("a+b&c=d %"), std::string("\xEF\xBB\xBFsecret")}) {
        Server->Projects().AddUser("carol", password);
        auto service = Connect();
        EXPECT_TRUE(Await(service->LoginAsync("carol", password))) << password;
        EXPECT_EQ(service->LoginUserName(), "carol");
    }
}

TEST_F(SignInTest, ASecondLoginWhileSignedInSendsNothing)
{
    auto service = SignIn("alice");
    Take();
    EXPECT_FALSE(Await(service->LoginAsync("bob", PasswordOf("bob"))));
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(service->LoginUserName(), "alice");
}

TEST_F(SignInTest, NothingButTheLoginIsSentBeforeSigningIn)
{
    auto service = Connect();
    Take();
    EXPECT_THROW(Await(service->RequestAsync(RequestType::GET, QStringLiteral("/Projects"), std::nullopt)), Error);
    EXPECT_TRUE(Take().empty());
}

TEST_F(SignInTest, AnExpiredTokenIsRenewedWithThePassword)
{
    // A password with a quote and a backslash still makes a valid body.
    const std::string password = "say \"hi\" \\ there";
    Server->Projects().AddUser("alice", password);
    auto service = Connect();
    ASSERT_TRUE(Await(service->LoginAsync("alice", password)));
    const Ref<models::Project> project = MakeRef<models::Project>(std::string("Line"));
    service->SetIconList(project);
    ASSERT_TRUE(Await(service->UpdateAsync(project, false)));

    // The hub's socket ends with the token, and comes back with the renewed one.
    AdvanceClock(std::chrono::hours(9));
    EXPECT_TRUE(WaitUntil([&] { return service->Hub()->CurrentState() != HubConnection::State::Connected; }));
    project->SetDesc(std::string("edited"));
    EXPECT_FALSE(Await(service->UpdateAsync(project, false)));
    ASSERT_TRUE(service->LastError());
    EXPECT_EQ(service->LastError()->LastCode(), 401);

    EXPECT_FALSE(Await(service->RefreshAuthAsync("wrong")));
    EXPECT_EQ(service->LastError()->Messages().back(), "Authentication failed");
    EXPECT_TRUE(service->IsLoggedIn());

    ASSERT_TRUE(Await(service->RefreshAuthAsync(password)));
    const std::vector<Request> refresh = Take("/Default");
    ASSERT_EQ(refresh.size(), 2u);
    EXPECT_EQ(refresh.back().Body, R"({"username":"alice","password":"say \"hi\" \\ there","guid":""})");
    EXPECT_TRUE(Await(service->UpdateAsync(project, false)));
    // A start tried before the renewal was refused, and the next comes 30 to 50 s later.
    EXPECT_TRUE(WaitUntil([&] { return service->Hub()->CurrentState() == HubConnection::State::Connected; }, 60s));

    // The hub starts again with the renewed token, not with the expired one it began with.
    StopServer();
    StartServer();
    Take();
    EXPECT_TRUE(WaitUntil([&] { return !Take("/start").empty(); }));
    EXPECT_TRUE(WaitUntil([&] { return service->ConnectionState() == "Connected"; }));
}

TEST_F(SignInTest, ALargeSaveWithAnExpiredTokenIsAnsweredWith401)
{
    auto service = SignIn("alice");
    const Ref<models::Project> project = MakeRef<models::Project>(std::string("Line"));
    service->SetIconList(project);
    AdvanceClock(std::chrono::hours(9));
    // Letters that gzip cannot shrink much, so that the body stays far larger than a small one once compressed.
    std::string description(2'000'000, 'a');
    std::uint32_t state = 1;
    for (char& letter : description) {
        state = state * 1664525u + 1013904223u;
        letter = static_cast<char>('a' + (state >> 24) % 26);
    }
    project->SetDesc(description);

    // The service refuses it before reading the body, and the client still reads the refusal: the window then asks
    // for the password again.
    EXPECT_FALSE(Await(service->UpdateAsync(project, false)));
    ASSERT_TRUE(service->LastError());
    EXPECT_EQ(service->LastError()->LastCode(), 401) << service->LastError()->LastMessage();
}

TEST_F(SignInTest, ALaunchCredentialSignsInOnce)
{
    const std::string credential = Server->CreateLaunchCredential("bob");
    auto launched = std::make_unique<QVKService>(Address.toString().toStdString(), credential);
    Await(launched->Initialization());
    EXPECT_TRUE(launched->IsLoggedIn());
    EXPECT_EQ(launched->LoginUserName(), "bob");
    EXPECT_EQ(launched->Policy().AuthUUID, credential);
    EXPECT_EQ(launched->ConnectionState(), "Connected");
    const std::vector<Request> location = Take("/v1");
    ASSERT_FALSE(location.empty());
    EXPECT_EQ(location.front().Header("X-UUID"), QByteArray::fromStdString(credential));

    // Used up: the credential itself is then no token the service knows, and the start-up fails at the hub.
    auto again = std::make_unique<QVKService>(Address.toString().toStdString(), credential);
    EXPECT_THROW(Await(again->Initialization()), std::exception);
    EXPECT_FALSE(again->Policy().Token->UserName);
}

TEST_F(SignInTest, AServiceNameIsLookedUpAtTheLocationServer)
{
    const QUrl saved = QVKService::DefaultLocationUri();
    QVKService::SetDefaultLocationUri(QUrl(Address.toString() + "/location"));
    QVKService service(std::string("plant-7"), std::nullopt);
    Await(service.Initialization());
    QVKService::SetDefaultLocationUri(saved);
    const std::vector<Request> location = Take("/location");
    ASSERT_EQ(location.size(), 1u);
    EXPECT_EQ(location[0].Header("X-Service"), "plant-7");
    EXPECT_EQ(service.Policy().WebApiUri.toString(), Address.toString() + "/api/");
    EXPECT_TRUE(Await(service.LoginAsync("alice", PasswordOf("alice"))));
}

TEST_F(SignInTest, BadLaunchParametersFailTheInitialisation)
{
    struct Case
    {
        OptionalText service;
        OptionalText feature;
        std::string message;
    };
    const std::vector<Case> cases{
        {"http://", std::nullopt, "Invalid server uri format."},
        {"internal", std::nullopt, "feature"},
        {Address.toString().toStdString(), std::string("abc\r\nX-Other: 1"), "control character"},
    };
    for (const Case& test : cases) {
        QVKService service(test.service, test.feature);
        try {
            Await(service.Initialization());
            ADD_FAILURE() << "no error for " << test.service.value_or("");
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(test.message), std::string::npos) << error.what();
        }
        // Every wait raises it again.
        EXPECT_THROW(Await(service.Initialization()), std::exception);
    }
}

TEST_F(SignInTest, InternalLaunchesReadTheAddressFromTheFeature)
{
    QVKService service(std::string("internal"), Address.toString().toStdString() + ",more");
    Await(service.Initialization());
    const std::vector<Request> location = Take("/v1");
    ASSERT_EQ(location.size(), 1u);
    EXPECT_TRUE(location.front().Header("X-UUID").isEmpty());
    EXPECT_FALSE(service.IsLoggedIn());
    EXPECT_EQ(service.Policy().WebApiUri.toString(), Address.toString() + "/api/");
}

TEST_F(SignInTest, LogOffForgetsTheUserAndStopsTheHubForGood)
{
    auto service = SignIn("alice");
    const Ref<models::Project> project = MakeRef<models::Project>(std::string("Line"));
    service->SetIconList(project);
    ASSERT_TRUE(Await(service->UpdateAsync(project, false)));
    ASSERT_EQ(service->MyProjectList().size(), 1u);

    LogOff(*service);
    EXPECT_FALSE(service->IsLoggedIn());
    EXPECT_TRUE(service->MyProjectList().empty());
    EXPECT_EQ(service->ProjectSummary().MyProjects, 0);
    EXPECT_TRUE(service->IconList()->empty());
    EXPECT_FALSE(service->IconListLoadingState());
    EXPECT_FALSE(service->ZVRO);
    EXPECT_EQ(service->ConnectionState(), "Disconnected");
    Take();
    // No restart follows, however long one waits for it.
    WaitUntil([] { return false; }, 300ms);
    EXPECT_TRUE(Take("negotiate").empty());
    EXPECT_EQ(service->ConnectionState(), "Disconnected");
    service->Logoff();
}

TEST_F(SignInTest, ALogOffWhileSigningInEndsTheSignIn)
{
    // The hub's state at which the log-off comes; none: while the catalogues load. A start that went through still
    // ends no sign-in as a success after its log-off.
    for (const char* hubState : {static_cast<const char*>(nullptr), "Connecting", "Connected"}) {
        SCOPED_TRACE(hubState ? hubState : "while the catalogues load");
        auto service = Connect();
        QMetaObject::Connection startingHub;
        if (hubState)
            startingHub = QObject::connect(service.get(), &QVKService::ConnectionStateChanged, [&] {
                if (service->ConnectionState() == hubState)
                    service->Logoff();
            });
        QCoro::Task<bool> login = service->LoginAsync("alice", PasswordOf("alice"));
        if (!hubState) {
            // The token is in, the catalogues are still on their way.
            ASSERT_TRUE(WaitUntil([&] { return service->IsLoggedIn(); }));
            LogOff(*service);
        }
        EXPECT_FALSE(Await(std::move(login)));
        QObject::disconnect(startingHub);
        AwaitHubFarewells();
        EXPECT_FALSE(service->IsLoggedIn());
        ASSERT_TRUE(service->LastError());
        EXPECT_EQ(service->LastError()->Messages().back(), "Unauthorized");
        EXPECT_FALSE(service->ZVRO);
        EXPECT_FALSE(service->ReactorService);
        WaitUntil([] { return false; }, 300ms);
        EXPECT_EQ(service->ConnectionState(), "Disconnected");
    }
}

/// A sign-in that fails at its last step, the hub, leaves the service as a log-off does: nothing that it loaded is
/// left for the next user.
TEST_F(SignInTest, ASignInThatFailsAtTheHubKeepsNothingItLoaded)
{
    auto elsewhere = SignIn("alice", false);
    const Ref<models::Project> project = MakeRef<models::Project>(std::string("Line"));
    elsewhere->SetIconList(project);
    ASSERT_TRUE(Await(elsewhere->UpdateAsync(project, false)));
    auto service = Connect();
    // As the server takes the request for the rows, the token turns into one that the hub then refuses.
    const QMetaObject::Connection spoiling = QObject::connect(
        Server.get(), &local_service::LocalService::RequestReceived, [&](const QByteArray&, const QString& target) {
            if (target == "/api/v1/Projects")
                service->Policy().Token->Access_token = "spoilt";
        });
    EXPECT_FALSE(Await(service->LoginAsync("alice", PasswordOf("alice"))));
    QObject::disconnect(spoiling);
    EXPECT_FALSE(service->IsLoggedIn());
    ASSERT_TRUE(service->LastError());
    EXPECT_NE(service->LastError()->Messages().back(), "Unauthorized");
    EXPECT_TRUE(service->MyProjectList().empty());
    EXPECT_FALSE(service->ProjectSummary().Initialized);
    EXPECT_EQ(service->ProjectSummary().MyProjects, 0);
    EXPECT_TRUE(service->IconList()->empty());
    EXPECT_FALSE(service->IconListLoadingState());
    EXPECT_FALSE(service->ZVRO);
    EXPECT_FALSE(service->ReactorService);
    EXPECT_EQ(service->ConnectionState(), "Disconnected");

    // The next sign-in reads the catalogue afresh, not beside rows left over.
    ASSERT_TRUE(Await(service->LoginAsync("alice", PasswordOf("alice"))));
    EXPECT_EQ(service->MyProjectList().size(), 1u);
    WaitUntil([&] { return service->IconListLoadingState() != "Loading"; });
    LogOff(*service);
}

/// A login answered after another sign-in has set its token is a login made while signed in: whatever its answer, it
/// leaves that sign-in alone and sends nothing under its token.
TEST_F(SignInTest, ALoginAnsweredAfterAnotherSignInLeavesItAlone)
{
    auto bobElsewhere = SignIn("bob", false);
    for (const bool rightPassword : {false, true}) {
        SCOPED_TRACE(rightPassword ? "the right password" : "a wrong password");
        auto service = Connect(false);
        const QMetaObject::Connection meanwhile = QObject::connect(
            Server.get(), &local_service::LocalService::RequestReceived, [&](const QByteArray&, const QString& target) {
                if (target.endsWith("/Token") && !service->IsLoggedIn())
                    service->Policy().Token = bobElsewhere->Policy().Token;
            });
        Take();
        EXPECT_FALSE(Await(service->LoginAsync("alice", rightPassword ? PasswordOf("alice") : "not the password")));
        QObject::disconnect(meanwhile);
        EXPECT_EQ(service->LoginUserName(), "bob");
        EXPECT_EQ(service->Policy().Token->Access_token, bobElsewhere->Policy().Token->Access_token);
        EXPECT_FALSE(service->LastError());
        EXPECT_FALSE(service->ZVRO);
        WaitUntil([] { return false; }, 100ms);
        const std::vector<Request> sent = Take();
        EXPECT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent.at(0).Line(), "POST /api/Token");
    }
}

TEST_F(SignInTest, WhatComesOfASignInMeanwhileSignedInLeavesItAlone)
{
    // Tokens the server knows, for alice and for bob.
    auto aliceElsewhere = SignIn("alice", false);
    auto bobElsewhere = SignIn("bob", false);
    for (const bool loggedOff : {false, true}) {
        SCOPED_TRACE(loggedOff ? "alice logged off and bob signed in" : "alice's token renewed");
        auto service = Connect(false);
        // As the server takes the sign-in's request for the icons, and before it answers.
        bool asked = false;
        const QMetaObject::Connection meanwhile = QObject::connect(
            Server.get(), &local_service::LocalService::RequestReceived, [&](const QByteArray&, const QString& target) {
                if (asked || !target.endsWith("/ImageDatas"))
                    return;
                asked = true;
                if (loggedOff)
                    service->Logoff();
                service->Policy().Token = (loggedOff ? bobElsewhere : aliceElsewhere)->Policy().Token;
            });
        EXPECT_EQ(Await(service->LoginAsync("alice", PasswordOf("alice"))), !loggedOff);
        QObject::disconnect(meanwhile);
        ASSERT_TRUE(asked);
        // Nor does the sign-in ended by the log-off tell bob of its end.
        EXPECT_FALSE(service->LastError());
        EXPECT_TRUE(service->IsLoggedIn());
        EXPECT_EQ(service->LoginUserName(), loggedOff ? "bob" : "alice");
        // What is asked now is answered to the user signed in.
        EXPECT_TRUE(Await(service->RefreshProjectListAsync()));
        WaitUntil([&] { return service->IconListLoadingState() != "Loading"; });
    }
}

TEST_F(SignInTest, ARefreshAnsweredAfterLogOffSignsNobodyIn)
{
    auto service = SignIn("alice");
    QCoro::Task<bool> refresh = service->RefreshAuthAsync(PasswordOf("alice"));
    LogOff(*service);
    EXPECT_FALSE(Await(std::move(refresh)));
    EXPECT_FALSE(service->IsLoggedIn());
    EXPECT_FALSE(service->LoginUserName());
    ASSERT_TRUE(service->LastError());
    EXPECT_EQ(service->LastError()->Messages().back(), "Unauthorized");
}

/// The token record that the server answers a sign-in with.
QByteArray tokenAnswer(const std::string& accessToken, const std::string& user)
{
    return QByteArray::fromStdString(
        Json{{"access_token", accessToken}, {"token_type", "bearer"}, {"userName", user}}.dump());
}

/// Renewals of one sign-in may overlap, as when the password is sent twice, and their answers come in either order:
/// the answer to the latest is the one that counts, and the earlier one's, good or bad, tells nobody anything. Its
/// caller hears what the latest renewal came to, once that is known, and is told of no failure while the user stays
/// renewed.
TEST_F(SignInTest, OnlyTheAnswerToTheLatestOfOverlappingRenewalsCounts)
{
    struct Case
    {
        const char* Name;
        bool LatestFirst;
        int EarlierStatus;
        int LatestStatus;
    };
    for (const Case& test : {Case{"the latest answered first, the earlier refused", true, 401, 200},
                             Case{"the earlier answered first", false, 200, 200},
                             Case{"the earlier answered first, the latest refused", false, 200, 401}}) {
        SCOPED_TRACE(test.Name);
        auto service = SignIn("alice", false);
        Held held;
        ASSERT_TRUE(held.server.listen(QHostAddress::LocalHost));
        const std::string before = *service->Policy().Token->Access_token;
        const QUrl webApi = service->Policy().WebApiUri;
        service->Policy().WebApiUri = held.WebApiUri();
        QCoro::Task<bool> earlier = service->RefreshAuthAsync(PasswordOf("alice"));
        QTcpSocket* earlierAsked = held.Take();
        QCoro::Task<bool> latest = service->RefreshAuthAsync(PasswordOf("alice"));
        QTcpSocket* latestAsked = held.Take();
        service->Policy().WebApiUri = webApi;
        ASSERT_TRUE(earlierAsked && latestAsked);
        const auto answer = [](QTcpSocket& asked, int status, const char* token) {
            Held::Answer(asked, status, status == 200 ? tokenAnswer(token, "alice") : R"({"message":"expired"})");
        };

        const bool renewed = test.LatestStatus == 200;
        if (test.LatestFirst) {
            answer(*latestAsked, test.LatestStatus, "latest");
            EXPECT_EQ(Await(std::move(latest)), renewed);
            answer(*earlierAsked, test.EarlierStatus, "earlier");
        } else {
            answer(*earlierAsked, test.EarlierStatus, "earlier");
            // The earlier caller waits for the latest renewal, which is still unanswered.
            EXPECT_FALSE(WaitUntil([&] { return earlier.isReady(); }, std::chrono::milliseconds(200)));
            answer(*latestAsked, test.LatestStatus, "latest");
            EXPECT_EQ(Await(std::move(latest)), renewed);
        }
        EXPECT_EQ(Await(std::move(earlier)), renewed);
        EXPECT_TRUE(service->IsLoggedIn());
        EXPECT_EQ(service->Policy().Token->Access_token, renewed ? "latest" : before);
        EXPECT_EQ(service->LastError().has_value(), !renewed);
    }
}

/// A login or a renewal answered once its service has gone, as a later launch replaces it, ends without touching it.
TEST_F(SignInTest, ALoginOrRenewalAnsweredAfterItsServiceWentEndsQuietly)
{
    for (const bool renewal : {false, true}) {
        SCOPED_TRACE(renewal ? "a renewal" : "a login");
        auto service = renewal ? SignIn("alice", false) : Connect(false);
        Held held;
        ASSERT_TRUE(held.server.listen(QHostAddress::LocalHost));
        service->Policy().WebApiUri = held.WebApiUri();
        QCoro::Task<bool> asking = renewal ? service->RefreshAuthAsync(PasswordOf("alice"))
                                           : service->LoginAsync("alice", PasswordOf("alice"));
        QTcpSocket* asked = held.Take();
        ASSERT_TRUE(asked);
        service.reset();
        Held::Answer(*asked, 200, tokenAnswer("late", "alice"));
        EXPECT_FALSE(Await(std::move(asking)));
    }
}

/// A login answered only after another user has signed in and out belongs to a sign-in that nobody waits for any
/// more: it signs nobody in, although its token would serve.
TEST_F(SignInTest, ALoginAnsweredAfterAnotherUserCameAndWentSignsNobodyIn)
{
    auto aliceElsewhere = SignIn("alice", false);
    auto service = Connect(false);
    Held held;
    ASSERT_TRUE(held.server.listen(QHostAddress::LocalHost));
    const QUrl webApi = service->Policy().WebApiUri;
    service->Policy().WebApiUri = held.WebApiUri();
    QCoro::Task<bool> alices = service->LoginAsync("alice", PasswordOf("alice"));
    QTcpSocket* asked = held.Take();
    service->Policy().WebApiUri = webApi;
    ASSERT_TRUE(asked);

    ASSERT_TRUE(Await(service->LoginAsync("bob", PasswordOf("bob"))));
    service->Logoff();
    const std::string late = *aliceElsewhere->Policy().Token->Access_token;
    Held::Answer(*asked, 200, tokenAnswer(late, "alice"));
    EXPECT_FALSE(Await(std::move(alices)));
    EXPECT_FALSE(service->IsLoggedIn());
    EXPECT_FALSE(service->LastError());
}

/// A login or a renewal whose request fails once another user has signed in tells that user nothing: the failure is
/// of one who is gone, or who never came in.
TEST_F(SignInTest, ALoginOrRenewalThatFailsAfterAnotherSignsInLeavesTheirLastErrorAlone)
{
    for (const bool renewal : {false, true}) {
        SCOPED_TRACE(renewal ? "alice's renewal, alice logged off" : "alice's login");
        auto service = renewal ? SignIn("alice", false) : Connect(false);
        Silent silent;
        ASSERT_TRUE(silent.server.listen(QHostAddress::LocalHost));
        const QUrl webApi = service->Policy().WebApiUri;
        service->Policy().WebApiUri = QUrl(QStringLiteral("http://127.0.0.1:%1/api/").arg(silent.server.serverPort()));
        QCoro::Task<bool> alices = renewal ? service->RefreshAuthAsync(PasswordOf("alice"))
                                           : service->LoginAsync("alice", PasswordOf("alice"));
        service->Policy().WebApiUri = webApi;
        ASSERT_TRUE(WaitUntil([&] { return silent.server.hasPendingConnections(); }));
        if (renewal)
            LogOff(*service);
        ASSERT_TRUE(Await(service->LoginAsync("bob", PasswordOf("bob"))));
        ASSERT_FALSE(service->LastError());

        silent.BreakOff();
        EXPECT_FALSE(Await(std::move(alices)));
        EXPECT_FALSE(service->LastError());
        EXPECT_EQ(service->LoginUserName(), "bob");
    }
}

} // namespace
} // namespace quorvik::service::testing
