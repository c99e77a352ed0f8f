#pragma once

#include "base/ref.h"
#include "models/document/core/icon_data.h"

#include <QString>

#include <optional>

namespace quorvik::models {
class Project;
}

namespace quorvik::app {

/// Why reading or writing a project folder failed: the message key to show and its detail text.
struct FolderFailure
{
    QString messageKey;
    QString detail;
};

/// A project kept in a folder of its own name: "project.json" without agent models and without picture bytes, and
/// "background.png", the picture of the first layout.
class ProjectFolder
{
public:
    static inline const QString PROJECT_FILE = QStringLiteral("project.json");
    static inline const QString BACKGROUND_FILE = QStringLiteral("background.png");

    /// The project of the folder, named after the folder and without a server id, or why there is none.
    struct ReadResult
    {
        Ref<models::Project> project;
        std::optional<FolderFailure> failure;
        /// Only the picture could not be read; the project is there all the same.
        std::optional<FolderFailure> backgroundFailure;
        /// The digest of the project file as it was read (`FileDigest`).
        QByteArray fileDigest;
    };
    static ReadResult Read(const QString& folder, Ref<models::IconCatalogue> iconList);

    /// A digest of the folder's "project.json" as it is now, empty when there is none to read: what tells a save that
    /// another program has written the file since the project was read from it or saved to it.
    static QByteArray FileDigest(const QString& folder);

    /// Reads "background.png" into the first layout's background, when that layout has one.
    static std::optional<FolderFailure> LoadBackgroundImage(models::Project& project, const QString& folder);
    /// The picture re-encoded as PNG; absent when the file is not a picture.
    static std::optional<QByteArray> LoadImage(const QString& file);

    /// Writes both files as the project stands. Each file is replaced whole or not at all, and "project.json" is
    /// written only when the picture was. On failure the project's update time is as it was.
    static std::optional<FolderFailure> Write(const QString& folder, models::Project& project);

    /// Makes the project the folder's (no server id, the folder's name) and writes it. On failure the project keeps
    /// its id and name, so that nothing of a failed save shows.
    static std::optional<FolderFailure> SaveAs(const QString& folder, models::Project& project);

    /// Why a folder name cannot be used, or nothing. Refuses the characters that some file system refuses, on
    /// every platform, so that a folder can be copied anywhere.
    static std::optional<FolderFailure> CheckName(const QString& name);
};

} // namespace quorvik::app
