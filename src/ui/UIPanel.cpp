/*
 * Switches a panel's flag and its scene object together, so both are already up to date when
 * Activate or Deactivate raises its event.
 */
#include "ui/UIPanel.h"

#include "platform/scene/SceneObject.h"

namespace Trellis::UI {

void UIPanel::Init() {
    Reset();
}

void UIPanel::Activate() {
    _isActive = true;
    Object().SetActive(true);
    OnActivate.Raise();
}

void UIPanel::Deactivate() {
    _isActive = false;
    Object().SetActive(false);
    OnDeactivate.Raise();
}

void UIPanel::Reset() {
    _isActive = false;
    Object().SetActive(false);
}

}  // namespace Trellis::UI
