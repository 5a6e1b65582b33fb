#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/CurrencyManager.h"
#include "game/sim/GameSession.h"
#include "game/sim/Player.h"
#include "levels/LevelManager.h"
#include "platform/base/Application.h"
#include "platform/base/StaticReset.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"
#include "save/Save.h"
#include "support/DataFolder.h"
#include "support/SceneSearch.h"

namespace Brewline {
namespace {

// The game window's default size; under Xvfb window points are pixels.
constexpr int kWindowWidth = 414;
constexpr int kWindowHeight = 896;
// The plan acts when the game reports it is ready (see click-through.sh): tap to play until
// the level is in play, the cups at the bot's moments after that, and the continue button
// until the next level is in play.
constexpr double kTapToPlaySpacing = 1.0;
// Clicks come this much later than the planned run's taps, so no click lands on a cup before it
// is free in the real run.
constexpr double kClickMargin = 0.4;
// A loaded machine may be slower than the planned run, so the cups are clicked again, in the
// bot's order, until the level completes (a tap on a cup on its way or served changes nothing).
constexpr double kPassSpacing = 0.4;
// The continue button takes taps once it has grown in, a second after the screen shows.
constexpr double kContinueSpacing = 1.0;

struct Click {
    double at;
    glm::vec2 point;  // window points from the top left
};

// The bot's taps, with where the camera shows each cup when it is tapped.
class RecordingBot final : public Sim::Player {
public:
    std::vector<Click> taps;

    const Platform::SceneObject* NextTap(long frame, double seconds,
                                         const Platform::SceneObject& level) override {
        const Platform::SceneObject* cup = _bot.NextTap(frame, seconds, level);
        if (cup) {
            const glm::vec3 top = cup->GetTransform().Position() + glm::vec3(0.0f, 0.5f, 0.0f);
            taps.push_back(
                {seconds, WindowPoint(Platform::Camera::Main()->WorldToScreenPoint(top))});
        }
        return cup;
    }

    // Screen pixels count rows from the bottom.
    static glm::vec2 WindowPoint(glm::vec3 pixel) {
        return {pixel.x, static_cast<float>(kWindowHeight) - pixel.y};
    }

private:
    Sim::BotPlayer _bot;
};

glm::vec2 WindowPointOf(Sim::GameSession& session, const std::string& path) {
    Platform::SceneObject* element = Testing::FindInLoadedScenes(session.Engine(), path);
    EXPECT_NE(element, nullptr) << path;
    return element ? RecordingBot::WindowPoint(element->GetTransform().Position()) : glm::vec2(0);
}

// Plays the first level headless at the window's size and writes what a person would click,
// when, for the real binary to be clicked the same way.
void WritePlan(const std::filesystem::path& planFile, const std::filesystem::path& saveFolder) {
    Platform::Application::SetPersistentDataPath(saveFolder);
    Platform::Screen::SetSize(kWindowWidth, kWindowHeight);
    Sim::GameSession session;
    const glm::vec2 tapToPlay = WindowPointOf(session, "UI/MainMenuUI/TapToPlay");
    const glm::vec2 continueButton = WindowPointOf(session, "UI/LevelCompleteUI/Continue");
    RecordingBot bot;
    const Sim::LevelResult result = session.Play(0, bot);
    ASSERT_EQ(result.outcome, Sim::LevelOutcome::Completed);

    std::ofstream plan(planFile);
    const auto points = [](const std::vector<glm::vec2>& at) {
        std::string text;
        for (const glm::vec2 point : at) {
            text += ' ' + std::to_string(std::lround(point.x)) + ' ' +
                    std::to_string(std::lround(point.y));
        }
        return text;
    };
    std::vector<glm::vec2> cups;
    plan << "await MainMenu\n";
    plan << "until Game " << kTapToPlaySpacing << points({tapToPlay}) << '\n';
    for (const Click& tap : bot.taps) {
        plan << "click " << kClickMargin + tap.at << points({tap.point}) << '\n';
        cups.push_back(tap.point);
    }
    plan << "until LevelComplete " << kPassSpacing << points(cups) << '\n';
    plan << "until Game " << kContinueSpacing << points({continueButton}) << '\n';
    plan << "close\n";
}

// The real game binary in a virtual X display, clicked with xdotool through the main menu and
// the first level as it reports being ready for each, then closed once the second level is in
// play: the save holds the second level and the coins.
TEST(XvfbGame, TheGameBinaryClickedThroughTheFirstLevelSavesOnClose) {
    Testing::DataFolder scratch;
    const std::filesystem::path plan = scratch / "plan.txt";
    ASSERT_NO_FATAL_FAILURE(WritePlan(plan, scratch / "headless"));
    const std::filesystem::path home = scratch / "home";
    std::filesystem::create_directories(home);

    // The game draws into the X display, not offscreen as the other tests do; in sanitizer
    // builds the X11 driver's D-Bus buffer is not counted as the game's leak.
    const std::string command = "env -u SDL_VIDEODRIVER XDG_DATA_HOME='" + home.string() +
                                "' LSAN_OPTIONS=suppressions='" BREWLINE_SOURCE_DIR
                                "/tests/e2e/x11-leaks.supp' xvfb-run -a -s '-screen 0 " +
                                std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight) +
                                "x24' '" BREWLINE_SOURCE_DIR "/tests/e2e/click-through.sh' '" +
                                BREWLINE_GAME_BINARY "' '" + plan.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    Platform::StaticReset::ResetAll();
    Platform::Application::SetPersistentDataPath(home / "brewline");
    ASSERT_TRUE(Trellis::Save::Exists()) << "no save in " << (home / "brewline");
    Trellis::Save::Load();
    EXPECT_EQ(Trellis::LevelManager::LevelIndex, 1);
    EXPECT_GT(Trellis::CurrencyManager::Balance(), 0);
}

}  // namespace
}  // namespace Brewline
