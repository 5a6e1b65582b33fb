/*
 * Makes the sandbox's behaviours known to the component registry and binds the character's speed,
 * hit force and hit point to the names that content uses.
 */
#include "game/sandbox/SandboxComponents.h"

#include "game/sandbox/SandboxCharacter.h"
#include "platform/content/ComponentRegistry.h"

namespace Brewline {

void RegisterSandboxComponents(Platform::ComponentRegistry& registry) {
    registry.Register<SandboxCharacter>()
        .Field("_speed", &SandboxCharacter::_speed)
        .Field("_hitForce", &SandboxCharacter::_hitForce)
        .Field("_hitFrom", &SandboxCharacter::_hitFrom);
    registry.Register<SandboxStart>();
}

}  // namespace Brewline
