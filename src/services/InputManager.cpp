/*
 * Turns pointer positions into a drag that listeners read either from the events or from Pan and
 * Move. Update polls the platform pointer and feeds the same three Touch methods that any other
 * producer calls; each one updates the vectors before raising its event, so a handler sees current
 * values.
 */
#include "services/InputManager.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/base/StaticReset.h"
#include "platform/input/Pointer.h"
#include "platform/render/Screen.h"

namespace Trellis {
namespace {

const Platform::StaticReset resetInputEvents{"Trellis::InputManager", [] {
                                                 InputManager::OnPointerDown.Clear();
                                                 InputManager::OnPointer.Clear();
                                                 InputManager::OnPointerUp.Clear();
                                             }};

glm::vec2 InScreenHeights(glm::vec2 pixels) {
    // A height of 0 is treated as 1 so the division stays defined; 300 pixels on a 1500-pixel-high
    // screen give 0.2.
    return pixels / static_cast<float>(std::max(1, Platform::Screen::Height()));
}

glm::vec2 AsStick(glm::vec2 pan) {
    const glm::vec2 tilt = pan / InputManager::kFullTiltDrag;
    const float length = glm::length(tilt);
    return length > 1.0f ? tilt / length : tilt;
}

}  // namespace

void InputManager::TouchDown(glm::vec2 screenPixels) {
    _touch = true;
    _touchStartPosition = screenPixels;
    _touchPosition = screenPixels;
    _delta = _pan = _move = glm::vec2(0.0f);
    OnPointerDown.Raise(screenPixels);
}

void InputManager::TouchMove(glm::vec2 screenPixels) {
    if (!_touch) {
        return;
    }
    // Must precede the next line, which overwrites the previous position.
    _delta = screenPixels - _touchPosition;
    _touchPosition = screenPixels;
    _pan = InScreenHeights(_touchPosition - _touchStartPosition);
    _move = AsStick(_pan);
    OnPointer.Raise(screenPixels);
}

void InputManager::TouchUp() {
    if (!_touch) {
        return;
    }
    _touch = false;
    _delta = _pan = _move = glm::vec2(0.0f);
    OnPointerUp.Raise();
}

void InputManager::Update() {
    if (!_readPointer) {
        return;
    }
    if (Platform::Pointer::IsDown()) {
        TouchDown(Platform::Pointer::Position());
    }
    // The release frame also counts as a move, so listeners get the final position before TouchUp
    // zeroes the vectors.
    if (Platform::Pointer::IsHeld() || Platform::Pointer::IsUp()) {
        TouchMove(Platform::Pointer::Position());
    }
    if (Platform::Pointer::IsUp()) {
        TouchUp();
    }
}

}  // namespace Trellis
