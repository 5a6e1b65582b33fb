#pragma once

namespace Platform {
class ComponentRegistry;
}  // namespace Platform

namespace Brewline {

/// Registers every type the game's content can name beyond the engine's own: the framework's
/// (bootstrap, level managers), the services', the economy's, the screens' and the game's
/// behaviours and enums ("Brewline::Coffee", ...), and the game's looks (RegisterGameLooks).
/// Call after Platform::RegisterPlatformComponents.
void RegisterGameComponents(Platform::ComponentRegistry& registry);

}  // namespace Brewline
