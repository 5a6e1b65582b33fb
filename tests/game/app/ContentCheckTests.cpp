#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/app/GameComponents.h"
#include "platform/app/PlatformComponents.h"
#include "platform/content/ContentTool.h"
#include "platform/scene/Engine.h"
#include "support/DataFolder.h"

namespace Brewline {
namespace {

using ::testing::HasSubstr;

constexpr const char* kShippedLoop =
    R"("_loopLevels": ["levels/Loop 1.json", "levels/Loop 2.json", "levels/Loop 3.json"])";

// The shipped content copied with the game scene's loop list replaced by `loop`.
std::filesystem::path ContentWithLoop(const std::filesystem::path& folder, const char* loop) {
    std::filesystem::path content = folder / "content";
    std::filesystem::copy(std::filesystem::path(BREWLINE_SOURCE_DIR) / "content", content,
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path scene = content / "scenes/Game.json";
    std::stringstream text;
    text << std::ifstream(scene).rdbuf();
    std::string edited = text.str();
    const std::size_t at = edited.find(kShippedLoop);
    if (at == std::string::npos) {
        throw std::runtime_error("the game scene no longer lists " + std::string(kShippedLoop));
    }
    edited.replace(at, std::string_view(kShippedLoop).size(), loop);
    std::ofstream(scene, std::ios::trunc) << edited;
    return content;
}

// A folder that passes the check starts and plays on: what the game cannot play is refused.
TEST(ContentCheck, RefusesALevelListTheGameCannotPlayNamingTheListAndEntry) {
    struct Case {
        const char* name;
        const char* loop;
        int exitCode;
        const char* says;
    };
    const std::vector<Case> cases{
        {"as shipped", kShippedLoop, 0, ""},
        {"empty", R"("_loopLevels": [])", 1, "_loopLevels is empty"},
        {"a prefab that is not a level", R"("_loopLevels": ["prefabs/Cup.json"])", 1,
         "_loopLevels/0: prefabs/Cup.json is not a level"},
        {"a missing file", R"("_loopLevels": ["levels/Loop 9.json"])", 1, "Loop 9.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::DataFolder scratch;
        const std::filesystem::path content = ContentWithLoop(scratch.Path(), c.loop);
        Platform::Engine engine;
        std::ostringstream out;
        std::ostringstream err;
        const std::vector<std::string> args{"check", (content / "scenes/Game.json").string()};
        const int code = Platform::RunContentTool(
            args,
            [](Platform::ComponentRegistry& registry) {
                Platform::RegisterPlatformComponents(registry);
                RegisterGameComponents(registry);
            },
            out, err);
        EXPECT_EQ(code, c.exitCode) << err.str();
        EXPECT_THAT(err.str(), HasSubstr(c.says));
    }
}

}  // namespace
}  // namespace Brewline
