/*
 * Runs the screen shown when a level has been failed: once Init has checked the parts and hooked
 * up the restart button, each enabling resets the shared look, replays it and schedules the sound.
 */
#include "ui/LevelFailUI.h"

#include "core/Game.h"
#include "platform/ui/Button.h"
#include "services/AudioManager.h"

namespace Trellis::UI {

const Platform::InvokeTable& LevelFailUI::Invokables() const {
    static const auto table = Platform::InvokeTable::Of<LevelFailUI>({
        {"AudioWithDelay", &LevelFailUI::AudioWithDelay},
    });
    return table;
}

void LevelFailUI::RequireSetUp() const {
    Look().Check(*this, "_restartButton");
}

void LevelFailUI::Init() {
    RequireSetUp();
    // Captures nothing, so the handler does not depend on this screen's lifetime.
    _restartButton->OnClick.Subscribe([] { Core::Game::Restart(); });
    _ready = true;
}

void LevelFailUI::OnEnable() {
    // Init sets this last, so a screen with a missing part never reaches the animations.
    if (!_ready) {
        return;
    }
    ResetAppearances();
    StartAppearances();
}

LevelEndLook LevelFailUI::Look() const {
    return {.button = _restartButton,
            .background = _background,
            .header = _header,
            .middleIcons = _middleIcons};
}

void LevelFailUI::ResetAppearances() {
    Look().Reset();
}

void LevelFailUI::StartAppearances() {
    Look().Start(kTint);
    Invoke("AudioWithDelay", 0.2f);
}

void LevelFailUI::AudioWithDelay() {
    AudioManager::Instance().Play(Audio::AudioItemType::LevelFail, 0.6f, true);
}

}  // namespace Trellis::UI
