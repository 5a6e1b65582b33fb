#pragma once

#include <glm/glm.hpp>

#include "platform/scene/InvokeTable.h"
#include "ui/LevelEndLook.h"
#include "ui/SubUI.h"

namespace Platform {
class Button;
class Transform;
class UIImage;
}  // namespace Platform

namespace Trellis::UI {

/// The screen of the LevelFail state. Every time it is shown it animates in from its reset
/// state (so failing the same level twice replays it) and offers a restart button, which
/// appears from 1 s.
class LevelFailUI : public SubUI {
public:
    /// The tint the background fades to.
    static constexpr glm::vec4 kTint = glm::vec4(160.0f) / 255.0f;

    // Designer-set.
    /// Restarts the level (Game::Restart).
    Platform::Button* _restartButton = nullptr;
    /// Full-screen tint.
    Platform::UIImage* _background = nullptr;
    /// Title block; pulses while the screen is up.
    Platform::Transform* _header = nullptr;
    /// Middle decoration.
    Platform::Transform* _middleIcons = nullptr;

    /// Adds Game::Restart as a click handler of _restartButton. Throws ScreenSetupError when a
    /// designer-set field is unset; the screen then never animates.
    void Init() override;
    /// Throws ScreenSetupError naming the first designer-set field that is unset (Init checks).
    void RequireSetUp() const override;

    /// Runs the appearance: ResetAppearances, then StartAppearances.
    void OnEnable() override;
    void ResetAppearances();
    /// Animates the screen in and schedules its sound.
    void StartAppearances();
    /// Plays the level-fail sound at volume 0.6, pitch 1 (called by name 0.2 s after the
    /// screen is shown).
    void AudioWithDelay();

    [[nodiscard]] const Platform::InvokeTable& Invokables() const override;

private:
    [[nodiscard]] LevelEndLook Look() const;

    bool _ready = false;
};

}  // namespace Trellis::UI
