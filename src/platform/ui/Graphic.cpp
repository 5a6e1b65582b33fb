/*
 * Works out a graphic's final colour and whether a screen point hits it, taking in the canvas
 * groups above.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasGroup.h"

namespace Platform {

glm::vec4 Graphic::DrawnColor() const {
    return DrawnColor(CanvasGroup::AlphaOver(Object()));
}

glm::vec4 Graphic::DrawnColor(float groupAlpha) const {
    glm::vec4 drawn = _color * _tint;
    drawn.a *= groupAlpha;
    return drawn;
}

bool Graphic::IsHitBy(glm::vec2 screenPoint) const {
    // The group walk and the rectangle test run only when the earlier conditions hold.
    return _raycastTarget && IsActiveAndEnabled() && CanvasGroup::BlocksRaycastsOver(Object()) &&
           Rect().ContainsWorldPoint(screenPoint);
}

}  // namespace Platform
