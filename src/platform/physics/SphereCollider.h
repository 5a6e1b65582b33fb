#pragma once

#include "platform/physics/Collider.h"

namespace Platform {

/// A sphere collider. `radius` is before the object's scale; the largest absolute world scale
/// axis applies. Default radius 0.5.
class SphereCollider : public Collider {
public:
    struct Def {
        glm::vec3 center{0.0f};
        float radius = 0.5f;
        bool isTrigger = false;
        bool walkable = false;
    };

    SphereCollider() : SphereCollider(Def{}) {}
    explicit SphereCollider(const Def& def);

    [[nodiscard]] float Radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    [[nodiscard]] WorldShape ScaledShape(const glm::vec3& absScale) const override;

private:
    float _radius;
};

}  // namespace Platform
