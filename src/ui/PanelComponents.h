#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Trellis::UI {

/// Registers the panels, tabs, the settings panel and gear, the desktop keys, the button sounds
/// and the main menu's dressing (CurrentLevelLabel, UIBob) for content.
void RegisterPanelComponents(Platform::ComponentRegistry& registry);

}  // namespace Trellis::UI
