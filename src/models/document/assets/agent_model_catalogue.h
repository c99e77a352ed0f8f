#pragma once

#include "models/document/assets/agent_model.h"
#include "models/document/core/extended_values.h"

#include <filesystem>
#include <string_view>

// The catalogue of agent models that ships with the system, in data/agent_models.json. Every header there is
// written in English under "Header" and in Japanese under "HeaderJa"; a catalogue read for a language carries that
// language's headers and no other key than the document's own.

namespace quorvik::models {

inline constexpr std::string_view AGENT_MODEL_CATALOGUE_FILE = "agent_models.json";

/// Whether a culture name such as "ja-JP" asks for the Japanese headers. Every other name gets the English ones.
bool IsJapaneseCulture(std::string_view culture);

/// The catalogue's JSON array with the headers of `culture` put under "Header", as it is served to clients.
/// Raises a FormatError, naming `where`, when the text is not an array of named models with distinct names.
Json LocalizeAgentModelCatalogue(std::string_view text, std::string_view culture, std::string_view where);

/// The models of a catalogue's text, in the file's order. A bad entry raises a FormatError that names `where`,
/// the entry and what is wrong with it.
List<Ref<AgentModel>> ReadAgentModelCatalogue(std::string_view text, std::string_view culture = "en",
                                              std::string_view where = AGENT_MODEL_CATALOGUE_FILE);

/// The models of a catalogue file. A file that cannot be read or is malformed raises an Error that names its path.
List<Ref<AgentModel>> LoadAgentModelCatalogue(const std::filesystem::path& path, std::string_view culture = "en");

/// The folder of the system's data: "../data" beside the running program, else the nearest "data" folder above the
/// program that holds the catalogue, which in a build tree is the source tree's. Raises an Error when there is none.
std::filesystem::path FindDataFolder();

/// The catalogue file in the data folder.
std::filesystem::path DefaultAgentModelCataloguePath();

} // namespace quorvik::models
