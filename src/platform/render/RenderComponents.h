#pragma once

namespace Platform {

class ComponentRegistry;

/// The renderers, effects and animator that content can name, and the "mesh" and "material"
/// asset kinds (meshes resolve to the procedural shapes by name).
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace Platform
