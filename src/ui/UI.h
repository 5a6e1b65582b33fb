#pragma once

#include "core/Singleton.h"

namespace Trellis::UI {

/// The UI root. Its screens and their pairing with game states come with the UI layer; the
/// start-up and the level flow already read its two flags, which stay false until then.
class UI : public Trellis::Singleton<UI> {
public:
    /// True when some screen is paired with the MainMenu state.
    [[nodiscard]] static bool HasMainMenu() { return _hasMainMenu; }
    static void SetHasMainMenu(bool value) { _hasMainMenu = value; }
    /// True when some screen is paired with the LevelComplete state.
    [[nodiscard]] static bool HasLevelCompleteUI() { return _hasLevelCompleteUI; }
    static void SetHasLevelCompleteUI(bool value) { _hasLevelCompleteUI = value; }

private:
    static inline bool _hasMainMenu = false;
    static inline bool _hasLevelCompleteUI = false;
};

}  // namespace Trellis::UI
