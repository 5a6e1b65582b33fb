#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cassert>

#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace Platform {
namespace {

void CollectBelow(const SceneObject& object, const SceneObject& root, std::vector<Graphic*>& into) {
    if (!object.ActiveSelf()) {
        return;
    }
    if (&object != &root && object.GetComponent<Canvas>()) {
        return;  // a nested canvas draws its own subtree
    }
    for (const auto& component : object.Components()) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (graphic && graphic->Enabled()) {
            into.push_back(graphic);
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        CollectBelow(object.Child(i), root, into);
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
    rect.SetSizeDelta(screenSize / _scaleFactor);
    GetTransform().SetWorldPlacement(glm::vec3(screenSize * 0.5f, 0.0f), glm::quat(1, 0, 0, 0),
                                     glm::vec3(_scaleFactor));
}

void Canvas::CollectGraphics(std::vector<Graphic*>& into) const {
    if (Object().ActiveInHierarchy()) {
        CollectBelow(Object(), Object(), into);
    }
}

Graphic* Canvas::Raycast(glm::vec2 screenPoint) const {
    _graphics.clear();
    CollectGraphics(_graphics);
    const auto hit =
        std::find_if(_graphics.rbegin(), _graphics.rend(),
                     [screenPoint](const Graphic* g) { return g->IsHitBy(screenPoint); });
    return hit == _graphics.rend() ? nullptr : *hit;
}

void Canvas::Build(FrameBuilder& frame) const {
    _graphics.clear();
    CollectGraphics(_graphics);
    for (const Graphic* graphic : _graphics) {
        UIMeshBuilder mesh(frame, graphic->GetTransform().LocalToWorldMatrix(),
                           graphic->DrawnColor(), graphic, _vertices);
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
