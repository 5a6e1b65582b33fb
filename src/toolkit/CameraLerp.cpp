/*
 * Turns a sideways drag into a place on a rail between _a and _b. Pointer-down caches _t, and each
 * pointer event recomputes it from that cached value, so steps do not add up over a drag.
 */
#include "toolkit/CameraLerp.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/base/Ref.h"
#include "platform/scene/Transform.h"
#include "services/InputManager.h"
#include "toolkit/PointerSubscription.h"

namespace Trellis {

void CameraLerp::Init() {
    SubscribeToPointer(*this, &CameraLerp::InputManager_OnPointerDown,
                       &CameraLerp::InputManager_OnPointer);
    BuildRail();
}

void CameraLerp::UpdateStartEndPoints() {
    _t = 0.0f;
    // Comes before BuildRail, which takes the current position as the new start.
    GetTransform().SetPosition(_a);
    BuildRail();
}

void CameraLerp::InputManager_OnPointerDown(glm::vec2 /*value*/) {
    _cachedT = _t;
}

void CameraLerp::InputManager_OnPointer(glm::vec2 /*value*/) {
    // From 0.5, a Pan.x of 0.2 at power 1 gives 0.3.
    _t = glm::clamp(_cachedT - InputManager::Instance().Pan().x * _panPower, 0.0f, 1.0f);
    Place();
}

void CameraLerp::BuildRail() {
    const float length = glm::length(_direction);
    const glm::vec3 direction = length > 0.00001f ? _direction / length : glm::vec3(0.0f);
    _a = GetTransform().Position();
    _b = _a + direction * _length;
}

void CameraLerp::Place() {
    GetTransform().SetPosition(_a + (_b - _a) * glm::clamp(_t, 0.0f, 1.0f));
}

}  // namespace Trellis
