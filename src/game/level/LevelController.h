#pragma once

#include "game/level/LevelTypes.h"
#include "platform/scene/Behaviour.h"

namespace Platform {
class ParticleEffect;
}  // namespace Platform

namespace Brewline {

/// Sits on the root of every puzzle level, next to HelperController: sets the camera for the
/// level, counts the cups still to be served and, when the last one is served, celebrates and
/// completes the level 1.5 s later.
///
/// The delayed calls belong to this behaviour, so a level unloaded within those 1.5 s (a
/// restart) drops its pending completion. Between the last serve and the completion the game
/// stays in the Game state.
class LevelController final : public Platform::Behaviour {
public:
    /// Seconds from the last serve to the confetti's sound.
    static constexpr float kAudioDelay = 0.1f;
    /// Seconds from the last serve to Game::LevelComplete.
    static constexpr float kCompleteDelay = 1.5f;

    /// Cups of the level not yet served: each cup adds 1 on its first frame, the box line takes 1
    /// for each cup counted into a box.
    int coffeeCounter = 0;
    /// Designer-set: the main camera's orthographic size for this level.
    float cameraSize = 5.0f;
    /// Designer-set; may be null.
    Platform::ParticleEffect* confettiParticle = nullptr;
    /// Designer-set label of the template; nothing reads it.
    LevelTypes levelType = LevelTypes::Normal;

    /// The celebration: confetti now, its sound 0.1 s later, the completion 1.5 s later.
    void LevelCompleted();
    /// Invoked by name 0.1 s after LevelCompleted: the confetti's sound.
    void AudioWithDelay();
    /// Invoked by name 1.5 s after LevelCompleted: Game::LevelComplete.
    void CompleteWithDelay();

    /// Sets the main camera's orthographic size (whenever the level is enabled).
    void OnEnable() override;
    [[nodiscard]] const Platform::InvokeTable& Invokables() const override;
};

}  // namespace Brewline
