/*
 * Works out what the canvas groups on an object and its ancestors amount to, through one shared
 * walk from the object up to the root that skips disabled groups. With no group found, each query
 * returns its starting value, 1 or true.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

template <typename Visit>
void ForEachGroupOver(const SceneObject& object, Visit&& visit) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        for (const auto& component : o->Components()) {
            const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            if (group && group->Enabled()) {
                visit(*group);
            }
        }
    }
}

}  // namespace

float CanvasGroup::AlphaOver(const SceneObject& object) {
    float alpha = 1.0f;
    // Clamping each factor first keeps a group at 2 from brightening one at 0.5: the product stays
    // 0.5, not 1.
    ForEachGroupOver(
        object, [&alpha](const CanvasGroup& g) { alpha *= std::clamp(g.Alpha(), 0.0f, 1.0f); });
    return alpha;
}

bool CanvasGroup::InteractableOver(const SceneObject& object) {
    bool interactable = true;
    ForEachGroupOver(object, [&interactable](const CanvasGroup& g) {
        interactable = interactable && g.Interactable();
    });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsOver(const SceneObject& object) {
    bool blocks = true;
    ForEachGroupOver(object,
                     [&blocks](const CanvasGroup& g) { blocks = blocks && g.BlocksRaycasts(); });
    return blocks;
}

}  // namespace Platform
