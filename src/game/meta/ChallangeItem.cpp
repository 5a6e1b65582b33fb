/*
 * Drives one challenge card from the player's level, the persisted bought and won marks, and the
 * coin balance. Enabling the card copies the marks into its flags and then lays it out; buying
 * writes a mark, takes the coins and lays it out again. Playing hands the card's index and reward
 * to the level manager and restarts the level. The setup check in Awake has to pass first, since
 * the layout uses the required fields without checking them.
 */
#include "game/meta/ChallangeItem.h"

#include <cstdint>
#include <string>

#include "economy/CurrencyManager.h"
#include "levels/LevelManager.h"
#include "platform/base/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIText.h"
#include "ui/GameUI.h"
#include "ui/LevelEndLook.h"
#include "ui/UI.h"

namespace Brewline {
namespace {

using Trellis::LevelManager;

// The tag follows the number without a space: 250 gives "250<sprite=0>".
std::string CoinAmount(int amount) {
    return std::to_string(amount) + "<sprite=0>";
}

}  // namespace

// levelText is left out on purpose: ShowTexts copes with an empty list and skips null labels.
void ChallangeItem::RequireSetUp() const {
    using Trellis::UI::RequireField;
    RequireField(*this, locked != nullptr, "locked");
    RequireField(*this, unlocked != nullptr, "unlocked");
    RequireField(*this, completed != nullptr, "completed");
    RequireField(*this, payButton != nullptr, "payButton");
    RequireField(*this, playButton != nullptr, "playButton");
    RequireField(*this, unlockText != nullptr, "unlockText");
    RequireField(*this, rewardText != nullptr, "rewardText");
    RequireField(*this, priceText != nullptr, "priceText");
}

void ChallangeItem::Awake() {
    RequireSetUp();
    payButton->OnClick.Subscribe(this, &ChallangeItem::UnlockLevel);
}

// The flags must be read before SetItem, which chooses the view from them. The scale drops to zero
// at once, so the card does not show at full size during the random delay.
void ChallangeItem::OnEnable() {
    ReadFlags();
    Platform::Transform& card = GetTransform();
    card.SetLocalScale(glm::vec3(0.0f));
    Platform::Tweens().ScaleTo(
        card, 1.0f, 0.4f,
        {.ease = Platform::Ease::OutBack, .delay = Platform::Random::Range(0.1f, 0.3f)});
    SetItem();
}

void ChallangeItem::OnValidate() {
    levelId = Object().SiblingIndex();
}

// Normal cards have no marks to read. A flag is only raised here, so a card bought in this session
// stays bought whatever the arrays say.
void ChallangeItem::ReadFlags() {
    if (levelType == LevelTypes::Normal) {
        return;
    }
    const bool legendary = levelType == LevelTypes::Legendary;
    if (LevelManager::IsMarked(
            legendary ? LevelManager::unlockedLegendaryLevels : LevelManager::unlockedHardLevels,
            levelId)) {
        isPaid = true;
    }
    if (LevelManager::IsMarked(
            legendary ? LevelManager::completedLegendaryLevels : LevelManager::completedHardLevels,
            levelId)) {
        isCompleted = true;
    }
}

// Both card types are measured against the same template list: with 12 templates, levelId 11
// passes and 12 fails. Without a level manager no card is available.
bool ChallangeItem::IsAvailable() const {
    const LevelManager* levels = LevelManager::TryInstance();
    return levels && levelId >= 0 && static_cast<std::size_t>(levelId) < levels->HardLevelCount();
}

void ChallangeItem::SetItem() {
    if (!IsAvailable()) {
        unlockText->SetText(kComingSoon);
    } else if (LevelManager::LevelIndex < unlockLevel - 1) {
        unlockText->SetText("Unlocks at Level " + std::to_string(unlockLevel));
    } else {
        locked->SetActive(false);
        unlocked->SetActive(true);
    }
    if (isPaid && !isCompleted) {
        ShowBought();
    }
    if (isCompleted) {
        unlocked->SetActive(false);
        completed->SetActive(true);
    }
    ShowTexts();
    // SetItem runs on every enable and again after a purchase; without this guard one click would
    // start the level several times.
    if (!_playBound) {
        playButton->OnClick.Subscribe(this, &ChallangeItem::LoadHardLevel);
        _playBound = true;
    }
}

// Play is scaled to zero before it is activated, so it grows from nothing.
void ChallangeItem::ShowBought() {
    locked->SetActive(false);
    unlocked->SetActive(true);
    completed->SetActive(false);
    payButton->Object().SetActive(false);
    Platform::Transform& play = playButton->GetTransform();
    play.SetLocalScale(glm::vec3(0.0f));
    playButton->Object().SetActive(true);
    Platform::Tweens().ScaleTo(play, 1.0f, 0.2f, {.ease = Platform::Ease::OutBack});
}

void ChallangeItem::ShowTexts() {
    // Widened before adding 1, so the largest int cannot overflow. levelId 4 shows as 5.
    const std::string name = "关卡 " + std::to_string(std::int64_t{levelId} + 1);
    for (Platform::UIText* label : levelText) {
        if (label) {
            label->SetText(name);
        }
    }
    rewardText->SetText(CoinAmount(rewardAmount));
    priceText->SetText(CoinAmount(levelPrice));
}

// Asks the currency manager instead of using the argument, so the button follows the same test as
// UnlockLevel.
void ChallangeItem::OnBalanceChanged(double /*balance*/) {
    if (payButton) {
        payButton->SetInteractable(
            Trellis::CurrencyManager::Instance().HasEnoughBalance(levelPrice));
    }
}

void ChallangeItem::UnlockLevel() {
    Trellis::CurrencyManager& currency = Trellis::CurrencyManager::Instance();
    // A card without its level cannot be bought: its play button would have nothing to build.
    if (!currency.HasEnoughBalance(levelPrice) || !IsAvailable()) {
        return;
    }
    // Set before SetItem below, which swaps the pay button for the play button only when this flag
    // is up.
    isPaid = true;
    if (levelType == LevelTypes::Hard) {
        LevelManager::Mark(LevelManager::unlockedHardLevels, levelId);
    } else if (levelType == LevelTypes::Legendary) {
        LevelManager::Mark(LevelManager::unlockedLegendaryLevels, levelId);
    }
    currency.Spend(levelPrice);
    SetItem();
}

void ChallangeItem::LoadHardLevel() {
    LevelManager& levels = LevelManager::Instance();
    // The challenge fields are filled in before RestartLevel, so they already describe this card
    // when the restart runs.
    levels.isHardLevel = true;
    levels.isLegendaryLevel = levelType == LevelTypes::Legendary;
    levels.hardLevelIndex = levelId;
    levels.hardLevelReward = rewardAmount;
    levels.RestartLevel();
    Trellis::UI::GameUI* hud = Trellis::UI::UI::Instance().gameUI;
    if (hud) {
        hud->CloseChallengeUI();
        if (hud->levelText) {
            hud->levelText->SetText("HARD " + std::to_string(std::int64_t{levelId} + 1));
        }
    }
}

}  // namespace Brewline
