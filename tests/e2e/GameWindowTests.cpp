#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Game.h"
#include "economy/CurrencyManager.h"
#include "game/app/GameApp.h"
#include "game/sim/Player.h"
#include "levels/Level.h"
#include "levels/LevelManagerMulti.h"
#include "platform/base/Log.h"
#include "platform/base/StaticReset.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/SlicedFilledImage.h"
#include "save/Save.h"
#include "support/DataFolder.h"
#include "support/SceneSearch.h"

namespace Brewline {
namespace {

using Trellis::Core::Game;
using Trellis::UI::GameStateEnum;

Uint32 WindowId() {
    return SDL_GetWindowID(SDL_GL_GetCurrentWindow());
}

// What the window manager tells the game's window.
void PushWindowEvent(SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = WindowId();
    event.window.event = static_cast<Uint8>(what);
    SDL_PushEvent(&event);
}

// Plays the game as a person at the window does, only through SDL's event queue: clicks at
// screen points (tap to play, cups where the camera shows them, continue), then closes the
// window once the second level stands.
class WindowPlayer {
public:
    void BeforeFrame(long frame) {
        const GameStateEnum state = Game::CurrentState();
        if (state != _state || frame == 0) {
            _state = state;
            _stateSince = Platform::Time::UnscaledNow();
            _levelFrame = 0;
        }
        if (_closed) {
            return;
        }
        switch (state) {
            case GameStateEnum::MainMenu:
                ClickNowAndThen(frame, ScreenCentre());
                break;
            case GameStateEnum::Game:
                Play();
                break;
            case GameStateEnum::LevelComplete:
                // The continue button takes taps once it has grown in, a second after the screen.
                if (SecondsInState() > 1.5) {
                    ClickNowAndThen(frame, UiPoint("UI/LevelCompleteUI/Continue"));
                }
                break;
            default:
                break;
        }
    }

    [[nodiscard]] bool Closed() const { return _closed; }
    [[nodiscard]] int CupClicks() const { return _cupClicks; }

private:
    static constexpr long kClickEveryFrames = 30;

    void Play() {
        if (Trellis::LevelManager::LevelIndex >= 1) {
            PushClose();
            return;
        }
        const auto& manager =
            dynamic_cast<const Trellis::LevelManagerMulti&>(Trellis::LevelManager::Instance());
        if (!manager._currentLevel) {
            return;
        }
        const double seconds = SecondsInState();
        if (const Platform::SceneObject* cup =
                _bot.NextTap(_levelFrame++, seconds, manager._currentLevel->Object())) {
            Click(CupPoint(*cup));
            ++_cupClicks;
        }
    }

    [[nodiscard]] double SecondsInState() const {
        return Platform::Time::UnscaledNow() - _stateSince;
    }

    void ClickNowAndThen(long frame, glm::vec2 pixel) {
        if (SecondsInState() > 0.5 && frame % kClickEveryFrames == 0) {
            Click(pixel);
        }
    }

    static glm::vec2 ScreenCentre() {
        return {Platform::Screen::Width() * 0.5f, Platform::Screen::Height() * 0.5f};
    }

    // A UI element's centre on screen (its world position is in screen pixels).
    static glm::vec2 UiPoint(const std::string& path) {
        Platform::SceneObject* element = Testing::FindInLoadedScenes(Platform::Engine::Get(), path);
        EXPECT_NE(element, nullptr) << path;
        return element ? glm::vec2(element->GetTransform().Position()) : ScreenCentre();
    }

    // Where the camera shows the top of a cup.
    static glm::vec2 CupPoint(const Platform::SceneObject& cup) {
        const glm::vec3 top = cup.GetTransform().Position() + glm::vec3(0.0f, 0.5f, 0.0f);
        return glm::vec2(Platform::Camera::Main()->WorldToScreenPoint(top));
    }

    // Screen pixels count rows from the bottom; SDL's window points from the top.
    static void Click(glm::vec2 pixel) {
        for (const bool down : {true, false}) {
            SDL_Event event{};
            event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.windowID = WindowId();
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = static_cast<Sint32>(pixel.x);
            event.button.y =
                static_cast<Sint32>(static_cast<float>(Platform::Screen::Height()) - pixel.y);
            SDL_PushEvent(&event);
        }
    }

    void PushClose() {
        PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
        _closed = true;
    }

    Sim::BotPlayer _bot;
    GameStateEnum _state = GameStateEnum::MainMenu;
    double _stateSince = 0.0;
    long _levelFrame = 0;
    int _cupClicks = 0;
    bool _closed = false;
};

// The game in an offscreen window of its own, silent, its save in `data`; `beforeFrame` acts at
// the window once the loading screen has made way for the game scene, and counts its calls from
// there.
GameAppDef WindowedGame(const Testing::DataFolder& data, std::function<void(long)> beforeFrame) {
    GameAppDef def;
    def.dataFolder = data.Path();
    def.sound = false;
    def.maxFrames = 60L * 180;  // a generous three minutes of frames; the runs need well under one
    def.beforeFrame = [act = std::move(beforeFrame), calls = 0L](long /*frame*/) mutable {
        if (Platform::Engine::Get().ActiveScene().Name() == "Game") {
            act(calls++);
        }
    };
    return def;
}

// A fresh process: the statics at their zero values, then the save file in `data` read back.
void LoadSaveAsAtTheNextStart(const Testing::DataFolder& data) {
    Platform::StaticReset::ResetAll();
    ASSERT_EQ(Trellis::LevelManager::LevelIndex, 0);
    ASSERT_EQ(Trellis::CurrencyManager::Balance(), 0.0);
    Platform::Application::SetPersistentDataPath(data.Path());
    ASSERT_TRUE(Trellis::Save::Exists());
    Trellis::Save::Load();
}

// What the window shows before the main menu: the loading screen, its bar rising to full while
// the game scene loads beside it, then the game scene alone, and only then the first state line.
TEST(GameWindow, StartsOnTheLoadingScreenAndReachesTheMainMenuWithTheGameSceneAlone) {
    Testing::DataFolder data;
    std::vector<std::string> firstScenes;
    std::vector<float> bar;
    bool bothLoaded = false;
    std::size_t scenesAtMenu = 0;
    Platform::LogCapture log;
    GameAppDef def = WindowedGame(data, {});
    def.beforeFrame = [&](long frame) {
        const Platform::Engine& engine = Platform::Engine::Get();
        if (frame == 0) {
            firstScenes.push_back(engine.ActiveScene().Name());
        }
        const Platform::SceneObject* barFill =
            Testing::FindInLoadedScenes(engine, "LoadingScreen/Bar/Fill");
        if (barFill) {
            const auto* fill = barFill->GetComponent<Platform::SlicedFilledImage>();
            ASSERT_NE(fill, nullptr);
            bar.push_back(fill->FillAmount());
            bothLoaded = bothLoaded || engine.Scenes().size() == 2;
            EXPECT_EQ(log.Count("game state: "), 0) << "no state is told while loading";
        } else if (engine.ActiveScene().Name() == "Game" && scenesAtMenu == 0) {
            scenesAtMenu = engine.Scenes().size();
            PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
        }
    };
    ASSERT_EQ(RunGame(def), 0);
    EXPECT_EQ(firstScenes, std::vector<std::string>{"Loading"});
    ASSERT_FALSE(bar.empty());
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end())) << "the bar never runs backwards";
    EXPECT_EQ(bar.back(), 1.0f);
    EXPECT_TRUE(bothLoaded) << "the game scene loads beside the loading screen";
    EXPECT_EQ(scenesAtMenu, 1u) << "the loading screen unloaded itself";
    EXPECT_EQ(log.Count("game state: MainMenu"), 1);
}

// The game's own main loop in an offscreen window, driven by SDL events alone, from the main
// menu through the first level to the second; closing the window saves.
TEST(GameWindow, FirstLevelPlayedThroughTheWindowIsSavedOnClose) {
    Testing::DataFolder data;
    WindowPlayer player;
    const GameAppDef def = WindowedGame(data, [&player](long frame) { player.BeforeFrame(frame); });

    Platform::LogCapture log;
    ASSERT_EQ(RunGame(def), 0);
    ASSERT_TRUE(player.Closed()) << "the second level never stood";
    EXPECT_GT(player.CupClicks(), 0);
    // What a driver of the window waits for (the Xvfb test): the states as the game shows them.
    std::vector<std::string> states;
    for (const std::string& line : log.Texts()) {
        if (line.starts_with("game state: ")) {
            states.push_back(line);
        }
    }
    EXPECT_EQ(states, (std::vector<std::string>{"game state: MainMenu", "game state: Game",
                                                "game state: LevelComplete", "game state: Game"}));

    LoadSaveAsAtTheNextStart(data);
    EXPECT_EQ(Trellis::LevelManager::LevelIndex, 1);
    EXPECT_GT(Trellis::CurrencyManager::Balance(), 0);
}

// What the game's clocks read before a frame.
struct GameClocks {
    std::int64_t frame = 0;
    double gameTime = 0.0;
    double unscaledTime = 0.0;

    static GameClocks Now() {
        return {Platform::Time::FrameCount(), Platform::Time::Now(), Platform::Time::UnscaledNow()};
    }
};

// Minimised in the middle of the main menu's animation: the game saves at once, then neither
// its frames nor its game time move until the window is shown again, and the time it spent
// hidden is not played afterwards in one long frame.
TEST(GameWindow, AHiddenWindowSavesAndStopsGameTimeUntilItIsShownAgain) {
    constexpr int kHiddenLooks = 10;  // 50 ms apart: half a second in the background
    Testing::DataFolder data;
    std::vector<GameClocks> hidden;
    std::vector<GameClocks> shown;
    bool savedOnHiding = false;
    long hiddenAt = -1;
    const GameAppDef def = WindowedGame(data, [&](long call) {
        if (call == 30) {
            std::filesystem::remove(data / "save.dat");
            PushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
            PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
            hiddenAt = Platform::Time::FrameCount();
        } else if (Platform::Application::IsInBackground()) {
            savedOnHiding = savedOnHiding || std::filesystem::exists(data / "save.dat");
            hidden.push_back(GameClocks::Now());
            if (hidden.size() == kHiddenLooks) {
                PushWindowEvent(SDL_WINDOWEVENT_SHOWN);
                PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
            }
        } else if (!hidden.empty()) {
            shown.push_back(GameClocks::Now());
            if (shown.size() == 20) {
                PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
            }
        }
    });
    ASSERT_EQ(RunGame(def), 0);
    ASSERT_EQ(hidden.size(), kHiddenLooks) << "the window read its events while hidden";
    EXPECT_TRUE(savedOnHiding);
    for (const GameClocks& clocks : hidden) {
        EXPECT_EQ(clocks.frame, hidden.front().frame) << "no frame ran while hidden";
        EXPECT_EQ(clocks.gameTime, hidden.front().gameTime);
        EXPECT_EQ(clocks.unscaledTime, hidden.front().unscaledTime);
    }
    EXPECT_EQ(hidden.front().frame, hiddenAt + 1) << "the frame that read the hiding was the last";
    ASSERT_EQ(shown.size(), 20u);
    EXPECT_GT(shown.back().frame, hidden.front().frame + 15) << "frames run again once shown";
    EXPECT_GT(shown.back().gameTime, hidden.front().gameTime);
    // shown[0] is read before the first frame after; shown[1] after it.
    EXPECT_LT(shown[1].unscaledTime - hidden.front().unscaledTime, 0.1)
        << "the half second in the background is not played";
}

// Focus lost, never regained: the pause at the focus loss saved the game as it stood then; the
// game played on behind other windows, and closing saves what it did since.
TEST(GameWindow, ClosingAfterAFocusLossSavesTheGameAsItStandsAtTheClose) {
    Testing::DataFolder data;
    const GameAppDef def = WindowedGame(data, [](long call) {
        if (call == 30) {
            PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        } else if (call == 40) {
            EXPECT_TRUE(Platform::Application::IsPaused());
            Trellis::CurrencyManager::SetBalance(4321.0);
            PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
        }
    });
    ASSERT_EQ(RunGame(def), 0);
    LoadSaveAsAtTheNextStart(data);
    EXPECT_EQ(Trellis::CurrencyManager::Balance(), 4321.0);
}

}  // namespace
}  // namespace Brewline
