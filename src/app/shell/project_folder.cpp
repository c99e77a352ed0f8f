#include "app/shell/project_folder.h"

#include "app/controls/texts.h"

#include "models/document/document.h"
#include "service/whole_file.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>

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

QByteArray digestOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QString fileFailure(const QFileDevice& file)
{
    return file.fileName() + QStringLiteral(": ") + file.errorString();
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

} // namespace

ProjectFolder::ReadResult ProjectFolder::Read(const QString& folder, Ref<models::IconCatalogue> iconList)
{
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
        result.fileDigest = digestOf(json);
        Ref<models::Project> project = models::Project::Load(std::string_view(json.constData(), json.size()));
        project->SetId(std::nullopt);
        project->SetName(folderName(folder).toStdString());
        project->SetIconList(std::move(iconList));
        result.project = project;
    } catch (const std::exception& error) {
        result.failure = FolderFailure{QStringLiteral("ProjectsPage__LoadProjectFileFailedMessage"),
                                       QString::fromUtf8(error.what())};
        return result;
    }
    try {
        result.backgroundFailure = LoadBackgroundImage(*result.project, folder);
    } catch (const std::exception& error) {
        result.backgroundFailure = FolderFailure{QStringLiteral("ProjectsPage__LoadBackgroundImageFileFailedMessage"),
                                                 QString::fromUtf8(error.what())};
    }
    return result;
}

QByteArray ProjectFolder::FileDigest(const QString& folder)
{
    QFile file(QDir(folder).filePath(PROJECT_FILE));
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    return digestOf(file.readAll());
}

std::optional<FolderFailure> ProjectFolder::LoadBackgroundImage(models::Project& project, const QString& folder)
{
    const Ref<models::ImageInfo> background = firstBackground(project);
    if (!background)
        return std::nullopt;
    const QString path = QDir(folder).filePath(BACKGROUND_FILE);
    if (!QFileInfo(path).isFile())
        return FolderFailure{QStringLiteral("ProjectsPage__BackgroundImageFileNotFoundMessage"), BACKGROUND_FILE};
    const std::optional<QByteArray> png = LoadImage(path);
    if (!png)
        return FolderFailure{QStringLiteral("ProjectsPage__LoadBackgroundImageFileFailedMessage"), BACKGROUND_FILE};
    background->SetData(Bytes(png->begin(), png->end()));
    return std::nullopt;
}

std::optional<QByteArray> ProjectFolder::LoadImage(const QString& file)
{
    QImageReader reader(file);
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

std::optional<FolderFailure> ProjectFolder::Write(const QString& folder, models::Project& project)
{
    const Ref<models::ImageInfo> background = firstBackground(project);
    const bool withPicture = background && background->Data() && !background->Data()->empty();
    const QString pictureFailedKey = QStringLiteral("ProjectsPage__SaveBackgroundImageFileFailedMessage");

    QSaveFile picture(QDir(folder).filePath(BACKGROUND_FILE));
    if (withPicture)
        if (const std::optional<QString> reason = linkToNoFile(picture.fileName()))
            return FolderFailure{pictureFailedKey, *reason};
    if (withPicture) {
        const Bytes& data = *background->Data();
        const auto size = static_cast<qint64>(data.size());
        if (!picture.open(QIODevice::WriteOnly) ||
            picture.write(reinterpret_cast<const char*>(data.data()), size) != size)
            return FolderFailure{pictureFailedKey, fileFailure(picture)};
    }

    const auto updated = project.UpdatedLong();
    const auto failed = [&](const QString& messageKey, const QString& detail) {
        project.SetUpdatedLong(updated);
        return FolderFailure{messageKey, detail};
    };
    const QString documentFailedKey = QStringLiteral("ProjectsPage__SaveProjectFileFailedMessage");
    QSaveFile document(QDir(folder).filePath(PROJECT_FILE));
    if (const std::optional<QString> reason = linkToNoFile(document.fileName()))
        return failed(documentFailedKey, *reason);
    try {
        project.SetUpdated(DateTime::Now());
        const std::string json = project.SerializeToJson(false, false, false);
        const auto size = static_cast<qint64>(json.size());
        if (!document.open(QIODevice::WriteOnly) || document.write(json.data(), size) != size)
            return failed(documentFailedKey, fileFailure(document));
    } catch (const std::exception& error) {
        return failed(documentFailedKey, QString::fromUtf8(error.what()));
    }

    // Both are written out and kept before either is put in place, so that a full disk or a folder that cannot keep
    // what it was given refuses the save before the picture has replaced the old one. A file not put in place is
    // given up when it goes.
    if (withPicture)
        if (const std::optional<QString> reason = service::SyncWhole(picture))
            return failed(pictureFailedKey, picture.fileName() + QStringLiteral(": ") + *reason);
    if (const std::optional<QString> reason = service::SyncWhole(document))
        return failed(documentFailedKey, document.fileName() + QStringLiteral(": ") + *reason);

    // Both are kept already, so putting them in place is all that is left.
    if (withPicture && !picture.commit())
        return failed(pictureFailedKey, fileFailure(picture));
    // Once the picture is in place the folder is no longer as it was, and the message says so.
    if (!document.commit())
        return failed(withPicture ? QStringLiteral("ProjectsPage__SaveProjectFileFailedAfterPictureMessage")
                                  : documentFailedKey,
                      fileFailure(document));
    return std::nullopt;
}

std::optional<FolderFailure> ProjectFolder::SaveAs(const QString& folder, models::Project& project)
{
    const auto id = project.Id();
    const auto name = project.Name();
    std::optional<FolderFailure> failure;
    try {
        project.SetId(std::nullopt);
        project.SetName(folderName(folder).toStdString());
        failure = Write(folder, project);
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
