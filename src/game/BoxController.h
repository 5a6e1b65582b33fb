#pragma once

#include "platform/scene/Behaviour.h"

namespace Platform {
class Transform;
}  // namespace Platform

namespace Brewline {

class CoffeeBox;

/// The box line: calls boxes to the serving station and counts the cups they are served.
class BoxController final : public Platform::Behaviour {
public:
    /// Designer-set: where cups walk to be served, at the station.
    Platform::Transform* coffeeDestination = nullptr;
    /// The box standing at the station, or null.
    CoffeeBox* currentBox = nullptr;

    /// Counts a cup into the current box.
    void HandleCoffee();

    [[nodiscard]] std::string TypeName() const override { return "Brewline::BoxController"; }
};

}  // namespace Brewline
