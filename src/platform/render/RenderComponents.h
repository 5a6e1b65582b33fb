#pragma once

namespace Platform {

class ComponentRegistry;

/// The cameras, lights, renderers, effects and animator that content can name, and the
/// "mesh", "sprite" and "material" asset kinds (meshes and sprites resolve to the built-in
/// shapes and pictures by name).
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace Platform
