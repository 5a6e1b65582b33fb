#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIMeshBuilder.h"

namespace Platform {

/// Base of everything a canvas draws (images, filled images, text labels).
///
/// A graphic draws into its object's RectTransform (added when missing) in the colour it is
/// given, times the tint of a button or toggle that uses it, with alpha times the alpha of the
/// canvas groups over it. Graphics draw in hierarchy order (a parent before its children, a
/// child before its next sibling), so later ones cover earlier ones. With the raycast-target
/// flag a graphic catches the pointer where it is drawn (even at alpha 0), so taps there never
/// reach what lies behind it.
class Graphic : public Behaviour, public IColored {
public:
    /// Linear RGBA 0..1; default opaque white.
    [[nodiscard]] glm::vec4 Color() const override { return _color; }
    void SetColor(const glm::vec4& color) override { _color = color; }

    [[nodiscard]] bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool raycastTarget) { _raycastTarget = raycastTarget; }

    [[nodiscard]] RectTransform& Rect() const { return RectTransform::Require(Object()); }

    /// Set by a button or toggle that uses this graphic for its look; multiplies the colour.
    [[nodiscard]] const glm::vec4& Tint() const { return _tint; }
    void SetTint(const glm::vec4& tint) { _tint = tint; }

    /// The colour as drawn: colour x tint, alpha x the canvas groups' alpha.
    [[nodiscard]] glm::vec4 DrawnColor() const;
    /// As DrawnColor, with the canvas groups' alpha already known.
    [[nodiscard]] glm::vec4 DrawnColor(float groupAlpha) const;

    /// Whether the pointer at `screenPoint` hits this graphic: active, enabled, a raycast
    /// target, not under a group that lets the pointer through, and the point inside its
    /// rectangle as placed, scaled and turned.
    [[nodiscard]] bool IsHitBy(glm::vec2 screenPoint) const;

    /// Appends this graphic's quads (in its local space) to `mesh`.
    virtual void Populate(UIMeshBuilder& mesh) const = 0;

private:
    glm::vec4 _color{1.0f};
    glm::vec4 _tint{1.0f};
    bool _raycastTarget = true;
};

}  // namespace Platform
