#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Trellis::UI {

/// Registers the UI root and its screens for content: UI (_subUIs, gameUI), MainMenuUI
/// (_tapToPlay, a Platform::Button), GameUI (levelText, challengeUI),
/// LevelCompleteUI and LevelFailUI with their designer-set fields, and the indicators
/// (BalanceIndicator, PremiumBalanceIndicator, EXPBar, Progress).
void RegisterScreenComponents(Platform::ComponentRegistry& registry);

}  // namespace Trellis::UI
