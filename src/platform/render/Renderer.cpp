/*
 * Joins the render system's list on enable and leaves it on disable.
 */
#include "platform/render/Renderer.h"

#include "platform/render/RenderSystem.h"

namespace Platform {

void Renderer::OnEnable() {
    RenderSystem::Get().Add(*this);
}
void Renderer::OnDisable() {
    RenderSystem::Get().Remove(*this);
}

}  // namespace Platform
