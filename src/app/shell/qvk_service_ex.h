#pragma once

#include "app/shell/query_string.h"
#include "service/qvk_service.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <exception>
#include <map>
#include <memory>

namespace quorvik::models {
class Process;
}

namespace quorvik::app {

/// The service as the application uses it: one signed-in instance, the server projects that are open, the view
/// mode, and the project operations with the application's rules (wait for the icons, repair what is loaded).
class QVKServiceEx : public service::QVKService
{
    Q_OBJECT

public:
    using QueryString = app::QueryString;
    using service::QVKService::LoadProject;

    QVKServiceEx(models::OptionalText service, models::OptionalText feature);

    /// The instance in use; null before the first Init succeeds and after one fails.
    static QVKServiceEx* Entity();
    /// The name the user signed in with, which owners are compared with; absent without a service.
    static models::OptionalText SignedInUser();
    /// The error of the last Init that failed.
    static std::exception_ptr LastException();
    /// Its message as a user reads it; a server that did not answer is told in the interface's words.
    static QString LastExceptionMessage();
    /// What a user reads of a failed operation: a server that did not answer is told in the interface's words,
    /// anything else as the service or the server put it, with its code or without.
    static QString FailureText(const service::LastError& error, bool withCode = true);
    /// The failure text of the instance's last error; none without an instance or an error.
    static std::optional<QString> LastFailureText(bool withCode = true);

    /// Makes a new instance for the launch or sign-in parameters and waits for its initialisation. It replaces the
    /// instance in use, and with it the open server projects.
    static QCoro::Task<bool> Init(std::optional<QueryString> query);
    /// Makes a new instance for other parameters and waits for its initialisation; only then does it replace the
    /// instance in use. When it fails, the instance in use stays as it was, and LastException tells why.
    static QCoro::Task<bool> Switch(QueryString query);
    /// Drops the instance, as if none had ever been made (tests start from nothing).
    static void Reset();
    /// Waits, for about two minutes, until the icon catalogue has loaded.
    static QCoro::Task<bool> LoadIcon();

    /// Open server projects by id.
    const std::map<int, Ref<models::Project>>& LoadedProjects() const { return _loadedProjects; }
    /// The server address or service name that the instance was made for.
    const std::optional<QString>& Service() const { return _service; }
    /// Kept from the launch link; not used further.
    const std::optional<QString>& OwnerUrl() const { return _ownerUrl; }
    /// Nothing may be saved or uploaded: the launch asked for a viewer.
    bool IsViewMode() const { return _isViewMode; }

    /// The server project, already open or downloaded, repaired (with its messages) and registered.
    QCoro::Task<Ref<models::Project>> LoadProject(int id);
    /// A local project file, named `projectName`, without a server id; not registered and not repaired.
    QCoro::Task<Ref<models::Project>> LoadProject(const QString& file, const QString& projectName);
    /// "Untitled" with the team "Group0".
    QCoro::Task<Ref<models::Project>> NewProject();
    QCoro::Task<Ref<models::Project>> SaveProject(Ref<models::Project> project);
    /// Stores the project as a new server project and registers it under its new id.
    QCoro::Task<Ref<models::Project>> SaveAsProject(Ref<models::Project> project);
    QCoro::Task<bool> DeleteProject(Ref<service::ProjectInfo> info);
    void UnloadProject(int id);
    bool ExistLoadProject(int id) const;
    /// Puts `project` in place of the project registered under its id.
    void ReplaceLoadedProject(const Ref<models::Project>& project);

    /// A working copy that keeps the source's production schedule and seed.
    static Ref<models::Project> CloneProject(models::Project& project);
    static Ptr<models::Process> FindProcessFromId(const models::Project& project, const std::string& id);

    /// The first object of exactly type T among the parents of `object`.
    template <class T>
    static T* GetParent(const QObject* object)
    {
        for (QObject* parent = object ? object->parent() : nullptr; parent; parent = parent->parent())
            if (parent->metaObject() == &T::staticMetaObject)
                return static_cast<T*>(parent);
        return nullptr;
    }

private:
    static std::unique_ptr<QVKServiceEx> makeInstance(const std::optional<QueryString>& query);

    std::map<int, Ref<models::Project>> _loadedProjects;
    std::optional<QString> _service;
    std::optional<QString> _ownerUrl;
    bool _isViewMode = false;
};

} // namespace quorvik::app
