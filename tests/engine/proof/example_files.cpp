/*
 * Finds and reads the example projects that the proof tests run on, and seeds the loaded ones. A
 * file that cannot be opened reads as empty text, which then fails in ReadProject() as a JSON
 * parse error.
 */
#include "example_files.h"

#include "base/text.h"
#include "models/document/conditions/rendering_condition.h"
#include "models/document/document.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace quorvik::engine::proof {

std::filesystem::path ExamplesFolder()
{
    namespace fs = std::filesystem;
    // Climbs from the program's own folder, not the working directory. Both names must be present,
    // so a build folder with only one of them is passed over; an empty path means nothing matched
    // below the root.
    for (fs::path folder = fs::read_symlink("/proc/self/exe").parent_path(); folder != folder.root_path();
         folder = folder.parent_path())
        if (fs::is_directory(folder / "examples") && fs::exists(folder / "CMakeLists.txt"))
            return folder / "examples";
    return {};
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

nlohmann::json ReadProject(const std::filesystem::path& folder)
{
    std::string text = ReadFile(folder / "project.json");
    if (text.starts_with(UTF8_BYTE_ORDER_MARK))
        text.erase(0, UTF8_BYTE_ORDER_MARK.size());
    return nlohmann::json::parse(text);
}

void SetSeed(models::Project& project, int seed)
{
    models::RenderingCondition& condition = project.RenderingCondition();
    // A project may come without run parameters, so they are made before the seed is written;
    // existing ones keep their other values.
    if (!condition.RenderingParameters())
        condition.SetRenderingParameters(MakeRef<models::RenderingParameters>());
    condition.RenderingParameters()->Seed = seed;
}

} // namespace quorvik::engine::proof
