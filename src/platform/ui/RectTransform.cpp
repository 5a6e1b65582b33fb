#include "platform/ui/RectTransform.h"

#include <utility>
#include <vector>

#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

float Cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Inclusive test against a convex quad given in winding order; a collapsed quad has no inside.
bool QuadContains(const std::array<glm::vec3, 4>& corners, glm::vec2 point) {
    const glm::vec2 a(corners[0]);
    const float area = Cross(glm::vec2(corners[1]) - a, glm::vec2(corners[2]) - a) +
                       Cross(glm::vec2(corners[2]) - a, glm::vec2(corners[3]) - a);
    if (std::abs(area) < 1e-6f) {
        return false;
    }
    const float sign = area > 0.0f ? 1.0f : -1.0f;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const glm::vec2 from(corners[i]);
        const glm::vec2 to(corners[(i + 1) % corners.size()]);
        if (sign * Cross(to - from, point - from) < 0.0f) {
            return false;
        }
    }
    return true;
}

// The rectangles whose anchor points follow `object`'s rectangle: its children's, and below a
// child whose anchors stretch, that child's own (its size follows the parent's). Any other
// rectangle deeper down is measured from a parent that the edit does not change.
void CollectAnchoredBelow(const SceneObject& object,
                          std::vector<std::pair<RectTransform*, glm::vec2>>& kept) {
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject& child = object.Child(i);
        auto* rect = child.GetComponent<RectTransform>();
        if (!rect) {
            continue;
        }
        kept.emplace_back(rect, rect->AnchoredPosition());
        if (rect->AnchorMin() != rect->AnchorMax()) {
            CollectAnchoredBelow(child, kept);
        }
    }
}

// Runs `edit`, then puts every rectangle whose anchor point it moves back at the anchored position
// it had.
template <typename Edit>
void KeepAnchoredPositionsBelow(SceneObject& object, Edit&& edit) {
    std::vector<std::pair<RectTransform*, glm::vec2>> kept;
    CollectAnchoredBelow(object, kept);
    std::forward<Edit>(edit)();
    for (const auto& [below, position] : kept) {
        below->SetAnchoredPosition(position);
    }
}

}  // namespace

// Children placed before the object had a rectangle were measured from its origin (a missing
// rectangle counts as size 0 there); the new rectangle must not move them.
RectTransform& RectTransform::Require(SceneObject& object) {
    if (auto* existing = object.GetComponent<RectTransform>()) {
        return *existing;
    }
    RectTransform* added = nullptr;
    KeepAnchoredPositionsBelow(object, [&] { added = &object.AddComponent<RectTransform>(); });
    return *added;
}

RectTransform* RectTransform::ParentRect() const {
    SceneObject* parent = Object().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

// A change of this rectangle moves the anchor points of everything below it; children keep
// their anchored positions, as anchoring promises.
template <typename Edit>
void RectTransform::EditKeepingChildren(Edit&& edit) {
    KeepAnchoredPositionsBelow(Object(), std::forward<Edit>(edit));
}

void RectTransform::SetAnchorMin(glm::vec2 anchor) {
    SetAnchors(anchor, _anchorMax);
}

void RectTransform::SetAnchorMax(glm::vec2 anchor) {
    SetAnchors(_anchorMin, anchor);
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    const glm::vec2 position = AnchoredPosition();
    EditKeepingChildren([&] {
        _anchorMin = min;
        _anchorMax = max;
    });
    SetAnchoredPosition(position);
}

void RectTransform::SetPivot(glm::vec2 pivot) {
    const glm::vec2 position = AnchoredPosition();
    EditKeepingChildren([&] { _pivot = pivot; });
    SetAnchoredPosition(position);
}

void RectTransform::SetSizeDelta(glm::vec2 sizeDelta) {
    const glm::vec2 position = AnchoredPosition();
    EditKeepingChildren([&] { _sizeDelta = sizeDelta; });
    SetAnchoredPosition(position);
}

glm::vec2 RectTransform::AnchorPoint() const {
    const RectTransform* parent = ParentRect();
    if (!parent) {
        return glm::vec2(0.0f);
    }
    const UIRect area = parent->LocalRect();
    return area.min + area.Size() * glm::mix(_anchorMin, _anchorMax, _pivot);
}

glm::vec2 RectTransform::AnchoredPosition() const {
    if (!IsAttached()) {
        return glm::vec2(0.0f);
    }
    return glm::vec2(GetTransform().LocalPosition()) - AnchorPoint();
}

void RectTransform::SetAnchoredPosition(const glm::vec2& position) {
    Transform& transform = GetTransform();
    const glm::vec2 local = AnchorPoint() + position;
    transform.SetLocalPosition({local, transform.LocalPosition().z});
}

glm::vec2 RectTransform::Size() const {
    const RectTransform* parent = ParentRect();
    const glm::vec2 parentSize = parent ? parent->Size() : glm::vec2(0.0f);
    return parentSize * (_anchorMax - _anchorMin) + _sizeDelta;
}

UIRect RectTransform::LocalRect() const {
    const glm::vec2 size = Size();
    return {-_pivot * size, (glm::vec2(1.0f) - _pivot) * size};
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    const UIRect r = LocalRect();
    const glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
    const auto at = [&toWorld](float x, float y) {
        return glm::vec3(toWorld * glm::vec4(x, y, 0.0f, 1.0f));
    };
    return {at(r.min.x, r.min.y), at(r.max.x, r.min.y), at(r.max.x, r.max.y), at(r.min.x, r.max.y)};
}

bool RectTransform::ContainsWorldPoint(glm::vec2 point) const {
    return QuadContains(WorldCorners(), point);
}

}  // namespace Platform
