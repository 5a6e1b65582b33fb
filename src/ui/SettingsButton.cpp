/*
 * Links the gear to a settings panel found nearby in the scene, and turns the gear on each click.
 */
#include "ui/SettingsButton.h"

#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "ui/SettingsPanel.h"

namespace Trellis::UI {

void SettingsButton::Start() {
    auto* button = Object().GetComponent<Platform::Button>();
    Platform::SceneObject* parent = Object().Parent();
    // The search starts two levels up, so the panel can sit beside the gear's parent; without a
    // grandparent there is no search.
    Platform::SceneObject* searchRoot = parent ? parent->Parent() : nullptr;
    SettingsPanel* panel =
        searchRoot ? searchRoot->GetComponentInChildren<SettingsPanel>() : nullptr;
    // With either one missing neither handler is added, so the gear does not turn on a click
    // either.
    if (!button || !panel) {
        return;
    }
    button->OnClick.Subscribe(panel, &SettingsPanel::Activate);
    button->OnClick.Subscribe(this, &SettingsButton::OnSettingsButtonClicked);
}

void SettingsButton::OnSettingsButtonClicked() {
    Platform::Tweens().RotateBy(Object().GetTransform(), {0.0f, 0.0f, 1.0f}, kTurnDegrees,
                                kTurnSeconds, {.ease = Platform::Ease::OutQuad});
}

}  // namespace Trellis::UI
