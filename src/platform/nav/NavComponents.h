#pragma once

namespace Platform {

class ComponentRegistry;

/// The navigation surface, agent and obstacle that content can name.
void RegisterNavComponents(ComponentRegistry& registry);

}  // namespace Platform
