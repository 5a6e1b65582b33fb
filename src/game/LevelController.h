#pragma once

#include "platform/scene/Behaviour.h"

namespace Brewline {

/// Sits on the root of every puzzle level: counts the cups still to be served.
class LevelController final : public Platform::Behaviour {
public:
    /// Cups of the level not yet served: each cup adds 1 on its first frame, the box line takes 1
    /// for each cup counted into a box.
    int coffeeCounter = 0;

    [[nodiscard]] std::string TypeName() const override { return "Brewline::LevelController"; }
};

}  // namespace Brewline
