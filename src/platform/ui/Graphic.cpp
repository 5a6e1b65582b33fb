#include "platform/ui/Graphic.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasGroup.h"

namespace Platform {

glm::vec4 Graphic::DrawnColor() const {
    glm::vec4 drawn = _color * _tint;
    drawn.a *= CanvasGroup::AlphaOver(Object());
    return drawn;
}

bool Graphic::IsHitBy(glm::vec2 screenPoint) const {
    return _raycastTarget && IsActiveAndEnabled() && CanvasGroup::BlocksRaycastsOver(Object()) &&
           Rect().ContainsWorldPoint(screenPoint);
}

}  // namespace Platform
