#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Trellis {

/// Registers the content-visible economy components (CurrencyManager).
void RegisterEconomyComponents(Platform::ComponentRegistry& registry);

}  // namespace Trellis
