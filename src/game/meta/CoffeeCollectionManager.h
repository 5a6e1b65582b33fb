#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "ui/IClosable.h"

namespace Platform {
class Button;
class SceneObject;
class UIText;
}  // namespace Platform

namespace Brewline {

class NewCoffeeController;

/// The coffee collection: a gallery of every coffee kind, opened from the HUD's collection
/// button. Kind k is shown revealed with its name once the player's level number reaches
/// _unlockLevels[k], and as a dark silhouette with "???" and its unlock level before that.
///
/// While the gallery is open the time scale is 0, so everything that waits on game time holds
/// (boxes, countdowns, delayed calls); the browse punch runs on real time. The HUD is hidden
/// directly, outside the UI root's state handling: the game state stays Game.
class CoffeeCollectionManager final : public Trellis::Singleton<CoffeeCollectionManager>,
                                      public Trellis::UI::IClosable {
public:
    /// Punch of the model that browsing brings up, per axis of its local scale.
    static constexpr float kBrowsePunch = 0.075f;

    // Designer-set.
    /// The new-kind pop-up (may be null: nothing is announced).
    NewCoffeeController* newCoffeeController = nullptr;
    /// The gallery screen, inactive while closed. Required.
    Platform::SceneObject* coffeeCollection = nullptr;
    /// The HUD's scene object, hidden while the gallery is open. Required.
    Platform::SceneObject* gameUI = nullptr;
    /// Name of the shown kind. Required.
    Platform::UIText* _coffeeNames = nullptr;
    /// "Total Bonus Income: %N". Required.
    Platform::UIText* _totalIncomeText = nullptr;
    /// Unlock hint of the shown kind. Required.
    Platform::UIText* _unlockLevelText = nullptr;
    /// Per kind, the level number (1-based) from which it is revealed; as long as coffeeModels.
    std::vector<std::int32_t> _unlockLevels;
    /// One model per kind in gallery order, each named as the kind is shown and holding child 0
    /// (the revealed model) and child 1 (the silhouette). At least one.
    std::vector<Platform::SceneObject*> coffeeModels;
    /// Browse forward and back. Required.
    Platform::Button* nextButton = nullptr;
    Platform::Button* previousButton = nullptr;
    /// The gallery's close control, bound to CloseCoffeeCollection. Required.
    Platform::Button* closeButton = nullptr;

    // Set by code.
    /// Index of the shown kind; survives closing and reopening.
    int currentSelectedCoffee = 0;

    /// Checks the fields: throws Trellis::UI::ScreenSetupError naming the first that is unset or
    /// does not fit (a model without its two children, unlock levels of another length).
    void Awake() override;
    /// Throws Trellis::UI::ScreenSetupError as Awake does.
    void RequireSetUp() const override;
    /// Binds the browse and close buttons, writes the income line and hides the previous button.
    void Start() override;

    /// Stops game time, shows the gallery, hides the HUD and refreshes the income line.
    void OpenCoffeeCollection();
    /// Restores time scale 1, hides the gallery and shows the HUD.
    void CloseCoffeeCollection();
    /// The gallery is shown; Escape closes it as its close control does.
    [[nodiscard]] bool IsOpen() const override;
    void Close() override { CloseCoffeeCollection(); }
    /// One kind forward; nothing at the last.
    void NextCoffee();
    /// One kind back; nothing at the first.
    void PreviousCoffee();
    /// Shows the selected kind revealed or hidden, with its texts and the browse buttons.
    void SetSelectedCoffee();

    /// "Total Bonus Income: %" followed by CoffeeIndex × 10.
    [[nodiscard]] static std::string IncomeLine();

private:
    void SetIncomeLine();
    void Browse(int step);
    void CheckModels() const;
};

}  // namespace Brewline
