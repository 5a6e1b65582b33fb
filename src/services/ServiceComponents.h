#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Trellis {

/// Registers the content-visible service components: AudioManager (each effect's item is
/// written as its clip's asset name, "_pop": "Pop"; the clips' asset kind must be declared),
/// HapticManager and AdsManager.
void RegisterServiceComponents(Platform::ComponentRegistry& registry);

}  // namespace Trellis
