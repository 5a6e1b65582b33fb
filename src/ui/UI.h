#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameStateEnum.h"
#include "core/IInit.h"
#include "core/Singleton.h"
#include "platform/base/Event.h"

namespace Trellis {
class Level;
}

namespace Trellis::UI {

class GameUI;
class SubUI;

/// A screen of the UI root cannot be paired with a game state: its object's name is none of
/// the four screen names, it is named like an earlier screen, or the slot is empty.
class ScreenSetupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The UI root: the one controller of the full-screen screens. At Init it pairs each screen
/// with a game state by the name of the screen's scene object ("MainMenuUI", "GameUI",
/// "LevelCompleteUI", "LevelFailUI"); afterwards every change of the game state shows the new
/// state's screen, then hides all the others. A state with no screen (HardLevelComplete, Pause,
/// or one this scene lacks) changes nothing. Its two flags tell start-up and the level flow
/// whether the scene has a main menu and a level-complete screen.
class UI : public Trellis::Singleton<UI>, public IInit {
public:
    /// Designer-set: the screens, in the order in which they are hidden.
    std::vector<SubUI*> _subUIs;
    /// Designer-set: the in-game HUD, through which other screens reach it.
    GameUI* gameUI = nullptr;

    /// True when some screen is paired with the MainMenu state. Set by Init.
    [[nodiscard]] static bool HasMainMenu() { return _hasMainMenu; }
    static void SetHasMainMenu(bool value) { _hasMainMenu = value; }
    /// True when some screen is paired with the LevelComplete state. Set by Init.
    [[nodiscard]] static bool HasLevelCompleteUI() { return _hasLevelCompleteUI; }
    static void SetHasLevelCompleteUI(bool value) { _hasLevelCompleteUI = value; }

    /// Pairs the screens with their states, sets both flags, and starts listening to the level
    /// manager's OnLevelBuild and to Game::OnStateChanged. A screen that cannot be paired
    /// throws ScreenSetupError naming it; the pairs made before it stay, but the flags stay
    /// false and nothing is listened to, so state changes show and hide nothing.
    void Init() override;
    /// Throws ScreenSetupError as Init does when a screen cannot be paired.
    void RequireSetUp() const override;

    /// Handler of the level manager's OnLevelBuild: stops listening to it, nothing else.
    void OnLevelBuild(Level& level);
    /// Shows the screen of `obj` (if this scene has one), then hides every other screen of
    /// _subUIs in array order, those already hidden included.
    void Game_OnStateChanged(GameStateEnum obj);

    /// The screen paired with `state`, or null.
    [[nodiscard]] SubUI* ScreenFor(GameStateEnum state) const;

private:
    void Pair(std::map<GameStateEnum, SubUI*>& pairs, SubUI* screen, std::size_t slot) const;

    std::map<GameStateEnum, SubUI*> _subUIPairs;
    Platform::EventToken _levelBuildToken;

    static inline bool _hasMainMenu = false;
    static inline bool _hasLevelCompleteUI = false;
};

}  // namespace Trellis::UI
