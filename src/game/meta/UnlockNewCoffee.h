#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/scene/Behaviour.h"

namespace Platform {
struct Sprite;
}

namespace Brewline {

/// Placed in the level that introduces a coffee kind. On the level's first frame, when the
/// number of kinds announced so far (LevelManager::CoffeeIndex) equals _coffeeIndex, it plays the
/// collection's new-kind pop-up, which counts the kind; a restart of the level then finds the
/// count past _coffeeIndex and shows nothing.
class UnlockNewCoffee final : public Platform::Behaviour {
public:
    // Designer-set.
    /// The value of CoffeeIndex at which this kind is new (0 for the first announced kind).
    std::int32_t _coffeeIndex = 0;
    /// The kind's display name ("Caramel Macchiato").
    std::string _coffeeName;
    /// The kind's icon (a "CupN" sprite). May be null: the pop-up then shows no picture.
    std::shared_ptr<const Platform::Sprite> _coffeeSprite;

    void Start() override;
};

}  // namespace Brewline
