#pragma once

#include "base/date_time.h"
#include "base/list.h"
#include "base/ref.h"
#include "models/document/core/extended_values.h"
#include "models/document/project.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvik::service {

using Json = nlohmann::ordered_json;
using OptionalText = std::optional<std::string>;

/// The member of a JSON object whose name matches `name` in any case, as the web API's documents are read; null when
/// there is none or `json` is no object.
const Json* FindAnyCase(const Json& json, std::string_view name);

/// What happened to the projects of a catalogue change.
enum class ChangedMode
{
    Created = 0,
    Updated = 1,
    Deleted = 2
};

/// One row of the server's project catalogue: a project without its content.
class ProjectInfo
{
public:
    ProjectInfo() = default;
    /// The row of a project that the server has stored; its id must be present. Tags and extended values are copied.
    ProjectInfo(const models::Project& project, const OptionalText& user);

    int Id = 0;
    OptionalText Name;
    OptionalText Desc;
    OptionalText Owner;
    models::Shared Access = models::Shared::None;
    std::optional<std::int64_t> UpdatedLong;
    std::optional<std::int64_t> CreatedLong;
    OptionalText Version;
    models::ExtendedValues ExtendedValue;
    List<std::string> Tags;
    /// The signed-in user owns the project. Set by the client, never read or written as JSON.
    bool IsOwner = false;

    DateTime Updated() const { return DateTime(UpdatedLong.value_or(0)); }
    DateTime Created() const { return DateTime(CreatedLong.value_or(0)); }
    /// This application's entry of the extended values; null when there is none.
    Json Extended() const;

    /// Takes over what a change may alter: name, description, access, update stamp, version, extended values, tags.
    void Adapt(const ProjectInfo& other);

    /// The JSON form: "Id", "Name", "Desc", "Owner", "Access", "Updated", "Created", "Version", "Extended", "Tags".
    Json ToJson() const;
    /// Reads the JSON form; member names match in any case, missing ones keep their defaults.
    static Ref<ProjectInfo> FromJson(const Json& json);
    /// Reads the rows of a change notification by exact member names. A missing or null "Id", "Access", "Updated",
    /// "Created" or "Tags" fails the whole call.
    static List<Ref<ProjectInfo>> LoadProjectInfo(const Json& items, const OptionalText& user);
};

using ProjectInfoList = List<Ref<ProjectInfo>>;

/// The counts and tags of the whole catalogue.
class ProjectSumarry
{
public:
    /// A refresh is running; a second one returns at once.
    bool IsLoading = false;
    /// A summary has arrived since the last reset.
    bool Initialized = false;
    int MyProjects = 0;
    int SharedByOthers = 0;
    /// A null from the server counts as empty.
    List<std::string> Tags;

    int Total() const { return MyProjects + SharedByOthers; }

    /// Reads a summary sent by the server. A malformed text throws.
    void Initialize(std::string_view json);
    /// Back to nothing known.
    void Initialize();
    /// Adds the deltas and any new tags (kept sorted); tags are never removed.
    void Update(std::optional<int> myDelta, std::optional<int> sharedDelta,
                const std::optional<List<std::string>>& tags);
};

} // namespace quorvik::service
