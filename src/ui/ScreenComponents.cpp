#include "ui/ScreenComponents.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "ui/GameUI.h"
#include "ui/MainMenuUI.h"
#include "ui/SubUI.h"
#include "ui/UI.h"

namespace Trellis::UI {

void RegisterScreenComponents(Platform::ComponentRegistry& registry) {
    registry.Register<UI>("Trellis::UI::UI")
        .Field("_subUIs", &UI::_subUIs)
        .Field("gameUI", &UI::gameUI);
    registry.Register<MainMenuUI>("Trellis::UI::MainMenuUI")
        .Field("_tapToPlay", &MainMenuUI::_tapToPlay);
    registry.Register<GameUI>("Trellis::UI::GameUI");
}

}  // namespace Trellis::UI
