#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"

namespace Platform {
class Animator;
class Transform;
}  // namespace Platform

namespace Brewline {

/// A customer box on the conveyor: it asks for three cups of one kind.
class CoffeeBox final : public Platform::Behaviour {
public:
    /// Designer-set: where served cups land, in arrival order.
    std::vector<Platform::Transform*> coffeeSlots;
    /// Designer-set: the box's animated model; served cups ride under its object.
    Platform::Animator* animator = nullptr;
    /// Cups counted into the box.
    int receivedCoffee = 0;
    /// Cups sent to the box and not yet counted.
    int coffeeOnTheWay = 0;

    [[nodiscard]] std::string TypeName() const override { return "Brewline::CoffeeBox"; }
};

}  // namespace Brewline
