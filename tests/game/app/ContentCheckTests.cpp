/*
 * Runs the content tool's check on edited copies of the shipped game scene and compares the exit
 * code and error text. ContentWithScene copies the content and passes the scene's text through an
 * edit, then CheckGameScene runs the tool in this process on the result. The edits break a single
 * thing at a time: the loop level list in one test, a reference held by a screen or manager in the
 * other. An edit that finds nothing to change throws, so a case cannot quietly check the wrong
 * scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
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

// The shipped content copied, the game scene's text passed through `edit`.
std::filesystem::path ContentWithScene(const std::filesystem::path& folder,
                                       const std::function<std::string(std::string)>& edit) {
    // The whole folder is copied, not just the scene, because the scene refers to prefabs and
    // levels by paths within the content.
    std::filesystem::path content = folder / "content";
    std::filesystem::copy(std::filesystem::path(BREWLINE_SOURCE_DIR) / "content", content,
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path scene = content / "scenes/Game.json";
    std::stringstream text;
    // The text is read in full before the same path is opened again below, since opening with
    // trunc empties the file.
    text << std::ifstream(scene).rdbuf();
    const std::string edited = edit(text.str());
    std::ofstream(scene, std::ios::trunc) << edited;
    return content;
}

// What the tests look at from one run; the tool's normal output is dropped.
struct CheckRun {
    int code;
    std::string err;
};

// A new engine for each run keeps one scene's objects out of the next. Both sets of components are
// registered because the scene names types from the platform and from the game.
CheckRun CheckGameScene(const std::filesystem::path& content) {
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
    return {code, err.str()};
}

// A folder that passes the check starts and plays on: what the game cannot play is refused.
TEST(ContentCheck, RefusesALevelListTheGameCannotPlayNamingTheListAndEntry) {
    // A null loop leaves the scene as shipped and expects success; its empty says matches whatever
    // the error text is.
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
        const CheckRun run =
            CheckGameScene(ContentWithScene(scratch.Path(), [&c](std::string text) {
                if (c.loop == nullptr) {
                    return text;
                }
                // regex_replace returns the text unchanged when nothing matches, so without this
                // test a renamed field would leave the cases checking the shipped list.
                if (!std::regex_search(text, kLoopList)) {
                    throw std::runtime_error("the game scene no longer lists its _loopLevels");
                }
                // The replacement is a format string in which a dollar sign has a special meaning;
                // the lists above contain none.
                return std::regex_replace(text, kLoopList, c.loop);
            }));
        EXPECT_EQ(run.code, c.exitCode) << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.says));
    }
}

// The screens' references are checked on the scene as the game builds it, prefab instances
// with their overrides: one left unset is refused by screen and field, not met at start.
TEST(ContentCheck, RefusesAGameSceneWhoseScreenLacksAReferenceItNeeds) {
    struct Case {
        const char* set;
        const char* unset;
        const char* says;
    };
    // The first edit puts null in place of a list element, so the list keeps its length and the
    // message can give the index 3. The others set a named field to null and expect that field's
    // name.
    const std::vector<Case> cases{
        {R"({"path": "UI/LevelFailUI", "type": "Trellis::UI::LevelFailUI"})", "null",
         "UI on \"Content tool/UI\": _subUIs[3] is empty"},
        {R"("_rewardText": {"path": "UI/LevelCompleteUI/Reward", "type": "Platform::UIText"})",
         R"("_rewardText": null)",
         "LevelCompleteUI on \"Content tool/UI/LevelCompleteUI\" has no "
         "_rewardText"},
        {R"("coffeeCollectionPosition": "UI/GameUI/Collection")",
         R"("coffeeCollectionPosition": null)", "has no coffeeCollectionPosition"},
        {R"("gameUI": "UI/GameUI")", R"("gameUI": null)",
         "CoffeeCollectionManager on \"Content tool/CoffeeCollectionManager\" has no gameUI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unset);
        Testing::DataFolder scratch;
        const CheckRun run =
            CheckGameScene(ContentWithScene(scratch.Path(), [&c](std::string text) {
                const std::size_t at = text.find(c.set);
                // The second search starts one character after the first hit. The text must occur
                // exactly once, or the edit could unset a reference other than the one the message
                // is about.
                if (at == std::string::npos || text.find(c.set, at + 1) != std::string::npos) {
                    throw std::runtime_error(std::string("the game scene no longer sets ") + c.set +
                                             " once");
                }
                return text.replace(at, std::string_view(c.set).size(), c.unset);
            }));
        EXPECT_EQ(run.code, 1) << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.says));
    }
}

}  // namespace
}  // namespace Brewline
