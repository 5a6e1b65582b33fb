#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/tween/Tween.h"

namespace Trellis::UI {

/// Shows the level the player is on ("关卡 N", N = LevelIndex + 1) in the text label on its own
/// object each time the object is shown: the main menu's level line.
class CurrentLevelLabel : public Platform::Behaviour {
public:
    void OnEnable() override;
};

/// Bobs its UI element up and down for as long as it is shown: `distance` reference pixels up
/// and back every `period` seconds, on real time (a pointing hand that invites a tap).
class UIBob : public Platform::Behaviour {
public:
    // Designer-set.
    float distance = 30.0f;
    float period = 0.9f;

    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Tween _bob;
    float _restY = 0.0f;
};

}  // namespace Trellis::UI
