/*
 * Drives a `QVKService` client against a local service and checks both ends of its project calls:
 * what the client returns and keeps in its lists, summary and last error, and which requests
 * reached the service. Tests build documents with the fixture's helpers, run the client's
 * coroutines through `Await` and read the recorded requests with `Take`, often calling it first
 * just to drop what the preparation sent. The later tests change who is signed in while a request
 * is under way. They rely on a task sending its request as soon as it is created, before the event
 * loop can deliver any answer.
 */
#include "service_fixture.h"

#include "models/document/document.h"

#include <QBuffer>

#include <nlohmann/json.hpp>

namespace quorvik::service::testing {
namespace {

// Gives the tests a signed-in user, alice, and ready-made projects and operations of hers. Tests
// that need a second user sign in bob themselves.
class ProjectsTest : public ServiceTest
{
protected:
    /// A new project of the signed-in user, not yet saved.
    Ref<models::Project> NewProject(const std::string& name)
    {
        const Ref<models::Project> project = MakeRef<models::Project>(name);
        // `UpdateAsync` refuses a project whose icon list is not the client's own, so without this
        // line no save in these tests would be sent.
        alice->SetIconList(project);
        return project;
    }

    // A project already stored, which therefore has an id. The check inside is an `EXPECT` because
    // gtest's `ASSERT` macros need a function that returns void, so a failed save is reported and
    // the test goes on.
    Ref<models::Project> Saved(const std::string& name)
    {
        const Ref<models::Project> project = NewProject(name);
        EXPECT_TRUE(Await(alice->UpdateAsync(project, false)));
        return project;
    }

    /// An errand of alice's to the service, sent when begun, and whether it was done.
    struct Errand
    {
        const char* name;
        // The lambdas stored here are coroutines, and a coroutine reads its lambda's captures from
        // the closure itself. The `Errand` must therefore outlive the task it began, which is why
        // the tests keep their vector until the task has been awaited.
        std::function<QCoro::Task<bool>()> begin;
    };

    /// A save of a new project, a rename of the row, an import of the file from its start and a delete of the row.
    std::vector<Errand> Changes(const Ref<ProjectInfo>& row, QIODevice& file)
    {
        // The order matters where the errands really reach the service: the delete comes last
        // because it removes the project that the rename needs.
        return {
            {"a save",
             [this]() -> QCoro::Task<bool> {
                 auto saving = alice->UpdateAsync(NewProject("New"), false);
                 co_return co_await std::move(saving);
             }},
            {"a rename",
             [this, row]() -> QCoro::Task<bool> {
                 // Renames a copy, so that the caller's row, shared with the delete and possibly
                 // with the client's list, keeps its name.
                 const Ref<ProjectInfo> renamed = MakeRef<ProjectInfo>(*row);
                 renamed->Name = "Renamed";
                 auto renaming = alice->UpdateProjectsAsync({renamed});
                 co_return (co_await std::move(renaming)).has_value();
             }},
            {"an import",
             [this, &file]() -> QCoro::Task<bool> {
                 // The same device serves every round of a test, and a read leaves its position
                 // behind, so each import has to go back to the start.
                 file.seek(0);
                 auto importing = alice->Import(file);
                 co_return (co_await std::move(importing)).has_value();
             }},
            {"a delete",
             [this, row]() -> QCoro::Task<bool> {
                 auto deleting = alice->DeleteAsync(row);
                 co_return co_await std::move(deleting);
             }},
        };
    }

    // Initialised after the `ServiceTest` base and destroyed before it, so the client can count on
    // whatever the base's constructor set up for its whole life.
    std::unique_ptr<QVKService> alice = SignIn("alice");
};

// Follows one project through its saves: a POST while it has no id, nothing at all while it is
// unchanged, a PUT to its id after an edit, and a POST again when it is saved as new.
TEST_F(ProjectsTest, ASaveSendsOnlyWhatChanged)
{
    const Ref<models::Project> project = NewProject("Press line");
    // Drops the requests recorded so far, so that the counts below concern the save alone.
    Take();
    ASSERT_TRUE(Await(alice->UpdateAsync(project, false)));
    ASSERT_TRUE(project->Id());
    EXPECT_EQ(project->Owner(), "alice");
    EXPECT_FALSE(project->IsChanged());
    std::vector<Request> sent = Take("/api/v1/Projects");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Line(), "POST /api/v1/Projects");
    ASSERT_FALSE(alice->MyProjectList().empty());
    EXPECT_EQ(alice->MyProjectList().front()->Id, *project->Id());
    EXPECT_TRUE(alice->MyProjectList().front()->IsOwner);
    EXPECT_EQ(alice->ProjectSummary().MyProjects, 1);

    // The client answers this save itself: no request goes out, yet the call returns false and
    // leaves a 304 as a warning rather than an error.
    EXPECT_FALSE(Await(alice->UpdateAsync(project, false)));
    EXPECT_TRUE(Take().empty());
    ASSERT_TRUE(alice->LastError());
    EXPECT_TRUE(alice->LastError()->IsWarning);
    EXPECT_EQ(alice->LastError()->LastMessage(), "Not Modified (304)");

    project->SetDesc(std::string("Two presses"));
    ASSERT_TRUE(Await(alice->UpdateAsync(project, false)));
    sent = Take("/api/v1/Projects");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Line(), QStringLiteral("PUT /api/v1/Projects/%1").arg(*project->Id()));
    // An update replaces the row in the list; a second row here would mean that the PUT had been
    // merged as a new project.
    EXPECT_EQ(alice->MyProjectList().size(), 1u);
    EXPECT_EQ(alice->MyProjectList().front()->Desc, "Two presses");

    // Saving as new gives a second project.
    ASSERT_TRUE(Await(alice->UpdateAsync(project, true)));
    // The project has just been saved and has an id, so without the flag this call would have sent
    // nothing, and after an edit a PUT.
    EXPECT_EQ(Take("/api/v1/Projects").at(0).Line(), "POST /api/v1/Projects");
    EXPECT_EQ(alice->MyProjectList().size(), 2u);
}

// A failed save must not mark the project as unchanged, or the next attempt would be answered with
// "Not Modified" and the edit would never be stored.
TEST_F(ProjectsTest, ASaveThatNoServerAnswersTellsWhyAndKeepsTheChange)
{
    const Ref<models::Project> project = Saved("Press line");
    project->SetDesc(std::string("Two presses"));
    // Stopped only now, because `Saved` needs the service. With nobody listening on the port, the
    // connection is refused, which is told apart from other reasons for a missing answer.
    StopServer();
    EXPECT_FALSE(Await(alice->UpdateAsync(project, false)));
    ASSERT_TRUE(alice->LastError());
    EXPECT_EQ(alice->LastError()->WhyUnanswered(), Unanswered::Refused);
    EXPECT_TRUE(project->IsChanged());
}

TEST_F(ProjectsTest, ALoadedProjectIsUnchangedAndSharesTheIconList)
{
    const Ref<models::Project> saved = Saved("Assembly");
    // The first flag asks for the background pictures, the second for the projects that modules
    // embed.
    const Ref<models::Project> loaded = Await(alice->GetProjectAsync(*saved->Id(), true, true));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Name(), "Assembly");
    EXPECT_EQ(loaded->Owner(), "alice");
    EXPECT_EQ(loaded->IconList(), alice->IconList());
    EXPECT_FALSE(loaded->IsChanged());
    // False, since the loaded project already holds the client's list and there is nothing to
    // replace.
    EXPECT_FALSE(alice->SetIconList(loaded));

    const std::string json = saved->SerializeToJson(false, false, false);
    QBuffer stream;
    // The three bytes in front are the UTF-8 byte order mark, which `LoadProject` has to skip
    // before it parses the JSON.
    stream.setData(QByteArray::fromStdString("\xEF\xBB\xBF" + json));
    stream.open(QIODevice::ReadOnly);
    const Ref<models::Project> read = alice->LoadProject(stream);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->IconList(), alice->IconList());
    EXPECT_FALSE(read->IsChanged());
    // The text breaks off before its closing brace, so parsing fails: no project comes back, and
    // the reason is left in the last error.
    EXPECT_FALSE(alice->LoadProject(std::string_view("{\"name\": 3")));
    EXPECT_TRUE(alice->LastError());
    // A document that reads but cannot be linked is not handed out half-made: a save would store the damage.
    EXPECT_FALSE(alice->LoadProject(std::string_view(
        R"({"name":"P","productionProcesses":[{"name":"F","processes":[{"outputs":[{"dest":"F"}]}]}]})")));
    ASSERT_TRUE(alice->LastError());
    EXPECT_NE(alice->LastError()->LastMessage().find("is not the id of a process"), std::string::npos);
}

// Pins the limit from both sides: a document of 4'096'000 UTF-16 units is sent with gzip, one of
// 4'095'999 is not, and both come back with their description intact.
TEST_F(ProjectsTest, LargeDocumentsTravelCompressed)
{
    const Ref<models::Project> project = Saved("Big");
    // The limit counts UTF-16 units: "é" is two bytes but one unit.
    auto sizeWith = [&](std::size_t units) {
        // A new description also marks the project as changed; `GetJsonIfChanged` would otherwise
        // have no document to give.
        project->SetDesc(std::string(units, 'x'));
        return QString::fromStdString(*project->GetJsonIfChanged(true)).size();
    };
    // What the document takes apart from the description's characters. It is measured with a
    // description already present, so the field's name and quotes are counted too.
    const std::size_t overhead = static_cast<std::size_t>(sizeWith(1000)) - 1000;
    struct Case
    {
        std::size_t length;
        bool gzipped;
    };
    // Each document is written, sent, stored and read back: on a loaded machine that may take far longer than the
    // few seconds it takes alone, so the calls wait as long as the test itself may run, whose own limit catches a hang.
    constexpr auto UNHURRIED = std::chrono::minutes(5);
    // The second case tells units from bytes: because of the "é", its 4'095'999 units are at least
    // 4'096'000 bytes in UTF-8, so a limit counted in bytes would compress it as well.
    for (const Case test : {Case{4'096'000, true}, Case{4'095'999, false}}) {
        // One unit is left for the "é". With an overhead of 200, for example, the first case takes
        // 4'095'799 times 'x', and 4'095'799 + 1 + 200 gives 4'096'000.
        std::string desc(test.length - overhead - 1, 'x');
        desc += "\xC3\xA9";
        project->SetDesc(desc);
        // Checks the arithmetic against the real document in each round, as the overhead was
        // measured before the first of these saves and a field that grew since would shift the
        // size.
        ASSERT_EQ(QString::fromStdString(*project->GetJsonIfChanged(true)).size(), test.length);
        Take();
        ASSERT_TRUE(Await(alice->UpdateAsync(project, false), UNHURRIED));
        const std::vector<Request> sent = Take("/api/v1/Projects/");
        ASSERT_EQ(sent.size(), 1u);
        // Compares two truth values, so it fails both when a large document goes out plain and
        // when a smaller one is compressed.
        EXPECT_EQ(sent[0].Header("Content-Encoding") == "gzip", test.gzipped) << test.length;
        EXPECT_EQ(Await(alice->GetProjectAsync(*project->Id(), false, false), UNHURRIED)->Desc(), desc);
    }
}

TEST_F(ProjectsTest, ModulesThatEmbedOneProjectShareIt)
{
    const Ref<models::Project> cell = Saved("Cell");
    const Ref<models::Project> plant = NewProject("Plant");
    for (const char* name : {"Left", "Right"}) {
        const Ref<models::Module> module = MakeRef<models::Module>(std::string(name));
        // Refers to the project by its id alone, as a stored document does. `SetProject`, used in
        // the next test, attaches the project object itself.
        module->SetProjectValue(*cell->Id());
        plant->Modules().Add(module);
    }
    ASSERT_TRUE(Await(alice->UpdateAsync(plant, false)));
    Take();

    const Ref<models::Project> loaded = Await(alice->GetProjectAsync(*plant->Id(), false, true));
    ASSERT_TRUE(loaded);
    // Two modules name the cell, but it is fetched once, and both then refer to the same project.
    EXPECT_EQ(Take(QStringLiteral("/api/v1/Projects/%1").arg(*cell->Id())).size(), 1u);
    ASSERT_EQ(loaded->Modules().Count(), 2);
    ASSERT_TRUE(loaded->Modules()[0]->Project());
    EXPECT_EQ(loaded->Modules()[0]->Project(), loaded->Modules()[1]->Project());
    EXPECT_EQ(loaded->Modules()[0]->Project()->Name(), "Cell");

    // Without the second flag the modules come back with no project attached.
    const Ref<models::Project> flat = Await(alice->GetProjectAsync(*plant->Id(), false, false));
    EXPECT_FALSE(flat->Modules()[0]->Project());
}

// The plant's document refers to the cell by id, and the cell gets its id only from the answer to
// its own POST. A save therefore has to finish the module's project before it can write the plant.
TEST_F(ProjectsTest, AChangedModuleProjectIsSavedFirstAndLendsItsId)
{
    const Ref<models::Project> cell = NewProject("Cell");
    const Ref<models::Project> plant = NewProject("Plant");
    const Ref<models::Module> module = MakeRef<models::Module>(std::string("Cell"));
    module->SetProject(cell);
    plant->Modules().Add(module);
    Take();
    ASSERT_TRUE(Await(alice->UpdateAsync(plant, false)));
    const std::vector<Request> sent = Take("/api/v1/Projects");
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_TRUE(cell->Id());
    EXPECT_EQ(QVKService::DeserializeFromStream(sent[0].Body)["name"], "Cell");
    // The id in the plant's body is the one the service has just given the cell.
    EXPECT_EQ(QVKService::DeserializeFromStream(sent[1].Body)["modules"][0]["project"], *cell->Id());
    EXPECT_FALSE(cell->IsChanged());

    // Unchanged, the module project is not sent again.
    plant->SetDesc(std::string("edited"));
    ASSERT_TRUE(Await(alice->UpdateAsync(plant, false)));
    EXPECT_EQ(Take("/api/v1/Projects").size(), 1u);
}

// Here First embeds Second and Second embeds First. The load follows the chain until a project
// would come round again, leaves that module empty and says so in the last error, but still hands
// out the rest.
TEST_F(ProjectsTest, ModulesThatEmbedEachOtherEndTheLoad)
{
    const Ref<models::Project> first = Saved("First");
    const Ref<models::Project> second = NewProject("Second");
    const Ref<models::Module> back = MakeRef<models::Module>(std::string("Back"));
    back->SetProjectValue(*first->Id());
    second->Modules().Add(back);
    // The circle takes two steps to build: each project needs an id before the other can name it,
    // so First is saved empty, then Second pointing at it, then First again pointing at Second.
    ASSERT_TRUE(Await(alice->UpdateAsync(second, false)));
    const Ref<models::Module> forth = MakeRef<models::Module>(std::string("Forth"));
    forth->SetProjectValue(*second->Id());
    first->Modules().Add(forth);
    ASSERT_TRUE(Await(alice->UpdateAsync(first, false)));

    const Ref<models::Project> loaded = Await(alice->GetProjectAsync(*first->Id(), false, true));
    ASSERT_TRUE(loaded);
    const Ref<models::Project> inner = loaded->Modules()[0]->Project();
    ASSERT_TRUE(inner);
    // The load went from First through "Forth" to Second; "Back" would lead to First again, so it
    // stays without a project.
    EXPECT_FALSE(inner->Modules()[0]->Project());
    ASSERT_TRUE(alice->LastError());
    EXPECT_NE(alice->LastError()->LastMessage().find("embeds"), std::string::npos);
}

TEST_F(ProjectsTest, TheBackgroundArrivesLaterAndChangesNothing)
{
    const Ref<models::Project> project = NewProject("Hall");
    const Ref<models::Layout> layout = MakeRef<models::Layout>(std::string("Floor"));
    const Ref<models::ImageInfo> background = MakeRef<models::ImageInfo>();
    background->SetData(Bytes{'p', 'n', 'g'});
    layout->SetBackground(background);
    project->Layouts().Add(layout);
    // A layout without a background, which must not cause a request for a picture: the test counts
    // exactly one below.
    project->Layouts().Add(MakeRef<models::Layout>(std::string("Yard")));
    ASSERT_TRUE(Await(alice->UpdateAsync(project, false)));
    Take();

    const Ref<models::Project> loaded = Await(alice->GetProjectAsync(*project->Id(), true, false));
    ASSERT_TRUE(loaded);
    // The `ImageInfo` is there as soon as the project is loaded, and its bytes are filled in
    // later. Holding on to it shows that the same object is completed rather than replaced.
    const Ref<models::ImageInfo> arriving = loaded->Layouts()[0]->Background();
    ASSERT_TRUE(WaitUntil([&] { return arriving->Data().has_value(); }));
    EXPECT_EQ(*arriving->Data(), (Bytes{'p', 'n', 'g'}));
    // The bytes come from the service, so their arrival is no edit; otherwise a project merely
    // opened would be saved again.
    EXPECT_FALSE(loaded->IsChanged());
    EXPECT_EQ(Take("/ImageDatas/").size(), 1u);

    // A later upload without the bytes keeps the picture.
    loaded->SetDesc(std::string("edited"));
    // Takes the bytes away to stand for a save made before the picture has come. The edit above
    // ensures that there is something to send.
    arriving->SetData(std::nullopt);
    ASSERT_TRUE(Await(alice->UpdateAsync(loaded, false)));
    const Ref<models::Project> again = Await(alice->GetProjectAsync(*project->Id(), true, false));
    ASSERT_TRUE(WaitUntil([&] { return again->Layouts()[0]->Background()->Data().has_value(); }));

    // An edit made before the picture comes stays an edit.
    const Ref<models::Project> edited = Await(alice->GetProjectAsync(*project->Id(), true, false));
    edited->SetDesc(std::string("mine"));
    ASSERT_TRUE(WaitUntil([&] { return edited->Layouts()[0]->Background()->Data().has_value(); }));
    // The arrival must not clear the flag either, or the description set in the meantime would be
    // left out of the next save.
    EXPECT_TRUE(edited->IsChanged());
}

TEST_F(ProjectsTest, SavesThatThisClientRefusesSendNothing)
{
    const Ref<models::Project> foreign = MakeRef<models::Project>(std::string("Copy"));
    // A copy with the same content is still not the client's list, and that is enough for the
    // refusal.
    foreign->SetIconList(MakeRef<models::IconCatalogue>(*alice->IconList()));
    Take();
    EXPECT_FALSE(Await(alice->UpdateAsync(foreign, false)));
    EXPECT_EQ(alice->LastError()->LastMessage(), "Copy: This project has invalid icon data.");

    const Ref<models::Project> others = Saved("Theirs");
    // Only this client's object is altered, so it now holds a project of bob's whose access alice
    // tries to change.
    others->SetOwner(std::string("bob"));
    others->SetAccess(models::Shared::Read);
    Take();
    EXPECT_FALSE(Await(alice->UpdateAsync(others, false)));
    EXPECT_EQ(alice->LastError()->LastMessage(), "Theirs: Only the project owner can change the Access property.");
    // There is no HTTP status behind this refusal, as the client decided it before sending, and
    // the code is -1.
    EXPECT_EQ(alice->LastError()->LastCode(), -1);
    EXPECT_TRUE(Take().empty());
}

// The right is checked on the service for reading, saving and deleting. A project that bob may not
// read looks to him like one that does not exist, a 404; one shared for reading gives him a 403
// when he tries to change it.
TEST_F(ProjectsTest, TheServiceChecksTheRightToEveryProject)
{
    const Ref<models::Project> mine = Saved("Private");
    auto bob = SignIn("bob");
    EXPECT_FALSE(Await(bob->GetProjectAsync(*mine->Id(), false, false)));
    EXPECT_EQ(bob->LastError()->LastMessage(), "No such project. (404)");

    mine->SetAccess(models::Shared::Read);
    ASSERT_TRUE(Await(alice->UpdateAsync(mine, false)));
    const Ref<models::Project> read = Await(bob->GetProjectAsync(*mine->Id(), false, false));
    ASSERT_TRUE(read);
    read->SetDesc(std::string("bob was here"));
    // Gives the project the icon list of bob's own client, so that the save gets past the client's
    // check and the refusal is the service's.
    bob->SetIconList(read);
    EXPECT_FALSE(Await(bob->UpdateAsync(read, false)));
    EXPECT_EQ(bob->LastError()->LastCode(), 403);

    // Built by hand with just an id and an owner, so the delete does not depend on what bob's own
    // list holds.
    auto row = MakeRef<ProjectInfo>();
    row->Id = *mine->Id();
    row->Owner = "alice";
    EXPECT_FALSE(Await(bob->DeleteAsync(row)));
    EXPECT_EQ(bob->LastError()->LastCode(), 403);
    EXPECT_TRUE(Await(alice->GetProjectAsync(*mine->Id(), false, false)));
}

TEST_F(ProjectsTest, DeletingRemovesTheRow)
{
    const Ref<models::Project> project = Saved("Old line");
    // Collects the kind of each list update. The first one has to be the deletion, so that
    // listeners drop the row.
    std::vector<ChangedMode> events;
    QObject::connect(alice.get(), &QVKService::ProjectListUpdated,
                     [&](ChangedMode mode, const ProjectInfoList&) { events.push_back(mode); });
    ASSERT_TRUE(Await(alice->DeleteAsync(alice->MyProjectList().front())));
    EXPECT_TRUE(alice->MyProjectList().empty());
    EXPECT_EQ(alice->ProjectSummary().MyProjects, 0);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), ChangedMode::Deleted);
    EXPECT_FALSE(Await(alice->GetProjectAsync(*project->Id(), false, false)));
    EXPECT_EQ(alice->LastError()->LastCode(), 404);
}

TEST_F(ProjectsTest, RowsCanBeRenamedInBulk)
{
    const Ref<models::Project> project = Saved("Draft");
    // A copy, so that the name in alice's list can change only through the service's answer, not
    // through this object.
    Ref<ProjectInfo> row = MakeRef<ProjectInfo>(*alice->MyProjectList().front());
    row->Name = "Final";
    row->Tags = {"press"};
    const std::optional<ProjectInfoList> stored = Await(alice->UpdateProjectsAsync({row}));
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 1u);
    EXPECT_EQ((*stored)[0]->Name, "Final");
    EXPECT_EQ(alice->MyProjectList().front()->Name, "Final");
    EXPECT_EQ(alice->ProjectSummary().Tags, List<std::string>{"press"});
    // The rename has to reach the stored document as well as its row, or opening the project would
    // bring back "Draft".
    EXPECT_EQ(Await(alice->GetProjectAsync(*project->Id(), false, false))->Name(), "Final");
}

/// A change answered after alice logged off and bob signed in is done, but bob's lists and summary are not alice's.
TEST_F(ProjectsTest, ChangesAnsweredAfterLogOffLeaveTheNextUsersListsAlone)
{
    auto bob = SignIn("bob", false);
    Saved("Stored");
    const Ref<ProjectInfo> row = alice->MyProjectList().front();
    std::unique_ptr<QIODevice> file = Await(alice->Export({row}));
    ASSERT_TRUE(file);
    const std::vector<Errand> cases = Changes(row, *file);
    for (const Errand& test : cases) {
        SCOPED_TRACE(test.name);
        // Each round ends logged off, so every round after the first has to sign alice in again.
        if (!alice->IsLoggedIn()) {
            ASSERT_TRUE(Await(alice->LoginAsync("alice", PasswordOf("alice"))));
        }
        int merges = 0;
        const QMetaObject::Connection counting =
            QObject::connect(alice.get(), &QVKService::ProjectListUpdated, [&] { ++merges; });
        // The request leaves here, under alice's token. The log-off and bob's token follow before
        // the event loop runs again, so the answer is certain to meet a client that is no longer
        // hers.
        QCoro::Task<bool> changing = test.begin();
        alice->Logoff();
        // Puts bob's sign-in on the same client without a login request, whose own list updates
        // would disturb the count of merges.
        alice->Policy().Token = bob->Policy().Token;
        // The service did what alice asked while she was signed in, so the one who awaits the task
        // still learns that it succeeded.
        EXPECT_TRUE(Await(std::move(changing)));
        QObject::disconnect(counting);
        EXPECT_EQ(merges, 0);
        EXPECT_TRUE(alice->MyProjectList().empty());
        EXPECT_TRUE(alice->SharedProjectList().empty());
        EXPECT_EQ(alice->ProjectSummary().MyProjects, 0);
        EXPECT_EQ(alice->ProjectSummary().SharedByOthers, 0);
        // Ends bob's sign-in on this client, so that the next round finds it logged off.
        alice->Logoff();
        AwaitHubFarewells();
    }
}

/// A download answered after alice logged off, for the project itself or for a project that its first module embeds,
/// hands nobody alice's project: not her caller once she has gone, nor bob, signed in since. Nor does it ask for the
/// project of her second module under bob's sign-in, or tell bob of its failure.
TEST_F(ProjectsTest, ADownloadAnsweredAfterLogOffHandsOutNothing)
{
    auto bob = SignIn("bob", false);
    const Ref<models::Project> cell = Saved("Cell");
    const Ref<models::Project> press = Saved("Press");
    const Ref<models::Project> plant = NewProject("Plant");
    // The order counts: the cell is in the first module and the press in the second, so a log-off
    // during the cell's download comes before the press has been asked for.
    for (const Ref<models::Project>& embedded : {cell, press}) {
        const Ref<models::Module> module = MakeRef<models::Module>(*embedded->Name());
        module->SetProjectValue(*embedded->Id());
        plant->Modules().Add(module);
    }
    ASSERT_TRUE(Await(alice->UpdateAsync(plant, false)));
    const QString pressAsked = QStringLiteral("/api/v1/Projects/%1").arg(*press->Id());
    for (const bool atTheModule : {false, true}) {
        for (const bool bobSignedIn : {false, true}) {
            SCOPED_TRACE(std::string(atTheModule ? "the module's project" : "the project") +
                         (bobSignedIn ? ", bob signed in since" : ""));
            if (!alice->IsLoggedIn()) {
                ASSERT_TRUE(Await(alice->LoginAsync("alice", PasswordOf("alice"))));
            }
            const QString asked = QStringLiteral("/api/v1/Projects/%1").arg(*(atTheModule ? cell : plant)->Id());
            // Logs alice off when the service receives the chosen request, and so before the
            // client has its answer. The comparison is with the whole target, which lets the
            // plant's download pass untouched in the rounds that wait for the cell's.
            const QMetaObject::Connection leaving =
                QObject::connect(Server.get(), &local_service::LocalService::RequestReceived,
                                 [&](const QByteArray&, const QString& target) {
                                     if (target != asked || !alice->IsLoggedIn())
                                         return;
                                     alice->Logoff();
                                     if (!bobSignedIn)
                                         return;
                                     alice->Policy().Token = bob->Policy().Token;
                                     // Marks the last error as bob's, so that the check after the
                                     // download can tell whether anything wrote over it.
                                     alice->SetLastError(LastError(std::string("Bob's own")));
                                 });
            Take();
            EXPECT_FALSE(Await(alice->GetProjectAsync(*plant->Id(), true, true)));
            QObject::disconnect(leaving);
            // Going on to the second module would have fetched alice's press with bob's token.
            EXPECT_TRUE(Take(pressAsked).empty());
            ASSERT_TRUE(alice->LastError());
            // With nobody signed in, the broken-off download leaves "Unauthorized"; with bob
            // signed in, his own message has to stay.
            EXPECT_EQ(alice->LastError()->Messages().back(), bobSignedIn ? "Bob's own" : "Unauthorized");
            alice->Logoff();
            AwaitHubFarewells();
        }
    }
    // A download begun by the one who signs in after the log-off is theirs, modules and all.
    ASSERT_TRUE(Await(alice->LoginAsync("alice", PasswordOf("alice"))));
    const Ref<models::Project> downloaded = Await(alice->GetProjectAsync(*plant->Id(), true, true));
    ASSERT_TRUE(downloaded);
    ASSERT_EQ(downloaded->Modules().Count(), 2);
    ASSERT_TRUE(downloaded->Modules()[0]->Project());
    EXPECT_EQ(downloaded->Modules()[0]->Project()->Id(), cell->Id());
    ASSERT_TRUE(downloaded->Modules()[1]->Project());
    EXPECT_EQ(downloaded->Modules()[1]->Project()->Id(), press->Id());
}

/// A save whose module project is answered after alice logged off saves nothing more: the project itself, sent under
/// bob's sign-in, would be stored as his.
TEST_F(ProjectsTest, ASaveWhoseModuleIsAnsweredAfterLogOffSavesNothingMore)
{
    auto bob = SignIn("bob", false);
    for (const bool bobSignedIn : {false, true}) {
        SCOPED_TRACE(bobSignedIn ? "bob signed in since" : "nobody signed in since");
        if (!alice->IsLoggedIn()) {
            ASSERT_TRUE(Await(alice->LoginAsync("alice", PasswordOf("alice"))));
        }
        const Ref<models::Project> plant = NewProject("Plant");
        const Ref<models::Module> module = MakeRef<models::Module>(std::string("Cell"));
        module->SetProject(NewProject("Cell"));
        plant->Modules().Add(module);
        // The log-off belongs to the first project request alone, which is the POST of the cell,
        // as a module's project is saved before the one that embeds it.
        bool gone = false;
        const QMetaObject::Connection leaving = QObject::connect(
            Server.get(), &local_service::LocalService::RequestReceived, [&](const QByteArray&, const QString& target) {
                if (gone || !target.contains("/Projects"))
                    return;
                gone = true;
                alice->Logoff();
                if (!bobSignedIn)
                    return;
                alice->Policy().Token = bob->Policy().Token;
                alice->SetLastError(LastError(std::string("Bob's own")));
            });
        Take();
        EXPECT_FALSE(Await(alice->UpdateAsync(plant, false)));
        QObject::disconnect(leaving);
        // One request, the cell's. The plant was never sent and so has no id.
        EXPECT_EQ(Take("/api/v1/Projects").size(), 1u);
        EXPECT_FALSE(plant->Id());
        ASSERT_TRUE(alice->LastError());
        EXPECT_EQ(alice->LastError()->Messages().back(), bobSignedIn ? "Bob's own" : "Unauthorized");
        alice->Logoff();
        AwaitHubFarewells();
    }
}

/// A request of alice's that fails after she logged off tells bob, signed in since, nothing: his last error stays his.
/// Signed in again by nobody, the service still keeps her failure.
TEST_F(ProjectsTest, AFailureOfAUserGoneLeavesTheLastErrorOfTheOneSignedInSinceAlone)
{
    auto bob = SignIn("bob", false);
    const Ref<models::Project> stored = Saved("Stored");
    const Ref<ProjectInfo> row = alice->MyProjectList().front();
    std::unique_ptr<QIODevice> file = Await(alice->Export({row}));
    ASSERT_TRUE(file);
    std::vector<Errand> cases = Changes(row, *file);
    // Two errands that only fetch and change nothing on the service, added to the ones from
    // `Changes`. They capture by reference, which holds because the locals they use live until the
    // end of the test.
    const Errand handingOut[] = {
        {"an export",
         [&]() -> QCoro::Task<bool> {
             auto exporting = alice->Export({row});
             co_return static_cast<bool>(co_await std::move(exporting));
         }},
        {"a download",
         [&]() -> QCoro::Task<bool> {
             auto downloading = alice->GetProjectAsync(*stored->Id(), false, true);
             co_return static_cast<bool>(co_await std::move(downloading));
         }},
    };
    cases.insert(cases.end(), std::begin(handingOut), std::end(handingOut));
    for (const Errand& test : cases) {
        for (const bool bobSignedIn : {false, true}) {
            SCOPED_TRACE(std::string(test.name) + (bobSignedIn ? ", bob signed in since" : ""));
            if (!alice->IsLoggedIn()) {
                ASSERT_TRUE(Await(alice->LoginAsync("alice", PasswordOf("alice"))));
            }
            // Stands in for the service during one request: it accepts the connection and gives no
            // answer, so the request stays open until the test breaks it off.
            Silent silent;
            ASSERT_TRUE(silent.server.listen(QHostAddress::LocalHost));
            const QUrl webApi = alice->Policy().WebApiUri;
            // Turned aside only while the errand begins. The request takes its address at that
            // moment, so the real one can be put back at once, ready for the next round's login.
            alice->Policy().WebApiUri =
                QUrl(QStringLiteral("http://127.0.0.1:%1/api/").arg(silent.server.serverPort()));
            QCoro::Task<bool> asking = test.begin();
            alice->Policy().WebApiUri = webApi;
            // The connection has to have arrived before the log-off and the break-off, or there
            // would be nothing yet to break.
            ASSERT_TRUE(WaitUntil([&] { return silent.server.hasPendingConnections(); }));
            alice->Logoff();
            if (bobSignedIn)
                alice->Policy().Token = bob->Policy().Token;
            // Set in both rounds, so that the check below can tell the outcomes apart: alice's
            // failure replaces it when nobody is signed in and leaves it alone when bob is.
            alice->SetLastError(LastError(std::string("Bob's own")));

            silent.BreakOff();
            EXPECT_FALSE(Await(std::move(asking)));
            ASSERT_TRUE(alice->LastError());
            EXPECT_EQ(alice->LastError()->Messages().back() == "Bob's own", bobSignedIn);
            alice->Logoff();
            AwaitHubFarewells();
        }
    }
}

/// The rows of an import answered after alice logged off are still alice's projects to the one who asked, whoever
/// is signed in when they come.
TEST_F(ProjectsTest, AnImportAnsweredAfterLogOffTellsItsOwnerStill)
{
    auto bob = SignIn("bob", false);
    Saved("Stored");
    std::unique_ptr<QIODevice> file = Await(alice->Export({alice->MyProjectList().front()}));
    ASSERT_TRUE(file);
    // Sent under alice's token. The log-off follows before any answer can be read, as the event
    // loop has not run in between.
    QCoro::Task<std::optional<ProjectInfoList>> importing = alice->Import(*file);
    alice->Logoff();
    alice->Policy().Token = bob->Policy().Token;
    const std::optional<ProjectInfoList> rows = Await(std::move(importing));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->front()->Owner, "alice");
    // By now the client carries bob's token; ownership worked out against the current sign-in
    // would make this false.
    EXPECT_TRUE(rows->front()->IsOwner);
    alice->Logoff();
    AwaitHubFarewells();
}

} // namespace
} // namespace quorvik::service::testing
