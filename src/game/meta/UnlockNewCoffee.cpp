#include "game/meta/UnlockNewCoffee.h"

#include "game/meta/CoffeeCollectionManager.h"
#include "game/meta/NewCoffeeController.h"
#include "levels/LevelManager.h"

namespace Brewline {

void UnlockNewCoffee::Start() {
    if (_coffeeIndex != Trellis::LevelManager::CoffeeIndex) {
        return;
    }
    // A scene without the collection (a test world, a tool) has nobody to announce the kind to,
    // and the kind stays uncounted until a level with the pop-up is played.
    CoffeeCollectionManager* collection = CoffeeCollectionManager::TryInstance();
    if (collection && collection->newCoffeeController) {
        collection->newCoffeeController->NewCoffeeUnlocked(_coffeeName, _coffeeSprite);
    }
}

}  // namespace Brewline
