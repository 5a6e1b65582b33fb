#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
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

// The game scene's loop list, however many lines it takes.
const std::regex kLoopList(R"("_loopLevels": \[[^\]]*\])");

// The shipped content copied, with the game scene's loop list replaced by `loop` unless null.
std::filesystem::path ContentWithLoop(const std::filesystem::path& folder, const char* loop) {
    std::filesystem::path content = folder / "content";
    std::filesystem::copy(std::filesystem::path(BREWLINE_SOURCE_DIR) / "content", content,
                          std::filesystem::copy_options::recursive);
    if (loop == nullptr) {
        return content;
    }
    const std::filesystem::path scene = content / "scenes/Game.json";
    std::stringstream text;
    text << std::ifstream(scene).rdbuf();
    const std::string shipped = text.str();
    if (!std::regex_search(shipped, kLoopList)) {
        throw std::runtime_error("the game scene no longer lists its _loopLevels");
    }
    std::ofstream(scene, std::ios::trunc) << std::regex_replace(shipped, kLoopList, loop);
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
        {"as shipped", nullptr, 0, ""},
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
