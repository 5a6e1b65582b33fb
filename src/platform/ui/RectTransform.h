#pragma once

#include <array>

#include <glm/glm.hpp>

#include "platform/content/AnchoredPlacement.h"
#include "platform/scene/Component.h"
#include "platform/tween/TweenTargets.h"

namespace Platform {

class SceneObject;

/// An axis-aligned rectangle: `min` is the bottom-left corner, `max` the top-right (+y up).
struct UIRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    [[nodiscard]] glm::vec2 Size() const { return max - min; }
    [[nodiscard]] glm::vec2 Center() const { return (min + max) * 0.5f; }
};

/// The rectangle of a UI element, laid out inside its parent's rectangle.
///
/// Units are canvas units: the canvas scales them to screen pixels (Canvas). Everything is
/// relative to the parent's rectangle (a parent without a RectTransform counts as a rectangle
/// of size 0 at its origin):
/// - anchors (min, max) are fractions of the parent's rectangle, (0, 0) its bottom-left corner
///   and (1, 1) its top-right. Equal anchors pin the element to one point of the parent; apart,
///   they stretch it with the parent.
/// - size = parent size x (anchorMax - anchorMin) + sizeDelta.
/// - pivot is a fraction of the element's own rectangle; it is the point the element turns and
///   scales about and the point its anchored position places.
/// - anchored position = where the pivot stands, from the anchor point (the point between the
///   anchors picked by the pivot).
///
/// Scale and rotation are the object's Transform (local scale, local rotation), so transform
/// tweens work on UI elements unchanged. The anchored position lives in the Transform's local
/// position too: moving the Transform moves the anchored position, and a change of the parent's
/// rectangle keeps every child's anchored position (children follow their anchors).
class RectTransform final : public Component, public IAnchored, public IAnchoredPlacement {
public:
    /// The object's RectTransform, added if it has none.
    static RectTransform& Require(SceneObject& object);

    [[nodiscard]] glm::vec2 AnchorMin() const { return _anchorMin; }
    [[nodiscard]] glm::vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMin(glm::vec2 anchor);
    void SetAnchorMax(glm::vec2 anchor);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    [[nodiscard]] glm::vec2 Pivot() const { return _pivot; }
    void SetPivot(glm::vec2 pivot);
    [[nodiscard]] glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(glm::vec2 sizeDelta);

    /// (0, 0) while the component is not attached to an object.
    [[nodiscard]] glm::vec2 AnchoredPosition() const override;
    void SetAnchoredPosition(const glm::vec2& position) override;

    /// Size in canvas units (see the class comment).
    [[nodiscard]] glm::vec2 Size() const;
    /// The rectangle in the element's own local space (the pivot at the origin).
    [[nodiscard]] UIRect LocalRect() const;
    /// The four corners in world space (screen pixels under a canvas): bottom-left,
    /// bottom-right, top-right, top-left.
    [[nodiscard]] std::array<glm::vec3, 4> WorldCorners() const;
    /// Whether a point (x, y) of world space (screen pixels under a canvas) lies inside the
    /// rectangle as scaled and turned. A rectangle scaled to 0 contains nothing.
    [[nodiscard]] bool ContainsWorldPoint(glm::vec2 point) const;

    /// The parent's RectTransform, or null.
    [[nodiscard]] RectTransform* ParentRect() const;

private:
    template <typename Edit>
    void EditKeepingChildren(Edit&& edit);
    [[nodiscard]] glm::vec2 AnchorPoint() const;

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _sizeDelta{100.0f};
};

}  // namespace Platform
