/*
 * Makes the panel-side components known to a component registry and ties field names to the
 * members they set. The compiler checks each member pointer but not the string beside it, so
 * renaming a member leaves its field name as it was until that is edited too.
 */
#include "ui/PanelComponents.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "ui/ButtonSounds.h"
#include "ui/DesktopKeys.h"
#include "ui/MenuDressing.h"
#include "ui/SettingsButton.h"
#include "ui/SettingsPanel.h"
#include "ui/TabButton.h"
#include "ui/TabbedPanelLauncher.h"
#include "ui/TabbedUIPanel.h"
#include "ui/UIPanel.h"

namespace Trellis::UI {

void RegisterPanelComponents(Platform::ComponentRegistry& registry) {
    registry.Register<PagePanel>();
    registry.Register<TabbedUIPanel>()
        .Field("exitButton", &TabbedUIPanel::exitButton)
        .Field("tabButtonContainer", &TabbedUIPanel::tabButtonContainer)
        .Field("tabPanelContainer", &TabbedUIPanel::tabPanelContainer)
        .Field("canvasGroup", &TabbedUIPanel::canvasGroup)
        .Field("tabButtonPrefab", &TabbedUIPanel::tabButtonPrefab)
        .Field("tabPanelPrefab", &TabbedUIPanel::tabPanelPrefab);
    // TabButton tests button, titleText, iconImage and backgroundImage before using them, so a tab
    // may do without some of these.
    registry.Register<TabButton>()
        .Field("button", &TabButton::button)
        .Field("titleText", &TabButton::titleText)
        .Field("iconImage", &TabButton::iconImage)
        .Field("backgroundImage", &TabButton::backgroundImage)
        .Field("activeSprite", &TabButton::activeSprite)
        .Field("inactiveSprite", &TabButton::inactiveSprite);
    // SettingsPanel needs all five of these and its Init throws for the first one unset, so a new
    // required field needs an entry here as well as a check in RequireSetUp.
    registry.Register<SettingsPanel>()
        .Field("_parent", &SettingsPanel::_parent)
        .Field("_audioToggle", &SettingsPanel::_audioToggle)
        .Field("_hapticToggle", &SettingsPanel::_hapticToggle)
        .Field("_panel", &SettingsPanel::_panel)
        .Field("_resume", &SettingsPanel::_resume);
    // Takes no fields: the gear finds its button and its panel through the scene hierarchy in
    // Start.
    registry.Register<SettingsButton>();
    registry.Register<DesktopKeys>();
    registry.Register<ButtonSounds>();
    // Takes no fields: the text label is looked up on the component's own object at every enable.
    registry.Register<CurrentLevelLabel>();
    // Both members have defaults in the class, 30 and 0.9, so the bob works without either being
    // set.
    registry.Register<UIBob>().Field("distance", &UIBob::distance).Field("period", &UIBob::period);
    registry.Register<TabbedPanelLauncher>()
        .Field("panel", &TabbedPanelLauncher::panel)
        .Field("openButton", &TabbedPanelLauncher::openButton)
        .Field("titles", &TabbedPanelLauncher::titles)
        .Field("pages", &TabbedPanelLauncher::pages);
}

}  // namespace Trellis::UI
