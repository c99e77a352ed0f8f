#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

#include "base/errors.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quorvik::local_service {

using Json = nlohmann::ordered_json;

/// The disk that holds the store has no room for a change, which is then not made.
class StoreFull : public Error
{
public:
    using Error::Error;
};

/// The system refused to write a change to the store's files, which is then not made.
class StoreUnwritable : public Error
{
public:
    using Error::Error;
};

/// What others may do with a project: none, read, write, or the system's own.
enum class Access
{
    None = 0,
    Read = 1,
    Write = 2,
    System = 8
};

/// One stored project: its catalogue row and its document.
struct ProjectRecord
{
    int Id = 0;
    std::string Owner;
    std::string Name;
    std::optional<std::string> Desc;
    Access Share = Access::None;
    std::int64_t Updated = 0;
    std::int64_t Created = 0;
    std::optional<std::string> Version;
    Json Extended = Json::object();
    std::vector<std::string> Tags;
    /// The document as stored, without picture bytes.
    std::string Document;

    /// The catalogue row, with the member names of the web API.
    Json Row() const;
};

/// Makes the folder, when it is missing, and gives it to the user alone.
void MakePrivateFolder(const QString& folder);

/// Users, sessions, projects and pictures in one SQLite file, which only the user may read, as its folder when the
/// store makes it. Every change is one transaction. A store is one connection, used on the thread that opened it;
/// several may be open on one file, each reading what the others have committed.
class Store
{
public:
    explicit Store(const QString& path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Users and credentials. Only digests of passwords, tokens and launch credentials are kept.

    /// Adds a user, or gives one a new password, which signs out every token and launch credential given before. A
    /// password is typed text: one holding a NUL, or bytes that are not UTF-8, is refused, and signs nobody in.
    void AddUser(const std::string& name, const std::string& password);
    bool HasUser(const std::string& name) const;
    std::vector<std::string> Users() const;
    bool CheckPassword(const std::string& name, const std::string& password) const;

    void AddToken(const std::string& tokenDigest, const std::string& user, std::int64_t expires);
    /// Forgets the tokens and launch credentials that expired before `before`.
    void PurgeExpired(std::int64_t before);
    /// The user and expiry of a token.
    std::optional<std::pair<std::string, std::int64_t>> FindToken(const std::string& tokenDigest) const;
    /// A launch credential, which signs in at the service `instance` only.
    void AddLaunchCredential(const std::string& digest, const std::string& user, std::int64_t expires,
                             const std::string& instance);
    /// The user of a launch credential, which is used up by the call, also when it was made for another instance or,
    /// by an earlier version, for none.
    std::optional<std::string> TakeLaunchCredential(const std::string& digest, std::int64_t now,
                                                    const std::string& instance);

    std::optional<std::string> Setting(const std::string& key) const;
    void SetSetting(const std::string& key, const std::string& value);
    /// The setting, which is set to `value` first when it has none, also when another process sets it meanwhile.
    std::string KeepSetting(const std::string& key, const std::string& value);

    // Projects and their pictures.

    std::optional<ProjectRecord> FindProject(int id) const;
    /// The catalogue row of a project, without its document.
    std::optional<ProjectRecord> FindProjectRow(int id) const;
    /// Those that `user` owns and, with access above none, those of others, the latest update first: their catalogue
    /// rows, without the documents, which the catalogue never reads and which may be large.
    /// Without `withTexts` their descriptions and extended values are left out, for a reader of counts and tags: a
    /// description may be megabytes long.
    std::vector<ProjectRecord> VisibleProjects(const std::string& user, bool withTexts = true) const;
    /// A new project; its id.
    int InsertProject(const ProjectRecord& record);
    void UpdateProject(const ProjectRecord& record);
    /// Removes the project and its pictures, and overwrites their bytes in the file; false when someone still reading
    /// what the journal held before kept them from being overwritten there, which a later `Checkpoint` does.
    bool DeleteProject(int id);
    int InsertPicture(int projectId, const QByteArray& data);
    /// False when the picture does not belong to the project.
    bool UpdatePicture(int id, int projectId, const QByteArray& data);
    /// The project a picture belongs to, and its bytes.
    std::optional<std::pair<int, QByteArray>> FindPicture(int id) const;
    /// Removes the pictures of the project other than those of `kept`.
    void KeepPictures(int projectId, const std::set<int>& kept);
    /// The latest stamp handed out, so that every save gets a larger one.
    std::int64_t NextStamp(std::int64_t now);

    /// Leaves moving what the journal holds into the file to `Checkpoint`, on another connection: a commit here then
    /// never copies what another connection wrote, which may be a large project.
    void LeaveCheckpointsToOthers();
    /// Moves what the journal holds into the file, waiting for no reader or writer, and empties the journal when it
    /// could move all of it; false when it could not.
    bool Checkpoint();

    /// All or nothing: what is done while it lives is kept only when Commit is called. It takes the store for writing
    /// when it begins, so that no other connection writes between what it reads and what it writes.
    class Transaction
    {
    public:
        explicit Transaction(Store& store);
        ~Transaction();
        void Commit();

    private:
        Store& _store;
        bool _done = false;
    };

private:
    /// Makes the file, or gives one made earlier, to the user alone before SQLite opens it.
    static void makePrivate(const QString& path);
    QSqlDatabase database() const;
    /// Empties the journal, all of whose pages are in the file, unless someone reads it or writes: it never waits.
    bool emptyJournal();
    void createSchema();

    QString _connection;
};

} // namespace quorvik::local_service
