/*
 * Keeps one progress value for all levels and tells the listeners of a change before the level
 * manager hears of completion.
 */
#include "levels/Level.h"

#include "levels/LevelManager.h"
#include "platform/base/StaticReset.h"
#include "platform/input/Keyboard.h"
#include "platform/time/Time.h"

namespace Trellis {
namespace {

const Platform::StaticReset resetLevel{"Trellis::Level", [] {
                                           Level::OnLevelProgressChange.Clear();
                                           // The listeners are cleared first, so this reset
                                           // reaches none of them.
                                           Level::SetProgress(0.0f);
                                       }};

}  // namespace

void Level::SetProgress(float value) {
    _levelProgress = value;
    OnLevelProgressChange.Raise(value);
    // Nothing is latched here: each call with 1 or more asks for completion again.
    if (value >= 1.0f) {
        LevelManager::Instance().LevelComplete();
    }
}

void Level::Configure() {
    SetProgress(0.0f);
}

void Level::Update() {
#ifndef NDEBUG
    if (Platform::Keyboard::GetKey(Platform::KeyCode::Space)) {
        SetProgress(Progress() + Platform::Time::DeltaTime());
    }
#endif
}

}  // namespace Trellis
