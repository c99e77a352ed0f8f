/*
 * Runs the simulator as a child process on each folder under examples and compares the JSON it
 * writes with the figures in that folder's expected.json. The examples folder and the simulator
 * are both found from the path of the running test binary, so the working directory plays no part.
 * Output and error text pass through files in a scratch folder named after the process id, which
 * keeps test programs running side by side apart.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace quorvik::engine::examples {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

/// The examples folder of the source tree that this program was built from: the build lies inside it.
fs::path examplesFolder()
{
    // Climbs from the binary's own folder and stops before the root, which is not looked at
    // itself. The CMakeLists.txt beside it is required so that some other folder called examples
    // is not taken.
    for (fs::path folder = fs::read_symlink("/proc/self/exe").parent_path(); folder != folder.root_path();
         folder = folder.parent_path())
        if (fs::is_directory(folder / "examples") && fs::exists(folder / "CMakeLists.txt"))
            return folder / "examples";
    // An empty path means that nothing was found; the caller checks for it.
    return {};
}

/// Every example folder runs to completion through the simulator and gives the figures that its expected.json
/// works out by hand, under the seed that it names. A new folder is covered as soon as it is there.
TEST(Examples, EachFactoryGivesItsReasonedFigures)
{
    const fs::path examples = examplesFolder();
    ASSERT_FALSE(examples.empty()) << "no examples folder above the test program";
    const fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "quorvik-sim";
    if (!fs::exists(program))
        GTEST_SKIP() << "quorvik-sim is not built";
    const fs::path scratch = fs::temp_directory_path() / ("quorvik-examples-" + std::to_string(::getpid()));
    fs::create_directories(scratch);

    int count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(examples)) {
        if (!entry.is_directory())
            continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        ++count;
        // An ASSERT ends the whole test at the first folder that lacks a file, while a figure that
        // is merely off lets the rest go on.
        ASSERT_TRUE(fs::exists(entry.path() / "project.json"));
        ASSERT_TRUE(fs::exists(entry.path() / "README.md"));
        ASSERT_TRUE(fs::exists(entry.path() / "expected.json")) << "each example states its figures";
        const auto expected = nlohmann::json::parse(readFile(entry.path() / "expected.json"));

        const fs::path out = scratch / (name + ".json");
        std::string command = program.string() + " " + entry.path().string() + " --out " + out.string() + " --mode 0";
        if (expected.contains("seed"))
            command += " --seed " + std::to_string(expected["seed"].get<int>());
        // Error text goes to a file so that a failed run can show it below, and the empty input
        // keeps the child from waiting on a terminal.
        command += " 2>" + (scratch / "err.txt").string() + " </dev/null";
        const int status = std::system(command.c_str());
        // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is asked first.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(scratch / "err.txt");

        const std::string text = readFile(out);
        // A leading UTF-8 byte order mark, three bytes long, is cut off before parsing.
        const auto result = nlohmann::json::parse(text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text);
        EXPECT_EQ(result["RunningStatus"], 3);
        EXPECT_TRUE(result["Warnnings"].empty()) << result["Warnnings"].dump();
        const auto& figures = result["BaseResult"];
        EXPECT_GT(figures["Production"].get<int>(), 0);
        for (const auto& [key, value] : expected["figures"].items()) {
            ASSERT_TRUE(figures.contains(key) && figures[key].is_number()) << key;
            // The tolerance is relative above 1 and absolute below: 5000 may be off by 5e-6, and
            // 0.2 by 1e-9.
            EXPECT_NEAR(figures[key].get<double>(), value.get<double>(),
                        1e-9 * std::max(1.0, std::abs(value.get<double>())))
                << key;
        }
    }
    fs::remove_all(scratch);
    // Without this, an examples folder with no subfolders would pass with nothing checked.
    EXPECT_GT(count, 0);
}

} // namespace
} // namespace quorvik::engine::examples
