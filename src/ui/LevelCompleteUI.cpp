/*
 * Runs the screen shown when a level has been completed: Init checks the designer-set parts and
 * arms the screen, and each enabling after that resets the visuals and replays the whole
 * appearance. The reward is chosen first and then split over the coins, which carry their own
 * credit into tween callbacks and pay it into the balance on landing; the last one also saves the
 * game. Continuing after a challenge level also opens the HUD's challenge list.
 */
#include "ui/LevelCompleteUI.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/Game.h"
#include "economy/CurrencyManager.h"
#include "levels/LevelManager.h"
#include "platform/base/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "save/Save.h"
#include "services/AudioManager.h"
#include "services/HapticManager.h"
#include "ui/GameUI.h"
#include "ui/UI.h"

namespace Trellis::UI {
namespace {

// 9 with ten coins. Each of these pays 1, so the first coin has to carry the rest of the reward.
constexpr int kCoinsAfterTheFirst = static_cast<int>(LevelCompleteUI::kCoinCount) - 1;
constexpr float kFlightStagger = 0.075f;

}  // namespace

const Platform::InvokeTable& LevelCompleteUI::Invokables() const {
    static const auto table = Platform::InvokeTable::Of<LevelCompleteUI>({
        {"AudioWithDelay", &LevelCompleteUI::AudioWithDelay},
    });
    return table;
}

void LevelCompleteUI::RequireSetUp() const {
    Look().Check(*this, "_continueButton");
    RequireField(*this, _coinSpawnPosition != nullptr, "_coinSpawnPosition");
    RequireField(*this, _coinDestination != nullptr, "_coinDestination");
    RequireField(*this, _rewardText != nullptr, "_rewardText");
    // The size alone is not enough: ten entries with one empty slot must fail too, because later
    // code dereferences each coin without a check.
    if (_coins.size() != kCoinCount || std::ranges::count(_coins, nullptr) != 0) {
        throw ScreenSetupError("LevelCompleteUI on \"" + Object().Path() + "\" has " +
                               std::to_string(_coins.size()) + " _coins entries; it needs " +
                               std::to_string(kCoinCount) + " coin images, all set");
    }
}

void LevelCompleteUI::Init() {
    RequireSetUp();
    // The handler holds a Ref instead of a bare this, so a click arriving after the screen is gone
    // finds null and does nothing.
    _continueButton->OnClick.Subscribe([self = Platform::Ref<LevelCompleteUI>(this)] {
        if (LevelCompleteUI* screen = self.Get()) {
            screen->ContinueButton();
        }
    });
    _ready = true;
}

void LevelCompleteUI::OnEnable() {
    // Still false if Init has not run or has thrown, and the parts used below may then be null.
    if (!_ready) {
        return;
    }
    ResetAppearances();
    StartAppearances();
}

LevelEndLook LevelCompleteUI::Look() const {
    return {.button = _continueButton,
            .background = _background,
            .header = _header,
            .middleIcons = _middleIcons};
}

void LevelCompleteUI::ResetAppearances() {
    Look().Reset();
    // Scale 0 hides the coins until their burst. Flights left over from an earlier showing are not
    // stopped here.
    for (Platform::Transform* coin : _coins) {
        coin->SetLocalPosition(glm::vec3(0.0f));
        coin->SetLocalScale(glm::vec3(0.0f));
    }
}

void LevelCompleteUI::StartAppearances() {
    Look().Start(kTint);
    // Must come before SpawnCoin, which copies calculatedReward into the first coin's flight.
    ChooseReward();
    SpawnCoin();
    Invoke("AudioWithDelay", 0.05f);
}

void LevelCompleteUI::ChooseReward() {
    const LevelManager& levels = LevelManager::Instance();
    int shown = 0;
    if (levels.isHardLevel) {
        // hardLevelReward is the total: 50 gives the first coin 41 and the other nine 1 each.
        calculatedReward = levels.hardLevelReward - kCoinsAfterTheFirst;
        shown = levels.hardLevelReward;
    } else {
        // Here the sum is the first coin's share, not the total: CoffeeIndex 4 and a draw of 3
        // give 7, and the label shows +16.
        calculatedReward = LevelManager::CoffeeIndex + Platform::Random::Range(1, 6);
        shown = calculatedReward + kCoinsAfterTheFirst;
    }
    _rewardText->SetText("+" + std::to_string(shown) + "<sprite=0>");
}

void LevelCompleteUI::SpawnCoin() {
    delay = 0.0f;
    const glm::vec3 spawn = _coinSpawnPosition->Position();
    const glm::vec3 destination = _coinDestination->Position();
    for (std::size_t i = 0; i < _coins.size(); ++i) {
        FlyCoin(*_coins[i],
                {.credit = i == 0 ? calculatedReward : 1, .last = i + 1 == _coins.size()}, spawn,
                destination);
        // FlyCoin reads this field, so the step follows the call. Coin 4 sees 0.3 and takes off at
        // 0.55 s.
        delay += kFlightStagger;
    }
}

void LevelCompleteUI::FlyCoin(Platform::Transform& coin, CoinFlight flight, const glm::vec3& spawn,
                              const glm::vec3& destination) const {
    Platform::TweenSystem& tweens = Platform::Tweens();
    const float burstDelay = Platform::Random::Range(0.0f, 0.4f);
    tweens.ScaleTo(coin, 1.0f, 0.25f, {.ease = Platform::Ease::OutBack, .delay = burstDelay});
    const float dx = static_cast<float>(Platform::Random::Range(-100, 100));
    const float dy = static_cast<float>(Platform::Random::Range(-100, 100));
    tweens.MoveTo(coin, {spawn.x + dx, spawn.y + dy, 0.0f}, 0.25f,
                  {.ease = Platform::Ease::OutBack, .delay = burstDelay});
    // The credit is fixed now, so each showing pays what it announced even if the screen is
    // shown again before this coin lands.
    tweens.MoveTo(coin, destination, 0.5f, {.delay = delay + 0.25f, .onComplete = [flight] {
                                                // Uses only the copied flight, the singletons and a
                                                // static method, so landing does not depend on the
                                                // screen object.
                                                CurrencyManager::Instance().Gain(flight.credit);
                                                HapticManager::Instance().Play(HapticType::Light);
                                                if (flight.last) {
                                                    SaveReward();
                                                }
                                            }});
    // A zero-length tween timed to the landing: with delay 0.15 the flight runs from 0.4 to 0.9 s,
    // and the coin vanishes at 0.9 s.
    tweens.ScaleTo(coin, 0.0f, 0.0f, {.delay = delay + 0.75f});
}

// The level's save came before its coins: once the last has landed the reward is in the
// balance, and a game closed or killed on this screen must keep it. Written off the frame, as
// the level's own save: the screen is still animating.
void LevelCompleteUI::SaveReward() {
    Save::TrySaveGameInBackground();
}

void LevelCompleteUI::AudioWithDelay() {
    AudioManager::Instance().Play(Audio::AudioItemType::LevelComplete, 0.6f, true);
}

void LevelCompleteUI::ContinueButton() {
    LevelManager& levels = LevelManager::Instance();
    if (!levels.isHardLevel) {
        Core::Game::Continue();
        return;
    }
    levels.isHardLevel = false;
    Core::Game::Continue();
    if (GameUI* hud = Platform::Engine::Get().FindObjectOfType<GameUI>()) {
        hud->OpenChallengeUI();
        if (hud->levelText) {
            // LevelIndex counts from 0, so 11 reads as 12. Widening before the addition keeps the
            // largest int from overflowing.
            hud->levelText->SetText("关卡 " +
                                    std::to_string(std::int64_t{LevelManager::LevelIndex} + 1));
        }
    }
}

}  // namespace Trellis::UI
