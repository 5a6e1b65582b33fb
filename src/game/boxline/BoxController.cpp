#include "game/boxline/BoxController.h"

#include <string>

#include "core/Game.h"
#include "game/board/Coffee.h"
#include "game/boxline/CoffeeBox.h"
#include "game/holders/CupHolder.h"
#include "game/holders/CupHolderController.h"
#include "game/level/LevelController.h"
#include "platform/base/Log.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenSystem.h"

namespace Brewline {
namespace {

using Platform::Ease;
using Platform::TweenAxis;
using Platform::Tweens;

}  // namespace

const Platform::InvokeTable& BoxController::Invokables() const {
    static const auto table = Platform::InvokeTable::Of<BoxController>({
        {"RequestNewBox", &BoxController::RequestNewBox},
    });
    return table;
}

// Without its holder row or its queue places the line cannot serve at all; it says so once and
// stays idle rather than failing later, frame after frame.
void BoxController::Start() {
    levelController = Object().GetComponentInParent<LevelController>();
    if (!cupHolderController || lines.empty()) {
        Platform::Log::Error("BoxController '" + Object().Path() +
                             "' needs its cupHolderController and at least lines[0] (the "
                             "station); the box line stays idle");
        return;
    }
    RequestNewBox();
}

void BoxController::RequestNewBox() {
    coffeeSlotsChecked = false;
    AdvanceBelt();
    cupHolderController->newBoxOnTheWay = true;
    for (CoffeeBox* box : coffeeBoxes) {
        if (!box->isServed) {
            box->SetAnimation("Moving");
            box->queueNumber -= 1;
            if (box->queueNumber == 0) {
                CallToStation(*box);
            } else {
                MoveUp(*box);
            }
        } else if (box->boxState != BoxStates::Leaving) {
            SendAway(*box);
        }
    }
}

void BoxController::AdvanceBelt() {
    if (productionLine) {
        Tweens().MoveAxisTo(*productionLine, TweenAxis::X, productionLine->Position().x + kBeltStep,
                            kToStationSeconds, {.ease = Ease::OutSine});
    }
}

Platform::Transform* BoxController::Line(int place) const {
    const auto index = static_cast<std::size_t>(place);
    if (place < 0 || index >= lines.size()) {
        Platform::Log::Error("BoxController '" + Object().Path() + "' has no lines[" +
                             std::to_string(place) + "]: every box needs its queue place");
        return nullptr;
    }
    return lines[index];
}

// Marked as served at once, not on arrival: a call while it moves up must not call it again.
void BoxController::CallToStation(CoffeeBox& box) {
    currentBox = &box;
    box.isServed = true;
    if (Platform::Transform* station = Line(0)) {
        Tweens().MoveTo(box.GetTransform(), station->Position(), kToStationSeconds,
                        {.ease = Ease::OutSine, .onComplete = [line = Platform::Ref(this)] {
                             if (line) {
                                 line->OnBoxArrived();
                             }
                         }});
    }
}

void BoxController::MoveUp(CoffeeBox& box) {
    if (Platform::Transform* place = Line(box.queueNumber)) {
        Tweens().MoveTo(box.GetTransform(), place->Position(), kMoveUpSeconds,
                        {.onComplete = [waiting = Platform::Ref(&box)] {
                            if (waiting) {
                                waiting->SetAnimation("Stop");
                            }
                        }});
    }
}

// The box stays in the scene where its drive ends.
void BoxController::SendAway(CoffeeBox& box) {
    box.boxState = BoxStates::Leaving;
    Tweens().MoveLocalAxisTo(box.GetTransform(), TweenAxis::X, kLeaveLocalX, kLeaveSeconds);
}

void BoxController::OnBoxArrived() {
    currentBox->boxState = BoxStates::Service;
    currentRequiredCoffee = currentBox->coffeeType;
    pickerCanBeUsed = true;
    StartCoroutine(RequestCoffeeEverySec());
    currentBox->SetAnimation("Stop");
    boxAtStation = true;
    cupHolderController->newBoxOnTheWay = false;
}

// One loop that waits and scans, rather than a fresh routine per scan: the same scans at the
// same times, without a new routine every tenth of a second.
Platform::Routine BoxController::RequestCoffeeEverySec() {
    while (true) {
        co_await Platform::WaitForSeconds{kPollSeconds};
        RequestCoffeeFromSlots();
    }
}

void BoxController::RequestCoffeeFromSlots() {
    if (!boxAtStation) {
        return;
    }
    for (const CupHolder* holder : cupHolderController->cupHolders) {
        if (CanPull(*holder)) {
            // The cup's first step releases the slot and counts it as on its way at once, so
            // the next holders of this scan already see the box's new count.
            Coffee& cup = *holder->currentCoffee;
            cup.StartCoroutine(cup.MoveFromSlot());
        }
    }
    coffeeSlotsChecked = true;
}

bool BoxController::CanPull(const CupHolder& holder) const {
    return currentBox->coffeeOnTheWay < kCupsPerBox && holder.currentCoffee &&
           holder.currentCoffee->coffeeType == currentRequiredCoffee && holder.coffeeIsHere;
}

void BoxController::HandleCoffee() {
    if (!currentBox || currentBox->boxState != BoxStates::Service) {
        return;
    }
    currentBox->receivedCoffee += 1;
    if (currentBox->receivedCoffee >= kCupsPerBox) {
        CloseBox();
    }
    CountServedCup();
}

void BoxController::CloseBox() {
    currentBox->SetAnimation("Pack");
    pickerCanBeUsed = false;
    Invoke("RequestNewBox", kNextBoxDelay);
    boxAtStation = false;
}

// Only the cup that takes the count from 1 to 0 in the Game state completes the level, so a
// cup counted after the level ended (or a count gone below zero) starts nothing again.
void BoxController::CountServedCup() {
    if (!levelController) {
        return;
    }
    const int before = levelController->coffeeCounter;
    levelController->coffeeCounter -= 1;
    if (before == 1 && Trellis::Core::Game::CurrentState() == Trellis::UI::GameStateEnum::Game) {
        cupHolderController->levelCompleted = true;
        levelController->LevelCompleted();
    }
}

CoffeeType BoxController::GetRequestedCoffeeData() const {
    return currentBox ? currentBox->coffeeType : currentRequiredCoffee;
}

}  // namespace Brewline
