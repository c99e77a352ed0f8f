#include "server/store.h"

#include "base/errors.h"
#include "base/text.h"
#include "server/credentials.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <algorithm>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvik::local_service {

namespace {

/// Slow on purpose: a stolen database must not give up its passwords cheaply.
constexpr int PASSWORD_ITERATIONS = 120'000;
constexpr int SALT_BYTES = 16;
constexpr int HASH_BYTES = 32;
/// The store and its folder are the user's alone: they hold every user's projects.
constexpr mode_t PRIVATE_FILE_MODE = 0600;
constexpr mode_t PRIVATE_FOLDER_MODE = 0700;
/// How long a statement waits for another connection that holds the store.
constexpr int BUSY_TIMEOUT_MS = 5000;
/// SQLite's result code for a disk without room, and the bits of an extended code that give its primary one.
constexpr int SQLITE_FULL = 13;
constexpr int PRIMARY_RESULT = 0xff;
/// Its extended codes for a write, a sync or a truncation that the system refused, as it does beyond the size that a
/// file may grow to.
constexpr int SQLITE_WRITE_ERRORS[] = {778, 1034, 1546};

/// A password is typed text: UTF-8 without a NUL character. The derivation would take a password with NULs after it for
/// the password without them, and one longer than its key block for the password's SHA-256 digest, whose bytes are no
/// text: refusing what is not text keeps each password to itself and changes no hash that was stored.
bool isTypedText(const std::string& password)
{
    return password.find('\0') == std::string::npos && IsValidUtf8(password);
}

QByteArray derive(const std::string& password, const QByteArray& salt, int iterations)
{
    QByteArray hash(HASH_BYTES, '\0');
    // A failed derivation leaves zeros, which every password would then match.
    if (iterations < 1 ||
        PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), HASH_BYTES, reinterpret_cast<unsigned char*>(hash.data())) != 1)
        throw Error("The password hash cannot be computed.");
    return hash;
}

QSqlQuery run(QSqlDatabase database, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery query(database);
    if (!query.prepare(sql))
        throw Error("The project store cannot prepare a statement: " + query.lastError().text().toStdString());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        const int code = query.lastError().nativeErrorCode().toInt();
        if ((code & PRIMARY_RESULT) == SQLITE_FULL)
            throw StoreFull("The disk that holds the project store is full.");
        if (std::find(std::begin(SQLITE_WRITE_ERRORS), std::end(SQLITE_WRITE_ERRORS), code) !=
            std::end(SQLITE_WRITE_ERRORS))
            throw StoreUnwritable("The project store cannot be written: " + query.lastError().text().toStdString());
        throw Error("The project store failed: " + query.lastError().text().toStdString());
    }
    return query;
}

/// A client's text goes in as its UTF-8 bytes: read through QString, a leading byte-order mark would be dropped and
/// the noncharacters U+FFFE and U+FFFF replaced. Texts stored by earlier versions read back the same.
/// A user name is bound so too, but kept as text, as earlier versions kept it, so that names compare across the tables
/// and with those stored before: statements take it as `CAST(? AS TEXT)` and read it as `CAST(... AS BLOB)`.
QVariant bytesOf(const std::string& text)
{
    return QByteArray::fromStdString(text);
}

std::string textAt(const QSqlQuery& query, int column)
{
    return query.value(column).toByteArray().toStdString();
}

QVariant optionalText(const std::optional<std::string>& text)
{
    return text ? bytesOf(*text) : QVariant(QMetaType(QMetaType::QByteArray));
}

std::optional<std::string> textOf(const QSqlQuery& query, int column)
{
    if (query.value(column).isNull())
        return std::nullopt;
    return textAt(query, column);
}

/// The record of a row selected with `ROW_COLUMNS`, or with `PROJECT_COLUMNS` when `withDocument`.
ProjectRecord recordOf(const QSqlQuery& query, bool withDocument)
{
    ProjectRecord record;
    record.Id = query.value(0).toInt();
    record.Owner = textAt(query, 1);
    record.Name = textAt(query, 2);
    record.Desc = textOf(query, 3);
    record.Share = static_cast<Access>(query.value(4).toInt());
    record.Updated = query.value(5).toLongLong();
    record.Created = query.value(6).toLongLong();
    record.Version = textOf(query, 7);
    record.Extended = Json::parse(textAt(query, 8), nullptr, false);
    if (!record.Extended.is_object())
        record.Extended = Json::object();
    const Json tags = Json::parse(textAt(query, 9), nullptr, false);
    if (tags.is_array())
        for (const Json& tag : tags)
            if (tag.is_string())
                record.Tags.push_back(tag.get<std::string>());
    if (withDocument)
        record.Document = textAt(query, 10);
    return record;
}

const QString ROW_COLUMNS =
    QStringLiteral("id, CAST(owner AS BLOB), name, descr, access, updated, created, version, extended, tags");
const QString PROJECT_COLUMNS = ROW_COLUMNS + QStringLiteral(", document");
/// The columns of a row with neither its description nor its extended values, in the places where a row has them.
const QString SHORT_ROW_COLUMNS =
    QStringLiteral("id, CAST(owner AS BLOB), name, NULL, access, updated, created, version, '{}', tags");

QVariantList projectValues(const ProjectRecord& record)
{
    Json tags = Json::array();
    for (const std::string& tag : record.Tags)
        tags.push_back(tag);
    return {bytesOf(record.Owner),
            bytesOf(record.Name),
            optionalText(record.Desc),
            static_cast<int>(record.Share),
            QVariant::fromValue(record.Updated),
            QVariant::fromValue(record.Created),
            optionalText(record.Version),
            bytesOf(record.Extended.dump()),
            bytesOf(tags.dump()),
            bytesOf(record.Document)};
}

} // namespace

Json ProjectRecord::Row() const
{
    Json tags = Json::array();
    for (const std::string& tag : Tags)
        tags.push_back(tag);
    return Json{{"Id", Id},
                {"Name", Name},
                {"Desc", Desc ? Json(*Desc) : Json()},
                {"Owner", Owner},
                {"Access", static_cast<int>(Share)},
                {"Updated", Updated},
                {"Created", Created},
                {"Version", Version ? Json(*Version) : Json()},
                {"Extended", Extended},
                {"Tags", tags}};
}

void MakePrivateFolder(const QString& folder)
{
    if (!QDir().mkpath(folder) || ::chmod(QFile::encodeName(folder).constData(), PRIVATE_FOLDER_MODE) != 0)
        throw Error("The folder of the project store cannot be made the user's alone: " + folder.toStdString());
}

Store::Store(const QString& path) : _connection(QUuid::createUuid().toString())
{
    makePrivate(path);
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), _connection);
    database.setDatabaseName(path);
    if (!database.open())
        throw Error("The project store cannot be opened: " + database.lastError().text().toStdString());
    // Every acknowledged save is on the disk before the answer goes out.
    run(database, QStringLiteral("PRAGMA journal_mode=WAL"));
    run(database, QStringLiteral("PRAGMA synchronous=FULL"));
    run(database, QStringLiteral("PRAGMA foreign_keys=ON"));
    run(database, QStringLiteral("PRAGMA busy_timeout=%1").arg(BUSY_TIMEOUT_MS));
    // What is deleted is overwritten, so that a deleted project cannot be read back out of the file.
    run(database, QStringLiteral("PRAGMA secure_delete=ON"));
    createSchema();
}

void Store::makePrivate(const QString& path)
{
    const QFileInfo file(path);
    if (!file.dir().exists())
        MakePrivateFolder(file.absolutePath());
    // SQLite gives its journal files the rights of the database, so a database made private first keeps them so.
    const QByteArray name = QFile::encodeName(path);
    const int made = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, PRIVATE_FILE_MODE);
    if (made >= 0) {
        ::close(made);
        return;
    }
    // A store made by an earlier version was readable by every local user.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QByteArray each = name + suffix;
        struct stat status = {};
        if (::stat(each.constData(), &status) == 0 && (status.st_mode & 0777) != PRIVATE_FILE_MODE &&
            ::chmod(each.constData(), PRIVATE_FILE_MODE) != 0)
            throw Error("The project store cannot be made the user's alone: " + path.toStdString());
    }
}

Store::~Store()
{
    {
        QSqlDatabase database = QSqlDatabase::database(_connection, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(_connection);
}

QSqlDatabase Store::database() const
{
    return QSqlDatabase::database(_connection, false);
}

void Store::createSchema()
{
    const QSqlDatabase db = database();
    run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS users (name TEXT PRIMARY KEY, salt BLOB NOT NULL, "
                           "hash BLOB NOT NULL, iterations INTEGER NOT NULL)"));
    run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS tokens (digest TEXT PRIMARY KEY, "
                           "user TEXT NOT NULL REFERENCES users(name), expires INTEGER NOT NULL)"));
    run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS launches (digest TEXT PRIMARY KEY, "
                           "user TEXT NOT NULL REFERENCES users(name), expires INTEGER NOT NULL, instance TEXT)"));
    // Stores of earlier versions knew no instances; their credentials are good nowhere now.
    if (!run(db, QStringLiteral("SELECT 1 FROM pragma_table_info('launches') WHERE name = 'instance'")).next())
        run(db, QStringLiteral("ALTER TABLE launches ADD COLUMN instance TEXT"));
    run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)"));
    run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS projects (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                           "owner TEXT NOT NULL, name TEXT NOT NULL, descr TEXT, access INTEGER NOT NULL, "
                           "updated INTEGER NOT NULL, created INTEGER NOT NULL, version TEXT, extended TEXT NOT NULL, "
                           "tags TEXT NOT NULL, document TEXT NOT NULL)"));
    run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS pictures (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                           "project INTEGER NOT NULL REFERENCES projects(id) ON DELETE CASCADE, data BLOB NOT NULL)"));
}

Store::Transaction::Transaction(Store& store) : _store(store)
{
    // Begun for reading, it would fail at its first write once another connection had written meanwhile.
    run(_store.database(), QStringLiteral("BEGIN IMMEDIATE"));
}

Store::Transaction::~Transaction()
{
    if (_done)
        return;
    QSqlQuery rollback(_store.database());
    rollback.exec(QStringLiteral("ROLLBACK"));
}

void Store::Transaction::Commit()
{
    run(_store.database(), QStringLiteral("COMMIT"));
    _done = true;
}

void Store::AddUser(const std::string& name, const std::string& password)
{
    if (!isTypedText(password))
        throw Error("A password is UTF-8 text without a NUL character.");
    // A salt of zeros would give equal passwords equal hashes.
    const QByteArray salt = RandomBytes(SALT_BYTES);
    const QByteArray hash = derive(password, salt, PASSWORD_ITERATIONS);
    // A new password is set because the old one may be known: what was signed in with it is signed in no longer.
    Transaction transaction(*this);
    run(database(), QStringLiteral("DELETE FROM tokens WHERE user = CAST(? AS TEXT)"), {bytesOf(name)});
    run(database(), QStringLiteral("DELETE FROM launches WHERE user = CAST(? AS TEXT)"), {bytesOf(name)});
    run(database(),
        QStringLiteral("INSERT OR REPLACE INTO users (name, salt, hash, iterations) VALUES (CAST(? AS TEXT), ?, ?, ?)"),
        {bytesOf(name), salt, hash, PASSWORD_ITERATIONS});
    transaction.Commit();
}

bool Store::HasUser(const std::string& name) const
{
    return run(database(), QStringLiteral("SELECT 1 FROM users WHERE name = CAST(? AS TEXT)"), {bytesOf(name)}).next();
}

std::vector<std::string> Store::Users() const
{
    QSqlQuery query = run(database(), QStringLiteral("SELECT CAST(name AS BLOB) FROM users ORDER BY name"));
    std::vector<std::string> users;
    while (query.next())
        users.push_back(textAt(query, 0));
    return users;
}

bool Store::CheckPassword(const std::string& name, const std::string& password) const
{
    if (!isTypedText(password))
        return false;
    QSqlQuery query =
        run(database(), QStringLiteral("SELECT salt, hash, iterations FROM users WHERE name = CAST(? AS TEXT)"),
            {bytesOf(name)});
    if (!query.next())
        return false;
    const QByteArray expected = query.value(1).toByteArray();
    const QByteArray actual = derive(password, query.value(0).toByteArray(), query.value(2).toInt());
    return expected.size() == actual.size() &&
           CRYPTO_memcmp(expected.constData(), actual.constData(), static_cast<std::size_t>(actual.size())) == 0;
}

void Store::AddToken(const std::string& tokenDigest, const std::string& user, std::int64_t expires)
{
    run(database(), QStringLiteral("INSERT INTO tokens (digest, user, expires) VALUES (?, CAST(? AS TEXT), ?)"),
        {QString::fromStdString(tokenDigest), bytesOf(user), QVariant::fromValue(expires)});
}

void Store::PurgeExpired(std::int64_t before)
{
    run(database(), QStringLiteral("DELETE FROM tokens WHERE expires < ?"), {QVariant::fromValue(before)});
    run(database(), QStringLiteral("DELETE FROM launches WHERE expires < ?"), {QVariant::fromValue(before)});
}

std::optional<std::pair<std::string, std::int64_t>> Store::FindToken(const std::string& tokenDigest) const
{
    QSqlQuery query = run(database(), QStringLiteral("SELECT CAST(user AS BLOB), expires FROM tokens WHERE digest = ?"),
                          {QString::fromStdString(tokenDigest)});
    if (!query.next())
        return std::nullopt;
    return std::pair(textAt(query, 0), query.value(1).toLongLong());
}

void Store::AddLaunchCredential(const std::string& digest, const std::string& user, std::int64_t expires,
                                const std::string& instance)
{
    run(database(),
        QStringLiteral("INSERT INTO launches (digest, user, expires, instance) VALUES (?, CAST(? AS TEXT), ?, ?)"),
        {QString::fromStdString(digest), bytesOf(user), QVariant::fromValue(expires),
         QString::fromStdString(instance)});
}

std::optional<std::string> Store::TakeLaunchCredential(const std::string& digest, std::int64_t now,
                                                       const std::string& instance)
{
    Transaction transaction(*this);
    QSqlQuery query =
        run(database(), QStringLiteral("SELECT CAST(user AS BLOB), expires, instance FROM launches WHERE digest = ?"),
            {QString::fromStdString(digest)});
    if (!query.next())
        return std::nullopt;
    const std::string user = textAt(query, 0);
    const std::int64_t expires = query.value(1).toLongLong();
    const std::optional<std::string> madeFor =
        query.value(2).isNull() ? std::nullopt : std::optional(query.value(2).toString().toStdString());
    query.finish();
    run(database(), QStringLiteral("DELETE FROM launches WHERE digest = ?"), {QString::fromStdString(digest)});
    transaction.Commit();
    // One of an earlier version, made for no instance, would be good at any, also at a program that took the port.
    if (expires < now || !madeFor || *madeFor != instance)
        return std::nullopt;
    return user;
}

std::optional<std::string> Store::Setting(const std::string& key) const
{
    QSqlQuery query =
        run(database(), QStringLiteral("SELECT value FROM settings WHERE key = ?"), {QString::fromStdString(key)});
    if (!query.next())
        return std::nullopt;
    return query.value(0).toString().toStdString();
}

void Store::SetSetting(const std::string& key, const std::string& value)
{
    run(database(), QStringLiteral("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)"),
        {QString::fromStdString(key), QString::fromStdString(value)});
}

std::string Store::KeepSetting(const std::string& key, const std::string& value)
{
    run(database(), QStringLiteral("INSERT OR IGNORE INTO settings (key, value) VALUES (?, ?)"),
        {QString::fromStdString(key), QString::fromStdString(value)});
    return Setting(key).value();
}

std::optional<ProjectRecord> Store::FindProject(int id) const
{
    QSqlQuery query =
        run(database(), QStringLiteral("SELECT %1 FROM projects WHERE id = ?").arg(PROJECT_COLUMNS), {id});
    if (!query.next())
        return std::nullopt;
    return recordOf(query, true);
}

std::optional<ProjectRecord> Store::FindProjectRow(int id) const
{
    QSqlQuery query = run(database(), QStringLiteral("SELECT %1 FROM projects WHERE id = ?").arg(ROW_COLUMNS), {id});
    if (!query.next())
        return std::nullopt;
    return recordOf(query, false);
}

std::vector<ProjectRecord> Store::VisibleProjects(const std::string& user, bool withTexts) const
{
    QSqlQuery query =
        run(database(),
            QStringLiteral(
                "SELECT %1 FROM projects WHERE owner = CAST(? AS TEXT) OR access > 0 ORDER BY updated DESC, id DESC")
                .arg(withTexts ? ROW_COLUMNS : SHORT_ROW_COLUMNS),
            {bytesOf(user)});
    std::vector<ProjectRecord> records;
    while (query.next())
        records.push_back(recordOf(query, false));
    return records;
}

int Store::InsertProject(const ProjectRecord& record)
{
    QSqlQuery query =
        run(database(),
            QStringLiteral("INSERT INTO projects (owner, name, descr, access, updated, created, version, "
                           "extended, tags, document) VALUES (CAST(? AS TEXT), ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            projectValues(record));
    return query.lastInsertId().toInt();
}

void Store::UpdateProject(const ProjectRecord& record)
{
    QVariantList values = projectValues(record);
    values.append(record.Id);
    run(database(),
        QStringLiteral(
            "UPDATE projects SET owner = CAST(? AS TEXT), name = ?, descr = ?, access = ?, updated = ?, created = ?, "
            "version = ?, extended = ?, tags = ?, document = ? WHERE id = ?"),
        values);
}

void Store::LeaveCheckpointsToOthers()
{
    run(database(), QStringLiteral("PRAGMA wal_autocheckpoint=0"));
}

bool Store::Checkpoint()
{
    // Its row: whether it was kept from finishing, the pages in the journal and those moved; -1 outside a journal.
    QSqlQuery moved = run(database(), QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
    if (!moved.next() || moved.value(1).toLongLong() > moved.value(2).toLongLong())
        return false;
    moved.finish();
    // Every page is in the file: emptying the journal only waits for those who read it to finish.
    return emptyJournal();
}

bool Store::emptyJournal()
{
    // Emptying the journal takes the store for writing, and waiting meanwhile for a reader to finish would keep every
    // writer waiting, until one gave up and failed its call: it does not wait, and is tried again later.
    run(database(), QStringLiteral("PRAGMA busy_timeout=0"));
    bool emptied = false;
    {
        QSqlQuery emptying = run(database(), QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        emptied = emptying.next() && emptying.value(0).toInt() == 0;
    }
    run(database(), QStringLiteral("PRAGMA busy_timeout=%1").arg(BUSY_TIMEOUT_MS));
    return emptied;
}

bool Store::DeleteProject(int id)
{
    run(database(), QStringLiteral("DELETE FROM projects WHERE id = ?"), {id});
    // The journal still holds the pages as they were before; they go back into the file, overwritten, and the journal
    // is emptied.
    return emptyJournal();
}

int Store::InsertPicture(int projectId, const QByteArray& data)
{
    return run(database(), QStringLiteral("INSERT INTO pictures (project, data) VALUES (?, ?)"), {projectId, data})
        .lastInsertId()
        .toInt();
}

bool Store::UpdatePicture(int id, int projectId, const QByteArray& data)
{
    return run(database(), QStringLiteral("UPDATE pictures SET data = ? WHERE id = ? AND project = ?"),
               {data, id, projectId})
               .numRowsAffected() > 0;
}

std::optional<std::pair<int, QByteArray>> Store::FindPicture(int id) const
{
    QSqlQuery query = run(database(), QStringLiteral("SELECT project, data FROM pictures WHERE id = ?"), {id});
    if (!query.next())
        return std::nullopt;
    return std::pair(query.value(0).toInt(), query.value(1).toByteArray());
}

void Store::KeepPictures(int projectId, const std::set<int>& kept)
{
    QSqlQuery query = run(database(), QStringLiteral("SELECT id FROM pictures WHERE project = ?"), {projectId});
    std::vector<int> unkept;
    while (query.next())
        if (const int id = query.value(0).toInt(); !kept.contains(id))
            unkept.push_back(id);
    for (const int id : unkept)
        run(database(), QStringLiteral("DELETE FROM pictures WHERE id = ?"), {id});
}

std::int64_t Store::NextStamp(std::int64_t now)
{
    const std::int64_t last = std::stoll(Setting("last_stamp").value_or("0"));
    const std::int64_t stamp = std::max(now, last + 1);
    SetSetting("last_stamp", std::to_string(stamp));
    return stamp;
}

} // namespace quorvik::local_service
