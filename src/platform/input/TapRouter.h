#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/base/Ray.h"
#include "platform/base/Ref.h"
#include "platform/scene/Engine.h"

namespace Platform {

class Behaviour;
class Collider;

/// The one way of the pointer into the game. Presses and releases (from the input system, or
/// fed by tests) wait in a queue and are handled in order in the frame's pointer phase:
///
/// | event   | the UI (UISystem::Press / Release)  | then                                       |
/// |---------|-------------------------------------|--------------------------------------------|
/// | press   | takes it                            | nothing more                               |
/// | press   | does not take it (or there is none) | a world tap at the point (TapScreenPoint)  |
/// | release | is told                             | nothing more                               |
///
/// A world tap asks the main camera (Camera::Main) for its ray through the point, asks physics
/// for the nearest enabled collider on it, triggers included (PhysicsWorld::Raycast), and calls
/// OnTap() on every awake behaviour of that collider's object. Points are Screen's pixels.
/// Get it with `engine.GetSystem<TapRouter>()`.
class TapRouter final : public EngineSystem {
public:
    /// With no main camera, TapAt casts straight down from this far above the point.
    static constexpr float kCameralessTapHeight = 500.0f;
    /// Room kept for the behaviours of a tapped object (a cup has about a dozen) and those of
    /// a tap that taps in turn, and for the pointer events of a frame (a few fingers pressing
    /// and lifting), so that a tap allocates nothing.
    static constexpr std::size_t kKeptReceivers = 32;
    static constexpr std::size_t kKeptPointerEvents = 16;

    TapRouter();

    [[nodiscard]] std::span<const FramePhase> Phases() const override;
    /// Pointer phase: DispatchPointer.
    void RunPhase(FramePhase phase) override;

    /// Queues a press / release at a screen point, handled in the next pointer phase.
    void PointerDown(glm::vec2 screenPoint);
    void PointerUp(glm::vec2 screenPoint);
    /// Handles every queued pointer event now, by the table above.
    void DispatchPointer();

    // World taps, at once and past the UI (gameplay tests and tools tap objects by place) ----
    /// Taps along the main camera's ray through a screen point; null when there is no main
    /// camera or the ray hits nothing.
    Collider* TapScreenPoint(glm::vec2 screenPoint);
    /// Taps the object seen at `worldPoint`: along the main camera's ray through the point
    /// (Camera::RayThroughWorldPoint), or, with no main camera, straight down onto it.
    Collider* TapAt(const glm::vec3& worldPoint);
    /// Taps the nearest enabled collider along `ray` (triggers included); returns it, or null
    /// when the ray hits nothing.
    Collider* TapAlong(const Ray& ray);

private:
    struct PointerEvent {
        bool down;
        glm::vec2 point;
    };

    std::vector<PointerEvent> _queued;
    std::vector<PointerEvent> _dispatching;
    std::vector<Ref<Behaviour>> _receivers;
};

}  // namespace Platform
