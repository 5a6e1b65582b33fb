#pragma once

#include <optional>

#include "game/solver/BoardModel.h"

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

/// What the HUD sells now: the boosters it shows (unlocked at this level, the bonus row not yet
/// opened), their prices and free uses, and the coins to pay with.
struct BoosterOffer {
    struct Item {
        bool offered = false;
        int price = 0;
        bool freeUseLeft = false;
    };
    Item bonusRow;
    Item rewind;
    Item picker;
    double balance = 0.0;

    /// Whether the player can buy all of `boosters`, one after the other: each kind offered, its
    /// free use first, the balance covering the rest.
    [[nodiscard]] bool Pays(const Solver::Boosters& boosters) const;
};

/// Buys boosters through the HUD's buttons, as the UI delivers a click, so that the HUD's locks,
/// prices and free uses apply as for a person.
///
/// As a last resort, once the holder row is full and its fail countdown runs, PressIfFailing
/// presses one booster it can pay for (or has the free use of): the bonus row (once a level),
/// else the picker (while a box at the station can take a cup), else the rewind of the last move.
class BoosterUse {
public:
    /// Presses one booster when the level whose root is `level` is about to fail; the one it
    /// pressed, if any. A scene without the HUD presses nothing.
    std::optional<Solver::MoveKind> PressIfFailing(const Platform::SceneObject& level);
    /// Presses the button of the booster `kind` names (not a tap) for the level whose root is
    /// `level`; false when the HUD does not sell it now.
    bool Press(Solver::MoveKind kind, const Platform::SceneObject& level);
    /// What the HUD sells now for the level whose root is `level`; nothing without the HUD.
    [[nodiscard]] static BoosterOffer Offer(const Platform::SceneObject& level);
    [[nodiscard]] const BoosterCount& Count() const { return _count; }

private:
    static bool PressIfAffordable(Platform::Button* button, int price, const char* freeKey,
                                  int& bought);

    BoosterCount _count;
};

}  // namespace Brewline::Sim
