#pragma once

#include <string_view>
#include <vector>

#include "game/board/CoffeeType.h"
#include "game/boxline/BoxStates.h"
#include "platform/scene/Behaviour.h"

namespace Platform {
class Animator;
class SceneObject;
class Transform;
}  // namespace Platform

namespace Brewline {

/// A customer box on the conveyor: it asks for three cups of one kind.
///
/// The boxes of a level stand as siblings in queue order; BoxController moves them. A box's
/// life: Queue (waiting, `queueNumber` ≥ 1) → called (`isServed`, moving up, still Queue) →
/// Service at the station → three cups, "Pack" → Leaving when the next box is called.
///
/// Expects under `boxParent` one model per CoffeeType, named like the value, each with an
/// Animator whose controller knows the triggers "Moving", "Stop" and "Pack".
class CoffeeBox final : public Platform::Behaviour {
public:
    // Designer-set ------------------------------------------------------------------------------
    /// The kind this box asks for.
    CoffeeType coffeeType = CoffeeType::Coffee;
    /// Where served cups land, indexed by `receivedCoffee` (0, 1, 2).
    std::vector<Platform::Transform*> coffeeSlots;
    /// Holds one box model per CoffeeType; OnValidate shows the one of `coffeeType`.
    Platform::SceneObject* boxParent = nullptr;
    /// The animator of the active model (linked by OnValidate); served cups ride under its
    /// object.
    Platform::Animator* animator = nullptr;

    // Runtime -----------------------------------------------------------------------------------
    /// Cups counted into the box.
    int receivedCoffee = 0;
    /// Cups sent towards the box, from holder slots or by the picker; never more than three.
    int coffeeOnTheWay = 0;
    BoxStates boxState = BoxStates::Queue;
    /// The box has been called to the station.
    bool isServed = false;
    /// Place in the queue: 0 is the station, k the k-th waiting place. Set at creation from the
    /// sibling index (the first sibling is 1, the first to be called).
    int queueNumber = 0;

    /// Fires the animation trigger `trigger` on the box's model.
    void SetAnimation(std::string_view trigger);
    /// Where served cups ride: the animated model's object, or the box's own when the model
    /// lost its animator.
    [[nodiscard]] Platform::Transform& CupParent();
    /// The box stands at the station: Service.
    void BoxAtStation();
    void ChangeBoxState(BoxStates state);

    void Awake() override;
    void OnValidate() override;
};

}  // namespace Brewline
