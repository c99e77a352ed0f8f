/*
 * Signs users in to a test server and checks how the icon list and the agent models load, reload,
 * fail and outlast a log-off or a renewed token. Each service has its own icon list, but the agent
 * models and their loading state are static in AgentModel, so tests that count on a certain
 * content serve or clear it first. A bare Take() before an action drops the requests recorded so
 * far, so that the next Take sees what the action sent.
 */
#include "service_fixture.h"

#include "models/document/assets/agent_model.h"
#include "models/document/project.h"

#include <QFile>

namespace quorvik::service::testing {
namespace {

using models::AgentModel;

class AssetsTest : public ServiceTest
{
protected:
    // Replaces the models that the server answers with from the next load on, without a restart.
    // Truncating leaves no tail of a longer earlier text, and the file is closed on return, so the
    // content is written out before a test asks for it.
    void ServeModels(const QByteArray& json)
    {
        QFile file(Folder.filePath(QStringLiteral("agent_models.json")));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(json);
    }

    // Keeps the order of the catalogue, which the tests compare as well; a model without a name
    // gives an empty string.
    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const Ref<AgentModel>& model : AgentModel::Items())
            names.push_back(model->Name().value_or(""));
        return names;
    }
};

TEST_F(AssetsTest, OneMissingIconPictureLeavesAWarning)
{
    // The icon set is exchanged while the server is down and before the sign-in, because signing
    // in already loads the icons.
    StopServer();
    Options.IconSet = std::vector<local_service::Icon>{
        {1, 1, "Inline", "", QByteArray("one")},
        {2, 300, "Member", "", QByteArray("three hundred")},
        {3, 301, "Broken", "", QByteArray()},
    };
    StartServer();
    auto alice = SignIn("alice", false);
    // Three icons but two picture requests. The icon that fails keeps its place in the list and
    // gets the white picture, so the list still counts three.
    EXPECT_EQ(Take("/ImageDatas/Icons/").size(), 2u);
    EXPECT_EQ(alice->IconListLoadingState(), "Warning");
    EXPECT_EQ(alice->IconListLoadingError(), "Loading error: 301");
    const models::IconCatalogue& icons = *alice->IconList();
    ASSERT_EQ(icons.size(), 3u);
    EXPECT_EQ(icons[1]->Data, (Bytes{'t', 'h', 'r', 'e', 'e', ' ', 'h', 'u', 'n', 'd', 'r', 'e', 'd'}));
    EXPECT_EQ(icons[2]->Data, QVKService::WhitePicture());

    // A reload fills the same list object again.
    const Ref<models::IconCatalogue> list = alice->IconList();
    Await(alice->ReloadIconImageDataAsync());
    // The awaited reload can end while pictures are still on their way, so the state must leave
    // "Loading" before the result is checked.
    ASSERT_TRUE(WaitUntil([&] { return alice->IconListLoadingState() != "Loading"; }));
    EXPECT_EQ(alice->IconList(), list);
    EXPECT_EQ(list->size(), 3u);
}

TEST_F(AssetsTest, TheDrawnIconsAllArrive)
{
    auto alice = SignIn("alice", false);
    EXPECT_EQ(alice->IconListLoadingState(), "Completed");
    // An empty list would let the loop below pass without checking a picture.
    ASSERT_FALSE(alice->IconList()->empty());
    for (const Ref<models::IconData>& icon : *alice->IconList()) {
        ASSERT_TRUE(icon->Data) << icon->Name.value_or("");
        // These four bytes begin the PNG signature.
        EXPECT_EQ(Bytes(icon->Data->begin(), icon->Data->begin() + 4), (Bytes{0x89, 'P', 'N', 'G'}));
    }
    EXPECT_EQ(Bytes(QVKService::WhitePicture().begin(), QVKService::WhitePicture().begin() + 4),
              (Bytes{0x89, 'P', 'N', 'G'}));
}

// A reload matches models by name: those served come first, in the order served, and those no
// longer served stay behind them. [A, B] reloaded with [B, C] gives B, C, A, where B is the same
// object with a new header.
TEST_F(AssetsTest, AgentModelsKeepTheirIdentityAcrossReloads)
{
    ServeModels(R"([{"Name":"A","Header":"a"},{"Name":"B","Header":"b"}])");
    auto alice = SignIn("alice", false);
    ASSERT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
    const Ref<AgentModel> a = AgentModel::Items()[0];
    const Ref<AgentModel> b = AgentModel::Items()[1];

    ServeModels(R"([{"Name":"B","Header":"new b"},{"Name":"C","Header":"c"}])");
    Take();
    Await(alice->LoadAgentModelsAsync(false));
    EXPECT_TRUE(Take().empty()) << "a completed catalogue is not loaded again unless forced";
    Await(alice->ReloadAgentModelsAsync());
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(AgentModel::Items()[0], b);
    EXPECT_EQ(b->Header(), "new b");
    EXPECT_EQ(AgentModel::Items()[2], a);

    int raised = 0;
    const auto subscription = AgentModel::LoadingStateChanged().Connect([&] { ++raised; });
    // An answer that cannot be parsed leaves the models as they were and raises no state change,
    // but it must still lower the Loading flag.
    ServeModels("not json");
    Await(alice->ReloadAgentModelsAsync());
    EXPECT_EQ(raised, 0);
    EXPECT_NE(AgentModel::LoadingState(), "Completed");
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_FALSE(AgentModel::Loading());
}

TEST_F(AssetsTest, ANewLanguageReloadsTheModelsInIt)
{
    auto alice = SignIn("alice", false);
    const QString before = alice->Language();
    // Picks a language that surely differs from the current one, as setting the same language
    // again sends nothing.
    const QString other = before == "ja-JP" ? "en-US" : "ja-JP";
    Take();
    alice->SetLanguage(before);
    EXPECT_TRUE(Take().empty());
    alice->SetLanguage(other);
    // SetLanguage gives no task to await. The wait counts on the Loading flag being up when
    // SetLanguage returns; otherwise it could end before the load has begun.
    ASSERT_TRUE(WaitUntil([&] { return !AgentModel::Loading(); }));
    const std::vector<Request> sent = Take("/AgentModels");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Target, "/api/v1/AgentModels?lang=" + other);
    // Lets the load in the first language end here too, since the catalogue and its flag outlive
    // this test.
    alice->SetLanguage(before);
    WaitUntil([&] { return !AgentModel::Loading(); });
}

TEST_F(AssetsTest, IconsAnsweredAfterLogOffStayOut)
{
    for (const bool pictures : {false, true}) {
        SCOPED_TRACE(pictures ? "answered while the pictures load" : "answered while the list loads");
        auto alice = SignIn("alice", false);
        int loaded = 0;
        QObject::connect(alice.get(), &QVKService::IconListLoaded, [&] { ++loaded; });
        // A QCoro task runs at once up to its first suspension, so the reload is already under way
        // before the log-off, although it is awaited later.
        QCoro::Task<> reload = alice->ReloadIconImageDataAsync();
        if (pictures) {
            // The list is in; the pictures are on their way.
            Await(std::move(reload));
            // Proves that pictures are still outstanding; without that, the log-off would come too
            // late to test this case.
            ASSERT_EQ(alice->IconListLoadingState(), "Loading");
            alice->Logoff();
        } else {
            alice->Logoff();
            Await(std::move(reload));
        }
        ASSERT_TRUE(WaitUntil([&] { return !Take("/ImageDatas").empty(); }));
        // Whatever the server still sends back has had time to arrive.
        WaitUntil([] { return false; }, 300ms);
        EXPECT_TRUE(alice->IconList()->empty());
        // After a log-off the state and the error are absent altogether, and the late answer must
        // not set them again.
        EXPECT_FALSE(alice->IconListLoadingState());
        EXPECT_FALSE(alice->IconListLoadingError());
        EXPECT_EQ(loaded, 0);
    }
}

// Unlike the icon list, the agent models belong to no single user, so an answer that comes after
// the log-off is still taken in.
TEST_F(AssetsTest, AgentModelsAnsweredAfterLogOffFillTheCatalogue)
{
    ServeModels(R"([{"Name":"A","Header":"a"},{"Name":"B","Header":"b"}])");
    auto alice = SignIn("alice", false);
    // Without this, A would stay behind the served models, as B, C, A. A state still "Completed"
    // could also make the unforced load below return for that reason, not because a load is
    // running.
    AgentModel::SetItems({});
    AgentModel::SetLoadingStateQuietly(std::nullopt);
    ServeModels(R"([{"Name":"B","Header":"b"},{"Name":"C","Header":"c"}])");
    Take();
    int raised = 0;
    const auto subscription = AgentModel::LoadingStateChanged().Connect([&] { ++raised; });
    QCoro::Task<> reload = alice->ReloadAgentModelsAsync();
    alice->Logoff();
    // A sign-in that finds the load running leaves it to that load.
    Await(alice->LoadAgentModelsAsync(false));
    Await(std::move(reload));
    // One request and one state change for two calls: the second load sent nothing of its own.
    EXPECT_EQ(Take("/AgentModels").size(), 1u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(AgentModel::LoadingState(), "Completed");
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(AgentModel::Loading());
}

TEST_F(AssetsTest, ATokenRenewedWhileTheCataloguesLoadKeepsTheirAnswers)
{
    auto alice = SignIn("alice", false);
    // A renewal replaces the token as a whole; a second sign-in of the same user gives one that the server knows.
    auto elsewhere = SignIn("alice", false);
    // Emptied so that the names checked below can only come from the reload.
    AgentModel::SetItems({});
    QCoro::Task<> models = alice->ReloadAgentModelsAsync();
    QCoro::Task<> icons = alice->ReloadIconImageDataAsync();
    QCoro::Task<bool> projects = alice->RefreshProjectListAsync();
    // All three loads have started under the old token when it is exchanged; their answers must
    // count as those of the same sign-in.
    alice->Policy().Token = elsewhere->Policy().Token;
    Await(std::move(models));
    Await(std::move(icons));
    EXPECT_TRUE(Await(std::move(projects)));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Worker_Standard", "TowTractor"}));
    EXPECT_EQ(AgentModel::LoadingState(), "Completed");
    ASSERT_TRUE(WaitUntil([&] { return alice->IconListLoadingState() != "Loading"; }));
    EXPECT_EQ(alice->IconListLoadingState(), "Completed");
    EXPECT_FALSE(alice->IconList()->empty());
}

// The icon list is handed to a project that has no id yet; a null project or one with an id is
// refused with false.
TEST_F(AssetsTest, OnlyUnsavedProjectsTakeTheIconList)
{
    auto alice = SignIn("alice", false);
    EXPECT_FALSE(alice->SetIconList(nullptr));
    const Ref<models::Project> project = MakeRef<models::Project>(std::string("New"));
    EXPECT_TRUE(alice->SetIconList(project));
    EXPECT_EQ(project->IconList(), alice->IconList());
    project->SetId(12);
    // Cleared so that the last check shows the refused call set nothing, instead of finding the
    // list given earlier.
    project->SetIconList(nullptr);
    EXPECT_FALSE(alice->SetIconList(project));
    EXPECT_FALSE(project->IconList());
}

} // namespace
} // namespace quorvik::service::testing
