#include <SDL.h>
#include <gtest/gtest.h>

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
#include "save/Save.h"
#include "support/DataFolder.h"
#include "support/SceneSearch.h"

namespace Brewline {
namespace {

using Trellis::Core::Game;
using Trellis::UI::GameStateEnum;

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
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = WindowId();
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        SDL_PushEvent(&event);
        _closed = true;
    }

    static Uint32 WindowId() { return SDL_GetWindowID(SDL_GL_GetCurrentWindow()); }

    Sim::BotPlayer _bot;
    GameStateEnum _state = GameStateEnum::MainMenu;
    double _stateSince = 0.0;
    long _levelFrame = 0;
    int _cupClicks = 0;
    bool _closed = false;
};

// The game's own main loop in an offscreen window, driven by SDL events alone, from the main
// menu through the first level to the second; closing the window saves.
TEST(GameWindow, FirstLevelPlayedThroughTheWindowIsSavedOnClose) {
    Testing::DataFolder data;
    WindowPlayer player;
    GameAppDef def;
    def.dataFolder = data.Path();
    def.sound = false;
    def.maxFrames = 60L * 180;  // a generous three minutes of frames; the run needs well under one
    def.beforeFrame = [&player](long frame) { player.BeforeFrame(frame); };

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

    // A fresh process: the statics at their zero values, then the save file read back.
    Platform::StaticReset::ResetAll();
    ASSERT_EQ(Trellis::LevelManager::LevelIndex, 0);
    ASSERT_EQ(Trellis::CurrencyManager::Balance(), 0.0);
    Platform::Application::SetPersistentDataPath(data.Path());
    ASSERT_TRUE(Trellis::Save::Exists());
    Trellis::Save::Load();
    EXPECT_EQ(Trellis::LevelManager::LevelIndex, 1);
    EXPECT_GT(Trellis::CurrencyManager::Balance(), 0);
}

}  // namespace
}  // namespace Brewline
