#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/Behaviour.h"

namespace Platform {
class ComponentRegistry;
class SceneObject;
}  // namespace Platform

namespace Brewline {

class Coffee;

/// The first level's lesson (LevelIndex 0): a hand points at the cup to tap, only that cup can
/// be tapped, and each tap moves the hand on to the next cup and unlocks it, for six cups in a
/// fixed order. The taught cups' TutorialCoffee behaviours report their taps; the cups move as
/// usual. In any other level the controller hides the hands on its first frame and does nothing
/// more, leaving the cups' colliders as the designer set them.
///
/// Nothing is saved: a first level built again from its template starts the lesson again.
class TutorialController final : public Platform::Behaviour {
public:
    /// Cups taught, and hands shown, in one lesson.
    static constexpr std::int32_t kTaughtCups = 6;

    // Designer-set ------------------------------------------------------------------------------
    /// The taught cups in teaching order (at least kTaughtCups); each carries a BoxCollider that
    /// takes its taps.
    std::vector<Coffee*> coffees;
    /// The hand over each taught cup, same order; hand 0 shown at the start, the others hidden.
    std::vector<Platform::SceneObject*> tutorialHands;
    /// The common parent of the hands.
    Platform::SceneObject* tutorialHandParent = nullptr;

    /// The next cup to unlock: 1 at the start, 6 when the lesson is over.
    std::int32_t tutorialIndex = 1;

    /// Hides the hand over the cup just tapped and, unless that was the last one, shows the next
    /// hand and unlocks the next cup (its collider on, the cup free to move).
    void SetTutorialStage();
    /// Switches off the colliders of the cups from `tutorialIndex` to the end of `coffees`.
    void DisableColliders();

    /// Outside the first level, hides the hands; in it, leaves only the first cup tappable.
    void Start() override;

private:
    [[nodiscard]] bool HasEveryPiece() const;
    void SetColliderEnabled(std::size_t cup, bool enabled) const;
};

/// Sits beside Coffee on each taught cup: the cup's first tap in the first level moves the lesson
/// on, once.
class TutorialCoffee final : public Platform::Behaviour {
public:
    /// Designer-set: the level's tutorial controller.
    TutorialController* tutorialController = nullptr;
    /// This cup's tap has moved the lesson on.
    bool CoffeeClicked = false;

    void OnTap() override;
};

/// Registers the tutorial's behaviours: "Brewline::TutorialController", "Brewline::TutorialCoffee"
/// and "Brewline::TutorialHand", with the framework's "Trellis::TutorialManager".
void RegisterTutorialComponents(Platform::ComponentRegistry& registry);

}  // namespace Brewline
