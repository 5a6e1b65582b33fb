/*
 * Recolours the sprites under three parent transforms in place, then gives one shared material to
 * the background renderers. Each parent and the material are optional: whatever is not linked is
 * skipped and the rest is still applied.
 */
#include "game/board/ColorController.h"

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"

namespace Brewline {
namespace {

void Tint(Platform::SceneObject& object, const Platform::Color& color) {
    if (auto* sprite = object.GetComponent<Platform::SpriteRenderer>()) {
        sprite->SetColor(color);
    }
}

// Each slot's picture is on its first child.
void TintSlots(const Platform::SceneObject& parent, std::size_t count,
               const Platform::Color& color) {
    // The count must not exceed the number of children, because every index below it is looked up.
    for (std::size_t i = 0; i < count; ++i) {
        Platform::SceneObject& slot = parent.Child(i);
        if (slot.ChildCount() > 0) {
            Tint(slot.Child(0), color);
        }
    }
}

}  // namespace

void ColorController::UpdateColors() {
    if (groundParent) {
        const Platform::SceneObject& ground = groundParent->Object();
        for (std::size_t i = 0; i < ground.ChildCount(); ++i) {
            Tint(ground.Child(i), groundColor);
        }
    }
    // The last two holder slots are the bonus row's and keep their own colour.
    if (cupHolderParent) {
        const Platform::SceneObject& holders = cupHolderParent->Object();
        const std::size_t count = holders.ChildCount();
        // With 7 slots the first 5 are tinted; with 2 or fewer none are. The test comes before the
        // subtraction because the count is unsigned and would wrap round to a huge number.
        TintSlots(holders, count > 2 ? count - 2 : 0, cupHolderColor);
    }
    if (coffeeSlotParent) {
        const Platform::SceneObject& slots = coffeeSlotParent->Object();
        TintSlots(slots, slots.ChildCount(), coffeeSlotColor);
    }
    if (backgroundMat) {
        for (Platform::MeshRenderer* renderer : background) {
            renderer->SetMaterial(*backgroundMat);
        }
    }
}

}  // namespace Brewline
