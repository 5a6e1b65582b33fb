#pragma once

#include <glm/vec2.hpp>

#include "platform/base/Ref.h"
#include "services/InputManager.h"

namespace Trellis {

/// Subscribes `self`'s handlers to the input hub's pointer-down and pointer events for good.
/// The handlers hold a weak handle: once `self` is destroyed they end quietly instead of
/// calling into freed memory.
template <typename T>
void SubscribeToPointer(T& self, void (T::*down)(glm::vec2), void (T::*held)(glm::vec2)) {
    InputManager::OnPointerDown.Subscribe([target = Platform::Ref<T>(self), down](glm::vec2 p) {
        if (T* live = target.Get()) {
            (live->*down)(p);
        }
    });
    InputManager::OnPointer.Subscribe([target = Platform::Ref<T>(self), held](glm::vec2 p) {
        if (T* live = target.Get()) {
            (live->*held)(p);
        }
    });
}

}  // namespace Trellis
