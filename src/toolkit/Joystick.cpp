/*
 * Start computes the screen scale and subscribes three handlers: press shows and places the base,
 * the held pointer moves the knob relative to that base, and release hides the parent.
 */
#include "toolkit/Joystick.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/base/Ref.h"
#include "platform/base/StaticReset.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "services/InputManager.h"
#include "toolkit/PointerSubscription.h"

namespace Trellis::ArcadeIdle {
namespace {

// While the scale is zero, ToCanvas maps every finite point to (0, 0); a Start must run before
// positions mean anything.
const Platform::StaticReset resetScreenSize{"Trellis::ArcadeIdle::Joystick",
                                            [] { Joystick::_screenSize = glm::vec2(0.0f); }};

}  // namespace

void Joystick::Start() {
    // The lower bound of 1 avoids a division by zero. On a 1080-pixel-wide screen, x = 540 maps to
    // canvas x = 414.
    _screenSize = {1.0f / static_cast<float>(std::max(1, Platform::Screen::Width())),
                   1.0f / static_cast<float>(std::max(1, Platform::Screen::Height()))};
    _rect = GetComponent<Platform::RectTransform>();
    SubscribeToPointer(*this, &Joystick::InputManager_OnPointerDown,
                       &Joystick::InputManager_OnPointer);
    InputManager::OnPointerUp.Subscribe([target = Platform::Ref<Joystick>(*this)] {
        if (Joystick* live = target.Get()) {
            live->InputManager_OnPointerUp();
        }
    });
    if (_parent) {
        _parent->SetActive(false);
    }
}

void Joystick::InputManager_OnPointerDown(glm::vec2 value) {
    if (_parent) {
        _parent->SetActive(true);
    }
    if (_rect) {
        _rect->SetAnchoredPosition(ToCanvas(value));
    }
}

void Joystick::InputManager_OnPointer(glm::vec2 value) {
    if (!_rect || !_circle) {
        return;
    }
    glm::vec2 knob = ToCanvas(value) - _rect->AnchoredPosition();
    // Normalizing happens only beyond the radius, so never on a zero vector: (300, 400) is pulled
    // back to (60, 80).
    if (glm::dot(knob, knob) > kKnobRadius * kKnobRadius) {
        knob = glm::normalize(knob) * kKnobRadius;
    }
    _circle->SetAnchoredPosition(knob);
}

void Joystick::InputManager_OnPointerUp() {
    if (_parent) {
        _parent->SetActive(false);
    }
}

}  // namespace Trellis::ArcadeIdle
