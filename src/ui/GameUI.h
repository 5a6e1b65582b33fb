#pragma once

#include <functional>
#include <string>

#include "platform/base/Event.h"
#include "platform/base/Ref.h"
#include "ui/SubUI.h"

namespace Platform {
class Button;
class SceneObject;
class UIImage;
class UIText;
}  // namespace Platform

namespace Brewline {
class HelperController;
}  // namespace Brewline

namespace Trellis::UI {

class NotEnoughCoins;

/// The in-game HUD, shown in the Game state: the level label, the restart button, the three
/// booster buttons (rewind, bonus row, picker) with their prices and level locks, the coffee
/// collection button, and the way to the challenge levels (a button, a one-time announcement, the
/// challenge list with its hard and legendary tabs).
///
/// As the player advances it shows the boosters from level 3, the collection from level 5 and the
/// challenges from level 10 (announced once, at level 10); each booster unlocks at its own level.
/// It sells the boosters for coins, the first use of each free (a preferences key per booster,
/// see HelperController), and answers a purchase the balance cannot cover with the
/// not-enough-coins prompt. Levels are numbered as the player sees them (LevelIndex + 1).
///
/// Every designer-set field may be unset; that part of the HUD then does nothing. It wires itself
/// on its first active frame (a scene with a main menu: the first entry into Game) and refreshes
/// on every Game::OnLevelChange.
class GameUI : public SubUI {
public:
    /// Key of the preferences store: 1 once the challenge announcement has been shown.
    static constexpr const char* kChallengeAnnouncementKey = "ChallengeAnnouncement";
    /// Level numbers (1-based) from which each group shows.
    static constexpr int kBoostersFromLevel = 3;
    static constexpr int kCollectionFromLevel = 5;
    static constexpr int kChallengesFromLevel = 10;

    /// The booster controller of the level being played; it sets itself here on its first frame.
    /// Null (or gone) between levels: the boosters then do nothing but take their charge.
    Platform::Ref<Brewline::HelperController> helperController;

    // Designer-set -----------------------------------------------------------------------------
    /// The group of the three booster buttons.
    Platform::SceneObject* helperButtons = nullptr;
    /// Per booster: the level number (1-based) from which it is unlocked, its button, the lock
    /// shown over its place until then, its price in coins and the label showing it.
    int unlockRewindLevel = 0;
    Platform::Button* rewind = nullptr;
    Platform::SceneObject* rewindLock = nullptr;
    int rewindPrice = 0;
    Platform::UIText* rewindPriceText = nullptr;
    int unlockBonusRowLevel = 0;
    Platform::Button* bonusRow = nullptr;
    Platform::SceneObject* bonusRowLock = nullptr;
    int bonusRowPrice = 0;
    Platform::UIText* bonusRowPriceText = nullptr;
    int unlockPickerLevel = 0;
    Platform::Button* picker = nullptr;
    Platform::SceneObject* pickerLock = nullptr;
    int pickerPrice = 0;
    Platform::UIText* pickerPriceText = nullptr;
    NotEnoughCoins* notEnoughCoins = nullptr;
    Platform::Button* coffeeCollectionButton = nullptr;
    /// The one-time pop-up announcing the challenge levels; its button leads to the list.
    Platform::SceneObject* challengeAnnouncement = nullptr;
    Platform::Button* goToChallengeButton = nullptr;
    /// The challenge list, its open and close buttons, its two tabs.
    Platform::SceneObject* challengeUI = nullptr;
    Platform::Button* challengeButton = nullptr;
    Platform::Button* closeChallengeButton = nullptr;
    Platform::Button* hardLevels = nullptr;
    Platform::Button* legendaryLevels = nullptr;
    Platform::UIText* hardLevelText = nullptr;
    Platform::UIText* legendaryLevelText = nullptr;
    Platform::SceneObject* hardTab = nullptr;
    Platform::SceneObject* legendaryTab = nullptr;
    /// Visible only on the legendary tab.
    Platform::UIImage* legendaryBackground = nullptr;
    /// "关卡 N", or "HARD N" on a challenge level.
    Platform::UIText* levelText = nullptr;
    Platform::Button* restartLevel = nullptr;

    /// Nothing: the HUD wires itself on its first frame.
    void Init() override {}

    /// Refreshes the HUD for the level: unlocks the boosters the level has reached (never locks
    /// one again), makes the bonus row purchasable, writes the level label and the prices ("FREE"
    /// while the free use is left, else "N<sprite=0>"), shows the groups the level has reached,
    /// and opens the challenge announcement at level 10 the first time.
    void SetButtonsOnLevelChange();

    /// The booster purchases. A booster the balance cannot pay for, its free use spent, pings the
    /// prompt and does nothing else. Otherwise the level's booster controller acts, the price
    /// label shows the price, a Medium vibration plays, and the free use is spent or the price
    /// charged, whether or not the booster found something to do. The bonus row can then not be
    /// bought again until the next refresh. The picker's charge is the controller's.
    void ActivateRewind();
    void ActivateBonusRow();
    void ActivatePicker();

    /// Whether a purchase of a booster at `price` whose free use is kept under `freeKey` goes
    /// through: the free use is left, or the balance covers the price.
    [[nodiscard]] static bool IsAffordable(int price, const char* freeKey);

    void OpenChallengeUI();
    void CloseChallengeUI();
    /// Closes the announcement and opens the challenge list.
    void CloseChallengeAnnouncement();
    /// Shows the hard tab (highlighting its caption) or the legendary one.
    void SelectHardTab();
    void SelectLegendaryTab();

    /// Adds the click handlers and refreshes once (see the class comment).
    void Start() override;
    /// While the game is in play, the rewind button takes clicks only while there is a move to
    /// undo.
    void Update() override;
    void OnDestroy() override;

private:
    struct Booster {
        int unlockLevel;
        Platform::Button* button;
        Platform::SceneObject* lock;
        int price;
        Platform::UIText* priceText;
        const char* freeKey;
    };
    [[nodiscard]] Booster RewindBooster() const;
    [[nodiscard]] Booster BonusRowBooster() const;
    [[nodiscard]] Booster PickerBooster() const;
    static void UnlockIfReached(const Booster& booster);
    static void ShowPrice(const Booster& booster);
    /// The coin check of a purchase: false (and the prompt pinged) when the player cannot pay.
    [[nodiscard]] bool CanPay(const Booster& booster) const;
    static void Charge(const Booster& booster);
    enum class Payment : bool { Here, ByTheBooster };
    /// A purchase: the coin check, then `act` (the booster), the price label, the vibration and,
    /// when `payment` is Here, the charge.
    void Buy(const Booster& booster, const std::function<void()>& act, Payment payment);
    void ShowTab(bool legendary);

    Platform::EventToken _levelChange{};
};

}  // namespace Trellis::UI
