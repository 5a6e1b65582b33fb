/*
 * Tells the component registry which meta-game types exist and which of their members can be
 * filled in by name. One public function calls two local helpers, one for the coffee collection
 * and one for the challenges. Members that the components set for themselves while running are
 * left out.
 */
#include "game/meta/MetaComponents.h"

#include "game/looks/Silhouette.h"
#include "game/meta/ChallangeItem.h"
#include "game/meta/ChallangeManager.h"
#include "game/meta/CoffeeCollectionManager.h"
#include "game/meta/NewCoffeeController.h"
#include "game/meta/UnlockNewCoffee.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/render/Sprite.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace Brewline {
namespace {

// Each string repeats its member's name. The two are not tied together by the compiler, so a
// renamed member needs its string looked at too. currentSelectedCoffee is not listed, because
// browsing sets it.
void RegisterCollection(Platform::ComponentRegistry& registry) {
    registry.Register<CoffeeCollectionManager>()
        .Field("newCoffeeController", &CoffeeCollectionManager::newCoffeeController)
        .Field("coffeeCollection", &CoffeeCollectionManager::coffeeCollection)
        .Field("gameUI", &CoffeeCollectionManager::gameUI)
        .Field("_coffeeNames", &CoffeeCollectionManager::_coffeeNames)
        .Field("_totalIncomeText", &CoffeeCollectionManager::_totalIncomeText)
        .Field("_unlockLevelText", &CoffeeCollectionManager::_unlockLevelText)
        .Field("_unlockLevels", &CoffeeCollectionManager::_unlockLevels)
        .Field("coffeeModels", &CoffeeCollectionManager::coffeeModels)
        .Field("nextButton", &CoffeeCollectionManager::nextButton)
        .Field("previousButton", &CoffeeCollectionManager::previousButton)
        .Field("closeButton", &CoffeeCollectionManager::closeButton);
    // The pop-up's parent is missing here because Awake takes it from the object's first child.
    registry.Register<NewCoffeeController>()
        .Field("_header", &NewCoffeeController::_header)
        .Field("_coffeeIcon", &NewCoffeeController::_coffeeIcon)
        .Field("_coffeeName", &NewCoffeeController::_coffeeName)
        .Field("_income", &NewCoffeeController::_income)
        .Field("_sunRay", &NewCoffeeController::_sunRay)
        .Field("_background", &NewCoffeeController::_background)
        .Field("coffeeCollectionPosition", &NewCoffeeController::coffeeCollectionPosition)
        .Field("coffeeCollectionButton", &NewCoffeeController::coffeeCollectionButton);
    // These three values decide when a level announces a kind and what the pop-up shows:
    // _coffeeIndex is compared with CoffeeIndex, and the name and sprite are passed on.
    registry.Register<UnlockNewCoffee>()
        .Field("_coffeeIndex", &UnlockNewCoffee::_coffeeIndex)
        .Field("_coffeeName", &UnlockNewCoffee::_coffeeName)
        .Field("_coffeeSprite", &UnlockNewCoffee::_coffeeSprite);
    // The colour has a default in the class, a dark violet grey.
    registry.Register<Silhouette>().Field("color", &Silhouette::color);
}

// isPaid and isCompleted are not listed: the card raises them from the persisted arrays or on
// purchase, so they are not designer values.
void RegisterChallenges(Platform::ComponentRegistry& registry) {
    // Registered without fields, as the type has no members of its own.
    registry.Register<ChallangeManager>();
    registry.Register<ChallangeItem>()
        .Field("levelType", &ChallangeItem::levelType)
        .Field("levelId", &ChallangeItem::levelId)
        .Field("unlockLevel", &ChallangeItem::unlockLevel)
        .Field("levelPrice", &ChallangeItem::levelPrice)
        .Field("rewardAmount", &ChallangeItem::rewardAmount)
        .Field("locked", &ChallangeItem::locked)
        .Field("unlocked", &ChallangeItem::unlocked)
        .Field("completed", &ChallangeItem::completed)
        .Field("payButton", &ChallangeItem::payButton)
        .Field("playButton", &ChallangeItem::playButton)
        .Field("levelText", &ChallangeItem::levelText)
        .Field("unlockText", &ChallangeItem::unlockText)
        .Field("rewardText", &ChallangeItem::rewardText)
        .Field("priceText", &ChallangeItem::priceText);
}

}  // namespace

// The single entry point for these components. The helpers register different types and do not
// depend on each other's order.
void RegisterMetaComponents(Platform::ComponentRegistry& registry) {
    RegisterCollection(registry);
    RegisterChallenges(registry);
}

}  // namespace Brewline
