/*
 * Sizes the main camera when the level is enabled and plays out its ending. LevelCompleted queues
 * two delayed calls by name, and the table in Invokables ties those names to the methods that then
 * run.
 */
#include "game/level/LevelController.h"

#include "core/Game.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEffect.h"
#include "services/AudioManager.h"

namespace Brewline {

const Platform::InvokeTable& LevelController::Invokables() const {
    // These keys have to stay equal to the strings passed to Invoke in LevelCompleted.
    static const auto table = Platform::InvokeTable::Of<LevelController>({
        {"AudioWithDelay", &LevelController::AudioWithDelay},
        {"CompleteWithDelay", &LevelController::CompleteWithDelay},
    });
    return table;
}

// A level built with no camera in the scene (tools, some tests) has nothing to size.
void LevelController::OnEnable() {
    if (Platform::Camera* camera = Platform::Camera::Main()) {
        camera->SetOrthographicSize(cameraSize);
    }
}

void LevelController::LevelCompleted() {
    if (confettiParticle) {
        confettiParticle->Play();
    }
    Invoke("AudioWithDelay", kAudioDelay);
    // Both delays count from this call, so completion follows the sound by 1.5 - 0.1 = 1.4 s.
    Invoke("CompleteWithDelay", kCompleteDelay);
}

void LevelController::AudioWithDelay() {
    Trellis::AudioManager::Instance().Play(Trellis::Audio::AudioItemType::Confetti, 1.0f, true);
}

void LevelController::CompleteWithDelay() {
    Trellis::Core::Game::LevelComplete();
}

}  // namespace Brewline
