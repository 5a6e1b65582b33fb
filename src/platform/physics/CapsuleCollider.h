#pragma once

#include "platform/physics/Collider.h"

namespace Platform {

/// A capsule collider along the object's local y axis: a cylinder with a half sphere on each
/// end. `height` is the total height, caps included; a height below 2 * radius gives a sphere.
/// Before scale; the world radius takes the larger of |x| and |z| scale, the height |y|.
/// Defaults: radius 0.5, height 2.
class CapsuleCollider : public Collider {
public:
    struct Def {
        glm::vec3 center{0.0f};
        float radius = 0.5f;
        float height = 2.0f;
        bool isTrigger = false;
        bool walkable = false;
    };

    CapsuleCollider() : CapsuleCollider(Def{}) {}
    explicit CapsuleCollider(const Def& def);

    [[nodiscard]] float Radius() const { return _radius; }
    void SetRadius(float radius);
    [[nodiscard]] float Height() const { return _height; }
    void SetHeight(float height);

protected:
    [[nodiscard]] WorldShape ScaledShape(const glm::vec3& absScale) const override;

private:
    float _radius;
    float _height;
};

}  // namespace Platform
