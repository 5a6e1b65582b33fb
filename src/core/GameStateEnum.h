#pragma once

#include <cstdint>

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

}  // namespace Trellis::UI
