#include "app/shell/replacing_file.h"

#include "app/controls/texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvik::app {

namespace {

/// What a file of its own is called beside the file it is to replace, before an end of random letters and digits.
constexpr char OWN_MARK[] = ".saving-";
constexpr qsizetype RANDOM_LENGTH = 6;
/// What a stream's buffer holds before it writes.
constexpr std::size_t HELD_BYTES = 1 << 16;
/// The longest name that a folder's entry may have, in bytes.
constexpr qsizetype LONGEST_NAME = NAME_MAX;

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

/// The permissions a new file of this user gets.
mode_t newFileMode()
{
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

/// Whether a failed lock says that the file's system has no locks to give, rather than that the file is held.
bool offersNoLocks(int error)
{
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS;
}

/// Whether a failed sync of a folder says that its file system has no such sync: no save there can have the folder
/// keep more than the files' own sync gives, so asking the user to save again would never end.
bool syncsNoFolders(int error)
{
    return error == EINVAL || error == EOPNOTSUPP;
}

/// The part of a file's name that the names of its own files begin with: the whole name where it leaves room for the
/// mark and the random end, else as much of its start as does, cut where a character begins.
QByteArray ownStem(const QString& name)
{
    const qsizetype room = LONGEST_NAME - 1 - qsizetype(sizeof OWN_MARK - 1) - RANDOM_LENGTH;
    const QByteArray whole = encoded(name);
    if (whole.size() <= room)
        return whole;
    // A character that the cut would split is left out whole: a byte that continues one is no start.
    qsizetype cut = room;
    while (cut > 0 && (static_cast<unsigned char>(whole[cut]) & 0xC0) == 0x80)
        --cut;
    return whole.left(cut);
}

} // namespace

QString SystemReason(int error)
{
    // The reasons stand in one text, in the window's language, each after a "|", in the order of their places here.
    struct Reason
    {
        int error;
        int place;
    };
    static constexpr Reason REASONS[] = {
        {ENOSPC, 0},  {EDQUOT, 1},  {EFBIG, 2},   {EACCES, 3},     {EPERM, 3},  {EROFS, 4},
        {EIO, 5},     {ENOENT, 6},  {ENOTDIR, 7}, {EISDIR, 8},     {EEXIST, 9}, {ENAMETOOLONG, 10},
        {EMFILE, 11}, {ENFILE, 11}, {EBUSY, 12},  {ENOTEMPTY, 13}, {EXDEV, 14},
    };
    for (const Reason& reason : REASONS)
        if (reason.error == error) {
            const QStringList reasons = Texts::Get("System__Reasons").split(QLatin1Char('|'));
            if (reason.place < reasons.size())
                return reasons[reason.place];
            break;
        }
    return QString::fromLocal8Bit(std::strerror(error));
}

ReplacingFile::ReplacingFile(QString path) : _path(std::move(path)), _place(_path) {}

ReplacingFile::~ReplacingFile()
{
    if (_handle >= 0)
        ::close(_handle);
    if (!_own.isEmpty() && !_committed)
        ::unlinkat(_folder, _own.constData(), 0);
    if (_folder >= 0)
        ::close(_folder);
}

std::optional<QString> ReplacingFile::failed(int error)
{
    const QString reason = SystemReason(error);
    if (_handle >= 0) {
        ::close(_handle);
        _handle = -1;
    }
    if (!_own.isEmpty() && !_committed) {
        ::unlinkat(_folder, _own.constData(), 0);
        _own.clear();
    }
    _kept = false;
    return reason;
}

std::optional<QString> ReplacingFile::Open()
{
    return open(false);
}

std::optional<QString> ReplacingFile::OpenNamed()
{
    return open(true);
}

QString ReplacingFile::OwnPath() const
{
    return _own.isEmpty() ? QString() : QDir(QFileInfo(_place).absolutePath()).filePath(QFile::decodeName(_own));
}

std::optional<QString> ReplacingFile::open(bool named)
{
    // A link has what it leads to replaced, beside it, so that the link stays a link.
    const QFileInfo entry(_path);
    if (entry.isSymLink()) {
        const QString target = entry.canonicalFilePath();
        if (target.isEmpty())
            return failed(ENOENT);
        _place = target;
    }
    // Every name is taken within the folder, so that a file of its own, whose name is longer than the place's, can be
    // made wherever the place's path is within the system's limit.
    const QFileInfo place(_place);
    _placeName = encoded(place.fileName());
    _folder = ::open(encoded(place.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (_folder < 0)
        return failed(errno);
    // Where the system can, the file has no name until it is whole, so that a save cut off while it writes leaves
    // nothing behind.
    if (!named)
        _handle = ::openat(_folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    for (int attempt = 0; _handle < 0; ++attempt) {
        const QByteArray own = ownName();
        _handle = ::openat(_folder, own.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
        if (_handle >= 0)
            _own = own;
        else if (errno != EEXIST || attempt == 100)
            return failed(errno);
    }
    // Held as long as it is written, so that another window's clearing of a folder does not take it for a leftover. A
    // folder that offers no locks (a network folder without its lock service) is written to all the same: a clearing
    // there cannot hold a file either, and so takes none.
    if (::flock(_handle, LOCK_EX) != 0 && !offersNoLocks(errno))
        return failed(errno);
    struct stat old = {};
    const mode_t mode =
        ::fstatat(_folder, _placeName.constData(), &old, 0) == 0 ? (old.st_mode & 07777) : newFileMode();
    if (::fchmod(_handle, mode) != 0)
        return failed(errno);
    return std::nullopt;
}

QByteArray ReplacingFile::ownName() const
{
    const QByteArray end = QByteArray::number(QRandomGenerator::global()->generate(), 36).right(RANDOM_LENGTH);
    return '.' + ownStem(QFileInfo(_place).fileName()) + OWN_MARK + end.rightJustified(RANDOM_LENGTH, '0');
}

std::optional<QString> ReplacingFile::Write(const char* data, qint64 size)
{
    if (_handle < 0 || _kept)
        return failed(EBADF);
    while (size > 0) {
        const ssize_t written = ::write(_handle, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return failed(errno);
        }
        data += written;
        size -= written;
    }
    return std::nullopt;
}

std::optional<QString> ReplacingFile::Keep()
{
    if (_handle < 0 || _kept)
        return failed(EBADF);
    if (::fsync(_handle) != 0)
        return failed(errno);
    _kept = true;
    return std::nullopt;
}

std::optional<QString> ReplacingFile::Commit()
{
    if (!_kept)
        return failed(EBADF);
    // A file without a name is given one of its own beside the place first, since only a rename replaces a file whole.
    for (int attempt = 0; _own.isEmpty(); ++attempt) {
        const QByteArray own = ownName();
        const QByteArray handlePath = "/proc/self/fd/" + QByteArray::number(_handle);
        if (::linkat(AT_FDCWD, handlePath.constData(), _folder, own.constData(), AT_SYMLINK_FOLLOW) == 0)
            _own = own;
        else if (errno != EEXIST || attempt == 100)
            return failed(errno);
    }
    // Still held while it takes the place, so that no clearing of the folder takes it away first.
    if (::renameat(_folder, _own.constData(), _folder, _placeName.constData()) != 0)
        return failed(errno);
    _committed = true;
    ::close(std::exchange(_handle, -1));
    return std::nullopt;
}

std::optional<QString> ReplacingFile::PutInPlace()
{
    if (std::optional<QString> reason = Keep())
        return reason;
    if (std::optional<QString> reason = Commit())
        return reason;
    // In place, but not yet kept by its folder: a computer that stops now may bring the old file back.
    return SyncFolder(QFileInfo(_place).absolutePath());
}

std::optional<QString> ReplacingFile::SyncFolder(const QString& folder)
{
    const int handle = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return SystemReason(errno);
    std::optional<QString> reason;
    if (::fsync(handle) != 0 && !syncsNoFolders(errno))
        reason = SystemReason(errno);
    ::close(handle);
    return reason;
}

void ReplacingFile::RemoveLeftovers(const QString& folder, const QString& name)
{
    const int entries = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (entries < 0)
        return;
    const QRegularExpression own(
        QStringLiteral("^\\.%1%2[A-Za-z0-9]{%3}$")
            .arg(QRegularExpression::escape(QFile::decodeName(ownStem(name))), QRegularExpression::escape(OWN_MARK))
            .arg(RANDOM_LENGTH));
    // The entries are named within the folder, whose path leaves no room for theirs near the system's limit. They are
    // told by the expression alone: a name filter would take the brackets of a user's file name for a wildcard.
    for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks)) {
        if (!own.match(entry).hasMatch())
            continue;
        const QByteArray found = encoded(entry);
        const int handle = ::openat(entries, found.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (handle < 0)
            continue;
        struct stat kind = {};
        // A file that a save still writes is held; only one that no one holds is left over.
        if (::fstat(handle, &kind) == 0 && S_ISREG(kind.st_mode) && ::flock(handle, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(entries, found.constData(), 0);
        ::close(handle);
    }
    ::close(entries);
    // A save through a link leaves what it was cut off in beside the file that the link leads to.
    const QFileInfo entry(QDir(folder).filePath(name));
    if (entry.isSymLink()) {
        const QFileInfo target(entry.canonicalFilePath());
        if (target.isFile() && target.absoluteFilePath() != entry.absoluteFilePath())
            RemoveLeftovers(target.absolutePath(), target.fileName());
    }
}

ReplacingFileBuffer::ReplacingFileBuffer(ReplacingFile& file) : _file(file), _held(HELD_BYTES)
{
    setp(_held.data(), _held.data() + _held.size());
}

bool ReplacingFileBuffer::drain()
{
    if (_failure)
        return false;
    const qint64 size = pptr() - pbase();
    if (size > 0)
        _failure = _file.Write(pbase(), size);
    setp(_held.data(), _held.data() + _held.size());
    return !_failure;
}

ReplacingFileBuffer::int_type ReplacingFileBuffer::overflow(int_type character)
{
    if (!drain())
        return traits_type::eof();
    if (traits_type::eq_int_type(character, traits_type::eof()))
        return traits_type::not_eof(character);
    *pptr() = traits_type::to_char_type(character);
    pbump(1);
    return character;
}

int ReplacingFileBuffer::sync()
{
    return drain() ? 0 : -1;
}

std::optional<QString> ReplacingFileBuffer::Finish()
{
    drain();
    return _failure;
}

} // namespace quorvik::app
