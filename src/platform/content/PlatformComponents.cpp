#include "platform/content/PlatformComponents.h"

#include "platform/audio/AudioComponents.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/ui/UIComponents.h"

namespace Platform {

// One line per engine module that has content-visible components, e.g.
// RegisterPhysicsComponents(registry);
void RegisterPlatformComponents(ComponentRegistry& registry) {
    RegisterAudioComponents(registry);
    RegisterUIComponents(registry);
}

}  // namespace Platform
