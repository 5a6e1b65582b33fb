#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Trellis {

/// Registers the content-visible economy components: CurrencyManager, the progression managers
/// (EXPManager, SouvenirManager, QuestManager, ShopManager) and their placeholder views.
void RegisterEconomyComponents(Platform::ComponentRegistry& registry);

}  // namespace Trellis
