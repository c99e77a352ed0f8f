/*
 * Keeps one service instance for the application and runs the project operations on it as
 * coroutines. Init puts a new instance in place and then initialises it, while Switch initialises
 * first and swaps afterwards; both record a failure in an error slot that outlives the instances.
 * Loading or making a project first waits in LoadIcon, and open server projects are registered by
 * id in the instance's own map, so a replaced instance takes its map with it. An instance can go
 * during a co_await, so code that needs it afterwards holds a QPointer and checks it on resuming.
 */
#include "app/shell/qvk_service_ex.h"

#include "app/controls/texts.h"
#include "app/layout/layout_pane.h"
#include "app/shell/cleansing_project.h"
#include "app/study/brisko_main_dialog.h"
#include "models/document/document.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QFile>
#include <QFileInfo>

#include <chrono>

namespace quorvik::app {

namespace {

// The owner of the instance in use. Entity() hands out the bare pointer, which must not be kept
// across a co_await without a QPointer.
std::unique_ptr<QVKServiceEx>& entity()
{
    static std::unique_ptr<QVKServiceEx> instance;
    return instance;
}

// Kept apart from the instance because a failed Init drops the instance, yet its error must still
// be readable. A later success does not clear it; Reset does.
std::exception_ptr& lastException()
{
    static std::exception_ptr error;
    return error;
}

models::OptionalText text(const std::optional<QString>& value)
{
    return value ? models::OptionalText(value->toStdString()) : std::nullopt;
}

/// Lets an instance that has been replaced finish what it is doing before it goes.
void retire(std::unique_ptr<QVKServiceEx> instance)
{
    // Ownership passes to the event loop, which deletes the object later, so code still running in
    // one of its methods does not lose it at once.
    if (instance)
        instance.release()->deleteLater();
}

} // namespace

QVKServiceEx::QVKServiceEx(models::OptionalText service, models::OptionalText feature)
    : service::QVKService(std::move(service), std::move(feature), -1, true, true)
{
    // The window's runs may go side by side as the runs of a study do.
    Policy().MaxThreadsOfReactor = BriskoMainDialog::ParallelRuns();
}

QVKServiceEx* QVKServiceEx::Entity()
{
    return entity().get();
}

models::OptionalText QVKServiceEx::SignedInUser()
{
    QVKServiceEx* service = Entity();
    return service ? service->LoginUserName() : std::nullopt;
}

std::exception_ptr QVKServiceEx::LastException()
{
    return lastException();
}

namespace {

QString unansweredText(service::Unanswered why)
{
    switch (why) {
    case service::Unanswered::Refused:
        return Texts::Get("QVKServiceEx__ConnectionRefused");
    case service::Unanswered::HostNotFound:
        return Texts::Get("QVKServiceEx__HostNotFound");
    case service::Unanswered::TimedOut:
        return Texts::Get("QVKServiceEx__TimedOut");
    case service::Unanswered::Broken:
        // Shares the text below, which also serves a value outside the cases above.
        break;
    }
    return Texts::Get("QVKServiceEx__ConnectionBroken");
}

} // namespace

QString QVKServiceEx::LastExceptionMessage()
{
    if (!lastException())
        return {};
    // An exception_ptr can be read only by throwing it again. What is not a std::exception has no
    // message, so it gives an empty text.
    try {
        std::rethrow_exception(lastException());
    } catch (const std::exception& error) {
        if (const std::optional<service::Unanswered> why = service::LastError(error).WhyUnanswered())
            return unansweredText(*why);
        return QString::fromUtf8(error.what());
    } catch (...) {
        return {};
    }
}

QString QVKServiceEx::FailureText(const service::LastError& error, bool withCode)
{
    if (const std::optional<service::Unanswered> why = error.WhyUnanswered())
        return unansweredText(*why);
    return QString::fromStdString(withCode ? error.LastMessage() : error.PlainMessage());
}

std::optional<QString> QVKServiceEx::LastFailureText(bool withCode)
{
    const QVKServiceEx* service = Entity();
    if (!service || !service->LastError())
        return std::nullopt;
    return FailureText(*service->LastError(), withCode);
}

void QVKServiceEx::Reset()
{
    // The move leaves the slot null at once, so Entity() reports no instance even before the old
    // one is deleted.
    retire(std::move(entity()));
    lastException() = nullptr;
}

std::unique_ptr<QVKServiceEx> QVKServiceEx::makeInstance(const std::optional<QueryString>& query)
{
    auto instance = query ? std::make_unique<QVKServiceEx>(text(query->Service), text(query->Feature))
                          : std::make_unique<QVKServiceEx>(std::nullopt, std::nullopt);
    if (query) {
        instance->_service = query->Service;
        instance->_ownerUrl = query->Url;
        // An absent mode compares unequal, so it means no view mode; the comparison is
        // case-sensitive.
        instance->_isViewMode = query->Mode == QStringLiteral("viewer");
    }
    return instance;
}

QCoro::Task<bool> QVKServiceEx::Init(std::optional<QueryString> query)
{
    try {
        // From here Entity() returns the new instance, although its initialisation is still to
        // come.
        retire(std::exchange(entity(), makeInstance(query)));
        QVKServiceEx* started = entity().get();
        auto initialization = started->Initialization();
        co_await std::move(initialization);
        co_return true;
    } catch (...) {
        lastException() = std::current_exception();
        // A failed Init leaves no instance at all; the one before it was already retired above.
        retire(std::move(entity()));
        co_return false;
    }
}

QCoro::Task<bool> QVKServiceEx::Switch(QueryString query)
{
    try {
        // Held by this coroutine alone until it is initialised. If that throws, the candidate is
        // destroyed here and the slot has not been touched.
        std::unique_ptr<QVKServiceEx> candidate = makeInstance(query);
        auto initialization = candidate->Initialization();
        co_await std::move(initialization);
        retire(std::exchange(entity(), std::move(candidate)));
        co_return true;
    } catch (...) {
        lastException() = std::current_exception();
        co_return false;
    }
}

QCoro::Task<bool> QVKServiceEx::LoadIcon()
{
    using namespace std::chrono_literals;
    QPointer<QVKServiceEx> service = Entity();
    // Each pass waits at most a second. Passes 12, 24 and so on up to 120 ask for the icons again,
    // and pass 120 then gives up, after up to 119 waits.
    for (int count = 0; service && service->IconListLoadingState() != models::OptionalText("Completed");) {
        ++count;
        if (count % 12 == 0)
            co_await service->ReloadIconImageDataAsync();
        if (count == 120)
            co_return false;
        // The reload above may have outlasted the instance; leaving the loop then yields false at
        // the end, as it does when there was no instance to begin with.
        if (!service)
            break;
        // Looks again every second, or as soon as the catalogue says it has loaded.
        co_await qCoro(service.data(), &service::QVKService::IconListLoaded, 1000ms);
    }
    co_return bool(service);
}

QCoro::Task<Ref<models::Project>> QVKServiceEx::LoadProject(int id)
{
    QPointer<QVKServiceEx> self(this);
    const bool ready = co_await LoadIcon();
    if (!ready || !self)
        co_return Ref<models::Project>();
    // A project that is already open is returned as the same object, with its unsaved changes, and
    // is neither downloaded nor repaired again.
    if (const auto loaded = _loadedProjects.find(id); loaded != _loadedProjects.end())
        co_return loaded->second;
    auto download = GetProjectAsync(id, true, true);
    Ref<models::Project> project = co_await std::move(download);
    // A project without an id counts as a failed load, since the map below needs the id as its
    // key.
    if (!self || !project || !project->Id())
        co_return Ref<models::Project>();
    SetIconList(project.Get());
    // The whole repair, with its messages, before any view shows the project.
    auto repair = CleansingProject::Repair(QApplication::activeWindow(), project);
    co_await std::move(repair);
    if (!self)
        co_return Ref<models::Project>();
    // Registered only after the repair, so ExistLoadProject does not report a project that is
    // still being repaired.
    _loadedProjects[*project->Id()] = project;
    co_return project;
}

QCoro::Task<Ref<models::Project>> QVKServiceEx::LoadProject(const QString& file, const QString& projectName)
{
    QPointer<QVKServiceEx> self(this);
    const bool ready = co_await LoadIcon();
    if (!ready || !self)
        co_return Ref<models::Project>();
    QFile stream(file);
    // Only a file is read: a pipe would keep the window waiting for a writer, a device such as /dev/zero would fill
    // its memory.
    if (!QFileInfo(file).isFile() || !stream.open(QIODevice::ReadOnly))
        co_return Ref<models::Project>();
    // This is the overload of the base class, which the using-declaration in the header keeps
    // visible beside the two declared here.
    Ref<models::Project> project = LoadProject(stream);
    if (!project)
        co_return Ref<models::Project>();
    // Without an id the project is not tied to a server project, and ReplaceLoadedProject passes
    // over it.
    project->SetId(std::nullopt);
    project->SetName(projectName.toStdString());
    SetIconList(project.Get());
    co_return project;
}

QCoro::Task<Ref<models::Project>> QVKServiceEx::NewProject()
{
    QPointer<QVKServiceEx> self(this);
    const bool ready = co_await LoadIcon();
    if (!ready || !self)
        co_return Ref<models::Project>();
    auto project = MakeRef<models::Project>(models::OptionalText("Untitled"));
    project->Masters().WorkingHourGroups().AddNew(models::OptionalText("Group0"));
    // The floor plan the editor would make on opening: with it already there, an untouched new project stays so.
    project->Layouts()
        .AddNew(models::OptionalText("Root"))
        ->SetSize(models::OptionalText(LayoutPane::DEFAULT_LAYOUT_SIZE));
    SetIconList(project.Get());
    co_return project;
}

QCoro::Task<Ref<models::Project>> QVKServiceEx::SaveProject(Ref<models::Project> project)
{
    // The flag is false here and true in SaveAsProject. No member is used after the wait, so no
    // QPointer is needed, and the map stays as it is.
    auto update = UpdateAsync(project, false);
    const bool saved = co_await std::move(update);
    if (!saved)
        co_return Ref<models::Project>();
    co_return project;
}

QCoro::Task<Ref<models::Project>> QVKServiceEx::SaveAsProject(Ref<models::Project> project)
{
    QPointer<QVKServiceEx> self(this);
    auto update = UpdateAsync(project, true);
    const bool saved = co_await std::move(update);
    if (!saved || !self)
        co_return Ref<models::Project>();
    // Read after the update, so that the map gets the id the project has once stored; value()
    // throws if it has none.
    const int id = project->Id().value();
    // An entry under this id is not overwritten, because another project object may be open there.
    // The exception reaches whoever awaits this task.
    if (_loadedProjects.contains(id))
        throw InvalidOperationError("The project " + std::to_string(id) + " is open already.");
    _loadedProjects[id] = project;
    co_return project;
}

QCoro::Task<bool> QVKServiceEx::DeleteProject(Ref<service::ProjectInfo> info)
{
    QPointer<QVKServiceEx> self(this);
    // Copied before the wait, so the entry removed below is the one that was asked for even if
    // info changes meanwhile.
    const int id = info->Id;
    auto deletion = DeleteAsync(info);
    const bool deleted = co_await std::move(deletion);
    if (!deleted || !self)
        co_return false;
    // Unregistered only after the deletion has succeeded; a project that could not be deleted
    // stays open.
    UnloadProject(id);
    co_return true;
}

void QVKServiceEx::UnloadProject(int id)
{
    _loadedProjects.erase(id);
}

bool QVKServiceEx::ExistLoadProject(int id) const
{
    return _loadedProjects.contains(id);
}

void QVKServiceEx::ReplaceLoadedProject(const Ref<models::Project>& project)
{
    // A project without an id is ignored, and one whose id is not registered yet is added.
    if (const auto id = project->Id())
        _loadedProjects[*id] = project;
}

Ref<models::Project> QVKServiceEx::CloneProject(models::Project& project)
{
    Ref<models::Project> copy = project.Clone();
    auto& condition = copy->RenderingCondition();
    // The schedule index and the seed are set after Clone(), so the copy has the source's values
    // whatever Clone() gave it.
    condition.SetProductionScheduleIndex(project.RenderingCondition().ProductionScheduleIndex());
    if (const auto& parameters = condition.RenderingParameters()) {
        const auto& source = project.RenderingCondition().RenderingParameters();
        // A source without rendering parameters clears the copy's seed.
        parameters->Seed = source ? source->Seed : std::nullopt;
    }
    return copy;
}

Ptr<models::Process> QVKServiceEx::FindProcessFromId(const models::Project& project, const std::string& id)
{
    // Searches in order and returns the first match, or null when no process has the id.
    for (const auto& productionProcess : project.ProductionProcesses())
        for (const auto& process : productionProcess->Processes())
            if (process->Id() == id)
                return process.Get();
    return {};
}

} // namespace quorvik::app
