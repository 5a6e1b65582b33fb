#pragma once

#include <glm/glm.hpp>

#include "platform/input/TapRouter.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace Testing {

/// How to lay out a test element; the defaults are a 100 x 100 box in the parent's centre.
struct RectDef {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
};

/// An engine with one canvas on a screen of the given size (pixels).
class UITestScene {
public:
    explicit UITestScene(glm::vec2 screen = {414.0f, 896.0f}) {
        Platform::Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        canvasObject.AddComponent<Platform::Canvas>();
    }

    Platform::SceneObject& Element(Platform::SceneObject& parent, std::string name,
                                   const RectDef& def = {}) {
        Platform::SceneObject& object = parent.CreateChild(std::move(name));
        auto& rect = Platform::RectTransform::Require(object);
        rect.SetAnchors(def.anchorMin, def.anchorMax);
        rect.SetPivot(def.pivot);
        rect.SetSizeDelta(def.size);
        rect.SetAnchoredPosition(def.position);
        return object;
    }
    Platform::SceneObject& Element(std::string name, const RectDef& def = {}) {
        return Element(canvasObject, std::move(name), def);
    }

    /// A press and a release at one screen point, handled in one frame.
    void Tap(glm::vec2 point) {
        pointer.PointerDown(point);
        pointer.PointerUp(point);
        engine.Step(1.0f / 60.0f);
    }

    /// The screen overlay of the last frame (the UI's quads).
    [[nodiscard]] const Platform::FramePacket& Frame() {
        return engine.GetSystem<Platform::RenderSystem>().LastFrame();
    }

    Platform::Engine engine;
    Platform::UISystem& ui = engine.GetSystem<Platform::UISystem>();
    Platform::TapRouter& pointer = engine.GetSystem<Platform::TapRouter>();
    Platform::SceneObject& canvasObject = engine.CreateObject("Canvas");
};

}  // namespace Testing
