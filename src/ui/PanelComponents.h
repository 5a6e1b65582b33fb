#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Trellis::UI {

/// Registers the panels, tabs, the settings panel and gear, and the desktop keys for content.
void RegisterPanelComponents(Platform::ComponentRegistry& registry);

}  // namespace Trellis::UI
