#pragma once

namespace Platform {
class ComponentRegistry;
}  // namespace Platform

namespace Trellis {

/// Registers the toolkit's content-visible behaviours and enums: the camera controls, the
/// cursor, the joystick, the character's animation events and the ragdoll ("Trellis/Ragdoll",
/// at most one per object). The asset kinds of sprites and audio clips must be declared.
void RegisterToolkitComponents(Platform::ComponentRegistry& registry);

}  // namespace Trellis
