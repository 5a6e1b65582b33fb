/*
 * Walks a character by the input stick until a tap drops it as a ragdoll for good. Start looks up
 * the parts that the other methods then use, and each of them may be missing. Update feeds the
 * stick to Walk every frame until OnTap sets _fallen, which nothing here clears.
 */
#include "game/sandbox/SandboxCharacter.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "core/Game.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Animator.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "services/InputManager.h"
#include "toolkit/Ragdoll.h"
#include "toolkit/Vector2Extensions.h"

namespace Brewline {
namespace {

// A stick tilted less than this stands still (a tap's jitter does not walk).
constexpr float kDeadZone = 0.15f;

}  // namespace

void SandboxCharacter::Start() {
    _ragdoll = GetComponentInChildren<Trellis::Ragdoll>();
    _animator = GetComponentInChildren<Platform::Animator>();
    _controller = GetComponent<Platform::CharacterController>();
    if (_ragdoll && !_ragdoll->_isBuilded()) {
        _ragdoll->Build();
    }
    if (_ragdoll) {
        _ragdoll->_isActive = false;
        _ragdoll->Toggle();
    }
}

void SandboxCharacter::Update() {
    if (_fallen) {
        return;
    }
    // Without an input hub the stick reads as zero, and Walk still runs, so a walking character
    // gets its "Stop".
    const Trellis::InputManager* input = Trellis::InputManager::TryInstance();
    Walk(input ? input->Move() : glm::vec2(0.0f));
}

void SandboxCharacter::Walk(glm::vec2 stick) {
    const bool walking = glm::length(stick) > kDeadZone;
    if (walking) {
        const glm::vec3 way = Trellis::Extension::Vector2Extensions::TopDown(stick);
        Platform::Transform& transform = GetTransform();
        transform.SetPosition(transform.Position() + way * _speed * Platform::Time::DeltaTime());
        transform.LookAt(transform.Position() + way);
    }
    // The trigger is set on a change between walking and standing only, not again in every frame
    // of a walk.
    if (_animator && walking != _walking) {
        _animator->SetTrigger(walking ? "Walk" : "Stop");
    }
    _walking = walking;
}

void SandboxCharacter::OnTap() {
    // Without a ragdoll a tap changes nothing and the character walks on.
    if (_fallen || !_ragdoll) {
        return;
    }
    _fallen = true;
    if (_controller) {
        _controller->SetEnabled(false);
    }
    _ragdoll->Activate();
    _ragdoll->Hit(GetTransform().TransformPoint(_hitFrom), _hitForce, false);
}

void SandboxStart::Awake() {
    Trellis::Core::Game::InitAll();
}

}  // namespace Brewline
