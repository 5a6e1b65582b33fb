#pragma once

#include "platform/scene/Behaviour.h"

namespace Platform {

/// The ears of the scene (put it on the camera): spatial one-shot sounds are heard from this
/// object's position and orientation. With several enabled, the last enabled one listens.
class AudioListener : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Platform
