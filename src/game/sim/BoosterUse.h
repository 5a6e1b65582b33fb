#pragma once

namespace Platform {
class Button;
class SceneObject;
}  // namespace Platform

namespace Brewline::Sim {

/// The boosters a player bought during a level.
struct BoosterCount {
    int rewinds = 0;
    int bonusRows = 0;
    int pickers = 0;

    [[nodiscard]] int Total() const { return rewinds + bonusRows + pickers; }
    BoosterCount& operator+=(const BoosterCount& other);
};

/// A player's last resort: once the holder row is full and its fail countdown runs, presses one
/// booster button of the HUD that it can pay for (or has the free use of): the bonus row (once a
/// level), else the picker (while a box at the station can take a cup), else the rewind of the
/// last move. The presses go to the buttons as the UI delivers a click, so the HUD's locks,
/// prices and free uses apply as for a person.
class BoosterUse {
public:
    /// Presses one booster when the level whose root is `level` is about to fail; true when it
    /// pressed one. A scene without the HUD presses nothing.
    bool PressIfFailing(const Platform::SceneObject& level);
    [[nodiscard]] const BoosterCount& Count() const { return _count; }

private:
    static void Press(Platform::Button& button);

    BoosterCount _count;
};

}  // namespace Brewline::Sim
