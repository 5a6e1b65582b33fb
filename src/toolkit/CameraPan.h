#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/IInit.h"
#include "platform/scene/Behaviour.h"

namespace Trellis {

/// Moves its object over the ground plane against the drag, like pushing a map: position =
/// its position at pointer-down − TopDown(Pan × `_scale` × `_panPower`). A locked axis
/// (`_lockX` for Pan.x, which moves x; `_lockY` for Pan.y, which moves z) stays where the drag
/// began.
class CameraPan : public Platform::Behaviour, public IInit {
public:
    /// Subscribes to the hub's pointer-down and pointer events and computes `_scale`.
    void Init() override;

    void InputManager_OnPointerDown(glm::vec2 value);
    void InputManager_OnPointer(glm::vec2 value);

    float _panPower = 1.0f;
    /// "Locks Input on X axis"
    bool _lockX = false;
    /// "Locks Input on Y axis"
    bool _lockY = false;
    glm::vec2 _scale{1.0f};
    glm::vec3 _startPos{0.0f};
};

}  // namespace Trellis
