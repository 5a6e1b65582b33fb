#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Trellis::Extension {

/// Operations on 3D vectors. The Set* forms change the caller's vector; the As* forms copy.
class Vector3Extensions {
public:
    Vector3Extensions() = delete;

    static glm::vec3 SetX(glm::vec3& target, float x) { return Set(target, 0, x); }
    static glm::vec3 SetY(glm::vec3& target, float y) { return Set(target, 1, y); }
    static glm::vec3 SetZ(glm::vec3& target, float z) { return Set(target, 2, z); }
    [[nodiscard]] static glm::vec3 AsX(glm::vec3 target, float x) { return SetX(target, x); }
    [[nodiscard]] static glm::vec3 AsY(glm::vec3 target, float y) { return SetY(target, y); }
    [[nodiscard]] static glm::vec3 AsZ(glm::vec3 target, float z) { return SetZ(target, z); }
    /// (x, z): the inverse of Vector2Extensions::TopDown, dropping y.
    [[nodiscard]] static glm::vec2 FromTopDown(glm::vec3 target) { return {target.x, target.z}; }

private:
    static glm::vec3 Set(glm::vec3& target, int axis, float value) {
        target[axis] = value;
        return target;
    }
};

}  // namespace Trellis::Extension
