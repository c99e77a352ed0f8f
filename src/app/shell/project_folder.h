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

/// What a folder's files were when the project was last read from it or written to it, by which a save tells that
/// another program has changed them since. An empty digest stands for a file that was not there.
struct FolderDigest
{
    QByteArray document;
    QByteArray picture;

    bool operator==(const FolderDigest&) const = default;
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
        /// The folder's files as they were read (`FileDigest`).
        FolderDigest fileDigest;
    };
    static ReadResult Read(const QString& folder, Ref<models::IconCatalogue> iconList);

    /// The folder's two files as they are now.
    static FolderDigest FileDigest(const QString& folder);
    /// Whether a save of the project finds nothing that another program has changed since `known`: "project.json",
    /// and the picture when the save replaces it.
    static bool Unchanged(const FolderDigest& known, const FolderDigest& now, const models::Project& project);

    /// Reads "background.png" into the first layout's background, when that layout has one; `pictureDigest`, when
    /// given, receives the digest of the bytes it read.
    static std::optional<FolderFailure> LoadBackgroundImage(models::Project& project, const QString& folder,
                                                            QByteArray* pictureDigest = nullptr);
    /// The picture re-encoded as PNG; absent when the file is not a picture.
    static std::optional<QByteArray> LoadImage(const QString& file);
    static std::optional<QByteArray> LoadImage(const QByteArray& bytes);

    /// What a save that went through wrote.
    struct Written
    {
        /// The files as the save left them.
        FolderDigest digest;
        /// The files are in place, but the system did not say that the folder keeps them; why.
        std::optional<QString> unconfirmed;
    };

    /// Writes both files as the project stands. Each file is replaced whole or not at all, and "project.json" is
    /// written only when the picture was. On failure the project's update time is as it was. What a save cut off
    /// earlier left beside the files goes first.
    static std::optional<FolderFailure> Write(const QString& folder, models::Project& project,
                                              Written* written = nullptr);

    /// Makes the project the folder's (no server id, the folder's name) and writes it. On failure the project keeps
    /// its id and name, so that nothing of a failed save shows.
    static std::optional<FolderFailure> SaveAs(const QString& folder, models::Project& project,
                                               Written* written = nullptr);

    /// Removes what saves that were cut off left beside the folder's files.
    static void RemoveLeftovers(const QString& folder);

    /// Why a folder name cannot be used, or nothing. Refuses the characters that some file system refuses, on
    /// every platform, so that a folder can be copied anywhere.
    static std::optional<FolderFailure> CheckName(const QString& name);
};

} // namespace quorvik::app
