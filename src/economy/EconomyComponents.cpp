/*
 * Registers the economy's managers and placeholder views with the component registry, binding by
 * name the scene links a designer sets.
 */
#include "economy/EconomyComponents.h"

#include "economy/CurrencyManager.h"
#include "economy/EXPManager.h"
#include "economy/ProgressionViews.h"
#include "economy/QuestManager.h"
#include "economy/ShopManager.h"
#include "economy/SouvenirManager.h"
#include "platform/content/ComponentRegistry.h"
#include "ui/EXPBar.h"

namespace Trellis {

void RegisterEconomyComponents(Platform::ComponentRegistry& registry) {
    // No fields: both balances are static and saved, so a scene object carries none of its own.
    registry.Register<CurrencyManager>();
    registry.Register<EXPManager>().Field("_expBar", &EXPManager::_expBar);
    registry.Register<SouvenirManager>()
        .Field("_parent", &SouvenirManager::_parent)
        .Field("_souvenirParent", &SouvenirManager::_souvenirParent);
    registry.Register<QuestManager>();
    registry.Register<ShopManager>()
        .Field("_parent", &ShopManager::_parent)
        .Field("_shopParent", &ShopManager::_shopParent);
    // These five types are empty classes, so there is no member to bind.
    registry.Register<QuestSO>();
    registry.Register<QuestType>();
    registry.Register<QuestUI>();
    registry.Register<ShopUI>();
    registry.Register<SouvenirUI>();
}

}  // namespace Trellis
