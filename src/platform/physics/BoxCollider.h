#pragma once

#include <glm/glm.hpp>

#include "platform/physics/Collider.h"

namespace Platform {

/// A box collider. `size` is the full edge length along each local axis, before the object's
/// scale (default 1, 1, 1; negative values are taken as their magnitude).
class BoxCollider : public Collider {
public:
    struct Def {
        glm::vec3 center{0.0f};
        glm::vec3 size{1.0f};
        bool isTrigger = false;
        bool walkable = false;
    };

    BoxCollider() : BoxCollider(Def{}) {}
    explicit BoxCollider(const Def& def);

    [[nodiscard]] const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size);

protected:
    [[nodiscard]] WorldShape ScaledShape(const glm::vec3& absScale) const override;

private:
    glm::vec3 _size;
};

}  // namespace Platform
