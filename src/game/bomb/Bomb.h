#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/scene/Behaviour.h"

namespace Platform {
class ComponentRegistry;
class NavMeshObstacle;
class Outline;
class ParticleEffect;
class SceneObject;
class WorldText;
}  // namespace Platform

namespace Brewline {

/// A board piece with a countdown of whole seconds shown above it. At zero it explodes, and
/// 1.5 s later the level fails unless it has ended otherwise in the meantime. A tap disarms it,
/// but only once it is free: freed by a neighbour's "Detector" volume touching it (as a locked
/// cup is), or free from the start by the designer. A disarmed bomb frees its own neighbours
/// through its detector volumes, opens its cell on the navigation mesh and shrinks away; it stays
/// on the board, shrunk to nothing.
///
/// The countdown runs on scaled time and lives only while the game is in the Game state: the
/// first tick that finds another state (level end, main menu) ends it for good, and the bomb
/// never explodes afterwards.
///
/// Expects on its own object a NavMeshObstacle, a collider for taps and a trigger volume for the
/// neighbours' detectors; among its children a WorldText label, the model `bombObject` (with the
/// outline) and the inactive detector volumes `_triggers`. The effects may be left unset.
class Bomb final : public Platform::Behaviour {
public:
    /// Outline width of a free bomb, in the outline's pixels.
    static constexpr float kOutlineWidth = 3.0f;
    /// Seconds from the explosion to the level's failure.
    static constexpr float kLevelFailDelay = 1.5f;
    /// The local scale the bomb pops up to; its children are drawn for it.
    static constexpr glm::vec3 kShownScale{1.0f, 2.0f, 1.0f};

    /// Seconds left; the designer sets the start, the countdown takes 1 each second.
    [[nodiscard]] std::int32_t BombTimer() const { return bombTimer; }
    /// Free: a tap disarms it.
    [[nodiscard]] bool CanBeDisarmed() const { return canBeDisarmed; }
    /// Disarmed or exploded: taps are ignored and the countdown has ended.
    [[nodiscard]] bool BombStopped() const { return bombStopped; }
    /// Blown up: stopped with its model hidden (a disarmed bomb shrinks away instead).
    [[nodiscard]] bool HasExploded() const;
    /// The label that shows the timer, found on the first frame; null before.
    [[nodiscard]] const Platform::WorldText* CounterLabel() const { return bombCounter; }

    /// Stops the bomb for good and frees its neighbours; it shrinks away shortly after.
    void DisarmBomb();
    /// One tick of the countdown: shows the timer (exploding at 0 or below), waits a second of
    /// game time, takes 1 off and goes on while the game is in the Game state and the bomb
    /// runs.
    Platform::Routine BombCounter();
    /// Shrinks a disarmed bomb away after 0.1 s and switches its detector volumes off.
    Platform::Routine DespawnBomb();
    /// Invoked by name 1.5 s after the explosion: fails the level if the game is still on.
    void LevelFail();

    void Start() override;
    void OnTap() override;
    void OnTriggerEnter(Platform::Collider& other) override;
    [[nodiscard]] const Platform::InvokeTable& Invokables() const override;

private:
    friend void RegisterBombComponents(Platform::ComponentRegistry& registry);

    void ShowTimer();
    void Explode();
    void PopIn();
    Platform::Outline& BombOutline() const;
    Platform::SceneObject& Model() const;
    Platform::SceneObject& Triggers() const;

    // Designer-set ------------------------------------------------------------------------------
    std::int32_t bombTimer = 0;
    bool canBeDisarmed = false;
    bool bombStopped = false;
    /// Replaced on the first frame by the first WorldText among the children.
    Platform::WorldText* bombCounter = nullptr;
    Platform::ParticleEffect* explosionParticle = nullptr;
    /// The visible bomb: hidden when it explodes, shrunk to nothing after it is disarmed.
    Platform::SceneObject* bombObject = nullptr;
    Platform::Outline* _outline = nullptr;
    Platform::ParticleEffect* _sadEmoji = nullptr;
    Platform::ParticleEffect* _fuse = nullptr;
    /// The detector volumes; inactive but for the moment after the bomb is disarmed.
    Platform::SceneObject* _triggers = nullptr;

    // Fetched on the first frame ----------------------------------------------------------------
    Platform::NavMeshObstacle* obstacle = nullptr;
};

/// Registers "Brewline::Bomb" and its designer-set fields.
void RegisterBombComponents(Platform::ComponentRegistry& registry);

}  // namespace Brewline
