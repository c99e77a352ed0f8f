#pragma once

#include <QString>

#include <optional>
#include <streambuf>
#include <vector>

namespace quorvik::app {

/// What the system gave as the reason for a failed call, in the window's language where it is one of those a user
/// meets when saving; any other is said as the system says it.
QString SystemReason(int error);

/// A file that takes the place of another whole, or not at all. Its bytes are written to a file of its own beside the
/// place and kept by the system before that file takes the place, and the folder is then asked to keep the new
/// entry. A path that is a link has the file it leads to replaced. The file of its own is removed if it never takes
/// the place; one left by a save that was cut off (the program killed, the computer stopped) is known by its name and
/// by no one holding it, and the next `RemoveLeftovers` of its folder clears it.
class ReplacingFile
{
public:
    explicit ReplacingFile(QString path);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    /// Each returns why it failed, or nothing. After a failure the old file is as it was.
    std::optional<QString> Open();
    /// Opens it under a name of its own, `OwnPath`, which another program then writes, while this one holds it.
    std::optional<QString> OpenNamed();
    std::optional<QString> Write(const char* data, qint64 size);
    /// Has the system keep every byte written.
    std::optional<QString> Keep();
    /// Puts the kept file in the place of the old one and closes it.
    std::optional<QString> Commit();
    /// Keeps the file, puts it in place and has its folder keep the new entry: what is left to do once every byte is
    /// written.
    std::optional<QString> PutInPlace();

    /// The path whose file is replaced: the one given, or the file that it links to.
    const QString& Place() const { return _place; }
    /// Where a file opened under its own name lies until it takes the place.
    QString OwnPath() const;

    /// Has the system keep the entries of a folder, the files just put in place there. A file system that has no such
    /// sync is not taken for one that refused it.
    static std::optional<QString> SyncFolder(const QString& folder);
    /// Removes what saves of `name` in `folder` that were cut off left beside it, or, where `name` is a link, beside
    /// the file it leads to: only files of their own name that no save holds now.
    static void RemoveLeftovers(const QString& folder, const QString& name);

private:
    std::optional<QString> open(bool named);
    std::optional<QString> failed(int error);
    /// A name for a file of its own beside the place, with a random end.
    QByteArray ownName() const;

    QString _path;
    QString _place;
    /// The place's name and that of the file of its own, within the folder that holds them.
    QByteArray _placeName;
    QByteArray _own;
    int _folder = -1;
    int _handle = -1;
    bool _kept = false;
    bool _committed = false;
};

/// A stream's buffer that hands what is written on to an open `ReplacingFile`. The first failure is kept, and the
/// stream fails from then on.
class ReplacingFileBuffer : public std::streambuf
{
public:
    explicit ReplacingFileBuffer(ReplacingFile& file);
    ReplacingFileBuffer(const ReplacingFileBuffer&) = delete;
    ReplacingFileBuffer& operator=(const ReplacingFileBuffer&) = delete;

    /// Writes out what is held: why writing failed, or nothing.
    std::optional<QString> Finish();

protected:
    int_type overflow(int_type character) override;
    int sync() override;

private:
    bool drain();

    ReplacingFile& _file;
    std::vector<char> _held;
    std::optional<QString> _failure;
};

} // namespace quorvik::app
