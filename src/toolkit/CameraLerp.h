#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/IInit.h"
#include "platform/scene/Behaviour.h"

namespace Trellis {

/// Slides its object along a straight rail as the player drags sideways (InputManager). The
/// rail runs from where the object stood at Init, `_length` units along `_direction`; `_t` is
/// the place on it (0 start, 1 end). Dragging towards +x moves the object towards the start:
/// `_t` = clamp01(its value at pointer-down − Pan.x × `_panPower`). A rail of length 0, or a
/// zero direction, has no length: the object never moves.
class CameraLerp : public Platform::Behaviour, public IInit {
public:
    /// Subscribes to the hub's pointer-down and pointer events (for the object's life; a
    /// destroyed one is skipped), then builds the rail from the object's world position.
    void Init() override;
    /// `_t` = 0, the object to the rail start, then a new rail from there.
    void UpdateStartEndPoints();

    void InputManager_OnPointerDown(glm::vec2 value);
    void InputManager_OnPointer(glm::vec2 value);

    /// Designer tooling: the object stands on the rail at `_t`.
    void OnValidate() override { Place(); }

    glm::vec3 _direction{0.0f, 0.0f, 1.0f};
    float _panPower = 1.0f;
    float _length = 0.0f;
    float _t = 0.0f;
    glm::vec3 _a{0.0f};
    glm::vec3 _b{0.0f};
    float _cachedT = 0.0f;

private:
    void BuildRail();
    void Place();
};

}  // namespace Trellis
