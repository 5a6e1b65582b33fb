#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Trellis::Extension {

/// Operations on 2D vectors. The Set* forms change the caller's vector; the As* forms copy.
class Vector2Extensions {
public:
    Vector2Extensions() = delete;

    /// `v` turned counter-clockwise by `degrees`.
    [[nodiscard]] static glm::vec2 Rotate(glm::vec2 v, float degrees);
    /// (x, 0, y): a screen-plane vector laid on the ground plane.
    [[nodiscard]] static glm::vec3 TopDown(glm::vec2 target) { return {target.x, 0.0f, target.y}; }
    /// Same direction, length mapped linearly from [fromMin, fromMax] to [toMin, toMax], not
    /// clamped (it may come out negative). A vector shorter than 0.00001 gives (0, 0). An empty
    /// source range divides by zero, as the mapping is written.
    [[nodiscard]] static glm::vec2 RemapMagnitude(glm::vec2 target, float fromMin, float fromMax,
                                                  float toMin, float toMax);

    static glm::vec2 SetX(glm::vec2& target, float x) {
        target.x = x;
        return target;
    }
    static glm::vec2 SetY(glm::vec2& target, float y) {
        target.y = y;
        return target;
    }
    [[nodiscard]] static glm::vec2 AsX(glm::vec2 target, float x) { return SetX(target, x); }
    [[nodiscard]] static glm::vec2 AsY(glm::vec2 target, float y) { return SetY(target, y); }
};

}  // namespace Trellis::Extension
