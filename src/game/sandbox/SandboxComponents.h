#pragma once

namespace Platform {
class ComponentRegistry;
}  // namespace Platform

namespace Brewline {

/// Registers the toolkit sandbox's behaviours (SandboxCharacter, SandboxStart).
void RegisterSandboxComponents(Platform::ComponentRegistry& registry);

}  // namespace Brewline
