#pragma once

#include "core/IInit.h"
#include "platform/scene/Behaviour.h"
#include "ui/IClosable.h"

namespace Platform {
class Button;
class RectTransform;
class SceneObject;
class Toggle;
}  // namespace Platform

namespace Trellis::UI {

/// The settings panel: a sound switch and a vibration switch writing AudioManager::AudioEnabled
/// and HapticManager::HapticEnabled, and a resume button that closes it. Opening it leaves the
/// game state alone: play goes on behind it.
///
/// Opening: `_parent` shows, `_panel` grows from half size to full over 0.2 s (OutSine) and both
/// switches grow to full size over 0.5 s. Closing: the resume button stops taking clicks, the
/// body shrinks to half over 0.2 s (InSine) and then `_parent` hides; the switches shrink to
/// nothing over 0.5 s, so they grow in from nothing on every later opening.
class SettingsPanel : public Platform::Behaviour, public IInit, public IClosable {
public:
    static constexpr float kBodySeconds = 0.2f;
    static constexpr float kTogglesSeconds = 0.5f;
    static constexpr float kClosedBodyScale = 0.5f;

    // Designer-set; all needed (Init throws ScreenSetupError naming the one unset).
    /// The visible root; active while the panel is open.
    Platform::SceneObject* _parent = nullptr;
    Platform::Toggle* _audioToggle = nullptr;
    Platform::Toggle* _hapticToggle = nullptr;
    /// The body that is scaled.
    Platform::RectTransform* _panel = nullptr;
    Platform::Button* _resume = nullptr;

    /// Listens to both switches and the resume button, then sets the switches to the stored
    /// flags; a switch designed in the other position thereby runs its handler once.
    void Init() override;
    /// Throws ScreenSetupError naming the first designer-set field that is unset (Init checks).
    void RequireSetUp() const override;
    /// Opens the panel (again, from half size, when it is open).
    void Activate();
    /// Closes the panel.
    void Deactivate();
    /// Shown (its HUD up too) and not closing.
    [[nodiscard]] bool IsOpen() const override;
    /// Deactivate.
    void Close() override { Deactivate(); }

    /// Sound on or off; switching it on pops (through the audio manager, which is silent while
    /// sound is off).
    void OnVolumeToggle(bool value);
    /// Vibration on or off; switching it on buzzes once.
    void OnHapticToggle(bool value);

private:
};

}  // namespace Trellis::UI
