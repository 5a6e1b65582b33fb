#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Brewline {

/// Registers the meta-game's components: the coffee collection, its new-kind pop-up and the
/// level marker that plays it, and the challenge cards.
void RegisterMetaComponents(Platform::ComponentRegistry& registry);

}  // namespace Brewline
