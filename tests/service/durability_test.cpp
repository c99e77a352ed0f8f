#include "service_program.h"

#include "models/document/project.h"

#include <QFile>

namespace quorvik::service::testing {
namespace {

std::unique_ptr<QVKService> signIn(const std::string& address, const std::string& user = "dora",
                                   const std::string& password = "dora-password")
{
    auto service = std::make_unique<QVKService>(address, std::nullopt, -1, true, false);
    Await(service->Initialization());
    EXPECT_TRUE(Await(service->LoginAsync(user, password))) << user;
    return service;
}

TEST(DurabilityTest, AKilledServiceKeepsEveryAcknowledgedSaveAndNoHalfProject)
{
    QTemporaryDir folder;
    ServiceProgram program(folder);
    if (!QFile::exists(ServiceProgram::Program()))
        GTEST_SKIP() << "quorvik-service is not built";
    ASSERT_TRUE(program.AddUser("dora", "dora-password"));

    std::vector<int> acknowledged;
    {
        auto service = signIn(program.Start());
        for (int index = 0; index < 8; ++index) {
            const Ref<models::Project> project = MakeRef<models::Project>("Line " + std::to_string(index));
            service->SetIconList(project);
            project->SetDesc(std::string(200'000, 'd'));
            ASSERT_TRUE(Await(service->UpdateAsync(project, false)));
            acknowledged.push_back(*project->Id());
        }
        // A save under way when the process dies either happened or did not.
        const Ref<models::Project> last = MakeRef<models::Project>(std::string("Interrupted"));
        service->SetIconList(last);
        last->SetDesc(std::string(2'000'000, 'i'));
        bool ended = false;
        [](QVKService& client, Ref<models::Project> project, bool& done) -> QCoro::Task<> {
            auto saving = client.UpdateAsync(project, false);
            co_await std::move(saving);
            done = true;
        }(*service, last, ended);
        WaitUntil([] { return false; }, 20ms);
        program.Kill();
        // The client learns of it before it goes.
        ASSERT_TRUE(WaitUntil([&] { return ended; }));
    }

    auto service = signIn(program.Start());
    const std::optional<ProjectInfoList> rows = Await(service->GetProjectListAsync(std::nullopt, std::nullopt, {}));
    ASSERT_TRUE(rows);
    std::vector<int> listed;
    for (const Ref<ProjectInfo>& row : *rows) {
        listed.push_back(row->Id);
        const Ref<models::Project> project = Await(service->GetProjectAsync(row->Id, false, false));
        ASSERT_TRUE(project) << row->Id;
        EXPECT_EQ(project->Name(), row->Name);
        EXPECT_GE(project->Desc().value_or("").size(), 200'000u);
    }
    for (const int id : acknowledged)
        EXPECT_NE(std::find(listed.begin(), listed.end(), id), listed.end()) << id;
}

TEST(DurabilityTest, AUserAddedWithAByteOrderMarkIsAnotherUser)
{
    QTemporaryDir folder;
    ServiceProgram program(folder);
    if (!QFile::exists(ServiceProgram::Program()))
        GTEST_SKIP() << "quorvik-service is not built";
    const std::string marked = "\xEF\xBB\xBF"
                               "dora";
    ASSERT_TRUE(program.AddUser("dora", "dora-password"));
    ASSERT_TRUE(program.AddUser(QStringLiteral("\uFEFFdora"), "marked-password"));

    const std::string address = program.Start();
    EXPECT_EQ(signIn(address)->LoginUserName(), "dora");
    EXPECT_EQ(signIn(address, marked, "marked-password")->LoginUserName(), marked);
}

} // namespace
} // namespace quorvik::service::testing
