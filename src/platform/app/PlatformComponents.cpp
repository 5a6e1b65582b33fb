/*
 * Gathers the component registrations of the engine's modules into one call, so that the caller
 * passes a single registry and need not know the modules. A module without a line here stays
 * unregistered by this call.
 */
#include "platform/app/PlatformComponents.h"

#include "platform/audio/AudioComponents.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/nav/NavComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UIComponents.h"

namespace Platform {

// One line per engine module that has content-visible components.
void RegisterPlatformComponents(ComponentRegistry& registry) {
    RegisterAudioComponents(registry);
    RegisterPhysicsComponents(registry);
    RegisterNavComponents(registry);
    RegisterRenderComponents(registry);
    RegisterUIComponents(registry);
}

}  // namespace Platform
