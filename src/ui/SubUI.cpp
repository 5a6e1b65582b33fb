/*
 * Shows and hides a screen by switching its object first and then calling the Enable or Disable
 * hook.
 */
#include "ui/SubUI.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasGroup.h"

namespace Trellis::UI {

void SubUI::SetActive(bool v) {
    Platform::SceneObject& object = Object();
    if (v) {
        if (object.ActiveSelf()) {
            return;
        }
        object.SetActive(true);
        Enable();
        return;
    }
    // Unlike showing, this has no test of the current state, so hiding a hidden screen calls
    // Disable again.
    object.SetActive(false);
    Disable();
}

void SubUI::Awake() {
    CanvasGroup = GetComponent<Platform::CanvasGroup>();
}

}  // namespace Trellis::UI
