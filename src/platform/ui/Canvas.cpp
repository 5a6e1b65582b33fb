/*
 * Fits a canvas to the screen and walks its subtree to list the graphics it draws, each with the
 * group alpha over it. Drawing goes through that list forwards and the pointer searches it
 * backwards, so what is drawn last is hit first. Both refill the shared _drawn list before reading
 * it, so a change in the subtree shows at the next call. Enabling fits the canvas before it joins
 * the UI system, and disabling takes it out again.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cassert>

#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace Platform {
namespace {

// Visits the active, enabled graphics below `object` in drawing order, each with the product of
// the alphas of the enabled canvas groups on and over it (`alpha` holds those above `object`):
// one walk down instead of a walk up to the root from every graphic.
template <typename Visit>
void VisitGraphicsBelow(const SceneObject& object, const SceneObject& root, float alpha,
                        Visit& visit) {
    if (!object.ActiveSelf()) {
        return;
    }
    // Groups are gathered in a pass of their own, so a group listed after a graphic on the same
    // object still dims it. The alpha is a by-value copy, so siblings are unaffected.
    for (const auto& component : object.Components()) {
        if (&object != &root && dynamic_cast<const Canvas*>(component.get())) {
            return;  // a nested canvas draws its own subtree
        }
        const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
        if (group && group->Enabled()) {
            alpha *= std::clamp(group->Alpha(), 0.0f, 1.0f);
        }
    }
    for (const auto& component : object.Components()) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (graphic && graphic->Enabled()) {
            visit(*graphic, alpha);
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        VisitGraphicsBelow(object.Child(i), root, alpha, visit);
    }
}

}  // namespace

void Canvas::SetSortingOrder(int order) {
    _sortingOrder = order;
    if (auto* engine = Engine::Current(); engine && IsActiveAndEnabled()) {
        engine->GetSystem<UISystem>().SortCanvases();
    }
}

void Canvas::SetReferenceResolution(glm::vec2 resolution) {
    assert(resolution.x > 0.0f && resolution.y > 0.0f &&
           "a canvas reference resolution needs a positive width and height");
    _referenceResolution = resolution;
    // The size stays zero until the first fit; before that the new resolution is only stored.
    if (_screenSize.x > 0.0f) {
        FitToScreen(_screenSize);
    }
}

RectTransform& Canvas::Rect() const {
    return RectTransform::Require(Object());
}

void Canvas::FitToScreen(glm::vec2 screenSize) {
    _screenSize = screenSize;
    _scaleFactor =
        std::min(screenSize.x / _referenceResolution.x, screenSize.y / _referenceResolution.y);
    if (_scaleFactor <= 0.0f) {
        _scaleFactor = 1.0f;  // a minimised window has no size; keep the layout finite
    }
    RectTransform& rect = Rect();
    rect.SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
    rect.SetPivot(glm::vec2(0.5f));
    // A 414 x 1792 screen with the 828 x 1792 reference gives min(0.5, 1) = 0.5, so the rectangle
    // is 828 x 3584 units and, scaled by 0.5 below, covers the screen again.
    rect.SetSizeDelta(screenSize / _scaleFactor);
    GetTransform().SetWorldPlacement(glm::vec3(screenSize * 0.5f, 0.0f), glm::quat(1, 0, 0, 0),
                                     glm::vec3(_scaleFactor));
}

template <typename Visit>
void Canvas::VisitGraphics(Visit&& visit) const {
    const SceneObject& root = Object();
    // The walk tests each object's own flag only, so inactive ancestors must be ruled out here.
    if (root.ActiveInHierarchy()) {
        const SceneObject* above = root.Parent();
        // The walk multiplies in the root's own groups, so the starting alpha comes from the
        // parent; starting at the root would count them twice, 0.5 becoming 0.25.
        VisitGraphicsBelow(root, root, above ? CanvasGroup::AlphaOver(*above) : 1.0f, visit);
    }
}

void Canvas::CollectGraphics(std::vector<Graphic*>& into) const {
    VisitGraphics([&into](Graphic& graphic, float) { into.push_back(&graphic); });
}

void Canvas::CollectDrawn() const {
    _drawn.clear();
    VisitGraphics([this](Graphic& graphic, float groupAlpha) {
        _drawn.push_back({&graphic, groupAlpha});
    });
}

Graphic* Canvas::Raycast(glm::vec2 screenPoint) const {
    CollectDrawn();
    const auto hit = std::find_if(
        _drawn.rbegin(), _drawn.rend(),
        [screenPoint](const DrawnGraphic& drawn) { return drawn.graphic->IsHitBy(screenPoint); });
    return hit == _drawn.rend() ? nullptr : hit->graphic;
}

void Canvas::Build(FrameBuilder& frame) const {
    CollectDrawn();
    for (const auto& [graphic, groupAlpha] : _drawn) {
        // Populate must not reach CollectDrawn on this canvas, which would clear the list being
        // looped over.
        UIMeshBuilder mesh(frame, graphic->GetTransform().LocalToWorldMatrix(),
                           graphic->DrawnColor(groupAlpha), graphic, _vertices);
        graphic->Populate(mesh);
        mesh.Finish();
    }
}

void Canvas::OnEnable() {
    FitToScreen(UISystem::ScreenSize());
    Engine::Get().GetSystem<UISystem>().AddCanvas(*this);
}

void Canvas::OnDisable() {
    if (auto* ui = Engine::Get().FindSystem<UISystem>()) {
        ui->RemoveCanvas(*this);
    }
}

}  // namespace Platform
