#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "game/board/CoffeeStates.h"
#include "game/board/CoffeeType.h"
#include "platform/audio/AudioClip.h"
#include "platform/nav/NavMeshTypes.h"
#include "platform/scene/Behaviour.h"
#include "platform/tween/Tween.h"

namespace Platform {
class NavMeshAgent;
class NavMeshObstacle;
class Outline;
class ParticleEffect;
class SceneObject;
class Transform;
}  // namespace Platform

namespace Brewline {

class BoxController;
class CupHolder;
class CupHolderController;
class HelperController;
class LevelController;
class RewindController;

/// One cup on the board, and the only thing the player taps during play.
///
/// A free cup that is tapped reserves the first free holder slot and walks there over the
/// navigation mesh; the box at the serving station later pulls it from the slot (MoveFromSlot),
/// and the cup walks into the box and is counted. Leaving its cell, the cup switches on its
/// detector volumes (`_triggers`, tagged "Detector", freeing and revealing the neighbours they
/// touch) and its rewind volumes (`_rewindTriggers`, recording the neighbours for a rewind) for
/// a tenth of a second. Whether a way really exists is decided when the cup sets off: the
/// obstacles of the standing cups carve the mesh, and a cup with no complete way goes back to its
/// cell, locked.
///
/// Expects on its own object a NavMeshAgent, a NavMeshObstacle, a RewindController and a collider
/// tagged "Coffee"; among its children one model per CoffeeType named like the value; among its
/// ancestors the level root with LevelController and HelperController.
class Coffee final : public Platform::Behaviour {
public:
    /// Sent by the first tap when the cup's way to its slot is blocked.
    static constexpr const char* kCantReachLog = "CANT REACH THE TARGET";
    /// Outline width of a free cup, pixels.
    static constexpr float kOutlineWidth = 5.0f;

    // Designer-set ------------------------------------------------------------------------------
    CoffeeType coffeeType = CoffeeType::Coffee;
    /// The starting state: Locked or CanMove.
    CoffeeStates coffeStage = CoffeeStates::Locked;
    /// The cup starts under its cover (`coffeePack`).
    bool isHidden = false;
    /// The model child named after `coffeeType`; kept up to date by OnValidate.
    Platform::Transform* _currentCoffeeModel = nullptr;
    Platform::SceneObject* coffeePack = nullptr;
    Platform::ParticleEffect* revealParticle = nullptr;
    Platform::ParticleEffect* _sadEmoji = nullptr;
    Platform::ParticleEffect* _collectParticle = nullptr;
    BoxController* boxController = nullptr;
    CupHolderController* cupHolderController = nullptr;
    /// The detector volumes; inactive at rest.
    Platform::SceneObject* _triggers = nullptr;
    /// The rewind volumes; inactive at rest.
    Platform::SceneObject* _rewindTriggers = nullptr;
    /// Sounds when a free cup is tapped while every holder slot is taken (with sound on); may be
    /// null.
    Platform::AudioClipPtr fullRowSound;

    // Found or recorded on the first frame ------------------------------------------------------
    /// Outlines under the model of `coffeeType` that were active on the first frame (none for a
    /// hidden cup, whose model is inactive then).
    std::vector<Platform::Outline*> _outline;
    Platform::NavMeshAgent* agent = nullptr;
    Platform::NavMeshObstacle* obstacle = nullptr;
    LevelController* levelController = nullptr;
    HelperController* helperController = nullptr;
    RewindController* rewindController = nullptr;
    /// The cell: the cup's parent at the start.
    Platform::SceneObject* startingCoffeeSlot = nullptr;
    /// World position of the cup in its cell.
    glm::vec3 startingPosition{0.0f};

    // Runtime -----------------------------------------------------------------------------------
    /// The slot reserved by the last accepted tap.
    CupHolder* cupHolder = nullptr;
    /// Where the agent is sent.
    Platform::Transform* currentDestination = nullptr;
    /// The cup has arrived at its slot.
    bool atCoffeeSlot = false;
    /// The cup has been sent to the box (from its slot or by the picker).
    bool pickerUsed = false;

    // Operations --------------------------------------------------------------------------------
    /// Frees the cup: state CanMove, outlines grow to full width.
    void CanMove();
    /// Takes the cover off and pops the model up.
    void RevealCoffee();
    /// The tap's walk to the reserved slot: volumes on for 0.1 s, then the path.
    Platform::Routine MoveToTarget();
    /// The box pulls the cup from its slot: release the slot, one frame later walk to the box.
    Platform::Routine MoveFromSlot();
    void MoveToTargetFromSlot();
    /// Rewind of this cup: back to its cell, free, its slot released; taps wait until it is home
    /// (0.2 s). Nothing for a cup the box has pulled or the picker has lifted.
    void ReturnToStartingPosition();
    /// Rewind of the cup whose departure recorded this one: locked again when `state` is Locked,
    /// unless the cup has gone to the box since.
    void ResetStatementOnRewind(CoffeeStates state);
    /// The picker lifts the cup straight into the current box, out of whatever it was doing (a
    /// walk to its slot, which it gives back; a rewind's return).
    void MoveWithPicker();
    /// Invoked by name 0.1 s after a move to a slot starts.
    void DisableRewindTriggers();

    void Start() override;
    void Update() override;
    void OnTap() override;
    void OnTriggerEnter(Platform::Collider& other) override;
    void OnValidate() override;
    [[nodiscard]] const Platform::InvokeTable& Invokables() const override;

    /// The model of the cup's kind (`_currentCoffeeModel`).
    [[nodiscard]] Platform::Transform& Model() const;

private:
    void PopIn(Platform::Transform& target, float delay);
    void PunchModel();
    void CollectOutlines();
    void ShowOutlines();
    void SetOutlinesEnabled(bool enabled);
    /// Sends the agent along a complete path to `currentDestination`; logs kCantReachLog and
    /// returns false when there is none.
    bool WalkToDestination();
    [[nodiscard]] bool HasArrived() const;
    void ArriveAtSlot();
    void JumpIntoBox();
    void JumpToCurrentBoxSlot(bool rideWhenLanded);
    void GoBackToCellLocked();
    void ReleaseSlot();
    void LeaveTheHolderRow();
    void ShowSadFace();
    /// A free cup tapped with no slot to go to: a short shake of the model and fullRowSound,
    /// nothing else. A tap while it shakes only sounds again.
    void RefuseForAFullRow();
    Platform::Routine ReturnToCell();
    Platform::Routine PickerRoutine();
    static void Play(Platform::ParticleEffect* effect);

    /// Pulled by the box or lifted by the picker: the cup belongs to the box from that step on.
    bool _headingForTheBox = false;
    /// A rewind's return home is under way (0.2 s).
    bool _returningToCell = false;
    /// The last path asked for, kept so that the next walk reuses its storage.
    Platform::NavMeshPath _path;
    /// The model's shake of RefuseForAFullRow; inactive at rest.
    Platform::Tween _shake;
};

}  // namespace Brewline
