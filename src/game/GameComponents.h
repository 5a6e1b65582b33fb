#pragma once

namespace Platform {
class ComponentRegistry;
}  // namespace Platform

namespace Brewline {

/// Registers every game behaviour and enum that content can name ("Brewline::Coffee", ...).
/// Call after Platform::RegisterPlatformComponents.
void RegisterGameComponents(Platform::ComponentRegistry& registry);

}  // namespace Brewline
