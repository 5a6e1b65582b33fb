#pragma once

namespace Platform {
class ComponentRegistry;
}  // namespace Platform

namespace Trellis {

/// Registers the framework's content-visible behaviours: the bootstrap, the level managers, the
/// level kinds and stages. Call it after Platform::RegisterPlatformComponents, before the game
/// scene loads (the game's start-up, the content tool, tests that load content).
void RegisterFrameworkComponents(Platform::ComponentRegistry& registry);

}  // namespace Trellis
