#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Trellis::UI {

/// Registers the UI root and its screens for content: UI (_subUIs, gameUI), MainMenuUI
/// (_tapToPlay, a Platform::Button) and GameUI.
void RegisterScreenComponents(Platform::ComponentRegistry& registry);

}  // namespace Trellis::UI
