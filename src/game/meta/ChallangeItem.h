#pragma once

#include <vector>

#include "economy/IBalance.h"
#include "game/level/LevelTypes.h"
#include "platform/scene/Behaviour.h"

namespace Platform {
class Button;
class SceneObject;
class UIText;
}  // namespace Platform

namespace Brewline {

/// A card of the HUD's challenge list: locked until the player's level number reaches
/// unlockLevel, then bought once for levelPrice coins, then played; shows a completed view once
/// won. Hard and legendary card k both play challenge template k; a hard win is recorded in
/// completedHardLevels[k], a legendary win in completedLegendaryLevels[k].
///
/// A card whose template the level manager does not have (its list is shorter than the cards)
/// stays locked with "Coming soon" and cannot be bought.
class ChallangeItem final : public Platform::Behaviour, public Trellis::IBalance {
public:
    /// Shown on a card whose level is not in the game yet.
    static constexpr const char* kComingSoon = "Coming soon";

    // Designer-set.
    LevelTypes levelType = LevelTypes::Hard;
    /// The card's place in its list (0-based): the index into the list's arrays and the
    /// challenge template it plays. Below the arrays' size (100 hard, 50 legendary). Written
    /// by the content tool from the card's place among its siblings (OnValidate).
    int levelId = 0;
    /// Level number (1-based) from which the card can be bought.
    int unlockLevel = 1;
    /// Price in coins.
    int levelPrice = 0;
    /// Coins paid for winning the card's level.
    int rewardAmount = 0;
    /// The card's three views. Required.
    Platform::SceneObject* locked = nullptr;
    Platform::SceneObject* unlocked = nullptr;
    Platform::SceneObject* completed = nullptr;
    /// Required.
    Platform::Button* payButton = nullptr;
    Platform::Button* playButton = nullptr;
    /// Every label that shows the card's level name.
    std::vector<Platform::UIText*> levelText;
    /// Required.
    Platform::UIText* unlockText = nullptr;
    Platform::UIText* rewardText = nullptr;
    Platform::UIText* priceText = nullptr;

    // Set by code, from the persisted arrays; only ever set, never cleared.
    bool isPaid = false;
    bool isCompleted = false;

    /// Checks the fields (Trellis::UI::ScreenSetupError names the first unset) and binds the
    /// pay button to UnlockLevel.
    void Awake() override;
    /// Reads the flags, pops the card in after a random 0.1 to 0.3 s and lays it out.
    void OnEnable() override;
    void OnBalanceChanged(double balance) override;
    /// Designer tooling: levelId := the card's sibling index.
    void OnValidate() override;
    /// Throws Trellis::UI::ScreenSetupError naming the first required field that is unset.
    void RequireSetUp() const override;

    /// Lays the card out from its flags and the player's level; binds play once.
    void SetItem();
    /// Buys the card when the balance covers its price.
    void UnlockLevel();
    /// Builds the card's challenge level in place of the current one and closes the list.
    void LoadHardLevel();

    /// The level manager has the card's challenge template.
    [[nodiscard]] bool IsAvailable() const;

private:
    void ReadFlags();
    void ShowBought();
    void ShowTexts();

    bool _playBound = false;
};

}  // namespace Brewline
