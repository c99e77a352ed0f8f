// The routes of the stored projects: their list, reading, saving, rights, deleting, export and import.

#include "server/local_service.h"
#include "server/local_service_call.h"

#include "base/deflate.h"
#include "base/errors.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace quorvik::local_service {

namespace {

constexpr const char* EXPORT_FORMAT = "quorvik-export";

/// Calls `visit` with the background of every layout of a document that has one.
template <class Document, class Visit>
void forEachBackground(Document& document, Visit visit)
{
    if (!document.is_object() || !document.contains("layouts") || !document.at("layouts").is_array())
        return;
    for (auto& layout : document.at("layouts"))
        if (layout.is_object() && layout.contains("background") && layout.at("background").is_object())
            visit(layout.at("background"));
}

/// Sets a member of an object as `object[name] = value` does. A member's name is const, so a vector of members that
/// grows copies every member, trees and all, rather than moving them: a new member makes room for more by moving them
/// over by hand.
void setMember(Json& object, const std::string& name, Json value)
{
    Json::object_t& members = object.get_ref<Json::object_t&>();
    if (const auto found = members.find(name); found != members.end()) {
        found->second = std::move(value);
        return;
    }
    if (members.size() == members.capacity()) {
        Json::object_t grown;
        grown.reserve(2 * members.size() + 1);
        for (auto& [key, member] : members)
            grown.emplace_back(key, std::move(member));
        members = std::move(grown);
    }
    members.emplace_back(name, std::move(value));
}

/// The stored picture that a background names, or 0 for none. Documents saved by earlier versions may hold a number
/// beyond the range of a picture id there: it names no picture, and the document stays readable.
int pictureIdOf(const Json& background)
{
    try {
        return intMember(background, "id", 0);
    } catch (const HttpError&) {
        return 0;
    }
}

} // namespace

class LocalService::Saving
{
public:
    /// On the service's own store, telling the hub once the saves are kept.
    explicit Saving(LocalService& service) : Saving(service, *service._store, nullptr) {}
    /// On the store of the call, which keeps the notices for the hub when it is answered off the service's thread.
    Saving(LocalService& service, Call& call) : Saving(service, *call.store, call.notices) {}

    ProjectRecord Save(Json document, std::optional<int> id, const std::string& user);

    void Commit()
    {
        _transaction.Commit();
        if (!_deferred)
            _service.notify(_notices);
        else
            for (Notice& notice : _notices)
                _deferred->push_back(std::move(notice));
    }

private:
    Saving(LocalService& service, Store& store, std::vector<Notice>* deferred)
        : _service(service), _store(store), _transaction(store), _deferred(deferred)
    {
    }
    /// Makes a background that names a picture of another project, without its bytes, name one of the project's own.
    void keepOwnPicture(Json& background, int pictureId, int projectId, const std::string& user);

    LocalService& _service;
    Store& _store;
    Store::Transaction _transaction;
    std::vector<Notice> _notices;
    std::vector<Notice>* _deferred;
};

bool LocalService::mayRead(const ProjectRecord& project, const std::string& user) const
{
    return project.Owner == user || project.Share != Access::None;
}

bool LocalService::mayWrite(const ProjectRecord& project, const std::string& user) const
{
    return project.Owner == user || project.Share == Access::Write || project.Share == Access::System;
}

LocalService::Reply LocalService::summary(Call& call)
{
    const std::string user = authorise(call);
    int mine = 0;
    int others = 0;
    std::set<std::string> tags;
    for (const ProjectRecord& project : call.store->VisibleProjects(user, false)) {
        (project.Owner == user ? mine : others) += 1;
        tags.insert(project.Tags.begin(), project.Tags.end());
    }
    Json tagList = Json::array();
    for (const std::string& tag : tags)
        tagList.push_back(tag);
    return {200, QByteArray::fromStdString(
                     Json{{"MyProjects", mine}, {"SharedByOthers", others}, {"Tags", tagList}}.dump())};
}

LocalService::Reply LocalService::rows(Call& call)
{
    const std::string user = authorise(call);
    auto value = [&](const char* key) -> std::optional<QString> {
        if (!call.query.hasQueryItem(QString::fromLatin1(key)))
            return std::nullopt;
        return call.query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
    };
    auto stamp = [&](const char* key) -> std::optional<std::int64_t> {
        const auto text = value(key);
        bool ok = false;
        const std::int64_t ticks = text ? text->toLongLong(&ok) : 0;
        return ok ? std::optional(ticks) : std::nullopt;
    };
    const auto pattern = value("pattern");
    // Each asked for once: a query that names one tag thousands of times would otherwise look for it as often in every
    // row, and hold the service meanwhile.
    std::set<std::string> tags;
    if (const auto tagText = value("tags"))
        for (const QString& tag : tagText->split(',', Qt::SkipEmptyParts))
            tags.insert(tag.toStdString());
    const auto shared = value("shared");
    const auto count = value("cntMax");
    const int limit = count ? count->toInt() : -1;
    const auto last = stamp("last");
    const auto last2 = stamp("last2");

    std::vector<const ProjectRecord*> mine;
    std::vector<const ProjectRecord*> others;
    const std::vector<ProjectRecord> visible = call.store->VisibleProjects(user);
    for (const ProjectRecord& project : visible) {
        if (pattern && !pattern->isEmpty() && !qtText(project.Name).contains(*pattern, Qt::CaseInsensitive))
            continue;
        const bool hasTags = std::all_of(tags.begin(), tags.end(), [&](const std::string& tag) {
            return std::find(project.Tags.begin(), project.Tags.end(), tag) != project.Tags.end();
        });
        if (!hasTags)
            continue;
        (project.Owner == user ? mine : others).push_back(&project);
    }
    // The newest come first, as the client puts a row it has changed first; a page goes on after the oldest row the
    // client holds, so that a row it moved to the front is not sent again.
    auto after = [](std::vector<const ProjectRecord*>& list, std::optional<std::int64_t> stampValue, int most) {
        if (stampValue)
            std::erase_if(list, [&](const ProjectRecord* project) { return project->Updated >= *stampValue; });
        if (most > 0 && static_cast<int>(list.size()) > most)
            list.resize(static_cast<std::size_t>(most));
    };
    Json answer = Json::array();
    auto appendRows = [&](const std::vector<const ProjectRecord*>& list) {
        for (const ProjectRecord* project : list)
            answer.push_back(project->Row());
    };
    if (shared) {
        const bool wantShared = shared->compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
        std::vector<const ProjectRecord*>& selected = wantShared ? others : mine;
        after(selected, last, limit);
        appendRows(selected);
    } else {
        after(mine, last, limit);
        after(others, last2, limit);
        appendRows(mine);
        appendRows(others);
    }
    return {200, QByteArray::fromStdString(answer.dump())};
}

LocalService::Reply LocalService::getProject(Call& call, int id)
{
    const std::string user = authorise(call);
    const auto project = call.store->FindProject(id);
    if (!project || !mayRead(*project, user))
        throw HttpError{404, "No such project."};
    return {200, QByteArray::fromStdString(project->Document)};
}

LocalService::Reply LocalService::saveProject(Call& call, std::optional<int> id)
{
    const std::string user = authorise(call);
    Json document = parseObject(call.body, _options.MaxDocumentTree);
    if (!document.is_object())
        throw HttpError{400, "The project is not a JSON object."};
    // The rights are read in the transaction that saves, so that none can change in between.
    Saving saving(*this, call);
    if (id) {
        const auto existing = call.store->FindProjectRow(*id);
        if (!existing || !mayRead(*existing, user))
            throw HttpError{404, "No such project."};
        if (!mayWrite(*existing, user))
            throw HttpError{403, "The project may not be changed."};
        if (existing->Owner != user &&
            accessOf(intMember(document, "access", static_cast<int>(existing->Share))) != existing->Share)
            throw HttpError{403, "Only the project owner can change the Access property."};
    }
    // A picture id that a client sends beyond the range of an id is refused, not read as the one it wraps around to.
    forEachBackground(document, [](const Json& background) { intMember(background, "id", 0); });
    const ProjectRecord stored = saving.Save(std::move(document), id, user);
    saving.Commit();
    return {200, QByteArray::fromStdString(stored.Document)};
}

ProjectRecord LocalService::store(Json document, std::optional<int> id, const std::string& user)
{
    Saving saving(*this);
    ProjectRecord record = saving.Save(std::move(document), id, user);
    saving.Commit();
    return record;
}

void LocalService::Saving::keepOwnPicture(Json& background, int pictureId, int projectId, const std::string& user)
{
    const auto picture = _store.FindPicture(pictureId);
    if (!picture || picture->first == projectId)
        return;
    // Another project's picture, as a copy saved before its picture had come names it: the project takes a picture of
    // its own, which the other's saves and deletion leave alone. One that the user may not see is named no more.
    const auto owner = _store.FindProjectRow(picture->first);
    const bool visible = owner && _service.mayRead(*owner, user);
    setMember(background, "id", visible ? _store.InsertPicture(projectId, picture->second) : 0);
}

ProjectRecord LocalService::Saving::Save(Json document, std::optional<int> id, const std::string& user)
{
    const auto name = textMember(document, "name");
    if (!name || QString::fromStdString(*name).trimmed().isEmpty())
        throw HttpError{400, "The project has no name."};

    Store& store = _store;
    ProjectRecord record;
    std::optional<Access> before;
    if (id) {
        // The document is written anew; the one stored is not read.
        record = store.FindProjectRow(*id).value();
        before = record.Share;
    }
    record.Name = *name;
    record.Desc = textMember(document, "desc");
    record.Share = accessOf(intMember(document, "access", static_cast<int>(record.Share)));
    record.Version = textMember(document, "version");
    record.Tags.clear();
    if (document.contains("tags") && document["tags"].is_array())
        for (const Json& tag : document["tags"])
            if (tag.is_string())
                record.Tags.push_back(tag.get<std::string>());
    record.Extended =
        document.contains("extended") && document["extended"].is_object() ? document["extended"] : Json::object();
    const std::int64_t stamp = store.NextStamp(_service._options.Clock());
    record.Updated = stamp;
    if (!id) {
        record.Owner = user;
        record.Created = stamp;
        record.Document = "{}";
        record.Id = store.InsertProject(record);
    }

    auto stampAll = [&](const char* listName) {
        if (!document.contains(listName) || !document[listName].is_array())
            return;
        for (Json& item : document[listName])
            if (item.is_object())
                setMember(item, "updated", stamp);
    };
    stampAll("productionProcesses");
    stampAll("layouts");
    std::set<int> pictures;
    forEachBackground(document, [&](Json& background) {
        const int pictureId = pictureIdOf(background);
        const auto data = textMember(background, "data");
        if (data && !data->empty()) {
            const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(*data),
                                                                QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                throw HttpError{400, "A background picture is not base64."};
            const QByteArray& bytes = decoded.decoded;
            if (pictureId <= 0 || !store.UpdatePicture(pictureId, record.Id, bytes))
                setMember(background, "id", store.InsertPicture(record.Id, bytes));
        } else if (pictureId > 0) {
            keepOwnPicture(background, pictureId, record.Id, user);
        }
        // The bytes live in the picture table; an upload without them keeps the picture of its id.
        background.erase("data");
        pictures.insert(pictureIdOf(background));
    });
    // A picture that the document no longer names, replaced by one sent without its id or by none, is nobody's.
    store.KeepPictures(record.Id, pictures);
    setMember(document, "id", record.Id);
    setMember(document, "owner", record.Owner);
    setMember(document, "access", static_cast<int>(record.Share));
    setMember(document, "updated", record.Updated);
    setMember(document, "created", record.Created);
    record.Document = document.dump();
    // The tree goes before the store takes the text, and the notice keeps the catalogue row without the text.
    document = Json();
    store.UpdateProject(record);
    std::string text = std::exchange(record.Document, {});
    _notices.push_back({id ? 1 : 0, record, before});
    record.Document = std::move(text);
    return record;
}

void LocalService::tell(Call& call, Notice notice)
{
    if (call.notices)
        call.notices->push_back(std::move(notice));
    else
        notify({std::move(notice)});
}

void LocalService::notify(const std::vector<Notice>& notices)
{
    std::vector<HubServer::Change> changes;
    for (const Notice& notice : notices) {
        std::set<std::string> users{notice.project.Owner};
        if (notice.project.Share != Access::None || (notice.before && *notice.before != Access::None))
            for (const std::string& user : _store->Users())
                users.insert(user);
        changes.push_back({std::move(users), notice.mode, Json::array({notice.project.Row()})});
    }
    _hub->ProjectsChanged(changes);
}

LocalService::Reply LocalService::saveRows(Call& call)
{
    const std::string user = authorise(call);
    const Json rows = parseObject(call.body, _options.MaxDocumentTree);
    if (!rows.is_array())
        throw HttpError{400, "The rows are not a JSON array."};
    // The rights are read in the transaction that saves, so that none can change in between; a refused row leaves the
    // rows before it unchanged too.
    Saving saving(*this, call);
    // Every row is judged in the order the rows came before any is applied, so that a batch is refused for the first
    // of its faults. A project's name is judged at the last of its rows that names it, as only the last one is kept.
    std::map<int, std::size_t> lastNaming;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const Json& row = rows[index];
        if (!row.is_object() || !textMember(row, "Name"))
            continue;
        try {
            lastNaming[intMember(row, "Id", 0)] = index;
        } catch (const HttpError&) {
            // The row is refused for its id when its turn comes.
        }
    }
    // Each project is read and stored once, with its rows applied in their order: a batch that named one large
    // project many times would otherwise read and write it as often, and keep every other change waiting meanwhile.
    std::vector<std::pair<ProjectRecord, std::vector<const Json*>>> projects;
    std::map<int, std::size_t> places;
    std::vector<int> rowProjects;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const Json& row = rows[index];
        if (!row.is_object())
            throw HttpError{400, "A row is not a JSON object."};
        const int id = intMember(row, "Id", 0);
        auto place = places.find(id);
        if (place == places.end()) {
            const auto existing = call.store->FindProjectRow(id);
            if (!existing || !mayRead(*existing, user))
                throw HttpError{404, "No such project."};
            if (!mayWrite(*existing, user))
                throw HttpError{403, "The project may not be changed."};
            place = places.emplace(id, projects.size()).first;
            projects.emplace_back(*existing, std::vector<const Json*>());
        }
        const ProjectRecord& existing = projects[place->second].first;
        const Access access = accessOf(intMember(row, "Access", static_cast<int>(existing.Share)));
        if (existing.Owner != user && access != existing.Share)
            throw HttpError{403, "Only the project owner can change the Access property."};
        if (const auto naming = lastNaming.find(id);
            naming != lastNaming.end() && naming->second == index &&
            QString::fromStdString(*textMember(row, "Name")).trimmed().isEmpty())
            throw HttpError{400, "The project has no name."};
        projects[place->second].second.push_back(&row);
        rowProjects.push_back(id);
    }
    std::map<int, Json> saved;
    for (const auto& [existing, projectRows] : projects) {
        Json document = Json::parse(call.store->FindProject(existing.Id).value().Document);
        int access = static_cast<int>(existing.Share);
        for (const Json* row : projectRows) {
            access = intMember(*row, "Access", access);
            if (const auto name = textMember(*row, "Name"))
                setMember(document, "name", *name);
            if (row->contains("Desc"))
                setMember(document, "desc", (*row)["Desc"].is_string() ? (*row)["Desc"] : Json());
            setMember(document, "access", access);
            if (row->contains("Tags") && (*row)["Tags"].is_array())
                setMember(document, "tags", (*row)["Tags"]);
            if (row->contains("Extended") && (*row)["Extended"].is_object())
                setMember(document, "extended", (*row)["Extended"]);
        }
        saved[existing.Id] = saving.Save(std::move(document), existing.Id, user).Row();
    }
    Json answer = Json::array();
    for (const int id : rowProjects)
        answer.push_back(saved.at(id));
    saving.Commit();
    return {200, QByteArray::fromStdString(answer.dump())};
}

LocalService::Reply LocalService::deleteProject(Call& call, int id)
{
    const std::string user = authorise(call);
    const auto existing = call.store->FindProjectRow(id);
    if (!existing || !mayRead(*existing, user))
        throw HttpError{404, "No such project."};
    if (existing->Owner != user)
        throw HttpError{403, "Only the project owner can delete the project."};
    if (!call.store->DeleteProject(id))
        eraseDeletedLater();
    tell(call, {2, *existing, existing->Share});
    return {200, {}, {}};
}

LocalService::Reply LocalService::exportProjects(Call& call, const QString& ids)
{
    const std::string user = authorise(call);
    // The documents go in as they are stored, one tree at a time read only for its pictures: the trees of them all
    // would take many times the text. An export that is larger than an import takes could not be imported again; nor
    // is a project named twice exported twice.
    std::string text = std::string(R"({"format":")") + EXPORT_FORMAT + R"(","version":1,"projects":[)";
    // The request has no body to be too large: it asks for more than may be answered.
    const HttpError tooLarge{400, "The export would be larger than an import may be."};
    const auto append = [&](std::string_view part) {
        if (text.size() + part.size() > _options.MaxInflatedBody)
            throw tooLarge;
        text += part;
    };
    std::set<int> exported;
    for (const QString& each : ids.split(',', Qt::SkipEmptyParts)) {
        const int id = idOf(each);
        if (!exported.insert(id).second)
            continue;
        const auto project = call.store->FindProject(id);
        if (!project || !mayRead(*project, user))
            throw HttpError{404, "No such project."};
        Json pictures = Json::object();
        {
            const Json document = Json::parse(project->Document);
            forEachBackground(document, [&](const Json& background) {
                const int pictureId = pictureIdOf(background);
                if (const auto picture = call.store->FindPicture(pictureId); picture && picture->first == project->Id)
                    pictures[std::to_string(pictureId)] = picture->second.toBase64().toStdString();
            });
        }
        append(exported.size() == 1 ? R"({"document":)" : R"(,{"document":)");
        append(project->Document);
        append(R"(,"pictures":)");
        append(pictures.dump());
        append("}");
    }
    append("]}");
    if (treeCostExceeds(text, _options.MaxDocumentTree))
        throw tooLarge;
    const std::string packed = Deflate(text, DeflateFrame::Gzip);
    return {200, QByteArray(packed.data(), static_cast<qsizetype>(packed.size())), "application/octet-stream"};
}

LocalService::Reply LocalService::importProjects(Call& call)
{
    const std::string user = authorise(call);
    std::string text;
    try {
        text = Inflate(std::string_view(call.body.constData(), call.body.size()), DeflateFrame::Gzip,
                       _options.MaxInflatedBody);
    } catch (const FormatError&) {
        throw HttpError{400, "This is not an export file."};
    }
    Json file = parseJson(text, "This is not an export file.", _options.MaxDocumentTree);
    if (!file.is_object() || file.value("format", "") != EXPORT_FORMAT || !file.contains("projects") ||
        !file["projects"].is_array())
        throw HttpError{400, "This is not an export file."};
    // A damaged project leaves the file's other projects out as well.
    Saving saving(*this, call);
    Json answer = Json::array();
    for (Json& entry : file["projects"]) {
        if (!entry.is_object() || !entry.contains("document") || !entry["document"].is_object())
            throw HttpError{400, "The export file holds a damaged project."};
        Json document = std::move(entry["document"]);
        const Json pictures =
            entry.contains("pictures") && entry["pictures"].is_object() ? entry["pictures"] : Json::object();
        forEachBackground(document, [&](Json& background) {
            const std::string key = std::to_string(pictureIdOf(background));
            setMember(background, "id", 0);
            if (pictures.contains(key) && pictures[key].is_string())
                setMember(background, "data", pictures[key]);
        });
        document.erase("id");
        setMember(document, "access", 0);
        answer.push_back(saving.Save(std::move(document), std::nullopt, user).Row());
    }
    saving.Commit();
    return {200, QByteArray::fromStdString(answer.dump())};
}

} // namespace quorvik::local_service
