#include "game/board/Coffee.h"

#include <cassert>
#include <cmath>
#include <numbers>

#include "core/Game.h"
#include "game/board/RewindController.h"
#include "game/boosters/HelperController.h"
#include "game/boxline/BoxController.h"
#include "game/boxline/CoffeeBox.h"
#include "game/holders/CupHolder.h"
#include "game/holders/CupHolderController.h"
#include "game/level/LevelController.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/SmallFunction.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenSystem.h"
#include "services/AudioManager.h"
#include "services/HapticManager.h"

namespace Brewline {
namespace {

using Platform::Ease;
using Platform::Tweens;
using Trellis::HapticManager;
using Trellis::HapticType;
using Trellis::Audio::AudioItemType;

constexpr float kPopDuration = 0.35f;
constexpr float kRevealDelay = 0.25f;
constexpr float kVolumesOnSeconds = 0.1f;
constexpr float kRewindReturnSeconds = 0.2f;
constexpr float kSpeedAfterRewind = 20.0f;
constexpr float kJumpPower = 3.0f;
constexpr float kJumpSeconds = 0.25f;
constexpr glm::vec3 kPunchAmount{0.3f};
constexpr float kPunchSeconds = 0.3f;
constexpr float kPunchElasticity = 0.1f;
constexpr float kShakeSeconds = 0.3f;
constexpr float kShakeSwings = 3.0f;
constexpr float kShakeDistance = 0.12f;
constexpr float kFullRowVolume = 0.7f;
// Cups put back in a cell face the camera.
constexpr glm::vec3 kCellFacing{0.0f, -180.0f, 0.0f};

void PlaySound(AudioItemType type) {
    Trellis::AudioManager::Instance().Play(type, 1.0f, false);
}

void PlayHaptic(HapticType type) {
    HapticManager::Instance().Play(type);
}

bool IsOnItsWay(CoffeeStates state) {
    return state == CoffeeStates::Moving || state == CoffeeStates::MovingToCustomer ||
           state == CoffeeStates::CoffeePickedup || state == CoffeeStates::CoffeeHandled;
}

}  // namespace

const Platform::InvokeTable& Coffee::Invokables() const {
    static const auto table = Platform::InvokeTable::Of<Coffee>({
        {"DisableRewindTriggers", &Coffee::DisableRewindTriggers},
    });
    return table;
}

Platform::Transform& Coffee::Model() const {
    assert(_currentCoffeeModel && "a cup needs its model: run the content tool's normalise");
    return *_currentCoffeeModel;
}

void Coffee::Start() {
    PopIn(Model(), Platform::Random::Range(0.2f, 0.6f));
    if (coffeePack) {
        PopIn(coffeePack->GetTransform(), Platform::Random::Range(0.2f, 0.6f));
    }
    agent = Object().GetComponent<Platform::NavMeshAgent>();
    _path.Reserve(Platform::NavMeshPath::kTypicalCorners);
    obstacle = Object().GetComponent<Platform::NavMeshObstacle>();
    CollectOutlines();
    levelController = Object().GetComponentInParent<LevelController>();
    if (levelController) {
        levelController->coffeeCounter += 1;
    }
    helperController = Object().GetComponentInParent<HelperController>();
    rewindController = Object().GetComponent<RewindController>();
    startingPosition = GetTransform().Position();
    startingCoffeeSlot = Object().Parent();
    agent->SetEnabled(false);
    obstacle->SetEnabled(true);
    if (coffeStage == CoffeeStates::CanMove) {
        ShowOutlines();
    }
}

void Coffee::PopIn(Platform::Transform& target, float delay) {
    target.SetLocalScale(glm::vec3(0.0f));
    Tweens().ScaleTo(target, 1.0f, kPopDuration, {.ease = Ease::OutBack, .delay = delay});
}

void Coffee::PunchModel() {
    Tweens().PunchScale(Model(), kPunchAmount, kPunchSeconds, 1, kPunchElasticity);
}

// A hidden cup's model is inactive at this moment, so it collects nothing and never shows an
// outline, even once revealed.
void Coffee::CollectOutlines() {
    _outline.clear();
    Platform::SceneObject* model = Object().FindChild(CoffeeTypeName(coffeeType));
    if (model && model->ActiveInHierarchy()) {
        _outline = model->GetComponentsInChildren<Platform::Outline>(false);
    }
}

void Coffee::ShowOutlines() {
    for (Platform::Outline* outline : _outline) {
        outline->SetEnabled(true);
        outline->SetOutlineWidth(kOutlineWidth);
    }
}

void Coffee::SetOutlinesEnabled(bool enabled) {
    for (Platform::Outline* outline : _outline) {
        outline->SetEnabled(enabled);
    }
}

// Every departure hides the face, so it is shown again before it plays.
void Coffee::ShowSadFace() {
    if (_sadEmoji) {
        _sadEmoji->Object().SetActive(true);
        _sadEmoji->Play();
    }
}

void Coffee::Play(Platform::ParticleEffect* effect) {
    if (effect) {
        effect->Play();
    }
}

void Coffee::OnTriggerEnter(Platform::Collider& other) {
    if (other.Object().Tag() != "Detector" || coffeStage != CoffeeStates::Locked) {
        return;
    }
    CanMove();
    if (isHidden) {
        RevealCoffee();
    }
}

void Coffee::CanMove() {
    coffeStage = CoffeeStates::CanMove;
    for (Platform::Outline* outline : _outline) {
        outline->SetEnabled(true);
        outline->SetOutlineWidth(0.0f);
        Tweens().FloatTo(
            *outline, [outline] { return outline->OutlineWidth(); },
            [outline](float width) { outline->SetOutlineWidth(width); }, kOutlineWidth,
            kPopDuration, {.ease = Ease::OutBack});
    }
}

void Coffee::RevealCoffee() {
    isHidden = false;
    if (coffeePack) {
        coffeePack->SetActive(false);
    }
    Platform::Transform& model = Model();
    model.SetLocalScale(glm::vec3(0.0f));
    model.Object().SetActive(true);
    Tweens().ScaleTo(model, 1.0f, kPopDuration, {.ease = Ease::OutBack, .delay = kRevealDelay});
    Play(revealParticle);
}

// A tap can reach a cup in the frame its level is built, before the cup's first frame has found
// its agent and obstacle; such a tap is ignored like any tap while the cup is not ready. A cup
// that a rewind is sending home is still on its way: a tap then would leave with a slot reserved
// and be put back in its cell when the return lands.
void Coffee::OnTap() {
    if (Trellis::Core::Game::CurrentState() != Trellis::UI::GameStateEnum::Game || !IsStarted() ||
        IsOnItsWay(coffeStage) || _returningToCell) {
        return;
    }
    if (coffeStage == CoffeeStates::Locked) {
        ShowSadFace();
        PlayHaptic(HapticType::Failure);
        return;
    }
    cupHolder = cupHolderController ? cupHolderController->GetFirstEmptyCupHolder() : nullptr;
    if (!cupHolder) {
        RefuseForAFullRow();
        return;
    }
    obstacle->SetEnabled(false);
    Tweens().CompleteTweensOf(Model().Object());
    Model().SetLocalScale(glm::vec3(1.0f));
    StartCoroutine(MoveToTarget());
    PlaySound(AudioItemType::Pop);
}

// The shake moves the model sideways about where it stands, fading out, and ends exactly there.
void Coffee::RefuseForAFullRow() {
    if (Trellis::AudioManager::AudioEnabled && fullRowSound) {
        Platform::AudioSource::PlayClipAtPoint(fullRowSound, GetTransform().Position(),
                                               kFullRowVolume);
    }
    if (_shake.IsActive()) {
        return;
    }
    Platform::Transform& model = Model();
    const glm::vec3 rest = model.LocalPosition();
    _shake = Tweens().FloatTo(
        model.Object(), [] { return 0.0f; },
        [&model, rest](float t) {
            const float swing = std::sin(t * kShakeSwings * 2.0f * std::numbers::pi_v<float>);
            model.SetLocalPosition(rest + glm::vec3(kShakeDistance * swing * (1.0f - t), 0, 0));
        },
        1.0f, kShakeSeconds, {.ease = Ease::Linear});
}

Platform::Routine Coffee::MoveToTarget() {
    if (rewindController) {
        rewindController->Clear();
    }
    _rewindTriggers->SetActive(true);
    Invoke("DisableRewindTriggers", kVolumesOnSeconds);
    PunchModel();
    PlayHaptic(HapticType::Medium);
    _triggers->SetActive(true);
    cupHolder->currentCoffee = this;
    currentDestination = &cupHolder->GetTransform();
    coffeStage = CoffeeStates::Moving;
    if (helperController) {
        helperController->lastCoffee = this;
        helperController->rewindCounter = 1;
    }
    if (_sadEmoji) {
        _sadEmoji->Object().SetActive(false);
    }
    SetOutlinesEnabled(false);

    co_await Platform::WaitForSeconds{kVolumesOnSeconds};

    _triggers->SetActive(false);
    // A rewind during the wait has sent the cup home already and released its slot.
    if (!currentDestination) {
        co_return;
    }
    agent->SetEnabled(true);
    if (!WalkToDestination()) {
        GoBackToCellLocked();
    }
}

bool Coffee::WalkToDestination() {
    if (!agent->CalculatePath(currentDestination->Position(), _path) ||
        _path.Status() != Platform::NavMeshPathStatus::PathComplete) {
        Platform::Log::Info(kCantReachLog);
        return false;
    }
    return agent->SetPath(_path);
}

void Coffee::GoBackToCellLocked() {
    agent->SetEnabled(false);
    GetTransform().SetEulerAngles(kCellFacing);
    GetTransform().SetPosition(startingPosition);
    cupHolder->currentCoffee = nullptr;
    currentDestination = nullptr;
    coffeStage = CoffeeStates::Locked;
}

void Coffee::DisableRewindTriggers() {
    _rewindTriggers->SetActive(false);
}

void Coffee::Update() {
    switch (coffeStage) {
        case CoffeeStates::MovingToCustomer:
            if (HasArrived()) {
                JumpIntoBox();
            }
            break;
        case CoffeeStates::Moving:
            if (!atCoffeeSlot && HasArrived()) {
                ArriveAtSlot();
            }
            break;
        default:
            break;
    }
}

bool Coffee::HasArrived() const {
    return !agent->PathPending() && agent->IsOnNavMesh() &&
           agent->RemainingDistance() <= agent->StoppingDistance();
}

void Coffee::ArriveAtSlot() {
    atCoffeeSlot = true;
    cupHolder->coffeeIsHere = true;
    cupHolder->cupHolderController->CheckCupHolderSlots();
}

void Coffee::JumpIntoBox() {
    JumpToCurrentBoxSlot(true);
    boxController->HandleCoffee();
    coffeStage = CoffeeStates::CoffeeHandled;
    Play(_collectParticle);
    PlaySound(AudioItemType::Collect);
    if (helperController && helperController->lastCoffee == this) {
        helperController->lastCoffee = nullptr;
    }
}

// Lands in the box's next free spot (the box's count before this cup). A cup that walked in
// rides with the box once it has landed; a picked cup is under the box already.
void Coffee::JumpToCurrentBoxSlot(bool rideWhenLanded) {
    CoffeeBox& box = *boxController->currentBox;
    const glm::vec3 landing =
        box.coffeeSlots.at(static_cast<std::size_t>(box.receivedCoffee))->Position();
    Platform::SmallFunction<void()> ride = nullptr;
    if (rideWhenLanded) {
        ride = [cup = Platform::Ref<Coffee>(this),
                boxModel = Platform::Ref<Platform::SceneObject>(&box.CupParent().Object())] {
            if (cup && boxModel) {
                cup->agent->SetEnabled(false);
                cup->GetTransform().SetParent(&boxModel->GetTransform());
            }
        };
    }
    Tweens().JumpTo(GetTransform(), landing, kJumpPower, 1, kJumpSeconds,
                    {.onComplete = std::move(ride)});
}

// A cup sent back from a blocked path keeps its old slot in `cupHolder`, which another cup may
// have reserved since; only the slot this cup still holds is released.
void Coffee::ReleaseSlot() {
    if (cupHolder && cupHolder->currentCoffee == this) {
        cupHolder->currentCoffee = nullptr;
        cupHolder->coffeeIsHere = false;
    }
}

Platform::Routine Coffee::MoveFromSlot() {
    _headingForTheBox = true;
    currentDestination = boxController->coffeeDestination;
    ReleaseSlot();
    boxController->currentBox->coffeeOnTheWay += 1;
    pickerUsed = true;

    co_await Platform::NextFrame{};

    agent->SetEnabled(true);
    coffeStage = CoffeeStates::MovingToCustomer;
    cupHolder->cupHolderController->CheckCupHolderSlots();
    // With no way to the box the cup stays at its slot, counted by the box as on its way.
    WalkToDestination();
}

void Coffee::MoveToTargetFromSlot() {
    StartCoroutine(MoveFromSlot());
}

// A cup the box has pulled (it sets off one frame later) or the picker has lifted belongs to
// the box: it is not rewound, so it cannot be pulled out of the box after it was counted.
void Coffee::ReturnToStartingPosition() {
    if (_headingForTheBox) {
        return;
    }
    _returningToCell = true;
    coffeStage = CoffeeStates::CanMove;
    LeaveTheHolderRow();
    currentDestination = nullptr;
    if (helperController) {
        helperController->rewindCounter -= 1;
    }
    if (rewindController) {
        rewindController->SetCoffeeStatesBack();
    }
    if (agent->Enabled()) {
        agent->SetSpeed(0.0f);
        agent->ResetPath();
    }
    StartCoroutine(ReturnToCell());
}

Platform::Routine Coffee::ReturnToCell() {
    co_await Platform::WaitForSeconds{kRewindReturnSeconds};

    GetTransform().SetEulerAngles(kCellFacing);
    GetTransform().SetParent(&startingCoffeeSlot->GetTransform());
    GetTransform().SetPosition(startingPosition);
    agent->SetSpeed(kSpeedAfterRewind);
    agent->SetEnabled(false);
    PunchModel();
    if (coffeStage == CoffeeStates::CanMove) {
        ShowOutlines();
    }
    if (helperController && helperController->lastCoffee == this) {
        helperController->lastCoffee = nullptr;
    }
    _returningToCell = false;
}

// A neighbour that has gone to the box since it was recorded (walking there, or lifted into it
// by the picker) is not locked again.
void Coffee::ResetStatementOnRewind(CoffeeStates state) {
    if (state != CoffeeStates::Locked || _headingForTheBox) {
        return;
    }
    coffeStage = CoffeeStates::Locked;
    agent->SetEnabled(false);
    obstacle->SetEnabled(true);
    for (Platform::Outline* outline : _outline) {
        outline->SetEnabled(false);
        outline->SetOutlineWidth(0.0f);
    }
    Model().SetLocalScale(glm::vec3(1.0f));
}

void Coffee::MoveWithPicker() {
    if (pickerUsed) {
        return;
    }
    pickerUsed = true;
    if (boxController->currentBox->coffeeOnTheWay <= 2) {
        // The lift ends whatever the cup was doing: its walk to a slot, a rewind's return home.
        StopAllCoroutines();
        _returningToCell = false;
        StartCoroutine(PickerRoutine());
    }
}

// A cup rewound or lifted by the picker out of the holder row (standing in its slot or on its way
// there) gives its slot back, and the row checks again whether it is full, as when a cup leaves
// for the box: a full row's fail countdown stops once there is room.
void Coffee::LeaveTheHolderRow() {
    if (!cupHolder) {
        return;
    }
    CupHolderController* row = cupHolder->cupHolderController;
    ReleaseSlot();
    cupHolder = nullptr;
    atCoffeeSlot = false;
    if (row) {
        row->CheckCupHolderSlots();
    }
}

// The detector volumes stay at the cell the cup leaves, under the level root, so that they
// free the neighbours there. A picked cup is served: it is no longer the move a rewind undoes.
Platform::Routine Coffee::PickerRoutine() {
    _headingForTheBox = true;
    LeaveTheHolderRow();
    if (helperController && helperController->lastCoffee == this) {
        helperController->lastCoffee = nullptr;
    }
    if (isHidden) {
        RevealCoffee();
    }
    _triggers->SetActive(true);
    _triggers->SetParent(&levelController->Object());
    CoffeeBox& box = *boxController->currentBox;
    box.coffeeOnTheWay += 1;
    currentDestination = boxController->coffeeDestination;
    coffeStage = CoffeeStates::CoffeePickedup;
    if (_sadEmoji) {
        _sadEmoji->Object().SetActive(false);
    }
    SetOutlinesEnabled(false);
    GetTransform().SetParent(&box.CupParent());
    agent->SetEnabled(false);
    JumpToCurrentBoxSlot(false);
    boxController->HandleCoffee();
    coffeStage = CoffeeStates::CoffeeHandled;
    Play(_collectParticle);
    PlayHaptic(HapticType::Medium);

    co_await Platform::WaitForSeconds{kVolumesOnSeconds};

    _triggers->SetActive(false);
}

// Designer tooling: shows the model of the cup's kind (or the cover of a hidden cup) and links
// it. The last child holds the effects and stays as it is.
void Coffee::OnValidate() {
    for (std::size_t i = 0; i + 1 < Object().ChildCount(); ++i) {
        Object().Child(i).SetActive(false);
    }
    Platform::SceneObject* model = Object().FindChild(CoffeeTypeName(coffeeType));
    if (!model) {
        Platform::Log::Error("Coffee '" + Object().Path() + "' has no model child named '" +
                             std::string(CoffeeTypeName(coffeeType)) + "'");
        return;
    }
    model->SetActive(true);
    _currentCoffeeModel = &model->GetTransform();
    if (isHidden) {
        model->SetActive(false);
        if (coffeePack) {
            coffeePack->SetActive(true);
        }
    }
}

}  // namespace Brewline
