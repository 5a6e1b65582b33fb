/*
 * Runs the in-game HUD: it wires the buttons, refreshes labels and visibility on each level
 * change, sells boosters and switches the challenge tabs. The three boosters share one path, in
 * which a click builds a Booster description and Buy checks payment, runs the effect and then
 * charges, unless the booster charges for itself. Whether a free use remains is kept in the
 * preferences, which both the labels and the payment read. Most scene references are tested before
 * use, so a HUD lacking some of them still works.
 */
#include "ui/GameUI.h"

#include <cstdint>
#include <functional>
#include <string>

#include "core/Game.h"
#include "economy/CurrencyManager.h"
#include "game/boosters/HelperController.h"
#include "game/meta/CoffeeCollectionManager.h"
#include "levels/LevelManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "services/HapticManager.h"
#include "ui/NotEnoughCoins.h"

namespace Trellis::UI {
namespace {

using Brewline::HelperController;
using Platform::Prefs;

constexpr glm::vec4 kSelectedTabColor{1.0f, 200.0f / 255.0f, 45.0f / 255.0f, 1.0f};
constexpr glm::vec4 kTabColor{1.0f};
// Relative to the resting scale of 1.0 that ShowTab gives the other label.
constexpr float kSelectedTabScale = 1.15f;
constexpr float kSelectedTabSeconds = 0.35f;
constexpr float kTabSeconds = 0.15f;
constexpr float kBackgroundFadeSeconds = 0.25f;

// Accepts null so that callers can pass optional references, including the result of ObjectOf,
// without testing them first.
void Show(Platform::SceneObject* object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

Platform::SceneObject* ObjectOf(Platform::Button* button) {
    return button ? &button->Object() : nullptr;
}

void SetText(Platform::UIText* label, std::string text) {
    if (label) {
        label->SetText(std::move(text));
    }
}

void OnClick(Platform::Button* button, GameUI* hud, void (GameUI::*handler)()) {
    if (button) {
        button->OnClick.Subscribe(hud, handler);
    }
}

// Charge stores 1 under the key when the free use is taken; until then the value 0 means it is
// still available.
bool FreeUseLeft(const char* key) {
    return Prefs::GetInt(key) == 0;
}

// A level gate in the player's numbers: reached when the level shown is at least `level`.
bool Reached(int level) {
    // LevelIndex counts from 0 while gates count from 1, so a gate of 5 opens at index 4, the
    // level shown as 5.
    return LevelManager::LevelIndex >= level - 1;
}

std::string CoinAmount(int price) {
    return std::to_string(price) + "<sprite=0>";
}

// Does nothing when no collection manager exists, since TryInstance then gives null.
void OpenCoffeeCollection() {
    if (auto* collection = Brewline::CoffeeCollectionManager::TryInstance()) {
        collection->OpenCoffeeCollection();
    }
}

}  // namespace

// The braces fill Booster by position, so the three builders must list their values in the same
// order. The description is built anew at each call and so carries the current price and
// references.
GameUI::Booster GameUI::RewindBooster() const {
    return {unlockRewindLevel, rewind,          rewindLock,
            rewindPrice,       rewindPriceText, HelperController::kFreeRewindKey};
}

GameUI::Booster GameUI::BonusRowBooster() const {
    return {unlockBonusRowLevel, bonusRow,          bonusRowLock,
            bonusRowPrice,       bonusRowPriceText, HelperController::kFreeBonusRowKey};
}

GameUI::Booster GameUI::PickerBooster() const {
    return {unlockPickerLevel, picker,          pickerLock,
            pickerPrice,       pickerPriceText, HelperController::kFreePickerKey};
}

void GameUI::Start() {
    OnClick(rewind, this, &GameUI::ActivateRewind);
    OnClick(bonusRow, this, &GameUI::ActivateBonusRow);
    OnClick(picker, this, &GameUI::ActivatePicker);
    // Called directly once, because the subscription below only reports later changes and the
    // first level would otherwise keep the designer's labels.
    SetButtonsOnLevelChange();
    _levelChange = Core::Game::OnLevelChange.Subscribe(this, &GameUI::SetButtonsOnLevelChange);
    if (coffeeCollectionButton) {
        coffeeCollectionButton->OnClick.Subscribe(&OpenCoffeeCollection);
    }
    OnClick(challengeButton, this, &GameUI::OpenChallengeUI);
    OnClick(closeChallengeButton, this, &GameUI::CloseChallengeUI);
    OnClick(goToChallengeButton, this, &GameUI::CloseChallengeAnnouncement);
    OnClick(hardLevels, this, &GameUI::SelectHardTab);
    OnClick(legendaryLevels, this, &GameUI::SelectLegendaryTab);
    if (restartLevel) {
        restartLevel->OnClick.Subscribe(&Core::Game::Restart);
    }
}

void GameUI::OnDestroy() {
    // The event belongs to the game, not to this object, so a subscription left behind would call
    // into a destroyed HUD.
    Core::Game::OnLevelChange.Unsubscribe(_levelChange);
}

void GameUI::Update() {
    // In other states the button keeps its last setting. During play, a missing controller
    // disables it just as an empty counter does.
    if (rewind && Core::Game::CurrentState() == GameStateEnum::Game) {
        rewind->SetEnabled(helperController && helperController->rewindCounter > 0);
    }
}

void GameUI::SetButtonsOnLevelChange() {
    for (const Booster& booster : {RewindBooster(), BonusRowBooster(), PickerBooster()}) {
        UnlockIfReached(booster);
    }
    // Undoes the disabling in ActivateBonusRow, which lasts until the level changes.
    if (bonusRow) {
        bonusRow->SetInteractable(true);
    }
    const LevelManager& levels = LevelManager::Instance();
    // Both indices count from 0 and are shown plus 1. The ordinary index is widened to 64 bits
    // before the addition, so the largest int cannot overflow.
    SetText(levelText, levels.isHardLevel
                           ? "HARD " + std::to_string(levels.hardLevelIndex + 1)
                           : "关卡 " + std::to_string(std::int64_t{LevelManager::LevelIndex} + 1));
    for (const Booster& booster : {RewindBooster(), BonusRowBooster(), PickerBooster()}) {
        ShowPrice(booster);
    }
    Show(helperButtons, Reached(kBoostersFromLevel));
    Show(ObjectOf(coffeeCollectionButton), Reached(kCollectionFromLevel));
    Show(ObjectOf(challengeButton), Reached(kChallengesFromLevel));
    // Tests for exactly the gate level, not for at least it, so a player already past it gets no
    // announcement. The key is set when the announcement is shown, not when it is closed, so
    // replaying the level does not show it again.
    if (LevelManager::LevelIndex == kChallengesFromLevel - 1 &&
        Prefs::GetInt(kChallengeAnnouncementKey) == 0) {
        Show(challengeAnnouncement, true);
        Prefs::SetInt(kChallengeAnnouncementKey, 1);
    }
}

// Unlocking only ever shows: a booster once unlocked stays so, and one not reached keeps the
// designer's initial look.
void GameUI::UnlockIfReached(const Booster& booster) {
    if (!Reached(booster.unlockLevel)) {
        return;
    }
    Show(ObjectOf(booster.button), true);
    Show(booster.lock, false);
}

void GameUI::ShowPrice(const Booster& booster) {
    SetText(booster.priceText, FreeUseLeft(booster.freeKey) ? "FREE" : CoinAmount(booster.price));
}

// The free use is granted whatever the balance.
bool GameUI::IsAffordable(int price, const char* freeKey) {
    return CurrencyManager::Instance().HasEnoughBalance(price) || FreeUseLeft(freeKey);
}

// More than a query: a refusal also pings the coin warning, so call it only in answer to a
// purchase attempt.
bool GameUI::CanPay(const Booster& booster) const {
    if (IsAffordable(booster.price, booster.freeKey)) {
        return true;
    }
    if (notEnoughCoins) {
        notEnoughCoins->Ping();
    }
    return false;
}

void GameUI::Charge(const Booster& booster) {
    // The free use goes first, even when the balance would cover the price; once the key is 1,
    // later purchases spend coins.
    if (FreeUseLeft(booster.freeKey)) {
        Prefs::SetInt(booster.freeKey, 1);
    } else {
        CurrencyManager::Instance().Spend(booster.price);
    }
}

// A refused purchase returns before anything changes. Otherwise the effect runs ahead of the
// charge, and both happen within the same call.
void GameUI::Buy(const Booster& booster, const std::function<void()>& act, Payment payment) {
    if (!CanPay(booster)) {
        return;
    }
    act();
    // This purchase uses up any free use, so "FREE" gives way to the price now rather than at the
    // next level change.
    SetText(booster.priceText, CoinAmount(booster.price));
    HapticManager::Instance().Play(HapticType::Medium);
    // With Payment::ByTheBooster the effect takes the payment itself, and charging here as well
    // would take it twice.
    if (payment == Payment::Here) {
        Charge(booster);
    }
}

void GameUI::ActivateRewind() {
    Buy(
        RewindBooster(),
        [this] {
            if (helperController) {
                helperController->ActivateRewind();
            }
        },
        Payment::Here);
}

void GameUI::ActivateBonusRow() {
    Buy(
        BonusRowBooster(),
        [this] {
            if (helperController) {
                helperController->ActivateBonusRow();
            }
            // Blocks a second bonus row on the same level; SetButtonsOnLevelChange makes the
            // button clickable again.
            if (bonusRow) {
                bonusRow->SetInteractable(false);
            }
        },
        Payment::Here);
}

// The controller charges, and only when the picker can act; the label shows the price at once.
void GameUI::ActivatePicker() {
    Buy(
        PickerBooster(),
        [this] {
            if (helperController) {
                helperController->ActivatePicker(pickerPrice);
            }
        },
        Payment::ByTheBooster);
}

void GameUI::OpenChallengeUI() {
    Show(challengeUI, true);
}

void GameUI::CloseChallengeUI() {
    Show(challengeUI, false);
}

void GameUI::CloseChallengeAnnouncement() {
    Show(challengeAnnouncement, false);
    // Dismissing the announcement leads straight on to the challenge screen.
    OpenChallengeUI();
}

void GameUI::SelectHardTab() {
    ShowTab(false);
}

void GameUI::SelectLegendaryTab() {
    ShowTab(true);
}

// Serves both tabs by swapping which label counts as selected. Colours change at once while scales
// are tweened, and each label is handled separately, so one may be unset.
void GameUI::ShowTab(bool legendary) {
    Platform::UIText* selected = legendary ? legendaryLevelText : hardLevelText;
    Platform::UIText* other = legendary ? hardLevelText : legendaryLevelText;
    if (selected) {
        selected->SetColor(kSelectedTabColor);
        Platform::Tweens().ScaleTo(selected->GetTransform(), kSelectedTabScale, kSelectedTabSeconds,
                                   {.ease = Platform::Ease::OutBack});
    }
    if (other) {
        other->SetColor(kTabColor);
        Platform::Tweens().ScaleTo(other->GetTransform(), 1.0f, kTabSeconds);
    }
    if (legendaryBackground) {
        // Only the alpha differs between the tabs: the picture fades in for the legendary tab and
        // out for the hard one, and its object stays active throughout.
        Platform::Tweens().ColorTo(*legendaryBackground,
                                   glm::vec4(1.0f, 1.0f, 1.0f, legendary ? 1.0f : 0.0f),
                                   kBackgroundFadeSeconds);
    }
    Show(legendary ? hardTab : legendaryTab, false);
    Show(legendary ? legendaryTab : hardTab, true);
    HapticManager::Instance().Play(HapticType::Medium);
}

}  // namespace Trellis::UI
