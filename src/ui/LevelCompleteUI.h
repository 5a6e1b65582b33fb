#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/InvokeTable.h"
#include "ui/LevelEndLook.h"
#include "ui/SubUI.h"

namespace Platform {
class Button;
class Transform;
class UIImage;
class UIText;
}  // namespace Platform

namespace Trellis::UI {

/// The screen of the LevelComplete state. Every time it is shown it animates in, announces the
/// coin reward ("+N<sprite=0>"), bursts ten coins out of _coinSpawnPosition and flies them into
/// _coinDestination, crediting them as they land, and offers a continue button.
///
/// Timeline from the moment it is shown: the coins burst out during the first 0.65 s; coin i
/// flies from 0.25 + 0.075 i s and lands (and is credited) at 0.75 + 0.075 i s, so the last of
/// ten lands at 1.425 s; the continue button appears from 1 s. Hiding the screen does not stop
/// the flights: every coin is credited even if the player continues early. The game is saved
/// again as the last coin lands, so the reward is on disk from then on.
class LevelCompleteUI : public SubUI {
public:
    /// The burst has exactly this many coins: the first credits the reward less the others,
    /// and each of the others credits 1.
    static constexpr std::size_t kCoinCount = 10;
    /// The tint the background fades to.
    static constexpr glm::vec4 kTint = glm::vec4(230.0f, 230.0f, 230.0f, 215.0f) / 255.0f;

    // Designer-set.
    /// Leaves the screen (ContinueButton).
    Platform::Button* _continueButton = nullptr;
    /// Full-screen tint.
    Platform::UIImage* _background = nullptr;
    /// Title block; pulses while the screen is up.
    Platform::Transform* _header = nullptr;
    /// Middle decoration.
    Platform::Transform* _middleIcons = nullptr;
    /// Where the coins burst out.
    Platform::Transform* _coinSpawnPosition = nullptr;
    /// The coin images of the burst: kCoinCount of them.
    std::vector<Platform::Transform*> _coins;
    /// Where the coins fly to (the balance indicator).
    Platform::Transform* _coinDestination = nullptr;
    /// The reward amount.
    Platform::UIText* _rewardText = nullptr;

    // Set by code.
    /// Running start offset of the coin flights, in seconds.
    float delay = 0.0f;
    /// Coins credited by the first coin.
    int calculatedReward = 0;

    /// Adds ContinueButton as a click handler of _continueButton. Throws ScreenSetupError when
    /// a designer-set field is unset or there are not kCoinCount coins; the screen then never
    /// animates.
    void Init() override;
    /// Throws ScreenSetupError naming the first designer-set field that is unset, or the coins when
    /// there are not kCoinCount (Init checks).
    void RequireSetUp() const override;

    /// Runs the appearance: ResetAppearances, then StartAppearances.
    void OnEnable() override;
    void ResetAppearances();
    /// Animates the screen in, chooses the reward, starts the coin burst and schedules the
    /// screen's sound.
    void StartAppearances();
    /// Starts the coin burst and the flights (see the class comment).
    void SpawnCoin();
    /// Plays the level-complete sound at volume 0.6, pitch 1 (called by name 0.05 s after the
    /// screen is shown).
    void AudioWithDelay();
    /// Normal level: Game::Continue. Challenge level: clears the level manager's isHardLevel,
    /// continues, and sends the player to the HUD's challenge list with the normal level's
    /// label, so they see where they left.
    void ContinueButton();

    [[nodiscard]] const Platform::InvokeTable& Invokables() const override;

private:
    [[nodiscard]] LevelEndLook Look() const;
    void ChooseReward();
    struct CoinFlight {
        int credit = 1;     // coins added to the balance as it lands
        bool last = false;  // the last to land: the reward is saved then
    };
    void FlyCoin(Platform::Transform& coin, CoinFlight flight, const glm::vec3& spawn,
                 const glm::vec3& destination) const;
    /// Saves the game off the frame (Save::TrySaveGameInBackground) once the last coin of a
    /// burst has landed.
    static void SaveReward();

    bool _ready = false;
};

}  // namespace Trellis::UI
