/*
 * Removes the level's object over several frames and, in debug builds, completes the game
 * directly, without going through Progress.
 */
#include "levels/StagelessLevel.h"

#include "core/Game.h"
#include "platform/input/Keyboard.h"
#include "platform/scene/Engine.h"

namespace Trellis {

void StagelessLevel::Unload() {
    Platform::Engine::Get().DestroyOverFrames(Object());
}

void StagelessLevel::Update() {
#ifndef NDEBUG
    if (Platform::Keyboard::GetKeyDown(Platform::KeyCode::Space)) {
        Core::Game::LevelComplete();
    }
#endif
}

}  // namespace Trellis
