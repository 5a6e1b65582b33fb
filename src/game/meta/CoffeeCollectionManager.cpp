/*
 * Runs a gallery that shows one coffee model at a time. The button handlers check the ends of the
 * list, Browse swaps the visible model, and SetSelectedCoffee then redraws the texts and buttons
 * from the selected index. What is revealed depends on the player's level, while the income line
 * depends on the separate count of announced kinds. Opening also stops game time and hides the
 * HUD, so each opening needs a close to undo both.
 */
#include "game/meta/CoffeeCollectionManager.h"

#include <cstddef>

#include "levels/LevelManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIText.h"
#include "services/HapticManager.h"
#include "ui/LevelEndLook.h"
#include "ui/UI.h"

namespace Brewline {
namespace {

// Percentage points per counted kind: a CoffeeIndex of 3 gives "%30".
constexpr std::int64_t kIncomePercentPerKind = 10;

}  // namespace

void CoffeeCollectionManager::RequireSetUp() const {
    using Trellis::UI::RequireField;
    RequireField(*this, coffeeCollection != nullptr, "coffeeCollection");
    RequireField(*this, gameUI != nullptr, "gameUI");
    RequireField(*this, _coffeeNames != nullptr, "_coffeeNames");
    RequireField(*this, _totalIncomeText != nullptr, "_totalIncomeText");
    RequireField(*this, _unlockLevelText != nullptr, "_unlockLevelText");
    RequireField(*this, nextButton != nullptr, "nextButton");
    RequireField(*this, previousButton != nullptr, "previousButton");
    RequireField(*this, closeButton != nullptr, "closeButton");
    CheckModels();
}

// The check comes first, so a badly set up gallery throws before the base class's Awake runs.
void CoffeeCollectionManager::Awake() {
    RequireSetUp();
    Singleton::Awake();
}

// Establishes what browsing relies on: one index is valid in both lists, and each model has
// children 0 and 1. SetSelectedCoffee uses them without checking again.
void CoffeeCollectionManager::CheckModels() const {
    const std::string where = "CoffeeCollectionManager on \"" + Object().Path() + "\"";
    if (coffeeModels.empty() || _unlockLevels.size() != coffeeModels.size()) {
        throw Trellis::UI::ScreenSetupError(
            where + " has " + std::to_string(coffeeModels.size()) + " coffeeModels and " +
            std::to_string(_unlockLevels.size()) +
            " _unlockLevels; it needs at least one model and one unlock level per model");
    }
    for (std::size_t k = 0; k < coffeeModels.size(); ++k) {
        // The null test must stay on the left, because it keeps ChildCount from being called on a
        // missing model.
        if (coffeeModels[k] == nullptr || coffeeModels[k]->ChildCount() < 2) {
            throw Trellis::UI::ScreenSetupError(
                where + ": coffeeModels[" + std::to_string(k) +
                "] needs a revealed model (child 0) and a silhouette (child 1)");
        }
    }
}

void CoffeeCollectionManager::Start() {
    nextButton->OnClick.Subscribe(this, &CoffeeCollectionManager::NextCoffee);
    previousButton->OnClick.Subscribe(this, &CoffeeCollectionManager::PreviousCoffee);
    closeButton->OnClick.Subscribe(this, &CoffeeCollectionManager::CloseCoffeeCollection);
    SetIncomeLine();
    // The selection starts at 0, and there is nothing before the first kind.
    previousButton->Object().SetActive(false);
}

// The product is computed in 64 bits, so a large index cannot overflow int.
std::string CoffeeCollectionManager::IncomeLine() {
    return "Total Bonus Income: %" +
           std::to_string(std::int64_t{Trellis::LevelManager::CoffeeIndex} * kIncomePercentPerKind);
}

void CoffeeCollectionManager::SetIncomeLine() {
    _totalIncomeText->SetText(IncomeLine());
}

void CoffeeCollectionManager::OpenCoffeeCollection() {
    Platform::Time::SetTimeScale(0.0f);
    coffeeCollection->SetActive(true);
    gameUI->SetActive(false);
    // Refreshed on every opening, because NewCoffeeController raises CoffeeIndex while the gallery
    // is closed.
    SetIncomeLine();
}

void CoffeeCollectionManager::CloseCoffeeCollection() {
    // Sets the scale to 1 outright; a different scale from before the opening is not restored.
    Platform::Time::SetTimeScale(1.0f);
    coffeeCollection->SetActive(false);
    gameUI->SetActive(true);
}

// The null test makes an unset screen count as closed.
bool CoffeeCollectionManager::IsOpen() const {
    return coffeeCollection != nullptr && coffeeCollection->ActiveSelf();
}

void CoffeeCollectionManager::NextCoffee() {
    // The size is cast to int before subtracting, to compare signed values. With 5 models, index 4
    // is the last and stays put.
    if (currentSelectedCoffee >= static_cast<int>(coffeeModels.size()) - 1) {
        return;
    }
    Browse(1);
}

void CoffeeCollectionManager::PreviousCoffee() {
    if (currentSelectedCoffee <= 0) {
        return;
    }
    Browse(-1);
}

// Does no range check: the callers make sure that the index plus step stays inside coffeeModels.
// The old model is hidden before the index moves, since afterwards its place is no longer known.
void CoffeeCollectionManager::Browse(int step) {
    coffeeModels[static_cast<std::size_t>(currentSelectedCoffee)]->SetActive(false);
    currentSelectedCoffee += step;
    Platform::SceneObject& shown = *coffeeModels[static_cast<std::size_t>(currentSelectedCoffee)];
    shown.SetActive(true);
    // Unscaled: the gallery is open, so game time stands still.
    Platform::Tweens().PunchScale(shown.GetTransform(), glm::vec3(kBrowsePunch), 0.15f, 1, 1.0f,
                                  {.unscaledTime = true});
    SetSelectedCoffee();
    // Vibration is optional; browsing works the same without a haptics manager.
    if (auto* haptics = Trellis::HapticManager::TryInstance()) {
        haptics->Play(Trellis::HapticType::Medium);
    }
}

void CoffeeCollectionManager::SetSelectedCoffee() {
    const auto k = static_cast<std::size_t>(currentSelectedCoffee);
    Platform::SceneObject& model = *coffeeModels[k];
    const std::int32_t unlockLevel = _unlockLevels[k];
    // LevelIndex is 0-based, hence the + 1: with an unlock level of 8, index 6 shows the
    // silhouette and index 7 the revealed model.
    const bool revealed = std::int64_t{Trellis::LevelManager::LevelIndex} + 1 >= unlockLevel;
    model.Child(0).SetActive(revealed);
    model.Child(1).SetActive(!revealed);
    // The scene object's name is the text the player reads, so renaming a model changes the
    // gallery.
    _coffeeNames->SetText(revealed ? model.Name() : "???");
    _unlockLevelText->SetText(revealed ? "" : "Unlocks at level " + std::to_string(unlockLevel));
    previousButton->Object().SetActive(k != 0);
    // Written as k + 1 rather than size - 1 to stay clear of unsigned wrap-around. With 5 models
    // the button disappears at k = 4.
    nextButton->Object().SetActive(k + 1 != coffeeModels.size());
}

}  // namespace Brewline
