/*
 * Ties a tap on the menu's button to the start of play. Init checks the button first because the
 * line after the check dereferences it without a test.
 */
#include "ui/MainMenuUI.h"

#include "core/Game.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "ui/UI.h"

namespace Trellis::UI {

void MainMenuUI::RequireSetUp() const {
    if (!_tapToPlay) {
        throw ScreenSetupError("MainMenuUI on \"" + Object().Path() +
                               "\" has no _tapToPlay; set it to the tap-to-play button");
    }
}

void MainMenuUI::Init() {
    RequireSetUp();
    _tapToPlay->OnClick.Subscribe([] { Core::Game::Activate(); });
}

}  // namespace Trellis::UI
