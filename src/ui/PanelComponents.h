#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Trellis::UI {

/// Registers the panels, tabs and the settings panel and gear for content.
void RegisterPanelComponents(Platform::ComponentRegistry& registry);

}  // namespace Trellis::UI
