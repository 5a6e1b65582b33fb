/*
 * Keeps one holder slot's lock and what the player sees of it. The first frame settles the lock
 * from the level index, except that a bonus slot stays locked until HelperController opens the
 * bonus row. Cup and row checks pass through to the controller found at start.
 */
#include "game/holders/CupHolder.h"

#include <string>

#include "game/holders/CupHolderController.h"
#include "levels/LevelManager.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldText.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenSystem.h"

namespace Brewline {
namespace {

// The bonus slot's picture starts far above the row and drops into place.
constexpr glm::vec3 kBaseSpriteStart{0.0f, 1000.0f, 0.0f};
constexpr float kBaseSpriteRestY = 0.5f;
constexpr float kBaseSpriteDropSeconds = 0.3f;

}  // namespace

void CupHolder::Start() {
    cupHolderController = Object().GetComponentInParent<CupHolderController>();
    CheckLockStatement();
}

void CupHolder::CheckLockStatement() {
    // With `_unlockLevel` 4 the slot opens from index 4 on, shown as "LVL 5"; below that,
    // `isLocked` keeps its set value.
    if (Trellis::LevelManager::LevelIndex >= _unlockLevel) {
        isLocked = false;
    }
    ShowLockAndLabel();
    // Must come last: it overrides the level test and hides the lock picture just shown.
    if (isBonus) {
        if (_lockSprite) {
            _lockSprite->SetActive(false);
        }
        isLocked = true;
    }
}

void CupHolder::ShowLockAndLabel() {
    if (_lockSprite) {
        _lockSprite->SetActive(isLocked);
    }
    if (_unlockLevelText) {
        // Players count levels from 1 while the unlock value is compared with the zero-based index.
        _unlockLevelText->SetText("LVL " + std::to_string(_unlockLevel + 1));
    }
}

void CupHolder::UnlockBonusRow() {
    if (!isBonus) {
        return;
    }
    if (_baseSprite) {
        Platform::Transform& base = _baseSprite->GetTransform();
        // Set before activation, so the picture waits out `appearDelay` far above the row.
        base.SetLocalPosition(kBaseSpriteStart);
        Platform::ParticleEffect* particle = appearParticle;
        Platform::Tweens().MoveLocalAxisTo(base, Platform::TweenAxis::Y, kBaseSpriteRestY,
                                           kBaseSpriteDropSeconds,
                                           {.ease = Platform::Ease::OutQuad,
                                            .delay = appearDelay,
                                            .onComplete = [particle = Platform::Ref(particle)] {
                                                if (particle) {
                                                    particle->Play();
                                                }
                                            }});
        _baseSprite->SetActive(true);
    }
    // Open at once, not after the drop, because ActivateBonusRow checks the row straight after its
    // loop.
    isLocked = false;
}

// Leaves `coffeeIsHere` alone; BoxController pulls a cup only when that is set too.
void CupHolder::CoffeeRecieved(Coffee* coffee) {
    currentCoffee = coffee;
}

void CupHolder::CheckCupHolderSlot() {
    if (cupHolderController) {
        cupHolderController->CheckCupHolderSlots();
    }
}

void CupHolder::OnValidate() {
    ShowLockAndLabel();
}

}  // namespace Brewline
