/*
 * Registers a light with the render system when enabled, removes it when disabled.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderSystem.h"

namespace Platform {

void Light::OnEnable() {
    RenderSystem::Get().Add(*this);
}
void Light::OnDisable() {
    RenderSystem::Get().Remove(*this);
}

}  // namespace Platform
