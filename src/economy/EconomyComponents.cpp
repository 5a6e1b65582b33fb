#include "economy/EconomyComponents.h"

#include "economy/CurrencyManager.h"
#include "platform/content/ComponentRegistry.h"

namespace Trellis {

void RegisterEconomyComponents(Platform::ComponentRegistry& registry) {
    registry.Register<CurrencyManager>();
}

}  // namespace Trellis
