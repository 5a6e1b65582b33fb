#include <algorithm>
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
// Seconds after the window appears: the content has loaded and the main menu stands. A second
// click follows in case the first came too early; in play it lands on the holder row, where a
// tap changes nothing.
constexpr double kTapToPlayAt = 3.0;
constexpr double kTapToPlayAgainAfter = 1.0;
// Clicks come this much later than the planned run's taps, so no click lands on a cup before it
// is free in the real run.
constexpr double kClickMargin = 0.4;
// The game runs on the wall clock, which a loaded machine may outrun; so the cups are clicked
// again in later passes (a tap on a cup already on its way or served changes nothing) and the
// continue button again and again.
constexpr int kCupPasses = 3;
constexpr double kPassSpacing = 0.4;
constexpr double kContinueAfterCompletion = 2.5;
constexpr int kContinueClicks = 10;
constexpr double kContinueSpacing = 1.5;
constexpr double kCloseAfterContinue = 2.0;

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
    const auto click = [&plan](double at, glm::vec2 point) {
        plan << at << ' ' << point.x << ' ' << point.y << '\n';
    };
    click(kTapToPlayAt, tapToPlay);
    click(kTapToPlayAt + kTapToPlayAgainAfter, tapToPlay);
    const double levelStart = kTapToPlayAt + kClickMargin;
    for (const Click& tap : bot.taps) {
        click(levelStart + tap.at, tap.point);
    }
    double at = levelStart + result.simulatedSeconds;
    for (int pass = 1; pass < kCupPasses; ++pass) {
        for (const Click& tap : bot.taps) {
            click(at += kPassSpacing, tap.point);
        }
    }
    at = std::max(at, levelStart + result.simulatedSeconds + kContinueAfterCompletion);
    for (int i = 0; i < kContinueClicks; ++i) {
        click(at += kContinueSpacing, continueButton);
    }
    plan << at + kCloseAfterContinue << " close\n";
}

// The real game binary in a virtual X display, clicked with xdotool through the main menu and
// the first level, then closed: the save holds the second level and the coins.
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
