#include "models/document/json/json_patch.h"

#include "models/document/json/document_json.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <array>

namespace quorvik::models {

namespace {

using Path = Json::json_pointer;

bool isOperation(const Json& entry)
{
    static constexpr std::array NAMES{"add", "copy", "move", "remove", "replace", "test"};
    return entry.contains("op") && std::ranges::any_of(NAMES, [&](const char* name) { return entry["op"] == name; });
}

/// Equality as a "test" means it: the order of an object's members does not count.
bool isSameValue(const Json& a, const Json& b)
{
    if (a.is_array() && b.is_array())
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), isSameValue);
    if (!a.is_object() || !b.is_object())
        return a == b;
    const auto isInB = [&](const auto& member) {
        return b.contains(member.first) && isSameValue(member.second, b[member.first]);
    };
    return a.size() == b.size() && std::ranges::all_of(a.get_ref<const Json::object_t&>(), isInB);
}

int depthOf(const Json& value)
{
    if (!value.is_structured())
        return 0;
    int deepest = 0;
    for (const Json& child : value)
        deepest = std::max(deepest, depthOf(child));
    return deepest + 1;
}

/// Lets the library do one step, after the checks that it leaves out: it ignores a missing parent or aborts on it.
void applyStep(Json& document, const char* name, const Path& path, Json value = {})
{
    if (!path.empty() && !document.at(path.parent_pointer()).is_structured())
        throw ArgumentError("the path does not exist");
    if (std::ranges::count(path.to_string(), '/') + depthOf(value) > MAX_JSON_DEPTH)
        throw ArgumentError("the result is nested too deeply");

    Json steps = Json::array({{{"op", name}, {"path", path.to_string()}}});
    steps[0]["value"] = std::move(value);
    document.patch_inplace(steps);
}

void applyOperation(Json& document, const Json& operation)
{
    const std::string name = operation["op"];
    const Path path(operation.at("path").get<std::string>());
    if (name == "remove") {
        applyStep(document, "remove", path);
    } else if (name == "add" || name == "replace") {
        applyStep(document, name.c_str(), path, operation.at("value"));
    } else if (name == "test") {
        if (!isSameValue(document.at(path), operation.at("value")))
            throw ArgumentError("the value differs");
    } else {
        const Path from(operation.at("from").get<std::string>());
        if (name == "move" && path.to_string().starts_with(from.to_string() + '/'))
            throw ArgumentError("a value cannot move into itself");
        Json value = document.at(from);
        if (name == "move")
            applyStep(document, "remove", from);
        applyStep(document, "add", path, std::move(value));
    }
}

} // namespace

Json ParsePatchDocument(const OptionalText& text)
{
    Json operations = text ? ParseJson(text.value()) : Json();
    if (!operations.is_array())
        operations = Json::array();
    if (!text || !std::all_of(operations.begin(), operations.end(), isOperation))
        throw Error("Invalid PatchDocument specified.");
    return operations;
}

void ApplyPatch(Json& document, const Json& operations)
{
    for (const Json& operation : operations) {
        try {
            applyOperation(document, operation);
        } catch (const std::exception& error) {
            throw ArgumentError(fmt::format("The patch operation {} at {} failed: {}", WriteJson(operation["op"]),
                                            WriteJson(operation.value("path", Json())), error.what()));
        }
    }
}

} // namespace quorvik::models
