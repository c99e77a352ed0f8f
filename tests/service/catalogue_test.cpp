#include "failing_allocation.h"
#include "service_fixture.h"

#include "models/document/project.h"

#include <QBuffer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

namespace quorvik::service::testing {
namespace {

class CatalogueTest : public ServiceTest
{
protected:
    /// A refresh whose first request went to `silent` and waits there; the requests after it go to the service.
    static QCoro::Task<bool> RefreshWaiting(QVKService& service, Silent& silent)
    {
        EXPECT_TRUE(silent.server.listen(QHostAddress::LocalHost));
        const QUrl webApi = service.Policy().WebApiUri;
        service.Policy().WebApiUri = QUrl(QStringLiteral("http://127.0.0.1:%1/api/").arg(silent.server.serverPort()));
        QCoro::Task<bool> refresh = service.RefreshProjectListAsync();
        service.Policy().WebApiUri = webApi;
        EXPECT_TRUE(WaitUntil([&] { return silent.server.hasPendingConnections(); }));
        return refresh;
    }

    Ref<models::Project> Save(QVKService& service, const std::string& name, models::Shared access,
                              List<std::string> tags = {})
    {
        const Ref<models::Project> project = MakeRef<models::Project>(name);
        service.SetIconList(project);
        project->SetAccess(access);
        for (const std::string& tag : tags)
            project->Tags().Add(tag);
        EXPECT_TRUE(Await(service.UpdateAsync(project, false)));
        return project;
    }

    static std::vector<std::string> Names(const ProjectInfoList& rows)
    {
        std::vector<std::string> names;
        for (const Ref<ProjectInfo>& row : rows)
            names.push_back(row->Name.value_or(""));
        return names;
    }

    static Ref<ProjectInfo> Row(int id, const std::string& owner, models::Shared access, List<std::string> tags = {})
    {
        auto row = MakeRef<ProjectInfo>();
        row->Id = id;
        row->Name = owner + std::to_string(id);
        row->Owner = owner;
        row->Access = access;
        row->Tags = std::move(tags);
        return row;
    }
};

TEST_F(CatalogueTest, ARefreshAnsweredAfterLogOffLeavesTheListsEmpty)
{
    auto service = SignIn("alice");
    Save(*service, "Line", models::Shared::None);
    // The refresh is on its way when the user signs off.
    QCoro::Task<bool> refresh = service->RefreshProjectListAsync();
    LogOff(*service);
    EXPECT_FALSE(Await(std::move(refresh)));
    EXPECT_TRUE(service->MyProjectList().empty());
    EXPECT_FALSE(service->ProjectSummary().Initialized);
    EXPECT_EQ(service->ProjectSummary().MyProjects, 0);
    EXPECT_FALSE(service->ProjectSummary().IsLoading);
    ASSERT_TRUE(service->LastError());
    EXPECT_EQ(service->LastError()->Messages().back(), "Unauthorized");
}

/// A refresh still waiting for its answer at log-off keeps the summary's loading flag raised, and brings nothing back
/// when its answer comes; the next user's sign-in still reads that user's catalogue, and the late answer leaves the
/// flag of the next user's refresh raised.
TEST_F(CatalogueTest, ARefreshLeftWaitingAtLogOffKeepsOutNoRefreshOfTheNextUser)
{
    auto elsewhere = SignIn("bob", false);
    Save(*elsewhere, "Press", models::Shared::None);
    auto service = SignIn("alice", false);
    Silent alicesServer;
    QCoro::Task<bool> alices = RefreshWaiting(*service, alicesServer);
    LogOff(*service);
    ASSERT_TRUE(service->ProjectSummary().IsLoading);

    ASSERT_TRUE(Await(service->LoginAsync("bob", PasswordOf("bob"))));
    EXPECT_EQ(Names(service->MyProjectList()), std::vector<std::string>{"Press"});
    EXPECT_TRUE(service->ProjectSummary().Initialized);
    EXPECT_FALSE(service->ProjectSummary().IsLoading);

    Silent bobsServer;
    QCoro::Task<bool> bobs = RefreshWaiting(*service, bobsServer);
    alicesServer.BreakOff();
    EXPECT_FALSE(Await(std::move(alices)));
    EXPECT_TRUE(service->ProjectSummary().IsLoading);
    EXPECT_FALSE(Await(service->RefreshProjectListAsync()));
    // Bob's summary breaks off; the summary held stands, and his rows come from the service.
    bobsServer.BreakOff();
    EXPECT_TRUE(Await(std::move(bobs)));
    EXPECT_FALSE(service->ProjectSummary().IsLoading);
    EXPECT_EQ(Names(service->MyProjectList()), std::vector<std::string>{"Press"});
    EXPECT_TRUE(Await(service->RefreshProjectListAsync()));
}

/// A refresh that starts over waits for the summary first. Answered after log-off, it asks no rows on the summary of
/// whoever signed in since, and brings nothing back, in either mode of the catalogue.
TEST_F(CatalogueTest, ARefreshLeftWaitingForItsSummaryAtLogOffAsksNothingForTheNextUser)
{
    auto elsewhere = SignIn("bob", false);
    Save(*elsewhere, "Press", models::Shared::None);
    for (const int fetchCount : {-1, 0}) {
        SCOPED_TRACE(fetchCount);
        auto service = SignIn("alice", false, fetchCount);
        if (fetchCount != 0) {
            Save(*service, "Line" + std::to_string(fetchCount), models::Shared::None);
            ASSERT_EQ(service->MyProjectList().size(), service->ProjectSummary().Total());
        }
        Silent alicesServer;
        QCoro::Task<bool> alices = RefreshWaiting(*service, alicesServer);
        LogOff(*service);
        ASSERT_TRUE(Await(service->LoginAsync("bob", PasswordOf("bob"))));
        ASSERT_TRUE(service->ProjectSummary().Initialized);
        const std::vector<std::string> bobs = Names(service->MyProjectList());

        Take();
        alicesServer.BreakOff();
        EXPECT_FALSE(Await(std::move(alices)));
        EXPECT_TRUE(Take("/Projects").empty());
        EXPECT_EQ(Names(service->MyProjectList()), bobs);
        EXPECT_FALSE(service->ProjectSummary().IsLoading);
    }
}

/// A refresh left waiting at log-off that fails once another sign-in is held tells it nothing: whether it waited for
/// the summary alone, for the summary before the rows, or for the rows, and also where the user who signs in next is
/// the one who left, the last error stays that of the sign-in held.
TEST_F(CatalogueTest, ARefreshOfAUserGoneFailsWithoutTheNextUsersLastError)
{
    auto elsewhere = SignIn("bob", false);
    Save(*elsewhere, "Press", models::Shared::None);
    const struct
    {
        const char* waitsFor;
        int fetchCount;
        bool lacksRows;
        const char* next;
    } cases[] = {{"the summary alone", 0, false, "bob"},
                 {"the summary", -1, false, "bob"},
                 {"the rows", -1, true, "bob"},
                 {"the rows", -1, true, "alice"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.waitsFor) + ", then " + c.next);
        auto service = SignIn("alice", false, c.fetchCount);
        Save(*service, "Line", models::Shared::None);
        // Counting one project more than the lists hold, the refresh pages on without asking for the summary first.
        if (c.lacksRows)
            service->ProjectSummary().MyProjects += 1;
        Silent alicesServer;
        QCoro::Task<bool> alices = RefreshWaiting(*service, alicesServer);
        LogOff(*service);
        ASSERT_TRUE(Await(service->LoginAsync(c.next, PasswordOf(c.next))));
        ASSERT_FALSE(service->LastError());
        const std::vector<std::string> nexts = Names(service->MyProjectList());

        alicesServer.BreakOff();
        EXPECT_FALSE(Await(std::move(alices)));
        EXPECT_FALSE(service->LastError());
        EXPECT_EQ(Names(service->MyProjectList()), nexts);
    }
}

/// A token renewed while a refresh waits keeps the sign-in: the refresh's failure is still the user's own to hear of.
TEST_F(CatalogueTest, ARefreshThatFailsAfterTheTokenIsRenewedTellsTheUser)
{
    auto service = SignIn("alice", false, 0);
    Silent silent;
    QCoro::Task<bool> refresh = RefreshWaiting(*service, silent);
    ASSERT_TRUE(Await(service->RefreshAuthAsync(PasswordOf("alice"))));
    ASSERT_FALSE(service->LastError());

    silent.BreakOff();
    Await(std::move(refresh));
    EXPECT_TRUE(service->LastError());
    EXPECT_FALSE(service->ProjectSummary().IsLoading);
}

/// An error that escapes a refresh, as where memory runs out before its requests are sent, still lowers the
/// summary's loading flag, whichever allocation fails: the refresh after it runs and reads the catalogue.
TEST_F(CatalogueTest, ARefreshThatAnErrorEscapesLowersTheLoadingFlag)
{
    if (!FailingAllocation::Available())
        GTEST_SKIP() << "The build checks allocations itself.";
    for (const int fetchCount : {0, -1}) {
        SCOPED_TRACE(fetchCount);
        auto service = SignIn("alice", false, fetchCount);
        Save(*service, "Line", models::Shared::None);
        // Each allocation until the refresh sends its first request fails in turn. One that fails before the
        // refresh begins leaves the flag as it was; one that fails with the flag up and before a request catches
        // it escapes the refresh; the first that a request catches ends the walk, as the refresh then returns.
        int escaped = 0;
        for (int nth = 1;; ++nth) {
            SCOPED_TRACE(nth);
            std::optional<QCoro::Task<bool>> refresh;
            bool failed = false;
            {
                FailingAllocation failing(nth);
                try {
                    refresh.emplace(service->RefreshProjectListAsync());
                } catch (const std::bad_alloc&) {
                }
                failed = failing.Failed();
            }
            ASSERT_TRUE(failed);
            bool returned = false;
            try {
                if (refresh) {
                    Await(std::move(*refresh));
                    returned = true;
                }
            } catch (const std::bad_alloc&) {
                ++escaped;
            }
            EXPECT_FALSE(service->ProjectSummary().IsLoading);
            if (returned)
                break;
        }
        EXPECT_GT(escaped, 0);
        EXPECT_TRUE(Await(service->RefreshProjectListAsync()));
        EXPECT_EQ(static_cast<int>(service->MyProjectList().size()), service->ProjectSummary().Total());
    }
}

TEST_F(CatalogueTest, ARefreshSplitsTheRowsAndPagesOnFromTheLastOnes)
{
    auto bob = SignIn("bob", false);
    Save(*bob, "Bob's shared", models::Shared::Read, {"weld"});
    Save(*bob, "Bob's own", models::Shared::None);
    auto alice = SignIn("alice", false);
    Save(*alice, "Alice's", models::Shared::None, {"paint"});
    Save(*alice, "Alice's second", models::Shared::None);

    // One row of each list a page, the latest first: the sign-in holds two of the three.
    Take();
    auto paged = SignIn("alice", false, 1);
    EXPECT_EQ(Names(paged->MyProjectList()), std::vector<std::string>{"Alice's second"});
    EXPECT_EQ(Names(paged->SharedProjectList()), std::vector<std::string>{"Bob's shared"});
    EXPECT_EQ(paged->ProjectSummary().Total(), 3);
    EXPECT_EQ(paged->ProjectSummary().Tags, (List<std::string>{"paint", "weld"}));
    EXPECT_EQ(Take("/api/v1/Projects?").at(0).Target, "/api/v1/Projects?cntMax=1");

    ASSERT_TRUE(Await(paged->RefreshProjectListAsync()));
    std::vector<Request> sent = Take("/api/v1/Projects");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Target, QStringLiteral("/api/v1/Projects?cntMax=1&last=%1&last2=%2")
                                  .arg(*paged->MyProjectList().front()->UpdatedLong)
                                  .arg(*paged->SharedProjectList().front()->UpdatedLong));
    EXPECT_EQ(Names(paged->MyProjectList()), (std::vector<std::string>{"Alice's second", "Alice's"}));

    // The lists hold all the summary counted: the next refresh starts over with a new summary.
    ASSERT_TRUE(Await(paged->RefreshProjectListAsync()));
    sent = Take("/api/v1/Projects");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Target, "/api/v1/Projects/Summary");
    EXPECT_EQ(sent[1].Target, "/api/v1/Projects?cntMax=1");
    EXPECT_EQ(Names(paged->MyProjectList()), std::vector<std::string>{"Alice's second"});
    EXPECT_EQ(paged->SharedProjectList().size(), 1u);
}

TEST_F(CatalogueTest, AProjectSavedAgainComesFirstInTheListAsInTheServersRows)
{
    auto alice = SignIn("alice", false);
    const Ref<models::Project> press = Save(*alice, "Press", models::Shared::None);
    Save(*alice, "Saw", models::Shared::None);
    Save(*alice, "Lathe", models::Shared::None);
    press->SetDesc(std::string("Two strokes a cover"));
    ASSERT_TRUE(Await(alice->UpdateAsync(press, false)));

    EXPECT_EQ(Names(alice->MyProjectList()), (std::vector<std::string>{"Press", "Lathe", "Saw"}));
    const std::optional<ProjectInfoList> rows = Await(alice->GetProjectListAsync(std::nullopt, std::nullopt, {}));
    ASSERT_TRUE(rows);
    EXPECT_EQ(Names(*rows), (std::vector<std::string>{"Press", "Lathe", "Saw"}));

    // A page goes on after the oldest row held, and so never brings back the row that a save moved to the front.
    auto paged = SignIn("alice", false, 2);
    EXPECT_EQ(Names(paged->MyProjectList()), (std::vector<std::string>{"Press", "Lathe"}));
    ASSERT_TRUE(Await(paged->RefreshProjectListAsync()));
    EXPECT_EQ(Names(paged->MyProjectList()), (std::vector<std::string>{"Press", "Lathe", "Saw"}));
}

/// Saw, Lathe and Press saved in turn, two rows a page: the first page holds Press and Lathe. Saw, saved again
/// elsewhere before the next page, now comes first, above the rows held, and the page below Lathe is empty; as the
/// lists lack a project that the summary counts, the refresh reads the catalogue again from the beginning, Saw and
/// Press, and the page after that brings Lathe.
TEST_F(CatalogueTest, AProjectSavedBetweenTwoPagesIsNotSkipped)
{
    auto alice = SignIn("alice", false);
    const Ref<models::Project> saw = Save(*alice, "Saw", models::Shared::None);
    Save(*alice, "Lathe", models::Shared::None);
    Save(*alice, "Press", models::Shared::None);
    auto paged = SignIn("alice", false, 2);
    EXPECT_EQ(Names(paged->MyProjectList()), (std::vector<std::string>{"Press", "Lathe"}));

    saw->SetDesc(std::string("Cuts to length"));
    ASSERT_TRUE(Await(alice->UpdateAsync(saw, false)));
    Take();
    ASSERT_TRUE(Await(paged->RefreshProjectListAsync()));
    const std::vector<Request> sent = Take("/api/v1/Projects");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_TRUE(sent[0].Target.startsWith("/api/v1/Projects?cntMax=2&last=")) << sent[0].Target.toStdString();
    EXPECT_EQ(sent[1].Target, "/api/v1/Projects/Summary");
    EXPECT_EQ(sent[2].Target, "/api/v1/Projects?cntMax=2");
    EXPECT_EQ(Names(paged->MyProjectList()), (std::vector<std::string>{"Saw", "Press"}));
    ASSERT_TRUE(Await(paged->RefreshProjectListAsync()));
    EXPECT_EQ(Names(paged->MyProjectList()), (std::vector<std::string>{"Saw", "Press", "Lathe"}));
    EXPECT_EQ(paged->ProjectSummary().Total(), 3);
}

/// A refresh of one list that has read it all finds nothing below its rows and keeps what it holds, although the other
/// list still lacks projects: it does not start over, which would empty both lists each time round.
TEST_F(CatalogueTest, ARefreshOfOneListThatHoldsItAllKeepsBothLists)
{
    auto bob = SignIn("bob", false);
    for (const char* name : {"Bob's jig", "Bob's fixture", "Bob's gauge"})
        Save(*bob, name, models::Shared::Read);
    auto alice = SignIn("alice", false);
    Save(*alice, "Saw", models::Shared::None);
    Save(*alice, "Lathe", models::Shared::None);
    auto paged = SignIn("alice", false, 1);
    EXPECT_EQ(Names(paged->MyProjectList()), std::vector<std::string>{"Lathe"});
    EXPECT_EQ(Names(paged->SharedProjectList()), std::vector<std::string>{"Bob's gauge"});

    ASSERT_TRUE(Await(paged->RefreshProjectListAsync(false)));
    EXPECT_EQ(Names(paged->MyProjectList()), (std::vector<std::string>{"Lathe", "Saw"}));
    Take();
    ASSERT_TRUE(Await(paged->RefreshProjectListAsync(false)));
    const std::vector<Request> sent = Take("/api/v1/Projects");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].Target.startsWith("/api/v1/Projects?cntMax=1&last=")) << sent[0].Target.toStdString();
    EXPECT_EQ(Names(paged->MyProjectList()), (std::vector<std::string>{"Lathe", "Saw"}));
    EXPECT_EQ(Names(paged->SharedProjectList()), std::vector<std::string>{"Bob's gauge"});

    ASSERT_TRUE(Await(paged->RefreshProjectListAsync(true)));
    EXPECT_EQ(Names(paged->SharedProjectList()), (std::vector<std::string>{"Bob's gauge", "Bob's fixture"}));
}

/// Saw saved again elsewhere rises above Press and Lathe, the own rows held, and the page below them is empty: the
/// refresh of the own list reads that list again from the beginning and leaves Bob's projects, which it did not read,
/// where they were.
TEST_F(CatalogueTest, AnOwnListReadAgainFromTheBeginningLeavesTheSharedList)
{
    auto bob = SignIn("bob", false);
    for (const char* name : {"Bob's jig", "Bob's gauge"})
        Save(*bob, name, models::Shared::Read);
    auto alice = SignIn("alice", false);
    const Ref<models::Project> saw = Save(*alice, "Saw", models::Shared::None);
    Save(*alice, "Lathe", models::Shared::None);
    Save(*alice, "Press", models::Shared::None);
    auto paged = SignIn("alice", false, 2);
    EXPECT_EQ(Names(paged->MyProjectList()), (std::vector<std::string>{"Press", "Lathe"}));
    EXPECT_EQ(Names(paged->SharedProjectList()), (std::vector<std::string>{"Bob's gauge", "Bob's jig"}));

    saw->SetDesc(std::string("Cuts to length"));
    ASSERT_TRUE(Await(alice->UpdateAsync(saw, false)));
    Take();
    ASSERT_TRUE(Await(paged->RefreshProjectListAsync(false)));
    const std::vector<Request> sent = Take("/api/v1/Projects");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].Target, "/api/v1/Projects?cntMax=2&shared=False");
    EXPECT_EQ(Names(paged->MyProjectList()), (std::vector<std::string>{"Saw", "Press"}));
    EXPECT_EQ(Names(paged->SharedProjectList()), (std::vector<std::string>{"Bob's gauge", "Bob's jig"}));
}

/// Both lists hold every project counted, so a refresh of the own list reads it again from the beginning; Bob's
/// project, which it does not read, stays in the shared list.
TEST_F(CatalogueTest, AnOwnListReadAgainWhenBothHoldItAllLeavesTheSharedList)
{
    auto bob = SignIn("bob", false);
    Save(*bob, "Bob's jig", models::Shared::Read);
    auto alice = SignIn("alice", false);
    Save(*alice, "Saw", models::Shared::None);
    auto paged = SignIn("alice", false, 2);
    ASSERT_EQ(Names(paged->MyProjectList()), std::vector<std::string>{"Saw"});
    ASSERT_EQ(Names(paged->SharedProjectList()), std::vector<std::string>{"Bob's jig"});

    Take();
    ASSERT_TRUE(Await(paged->RefreshProjectListAsync(false)));
    const std::vector<Request> sent = Take("/api/v1/Projects");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().Target, "/api/v1/Projects?cntMax=2&shared=False");
    EXPECT_EQ(Names(paged->MyProjectList()), std::vector<std::string>{"Saw"});
    EXPECT_EQ(Names(paged->SharedProjectList()), std::vector<std::string>{"Bob's jig"});
}

TEST_F(CatalogueTest, ACountOfNoneFetchesOnlyTheSummary)
{
    auto alice = SignIn("alice", false, 0);
    const std::vector<Request> sent = Take("/api/v1/Projects");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Target, "/api/v1/Projects/Summary");
    EXPECT_TRUE(alice->ProjectSummary().Initialized);
    EXPECT_TRUE(Await(alice->RefreshProjectListAsync()));
}

TEST_F(CatalogueTest, FiltersSendAbsentAndEmptyTagsApart)
{
    auto alice = SignIn("alice", false);
    Save(*alice, "Tagged", models::Shared::None, {"a", "b"});
    Save(*alice, "Plain", models::Shared::None);
    // A leading byte-order mark is a character of the name and of the tag like any other.
    const std::string bom = "\xEF\xBB\xBF";
    const QString mark(QChar(0xFEFF));
    Save(*alice, bom + "Press", models::Shared::None, {bom + "t"});
    Take();

    struct Case
    {
        OptionalText pattern;
        std::optional<List<std::string>> tags;
        std::optional<bool> shared;
        QString target;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt, std::nullopt, "/api/v1/Projects", {bom + "Press", "Plain", "Tagged"}},
        {std::nullopt, List<std::string>{}, std::nullopt, "/api/v1/Projects?tags=", {bom + "Press", "Plain", "Tagged"}},
        {std::nullopt, List<std::string>{"a", "b"}, std::nullopt, "/api/v1/Projects?tags=a%2Cb", {"Tagged"}},
        {std::string("pla"), std::nullopt, false, "/api/v1/Projects?pattern=pla&shared=False", {"Plain"}},
        {std::string(""), std::nullopt, true, "/api/v1/Projects?shared=True", {}},
        {bom + "pr", std::nullopt, std::nullopt, "/api/v1/Projects?pattern=" + mark + "pr", {bom + "Press"}},
        {std::nullopt,
         List<std::string>{bom + "t"},
         std::nullopt,
         "/api/v1/Projects?tags=" + mark + "t",
         {bom + "Press"}},
    };
    for (const Case& test : cases) {
        const std::optional<ProjectInfoList> rows =
            Await(alice->GetProjectListAsync(test.pattern, test.tags, test.shared));
        ASSERT_TRUE(rows);
        EXPECT_EQ(Names(*rows), test.names);
        EXPECT_EQ(Take().at(0).Target, test.target);
    }
}

TEST_F(CatalogueTest, AMergeDecidesEachRowByItself)
{
    auto alice = SignIn("alice", false);
    std::vector<ChangedMode> events;
    QObject::connect(alice.get(), &QVKService::ProjectListUpdated,
                     [&](ChangedMode mode, const ProjectInfoList&) { events.push_back(mode); });

    alice->UpdateProjectList(ChangedMode::Created,
                             {Row(1, "alice", models::Shared::None, {"b"}), Row(2, "bob", models::Shared::Read),
                              Row(3, "bob", models::Shared::Read)});
    EXPECT_EQ(alice->ProjectSummary().MyProjects, 1);
    EXPECT_EQ(alice->ProjectSummary().SharedByOthers, 2);

    // Project 2 is no longer shared; project 3 is still, and only moves to the front.
    alice->UpdateProjectList(ChangedMode::Updated,
                             {Row(2, "bob", models::Shared::None), Row(3, "bob", models::Shared::Write, {"a"})});
    EXPECT_EQ(events.back(), ChangedMode::Deleted);
    ASSERT_EQ(alice->SharedProjectList().size(), 1u);
    EXPECT_EQ(alice->SharedProjectList().front()->Id, 3);
    EXPECT_EQ(alice->SharedProjectList().front()->Access, models::Shared::Write);
    EXPECT_EQ(alice->ProjectSummary().SharedByOthers, 1);
    EXPECT_EQ(alice->ProjectSummary().Tags, (List<std::string>{"a", "b"}));

    // A notice that an unlisted project is gone brings nothing in.
    alice->UpdateProjectList(ChangedMode::Deleted, {Row(9, "bob", models::Shared::Read)});
    EXPECT_EQ(alice->SharedProjectList().size(), 1u);
    EXPECT_EQ(alice->ProjectSummary().SharedByOthers, 1);
    alice->UpdateProjectList(ChangedMode::Deleted, {Row(7, "alice", models::Shared::None)});
    EXPECT_EQ(alice->ProjectSummary().MyProjects, 1);
    EXPECT_EQ(events.back(), ChangedMode::Deleted);
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(CatalogueTest, NotificationRowsNeedTheirStampsAndTags)
{
    const Json complete = Json::parse(R"([{"Id":4,"Name":"N","Owner":"bob","Access":1,"Updated":639340711441670001,
        "Created":639340711441670000,"Tags":["t"]}])");
    const ProjectInfoList rows = ProjectInfo::LoadProjectInfo(complete, std::string("bob"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->UpdatedLong, 639340711441670001);
    EXPECT_TRUE(rows[0]->IsOwner);
    EXPECT_TRUE(rows[0]->ExtendedValue.IsEmpty());
    for (const char* missing : {"Id", "Access", "Updated", "Created", "Tags"}) {
        Json item = complete;
        item[0].erase(missing);
        EXPECT_THROW(ProjectInfo::LoadProjectInfo(item, std::nullopt), std::exception) << missing;
    }
}

TEST_F(CatalogueTest, ExportAndImportMoveProjectsWhole)
{
    auto alice = SignIn("alice", false);
    const Ref<models::Project> first = Save(*alice, "First", models::Shared::None, {"x"});
    const Ref<models::Project> second = Save(*alice, "Second", models::Shared::None);
    Take();
    std::unique_ptr<QIODevice> file = Await(alice->Export({alice->MyProjectList()[1], alice->MyProjectList()[0]}));
    ASSERT_TRUE(file);
    EXPECT_EQ(Take().at(0).Target,
              QStringLiteral("/api/v1/Projects/Export/%1,%2").arg(*first->Id()).arg(*second->Id()));

    std::vector<ChangedMode> events;
    QObject::connect(alice.get(), &QVKService::ProjectListUpdated,
                     [&](ChangedMode mode, const ProjectInfoList&) { events.push_back(mode); });
    const std::optional<ProjectInfoList> imported = Await(alice->Import(*file));
    ASSERT_TRUE(imported);
    EXPECT_EQ(Names(*imported), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(events, std::vector<ChangedMode>{ChangedMode::Created});
    EXPECT_EQ(alice->ProjectSummary().MyProjects, 4);
    EXPECT_EQ(alice->MyProjectList().size(), 4u);
    EXPECT_NE(alice->MyProjectList().front()->Id, *second->Id());
    const std::vector<Request> upload = Take("/Import");
    ASSERT_EQ(upload.size(), 1u);
    EXPECT_TRUE(upload[0].Header("Content-Type").isEmpty());

    QBuffer junk;
    junk.setData("not an export file");
    junk.open(QIODevice::ReadOnly);
    events.clear();
    EXPECT_FALSE(Await(alice->Import(junk)));
    EXPECT_EQ(alice->LastError()->LastCode(), 400);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(alice->ProjectSummary().MyProjects, 4);
}

} // namespace
} // namespace quorvik::service::testing
