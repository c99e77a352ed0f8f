/*
 * Turns the JSON text of an agent-model catalogue into localized JSON or into AgentModel objects,
 * and finds the file that holds it. Loading from a path reads the text and hands it to the text
 * reader, which asks for the localized tree, and that step parses and checks names first. Models
 * are therefore built from entries already known to be objects with distinct names, and with
 * headers in one language. The folder search stands apart: it starts from the running program's
 * own location and gives the path that a caller can load.
 */
#include "models/document/assets/agent_model_catalogue.h"

#include "base/errors.h"
#include "models/document/json/document_json.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>

namespace quorvik::models {

namespace {

constexpr std::string_view JAPANESE_HEADER = "HeaderJa";

/// Puts the wanted language's header in place of the English one, in every object of the tree.
void localizeHeaders(Json& value, bool japanese)
{
    if (value.is_array()) {
        for (Json& item : value)
            localizeHeaders(item, japanese);
        return;
    }
    if (!value.is_object())
        return;
    // The English header is replaced only when a Japanese one is there, so an object with "Header"
    // alone keeps it in both languages.
    if (const auto japaneseHeader = value.find(JAPANESE_HEADER); japaneseHeader != value.end()) {
        if (japanese)
            value["Header"] = *japaneseHeader;
        // Erased for English as well, since neither clients nor the object reader should meet this
        // key.
        value.erase(std::string(JAPANESE_HEADER));
    }
    for (auto& [key, member] : value.items())
        localizeHeaders(member, japanese);
}

// Names an entry for error messages, counting from one: position 0 with the name "Cart" gives
// entry 1 ("Cart"). It is also called for entries that are not objects, where find gives end() and
// the label is the number alone.
std::string entryLabel(const Json& entry, std::size_t position)
{
    const auto name = entry.find("Name");
    if (name != entry.end() && name->is_string() && !name->get<std::string>().empty())
        return fmt::format("entry {} (\"{}\")", position + 1, name->get<std::string>());
    return fmt::format("entry {}", position + 1);
}

Json parseCatalogue(std::string_view text, std::string_view where)
{
    Json catalogue;
    try {
        catalogue = ParseJson(text);
    } catch (const Error& error) {
        // The parser knows nothing of the source, so its message is put behind `where`.
        throw FormatError(fmt::format("{}: {}", where, error.what()));
    }
    if (!catalogue.is_array())
        throw FormatError(fmt::format("{}: the catalogue must be a JSON array of agent models.", where));

    // Holds the names met so far. Names are compared exactly, so "Cart" and "cart" count as two.
    std::set<std::string, std::less<>> names;
    for (std::size_t position = 0; position < catalogue.size(); ++position) {
        const Json& entry = catalogue[position];
        if (!entry.is_object())
            throw FormatError(fmt::format("{}: {} is not an object.", where, entryLabel(entry, position)));
        const auto name = entry.find("Name");
        if (name == entry.end() || !name->is_string() || name->get<std::string>().empty())
            throw FormatError(fmt::format("{}: {} has no name.", where, entryLabel(entry, position)));
        if (!names.insert(name->get<std::string>()).second)
            throw FormatError(fmt::format("{}: {} repeats a name.", where, entryLabel(entry, position)));
    }
    return catalogue;
}

// Asks Linux for the path of the running executable. A failure gives an empty path, which
// FindDataFolder turns into an Error.
std::filesystem::path runningProgram()
{
    std::error_code failed;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    return failed ? std::filesystem::path() : program;
}

bool holdsCatalogue(const std::filesystem::path& folder)
{
    // With an error code, a missing or unreadable folder counts as "no" and the search goes on
    // instead of ending in an exception.
    std::error_code failed;
    return std::filesystem::is_regular_file(folder / AGENT_MODEL_CATALOGUE_FILE, failed);
}

} // namespace

bool IsJapaneseCulture(std::string_view culture)
{
    // "ja", "JA-jp" and "ja_JP" pass, while "jav" fails on its third character. The length tests
    // come first and keep every index in range.
    return culture.size() >= 2 && (culture[0] == 'j' || culture[0] == 'J') &&
           (culture[1] == 'a' || culture[1] == 'A') && (culture.size() == 2 || culture[2] == '-' || culture[2] == '_');
}

Json LocalizeAgentModelCatalogue(std::string_view text, std::string_view culture, std::string_view where)
{
    Json catalogue = parseCatalogue(text, where);
    localizeHeaders(catalogue, IsJapaneseCulture(culture));
    return catalogue;
}

List<Ref<AgentModel>> ReadAgentModelCatalogue(std::string_view text, std::string_view culture, std::string_view where)
{
    const Json catalogue = LocalizeAgentModelCatalogue(text, culture, where);
    List<Ref<AgentModel>> models;
    models.reserve(catalogue.size());
    for (std::size_t position = 0; position < catalogue.size(); ++position) {
        // One bad entry fails the whole catalogue; no partial list is returned.
        try {
            models.push_back(ReadObject<AgentModel>(catalogue[position]));
        } catch (const Error& error) {
            throw FormatError(fmt::format("{}: {} cannot be read: {}", where, entryLabel(catalogue[position], position),
                                          error.what()));
        }
    }
    return models;
}

List<Ref<AgentModel>> LoadAgentModelCatalogue(const std::filesystem::path& path, std::string_view culture)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw Error(fmt::format("The agent-model catalogue {} cannot be opened.", path.string()));
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad())
        throw Error(fmt::format("The agent-model catalogue {} cannot be read.", path.string()));
    return ReadAgentModelCatalogue(text.str(), culture, path.string());
}

std::filesystem::path FindDataFolder()
{
    const std::filesystem::path program = runningProgram();
    if (program.empty())
        throw Error("The data folder cannot be found: the running program's path is unknown.");

    // For /opt/app/bin/tool this is /opt/app/data.
    const std::filesystem::path beside = program.parent_path().parent_path() / "data";
    if (holdsCatalogue(beside))
        return beside;
    // The climb starts in the program's own folder: /opt/app/bin/data, /opt/app/data, then
    // /opt/data. It ends at the root, which has no relative part.
    for (std::filesystem::path folder = program.parent_path(); folder.has_relative_path();
         folder = folder.parent_path())
        if (holdsCatalogue(folder / "data"))
            return folder / "data";
    throw Error(fmt::format("No data folder with {} was found beside or above {}.", AGENT_MODEL_CATALOGUE_FILE,
                            program.string()));
}

std::filesystem::path DefaultAgentModelCataloguePath()
{
    return FindDataFolder() / AGENT_MODEL_CATALOGUE_FILE;
}

} // namespace quorvik::models
