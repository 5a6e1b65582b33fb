/*
 * Queues pointer events, then once per Pointer phase offers each press to the UI and turns those
 * it declines into world taps. TapScreenPoint and TapAt only build a ray; both end in TapAlong,
 * which raycasts and calls the behaviours.
 */
#include "platform/input/TapRouter.h"

#include <array>
#include <optional>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/scene/BehaviourCalls.h"
#include "platform/ui/UISystem.h"

namespace Platform {
namespace {

constexpr std::array kPhases{FramePhase::Pointer};

}  // namespace

std::span<const FramePhase> TapRouter::Phases() const {
    // The span points at a constant with static storage, so it stays valid after the return.
    return kPhases;
}

TapRouter::TapRouter() {
    _receivers.reserve(kKeptReceivers);
    _queued.reserve(kKeptPointerEvents);
    _dispatching.reserve(kKeptPointerEvents);
}

void TapRouter::RunPhase(FramePhase /*phase*/) {
    DispatchPointer();
}

void TapRouter::PointerDown(glm::vec2 screenPoint) {
    _queued.push_back({true, screenPoint});
}

void TapRouter::PointerUp(glm::vec2 screenPoint) {
    _queued.push_back({false, screenPoint});
}

// Handlers may feed new pointer events (a test tapping from a click listener); those wait for
// the next dispatch instead of growing the list being walked.
void TapRouter::DispatchPointer() {
    // Swapping hands the emptied list, with its reserved room, back to the queue; clear() below
    // keeps the capacity for the next swap.
    _dispatching.swap(_queued);
    for (const PointerEvent& event : _dispatching) {
        UISystem* ui = Engine::Get().FindSystem<UISystem>();
        if (!event.down) {
            if (ui) {
                ui->Release(event.point);
            }
        } else if (!ui || !ui->Press(event.point)) {
            (void)TapScreenPoint(event.point);
        }
    }
    _dispatching.clear();
}

Collider* TapRouter::TapScreenPoint(glm::vec2 screenPoint) {
    const Camera* camera = Camera::Main();
    return camera ? TapAlong(camera->ScreenPointToRay(screenPoint)) : nullptr;
}

Collider* TapRouter::TapAt(const glm::vec3& worldPoint) {
    if (const Camera* camera = Camera::Main()) {
        return TapAlong(camera->RayThroughWorldPoint(worldPoint));
    }
    // For a point at height 2 the ray starts at 502, so a collider lying between the two is tapped
    // in place of the one at the point.
    const glm::vec3 above = worldPoint + glm::vec3(0.0f, kCameralessTapHeight, 0.0f);
    return TapAlong(Ray{above, {0.0f, -1.0f, 0.0f}});
}

Collider* TapRouter::TapAlong(const Ray& ray) {
    PhysicsWorld* physics = Engine::Get().FindSystem<PhysicsWorld>();
    const std::optional<RaycastHit> hit = physics ? physics->Raycast(ray) : std::nullopt;
    if (!hit) {
        return nullptr;
    }
    // OnTap may destroy the tapped object, so the result is read through this Ref after the calls,
    // not from the raw pointer in the hit.
    const Ref<Collider> tapped(hit->collider);
    CallAwakeBehaviours(hit->collider->Object(), _receivers, "OnTap",
                        [](Behaviour& behaviour) { behaviour.OnTap(); });
    return tapped.Get();
}

}  // namespace Platform
