#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/base/Ref.h"
#include "platform/scene/Behaviour.h"

namespace Platform {
class Animator;
class CharacterController;
}  // namespace Platform

namespace Trellis {
class Ragdoll;
}  // namespace Trellis

namespace Brewline {

/// The toolkit sandbox's walking character, on the object that carries its character
/// controller; the model below it carries the animator, the Ragdoll and the footstep events (so
/// the animation moves the model while this object walks). It walks over the ground plane after
/// the input hub's Move (the drag as a stick; screen up walks to +z), turns to face its way,
/// plays "Walk" and "Stop" on the model's animator, and falls as a ragdoll when tapped.
///
/// At Start the model's Ragdoll is built if content did not build it, and set animated
/// (kinematic bones, colliders off). A tap switches the character controller off (its capsule
/// would hold the falling bones), activates the ragdoll and hits it `_hitForce` newtons from
/// `_hitFrom` (local to the character: in front of its chest). Later taps do nothing.
class SandboxCharacter : public Platform::Behaviour {
public:
    /// Walking speed at full stick, units per second.
    float _speed = 2.0f;
    float _hitForce = 900.0f;
    glm::vec3 _hitFrom{0.0f, 0.55f, 0.6f};

    void Start() override;
    void Update() override;
    void OnTap() override;

    [[nodiscard]] bool Fallen() const { return _fallen; }

private:
    void Walk(glm::vec2 stick);

    Trellis::Ragdoll* _ragdoll = nullptr;
    Platform::Animator* _animator = nullptr;
    Platform::CharacterController* _controller = nullptr;
    bool _walking = false;
    bool _fallen = false;
};

/// Starts a scene that has no framework bootstrap: Init() on every IInit of the loaded scenes
/// (the camera controls subscribe to the input hub), before any other behaviour wakes.
class SandboxStart : public Platform::Behaviour {
public:
    [[nodiscard]] int ExecutionOrder() const override { return -5; }
    void Awake() override;
};

}  // namespace Brewline
