/*
 * Adds an outline hull to the frame for each drawable mesh renderer that a visit from the
 * outline's object reaches. Construction and destruction only move the render system's count of
 * outlines; enabling and disabling add and remove the outline itself.
 */
#include "platform/render/Outline.h"

#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

void Outline::Collect(FrameBuilder& frame) const {
    if (_width <= 0.0f) {
        return;
    }
    Object().Visit(false, [this, &frame](const SceneObject& object) {
        for (const auto& component : object.Components()) {
            const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get());
            if (renderer && renderer->Enabled() && renderer->GetMesh()) {
                frame.AddOutline(renderer->AsOutline(_color, _width));
            }
        }
    });
}

// Room in the list of outlines switched on is made as outlines are built: most switch on later,
// in play.
Outline::Outline() {
    if (Engine* engine = Engine::Current()) {
        engine->GetSystem<RenderSystem>().NoteOutlineMade();
        _counted = true;
    }
}

Outline::~Outline() {
    Engine* engine = Engine::Current();
    // Takes back only what the constructor counted: an outline made with no current engine has
    // nothing to undo, and neither has one whose render system is not found.
    RenderSystem* render = engine && _counted ? engine->FindSystem<RenderSystem>() : nullptr;
    if (render) {
        render->NoteOutlineGone();
    }
}

void Outline::OnEnable() {
    RenderSystem::Get().Add(*this);
}
void Outline::OnDisable() {
    RenderSystem::Get().Remove(*this);
}

}  // namespace Platform
