#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <string>

namespace quorvik::models {
class Project;
}

namespace quorvik::engine::proof {

/// The examples folder of the source tree that this program was built from: the build lies inside it.
std::filesystem::path ExamplesFolder();
std::string ReadFile(const std::filesystem::path& path);
/// The project file of a project folder, read past the byte-order mark that may stand before it.
nlohmann::json ReadProject(const std::filesystem::path& folder);
/// The run parameters are not stored with a project, so a loaded one is given its seed again.
void SetSeed(models::Project& project, int seed);

} // namespace quorvik::engine::proof
