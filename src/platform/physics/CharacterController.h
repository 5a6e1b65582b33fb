#pragma once

#include "platform/physics/CapsuleCollider.h"

namespace Platform {

/// The collider of a walking character: an upright capsule (radius 0.5, height 2 by default)
/// whose local `Center()` marks the middle of the character (footstep sounds are played there).
class CharacterController : public CapsuleCollider {
public:
    CharacterController() : CapsuleCollider(Def{}) {}
    explicit CharacterController(const Def& def) : CapsuleCollider(def) {}

    /// The centre in world space, through this object's transform.
    [[nodiscard]] glm::vec3 WorldCenter() const;
};

}  // namespace Platform
