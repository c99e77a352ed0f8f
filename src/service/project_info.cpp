/*
 * Converts catalogue rows and the catalogue summary between JSON and the client's own types. Two
 * readers build rows: FromJson tolerates gaps and matches names in any case, while LoadProjectInfo
 * demands exact names and the members a change notification must carry. Both share the small
 * helpers at the top, which turn an absent or null text into an empty optional. ProjectSumarry is
 * filled from a whole summary, then adjusted by deltas and new tags until it is reset.
 */
#include "service/project_info.h"

#include "base/collation.h"
#include "base/errors.h"
#include "models/document/core/extension_methods.h"

#include <nlohmann/json.hpp>

namespace quorvik::service {

namespace {

// A null pointer, as FindAnyCase gives for a missing member, and a JSON null both yield nullopt. A
// value of another type than string makes get throw.
OptionalText optionalText(const Json* value)
{
    if (!value || value->is_null())
        return std::nullopt;
    return value->get<std::string>();
}

List<std::string> textList(const Json& array)
{
    List<std::string> texts;
    for (const Json& text : array)
        texts.push_back(text.get<std::string>());
    return texts;
}

// The reference points into `item`, so it must not outlive it. A member that is present but null
// is refused like a missing one.
const Json& required(const Json& item, const char* name)
{
    const auto member = item.find(name);
    if (member == item.end() || member->is_null())
        throw FormatError(fmt::format("The project row lacks \"{}\".", name));
    return *member;
}

} // namespace

// Searches in document order and returns the first match, so of "id" and "ID" the earlier one
// wins. The pointer refers into `json` and is valid only as long as that element is.
const Json* FindAnyCase(const Json& json, std::string_view name)
{
    if (!json.is_object())
        return nullptr;
    for (auto member = json.begin(); member != json.end(); ++member) {
        const std::string& key = member.key();
        // Comparing the sizes first keeps std::equal from reading past the end of `name`. The
        // casts matter because std::tolower is undefined for negative char values.
        if (key.size() == name.size() && std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return &*member;
    }
    return nullptr;
}

// An absent project id makes value() throw, so no row exists without a real id.
ProjectInfo::ProjectInfo(const models::Project& project, const OptionalText& user)
    : Id(project.Id().value()), Name(project.Name()), Desc(project.Desc()), Owner(project.Owner()),
      Access(project.Access()), UpdatedLong(project.UpdatedLong()), CreatedLong(project.CreatedLong()),
      Version(project.Version()), ExtendedValue(project.ExtendedValue()), IsOwner(project.Owner() == user)
{
    for (const std::string& tag : project.Tags())
        Tags.push_back(tag);
}

Json ProjectInfo::Extended() const
{
    const Json& entries = ExtendedValue.Entries();
    const auto own = entries.find(models::ExtensionMethods::FriendlyName());
    return own == entries.end() ? Json() : *own;
}

// Id, Owner, CreatedLong and IsOwner keep their values. The row is changed in place, so everyone
// who shares it through a Ref sees the update.
void ProjectInfo::Adapt(const ProjectInfo& other)
{
    Name = other.Name;
    Desc = other.Desc;
    Access = other.Access;
    UpdatedLong = other.UpdatedLong;
    Version = other.Version;
    ExtendedValue = other.ExtendedValue;
    Tags = other.Tags;
}

Json ProjectInfo::ToJson() const
{
    // Absent values are written as JSON null instead of being left out, so the ten members are
    // always there; FromJson reads such a null back as absent.
    auto text = [](const OptionalText& value) { return value ? Json(*value) : Json(); };
    auto ticks = [](const std::optional<std::int64_t>& value) { return value ? Json(*value) : Json(); };
    Json tags = Json::array();
    for (const std::string& tag : Tags)
        tags.push_back(tag);
    return Json{{"Id", Id},
                {"Name", text(Name)},
                {"Desc", text(Desc)},
                {"Owner", text(Owner)},
                {"Access", static_cast<int>(Access)},
                {"Updated", ticks(UpdatedLong)},
                {"Created", ticks(CreatedLong)},
                {"Version", text(Version)},
                {"Extended", ExtendedValue.Entries()},
                {"Tags", tags}};
}

Ref<ProjectInfo> ProjectInfo::FromJson(const Json& json)
{
    if (!json.is_object())
        throw FormatError("A project row is not a JSON object.");
    const Ref<ProjectInfo> info = MakeRef<ProjectInfo>();
    // A missing or null number leaves the default, here 0, but one of the wrong type, such as a
    // text, throws.
    if (const Json* id = FindAnyCase(json, "Id"); id && !id->is_null())
        info->Id = id->get<int>();
    info->Name = optionalText(FindAnyCase(json, "Name"));
    info->Desc = optionalText(FindAnyCase(json, "Desc"));
    info->Owner = optionalText(FindAnyCase(json, "Owner"));
    if (const Json* access = FindAnyCase(json, "Access"); access && !access->is_null())
        info->Access = static_cast<models::Shared>(access->get<int>());
    if (const Json* updated = FindAnyCase(json, "Updated"); updated && !updated->is_null())
        info->UpdatedLong = updated->get<std::int64_t>();
    if (const Json* created = FindAnyCase(json, "Created"); created && !created->is_null())
        info->CreatedLong = created->get<std::int64_t>();
    info->Version = optionalText(FindAnyCase(json, "Version"));
    // Unlike the numbers, an "Extended" that is no object and "Tags" that are no array are passed
    // over without an error.
    if (const Json* extended = FindAnyCase(json, "Extended"); extended && extended->is_object())
        info->ExtendedValue.Entries() = *extended;
    if (const Json* tags = FindAnyCase(json, "Tags"); tags && tags->is_array())
        info->Tags = textList(*tags);
    return info;
}

// Rows are returned only when all of them could be read: one bad item throws and the rows built
// before it are dropped.
List<Ref<ProjectInfo>> ProjectInfo::LoadProjectInfo(const Json& items, const OptionalText& user)
{
    if (!items.is_array())
        throw FormatError("The changed projects are not a JSON array.");
    List<Ref<ProjectInfo>> rows;
    for (const Json& item : items) {
        if (!item.is_object())
            throw FormatError("A changed project is not a JSON object.");
        const Ref<ProjectInfo> info = MakeRef<ProjectInfo>();
        info->Id = required(item, "Id").get<int>();
        auto text = [&](const char* name) {
            const auto member = item.find(name);
            return member == item.end() ? OptionalText() : optionalText(&*member);
        };
        info->Name = text("Name");
        info->Desc = text("Desc");
        info->Owner = text("Owner");
        info->Access = static_cast<models::Shared>(required(item, "Access").get<int>());
        info->UpdatedLong = required(item, "Updated").get<std::int64_t>();
        info->CreatedLong = required(item, "Created").get<std::int64_t>();
        info->Version = text("Version");
        if (const auto extended = item.find("Extended"); extended != item.end() && extended->is_object())
            info->ExtendedValue.Entries() = *extended;
        info->Tags = textList(required(item, "Tags"));
        // Ownership is not part of the JSON; it follows from comparing the owner with `user`
        // exactly, case included.
        info->IsOwner = info->Owner == user;
        rows.push_back(info);
    }
    return rows;
}

void ProjectSumarry::Initialize(std::string_view json)
{
    // Parsing and the object check come before any assignment, so malformed text leaves the
    // previous counts and tags untouched. The pointers below refer into `summary`, which therefore
    // has to stay alive until the tags are copied.
    const Json summary = Json::parse(json);
    if (!summary.is_object())
        throw FormatError("The project summary is not a JSON object.");
    const Json* my = FindAnyCase(summary, "MyProjects");
    const Json* shared = FindAnyCase(summary, "SharedByOthers");
    const Json* tags = FindAnyCase(summary, "Tags");
    MyProjects = my && !my->is_null() ? my->get<int>() : 0;
    SharedByOthers = shared && !shared->is_null() ? shared->get<int>() : 0;
    Tags = tags && tags->is_array() ? textList(*tags) : List<std::string>();
    // Set last, so a count or tag of the wrong type throws before the summary is marked as
    // arrived.
    Initialized = true;
}

void ProjectSumarry::Initialize()
{
    // IsLoading is left alone, as it tells of a running refresh and not of the data held.
    Initialized = false;
    SharedByOthers = 0;
    MyProjects = 0;
    Tags = List<std::string>();
}

void ProjectSumarry::Update(std::optional<int> myDelta, std::optional<int> sharedDelta,
                            const std::optional<List<std::string>>& tags)
{
    // Deltas are signed: with MyProjects at 4, a delta of -1 gives 3. An absent delta leaves its
    // count as it is.
    if (myDelta)
        MyProjects += *myDelta;
    if (sharedDelta)
        SharedByOthers += *sharedDelta;
    if (!tags)
        return;
    List<std::string> merged = Tags;
    // Searching `merged` instead of Tags also drops repeats within the new tags: held "a", "c" and
    // incoming "b", "c", "b" give three entries, with "b" added once.
    for (const std::string& tag : *tags)
        if (std::find(merged.begin(), merged.end(), tag) == merged.end())
            merged.push_back(tag);
    // The merged list can only grow, so an equal size means that nothing new came and the sort can
    // be skipped.
    if (merged.size() == Tags.size())
        return;
    // A stable sort keeps tags that the collation ranks as equal in their existing order, held
    // ones before new ones.
    std::stable_sort(merged.begin(), merged.end(), CollationLess());
    Tags = std::move(merged);
}

} // namespace quorvik::service
