#pragma once

#include "platform/base/Event.h"
#include "platform/scene/Behaviour.h"

namespace Platform {
class AudioSource;
class Selectable;
}  // namespace Platform

namespace Trellis::UI {

/// Every button and toggle that the player clicks plays the clip of the AudioSource on this
/// object (from its start, a click cutting the one before short), while sound is on
/// (AudioManager::AudioEnabled). Listens while enabled.
class ButtonSounds : public Platform::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnControlClicked(Platform::Selectable& control);

    Platform::AudioSource* _source = nullptr;
    Platform::EventToken _clicks{};
};

}  // namespace Trellis::UI
