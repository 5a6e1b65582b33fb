#pragma once

#include <cstdint>
#include <string_view>

namespace Trellis::UI {

/// The top-level state of the game, owned by Trellis::Core::Game.
enum class GameStateEnum : std::int32_t {
    MainMenu = 0,           ///< the initial state; Restart with a main-menu screen
    Game = 1,               ///< play: Activate, Continue; Restart without a main-menu screen
    LevelFail = 2,          ///< Game::LevelFail
    LevelComplete = 3,      ///< Game::LevelComplete
    HardLevelComplete = 4,  ///< declared; no operation enters it
    Pause = 5,              ///< declared; no operation enters it
};

/// The enumerator's name as spelled above ("MainMenu", "LevelComplete"), for logs.
[[nodiscard]] constexpr std::string_view GameStateName(GameStateEnum state) {
    switch (state) {
        case GameStateEnum::MainMenu:
            return "MainMenu";
        case GameStateEnum::Game:
            return "Game";
        case GameStateEnum::LevelFail:
            return "LevelFail";
        case GameStateEnum::LevelComplete:
            return "LevelComplete";
        case GameStateEnum::HardLevelComplete:
            return "HardLevelComplete";
        case GameStateEnum::Pause:
            return "Pause";
    }
    return "?";
}

}  // namespace Trellis::UI
