/*
 * Runs the settings panel: Init connects the switches and the resume button, Activate and
 * Deactivate animate the body and both switches, and the switch handlers write the shared sound
 * and vibration flags. Whether the resume button takes clicks doubles as the mark that tells an
 * open panel from a closing one, which IsOpen reads. Init's check has to come first, because
 * opening and closing use the fields without testing them.
 */
#include "ui/SettingsPanel.h"

#include <string>

#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "services/AudioManager.h"
#include "services/HapticManager.h"
#include "ui/LevelEndLook.h"

namespace Trellis::UI {
namespace {

using Platform::Ease;
using Platform::Tweens;

// The last open or close wins: a close still shrinking must not hide a panel opened again.
void ScaleToggle(Platform::Toggle& toggle, float scale, Ease ease) {
    Tweens().KillTweensOf(toggle.Object());
    Tweens().ScaleTo(toggle.Object().GetTransform(), scale, SettingsPanel::kTogglesSeconds,
                     {.ease = ease});
}

}  // namespace

void SettingsPanel::RequireSetUp() const {
    RequireField(*this, _parent != nullptr, "_parent");
    RequireField(*this, _audioToggle != nullptr, "_audioToggle");
    RequireField(*this, _hapticToggle != nullptr, "_hapticToggle");
    RequireField(*this, _panel != nullptr, "_panel");
    RequireField(*this, _resume != nullptr, "_resume");
}

void SettingsPanel::Init() {
    RequireSetUp();
    _audioToggle->OnValueChanged.Subscribe(this, &SettingsPanel::OnVolumeToggle);
    _hapticToggle->OnValueChanged.Subscribe(this, &SettingsPanel::OnHapticToggle);
    _resume->OnClick.Subscribe(this, &SettingsPanel::Deactivate);
    _audioToggle->SetIsOn(AudioManager::AudioEnabled);
    _hapticToggle->SetIsOn(HapticManager::HapticEnabled);
}

void SettingsPanel::Activate() {
    _parent->SetActive(true);
    _resume->SetInteractable(true);
    // Ends a shrink still running from Deactivate, whose completion would otherwise hide the
    // parent that was just shown.
    Tweens().KillTweensOf(_panel->Object());
    Platform::Transform& body = _panel->Object().GetTransform();
    // The body's starting size is set outright, while the switches grow from whatever size they
    // have at this moment.
    body.SetLocalScale(glm::vec3(kClosedBodyScale));
    Tweens().ScaleTo(body, 1.0f, kBodySeconds, {.ease = Ease::OutSine});
    ScaleToggle(*_audioToggle, 1.0f, Ease::OutSine);
    ScaleToggle(*_hapticToggle, 1.0f, Ease::OutSine);
}

void SettingsPanel::Deactivate() {
    // From here on IsOpen is false, although the body stays visible for the 0.2 s it takes to
    // shrink.
    _resume->SetInteractable(false);
    Tweens().KillTweensOf(_panel->Object());
    // Hiding waits for the body's tween, not for the longer 0.5 s tweens of the switches, and is
    // skipped when the parent has been destroyed meanwhile.
    Tweens().ScaleTo(_panel->Object().GetTransform(), kClosedBodyScale, kBodySeconds,
                     {.ease = Ease::InSine, .onComplete = [parent = Platform::Ref(_parent)] {
                          if (parent) {
                              parent->SetActive(false);
                          }
                      }});
    ScaleToggle(*_audioToggle, 0.0f, Ease::InSine);
    ScaleToggle(*_hapticToggle, 0.0f, Ease::InSine);
}

bool SettingsPanel::IsOpen() const {
    // The null tests let this be asked before Init has checked the fields.
    return _parent && _parent->ActiveInHierarchy() && _resume && _resume->Interactable();
}

void SettingsPanel::OnVolumeToggle(bool value) {
    // Written before Play, so the new setting decides whether the pop is heard.
    AudioManager::AudioEnabled = value;
    AudioManager::Instance().Play(Audio::AudioItemType::Pop, 1.0f, false);
}

void SettingsPanel::OnHapticToggle(bool value) {
    // Set first for the same reason as the sound flag: Play then runs under the new setting.
    HapticManager::HapticEnabled = value;
    HapticManager::Instance().Play(HapticType::Medium);
}

}  // namespace Trellis::UI
