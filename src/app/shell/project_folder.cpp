#include "app/shell/project_folder.h"

#include "app/controls/texts.h"
#include "app/shell/replacing_file.h"

#include "models/document/document.h"
#include "models/document/json/document_json.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <string_view>

namespace quorvik::app {

namespace {

QString folderName(const QString& folder)
{
    return QFileInfo(QDir::cleanPath(folder)).fileName();
}

Ref<models::ImageInfo> firstBackground(const models::Project& project)
{
    if (project.Layouts().IsEmpty())
        return {};
    return project.Layouts()[0]->Background();
}

bool writesPicture(const models::Project& project)
{
    const Ref<models::ImageInfo> background = firstBackground(project);
    return background && background->Data() && !background->Data()->empty();
}

QByteArray digestOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

/// The digest of what is left to read of an open file; empty when it cannot be read to its end.
QByteArray digestOf(QIODevice& file)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result();
}

/// The picture that an open file holds, re-encoded as PNG; absent when it holds no picture.
std::optional<QByteArray> decoded(QIODevice& file)
{
    QImageReader reader(&file);
    // The name says PNG, but any picture that was saved under it is taken.
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return std::nullopt;
    return png;
}

/// Why a file of the folder may not be replaced, or nothing. A save replaces what a link there leads to rather than
/// the link, so a link must lead to a file: one to a device, or to nowhere, would have the save replace the device or
/// make a file wherever the link points.
std::optional<QString> linkToNoFile(const QString& path)
{
    const QFileInfo entry(path);
    if (!entry.isSymLink() || entry.isFile())
        return std::nullopt;
    return path + QStringLiteral(": ") + Texts::Get("ProjectsPage__LinkToNoFileDetail");
}

/// What is wrong with a text that is no JSON, in the window's language.
QString jsonFault(const models::JsonSyntaxError& error)
{
    using Fault = models::JsonSyntaxError::Fault;
    const QStringList faults = Texts::Get("ProjectsPage__JsonFaults").split(QLatin1Char('|'));
    const auto place = static_cast<qsizetype>(error.Kind());
    if (place >= faults.size())
        return QString::fromUtf8(error.what());
    switch (error.Kind()) {
    case Fault::Damaged:
        return Texts::Format(faults[place], {QString::number(error.Line()), QString::number(error.Column())});
    case Fault::TooDeep:
        return Texts::Format(faults[place], {QString::number(models::MAX_JSON_DEPTH)});
    case Fault::CutShort:
        break;
    }
    return faults[place];
}

/// The pieces of the texts for a value of the document that is not of its kind; see the translator's note.
enum DocumentPiece : qsizetype
{
    WRONG_KIND,
    BLANK,
    TOP_LEVEL,
    FIRST_EXPECTED,
    FIRST_FOUND = FIRST_EXPECTED + 7,
    PIECES = FIRST_FOUND + 5,
};

/// What the reading of the document stopped at, in the window's language.
QString documentFault(const models::DocumentValueError& error)
{
    const QStringList pieces = Texts::Get("ProjectsPage__DocumentFaults").split(QLatin1Char('|'));
    if (pieces.size() != PIECES)
        return QString::fromUtf8(error.what());
    const QString place = error.Place().empty() ? pieces[TOP_LEVEL] : QString::fromStdString(error.Place());
    const QString wanted =
        Texts::Format(pieces[FIRST_EXPECTED + static_cast<qsizetype>(error.Wanted())], {QString::number(error.Bits())});
    static const std::array<std::string_view, 5> kinds{"null", "string", "boolean", "object", "array"};
    const auto kind = std::ranges::find(kinds, error.Found());
    const QString found =
        kind == kinds.end() ? QString::fromStdString(error.Found()) : pieces[FIRST_FOUND + (kind - kinds.begin())];
    return Texts::Format(pieces[WRONG_KIND], {wanted, found, place});
}

QString documentFault(const models::BlankMemberError& error)
{
    const QStringList pieces = Texts::Get("ProjectsPage__DocumentFaults").split(QLatin1Char('|'));
    if (pieces.size() != PIECES)
        return QString::fromUtf8(error.what());
    const QString place = error.Place().empty() ? pieces[TOP_LEVEL] : QString::fromStdString(error.Place());
    return Texts::Format(pieces[BLANK], {QString::fromStdString(error.Member()), place});
}

} // namespace

ProjectFolder::ReadResult ProjectFolder::Read(const QString& folder, Ref<models::IconCatalogue> iconList)
{
    RemoveLeftovers(folder);
    ReadResult result;
    QFile file(QDir(folder).filePath(PROJECT_FILE));
    // Only a file is read: a pipe would keep the window waiting for a writer, a device such as /dev/zero would fill
    // its memory.
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly)) {
        result.failure = FolderFailure{QStringLiteral("ProjectsPage__ProjectFileNotFoundMessage"), PROJECT_FILE};
        return result;
    }
    try {
        const QByteArray json = file.readAll();
        result.fileDigest.document = digestOf(json);
        Ref<models::Project> project = models::Project::Load(std::string_view(json.constData(), json.size()));
        project->SetId(std::nullopt);
        project->SetName(folderName(folder).toStdString());
        project->SetIconList(std::move(iconList));
        result.project = project;
    } catch (const models::JsonSyntaxError& error) {
        result.failure = FolderFailure{QStringLiteral("ProjectsPage__LoadProjectFileFailedMessage"), jsonFault(error)};
        return result;
    } catch (const models::DocumentValueError& error) {
        result.failure =
            FolderFailure{QStringLiteral("ProjectsPage__LoadProjectFileFailedMessage"), documentFault(error)};
        return result;
    } catch (const models::BlankMemberError& error) {
        result.failure =
            FolderFailure{QStringLiteral("ProjectsPage__LoadProjectFileFailedMessage"), documentFault(error)};
        return result;
    } catch (const std::exception& error) {
        result.failure = FolderFailure{QStringLiteral("ProjectsPage__LoadProjectFileFailedMessage"),
                                       QString::fromUtf8(error.what())};
        return result;
    }
    // The picture's digest is of the bytes decoded; a project without a picture of its own knows the file as it is.
    std::optional<QByteArray> pictureDigest;
    try {
        pictureDigest.emplace();
        result.backgroundFailure = LoadBackgroundImage(*result.project, folder, &*pictureDigest);
        if (!firstBackground(*result.project))
            pictureDigest.reset();
    } catch (const std::exception& error) {
        pictureDigest.reset();
        result.backgroundFailure = FolderFailure{QStringLiteral("ProjectsPage__LoadBackgroundImageFileFailedMessage"),
                                                 QString::fromUtf8(error.what())};
    }
    result.fileDigest.picture = pictureDigest ? *pictureDigest : FileDigest(folder).picture;
    return result;
}

FolderDigest ProjectFolder::FileDigest(const QString& folder)
{
    FolderDigest digest;
    for (auto [name, into] : {std::pair{PROJECT_FILE, &digest.document}, std::pair{BACKGROUND_FILE, &digest.picture}}) {
        QFile file(QDir(folder).filePath(name));
        if (QFileInfo(file.fileName()).isFile() && file.open(QIODevice::ReadOnly))
            *into = digestOf(file);
    }
    return digest;
}

bool ProjectFolder::Unchanged(const FolderDigest& known, const FolderDigest& now, const models::Project& project)
{
    return known.document == now.document && (!writesPicture(project) || known.picture == now.picture);
}

std::optional<FolderFailure> ProjectFolder::LoadBackgroundImage(models::Project& project, const QString& folder,
                                                                QByteArray* pictureDigest)
{
    const Ref<models::ImageInfo> background = firstBackground(project);
    if (!background)
        return std::nullopt;
    QFile file(QDir(folder).filePath(BACKGROUND_FILE));
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
        return FolderFailure{QStringLiteral("ProjectsPage__BackgroundImageFileNotFoundMessage"), BACKGROUND_FILE};
    // Digest and picture come from one opening of the file, so that they are of the same bytes.
    if (pictureDigest)
        *pictureDigest = digestOf(file);
    const std::optional<QByteArray> png = file.seek(0) ? decoded(file) : std::nullopt;
    if (!png)
        return FolderFailure{QStringLiteral("ProjectsPage__LoadBackgroundImageFileFailedMessage"), BACKGROUND_FILE};
    background->SetData(Bytes(png->begin(), png->end()));
    return std::nullopt;
}

std::optional<QByteArray> ProjectFolder::LoadImage(const QString& file)
{
    QFile picture(file);
    if (!picture.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decoded(picture);
}

std::optional<QByteArray> ProjectFolder::LoadImage(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return decoded(buffer);
}

std::optional<FolderFailure> ProjectFolder::Write(const QString& folder, models::Project& project, Written* written)
{
    RemoveLeftovers(folder);
    const Ref<models::ImageInfo> background = firstBackground(project);
    const bool withPicture = writesPicture(project);
    const QString pictureFailedKey = QStringLiteral("ProjectsPage__SaveBackgroundImageFileFailedMessage");
    const auto because = [](const ReplacingFile& file, const QString& reason) {
        return file.Place() + QStringLiteral(": ") + reason;
    };

    ReplacingFile picture(QDir(folder).filePath(BACKGROUND_FILE));
    if (withPicture) {
        if (const std::optional<QString> reason = linkToNoFile(QDir(folder).filePath(BACKGROUND_FILE)))
            return FolderFailure{pictureFailedKey, *reason};
        const Bytes& data = *background->Data();
        std::optional<QString> reason = picture.Open();
        if (!reason)
            reason = picture.Write(reinterpret_cast<const char*>(data.data()), static_cast<qint64>(data.size()));
        if (reason)
            return FolderFailure{pictureFailedKey, because(picture, *reason)};
    }

    const auto updated = project.UpdatedLong();
    const auto failed = [&](const QString& messageKey, const QString& detail) {
        project.SetUpdatedLong(updated);
        return FolderFailure{messageKey, detail};
    };
    const QString documentFailedKey = QStringLiteral("ProjectsPage__SaveProjectFileFailedMessage");
    ReplacingFile document(QDir(folder).filePath(PROJECT_FILE));
    if (const std::optional<QString> reason = linkToNoFile(QDir(folder).filePath(PROJECT_FILE)))
        return failed(documentFailedKey, *reason);
    std::string json;
    try {
        project.SetUpdated(DateTime::Now());
        json = project.SerializeToJson(false, false, false);
    } catch (const std::exception& error) {
        return failed(documentFailedKey, QString::fromUtf8(error.what()));
    }
    std::optional<QString> reason = document.Open();
    if (!reason)
        reason = document.Write(json.data(), static_cast<qint64>(json.size()));
    if (reason)
        return failed(documentFailedKey, because(document, *reason));

    // Both are written out and kept before either is put in place, so that a full disk or a folder that cannot keep
    // what it was given refuses the save before the picture has replaced the old one. A file not put in place is
    // removed when it goes.
    if (withPicture)
        if (const std::optional<QString> reason = picture.Keep())
            return failed(pictureFailedKey, because(picture, *reason));
    if (const std::optional<QString> reason = document.Keep())
        return failed(documentFailedKey, because(document, *reason));

    // Both are kept already, so putting them in place is all that is left.
    if (withPicture)
        if (const std::optional<QString> reason = picture.Commit())
            return failed(pictureFailedKey, because(picture, *reason));
    // Once the picture is in place the folder is no longer as it was, and the message says so.
    if (const std::optional<QString> reason = document.Commit())
        return failed(withPicture ? QStringLiteral("ProjectsPage__SaveProjectFileFailedAfterPictureMessage")
                                  : documentFailedKey,
                      because(document, *reason));

    // Until the folder keeps its new entries, a computer that stops may bring the old files back.
    std::optional<QString> unconfirmed;
    QStringList folders{QFileInfo(document.Place()).absolutePath()};
    if (withPicture && !folders.contains(QFileInfo(picture.Place()).absolutePath()))
        folders << QFileInfo(picture.Place()).absolutePath();
    for (const QString& holding : folders)
        if (const std::optional<QString> reason = ReplacingFile::SyncFolder(holding); reason && !unconfirmed)
            unconfirmed = holding + QStringLiteral(": ") + *reason;
    if (written) {
        written->digest.document = digestOf(QByteArray::fromRawData(json.data(), static_cast<qsizetype>(json.size())));
        written->digest.picture =
            withPicture ? digestOf(QByteArray::fromRawData(reinterpret_cast<const char*>(background->Data()->data()),
                                                           static_cast<qsizetype>(background->Data()->size())))
                        : FileDigest(folder).picture;
        written->unconfirmed = unconfirmed;
    }
    return std::nullopt;
}

void ProjectFolder::RemoveLeftovers(const QString& folder)
{
    for (const QString& name : {PROJECT_FILE, BACKGROUND_FILE})
        ReplacingFile::RemoveLeftovers(folder, name);
}

std::optional<FolderFailure> ProjectFolder::SaveAs(const QString& folder, models::Project& project, Written* written)
{
    const auto id = project.Id();
    const auto name = project.Name();
    std::optional<FolderFailure> failure;
    try {
        project.SetId(std::nullopt);
        project.SetName(folderName(folder).toStdString());
        failure = Write(folder, project, written);
    } catch (const std::exception& error) {
        failure = FolderFailure{QStringLiteral("ProjectsPage__SaveProjectFileFailedMessage"),
                                QString::fromUtf8(error.what())};
    }
    if (failure) {
        project.SetId(id);
        if (name)
            project.SetName(name);
    }
    return failure;
}

std::optional<FolderFailure> ProjectFolder::CheckName(const QString& name)
{
    if (name.isEmpty())
        return FolderFailure{QStringLiteral("ProjectNameDialog__NameEmptyMessage"), {}};
    // The characters that no common file system takes in a name, in the order they are listed.
    QString forbidden = QStringLiteral("\"<>|");
    for (char16_t code = 0; code < 32; ++code)
        forbidden += QChar(code);
    forbidden += QStringLiteral(":*?\\/");
    QString found;
    for (const QChar character : forbidden)
        if (name.contains(character))
            found += character;
    if (!found.isEmpty())
        return FolderFailure{QStringLiteral("ProjectNameDialog__InvalidProjectNameMessage"), found};
    // These name the folder itself or its parent, and a blank name names nothing one could see.
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return FolderFailure{QStringLiteral("ProjectNameDialog__InvalidProjectNameMessage"), name};
    return std::nullopt;
}

} // namespace quorvik::app
