#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Behaviour.h"

namespace Brewline {

/// The tutorial's pointing hand: while shown, it bobs along its own -Y, the way its finger
/// points, by `bobDistance` and back every 2 × `bobSeconds`, on scaled time. Hidden, it rests
/// where the designer put it.
class TutorialHand final : public Platform::Behaviour {
public:
    /// Designer-set: how far the hand moves towards what it points at, world units.
    float bobDistance = 0.25f;
    /// Designer-set: seconds for one way.
    float bobSeconds = 0.45f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec3 _rest{0.0f};
};

}  // namespace Brewline
