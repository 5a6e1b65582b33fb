/*
 * Leads the player of the first level through a fixed series of cups, one tap at a time. At the
 * start the colliders of the cups still to come are switched off; each first tap on a taught cup
 * then moves the hand on and switches on the next cup. The controller's tutorialIndex is the
 * shared state that ties the steps together. In other levels the hands are hidden and taps change
 * nothing here.
 */
#include "game/tutorial/TutorialController.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "game/board/Coffee.h"
#include "game/tutorial/TutorialHand.h"
#include "game/tutorial/TutorialManager.h"
#include "levels/LevelManager.h"
#include "platform/base/Log.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneObject.h"

namespace Brewline {
namespace {

bool InTheFirstLevel() {
    return Trellis::LevelManager::LevelIndex == 0;
}

}  // namespace

// A lesson with a cup, a hand or the hands' parent missing would end in a tap that reaches past
// the end of a list: it is reported and stays inert, hands hidden.
void TutorialController::Start() {
    // Checked ahead of the level test, so an incomplete lesson is reported in whichever level it
    // stands.
    if (!HasEveryPiece()) {
        Platform::Log::Error("TutorialController on '" + Object().Path() + "' needs " +
                             std::to_string(kTaughtCups) +
                             " cups, as many hands and the hands' parent; the lesson is off");
    }
    if (!InTheFirstLevel() || !HasEveryPiece()) {
        if (tutorialHandParent) {
            tutorialHandParent->SetActive(false);
        }
        return;
    }
    DisableColliders();
}

bool TutorialController::HasEveryPiece() const {
    const auto present = [](const auto& list) {
        // The list may be longer than the lesson needs, but a null entry anywhere in it, even past
        // the taught cups, turns the lesson off.
        return std::ssize(list) >= kTaughtCups &&
               std::all_of(list.begin(), list.end(), [](const auto* each) { return each; });
    };
    return tutorialHandParent && present(coffees) && present(tutorialHands);
}

void TutorialController::DisableColliders() {
    // Cups before tutorialIndex keep their colliders: with an index of 1, cup 0 stays open to the
    // tap that starts the lesson.
    for (auto cup = static_cast<std::size_t>(tutorialIndex); cup < coffees.size(); ++cup) {
        SetColliderEnabled(cup, false);
    }
}

void TutorialController::SetColliderEnabled(std::size_t cup, bool enabled) const {
    // A cup without a BoxCollider is passed over.
    if (auto* collider = coffees[cup]->Object().GetComponent<Platform::BoxCollider>()) {
        collider->SetEnabled(enabled);
    }
}

void TutorialController::SetTutorialStage() {
    // Start leaves an incomplete lesson's cups in place and their taps still arrive here, so the
    // lists are checked again before they are indexed.
    if (!HasEveryPiece()) {
        return;
    }
    // tutorialIndex names the cup to open next and must be at least 1, as the hand before it is
    // hidden. With 1, hand 0 goes, hand 1 and the collider of cup 1 come on, and the index becomes
    // 2.
    const auto stage = static_cast<std::size_t>(tutorialIndex);
    tutorialHands[stage - 1]->SetActive(false);
    // After the last taught cup there is no next one: its hand is hidden and the index stays put.
    if (tutorialIndex >= kTaughtCups) {
        return;
    }
    tutorialHands[stage]->SetActive(true);
    SetColliderEnabled(stage, true);
    coffees[stage]->CanMove();
    tutorialIndex += 1;
}

// The same tap reaches the cup's Coffee, which moves the cup as usual.
void TutorialCoffee::OnTap() {
    if (!InTheFirstLevel() || CoffeeClicked || !tutorialController) {
        return;
    }
    // Each cup moves the lesson on once; without the flag, a second tap on the same cup would skip
    // a stage.
    CoffeeClicked = true;
    tutorialController->SetTutorialStage();
}

void RegisterTutorialComponents(Platform::ComponentRegistry& registry) {
    registry.Register<TutorialController>()
        .Field("coffees", &TutorialController::coffees)
        .Field("tutorialHands", &TutorialController::tutorialHands)
        .Field("tutorialHandParent", &TutorialController::tutorialHandParent)
        .Field("tutorialIndex", &TutorialController::tutorialIndex);
    registry.Register<TutorialCoffee>()
        .Field("tutorialController", &TutorialCoffee::tutorialController)
        .Field("CoffeeClicked", &TutorialCoffee::CoffeeClicked);
    registry.Register<TutorialHand>()
        .Field("bobDistance", &TutorialHand::bobDistance)
        .Field("bobSeconds", &TutorialHand::bobSeconds);
    registry.Register<Trellis::TutorialManager>();
}

}  // namespace Brewline
