#pragma once

#include "platform/scene/Behaviour.h"

namespace Platform {
class ParticleEffect;
class SceneObject;
class WorldText;
}  // namespace Platform

namespace Brewline {

class Coffee;
class CupHolderController;

/// One slot of the holder row, where a tapped cup waits until the box at the station asks for its
/// kind. The cups write `currentCoffee` (reserved at the tap, released when the cup leaves or is
/// rewound) and `coffeeIsHere` (arrival) directly; the box line reads them in its slot scan.
class CupHolder final : public Platform::Behaviour {
public:
    /// The cup that reserved the slot at its tap; null while the slot is free.
    Coffee* currentCoffee = nullptr;
    /// That cup has arrived at the slot.
    bool coffeeIsHere = false;
    /// Designer-set starting value; a locked slot is never handed out.
    bool isLocked = false;
    /// The slot unlocks when LevelManager::LevelIndex (zero-based) is at least this value.
    int _unlockLevel = 0;
    Platform::SceneObject* _lockSprite = nullptr;
    /// Shows "LVL " followed by the level number the slot opens at, `_unlockLevel` + 1.
    Platform::WorldText* _unlockLevelText = nullptr;
    /// The slot belongs to the bonus row: locked, with no lock picture, until UnlockBonusRow.
    bool isBonus = false;
    /// The slot's base picture; a bonus slot's is shown when the row opens.
    Platform::SceneObject* _baseSprite = nullptr;
    /// Seconds before this slot's picture arrives when the bonus row opens.
    float appearDelay = 0.0f;
    Platform::ParticleEffect* appearParticle = nullptr;
    /// The nearest on the slot or its ancestors, found on the first frame.
    CupHolderController* cupHolderController = nullptr;

    /// Applies the unlock level and the bonus lock.
    void CheckLockStatement();
    /// Opens a bonus slot at once; its picture drops in after `appearDelay`. Other slots ignore it.
    void UnlockBonusRow();
    void CoffeeRecieved(Coffee* coffee);
    /// Re-runs the row's full check.
    void CheckCupHolderSlot();

    void Start() override;
    void OnValidate() override;

private:
    void ShowLockAndLabel();
};

}  // namespace Brewline
