#include "base/deflate.h"
#include "base/digest.h"
#include "models/document/assets/assets.h"
#include "models/document/json/document_json.h"
#include "models/document/json/json_patch.h"
#include "models/document/project.h"

#include <nlohmann/json.hpp>

namespace quorvik::models {

std::string Project::GetHashString(const OptionalText& json)
{
    if (json)
        return Sha256Hex(json.value());
    // The patch form of a large project runs to megabytes, and only its digest is wanted.
    Sha256Stream digest;
    writePatchForm(digest);
    return digest.Hex();
}

void Project::InitHash()
{
    const OptionalText json = patchForm();
    SetJsonInitial(json);
    _hashInitial = GetHashString(json);
    _hashLast.reset();
}

bool Project::IsChanged()
{
    return !_hashInitial || GetHashString() != _hashInitial;
}

bool Project::UpdateHashLast()
{
    const std::string hash = GetHashString();
    return std::exchange(_hashLast, hash) != hash;
}

OptionalText Project::GetJsonIfChanged(bool force)
{
    if (!force && !IsChanged())
        return std::nullopt;
    return SerializeToJson(false, false, true);
}

OptionalText Project::JsonInitial() const
{
    if (!_jsonInitial)
        return std::nullopt;
    return Inflate(_jsonInitial.value());
}

void Project::SetJsonInitial(const OptionalText& json)
{
    // Kept in memory only, and made whenever a project is read, so quickly rather than small.
    if (json)
        _jsonInitial = Deflate(json.value(), DeflateFrame::Raw, DeflateEffort::Quick);
}

OptionalText Project::CreatePatchDoc(Ptr<Project> other)
{
    const Json mine = ParseJson(patchForm());
    const auto initial = [this] { return _jsonInitial ? JsonInitial().value() : MakeRef<Project>()->patchForm(); };
    const Json operations =
        other ? DiffJson(mine, ParseJson(other->patchForm())) : DiffJson(ParseJson(initial()), mine);
    if (operations.empty())
        return std::nullopt;
    return WriteJson(operations);
}

Ref<Project> Project::Patch(const OptionalText& patchDoc, bool reinit)
{
    const Json operations = ParsePatchDocument(patchDoc);

    // The patch form names the agent models only, so the result must find them in the catalogue.
    List<Ref<AgentModel>> agentModels;
    for (const Ref<Agent>& agent : Assets().Agents())
        if (agent->AgentModel())
            agentModels.push_back(agent->AgentModel());
    AgentModel::AddMissing(agentModels);

    Json document = ParseJson(patchForm());
    ApplyPatch(document, operations);
    const Ref<Project> patched = ReadObject<Project>(document);
    finishCopy(*patched);

    if (reinit) {
        patched->InitHash();
    } else {
        patched->_hashInitial = _hashInitial;
        patched->_hashLast = _hashLast;
    }
    return patched;
}

} // namespace quorvik::models
