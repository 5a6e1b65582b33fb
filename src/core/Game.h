#pragma once

#include "core/GameStateEnum.h"
#include "platform/base/Event.h"

namespace Trellis::Core {

/// The game-state hub: start-up, the current GameStateEnum and every transition between states.
/// All static; main thread only.
class Game {
public:
    Game() = delete;

    /// The frame rate the game asks for: set by Initialize, and by the app for its loading screen.
    static constexpr int kTargetFrameRate = 60;

    /// Set true as the first step of Initialize.
    static inline bool Initialized = false;

    [[nodiscard]] static UI::GameStateEnum CurrentState() { return _currentState; }
    /// Nothing happens when `state` is the current one; otherwise the state is written first,
    /// then OnStateChanged is raised with it.
    static void SetCurrentState(UI::GameStateEnum state);

    /// Raised with the new state after every change of CurrentState.
    static inline Platform::Event<UI::GameStateEnum> OnStateChanged;
    /// Raised when the level changes: a completion, a restart.
    static inline Platform::Event<> OnLevelChange;

    /// Start-up, run once by FrameWork: keeps the screen awake, targets 60 frames per second,
    /// loads the save (an unreadable file is set aside and the defaults apply), fetches the
    /// remote configuration, calls Init() on every IInit behaviour (inactive ones included; one
    /// that throws is logged and the others still run), builds the current level, and enters
    /// Game unless the UI has a main menu.
    static void Initialize();
    /// Init() on every IInit behaviour of the loaded scenes, inactive ones included; one that
    /// throws is logged and the others still run. Initialize calls it; a scene without the
    /// framework's bootstrap (a tool's sandbox) may call it alone.
    static void InitAll();
    /// Enters Game and activates the built level.
    static void Activate();
    /// Enters LevelComplete, records the completion (a challenge level is marked completed in
    /// the list it came from, hard or legendary, growing a list stored short; a normal one
    /// advances LevelIndex), raises OnLevelChange and saves.
    static void LevelComplete();
    /// Enters LevelFail and reports it; nothing is saved.
    static void LevelFail();
    /// Enters Game and builds the level that LevelIndex now selects.
    static void Continue();
    /// Enters MainMenu (with a main-menu screen) or Game, raises OnLevelChange and rebuilds the
    /// same level.
    static void Restart();

private:
    static inline UI::GameStateEnum _currentState = UI::GameStateEnum::MainMenu;
};

}  // namespace Trellis::Core
