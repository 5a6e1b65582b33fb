/*
 * Ties a subscription to the UI-wide click event to this object's enabled time and answers each
 * click through a single audio source.
 */
#include "ui/ButtonSounds.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UISystem.h"
#include "services/AudioManager.h"

namespace Trellis::UI {

void ButtonSounds::OnEnable() {
    _source = Object().GetComponent<Platform::AudioSource>();
    _clicks = Platform::UserInterface().OnControlClicked.Subscribe(
        [this](Platform::Selectable& control) { OnControlClicked(control); });
}

void ButtonSounds::OnDisable() {
    // The handler captures `this`, so the subscription must not outlast the object.
    Platform::UserInterface().OnControlClicked.Unsubscribe(_clicks);
}

void ButtonSounds::OnControlClicked(Platform::Selectable& /*control*/) {
    if (_source && AudioManager::AudioEnabled) {
        _source->Play();
    }
}

}  // namespace Trellis::UI
