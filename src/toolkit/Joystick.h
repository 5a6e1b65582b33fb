#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/Behaviour.h"

namespace Platform {
class RectTransform;
class SceneObject;
}  // namespace Platform

namespace Trellis::ArcadeIdle {

/// An on-screen joystick that only draws: shown where the finger goes down, its knob following
/// the finger within 100 canvas units of the base, hidden when the finger lifts. Input comes
/// from the hub's pointer events (InputManager), subscribed at Start for the object's life.
///
/// A screen point p (pixels) is at canvas position p × `_screenSize` × `_canvasSize`: scaled
/// from the screen to the 828 × 1792 reference canvas. Put the base's anchors at the canvas's
/// bottom left so that its anchored position is that canvas position, and the knob's anchors
/// at the base's centre. The screen size is read once, at Start.
class Joystick : public Platform::Behaviour {
public:
    static constexpr glm::vec2 _canvasSize{828.0f, 1792.0f};
    /// The knob's farthest distance from the base, canvas units.
    static constexpr float kKnobRadius = 100.0f;
    /// (1 / screen width, 1 / screen height), set at Start.
    static inline glm::vec2 _screenSize{0.0f};

    /// The canvas position of screen point `screenPixels`.
    [[nodiscard]] static glm::vec2 ToCanvas(glm::vec2 screenPixels) {
        return screenPixels * _screenSize * _canvasSize;
    }

    void Start() override;
    void InputManager_OnPointerDown(glm::vec2 value);
    void InputManager_OnPointer(glm::vec2 value);
    void InputManager_OnPointerUp();

    Platform::RectTransform* _circle = nullptr;
    Platform::SceneObject* _parent = nullptr;
    Platform::RectTransform* _rect = nullptr;
};

}  // namespace Trellis::ArcadeIdle
